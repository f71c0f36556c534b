#include "player/player_core.h"

#include "fake_audio_engine.h"
#include "platform/string_grid.h"
#include "player/playlist_model.h"
#include "player_test_files.h"
#include "player/playlist_current_row.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class PlayerCoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        grid.setColCount(4);
        grid.setRowCount(6);
        for (int r = 1; r <= 5; ++r) {
            const QString path = dir.filePath(QStringLiteral("%1.wav").arg(r));
            ASSERT_TRUE(playertest::writeSilentWav(path, 0.1));
            grid.setCell(1, r, QStringLiteral("Artist - Song %1").arg(r));
            grid.setCell(2, r, r == 5 ? QStringLiteral("12:05") : QStringLiteral("3:25"));
            grid.setCell(3, r, path);
        }
        PlayerSurface &s = core.surface;
        s.target = [this] { return target; };
        s.setTitle = [this](const QString &t) { title = t; };
        s.setPositionText = [this](const QString &t) { position = t; };
        s.showPlaying = [this] { ++highlights; };
        s.volumePercent = [] { return 50; };
        s.shuffle = [this] { return shuffle; };
        s.scrollTo = [this](int row) { scrolled << row; };
        s.showTrackNotification = [this](const QString &path, bool force) {
            notified << path;
            EXPECT_TRUE(force);
        };
    }
    QString path(int row) const { return grid.cell(3, row); }

    QTemporaryDir dir;
    StringGrid grid;
    FakeAudioEngine engine;
    PlayerCore core {&grid, &engine};
    int target = TargetBuiltIn;
    bool shuffle = false;
    QString title, position;
    int highlights = 0;
    QList<int> scrolled;
    QStringList notified;
};

TEST_F(PlayerCoreTest, PlayingARowRecoloursAndStartsItsFile)
{
    grid.setCell(3, 0, QStringLiteral("5"));
    grid.setRowColor(5, PlaylistCurrentRowColor);
    ASSERT_TRUE(core.PlayPlaylistRow(3));
    EXPECT_EQ(grid.cell(3, 0), QStringLiteral("3"));
    EXPECT_FALSE(grid.rowColor(5).isValid());
    EXPECT_EQ(grid.rowColor(3), PlaylistCurrentRowColor);
    EXPECT_EQ(title, QStringLiteral("Artist - Song 3"));
    EXPECT_EQ(position, QStringLiteral("00:00/03:25"));
    EXPECT_EQ(highlights, 1);
    EXPECT_EQ(core.state.PlayerModeTitle[TargetBuiltIn], QStringLiteral("Artist - Song 3"));
    const auto *s = engine.stream(core.state.PlayerChannel);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->path, path(3));
    EXPECT_EQ(s->state, AudioState::Playing);
    EXPECT_DOUBLE_EQ(s->volume, 0.5);
    EXPECT_TRUE(core.TimerPlayerTrackInfo->isActive());
    EXPECT_TRUE(notified.isEmpty());

    ASSERT_TRUE(core.PlayPlaylistRow(5));
    EXPECT_EQ(position, QStringLiteral("00:00/12:05"));
    // The previous stream was released.
    EXPECT_EQ(engine.liveStreams(), 1);
    EXPECT_EQ(engine.freed, 1);
}

TEST_F(PlayerCoreTest, AMissingFileStopsTheOldTrackAndMarksTheRow)
{
    ASSERT_TRUE(core.PlayPlaylistRow(1));
    const AudioHandle old = core.state.PlayerChannel;
    QFile::remove(path(2));
    EXPECT_FALSE(core.PlayPlaylistRow(2));
    EXPECT_EQ(grid.cell(3, 0), QStringLiteral("2"));
    EXPECT_EQ(grid.rowColor(2), PlaylistCurrentRowColor);
    EXPECT_EQ(core.state.PlayerChannel, old);
    EXPECT_EQ(engine.state(old), AudioState::Stopped);
    EXPECT_EQ(engine.created.size(), 1);
}

TEST_F(PlayerCoreTest, AnUndecodableFileLeavesNoStream)
{
    engine.setUndecodable(path(4));
    EXPECT_TRUE(core.PlayPlaylistRow(4));
    EXPECT_EQ(core.state.PlayerChannel, 0u);
    EXPECT_EQ(title, QStringLiteral("Artist - Song 4"));
}

TEST_F(PlayerCoreTest, AnotherPlayerAsTargetKeepsTheBarButStartsTheStream)
{
    target = TargetWinamp;
    title = QStringLiteral("winamp title");
    ASSERT_TRUE(core.PlayPlaylistRow(2));
    EXPECT_EQ(title, QStringLiteral("winamp title"));
    EXPECT_TRUE(position.isEmpty());
    EXPECT_EQ(highlights, 0);
    EXPECT_EQ(core.state.TransportState, Transport::Playing);
    EXPECT_EQ(core.state.PlayerModeTitle[TargetBuiltIn], QStringLiteral("Artist - Song 2"));
    EXPECT_EQ(engine.state(core.state.PlayerChannel), AudioState::Playing);
}

TEST_F(PlayerCoreTest, TrayStepsAnnounceTheTrack)
{
    core.playlistTag = 1;
    ASSERT_TRUE(core.PlayPlaylistRow(2));
    EXPECT_EQ(notified, QStringList {path(2)});
}

