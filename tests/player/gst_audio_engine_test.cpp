// The GStreamer engine on the null output: generated silent WAV files, one undecodable file, and
// the fixtures of other types when their decoders are installed.

#include "player/gst_audio_engine.h"
#include "player/player_core.h"
#include "platform/string_grid.h"
#include "player_test_files.h"
#include "support/test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using testsupport::waitFor;

int openFileCount()
{
    return int(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size());
}

class GstEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        if (!engine.isAvailable())
            GTEST_SKIP() << "GStreamer playbin is not installed";
        wav = dir.filePath(QStringLiteral("silence.wav"));
        ASSERT_TRUE(playertest::writeSilentWav(wav, WavSeconds));
    }
    // A minute: a stream asked about right after Play still plays, and one paused is not at its end,
    // however long the machine keeps the test waiting in between.
    static constexpr double WavSeconds = 60.0;
    QTemporaryDir dir;
    // The engine opens a file within the wait limit of the tests, not within its own few seconds:
    // a busy machine takes longer to load a decoder the first time.
    GstAudioEngine engine {GstAudioEngine::Sink::Null, testsupport::WaitLimitMilliseconds};
    QString wav;
};

TEST_F(GstEngineTest, StreamStatesFollowPlayPauseAndStop)
{
    const AudioHandle h = engine.createFileStream(wav);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(engine.state(h), AudioState::Stopped);
    EXPECT_NEAR(engine.length(h), WavSeconds, 0.05);
    engine.play(h);
    EXPECT_EQ(engine.state(h), AudioState::Playing);
    engine.pause(h);
    EXPECT_EQ(engine.state(h), AudioState::Paused);
    engine.play(h);
    EXPECT_EQ(engine.state(h), AudioState::Playing);
    engine.stop(h);
    EXPECT_EQ(engine.state(h), AudioState::Stopped);
    EXPECT_EQ(engine.position(h), 0.0);
    // Played again after a stop: from the start.
    engine.play(h);
    EXPECT_EQ(engine.state(h), AudioState::Playing);
    engine.freeStream(h);
    EXPECT_EQ(engine.state(h), AudioState::Stopped);
    EXPECT_EQ(engine.streamCount(), 0);
}

TEST_F(GstEngineTest, PositionAdvancesWhilePlayingAndHoldsWhilePaused)
{
    const AudioHandle h = engine.createFileStream(wav);
    ASSERT_NE(h, 0u);
    engine.play(h);
    ASSERT_TRUE(waitFor([&] { return engine.position(h) >= 0.3; }));
    engine.pause(h);
    const double held = engine.position(h);
    QThread::msleep(200);
    EXPECT_NEAR(engine.position(h), held, 0.05);
    EXPECT_LT(held, WavSeconds);
}

TEST_F(GstEngineTest, EndOfStreamGivesStopped)
{
    const QString shortWav = dir.filePath(QStringLiteral("short.wav"));
    ASSERT_TRUE(playertest::writeSilentWav(shortWav, 0.3));
    const AudioHandle h = engine.createFileStream(shortWav);
    ASSERT_NE(h, 0u);
    engine.play(h);
    ASSERT_TRUE(waitFor([&] { return engine.state(h) == AudioState::Stopped; }));
    EXPECT_NEAR(engine.position(h), engine.length(h), 0.05);
    // Play at the end starts over: the minute's stream, played from 0.3 s before its end.
    const AudioHandle m = engine.createFileStream(wav);
    ASSERT_NE(m, 0u);
    engine.seek(m, WavSeconds - 0.3);
    engine.play(m);
    ASSERT_TRUE(waitFor([&] { return engine.state(m) == AudioState::Stopped; }));
    EXPECT_NEAR(engine.position(m), engine.length(m), 0.05);
    engine.play(m);
    EXPECT_EQ(engine.state(m), AudioState::Playing);
    EXPECT_LT(engine.position(m), WavSeconds / 2);
}

TEST_F(GstEngineTest, SeekWhileStoppedIsKeptUntilPlay)
{
    const AudioHandle h = engine.createFileStream(wav);
    ASSERT_NE(h, 0u);
    engine.stop(h); // the file is closed: not ready for a seek
    engine.seek(h, WavSeconds - 10);
    EXPECT_NEAR(engine.position(h), WavSeconds - 10, 0.01);
    engine.play(h);
    EXPECT_EQ(engine.state(h), AudioState::Playing);
    EXPECT_GE(engine.position(h), WavSeconds - 10.05);
    ASSERT_TRUE(waitFor([&] { return engine.state(h) == AudioState::Stopped; }));
}

