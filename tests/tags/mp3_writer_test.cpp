/*
 * Runs the MP3 tag writers on a real file and checks the result with TagLib, with our own lyrics
 * reader and by comparing raw bytes. Each test starts from a fresh file that carries an ID3v2.3
 * tag, the audio of a fixture and an ID3v1 tag, then writes a common set of new values with a mode
 * and a set of named fields. The old texts differ from the new ones, so a kept field can be told
 * from a written one. One test passes its values through the global CurrentTags instead and resets
 * it afterwards.
 */
#include "id3v2_test_bytes.h"
#include "support/test_support.h"
#include "tag_test_util.h"

#include "tags/lyrics_frame.h"
#include "tags/id3v2_field_writer.h"
#include "tags/mp3_tag_writer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <sys/stat.h>

#include <functional>

using namespace id3t;

namespace {

// Builds the 128 bytes of an ID3v1 tag: 3 + 30 + 30 + 30 + 4 + 30 + 1. The last byte is genre 17,
// which the genre test expects to find again.
QByteArray id3v1(const char *title, const char *artist)
{
    QByteArray t("TAG");
    // Cuts or pads each text to exactly n bytes, since ID3v1 fields are found by their offset
    // alone.
    auto field = [&t](const char *s, int n) {
        QByteArray b(s);
        b.resize(n, '\0');
        t += b;
    };
    field(title, 30);
    field(artist, 30);
    field("album", 30);
    field("1999", 4);
    field("comment", 30);
    t += char(17);
    return t;
}

QString text(const TagLib::String &s)
{
    return QString::fromStdWString(s.toWString());
}

// GoogleTest makes a new fixture object for each test, so every test has its own folder and file
// and may damage them freely.
class Mp3Writer : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("song.mp3"));
        const QByteArray tagBytes = tag(3,
                                        frame23("TPE1", iso("Old Artist")) + frame23("TIT2", iso("Old Title"))
                                            + frame23("TBPM", iso("120"))
                                            + frame23("APIC", QByteArray("\0image/png\0\x03"
                                                                         "cover\0PNGDATA",
                                                                         31)),
                                        200);
        // The file is closed when SetUp returns, which flushes the bytes before a test opens the
        // path.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        // The order matters: an ID3v2 tag is looked for at the start of the file, an ID3v1 tag in
        // its last 128 bytes.
        f.write(tagBytes + testsupport::readAll(tagtest::fixture(QStringLiteral("plain.mp3")))
                + id3v1("v1 title", "v1 artist"));
    }

    // Pictures stays empty, which deletes the file's pictures once that field is named. BPM is set
    // to 99 although the standard fields leave it out, so a tempo written by mistake would show
    // against the file's 120.
    StructTags values()
    {
        StructTags t;
        t.Artist = QStringLiteral("New Artist");
        t.Title = QStringLiteral("New Title");
        t.Album = QStringLiteral("Album");
        t.Year = QStringLiteral("2001");
        t.Track = QStringLiteral("4");
        t.Genre = QStringLiteral("Jazz");
        t.Comment = QStringLiteral("Nice");
        t.Composer = QStringLiteral("Comp");
        t.OrigArtist = QStringLiteral("Orig");
        t.Copyright = QStringLiteral("(c)");
        t.URL = QStringLiteral("http://example.org");
        t.EncodedBy = QStringLiteral("Enc");
        t.Lyrics = QStringLiteral("la la");
        t.BPM = QStringLiteral("99");
        return t;
    }

    QTemporaryDir dir;
    QString path;
};

} // namespace

TEST_F(Mp3Writer, Mode2WritesTheStandardFieldsAndTheLyrics)
{
    // Mode 2 writes the ID3v2 tag. With 0 as the third argument the ID3v1 tag stays in the file,
    // as checked below.
    const TagWriteResult r = WriteTagsMp3(path, 2, 0, values(), Mp3Fields::Standard());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    TagLib::MPEG::File f(QFile::encodeName(path).constData());
    ASSERT_TRUE(f.hasID3v2Tag());
    TagLib::ID3v2::Tag *t = f.ID3v2Tag();
    EXPECT_EQ(text(t->artist()), QStringLiteral("New Artist"));
    EXPECT_EQ(text(t->title()), QStringLiteral("New Title"));
    EXPECT_EQ(text(t->album()), QStringLiteral("Album"));
    EXPECT_EQ(t->track(), 4u);
    EXPECT_EQ(text(t->genre()), QStringLiteral("Jazz"));
    // TagLib's tag has no accessor for the original artist or the encoder, so these are read from
    // their frames.
    EXPECT_EQ(text(t->frameListMap()["TOPE"].front()->toString()), QStringLiteral("Orig"));
    EXPECT_EQ(text(t->frameListMap()["TENC"].front()->toString()), QStringLiteral("Enc"));
    // Not named: the file's tempo and picture stay.
    EXPECT_EQ(text(t->frameListMap()["TBPM"].front()->toString()), QStringLiteral("120"));
    EXPECT_EQ(t->frameListMap()["APIC"].size(), 1u);
    EXPECT_TRUE(f.hasID3v1Tag());
    QString lyrics;
    ASSERT_TRUE(ReadId3v2Lyrics(path, lyrics));
    EXPECT_EQ(lyrics, QStringLiteral("la la"));
}

