// The ID3v2 tag of a wave file, its RIFF "id3 " chunk, written by our own ID3v2 writer: the chunk
// takes the new tag in its place (a pad byte after an odd size), the RIFF size follows, every other
// chunk and what follows the RIFF form (an ID3v1 tag) stay byte for byte, and a chunk that is not a
// whole tag alone, or a file without format chunk, is not written.

#include "id3v2_test_bytes.h"
#include "support/test_support.h"
#include "tag_test_util.h"

#include "tags/id3v2_field_writer.h"
#include "tags/mp3_tag_writer.h"
#include "tags/riff_id3_chunk.h"
#include "tags/tag_readers.h"
#include "tags/tag_records.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace id3t;

namespace {

QByteArray chunk(const char *id, const QByteArray &body)
{
    QByteArray b(id, 4);
    testsupport::appendLe32(b, quint32(body.size()));
    b += body;
    if (body.size() % 2)
        b += '\0';
    return b;
}

// A 2.3 tag of an odd size: its frames, then 63 bytes of padding.
QByteArray oddTag()
{
    const QByteArray t = tag(
        3, frame23("TIT2", iso("Old Title")) + frame23("TPE1", iso("Old Artist")) + frame23("TDRC", iso("2010-04-03")),
        63);
    EXPECT_EQ(t.size() % 2, 1);
    return t;
}

// RIFF header, "fmt " chunk, the ID3 chunk, "data" and a LIST chunk of the PCM fixture's format,
// then an ID3v1 tag outside the RIFF form.
QByteArray wave(const QByteArray &id3Body)
{
    const QByteArray pcm = testsupport::readAll(tagtest::fixture(QStringLiteral("pcm.wav")));
    const qsizetype data = pcm.indexOf("data");
    const QByteArray fmt = pcm.mid(12, data - 12);
    QByteArray form = "WAVE" + fmt + chunk("id3 ", id3Body) + pcm.mid(data)
                      + chunk("LIST", QByteArray("INFOISFT\x04\0\0\0abc\0", 16));
    QByteArray b = "RIFF";
    testsupport::appendLe32(b, quint32(form.size()));
    QByteArray v1 = QByteArray("TAG") + QByteArray("V1 Title").leftJustified(30, '\0') + QByteArray(60, '\0')
                    + QByteArray(4, '\0') + QByteArray(30, '\0') + char(0xFF);
    return b + form + v1;
}

RiffId3Chunk find(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return FindRiffId3Chunk(buffer);
}

} // namespace

TEST(RiffId3Chunk, FindsTheChunkInsideTheForm)
{
    const QByteArray b = wave(oddTag());
    const RiffId3Chunk c = find(b);
    EXPECT_TRUE(c.wave);
    EXPECT_TRUE(c.format);
    ASSERT_TRUE(c.found);
    EXPECT_EQ(c.id, QByteArray("id3 "));
    EXPECT_EQ(b.mid(c.header + 8, 3), QByteArray("ID3"));
    EXPECT_EQ(c.size, oddTag().size());
    EXPECT_EQ(c.riffEnd, b.size() - 128);
    // A chunk that runs past the form is not taken; a file of another kind has none.
    QByteArray cut = b.left(int(c.header) + 20);
    qToLittleEndian<quint32>(quint32(cut.size() - 8), cut.data() + 4);
    EXPECT_FALSE(find(cut).found);
    EXPECT_FALSE(find(testsupport::readAll(tagtest::fixture(QStringLiteral("plain.mp3")))).wave);
}

// Writes that keep the tag's size (an odd one) and that make it grow, each with the ID3v1 tag
// written in the same replacement of the file.
TEST(RiffId3Chunk, TheOwnWriterWritesTheChunkInItsPlace)
{
    for (const QString &title : {QStringLiteral("New Title"), QString(300, QLatin1Char('t'))}) {
        SCOPED_TRACE(title.size());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("song.wav"));
        const QByteArray original = wave(oddTag());
        ASSERT_TRUE(testsupport::writeAll(path, original));
        StructTags t;
        t.Title = title;
        t.Artist = QStringLiteral("V1 Artist");
        const TagWriteResult r = WriteId3v2FieldsOwn(path, t, {Mp3Field::Title}, TAudioTagLibrary::Id3Step::Write, t,
                                                     {Mp3Field::Artist});
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        const QByteArray now = testsupport::readAll(path);
        const RiffId3Chunk before = find(original), after = find(now);
        ASSERT_TRUE(after.found);
        EXPECT_EQ(qFromLittleEndian<quint32>(now.constData() + 4), quint32(now.size() - 8 - 128));
        EXPECT_EQ(now.mid(after.header + 8, 4), QByteArray("ID3\x03", 4)); // still 2.3
        // Everything before the chunk and after it (with its pad byte) is as it was.
        EXPECT_EQ(now.left(4), original.left(4));
        EXPECT_EQ(now.mid(8, after.header - 8), original.mid(8, before.header - 8));
        const qint64 oldEnd = before.header + 8 + before.size + (before.size & 1);
        const qint64 newEnd = after.header + 8 + after.size + (after.size & 1);
        EXPECT_EQ(now.mid(newEnd, now.size() - newEnd - 128), original.mid(oldEnd, original.size() - oldEnd - 128));
        if (title.size() < 20) {
            EXPECT_EQ(after.size, before.size);
        }
        ClearTagRecord();
        ReadTagsMp3(path, 2);
        EXPECT_EQ(CurrentTags.Title, title);
        EXPECT_EQ(CurrentTags.Artist, QStringLiteral("Old Artist"));
        EXPECT_EQ(CurrentTags.Year, QStringLiteral("2010-04-03"));
        ReadTagsMp3(path, 1);
        EXPECT_EQ(CurrentTags.Title, QStringLiteral("V1 Title"));
        EXPECT_EQ(CurrentTags.Artist, QStringLiteral("V1 Artist"));
    }
}

// A chunk whose tag claims more bytes than the chunk holds, or that holds other data after its tag,
// is not written.
TEST(RiffId3Chunk, AChunkThatIsNotTheTagAloneIsNotWritten)
{
    QByteArray larger = oddTag();
    larger.chop(40); // the tag's header still counts the padding
    for (const QByteArray &body : {larger, oddTag() + "other data"}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("song.wav"));
        const QByteArray original = wave(body);
        ASSERT_TRUE(testsupport::writeAll(path, original));
        StructTags t;
        t.Title = QStringLiteral("New Title");
        const TagWriteResult r = WriteId3v2FieldsOwn(path, t, {Mp3Field::Title});
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_EQ(testsupport::readAll(path), original);
    }
}

// A wave file without the format chunk is damaged: no writer puts a tag into it, the own writer
// neither.
TEST(RiffId3Chunk, AWaveFileWithoutFormatChunkIsNotWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("song.wav"));
    const QByteArray form = "WAVE" + chunk("id3 ", oddTag());
    QByteArray original = "RIFF";
    testsupport::appendLe32(original, quint32(form.size()));
    original += form;
    ASSERT_TRUE(testsupport::writeAll(path, original));
    EXPECT_FALSE(find(original).format);
    StructTags t;
    t.Title = QStringLiteral("New Title");
    for (const TagWriteResult &r :
         {WriteId3v2FieldsOwn(path, t, {Mp3Field::Title}), WriteTagsMp3(path, 2, 0, t, Mp3Fields {Mp3Field::Title})}) {
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QStringLiteral("no format chunk"))) << r.error.toStdString();
        EXPECT_EQ(testsupport::readAll(path), original);
    }
}
