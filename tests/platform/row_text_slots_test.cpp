#include "platform/row_text_slots.h"

#include <gtest/gtest.h>

#include <QString>

#include <map>
#include <vector>

namespace {

// Every text meets every other at one hash, so only the characters tell them apart.
struct OneHash {
    quint64 operator()(const TextParts &) const { return 0x5EED0000'5EED0000ull; }
};

// Two parts of a text: the folder and the name as a list holds them.
struct Row {
    const char16_t *folder;
    const char16_t *name;
};

// The same text cut in other places, texts that differ in one character, in letter case or in
// length, and the empty text.
const std::vector<Row> Rows = {
    {u"/m/a/", u"x.mp3"}, {u"/m/a/x", u".mp3"},  {u"/m/a/", u"y.mp3"}, {u"/m/a/", u"X.mp3"},
    {u"/m/a/", u"x.mp"},  {u"/m/a/x.mp3", u""},  {u"", u"/m/a/x.mp3"}, {u"", u""},
    {u"/m/b/", u"x.mp3"}, {u"/m/a/", u"x.mp3 "}, {u"/m/a/y", u".mp3"}, {u"/m/", u"a/X.mp3"},
    {u"", u""},           {u"/m/a/", u"x.mp3"},  {u"/m/a/x.m", u"p3"}, {u"/m/b", u"/x.mp3"},
};

TextParts partsOf(int row)
{
    return {QStringView(Rows[size_t(row)].folder), QStringView(Rows[size_t(row)].name)};
}

QString textOf(int row)
{
    return partsOf(row).first.toString() + partsOf(row).second.toString();
}

// Each row's text gets the value of the first row with the same text, whatever the hash; a text is
// found again from its parts cut anywhere, and a text no row had is not found.
template<typename Hash>
void expectTextsToldApart(const char *hashName)
{
    SCOPED_TRACE(hashName);
    RowTextSlots<int, Hash> table(qsizetype(Rows.size()));
    std::map<QString, int> firstRowOf;
    for (int row = 0; row < int(Rows.size()); ++row) {
        const auto [first, isNew] = firstRowOf.emplace(textOf(row), row);
        bool added = false;
        int &value = table.of(row, partsOf, added);
        EXPECT_EQ(added, isNew) << "row " << row;
        if (added)
            value = row + 1;
        EXPECT_EQ(value, first->second + 1) << "row " << row;
    }
    for (int row = 0; row < int(Rows.size()); ++row) {
        const QString text = textOf(row);
        for (qsizetype cut = 0; cut <= text.size(); ++cut) {
            const int *value = table.find({QStringView(text).left(cut), QStringView(text).mid(cut)}, partsOf);
            ASSERT_NE(value, nullptr) << "row " << row << " cut " << cut;
            EXPECT_EQ(*value, firstRowOf.at(text) + 1) << "row " << row << " cut " << cut;
        }
    }
    for (const char16_t *absent : {u"/m/a/z.mp3", u"/m/a/x.mp4", u"/m/a/x.mp3x", u"/", u"/M/a/x.mp3"})
        EXPECT_EQ(table.find({QStringView(absent), QStringView()}, partsOf), nullptr)
            << QString::fromUtf16(absent).toStdString();
}

} // namespace

TEST(RowTextSlots, TextsAreToldApartByTheirCharacters)
{
    expectTextsToldApart<TextPartsHash>("the program's hash");
    expectTextsToldApart<OneHash>("one hash for every text");
}

// The hash of a text does not depend on where it is cut.
TEST(RowTextSlots, HashIsTheSameWhereverTheTextIsCut)
{
    const QString text = QStringLiteral("/m/a/x.mp3");
    for (qsizetype cut = 0; cut <= text.size(); ++cut)
        EXPECT_EQ(TextPartsHash()({QStringView(text).left(cut), QStringView(text).mid(cut)}),
                  TextPartsHash()({QStringView(text), QStringView()}))
            << cut;
}
