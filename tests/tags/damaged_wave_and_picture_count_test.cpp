// A wave file without the format chunk every wave file begins with is damaged: every ID3 writer refuses
// it with the reason and leaves it byte-identical (the tag library would drop the tag chunk of a file
// that holds no other chunk and report success). The write check counts the pictures a write adds and
// deletes, so that a picture that never reached the new file is not taken for stored.

#include "tag_test_util.h"
#include "tags/id3v2_test_bytes.h"
#include "tags/riff_test_bytes.h"
#include "tags/tag_io.h"
#include "tags/tag_library.h"
#include "tags/tag_records.h"
#include "tags/tag_write_check.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace id3t;

namespace {

QByteArray apic(const char *description)
{
    return frame23("APIC", QByteArray("\0image/png\0\x03", 12) + description + '\0' + testsupport::pngPictureBytes());
}

} // namespace

TEST(DamagedWave, EveryWriterRefusesAWaveWithoutFormatChunk)
{
    const QList<std::pair<const char *, QByteArray>> files = {
        {"empty tag", rifft::wave({{"id3 ", tag(3, QByteArray(), 10)}})},
        {"title", rifft::wave({{"id3 ", tag(3, frame23("TIT2", iso("Old Title")))}})},
        {"title and audio", rifft::wave({{"ID3 ", tag(3, frame23("TIT2", iso("Old Title")))}, {"data", audio(64)}})},
    };
    const QList<std::pair<const char *, std::function<TagWriteResult(const QString &)>>> writers = {
        {"picture",
         [](const QString &path) {
             TAudioTagLibrary lib;
             lib.AUDIOAnalyzeFileW(path);
             lib.ID3V2AddPictureW(testsupport::pngPictureBytes(), QStringLiteral("image/png"), QStringLiteral("cover"),
                                  3);
             return lib.ID3V2SaveChangesToFileW(path);
         }},
        {"ID3v2 tag", [](const QString &path) { return WriteTagsByExtension(path, 2, 0); }},
        {"ID3v1 tag", [](const QString &path) { return WriteTagsByExtension(path, 1, 0); }},
        {"both tags", [](const QString &path) { return WriteTagsByExtension(path, 3, 0); }},
        {"tags removed", [](const QString &path) { return WriteTagsByExtension(path, -1, 1); }},
    };
    ClearTagRecord();
    CurrentTags.Title = QStringLiteral("New Title");
    CurrentTags.Lyrics = QStringLiteral("New words");
    for (const auto &[fileName, bytes] : files)
        for (const auto &[writerName, write] : writers) {
            SCOPED_TRACE(std::string(fileName) + " x " + writerName);
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("damaged.wav"));
            ASSERT_TRUE(testsupport::writeAll(path, bytes));
            const TagWriteResult r = write(path);
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(r.error.contains(QStringLiteral("no format chunk"))) << r.error.toStdString();
            EXPECT_EQ(testsupport::readAll(path), bytes);
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        }
}

TEST(DamagedWave, TheCheckCountsThePicturesAWriteAddsAndDeletes)
{
    const QByteArray sound = audio();
    const QByteArray before = tag(3, frame23("TIT2", iso("t")) + apic("one"), 16) + sound;
    const QByteArray unchanged = tag(3, frame23("TIT2", iso("t")) + apic("one"), 40) + sound;
    const QByteArray added = tag(3, frame23("TIT2", iso("t")) + apic("one") + apic("two"), 40) + sound;
    const QByteArray none = tag(3, frame23("TIT2", iso("t")), 40) + sound;
    auto verify = [&](const TagWriteExpectation &e, const QByteArray &from, const QByteArray &to) {
        return e.verify(TakeTagSnapshot(from), TakeTagSnapshot(to), from, to);
    };
    TagWriteExpectation add;
    add.expectCountChange("id3v2:APIC", 1, QStringLiteral("pictures"));
    EXPECT_EQ(verify(add, before, added), QString());
    EXPECT_EQ(verify(add, before, unchanged), QStringLiteral("The new file would hold 1 pictures instead of 2"));
    TagWriteExpectation removeOne;
    removeOne.expectCountChange("id3v2:APIC", -1, QStringLiteral("pictures"));
    EXPECT_EQ(verify(removeOne, before, none), QString());
    EXPECT_EQ(verify(removeOne, before, unchanged), QStringLiteral("The new file would hold 1 pictures instead of 0"));
    TagWriteExpectation removeAll;
    removeAll.expectCount("id3v2:APIC", 0, QStringLiteral("pictures"));
    EXPECT_EQ(verify(removeAll, added, none), QString());
    EXPECT_EQ(verify(removeAll, added, unchanged), QStringLiteral("The new file would hold 1 pictures instead of 0"));
    // A wave file whose tag chunk went missing in the write holds no new picture.
    const QByteArray wave = rifft::wave({{"fmt ", QByteArray(16, '\1')}, {"id3 ", tag(3, QByteArray(), 10)}});
    const QByteArray chunkLost = rifft::wave({{"fmt ", QByteArray(16, '\1')}});
    EXPECT_EQ(verify(add, wave, chunkLost), QStringLiteral("The new file would hold 0 pictures instead of 1"));
}