TEST_F(GstEngineTest, SeeksAreClampedToTheStream)
{
    const AudioHandle h = engine.createFileStream(wav);
    ASSERT_NE(h, 0u);
    engine.play(h);
    engine.pause(h);
    engine.seek(h, -4);
    EXPECT_NEAR(engine.position(h), 0.0, 0.05);
    engine.seek(h, 1.0);
    ASSERT_TRUE(waitFor([&] { return std::abs(engine.position(h) - 1.0) < 0.05; }));
    engine.seek(h, 1000);
    EXPECT_LE(engine.position(h), engine.length(h) + 0.001);
}

TEST_F(GstEngineTest, VolumeIsClamped)
{
    const AudioHandle h = engine.createFileStream(wav);
    ASSERT_NE(h, 0u);
    engine.setVolume(h, 0.5);
    EXPECT_DOUBLE_EQ(engine.volume(h), 0.5);
    engine.setVolume(h, 3.0);
    EXPECT_DOUBLE_EQ(engine.volume(h), 1.0);
    engine.setVolume(h, -1.0);
    EXPECT_DOUBLE_EQ(engine.volume(h), 0.0);
}

TEST_F(GstEngineTest, FilesThatCannotPlayGiveNoStream)
{
    const QString garbage = dir.filePath(QStringLiteral("broken.mp3"));
    ASSERT_TRUE(playertest::writeGarbage(garbage));
    EXPECT_EQ(engine.createFileStream(garbage), 0u);
    EXPECT_EQ(engine.createFileStream(dir.filePath(QStringLiteral("missing.wav"))), 0u);
    EXPECT_EQ(engine.createFileStream(dir.path()), 0u);
    EXPECT_EQ(engine.createFileStream(QStringLiteral("http://example.invalid/a.mp3")), 0u);
    EXPECT_EQ(engine.streamCount(), 0);
    // Calls on no stream do nothing.
    engine.play(0);
    EXPECT_EQ(engine.state(0), AudioState::Stopped);
    EXPECT_EQ(engine.length(0), AudioLengthUnknown);
}

TEST_F(GstEngineTest, FiftyPlaysLeaveNoPipelinesOrOpenFiles)
{
    StringGrid grid;
    grid.setColCount(4);
    grid.setRowCount(3);
    for (int r = 1; r <= 2; ++r) {
        grid.setCell(1, r, QStringLiteral("t"));
        grid.setCell(2, r, QStringLiteral("0:02"));
        grid.setCell(3, r, wav);
    }
    PlayerCore core(&grid, &engine);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(core.PlayPlaylistRow(1 + i % 2));
    const int before = openFileCount();
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(core.PlayPlaylistRow(1 + i % 2));
    EXPECT_EQ(engine.streamCount(), 1);
    EXPECT_LE(openFileCount(), before + 2);
    EXPECT_EQ(engine.state(core.state.PlayerChannel), AudioState::Playing);
}

struct FixtureCase {
    const char *file;
};

class GstEngineFixtureTest : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(GstEngineFixtureTest, OtherTypesPlayWhenTheirDecoderIsInstalled)
{
    GstAudioEngine engine(GstAudioEngine::Sink::Null, testsupport::WaitLimitMilliseconds);
    if (!engine.isAvailable())
        GTEST_SKIP() << "GStreamer playbin is not installed";
    const QString path = testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/")
                                                 + QLatin1String(GetParam().file));
    const QString ext = path.mid(path.lastIndexOf(u'.') + 1);
    if (!GstAudioEngine::canDecodeExtension(ext))
        GTEST_SKIP() << "no GStreamer decoder for ." << ext.toStdString() << " is installed";
    const AudioHandle h = engine.createFileStream(path);
    ASSERT_NE(h, 0u) << GetParam().file;
    // A stream without a length in its header (plain MP3) may know it only once it plays; until
    // then it is unknown, never 0.
    EXPECT_NE(engine.length(h), 0.0);
    engine.play(h);
    EXPECT_EQ(engine.state(h), AudioState::Playing);
    ASSERT_TRUE(waitFor([&] { return engine.state(h) == AudioState::Stopped || engine.position(h) > 0.1; }));
    EXPECT_TRUE(waitFor([&] { return engine.length(h) > 0.0; }));
}

INSTANTIATE_TEST_SUITE_P(Types, GstEngineFixtureTest,
                         ::testing::Values(FixtureCase {"plain.mp3"}, FixtureCase {"tagged.flac"},
                                           FixtureCase {"plain.ogg"}, FixtureCase {"tagged.m4a"},
                                           FixtureCase {"tagged.wma"}));

} // namespace
