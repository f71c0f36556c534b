#include "views/text_rules.h"

#include <gtest/gtest.h>

#include <QLocale>

TEST(TextRules, CaseMappingKeepsTheLength)
{
    struct Case {
        QString in, upper, lower;
    } cases[] = {
        {QStringLiteral("abc"), QStringLiteral("ABC"), QStringLiteral("abc")},
        {QStringLiteral("straße"), QStringLiteral("STRAßE"), QStringLiteral("straße")},
        {QStringLiteral("ǅ"), QStringLiteral("Ǆ"), QStringLiteral("ǆ")},
        {QStringLiteral("Ärger"), QStringLiteral("ÄRGER"), QStringLiteral("ärger")},
        {QString::fromUtf8("\xF0\x90\x90\xA8x"), QString::fromUtf8("\xF0\x90\x90\x80X"), QString::fromUtf8("\xF0\x90\x90\xA8x")},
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
    EXPECT_EQ(list.values(), (QStringList{"", "abba", "alpha", "b", "beta", "Zulu"}));
    EXPECT_TRUE(list.contains(u"ZULU"));
    EXPECT_FALSE(list.contains(u"zul"));
}
