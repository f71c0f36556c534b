#include "views/text_rules.h"

#include <gtest/gtest.h>

#include <QCollator>
#include <QLocale>

#include <algorithm>

TEST(TextRules, CaseMappingKeepsTheLength)
{
    struct Case {
        QString in, upper, lower;
    } cases[] = {
        {QStringLiteral("abc"), QStringLiteral("ABC"), QStringLiteral("abc")},
        {QStringLiteral("straße"), QStringLiteral("STRAßE"), QStringLiteral("straße")},
        {QStringLiteral("ǅ"), QStringLiteral("Ǆ"), QStringLiteral("ǆ")},
        {QStringLiteral("Ärger"), QStringLiteral("ÄRGER"), QStringLiteral("ärger")},
        {QString::fromUtf8("\xF0\x90\x90\xA8x"), QString::fromUtf8("\xF0\x90\x90\x80X"),
         QString::fromUtf8("\xF0\x90\x90\xA8x")},
        {QString(), QString(), QString()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TextRules::upper(c.in), c.upper) << c.in.toStdString();
        EXPECT_EQ(TextRules::lower(c.in), c.lower) << c.in.toStdString();
        EXPECT_EQ(TextRules::upper(c.in).size(), c.in.size());
    }
}

TEST(TextRules, EqualityIgnoresCaseOnly)
{
    EXPECT_TRUE(TextRules::equalsIgnoreCase(u"ABBA", u"abba"));
    EXPECT_TRUE(TextRules::equalsIgnoreCase(u"Ärger", u"äRGER"));
    EXPECT_FALSE(TextRules::equalsIgnoreCase(u"abba", u"abba "));
    EXPECT_FALSE(TextRules::equalsIgnoreCase(u"a", u"á"));
    EXPECT_TRUE(TextRules::equalsIgnoreCase(u"", u""));
}

TEST(TextRules, SortedListKeepsTheFirstSpellingAndPutsEmptyFirst)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TextRules::SortedValueList list;
    for (const char *v : {"beta", "abba", "ABBA", "", "Beta", "alpha", "Zulu", "zulu", "b"})
        list.add(QString::fromUtf8(v));
    EXPECT_EQ(list.count(), 6);
    EXPECT_EQ(list.values(), (QStringList {"", "abba", "alpha", "b", "beta", "Zulu"}));
    EXPECT_TRUE(list.contains(u"ZULU"));
    EXPECT_FALSE(list.contains(u"zul"));
}

namespace {

// The display order stated plainly: the empty text first, then the locale's collation keys of the
// folded texts, then the folded and the own text.
QStringList referenceOrder(QStringList values)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(values.begin(), values.end(), [&](const QString &a, const QString &b) {
        if (a.isEmpty() != b.isEmpty())
            return a.isEmpty();
        const QString fa = TextRules::fold(a), fb = TextRules::fold(b);
        if (const int c = collator.sortKey(fa).compare(collator.sortKey(fb)); c != 0)
            return c < 0;
        return fa != fb ? fa < fb : a < b;
    });
    return values;
}

// Adds texts to list; the texts it took as new values, in order.
QStringList addAll(TextRules::SortedValueList &list, const QStringList &texts)
{
    QStringList distinct;
    for (const QString &t : texts)
        if (list.add(t))
            distinct << t;
    return distinct;
}

// Four texts for every three words (repeats allowed), joined by spaces, a slash, a dash and a dot:
// a long list of texts sharing prefixes of many lengths.
QStringList threeWordTexts(const QStringList &words)
{
    QStringList texts;
    for (const QString &x : words)
        for (const QString &y : words)
            for (const QString &z : words)
                texts << x + QStringLiteral(" ") + y + z << x + y + QStringLiteral("/") + z
                      << z + QStringLiteral("-") + x + y << y + QStringLiteral(" ") + z + QStringLiteral(".") + x;
    return texts;
}

} // namespace

