/*
 * Checks where the program looks for language files and which file a language name leads to. The
 * folder comes from the global ProgramFolder, from the user's data folder or from an override that
 * replaces the search, and the tests build small folder trees and point these globals at them.
 * LanguagesFolder and LanguageFolders pick the places, ListLanguageFiles merges the names found
 * there, and LanguageFilePath turns one name into a path.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "language/language_menu.h"
#include "language/program_folder.h"
#include "support/test_support.h"

namespace {

// Restores the program folder and the folder override after a test.
class ProgramFolderTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        ProgramFolder = m_saved;
        SetLanguagesFolderOverride(QString());
    }
    // Initialised when the fixture is constructed, which GoogleTest does anew for each test before
    // its body runs, so it holds the value from before any change.
    QString m_saved = ProgramFolder;
    testsupport::ScopedXdgHome m_home; // the user's own folders, empty
};

TEST_F(ProgramFolderTest, IsTheExecutablesFolder)
{
    // Both sides are made canonical so that a symbolic link on the way to the executable does not
    // make equal folders differ.
    EXPECT_EQ(QFileInfo(ProgramFolder).canonicalFilePath(),
              QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath());
    EXPECT_FALSE(ProgramFolder.endsWith(u'/'));
}

// The order of the steps matters: the shared folder is found while bin has no Languages folder,
// then the one beside the program takes over once it exists. The override beats both although its
// folder was never created, and it loses its trailing slash.
TEST_F(ProgramFolderTest, LanguagesBesideTheExecutableFirstThenTheSharedFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir(root.path()).mkpath(QStringLiteral("bin"));
    QDir(root.path()).mkpath(QStringLiteral("share/quavrel/Languages"));
    ProgramFolder = root.filePath(QStringLiteral("bin"));
    EXPECT_EQ(LanguagesFolder(), root.filePath(QStringLiteral("share/quavrel/Languages")));

    QDir(root.path()).mkpath(QStringLiteral("bin/Languages"));
    EXPECT_EQ(LanguagesFolder(), root.filePath(QStringLiteral("bin/Languages")));

    SetLanguagesFolderOverride(root.filePath(QStringLiteral("elsewhere/")));
    EXPECT_EQ(LanguagesFolder(), root.filePath(QStringLiteral("elsewhere")));
}

TEST_F(ProgramFolderTest, LanguageFilePath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SetLanguagesFolderOverride(dir.path());
    ASSERT_TRUE(testsupport::writeAll(dir.filePath(QStringLiteral("German.lng")), "[S]\n"));
    ASSERT_TRUE(testsupport::writeAll(dir.filePath(QStringLiteral("French.LNG")), "[S]\n"));

    EXPECT_EQ(LanguageFilePath(QStringLiteral("German")), dir.filePath(QStringLiteral("German.lng")));
    EXPECT_EQ(LanguageFilePath(QStringLiteral("French")), dir.filePath(QStringLiteral("French.LNG")));
    // A name in other letter case is another file; a missing one still gets its path.
    EXPECT_EQ(LanguageFilePath(QStringLiteral("german")), dir.filePath(QStringLiteral("german.lng")));
    // Each slash becomes an underscore, so the name stays a single file name inside the languages
    // folder.
    EXPECT_EQ(LanguageFilePath(QStringLiteral("../../etc/passwd")),
              dir.filePath(QStringLiteral(".._.._etc_passwd.lng")));
}

TEST_F(ProgramFolderTest, TheUsersLanguagesJoinTheInstalledOnesAndWinOnTheSameName)
{
    // An installed tree: the program in bin/, its languages in share/quavrel/Languages.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString installed = root.filePath(QStringLiteral("share/quavrel/Languages"));
    QDir(root.path()).mkpath(QStringLiteral("bin"));
    QDir().mkpath(installed);
    ProgramFolder = root.filePath(QStringLiteral("bin"));
    const QString mine = m_home.dataHome() + QStringLiteral("/Quavrel/Languages");
    EXPECT_EQ(UserLanguagesFolder(), mine);
    // The user's folder is listed first, which gives it precedence, and it is listed even though
    // it does not exist yet.
    EXPECT_EQ(LanguageFolders(), (QStringList {mine, installed}));
    // No folder of the user's yet: the installed languages alone.
    ASSERT_TRUE(testsupport::writeAll(installed + QStringLiteral("/German.lng"), "[S]\n"));
    ASSERT_TRUE(testsupport::writeAll(installed + QStringLiteral("/English.lng"), "[S]\n"));
    EXPECT_EQ(ListLanguageFiles(LanguageFolders()), (QStringList {"English", "German"}));
    EXPECT_EQ(LanguageFilePath(QStringLiteral("German")), installed + QStringLiteral("/German.lng"));

    QDir().mkpath(mine);
    ASSERT_TRUE(testsupport::writeAll(mine + QStringLiteral("/Esperanto.lng"), "[S]\n"));
    ASSERT_TRUE(testsupport::writeAll(mine + QStringLiteral("/German.LNG"), "[S]\n"));
    // German now exists in both folders but appears once in the merged list.
    EXPECT_EQ(ListLanguageFiles(LanguageFolders()), (QStringList {"English", "Esperanto", "German"}));
    // Each name is tried in the user's folder first and then in the installed one; a name found in
    // neither gets a path in the installed folder. "../German" is turned into ".._German" and so
    // does not match the user's German file.
    const struct {
        const char *name;
        QString path;
    } cases[] = {
        {"Esperanto", mine + QStringLiteral("/Esperanto.lng")},
        {"German", mine + QStringLiteral("/German.LNG")}, // the user's file, in any extension case
        {"English", installed + QStringLiteral("/English.lng")},
        {"Klingon", installed + QStringLiteral("/Klingon.lng")}, // missing: named in the program's folder
        {"../German", installed + QStringLiteral("/.._German.lng")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LanguageFilePath(QString::fromLatin1(c.name)), c.path) << c.name;
}

} // namespace