TEST_F(Mp3Writer, FieldsNotNamedKeepTheFilesValues)
{
    ASSERT_TRUE(WriteTagsMp3(path, 2, 0, values(), {Mp3Field::Title, Mp3Field::BPM}).ok);
    TagLib::MPEG::File f(QFile::encodeName(path).constData());
    TagLib::ID3v2::Tag *t = f.ID3v2Tag();
    EXPECT_EQ(text(t->artist()), QStringLiteral("Old Artist"));
    EXPECT_EQ(text(t->title()), QStringLiteral("New Title"));
    EXPECT_EQ(text(t->frameListMap()["TBPM"].front()->toString()), QStringLiteral("99"));
    // Starts non-empty so that the check below proves the reader cleared it: a tag without lyrics
    // reads successfully and gives an empty text. It also shows that the unnamed "la la" was not
    // written.
    QString lyrics = QStringLiteral("x");
    ASSERT_TRUE(ReadId3v2Lyrics(path, lyrics));
    EXPECT_TRUE(lyrics.isEmpty());
}

TEST_F(Mp3Writer, PicturesAreDeletedOnlyWhenAnEmptyListIsNamed)
{
    StructTags t = values();
    // A non-empty list keeps the picture even though All() names the field.
    t.Pictures = QStringLiteral("png, 7 bytes");
    ASSERT_TRUE(WriteTagsMp3(path, 2, 0, t, Mp3Fields::All()).ok);
    // The file is opened anew for each check, so the count comes from what is on disk; the
    // temporary lives until the whole statement ends.
    EXPECT_EQ(TagLib::MPEG::File(QFile::encodeName(path).constData()).ID3v2Tag()->frameListMap()["APIC"].size(), 1u);
    t.Pictures.clear();
    // The list is empty now, but Standard() does not name pictures, so the frame has to survive.
    // Only the All() write after it may delete it.
    ASSERT_TRUE(WriteTagsMp3(path, 2, 0, t, Mp3Fields::Standard()).ok);
    EXPECT_EQ(TagLib::MPEG::File(QFile::encodeName(path).constData()).ID3v2Tag()->frameListMap()["APIC"].size(), 1u);
    ASSERT_TRUE(WriteTagsMp3(path, 2, 0, t, Mp3Fields::All()).ok);
    EXPECT_TRUE(TagLib::MPEG::File(QFile::encodeName(path).constData()).ID3v2Tag()->frameListMap()["APIC"].isEmpty());
}

TEST_F(Mp3Writer, EmptyLyricsLeaveNoLyricsFrame)
{
    // The file starts without lyrics, so they are written first; otherwise the final check would
    // pass without anything being removed.
    ASSERT_TRUE(WriteTagsMp3(path, 2, 0, values(), Mp3Fields::Standard()).ok);
    StructTags t = values();
    t.Lyrics.clear();
    ASSERT_TRUE(WriteTagsMp3(path, 2, 0, t, Mp3Fields::Standard()).ok);
    EXPECT_TRUE(TagLib::MPEG::File(QFile::encodeName(path).constData()).ID3v2Tag()->frameListMap()["USLT"].isEmpty());
}

TEST_F(Mp3Writer, Mode1ExclusiveLeavesOnlyTheId3v1Tag)
{
    // Mode 1 writes the ID3v1 tag, and the 1 after it makes the write exclusive: the ID3v2 tag
    // goes.
    ASSERT_TRUE(WriteTagsMp3(path, 1, 1, values(), Mp3Fields::Standard()).ok);
    TagLib::MPEG::File f(QFile::encodeName(path).constData());
    EXPECT_FALSE(f.hasID3v2Tag());
    ASSERT_TRUE(f.hasID3v1Tag());
    EXPECT_EQ(text(f.ID3v1Tag()->artist()), QStringLiteral("New Artist"));
    EXPECT_EQ(text(f.ID3v1Tag()->title()), QStringLiteral("New Title"));
    EXPECT_EQ(f.ID3v1Tag()->year(), 2001u);
    EXPECT_EQ(text(f.ID3v1Tag()->comment()), QStringLiteral("Nice"));
}

TEST_F(Mp3Writer, ModeMinusOneRemovesBothAndModeZeroNothing)
{
    const QByteArray before = testsupport::readAll(path);
    // Mode 0 comes first, while both tags are still there to be lost. Even with the exclusive
    // argument and all fields named, no byte may change.
    ASSERT_TRUE(WriteTagsMp3(path, 0, 1, values(), Mp3Fields::All()).ok);
    EXPECT_EQ(testsupport::readAll(path), before);
    ASSERT_TRUE(WriteTagsMp3(path, -1, 0, values(), Mp3Fields::All()).ok);
    // Equality with the bare fixture shows that the padding went with the ID3v2 tag and that the
    // audio was not touched.
    EXPECT_EQ(testsupport::readAll(path), testsupport::readAll(tagtest::fixture(QStringLiteral("plain.mp3"))));
}

