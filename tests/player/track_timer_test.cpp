// The built-in player's track display tick, fade-out and transport, on the fake engine.
#include "player/player_core.h"

#include "fake_audio_engine.h"
#include "platform/string_grid.h"
#include "player_test_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Joins a PlayerCore to a fake engine and a playlist grid, with the fields below standing in for
// the player window. The tests call the timer handlers by hand and ask the timers only whether
// they are active, so time passes just as far as a test says.
class TrackTimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setRows(3);
        PlayerSurface &s = core.surface;
        // The callbacks read the fixture's fields at the moment the core asks, so a test changes
        // volume, repeat or shuffle by plain assignment, even in mid-track.
        s.volumePercent = [this] { return volume; };
        s.shuffle = [this] { return shuffle; };
        s.repeat = [this] { return repeat; };
        s.stopAfterCurrent = [this] { return stopAfter; };
        s.clearStopAfterCurrent = [this] { stopAfter = false; };
        s.positionHeld = [this] { return held; };
        s.showPlayPosition = [this](int p, int l) { shown = {p, l}; };
        // highlight records which of the three show callbacks ran last; the tests compare it only
        // with these same numbers.
        s.showPlaying = [this] { highlight = 48; };
        s.showPaused = [this] { highlight = 84; };
        s.showStopped = [this] { highlight = 120; };
        s.showTrackNotification = [this](const QString &path, bool force) {
            notified << path;
            // Checked on each notification, so a forced one fails whichever test caused it.
            EXPECT_FALSE(force);
        };
        s.setVolumeControlsEnabled = [this](bool on) { volumeControls = on; };
    }
    // Row 0 is the header, whose column 3 holds the current row number, so n tracks need n + 1
    // rows. The files must exist on disk, because the core passes over a row whose file is gone.
    // The engine reports 10 seconds for each, whatever the WAV really holds.
    void setRows(int n)
    {
        grid.setColCount(4);
        grid.setRowCount(n + 1);
        for (int r = 1; r <= n; ++r) {
            const QString path = dir.filePath(QStringLiteral("%1.wav").arg(r));
            ASSERT_TRUE(playertest::writeSilentWav(path, 0.1));
            grid.setCell(1, r, QStringLiteral("Song %1").arg(r));
            grid.setCell(2, r, QStringLiteral("0:10"));
            grid.setCell(3, r, path);
            engine.setLength(path, 10);
        }
    }
    QString path(int row) const { return grid.cell(3, row); }
    // Empty for a paused or stopped stream as well as for no stream.
    QString playing() const
    {
        const auto *s = engine.stream(core.state.PlayerChannel);
        return s && s->state == AudioState::Playing ? s->path : QString();
    }
    // Runs ticks of one second each.
    void tick(int seconds)
    {
        // The engine moves first and the handler reads the new position after it; the other way
        // round the display would lag one second behind.
        for (int i = 0; i < seconds; ++i) {
            engine.advance(1);
            core.TimerPlayerTrackInfoTimer();
        }
    }

    QTemporaryDir dir;
    StringGrid grid;
    FakeAudioEngine engine;
    // Takes the addresses of grid and engine, so both are declared before it and outlive it.
    PlayerCore core {&grid, &engine};
    int volume = 60;
    bool shuffle = false, repeat = false, stopAfter = false, held = false, volumeControls = true;
    std::pair<int, int> shown {-1, -1};
    int highlight = 120;
    QStringList notified;
};

TEST_F(TrackTimerTest, TheDisplayFollowsTheTrack)
{
    ASSERT_TRUE(core.PlayPlaylistRow(1));
    tick(4);
    EXPECT_EQ(shown, std::make_pair(4, 10));
    EXPECT_EQ(core.state.TrackPositionSec, 4);
    EXPECT_EQ(core.state.TrackLengthSec, 10);
    held = true; // the position thumb is dragged: no tick
    tick(2);
    // The engine has meanwhile been advanced to second 6, but the held thumb keeps the last shown
    // pair.
    EXPECT_EQ(shown, std::make_pair(4, 10));
}

// Each track lasts 10 seconds, so the tenth tick meets the end. With repeat, row 3 of 3 goes on to
// row 1, and a single row starts itself again.
TEST_F(TrackTimerTest, EndOfTrackTable)
{
    const struct {
        int rows, current;
        bool repeat, stopAfter;
        int next; // 0: stopped
    } cases[] = {
        {3, 1, false, false, 2}, {3, 3, false, false, 0}, {3, 3, true, false, 1},
        {1, 1, false, false, 0}, {1, 1, true, false, 1},  {3, 1, false, true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, row " << c.current << " repeat " << c.repeat
                                        << " stop after " << c.stopAfter);
        setRows(c.rows);
        repeat = c.repeat;
        stopAfter = c.stopAfter;
        notified.clear();
        ASSERT_TRUE(core.PlayPlaylistRow(c.current));
        tick(10);
        if (c.next) {
            EXPECT_EQ(playing(), path(c.next));
            // The list was cleared before PlayPlaylistRow, so this also shows that only the
            // automatic change of track notifies, not the row started by the call.
            EXPECT_EQ(notified, QStringList {path(c.next)});
            EXPECT_TRUE(core.TimerPlayerTrackInfo->isActive());
        } else {
            EXPECT_TRUE(playing().isEmpty());
            EXPECT_FALSE(core.TimerPlayerTrackInfo->isActive());
            // Stopping sets the position back to 0 but keeps the length on display.
            EXPECT_EQ(shown, std::make_pair(0, 10));
            EXPECT_EQ(highlight, 120);
            EXPECT_FALSE(stopAfter);
            EXPECT_TRUE(notified.isEmpty());
        }
    }
}

