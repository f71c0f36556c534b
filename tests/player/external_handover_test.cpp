// Files handed to the external players: the extended M3U list, the argument lists, the question
// for a missing program, with a recording shell.
#include "player/external_handover.h"

#include "platform/platform_shell.h"
#include "platform/string_grid.h"
#include "player/external_player_start.h"
#include "player/player_state.h"
#include "shell/catalog_columns.h"
#include "shell/catalog_data_folder.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class HandoverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        sgtmp.setColCount(FullCopyColumnCount);
        sgtmp.setRowCount(3);
        row(1, "A", "B", "3:07", dir.path() + QStringLiteral("/Music/"), QStringLiteral("Song.MP3"));
        row(2, "", "", "0:05", dir.path() + QStringLiteral("/x/"), QStringLiteral("quiet.mp3"));
        program = dir.filePath(QStringLiteral("player"));
        QFile exe(program);
        ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
        exe.write("#!/bin/sh\n");
        exe.close();
        exe.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void row(int r, const char *artist, const char *title, const char *duration, const QString &folder,
             const QString &name)
    {
        sgtmp.setCell(ColArtist, r, QString::fromUtf8(artist));
        sgtmp.setCell(ColTitle, r, QString::fromUtf8(title));
        sgtmp.setCell(ColDuration, r, QString::fromUtf8(duration));
        sgtmp.setCell(ColFilePath, r, folder);
        sgtmp.setCell(ColFileName, r, name);
    }
    QByteArray listBytes(const QString &name)
    {
        QFile f(DataFolder() + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    testsupport::ScopedXdgHome home;
    testsupport::GtestDialogs dialogs;
    RecordingShell shell;
    QTemporaryDir dir;
    StringGrid sgtmp;
    QString program;
};

TEST_F(HandoverTest, ExtM3uLinesFromTheCatalogTheTagsOrNothing)
{
    const QString rich = dir.filePath(QStringLiteral("rich.mp3"));
    ASSERT_TRUE(QFile::copy(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/rich.mp3")), rich));
    const QString inCatalog = dir.path() + QStringLiteral("/music/song.mp3"); // another letter case
    const QString quiet = dir.path() + QStringLiteral("/x/quiet.mp3");        // in the catalog, not on disk
    const QString missing = dir.filePath(QStringLiteral("gone.mp3"));
    QStringList lines;
    BuildExtM3U({inCatalog, quiet, rich, missing}, lines, &sgtmp, nullptr);
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral("#EXTINF:187,A - B"));
    EXPECT_EQ(lines[1], inCatalog);
    EXPECT_EQ(lines[2], QStringLiteral("#EXTINF:5, - "));
    EXPECT_EQ(lines[3], quiet);
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("#EXTINF:"))) << lines[4].toStdString();
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral(",Rich Artist - Rich Title"))) << lines[4].toStdString();
    EXPECT_EQ(lines[5], rich);
    EXPECT_EQ(lines[6], missing); // no message: not the only file
    // One missing file alone is reported; a path holding a line break is left out and reported.
    dialogs.expectMessage(QStringLiteral("gone.mp3"), Dialogs::Ok);
    lines.clear();
    BuildExtM3U({missing}, lines, &sgtmp, nullptr);
    EXPECT_EQ(lines, QStringList{missing});
    dialogs.expectMessage(QStringLiteral("Not Found"), Dialogs::Ok);
    lines.clear();
    BuildExtM3U({QStringLiteral("/a\nb.mp3")}, lines, &sgtmp, nullptr);
    EXPECT_TRUE(lines.isEmpty());
    // Titles with line breaks become one line.
    sgtmp.setCell(ColTitle, 1, QStringLiteral("B\r\nLive"));
    lines.clear();
    BuildExtM3U({inCatalog}, lines, &sgtmp, nullptr);
    EXPECT_EQ(lines[0], QStringLiteral("#EXTINF:187,A - B  Live"));
}

TEST_F(HandoverTest, ListsWrittenAndProgramsStartedWithArgumentLists)
{
    const QString a = dir.path() + QStringLiteral("/Music/Song.MP3");
    ASSERT_TRUE(ExternalPlayFiles(TargetWinamp, a + QStringLiteral("\r\n"), program, {}, nullptr, true, &sgtmp));
    EXPECT_EQ(listBytes(QStringLiteral("winamppls.m3u")),
              QByteArray("#EXTM3U\r\n#EXTINF:187,A - B\r\n") + a.toUtf8() + "\r\n");
    ASSERT_TRUE(ExternalPlayFiles(TargetAimp, QString(), program, {}, nullptr, false, &sgtmp));
    EXPECT_EQ(listBytes(QStringLiteral("aimppls.m3u")), QByteArray("#EXTM3U\r\n"));
    const auto calls = shell.callsOf(RecordingShell::Call::StartProgram);
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].target, program);
    EXPECT_EQ(calls[0].arguments, QStringList{DataFolder() + QStringLiteral("winamppls.m3u")});
    EXPECT_EQ(calls[1].arguments, (QStringList{"--enqueue", DataFolder() + QStringLiteral("aimppls.m3u")}));
}

TEST_F(HandoverTest, AMissingProgramIsAskedForOnce)
{
    const QString notAProgram = dir.filePath(QStringLiteral("list.txt"));
    // No: nothing written, nothing started.
    dialogs.expectMessage(QStringLiteral("Winamp not found"), Dialogs::No);
    EXPECT_FALSE(ExternalPlayFiles(TargetWinamp, QStringLiteral("/a.mp3"), notAProgram, {}, nullptr, true, &sgtmp));
    EXPECT_TRUE(listBytes(QStringLiteral("winamppls.m3u")).isEmpty());
    // Yes: the program chosen then is started.
    dialogs.expectMessage(QStringLiteral("AIMP not found"), Dialogs::Yes);
    int browsed = 0;
    EXPECT_TRUE(ExternalPlayFiles(TargetAimp, QString(), QString(), [&] {
        ++browsed;
        return program;
    }, nullptr, true, &sgtmp));
    EXPECT_EQ(browsed, 1);
    // The Media Player: one question a call, one file to play, every file to add.
    dialogs.expectMessage(QStringLiteral("Media Player not found"), Dialogs::Yes);
    EXPECT_TRUE(MediaPlayerFiles({"/a.mp3", "/b.mp3"}, true, QString(), [&] { return program; }, nullptr));
    EXPECT_TRUE(MediaPlayerFiles({"/a.mp3", "/b.mp3"}, false, program, {}, nullptr));
    EXPECT_FALSE(MediaPlayerFiles({}, false, program, {}, nullptr));
    const auto calls = shell.callsOf(RecordingShell::Call::StartProgram);
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[1].arguments, (QStringList{"--enqueue", "/a.mp3", "--enqueue", "/b.mp3"}));
    EXPECT_EQ(calls[2].arguments, QStringList{"/a.mp3"});
}

} // namespace
