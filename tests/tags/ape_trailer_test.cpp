// The tags at the end of a file: an APE tag that ends the file is found first, so that "TAG" 128
// bytes before the end (inside the header of a 131-byte APE tag, or in a value) is not taken for
// an ID3v1 tag; only without one are the last 128 bytes an ID3v1 tag, with an APE tag before them.

#include "tag_test_util.h"

#include "tags/ape_trailer.h"
#include "tags/id3v1_codec.h"
#include "tags/tag_io.h"
#include "tags/tag_readers.h"
#include "tags/tag_records.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray id3v1Tag(const QString &title)
{
    Id3v1Tag t;
    t.Title = title;
    return RenderId3v1(t);
}

QByteArray apeOfSize(int size)
{
    const int value = size - 64 - 8 - 14 - 1;
    return tagtest::makeApeTag({{QStringLiteral("MP3GAIN_MINMAX"), QString(value, QLatin1Char('x'))}});
}

QByteArray apeHoldingTagText()
{
    QByteArray t = tagtest::makeApeTag({{QStringLiteral("Comment"), QString(200, QLatin1Char('-'))},
                                        {QStringLiteral("Artist"), QStringLiteral("Ape Artist")}});
    t.replace(t.size() - 128, 3, "TAG");
    return t;
}

} // namespace

TEST(ApeTrailer, AnApeTagEndingTheFileIsNeverTakenForAnId3v1Tag)
{
    const QByteArray audio(4000, '\x5A');
    const struct {
        const char *name;
        QByteArray bytes;
        bool id3v1;
        int apeItems;
    } cases[] = {
        {"ape 131", audio + apeOfSize(131), false, 1},
        {"ape 132", audio + apeOfSize(132), false, 1},
        {"ape with TAG in a value", audio + apeHoldingTagText(), false, 2},
        {"ape 131 then id3v1", audio + apeOfSize(131) + id3v1Tag(QStringLiteral("t")), true, 1},
        {"id3v1 alone", audio + id3v1Tag(QStringLiteral("t")), true, 0},
        {"nothing", audio, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray &b = c.bytes;
        const auto readAt = [&b](qint64 at, qint64 len) { return b.mid(at, len); };
        EXPECT_EQ(Id3v1AtEnd(b.size(), readAt), c.id3v1);
        ApeTrailer ape;
        ApeLocation loc;
        EXPECT_EQ(ReadApeTrailer(b.size(), readAt, ape, loc), c.apeItems > 0);
        EXPECT_EQ(ape.items.size(), c.apeItems);
        if (c.apeItems > 0) {
            EXPECT_EQ(loc.start, audio.size());
        }
    }
}

TEST(ApeTrailer, ReadersSeeTheApeTagAndNoId3v1Tag)
{
    QTemporaryDir dir;
    const QString ape = dir.filePath(QStringLiteral("a.ape"));
    ASSERT_TRUE(testsupport::writeAll(ape, tagtest::makeApeFile({}) + apeHoldingTagText()));
    ReadTagsByExtension(ape);
    EXPECT_EQ(CurrentTags.Artist, QStringLiteral("Ape Artist"));
    EXPECT_EQ(CurrentTags.HasTag, 1);

    const QString mp3 = dir.filePath(QStringLiteral("a.mp3"));
    ASSERT_TRUE(testsupport::writeAll(mp3, testsupport::readAll(tagtest::fixture(QStringLiteral("id3v2.mp3")))
                                               + apeOfSize(131)));
    ReadTagsMp3(mp3, 0);
    EXPECT_EQ(CurrentTags.TagType, QStringLiteral("ID3v2"));
}
