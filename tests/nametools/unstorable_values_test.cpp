// A save that cannot store what it was asked to store is refused with its reason and leaves the file
// byte-identical, instead of reporting success: a picture added to a damaged WAV file (no format chunk),
// lyrics typed for a raw AAC file, a WAV file without ID3 chunk or an MP3 file with an ID3v1 tag alone,
// a picture for a WAV file without ID3 chunk. Lyrics the row still shows from its file go with a tag the
// user switched off, as asked.

#include "support/test_support.h"
#include "tageditor/editor_pictures.h"
#include "tageditor/picture_jobs.h"
#include "tageditor/tag_kinds.h"
#include "tags/id3v2_test_bytes.h"
#include "tags/riff_test_bytes.h"
#include "write_path_steps.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace id3t;

namespace {

QByteArray fixtureBytes(const char *name)
{
    return testsupport::readAll(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/") + QLatin1String(name)));
}

// A RIFF WAVE file whose only chunk is an "id3 " chunk holding tagBytes: no format chunk, no audio.
QByteArray waveWithoutFormat(const QByteArray &tagBytes)
{
    return rifft::wave({{"id3 ", tagBytes}});
}

enum class Ask { Lyrics, Picture };

struct Case {
    const char *name;
    const char *ext;
    std::function<QByteArray()> make;
    const char *kind;     // the row's kind when the write is asked
    const char *switchV1; // "on": the ID3v1 box ticked first
    Ask ask;
    const char *reason; // part of the refusal
};

const QString kWords = QStringLiteral("New words");

// What the row's write answers: the failures of the picture job as one result, or the save's.
TagWriteResult ask(EditorRow &e, Ask what)
{
    if (what == Ask::Lyrics) {
        e.b.setCell(EditCol::Lyrics, 1, kWords);
        return e.save();
    }
    const PictureJobResult r = RunAddPicture(JobRunner::instance(), TagLayerPictureWriter(), e.a, e.b, 1, 1,
                                             PngPictureFile(), QStringLiteral("bytes"), {});
    EXPECT_TRUE(r.unknownKinds.isEmpty());
    return FailuresResult(r.failures);
}

} // namespace

TEST(UnstorableValues, RefusedWithTheReasonAndTheFileLeftAlone)
{
    const QByteArray emptyTag = tag(3, QByteArray(), 10);
    const QByteArray titleTag = tag(3, frame23("TIT2", iso("Old Title")));
    const Case cases[] = {
        {"damaged wave, empty tag, picture", ".wav", [&] { return waveWithoutFormat(emptyTag); }, "ID3v2", "",
         Ask::Picture, "no format chunk"},
        {"damaged wave, title, picture", ".wav", [&] { return waveWithoutFormat(titleTag); }, "ID3v2", "", Ask::Picture,
         "no format chunk"},
        {"damaged wave, lyrics", ".wav", [&] { return waveWithoutFormat(emptyTag); }, "ID3v2", "", Ask::Lyrics,
         "no format chunk"},
        {"raw aac, lyrics", ".aac", [] { return fixtureBytes("plain.aac"); }, "No Tags", "", Ask::Lyrics,
         "raw AAC (.aac) files take no lyrics"},
        {"raw aac with the ID3v1 box ticked, lyrics", ".aac", [] { return fixtureBytes("plain.aac"); }, "ID3v1", "on",
         Ask::Lyrics, "raw AAC (.aac) files take no lyrics"},
        {"wave without ID3 chunk, lyrics", ".wav", [] { return fixtureBytes("pcm.wav"); }, "ID3v1", "", Ask::Lyrics,
         "WAV files keep lyrics only in an ID3 chunk"},
        {"wave without ID3 chunk, picture", ".wav", [] { return fixtureBytes("pcm.wav"); }, "ID3v1", "", Ask::Picture,
         "WAV files take pictures only into an ID3 chunk"},
        {"mp3 with ID3v1 alone, lyrics", ".mp3", [] { return fixtureBytes("id3v1.mp3"); }, "ID3v1", "", Ask::Lyrics,
         "an ID3v1 tag holds no lyrics"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("song") + QLatin1String(c.ext));
        const QByteArray before = c.make();
        ASSERT_TRUE(testsupport::writeAll(path, before));
        EditorRow e;
        e.load(path);
        if (QLatin1String(c.switchV1) == QLatin1String("on")) {
            const QString kind = EditorKinds::SwitchV1(e.b.cell(EditCol::TagsVersion, 1), QLatin1String(c.ext), true);
            e.b.setCell(EditCol::TagsVersion, 1, kind);
            e.a.setCell(V1Col::TagsVersion, 1, kind);
        }
        ASSERT_EQ(e.b.cell(EditCol::TagsVersion, 1), QLatin1String(c.kind));
        const QString imageBefore = e.b.cell(EditCol::Image, 1);
        const TagWriteResult r = ask(e, c.ask);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QLatin1String(c.reason))) << r.error.toStdString();
        EXPECT_EQ(testsupport::readAll(path), before);
        // The row keeps what it was asked to store, and its kind.
        EXPECT_EQ(e.b.cell(EditCol::Image, 1), imageBefore);
        if (c.ask == Ask::Lyrics) {
            EXPECT_EQ(e.b.cell(EditCol::Lyrics, 1), kWords);
        }
        EXPECT_EQ(e.b.cell(EditCol::TagsVersion, 1), QLatin1String(c.kind));
        QDir leftovers(dir.path());
        EXPECT_EQ(leftovers.entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
}

// The lyrics a row shows from its file go with the ID3v2 tag the user switched off; typed ones do not.
TEST(UnstorableValues, LyricsOfATagSwitchedOffGoWithIt)
{
    if (!testsupport::mutagenAvailable())
        GTEST_SKIP() << "python3-mutagen is not installed";
    QByteArray v1("TAG");
    v1 += QByteArray("V1 Title").leftJustified(30, '\0') + QByteArray(30 + 30 + 4 + 30, '\0') + char(255);
    const QByteArray file =
        tag(3, frame23("TIT2", iso("Old Title")) + frame23("USLT", QByteArray("\0eng\0", 5) + QByteArray("old words")),
            32)
        + fixtureBytes("plain.mp3") + v1;
    for (bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "typed lyrics" : "the file's lyrics");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("song.mp3"));
        ASSERT_TRUE(testsupport::writeAll(path, file));
        EditorRow e;
        e.load(path);
        ASSERT_EQ(e.b.cell(EditCol::TagsVersion, 1), TagKind::ID3v1v2);
        ASSERT_EQ(e.b.cell(EditCol::Lyrics, 1), QStringLiteral("old words"));
        if (typed)
            e.b.setCell(EditCol::Lyrics, 1, kWords);
        const QString kind = EditorKinds::SwitchSecond(TagKind::ID3v1v2, QStringLiteral(".mp3"), false);
        e.b.setCell(EditCol::TagsVersion, 1, kind);
        e.a.setCell(V1Col::TagsVersion, 1, kind);
        const TagWriteResult r = e.save();
        if (typed) {
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(r.error.contains(QStringLiteral("an ID3v1 tag holds no lyrics"))) << r.error.toStdString();
            EXPECT_EQ(testsupport::readAll(path), file);
            continue;
        }
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        const QMap<QString, QString> after = testsupport::mutagenFields(path);
        // The ID3v2 tag is gone (mutagen shows the ID3v1 title as TIT2 then).
        EXPECT_FALSE(after.contains(QStringLiteral("USLT::eng")));
        EXPECT_FALSE(after.value(QStringLiteral("TIT2")).contains(QStringLiteral("Old Title")));
        EXPECT_FALSE(testsupport::readAll(path).startsWith("ID3"));
        EXPECT_TRUE(after.value(QStringLiteral("id3v1")).contains(QStringLiteral("V1 Title")));
    }
}
