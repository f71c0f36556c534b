#include <gtest/gtest.h>

#include "platform/dialogs.h"
#include "platform/platform_shell.h"
#include "support/gtest_dialogs.h"
#include "support/bounded_child.h"
#include "support/scoped_env.h"
#include "support/test_support.h"
#include "support/thread_starts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

using Call = RecordingShell::Call;

TEST(RecordingShell, RecordsRequestsAndRestoresThePreviousShell)
{
    EXPECT_EQ(installedPlatformShell(), nullptr);
    {
        RecordingShell shell;
        EXPECT_EQ(&platformShell(), &shell);
        EXPECT_TRUE(platformShell().openUrl(QUrl(QStringLiteral("mailto:someone@example.org"))));
        bool shown = false;
        platformShell().showInFileManager(QStringLiteral("/music/a b.mp3"), [&](bool s) { shown = s; });
        EXPECT_TRUE(shown);
        EXPECT_TRUE(platformShell()
                        .startProgram(QStringLiteral("/usr/bin/player"),
                                      {QStringLiteral("--enqueue"), QStringLiteral("/music/a \"b\".mp3")})
                        .ok);
        shell.setSucceeds(false);
        EXPECT_FALSE(platformShell().startProgram(QStringLiteral("x"), {}).ok);

        ASSERT_EQ(shell.calls().size(), 4);
        EXPECT_EQ(shell.targetsOf(Call::OpenUrl), QStringList {QStringLiteral("mailto:someone@example.org")});
        EXPECT_EQ(shell.targetsOf(Call::ShowInFileManager), QStringList {QStringLiteral("/music/a b.mp3")});
        const auto started = shell.callsOf(Call::StartProgram);
        ASSERT_EQ(started.size(), 2);
        EXPECT_EQ(started[0].arguments,
                  (QStringList {QStringLiteral("--enqueue"), QStringLiteral("/music/a \"b\".mp3")}));
    }
    EXPECT_EQ(installedPlatformShell(), nullptr);
}

TEST(RecordingShell, TrashRemovesOrFailsAsTold)
{
    QTemporaryDir dir;
    const QString a = dir.path() + QStringLiteral("/a.mp3");
    const QString b = dir.path() + QStringLiteral("/b.mp3");
    testsupport::writeAll(a, "a");
    testsupport::writeAll(b, "b");
    RecordingShell shell;
    EXPECT_TRUE(platformShell().moveToTrash(a).ok);
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_FALSE(platformShell().moveToTrash(a).ok); // gone already
    shell.setTrashError(QStringLiteral("no trash here"));
    EXPECT_EQ(platformShell().moveToTrash(b).error, QStringLiteral("no trash here"));
    EXPECT_TRUE(QFileInfo::exists(b));
    EXPECT_EQ(shell.targetsOf(Call::MoveToTrash), (QStringList {a, a, b}));
}

TEST(SystemShell, TrashMovesTheFileIntoTheUsersTrash)
{
    testsupport::ScopedXdgHome home;
    // A file on the same file system as the data folder goes to $XDG_DATA_HOME/Trash.
    const QString file = home.dataHome() + QStringLiteral("/../song.mp3");
    ASSERT_TRUE(testsupport::writeAll(file, "x"));
    SystemShell shell;
    const FileResult r = shell.moveToTrash(file);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(QFileInfo::exists(home.dataHome() + QStringLiteral("/Trash/files/song.mp3")));
    EXPECT_FALSE(shell.moveToTrash(file).ok);
}

TEST(SystemShell, RefusesAddressesThatAreNoWebMailOrFile)
{
    EXPECT_TRUE(SystemShell::isAllowedUrl(QUrl(QStringLiteral("https://example.org/files/quavrel"))));
    EXPECT_TRUE(SystemShell::isAllowedUrl(QUrl(QStringLiteral("mailto:a@example.org"))));
    EXPECT_TRUE(SystemShell::isAllowedUrl(QUrl::fromLocalFile(QStringLiteral("/usr/share/doc"))));
    EXPECT_FALSE(SystemShell::isAllowedUrl(QUrl(QStringLiteral("javascript:alert(1)"))));
    EXPECT_FALSE(SystemShell::isAllowedUrl(QUrl(QStringLiteral("smb://server/share"))));
    EXPECT_FALSE(SystemShell::isAllowedUrl(QUrl()));
    EXPECT_FALSE(SystemShell().openUrl(QUrl(QStringLiteral("foo:bar"))));
}

