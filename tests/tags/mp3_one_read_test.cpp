// The catalog reader takes an MP3's lyrics from the file the tag library
// already has open, reading only the lyrics frame: every column must be what
// the full reading of the tag gives.
#include "tag_test_util.h"
#include "tags/id3v2_controller.h"
#include "tags/lyrics_frame.h"
#include "tags/tag_io.h"
#include "tags/tag_library.h"
#include "tags/tag_readers.h"
#include "tags/tag_records.h"

#include <QBuffer>
#include <QFile>

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/unsynchronizedlyricsframe.h>

#include <gtest/gtest.h>

using tagtest::copyFixture;

namespace {

// Goes through UTF-8 because the texts hold Cyrillic and accented letters, which TagLib would take
// for Latin-1 if no encoding were named.
TagLib::String ts(const QString &s)
{
    return TagLib::String(s.toUtf8().toStdString(), TagLib::String::UTF8);
}

// The data starts with the JPEG marker FF D8 even for the picture later stored as image/png, so
// the "png" expected in the column can only come from the MIME type. The size must be at least 2
// for the two stores below.
QByteArray pictureOf(int size, char fill)
{
    QByteArray b(size, fill);
    b[0] = char(0xFF);
    b[1] = char(0xD8);
    return b;
}

void addPicture(TagLib::ID3v2::Tag *tag, const char *mime, const QByteArray &data, const char *description)
{
    // The tag owns the frame after addFrame and deletes it with itself, so nothing here frees it.
    auto *apic = new TagLib::ID3v2::AttachedPictureFrame;
    apic->setMimeType(mime);
    apic->setDescription(description);
    apic->setPicture(TagLib::ByteVector(data.constData(), unsigned(data.size())));
    tag->addFrame(apic);
}

// The encoding is the one asked for the stored text. The cases use UTF-8 only with 2.4, since
// ID3v2.3 knows just Latin-1 and UTF-16.
void addLyrics(TagLib::ID3v2::Tag *tag, const QString &text, TagLib::String::Type encoding)
{
    auto *uslt = new TagLib::ID3v2::UnsynchronizedLyricsFrame(encoding);
    uslt->setLanguage("eng");
    uslt->setText(ts(text));
    tag->addFrame(uslt);
}

struct Case {
    const char *name;
    TagLib::ID3v2::Version version;
    // Puts the lyrics frame before or behind some 41 KB of pictures, so that the lyrics must be
    // found with and without large frames to pass over.
    bool lyricsFirst;
    TagLib::String::Type encoding;
    const char *lyrics;
};

} // namespace

TEST(Mp3OneRead, LyricsPicturesAndEveryOtherColumnAreThoseOfTheFullRead)
{
    const Case cases[] = {
        {"2.3, lyrics after the pictures", TagLib::ID3v2::v3, false, TagLib::String::UTF16, "Line one\nLine two é\n"},
        {"2.4, lyrics before the pictures", TagLib::ID3v2::v4, true, TagLib::String::UTF8, "Песня\nвторая строка"},
        {"2.4, lyrics after the pictures", TagLib::ID3v2::v4, false, TagLib::String::Latin1, "Caf\xc3\xa9 au lait"},
        {"2.3, lyrics first, Latin-1", TagLib::ID3v2::v3, true, TagLib::String::Latin1, "one\r\ntwo\rthree"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = copyFixture(QStringLiteral("plain.mp3"), dir, QStringLiteral("song.mp3"));
        const QString lyrics = QString::fromUtf8(c.lyrics);
        {
            // The inner scope destroys the file object, and so closes its handle, before the
            // readers open the same path.
            TagLib::MPEG::File f(QFile::encodeName(path).constData(), false);
            TagLib::ID3v2::Tag *tag = f.ID3v2Tag(true);
            tag->setArtist(ts(QStringLiteral("Кино")));
            tag->setTitle("Title");
            tag->setComment("A comment");
            if (c.lyricsFirst)
                addLyrics(tag, lyrics, c.encoding);
            addPicture(tag, "image/jpeg", pictureOf(40000, 'j'), "front");
            addPicture(tag, "image/png", pictureOf(1234, 'p'), "back");
            if (!c.lyricsFirst)
                addLyrics(tag, lyrics, c.encoding);
            ASSERT_TRUE(f.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, c.version));
        }
        // The full reading of the tag by our own reader, on its own.
        QString full;
        ASSERT_TRUE(ReadId3v2Lyrics(path, full));
        EXPECT_FALSE(full.isEmpty());

        ReadTagsByExtension(path);
        const StructTags &t = CurrentTags;
        // The full reader's text gets the line-end conversion before the compare; the fourth case
        // mixes CR LF with a lone CR for this. The lyrics differ in each case, so a text left in
        // CurrentTags by the previous round would fail here.
        EXPECT_EQ(t.Lyrics, JoinLinesCrLf(full));
        // Pictures are listed in the order they were added, and the sizes count the image data
        // alone, without MIME type and description.
        EXPECT_EQ(t.Pictures, QStringLiteral("jpeg, 40000 bytes\r\npng, 1234 bytes"));
        EXPECT_EQ(t.PictureComments, QStringLiteral("front\r\nback"));
        EXPECT_EQ(t.Artist, QStringLiteral("Кино"));
        EXPECT_EQ(t.Title, QStringLiteral("Title"));
        EXPECT_EQ(t.Comment, QStringLiteral("A comment"));
        EXPECT_EQ(t.TagType, QStringLiteral("ID3v2"));
        EXPECT_EQ(CurrentHeaderInfo.Bitrate, QStringLiteral("8"));
    }
}