TEST(TextRules, SortedListFollowsTheCollationInEveryLocale)
{
    // Texts sharing prefixes of every length around the four units the list sorts on at a time,
    // ending inside and at the end of such a block, with accents, letter case and a few texts the
    // quicker sort of the C locale leaves to the collator (NUL, surrogates).
    const QStringList words = {"",          "a", "A", "ab", "abc",     "abcd",    "ABCD",   "abcde", "abcdefgh",
                               "abcdefghi", "é", "E", "ä",  "Ä",       "z",       "ß",      "ss",    "10",
                               "9",         "_", " ", "-",  "Mädchen", "mÄdchen", "corazón"};
    QStringList plain;
    for (const QString &x : words)
        for (const QString &y : words)
            plain << x + y << x + QStringLiteral(" ") + y;
    QStringList odd = plain;
    odd << QString::fromUtf8("\xF0\x90\x90\x80") << QString::fromUtf8("a\xF0\x90\x90\xA8") << QString(QChar(0xFF21))
        << QString::fromUtf8("x\0y", 3) << QString::fromUtf8("x\0z", 3);
    for (const char *locale : {"C", "en_US", "de_DE", "sv_SE"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        for (const QStringList *texts : {&plain, &odd}) {
            TextRules::SortedValueList list;
            const QStringList distinct = addAll(list, *texts);
            EXPECT_EQ(list.values(), referenceOrder(distinct)) << locale;
            QStringList sorted = *texts;
            TextRules::sortForDisplay(sorted);
            EXPECT_EQ(sorted, referenceOrder(*texts)) << locale;
        }
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST(TextRules, ALongListSortsInPartsAsAShortOne)
{
    // Long enough for the C locale's sort to finish its runs in several parts at once.
    const QStringList words = {"Love",  "night", "river", "Golden", "heart", "café",   "Mädchen", "noche",
                               "sky",   "a",     "ab",    "abcd",   "abcde", "rivers", "riv",     "Ärger",
                               "ärger", "ss",    "ß",     "z",      "Z",     "_",      "9"};
    const QStringList texts = threeWordTexts(words);
    QLocale::setDefault(QLocale::c());
    TextRules::SortedValueList list;
    const QStringList distinct = addAll(list, texts);
    ASSERT_GE(distinct.size(), 32768);
    EXPECT_EQ(list.values(), referenceOrder(distinct));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST(TextRules, ALongListSortsInARealLocaleAsTheCollatorDoes)
{
    // Long enough for its collation keys to be made and sorted in several parts at once; words of
    // several scripts, accents and letter case.
    const QStringList words = {"Love", "night",  "café",     "Mädchen", "Ärger",  "ärger", "ss",  "ß",    "Z",
                               "_",    "9",      "10",       "Øre",     "ångest", "Жанна", "жук", "Άλφα", "άλφα",
                               "山田", "ひばり", "Ｚｅｔａ", "ch",      "Ch",     "Łódź",  ""};
    const QStringList texts = threeWordTexts(words);
    for (const char *locale : {"en_US", "sv_SE", "ru_RU"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        TextRules::SortedValueList list;
        const QStringList distinct = addAll(list, texts);
        ASSERT_GE(distinct.size(), 32768);
        // The reference order with each text's key made once.
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::vector<QCollatorSortKey> keys;
        std::vector<int> order;
        for (const QString &t : std::as_const(distinct)) {
            keys.push_back(collator.sortKey(TextRules::fold(t)));
            order.push_back(int(order.size()));
        }
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const QString &x = distinct[a], &y = distinct[b];
            if (x.isEmpty() != y.isEmpty())
                return x.isEmpty();
            if (const int c = keys[size_t(a)].compare(keys[size_t(b)]); c != 0)
                return c < 0;
            const QString fx = TextRules::fold(x), fy = TextRules::fold(y);
            return fx != fy ? fx < fy : x < y;
        });
        QStringList expected;
        for (const int i : order)
            expected << distinct[i];
        EXPECT_EQ(list.values(), expected) << locale;
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST(TextRules, ValuesOutliveTheirListAndStandApart)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QStringList values;
    {
        TextRules::SortedValueList list;
        for (const char *v : {"beta", "", "Alpha", "gamma"})
            list.add(QString::fromUtf8(v));
        list.add(QStringView());
        values = list.values();
    }
    ASSERT_EQ(values, (QStringList {"", "Alpha", "beta", "gamma"}));
    EXPECT_FALSE(values[0].isNull());
    for (const QString &v : values)
        EXPECT_EQ(v.utf16()[v.size()], u'\0') << v.toStdString();
    // A value changed in place leaves the others as they were.
    QString changed = values[1];
    values[1] += QStringLiteral(" and more");
    values[2].replace(0, 1, QStringLiteral("B"));
    EXPECT_EQ(values, (QStringList {"", "Alpha and more", "Beta", "gamma"}));
    EXPECT_EQ(changed, QStringLiteral("Alpha"));
}

TEST(TextRules, ListsJoinedAsOneListAddedInTurn)
{
    // Long enough to be joined on several threads; spellings of one value in several lists, the
    // first one added kept.
    QStringList texts;
    for (int i = 0; i < 30000; ++i)
        texts << QStringLiteral("Folder %1/Album %2").arg(i % 20011).arg(i % 7);
    std::vector<TextRules::SortedValueList> lists(4);
    TextRules::SortedValueList all;
    for (int i = 0; i < texts.size() * 2; ++i) {
        const QString t = i % 3 == 0 ? texts[i % texts.size()].toUpper() : texts[(i * 7) % texts.size()];
        lists[size_t(i * lists.size() / (texts.size() * 2))].add(t);
        all.add(t);
    }
    for (const char *locale : {"C", "en_US"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        EXPECT_EQ(TextRules::SortedValueList::valuesOf(lists), all.values()) << locale;
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}