TEST_F(PlayerCoreTest, NextSkipsMissingFilesOneRetryAtATime)
{
    grid.setCell(3, 0, QStringLiteral("1"));
    QFile::remove(path(2));
    QFile::remove(path(3));
    core.NextCommand();
    EXPECT_EQ(scrolled, QList<int> {2});
    EXPECT_TRUE(core.TimerPlayerPrevNext->isActive());
    EXPECT_TRUE(core.retryNext);
    core.TimerPlayerPrevNextTimer();
    EXPECT_EQ(grid.cell(3, 0), QStringLiteral("3"));
    EXPECT_TRUE(core.TimerPlayerPrevNext->isActive());
    core.TimerPlayerPrevNextTimer();
    EXPECT_EQ(grid.cell(3, 0), QStringLiteral("4"));
    EXPECT_FALSE(core.TimerPlayerPrevNext->isActive());
    EXPECT_EQ(engine.created, QStringList {path(4)});
}

TEST_F(PlayerCoreTest, APreviousThatFailsTwiceTurnsIntoNext)
{
    grid.setCell(3, 0, QStringLiteral("4"));
    QFile::remove(path(3));
    QFile::remove(path(2));
    core.PreviousCommand(); // row 3 missing: retry backwards
    EXPECT_TRUE(core.sequencer.PrevRetried);
    EXPECT_FALSE(core.retryNext);
    core.TimerPlayerPrevNextTimer(); // row 2 missing too: the retry goes forward
    EXPECT_EQ(grid.cell(3, 0), QStringLiteral("2"));
    EXPECT_TRUE(core.retryNext);
    core.TimerPlayerPrevNextTimer(); // Next from row 2: row 3, missing
    EXPECT_EQ(grid.cell(3, 0), QStringLiteral("3"));
    core.TimerPlayerPrevNextTimer();
    EXPECT_EQ(grid.cell(3, 0), QStringLiteral("4"));
    EXPECT_FALSE(core.TimerPlayerPrevNext->isActive());
    // Only a Previous that plays clears the flag.
    EXPECT_TRUE(core.sequencer.PrevRetried);
    core.PreviousCommand(); // row 3 missing while the flag is still set: forward at once
    EXPECT_EQ(grid.cell(3, 0), QStringLiteral("3"));
    EXPECT_TRUE(core.retryNext);
    core.StopCommand();
    ASSERT_TRUE(QFile::copy(path(1), dir.filePath(QStringLiteral("3.wav"))));
    grid.setCell(3, 0, QStringLiteral("4"));
    core.PreviousCommand();
    EXPECT_EQ(grid.cell(3, 0), QStringLiteral("3"));
    EXPECT_FALSE(core.TimerPlayerPrevNext->isActive());
    EXPECT_FALSE(core.sequencer.PrevRetried);
}

TEST_F(PlayerCoreTest, StopEndsAChainOfRetries)
{
    for (int r = 1; r <= 5; ++r)
        QFile::remove(path(r));
    core.NextCommand();
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(core.TimerPlayerPrevNext->isActive());
        core.TimerPlayerPrevNextTimer();
    }
    core.StopCommand();
    EXPECT_FALSE(core.TimerPlayerPrevNext->isActive());
    EXPECT_TRUE(engine.created.isEmpty());
}

TEST_F(PlayerCoreTest, AStaleHistoryRowIsRetriedLikeAMissingFile)
{
    shuffle = true;
    core.sequencer.ShuffleHistory[1] = 9; // stored before rows were removed
    core.NextCommand();
    EXPECT_EQ(grid.cell(3, 0), QStringLiteral("9"));
    EXPECT_TRUE(core.TimerPlayerPrevNext->isActive());
    shuffle = false;
    core.TimerPlayerPrevNextTimer(); // beyond the end: Next wraps to row 1
    EXPECT_EQ(grid.cell(3, 0), QStringLiteral("1"));
    EXPECT_EQ(engine.created, QStringList {path(1)});
}

TEST_F(PlayerCoreTest, DoubleClickOnAMissingFileRetriesForward)
{
    QFile::remove(path(2));
    core.PlayRowCommand(2);
    EXPECT_TRUE(core.TimerPlayerPrevNext->isActive());
    core.TimerPlayerPrevNextTimer();
    EXPECT_EQ(engine.created, QStringList {path(3)});
}

TEST_F(PlayerCoreTest, TrayStepsAnnounceTheRowButNotALaterRetry)
{
    grid.setCell(3, 0, QStringLiteral("1"));
    QFile::remove(path(2));
    core.TrayStepCommand(false);
    EXPECT_EQ(core.playlistTag, 0);
    EXPECT_TRUE(core.TimerPlayerPrevNext->isActive());
    core.TimerPlayerPrevNextTimer();
    EXPECT_EQ(engine.created, QStringList {path(3)});
    EXPECT_TRUE(notified.isEmpty());
    core.TrayStepCommand(false);
    EXPECT_EQ(notified, QStringList {path(4)});
    core.TrayStepCommand(true);
    EXPECT_EQ(notified, (QStringList {path(4), path(3)}));
}

} // namespace
