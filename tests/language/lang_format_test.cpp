#include <gtest/gtest.h>

#include <QLocale>

#include "language/lang_format.h"

namespace {

QString fmt(const char *pattern, std::initializer_list<LangArg> args)
{
    return LangFormat(QString::fromUtf8(pattern), args);
}

TEST(LangFormat, FillsPlaceholdersInOrder)
{
    EXPECT_EQ(fmt("%d Folders Scanned", {12}), QStringLiteral("12 Folders Scanned"));
    EXPECT_EQ(fmt("File '%s' Not Found", {QStringLiteral("/a/b.mp3")}), QStringLiteral("File '/a/b.mp3' Not Found"));
    EXPECT_EQ(fmt("Items Deleted: %d, Items Updated: %d, Items Added: %d", {1, 2, 3}),
              QStringLiteral("Items Deleted: 1, Items Updated: 2, Items Added: 3"));
    EXPECT_EQ(fmt("%d/%d items selected (%s/%s)", {2, 10, "3:05", "41:00"}),
              QStringLiteral("2/10 items selected (3:05/41:00)"));
    EXPECT_EQ(fmt("%f MB", {12.345}), QStringLiteral("12.35 MB"));
    EXPECT_EQ(fmt("%f", {1234567.0}), QStringLiteral("1234567.00")); // no digit grouping
    EXPECT_EQ(fmt("%u %x %D %S", {qulonglong(18446744073709551615ULL), 255, -4, "t"}),
              QStringLiteral("18446744073709551615 FF -4 t"));
}

TEST(LangFormat, WidthPrecisionAndPercent)
{
    EXPECT_EQ(fmt("[%5d|%-5d|%.3d|%.3d]", {42, 42, 7, -7}), QStringLiteral("[   42|42   |007|-007]"));
    EXPECT_EQ(fmt("[%.1f|%8.2f|%.0f]", {2.25, 3.14159, 2.4}), QStringLiteral("[2.3|    3.14|2]"));
    EXPECT_EQ(fmt("[%.2s|%4s]", {"abcdef", "ab"}), QStringLiteral("[ab|  ab]"));
    EXPECT_EQ(fmt("100%% done", {}), QStringLiteral("100% done"));
    EXPECT_EQ(fmt("%999999999999d", {1}).size(), 1000); // width is capped
}

TEST(LangFormat, FollowsTheUserLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(fmt("%f", {1234.5}), QStringLiteral("1234,50"));
    QLocale::setDefault(saved);
}

// Patterns from a language file that do not fit the values passed.
TEST(LangFormat, FaultyPatternsNeverReadMissingValues)
{
    const struct {
        const char *pattern;
        const char *expected;
    } cases[] = {
        {"%d of %d", "5 of %d"}, // too many placeholders: the extra one stays as written
        {"%s %s %s", "5 %s %s"},
        {"no placeholder", "no placeholder"},   // surplus value ignored
        {"% Scan complete", "% Scan complete"}, // "%" before a blank is text
        {"50%", "50%"},                         // lone "%" at the end
        {"%0:s and %1", "%0:s and %1"},         // index forms are not placeholders
        {"%q %d", "%q 5"},                      // unknown type letter stays, the value goes on
        {"%.", "%."},
        {"%-", "%-"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fmt(c.pattern, {5}), QString::fromUtf8(c.expected)) << c.pattern;
    EXPECT_EQ(fmt("[%-8.3d|%s]", {}), QStringLiteral("[%-8.3d|%s]")); // no value at all
}

TEST(LangFormat, KindMismatchKeepsTheValue)
{
    EXPECT_EQ(fmt("%d files", {"many"}), QStringLiteral("many files"));
    EXPECT_EQ(fmt("%f", {"n/a"}), QStringLiteral("n/a"));
    EXPECT_EQ(fmt("%s|%s|%s", {7, qulonglong(8), 1.5}), QStringLiteral("7|8|1.50"));
    EXPECT_EQ(fmt("%d|%d|%x", {2.6, -2.6, 255.0}), QStringLiteral("3|-3|FF"));
    EXPECT_EQ(fmt("%f", {3}), QStringLiteral("3.00"));
}

} // namespace
