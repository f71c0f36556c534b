#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "document/catalog_document.h"
#include "views/duplicate_grouping.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QStringList>

namespace {

// A catalog whose Artist and Title columns hold the given values, one row each.
StringGrid &catalogOf(StringGrid &g, const QStringList &artists, const QStringList &titles = {})
{
    CatalogDocument::InitCatalogGrid(g);
    g.setRowCount(int(artists.size()) + 1);
    for (int i = 0; i < artists.size(); ++i) {
        g.setCell(ColArtist, i + 1, artists[i]);
        if (i < titles.size())
            g.setCell(ColTitle, i + 1, titles[i]);
    }
    return g;
}

// The list as text: groups in braces, rows by catalog row, e.g. "{1 2}{4 5}".
QString shape(const DupList &list)
{
    QString out;
    for (size_t i = 0; i < list.size(); ++i) {
        const bool first = i == 0 || list[i].group != list[i - 1].group;
        const bool last = i + 1 == list.size() || list[i + 1].group != list[i].group;
        out += first ? QStringLiteral("{") : QStringLiteral(" ");
        out += QString::number(list[i].catalogRow);
        if (last)
            out += QStringLiteral("}");
    }
    return out;
}

class DuplicateGroupingTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    StringGrid g;
};

} // namespace

TEST_F(DuplicateGroupingTest, WorkedExample)
{
    catalogOf(g,
              {QStringLiteral("Abba"), QStringLiteral("ABBA"), QStringLiteral("Abba"), QStringLiteral("Queen"),
               QStringLiteral("queen")},
              {QStringLiteral("Waterloo"), QStringLiteral("Waterloo"), QStringLiteral("SOS"), QStringLiteral("SOS"),
               QStringLiteral("sos")});
    DuplicateGrouping insensitive(g, false);
    EXPECT_EQ(shape(insensitive.groupByFirstColumn(ColArtist)), QStringLiteral("{1 2 3}{4 5}"));
    const DupList both = insensitive.run({ColArtist, ColTitle});
    EXPECT_EQ(shape(both), QStringLiteral("{1 2}{4 5}"));
    EXPECT_TRUE(both[0].marked());
    EXPECT_FALSE(both[2].marked());

    DuplicateGrouping sensitive(g, true);
    EXPECT_EQ(shape(sensitive.groupByFirstColumn(ColArtist)), QStringLiteral("{1 3}"));
    EXPECT_TRUE(sensitive.run({ColArtist, ColTitle}).empty());
}

