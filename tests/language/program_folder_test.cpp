#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "language/program_folder.h"
#include "support/test_support.h"

namespace {

// Restores the program folder and the folder override after a test.
class ProgramFolderTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        ProgramFolder = m_saved;
        SetLanguagesFolderOverride(QString());
    }
    QString m_saved = ProgramFolder;
};

TEST_F(ProgramFolderTest, IsTheExecutablesFolder)
{
    EXPECT_EQ(QFileInfo(ProgramFolder).canonicalFilePath(),
              QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath());
    EXPECT_FALSE(ProgramFolder.endsWith(u'/'));
}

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
    EXPECT_EQ(LanguageFilePath(QStringLiteral("../../etc/passwd")),
              dir.filePath(QStringLiteral(".._.._etc_passwd.lng")));
}

} // namespace