TEST(Mp3OneRead, AOneFrameReadPassesOverTheOtherFramesAndKeepsTheirDamage)
{
    // Tag: a text frame, a picture, then the lyrics; a second tag whose picture
    // claims more bytes than the tag holds, so the lyrics behind it are out of
    // reach for the full read and this one.
    QTemporaryDir dir;
    const QString path = copyFixture(QStringLiteral("plain.mp3"), dir, QStringLiteral("a.mp3"));
    {
        TagLib::MPEG::File f(QFile::encodeName(path).constData(), false);
        TagLib::ID3v2::Tag *tag = f.ID3v2Tag(true);
        tag->setTitle("T");
        addPicture(tag, "image/jpeg", pictureOf(3000, 'x'), "front");
        addLyrics(tag, QStringLiteral("words"), TagLib::String::UTF16);
        ASSERT_TRUE(f.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v4));
    }
    QByteArray bytes = testsupport::readAll(path);
    QBuffer whole(&bytes);
    whole.open(QIODevice::ReadOnly);
    Id3v2Controller one;
    // The tag also holds a title and a picture, yet only the lyrics frame counts, and passing over
    // the others does not make the read incomplete.
    one.OpenFrameFromDevice(whole, fiUnsyncedLyrics);
    EXPECT_EQ(one.FrameCount(), 1);
    EXPECT_TRUE(one.ReadComplete());

    // Make the picture frame (the second frame) claim 1 MB: syncsafe size bytes
    // after its id.
    const qsizetype apic = bytes.indexOf("APIC");
    // A missing id would give -1, and the stores below would then hit bytes 3 and 4, the version
    // in the tag header.
    ASSERT_GT(apic, 0);
    bytes[apic + 4] = 0x00;
    // This size byte stands 14 bits up, so 0x40 adds 64 * 16384 = 1,048,576 to what the two low
    // bytes, left alone, still say.
    bytes[apic + 5] = 0x40;
    QBuffer damaged(&bytes);
    damaged.open(QIODevice::ReadOnly);
    Id3v2Controller cut;
    cut.OpenFrameFromDevice(damaged, fiUnsyncedLyrics);
    EXPECT_EQ(cut.FrameCount(), 0);
    EXPECT_FALSE(cut.ReadComplete());
    Id3v2Controller fullRead;
    // The first read moved the device's position; the full read has to start at the tag header
    // again.
    damaged.seek(0);
    fullRead.OpenFromDevice(damaged);
    EXPECT_FALSE(fullRead.ReadComplete());
    EXPECT_EQ(fullRead.IncompleteReason(), cut.IncompleteReason());
}