// Thirty seconds is well past the 10 that the other rows have; an unknown length is displayed as 0
// and must not be compared as one.
TEST_F(TrackTimerTest, AnUnknownLengthIsNeverTheEnd)
{
    engine.setLength(path(1), AudioLengthUnknown);
    ASSERT_TRUE(core.PlayPlaylistRow(1));
    tick(30);
    EXPECT_EQ(playing(), path(1));
    EXPECT_EQ(shown, std::make_pair(30, 0));
}

TEST_F(TrackTimerTest, TheEndOfTheStreamCountsAsTheEnd)
{
    ASSERT_TRUE(core.PlayPlaylistRow(1));
    tick(2);
    // The stream ends early (its real length was shorter than reported).
    engine.stop(core.state.PlayerChannel);
    // Position 2 of 10 is not the end, so the stopped stream alone has to bring on row 2.
    core.TimerPlayerTrackInfoTimer();
    EXPECT_EQ(playing(), path(2));
}

// With a step of 1 from level 20, tick n leaves (20 - n) / 100. Tick 20 reaches zero, where the
// stream is stopped and its volume is put back to 0.20.
TEST_F(TrackTimerTest, AFadeFromALowLevelEndsAndRestoresTheVolume)
{
    volume = 20; // 20 div 30 is 0: the step is kept at 1
    ASSERT_TRUE(core.PlayPlaylistRow(1));
    core.StartFadeOut();
    EXPECT_FALSE(volumeControls);
    const AudioHandle ch = core.state.PlayerChannel;
    int ticks = 0;
    // The limit of 100 keeps a fade that does not finish from hanging the test.
    while (core.TimerFadeOutPlaylist->isActive() && ticks < 100) {
        core.TimerFadeOutPlaylistTimer();
        ++ticks;
        // The last tick has already restored the volume, so the falling level is checked only
        // while the fade runs.
        if (core.TimerFadeOutPlaylist->isActive()) {
            EXPECT_NEAR(engine.volume(ch), (20 - ticks) * 0.01, 1e-9);
        }
    }
    EXPECT_EQ(ticks, 20);
    EXPECT_EQ(engine.state(ch), AudioState::Stopped);
    EXPECT_DOUBLE_EQ(engine.volume(ch), 0.20);
    EXPECT_TRUE(volumeControls);
    EXPECT_FALSE(core.TimerPlayerTrackInfo->isActive());
    EXPECT_EQ(shown.first, 0);
    EXPECT_EQ(core.state.PlayerVolume, 0); // a fade never changes the stored volume
}

// 90 div 30 gives a step of 3, and 30 steps of 3 reach zero.
TEST_F(TrackTimerTest, AFadeFromNinetyTakesThirtyTicks)
{
    volume = 90;
    ASSERT_TRUE(core.PlayPlaylistRow(1));
    core.StartFadeOut();
    int ticks = 0;
    while (core.TimerFadeOutPlaylist->isActive() && ticks < 100) {
        core.TimerFadeOutPlaylistTimer();
        ++ticks;
    }
    EXPECT_EQ(ticks, 30);
    EXPECT_DOUBLE_EQ(engine.volume(core.state.PlayerChannel), 0.90);
}

TEST_F(TrackTimerTest, PlayPauseAndStop)
{
    // Play without a current row does nothing; with one it plays it.
    EXPECT_TRUE(core.PlayCommand());
    // The result is true although no stream was made: the playlist has entries, only no current
    // row.
    EXPECT_TRUE(engine.created.isEmpty());
    grid.setCell(3, 0, QStringLiteral("2"));
    EXPECT_TRUE(core.PlayCommand());
    EXPECT_EQ(playing(), path(2));
    EXPECT_EQ(highlight, 48);
    // Pause toggles by the highlight.
    core.PauseCommand(false);
    EXPECT_EQ(engine.state(core.state.PlayerChannel), AudioState::Paused);
    EXPECT_EQ(highlight, 84);
    tick(3);
    core.PauseCommand(true);
    EXPECT_EQ(playing(), path(2));
    EXPECT_EQ(highlight, 48);
    // Play while paused resumes at the same place.
    core.PauseCommand(false);
    volume = 30;
    EXPECT_TRUE(core.PlayCommand());
    EXPECT_EQ(playing(), path(2));
    EXPECT_DOUBLE_EQ(engine.volume(core.state.PlayerChannel), 0.30);
    // Pausing and resuming kept the one stream; a second entry here would mean the track had been
    // started afresh.
    EXPECT_EQ(engine.created.size(), 1);
    // Stop.
    core.StopCommand();
    EXPECT_TRUE(playing().isEmpty());
    EXPECT_EQ(highlight, 120);
    EXPECT_FALSE(core.TimerPlayerTrackInfo->isActive());
    // Pause while stopped does nothing.
    core.PauseCommand(false);
    EXPECT_EQ(highlight, 120);
    // An empty playlist: Play reports that it found nothing to play.
    grid.setRowCount(2);
    // One cleared row below the header is how an empty playlist looks.
    grid.clearRow(1);
    grid.setCell(3, 0, QString());
    EXPECT_FALSE(core.PlayCommand());
}

// The row stays in the grid but its file is gone, so Play moves on to row 3 and still reports
// success.
TEST_F(TrackTimerTest, PlayOfAMissingCurrentRowGoesOnWithNext)
{
    QFile::remove(path(2));
    grid.setCell(3, 0, QStringLiteral("2"));
    EXPECT_TRUE(core.PlayCommand());
    EXPECT_EQ(playing(), path(3));
}

} // namespace