TEST_F(DuplicateGroupingTest, FirstPassTable)
{
    struct Case {
        QStringList values;
        bool caseSensitive;
        QString expected;
    } cases[] = {
        // Empty values form a group of their own.
        {{QString(), QStringLiteral("a"), QString()}, true, QStringLiteral("{1 3}")},
        // A value that sorts last, first, or right after another group.
        {{QStringLiteral("b"), QStringLiteral("z"), QStringLiteral("z")}, true, QStringLiteral("{2 3}")},
        {{QStringLiteral("a"), QStringLiteral("m"), QStringLiteral("a")}, true, QStringLiteral("{1 3}")},
        {{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")},
         true,
         QStringLiteral("{2 4}{1 3}")},
        // abc, ABC, abc: case counts -> the two abc; not -> all three.
        {{QStringLiteral("abc"), QStringLiteral("ABC"), QStringLiteral("abc")}, true, QStringLiteral("{1 3}")},
        {{QStringLiteral("abc"), QStringLiteral("ABC"), QStringLiteral("abc")}, false, QStringLiteral("{1 2 3}")},
        // Equal values that are not neighbours in the case-insensitive order
        // still group.
        {{QStringLiteral("ab"), QStringLiteral("AB"), QStringLiteral("ab"), QStringLiteral("Ab")},
         true,
         QStringLiteral("{1 3}")},
        // Groups differing in case only: the collation cannot tell them apart,
        // code points can.
        {{QStringLiteral("abc"), QStringLiteral("ABC"), QStringLiteral("abc"), QStringLiteral("ABC")},
         true,
         QStringLiteral("{2 4}{1 3}")},
        // No value twice.
        {{QStringLiteral("a"), QStringLiteral("b")}, false, QString()},
        {{}, false, QString()},
        // File sizes are compared as text.
        {{QStringLiteral("9.50 MB"), QStringLiteral("9.5 MB"), QStringLiteral("9.50 MB")},
         true,
         QStringLiteral("{1 3}")},
        // A cell with a line break is one value.
        {{QStringLiteral("a\r\nb"), QStringLiteral("a"), QStringLiteral("a\r\nb")}, true, QStringLiteral("{1 3}")},
    };
    for (const Case &c : cases) {
        catalogOf(g, c.values);
        EXPECT_EQ(shape(DuplicateGrouping(g, c.caseSensitive).groupByFirstColumn(ColArtist)), c.expected)
            << c.values.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(DuplicateGroupingTest, TheHeaderRowNeverTakesPart)
{
    catalogOf(g, {QStringLiteral("Artist"), QStringLiteral("x")});
    ASSERT_EQ(g.cell(ColArtist, 0), QStringLiteral("Artist"));
    EXPECT_TRUE(DuplicateGrouping(g, true).groupByFirstColumn(ColArtist).empty());
}

TEST_F(DuplicateGroupingTest, RefinementTable)
{
    struct Case {
        QStringList artists;
        QStringList titles;
        QString expected;
    } cases[] = {
        // A group of two, three and more is refined alike.
        {{QStringLiteral("a"), QStringLiteral("a")},
         {QStringLiteral("x"), QStringLiteral("x")},
         QStringLiteral("{1 2}")},
        {{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("a")},
         {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("x")},
         QStringLiteral("{1 3}")},
        {{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("a")},
         {QStringLiteral("y"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("x"), QStringLiteral("z")},
         QStringLiteral("{2 4}{1 3}")},
        // A group whose values all differ disappears.
        {{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b")},
         {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), QStringLiteral("z")},
         QStringLiteral("{3 4}")},
    };
    for (const Case &c : cases) {
        catalogOf(g, c.artists, c.titles);
        EXPECT_EQ(shape(DuplicateGrouping(g, true).run({ColArtist, ColTitle})), c.expected)
            << c.titles.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(DuplicateGroupingTest, ParityRunsAcrossTheOldGroups)
{
    // Artist groups {1 2 3 4} and {5 6}; Title splits the first into two
    // sub-groups.
    catalogOf(g,
              {QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("b"),
               QStringLiteral("b")},
              {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"),
               QStringLiteral("z")});
    const DupList list = DuplicateGrouping(g, true).run({ColArtist, ColTitle});
    ASSERT_EQ(shape(list), QStringLiteral("{1 3}{2 4}{5 6}"));
    const bool marks[] = {true, true, false, false, true, true};
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i].marked(), marks[i]) << i;
}

TEST_F(DuplicateGroupingTest, WorkingCellsRoundTrip)
{
    catalogOf(g, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b")});
    const DupList list = DuplicateGrouping(g, true).groupByFirstColumn(ColArtist);
    StringGrid results;
    results.setColCount(12);
    const int count = WriteDupList(results, list);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(results.cell(12, 1), QStringLiteral("1"));
    EXPECT_EQ(results.cell(13, 1), QStringLiteral("+"));
    EXPECT_EQ(results.cell(13, 3), QString());
    EXPECT_EQ(shape(ReadDupList(results, count)), shape(list));
}

TEST(FoldLower, KeepsTheLength)
{
    EXPECT_EQ(FoldLower(QStringLiteral("ÄBC İ")).size(), 5);
    EXPECT_EQ(FoldLower(QStringLiteral("ABC ÄÖÜ")), QStringLiteral("abc äöü"));
}
