// The temporary folder's rule: TMPDIR (made absolute), else /tmp, and a folder that cannot be used
// named with the reason; the texts of the ways its use fails.

#include "platform/temp_folder.h"
#include "support/scoped_env.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

using testsupport::ScopedEnv;

TEST(TempFolder, TmpdirElseTmpAndWhyAFolderCannotBeUsed)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a file"));
    ASSERT_TRUE(testsupport::writeAll(file, "x"));
    const QString missing = dir.filePath(QStringLiteral("missing"));
    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));

    const struct {
        const char *tmpdir; // nullptr: unset
        QString path, error;
    } cases[] = {
        {nullptr, QStringLiteral("/tmp"), QString()},
        {"", QStringLiteral("/tmp"), QString()},
        {"locked/../", dir.path(), QString()}, // relative to the working folder
        {"missing", missing, QStringLiteral("The temporary folder \"%1\" does not exist").arg(missing)},
        {"a file", file, QStringLiteral("The temporary folder \"%1\" is not a folder").arg(file)},
        {"missing/deeper", missing + QStringLiteral("/deeper"),
         QStringLiteral("The temporary folder \"%1/deeper\" does not exist").arg(missing)},
        {"locked", locked,
         ::geteuid() == 0
             ? QString() // the superuser writes anywhere
             : QStringLiteral("The temporary folder \"%1\" cannot be written to (Permission denied)").arg(locked)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tmpdir ? c.tmpdir : "(unset)");
        ScopedEnv env("TMPDIR", c.tmpdir ? QByteArray(c.tmpdir) : QByteArray());
        if (!c.tmpdir)
            qunsetenv("TMPDIR");
        const TempFolder folder = UsableTempFolder();
        EXPECT_EQ(folder.path, c.path);
        EXPECT_EQ(folder.result.ok, c.error.isEmpty());
        EXPECT_EQ(folder.result.error, c.error);
    }
    QDir::setCurrent(before);
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(TempFolder, AFailedUseNamesTheFolderAndWhatWentWrong)
{
    const QString folder = QStringLiteral("/var/tmp/x");
    const struct {
        int error;
        const char *text;
    } cases[] = {
        {ENOSPC, "The temporary folder \"/var/tmp/x\" is full (No space left on device)"},
        {EDQUOT, "The temporary folder \"/var/tmp/x\" is full (Disk quota exceeded)"},
        {ENOENT, "The temporary folder \"/var/tmp/x\" does not exist"},
        {ENOTDIR, "The temporary folder \"/var/tmp/x\" is not a folder"},
        {EACCES, "The temporary folder \"/var/tmp/x\" cannot be written to (Permission denied)"},
        {EROFS, "The temporary folder \"/var/tmp/x\" cannot be written to (Read-only file system)"},
        {EFBIG, "The temporary folder \"/var/tmp/x\" failed: File too large"},
    };
    for (const auto &c : cases) {
        const FileResult r = TempFolderFailure(folder, c.error);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, QString::fromLatin1(c.text));
    }
}