TEST_F(Mp3Writer, ReadOnlyFileIsWrittenAndGetsItsModeBack)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    ASSERT_TRUE(WriteTagsMp3(path, 2, 0, values(), Mp3Fields::Standard()).ok);
    struct stat st;
    ::stat(QFile::encodeName(path).constData(), &st);
    // The mask keeps the permission and special bits and drops the file type, which st_mode also
    // holds.
    EXPECT_EQ(st.st_mode & 07777, mode_t(0444));
    EXPECT_EQ(text(TagLib::MPEG::File(QFile::encodeName(path).constData()).ID3v2Tag()->title()),
              QStringLiteral("New Title"));
}

TEST_F(Mp3Writer, FailuresAreReported)
{
    // The folder exists and only the file is missing, so the error comes from the file itself.
    const TagWriteResult r = WriteTagsMp3(dir.filePath(QStringLiteral("none.mp3")), 2, 0, values(),
                                          Mp3Fields::Standard());
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
}

TEST_F(Mp3Writer, LegacyFormWritesCurrentTagsWithoutTempoOrPictures)
{
    CurrentTags = values();
    CurrentTags.Pictures.clear();
    // The form without values and fields takes them from CurrentTags. That holds tempo 99 and an
    // empty picture list, so the kept 120 and the kept picture show that neither field was named.
    ASSERT_TRUE(WriteTagsMp3(path, 2, 0).ok);
    TagLib::MPEG::File f(QFile::encodeName(path).constData());
    EXPECT_EQ(text(f.ID3v2Tag()->artist()), QStringLiteral("New Artist"));
    EXPECT_EQ(text(f.ID3v2Tag()->frameListMap()["TBPM"].front()->toString()), QStringLiteral("120"));
    EXPECT_EQ(f.ID3v2Tag()->frameListMap()["APIC"].size(), 1u);
    // CurrentTags is shared by the whole process, so these values must not reach later tests.
    CurrentTags = StructTags();
}

// A genre the ID3v1 list has no number for ("Silence", from an ID3v2 tag or a typed cell) never
// stands in the way of a write: the ID3v1 tag keeps the genre it has, no genre in a new tag, and the
// other fields are written. The same through the tag library and through our own writer.
TEST_F(Mp3Writer, AGenreOutsideTheId3v1ListKeepsTheTagsGenre)
{
    const QByteArray withV1 = testsupport::readAll(path);
    // An ID3v1 tag is always the last 128 bytes, so cutting them off gives the same file without
    // one.
    const QByteArray withoutV1 = withV1.chopped(128);
    StructTags t = values();
    t.Genre = QStringLiteral("Silence");
    const Mp3Fields v1Fields = {Mp3Field::Artist, Mp3Field::Title, Mp3Field::Genre};
    const struct {
        const char *name;
        // The lambdas refer to path, t and v1Fields by reference, which is fine as they run only
        // inside this test.
        std::function<TagWriteResult()> write;
    } writes[] = {
        {"id3v1", [&] { return WriteTagsMp3(path, 1, 0, t, v1Fields); }},
        {"both", [&] { return WriteTagsMp3Both(path, t, {Mp3Field::Title}, t, v1Fields); }},
        {"own",
         [&] {
             return WriteId3v2FieldsOwn(path, t, {Mp3Field::Title}, TAudioTagLibrary::Id3Step::Write, t, v1Fields);
         }},
    };
    for (const auto &w : writes) {
        for (const bool hadV1 : {true, false}) {
            SCOPED_TRACE(std::string(w.name) + (hadV1 ? " with ID3v1" : " without ID3v1"));
            // Every run starts from the original bytes again; otherwise the "without ID3v1" run
            // would find the tag the previous run wrote.
            ASSERT_TRUE(testsupport::writeAll(path, hadV1 ? withV1 : withoutV1));
            const TagWriteResult r = w.write();
            ASSERT_TRUE(r.ok) << r.error.toStdString();
            const QByteArray after = testsupport::readAll(path);
            // Must hold before the last byte can be read as a genre; without the tag it would be
            // audio.
            ASSERT_EQ(after.right(128).left(3), QByteArray("TAG"));
            EXPECT_EQ(quint8(after.back()), hadV1 ? 17 : 255); // Rock, or no genre
            TagLib::MPEG::File f(QFile::encodeName(path).constData());
            ASSERT_TRUE(f.hasID3v1Tag());
            EXPECT_EQ(text(f.ID3v1Tag()->title()), QStringLiteral("New Title"));
            // The ID3v2 part of the last two writers is given only the title, so the new artist
            // can have come only through the ID3v1 fields.
            EXPECT_EQ(text(f.ID3v1Tag()->artist()), QStringLiteral("New Artist"));
        }
    }
}
