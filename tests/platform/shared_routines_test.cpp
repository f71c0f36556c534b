/*
 * Checks the routines that create folder chains, replace text and read floats by their outcome:
 * the folders then on disk, the string returned, or the number or ConversionError. The folder
 * tests work inside a QTemporaryDir. Two tests change state of the whole process, the working
 * folder and the default QLocale, and put it back, since later tests in the same process would
 * otherwise run with it.
 */
#include <gtest/gtest.h>

#include "platform/shared_routines.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <unistd.h>

TEST(ForceFolders, CreatesEveryMissingLevel)
{
    QTemporaryDir dir;
    const QString base = dir.path();
    // Neither the empty path nor the root leaves a level to create; the two calls pass by
    // returning normally.
    ForceFolders(QString());
    ForceFolders(QStringLiteral("/"));

    ForceFolders(base + QStringLiteral("/a/b"));
    EXPECT_TRUE(QFileInfo(base + QStringLiteral("/a/b")).isDir());
    ForceFolders(base + QStringLiteral("/a/b/c/"));
    EXPECT_TRUE(QFileInfo(base + QStringLiteral("/a/b/c")).isDir());

    // A level blocked by a file is skipped; a link to a folder counts as a folder.
    ASSERT_TRUE(testsupport::writeAll(base + QStringLiteral("/file"), "x"));
    ForceFolders(base + QStringLiteral("/file/deeper"));
    EXPECT_TRUE(QFileInfo(base + QStringLiteral("/file")).isFile());
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("/file/deeper")));
    ASSERT_TRUE(QFile::link(base + QStringLiteral("/a"), base + QStringLiteral("/link")));
    // The new folder is looked for under a, the link's target, which shows that the link was
    // followed and not replaced.
    ForceFolders(base + QStringLiteral("/link/new"));
    EXPECT_TRUE(QFileInfo(base + QStringLiteral("/a/new")).isDir());
}

TEST(ForceFolders, RelativePathsStartAtTheWorkingFolder)
{
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    // An assertion, because a failed change would let the relative path create x/y in the folder
    // the tests were started from.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    ForceFolders(QStringLiteral("x/y"));
    QDir::setCurrent(old);
    EXPECT_TRUE(QFileInfo(dir.path() + QStringLiteral("/x/y")).isDir());
}

TEST(ReplaceAll, CasesFromTheLeftWithoutRescanning)
{
    struct Case {
        const char *text, *oldPattern, *newPattern;
        bool matchCase;
        const char *expected;
    };
    // In "aaaa" the matches are at 0 and 2, giving "aa"; searching the output again would shrink
    // it to "a". An empty pattern matches nothing, and ignoring case covers letters beyond ASCII.
    const Case cases[] = {
        {"Abc abc", "ABC", "x", false, "x x"},
        {"Abc abc", "ABC", "x", true, "Abc abc"},
        {"Abc abc", "abc", "x", true, "Abc x"},
        {"aaaa", "aa", "a", true, "aa"},
        {"ab", "a", "aa", false, "aab"},
        {"text", "", "x", false, "text"},
        {"Ärger ärger", "ä", "ae", false, "aerger aerger"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReplaceAll(QString::fromUtf8(c.text), QString::fromUtf8(c.oldPattern),
                             QString::fromUtf8(c.newPattern), c.matchCase),
                  QString::fromUtf8(c.expected))
            << c.text << " / " << c.oldPattern;
}

TEST(StrToFloatAnySep, EitherSeparator)
{
    struct Case {
        QLocale::Language language;
        QLocale::Territory territory;
        const char *text;
        float expected;
    };
    const Case good[] = {
        {QLocale::English, QLocale::UnitedStates, "1,5", 1.5f},
        {QLocale::English, QLocale::UnitedStates, " 1.5 ", 1.5f},
        {QLocale::English, QLocale::UnitedStates, "-2.5e3", -2500.0f},
        {QLocale::English, QLocale::UnitedStates, "0.1", 0.1f},
        {QLocale::German, QLocale::Germany, "1.5", 1.5f},
        {QLocale::German, QLocale::Germany, "1,25", 1.25f},
    };
    // "1,234.5" fails although the comma could group digits in this locale. 1e39 fits a double but
    // exceeds the largest float, about 3.4e38.
    const Case bad[] = {
        {QLocale::German, QLocale::Germany, "2.0.1", 0},      {QLocale::English, QLocale::UnitedStates, "1,234.5", 0},
        {QLocale::English, QLocale::UnitedStates, "abc", 0},  {QLocale::English, QLocale::UnitedStates, "", 0},
        {QLocale::English, QLocale::UnitedStates, "1e39", 0},
    };
    // A default-constructed QLocale is the current default, so it is taken before the first
    // setDefault.
    const QLocale saved;
    for (const Case &c : good) {
        QLocale::setDefault(QLocale(c.language, c.territory));
        EXPECT_EQ(StrToFloatAnySep(QString::fromLatin1(c.text)), c.expected) << c.text;
    }
    for (const Case &c : bad) {
        QLocale::setDefault(QLocale(c.language, c.territory));
        EXPECT_THROW(StrToFloatAnySep(QString::fromLatin1(c.text)), ConversionError) << c.text;
    }
    QLocale::setDefault(saved);
}
