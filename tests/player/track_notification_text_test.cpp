/*
 * Checks the notification texts that ReadTrackNotificationFields builds for a path, first from a
 * tagged MP3 fixture, then from an untagged WAV written into a temporary folder and a path with no
 * file.
 */
#include "player/track_notification_text.h"

#include "player_test_files.h"
#include "support/test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(TrackNotificationFields, TaggedFileShowsItsTags)
{
    const TrackNotificationFields f = ReadTrackNotificationFields(
        testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/rich.mp3")));
    EXPECT_EQ(f.title, QStringLiteral("Rich Artist - Rich Title"));
    EXPECT_EQ(f.album, QStringLiteral("Rich Album"));
    EXPECT_NE(f.duration, QStringLiteral("N/A"));
}

TEST(TrackNotificationFields, UntaggedFileShowsItsNameAndNotAvailable)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("Quiet.Take 2.wav"));
    ASSERT_TRUE(playertest::writeSilentWav(wav, 0.2));
    const TrackNotificationFields f = ReadTrackNotificationFields(wav);
    // Only the last extension is cut off, so the dot inside the name stays.
    EXPECT_EQ(f.title, QStringLiteral("Quiet.Take 2"));
    EXPECT_EQ(f.album, QStringLiteral("N/A"));
    EXPECT_EQ(f.year, QStringLiteral("N/A"));
    EXPECT_EQ(f.duration, QStringLiteral("N/A"));
    const TrackNotificationFields missing = ReadTrackNotificationFields(dir.filePath(QStringLiteral("gone")));
    // A path that cannot be read still gives its name as the title.
    EXPECT_EQ(missing.title, QStringLiteral("gone"));
}

} // namespace