TEST(SystemShell, StartingAMissingProgramReportsWhy)
{
    SystemShell shell;
    const FileResult r = shell.startProgram(QStringLiteral("/nonexistent/quavrel-no-such-program"), {});
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    QTemporaryDir dir;
    const QString marker = dir.path() + QStringLiteral("/started");
    ASSERT_TRUE(shell.startProgram(QStringLiteral("/bin/touch"), {marker}).ok);
    testsupport::waitUntil([&] { return QFileInfo::exists(marker); });
    // A program that ended leaves nothing behind: no child of this process stays a zombie.
    const auto zombies = [] {
        int count = 0;
        const QString self = QString::number(::getpid());
        for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromLatin1(stat.readAll());
            const QStringList fields = text.mid(text.lastIndexOf(u')') + 2).split(u' ');
            count += fields.size() > 1 && fields[0] == QLatin1String("Z") && fields[1] == self;
        }
        return count;
    };
    testsupport::waitUntil([&] { return zombies() == 0; });
}

// No thread can be started to wait for the program's end (no memory for its stack): the program is
// started all the same. In a child process, which takes the program's exit status along when it ends.
TEST(SystemShell, AProgramStartsWithoutAThreadToWaitForIt)
{
    if (!testsupport::inBoundedChild())
        return testsupport::runTestInBoundedChild();
    SystemShell shell;
    QTemporaryDir dir;
    const QString marker = dir.path() + QStringLiteral("/started");
    {
        const testsupport::FailedThreadStarts failing(1);
        ASSERT_TRUE(shell.startProgram(QStringLiteral("/bin/touch"), {marker}).ok);
    }
    testsupport::waitUntil([&] { return QFileInfo::exists(marker); });
}

// xdg-open tells by its exit status whether it opened the address: without a browser it complains
// and exits with 3. That answer decides, not the start of xdg-open.
TEST(SystemShell, TheDesktopOpenersExitStatusTellsWhetherTheAddressOpened)
{
    QTemporaryDir bin;
    const QString log = bin.filePath(QStringLiteral("opened"));
    const QString opener = bin.filePath(QStringLiteral("xdg-open"));
    ASSERT_TRUE(testsupport::writeAll(opener, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + log.toLocal8Bit()
                                                  + "'\necho \"xdg-open: no method available for opening '$1'\" >&2\n"
                                                    "exit \"$OPENER_EXIT\"\n"));
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const testsupport::ScopedEnv path("PATH", bin.path().toLocal8Bit() + ':' + qgetenv("PATH"));
    ASSERT_EQ(SystemShell::desktopOpener(), opener);
    const QString page = bin.filePath(QStringLiteral("Quavrel.html"));
    ASSERT_TRUE(testsupport::writeAll(page, "<html></html>"));
    const QUrl url = QUrl::fromLocalFile(page);

    SystemShell shell;
    for (const auto &[exitStatus, opened] : {std::pair {"0", true}, std::pair {"3", false}}) {
        SCOPED_TRACE(exitStatus);
        const testsupport::ScopedEnv status("OPENER_EXIT", exitStatus);
        int answers = 0;
        bool answer = !opened;
        shell.openUrlThen(url, [&](bool o) {
            ++answers;
            answer = o;
        });
        testsupport::waitUntil([&] { return answers > 0; });
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(answer, opened);
    }
    EXPECT_EQ(testsupport::readAll(log), (url.toEncoded() + '\n').repeated(2));

    // What the program opens through the shell in force says when nothing was opened.
    const testsupport::ScopedEnv status("OPENER_EXIT", "3");
    setPlatformShell(&shell);
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("The help file %1 could not be opened: no program is set up to open web "
                                         "pages.")
                              .arg(page),
                          Dialogs::Ok);
    OpenUrlOrReport(url, QStringLiteral("The help file %1 could not be opened").arg(page), nullptr);
    testsupport::waitUntil([&] { return dialogs.pendingCount() == 0; });
    setPlatformShell(nullptr);
}
