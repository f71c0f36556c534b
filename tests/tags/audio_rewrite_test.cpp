// The whole-file rewrite of an audio file under a tag library that does not report failed writes:
// a copy cut short on a full disk is reported with the system's reason, not as a damaged tag.

#include "platform/fileops.h"
#include "support/test_support.h"
#include "tags/audio_rewrite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(AudioRewrite, ACopyCutShortOnAFullDiskNamesTheCause)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("song.mp3"));
    ASSERT_TRUE(QFile::copy(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/plain.mp3")), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray before = testsupport::readAll(path);
    // What the tag library leaves when its writes fail silently: a copy without its second half.
    const auto cutShort = [](const QString &copy) {
        QFile f(copy);
        return f.resize(f.size() / 2) ? TagWriteResult::success() : TagWriteResult::failure(QStringLiteral("resize"));
    };
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full);
        fileops::faults::setFreeBytes(full ? 4096 : -1);
        const TagWriteResult r = RewriteAudioFile(path, cutShort, TagWriteExpectation());
        fileops::faults::setFreeBytes(-1);
        EXPECT_FALSE(r.ok);
        // The reason names no file: the line that reports it starts with the path.
        EXPECT_EQ(r.error == QStringLiteral("No space left on device"), full) << r.error.toStdString();
        EXPECT_FALSE(r.error.contains(QStringLiteral("song.mp3"))) << r.error.toStdString();
        EXPECT_EQ(testsupport::readAll(path), before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
}
