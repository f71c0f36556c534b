/*
 * Runs fixture files and generated ones through the tag readers and compares what lands in the
 * shared records CurrentTags (tag fields) and CurrentHeaderInfo (stream values). The next read
 * writes into the same records, so expectations have to follow directly after the read they belong
 * to. The first tests go by file extension; the ReadTagsMp3 group passes the mode number itself
 * and builds files with a chosen mix of ID3v1 and ID3v2 fields. Tests that change a file work on
 * copies in a temporary directory, so the fixtures stay as they are. The last test needs no file
 * and checks line-break handling on its own.
 */
#include "tag_test_util.h"
#include "tags/tag_io.h"
#include "tags/tag_library.h"
#include "tags/tag_readers.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using tagtest::copyFixture;
using tagtest::fixture;

namespace {

// One row of the table below. Rows are filled by position, so the member order must match the
// order of the values in each row. hasTag is kept apart from kind because a reader can name its
// kind without having found a tag.
struct Expect {
    const char *file, *kind;
    int hasTag;
    const char *artist, *title, *album, *year, *track, *genre, *comment;
    const char *bitrate, *sampleRate;
};

} // namespace

TEST(ReadTags, EveryFormatThroughTheCatalogReader)
{
    // plain.aac and plain.ac3 show a kind with hasTag 0, while pcm.wav and plain.tta have hasTag 1
    // although their listed text fields are empty. Neither value can be derived from the other.
    const Expect cases[] = {
        {"id3v1.mp3", "ID3v1", 1, "V1 Artist", "V1 Title", "V1 Album", "1999", "7", "Rock", "V1 comment", "8", "8000"},
        {"id3v2.mp3", "ID3v2", 1, "V2 Artist", "V2 Title", "V2 Album", "2001", "3/12", "Jazz", "V2 comment", "8",
         "8000"},
        {"both.mp3", "ID3v1, ID3v2", 1, "AB", "Both Title That Is Long Enough", "Alb", "2005", "9", "Pop", "c", "8",
         "8000"},
        {"plain.mp3", "No Tags", 0, "", "", "", "", "", "", "", "8", "8000"},
        {"pcm.wav", "ID3v1", 1, "", "", "", "", "", "", "", "128", "8000"},
        {"mpeg.wav", "ID3v1", 1, "", "", "", "", "", "", "", "32", "44100"},
        {"float.wav", "No Tags", 0, "", "", "", "", "", "", "", "256", "8000"},
        {"tagged.ogg", "OGG", 1, "Ogg Artist", "Ogg Title", "Ogg Album", "2003", "5", "Ambient", "Ogg comment", "11",
         "44100"},
        {"tagged.spx", "OGG", 1, "", "Spx Title", "", "", "", "", "", "18", "8000"},
        {"opus.ogg", "OGG", 1, "Opus Artist", "", "", "", "", "", "", "10", "48000"},
        {"tagged.flac", "FLAC", 1, "Flac Artist", "Flac Title", "Flac Album", "2004", "2", "Blues", "Flac comment",
         "19", "8000"},
        {"tagged.fla", "FLAC", 1, "Flac Artist", "Flac Title", "Flac Album", "2004", "2", "Blues", "Flac comment", "19",
         "8000"},
        // The encoder stores the comment as a "Description" attribute beside an empty content
        // description, and the artist both ways (shown once).
        {"tagged.wma", "WMA", 1, "Wma Artist", "Wma Title", "Wma Album", "", "8", "Folk", "Wma comment", "32", "44100"},
        {"tagged.m4a", "MP4", 1, "Mp4 Artist", "Mp4 Title", "Mp4 Album", "2007", "6/9", "Soul", "Mp4 comment", "19",
         "44100"},
        {"plain.aac", "MP4", 0, "", "", "", "", "", "", "", "20", "44100"},
        {"tagged.mpc", "APE", 1, "Mpc Artist", "Mpc Title", "", "", "", "", "", "28", "44100"},
        {"tagged.wv", "APE", 1, "Wv Artist", "Wv Title", "", "", "", "", "", "49", "8000"},
        {"plain.wv", "No Tags", 0, "", "", "", "", "", "", "", "49", "8000"},
        {"plain.tta", "APE", 1, "", "", "", "", "", "", "", "44", "8000"},
        {"plain.ac3", "APE", 0, "", "", "", "", "", "", "", "32", "44100"},
    };
    for (const Expect &e : cases) {
        // Adds the file name to a failure message; otherwise a failed line in the loop would not
        // tell which row it came from.
        SCOPED_TRACE(e.file);
        ReadTagsByExtension(fixture(QString::fromLatin1(e.file)));
        const StructTags &t = CurrentTags;
        EXPECT_EQ(t.TagType, QString::fromLatin1(e.kind));
        EXPECT_EQ(t.HasTag, e.hasTag);
        EXPECT_EQ(t.Artist, QString::fromLatin1(e.artist));
        EXPECT_EQ(t.Title, QString::fromLatin1(e.title));
        EXPECT_EQ(t.Album, QString::fromLatin1(e.album));
        EXPECT_EQ(t.Year, QString::fromLatin1(e.year));
        EXPECT_EQ(t.Track, QString::fromLatin1(e.track));
        EXPECT_EQ(t.Genre, QString::fromLatin1(e.genre));
        EXPECT_EQ(t.Comment, QString::fromLatin1(e.comment));
        EXPECT_EQ(CurrentHeaderInfo.Bitrate, QString::fromLatin1(e.bitrate));
        EXPECT_EQ(CurrentHeaderInfo.SampleRate, QString::fromLatin1(e.sampleRate));
        EXPECT_GT(CurrentHeaderInfo.SizeMB, 0.0f);
    }
}

TEST(ReadTags, RichMp3FieldsPicturesAndOggRating)
{
    ReadTagsByExtension(fixture(QStringLiteral("rich.mp3")));
    // A reference to the shared record, not a copy: after the next read it would show the next
    // file's tags.
    const StructTags &t = CurrentTags;
    EXPECT_EQ(t.Composer, QStringLiteral("Rich Composer"));
    EXPECT_EQ(t.Copyright, QStringLiteral("(c) Rich"));
    EXPECT_EQ(t.EncodedBy, QStringLiteral("Rich Encoder"));
    EXPECT_EQ(t.Track, QStringLiteral("4/10"));
    // A picture is listed as its format and its size in bytes, not as image data; its description
    // goes to PictureComments.
    EXPECT_EQ(t.Pictures, QStringLiteral("png, 69 bytes"));
    EXPECT_EQ(t.PictureComments, QStringLiteral("front"));
    EXPECT_EQ(t.BPM, QString()); // an absent TBPM reads empty, not "0"

    ReadTagsByExtension(fixture(QStringLiteral("tagged.ogg")));
    // The rating text starts with a line break before the number, while RatingStars holds the bare
    // number.
    EXPECT_EQ(CurrentTags.Rating, QStringLiteral("\r\n3"));
    EXPECT_EQ(CurrentTags.RatingStars, 3);
    EXPECT_EQ(CurrentTags.Composer, QStringLiteral("Ogg Composer"));

    ReadTagsByExtension(fixture(QStringLiteral("tagged.flac")));
    EXPECT_EQ(CurrentTags.URL, QStringLiteral("http://example.org/"));
    EXPECT_EQ(CurrentTags.EncodedBy, QStringLiteral("Flac Encoder"));

    ReadTagsByExtension(fixture(QStringLiteral("tagged.wma")));
    // Here the line break stands alone with no number after it, and the star count is 0.
    EXPECT_EQ(CurrentTags.Rating, QStringLiteral("\r\n"));
    EXPECT_EQ(CurrentTags.RatingStars, 0);
}

TEST(ReadTags, DispatchByExtension)
{
    QTemporaryDir dir;
    // Upper-case extension reads as ".mp3".
    ReadTagsByExtension(copyFixture(QStringLiteral("id3v2.mp3"), dir, QStringLiteral("UP.MP3")));
    EXPECT_EQ(CurrentTags.Artist, QStringLiteral("V2 Artist"));
    // No extension, ".cda", ".vqf": no reader, the cleared record and empty stream values.
    for (const char *name : {"noext", "track.cda", "tune.vqf"}) {
        // The content is the same tagged MP3 as above and just the name differs, so an empty
        // artist shows that the extension decides, not the bytes.
        ReadTagsByExtension(copyFixture(QStringLiteral("id3v2.mp3"), dir, QString::fromLatin1(name)));
        EXPECT_TRUE(CurrentTags.Artist.isEmpty()) << name;
        // "0" is the value of a cleared record. An MP3 read without a TBPM frame gives an empty
        // string instead, so the two cases can be told apart.
        EXPECT_EQ(CurrentTags.BPM, QStringLiteral("0")) << name;
        EXPECT_EQ(CurrentHeaderInfo.Bitrate, QString()) << name;
        // The file size is filled in even when no reader handles the extension.
        EXPECT_GT(CurrentHeaderInfo.SizeMB, 0.0f) << name;
    }
    EXPECT_TRUE(IsAudioFileExt(QStringLiteral("/x/a.CDA")));
    EXPECT_TRUE(IsAudioFileExt(QStringLiteral("/x/a.vqf")));
    EXPECT_FALSE(IsAudioFileExt(QStringLiteral("/x/a")));
    // Counting as an audio file and being taggable are separate questions: ".cda" passes the first
    // check above and fails this one.
    EXPECT_FALSE(IsTaggableFile(QStringLiteral("/x/a.cda")));
    EXPECT_TRUE(IsTaggableFile(QStringLiteral("/x/a.M4B")));
    // For ".wav" the extension is not enough. These three files share it, yet the float one is
    // refused, so the answer depends on the file behind the path.
    EXPECT_TRUE(IsTaggableFile(fixture(QStringLiteral("pcm.wav"))));
    EXPECT_TRUE(IsTaggableFile(fixture(QStringLiteral("mpeg.wav"))));
    EXPECT_FALSE(IsTaggableFile(fixture(QStringLiteral("float.wav"))));

    // The editor reader compares the extension it is given and honours the MP3 mode.
    ClearTagRecord();
    ReadTagsForEditor(fixture(QStringLiteral("both.mp3")), QStringLiteral(".mp3"), 1);
    EXPECT_EQ(CurrentTags.TagType, QStringLiteral("ID3v1"));
    // Clears the artist left by the read before; without this the empty artist expected below
    // would prove nothing about the upper-case extension.
    ClearTagRecord();
    ReadTagsForEditor(fixture(QStringLiteral("both.mp3")), QStringLiteral(".MP3"), 1);
    EXPECT_TRUE(CurrentTags.Artist.isEmpty());
}

TEST(ReadTags, MalformedFilesReadEmptyWithoutCrash)
{
    QTemporaryDir dir;
    // Pseudo-random bytes from a fixed start value, so each run tests the same noise. The unsigned
    // multiplication wraps by definition, and the top byte is used because the low bits of such a
    // generator repeat after short periods.
    QByteArray noise;
    quint32 x = 99;
    for (int i = 0; i < 20000; ++i) {
        x = x * 1664525u + 1013904223u;
        noise.append(char(x >> 24));
    }
    const QStringList exts = {".mp3", ".ogg", ".wma", ".ape", ".flac", ".wav", ".spx",
                              ".tta", ".aac", ".m4a", ".mpc", ".ac3",  ".wv"};
    // Each extension gets four inputs: noise, an empty file, a cut file and a path that does not
    // exist.
    for (const QString &ext : exts) {
        const QString noisy = dir.filePath(QStringLiteral("noise") + ext);
        ASSERT_TRUE(testsupport::writeAll(noisy, noise));
        ReadTagsByExtension(noisy);
        EXPECT_TRUE(CurrentTags.Artist.isEmpty()) << qPrintable(ext);
        const QString empty = dir.filePath(QStringLiteral("empty") + ext);
        ASSERT_TRUE(testsupport::writeAll(empty, QByteArray()));
        ReadTagsByExtension(empty);
        EXPECT_TRUE(CurrentTags.Title.isEmpty()) << qPrintable(ext);
        // A real file of another format, cut after its first bytes.
        const QString cut = dir.filePath(QStringLiteral("cut") + ext);
        // For ".flac" these 60 bytes are a cut file of the reader's own format. No expectation
        // follows this read directly; it has to return without crashing.
        ASSERT_TRUE(testsupport::writeAll(cut, testsupport::readAll(fixture(QStringLiteral("tagged.flac"))).left(60)));
        ReadTagsByExtension(cut);
        ReadTagsByExtension(dir.filePath(QStringLiteral("missing") + ext));
        EXPECT_TRUE(CurrentTags.Artist.isEmpty());
    }
    // Each reader still names its kind, with HasTag 0, for content it does not recognise.
    const std::pair<const char *, const char *> kinds[] = {
        {".mp3", "No Tags"}, {".ogg", "No Tags"}, {".spx", "No Tags"}, {".wma", "WMA"},     {".ape", "APE"},
        {".flac", "FLAC"},   {".m4a", "MP4"},     {".ac3", "APE"},     {".tta", "No Tags"}, {".wav", "No Tags"}};
    // Uses the noise files written by the loop above, which still exist because the temporary
    // directory lives until the end of the test.
    for (const auto &[ext, kind] : kinds) {
        ReadTagsByExtension(dir.filePath(QStringLiteral("noise") + QLatin1String(ext)));
        EXPECT_EQ(CurrentTags.TagType, QString::fromLatin1(kind)) << ext;
        EXPECT_EQ(CurrentTags.HasTag, 0) << ext;
    }
    ReadTagsByExtension(fixture(QStringLiteral("text.mp3")));
    EXPECT_EQ(CurrentTags.TagType, QStringLiteral("No Tags"));
    // Has no expectation after it: the point is that reading returns.
    ReadTagsByExtension(fixture(QStringLiteral("truncated.mp3")));
}

TEST(ReadTags, ApeFilesBuiltByteByByte)
{
    QTemporaryDir dir;
    const QString tagged = dir.filePath(QStringLiteral("t.ape"));
    // Keys are given in mixed case, "Artist" beside "COMPOSER", and both reach their fields. The
    // lone line feed in the lyrics is there to be turned into CR LF.
    testsupport::writeAll(tagged, tagtest::makeApeFile({{"Artist", "Ape Artist"},
                                                        {"Title", "Ape Title"},
                                                        {"Year", "2010"},
                                                        {"Track", "1/2"},
                                                        {"COMPOSER", "Ape Composer"},
                                                        {"LYRICS", "one\ntwo"}}));
    ReadTagsByExtension(tagged);
    EXPECT_EQ(CurrentTags.TagType, QStringLiteral("APE"));
    EXPECT_EQ(CurrentTags.HasTag, 1);
    EXPECT_EQ(CurrentTags.Artist, QStringLiteral("Ape Artist"));
    EXPECT_EQ(CurrentTags.Track, QStringLiteral("1/2"));
    EXPECT_EQ(CurrentTags.Composer, QStringLiteral("Ape Composer"));
    EXPECT_EQ(CurrentTags.Lyrics, QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(CurrentHeaderInfo.SampleRate, QStringLiteral("44100"));

    // With no items passed in, the reader still reports "APE" as its kind, and HasTag is what
    // tells that there is no tag.
    const QString bare = dir.filePath(QStringLiteral("b.ape"));
    testsupport::writeAll(bare, tagtest::makeApeFile({}));
    ReadTagsByExtension(bare);
    EXPECT_EQ(CurrentTags.TagType, QStringLiteral("APE"));
    EXPECT_EQ(CurrentTags.HasTag, 0);
}

// ---- MP3 precedence -------------------------------------------------------------------------

namespace {

// The fields to put into each of the two tags of a test MP3. An empty list means that this tag is
// not written at all, which differs from a tag with empty fields.
struct Mp3Layout {
    QList<std::pair<TagField, QString>> v1;
    // Each id must be exactly four characters long, because makeMp3 reads it as an array of four
    // characters and the terminating zero.
    QList<std::pair<QByteArray, QString>> v2;
};

// Copies the untagged fixture, writes the ID3v2 tag and then the ID3v1 tag, each through its own
// library object, and returns the new path. Failures are reported with EXPECT because ASSERT
// cannot be used in a function that returns a value.
QString makeMp3(const QTemporaryDir &dir, const QString &name, const Mp3Layout &layout)
{
    const QString path = copyFixture(QStringLiteral("plain.mp3"), dir, name);
    if (!layout.v2.isEmpty()) {
        TAudioTagLibrary lib;
        // FourCC is handed a char[5], as it would get from a literal. The cast works because
        // QByteArray keeps a zero byte after its data, so a four-character id supplies all five.
        for (const auto &[id, value] : layout.v2)
            lib.ID3V2SetTextFrameW(FourCC(*reinterpret_cast<const char(*)[5]>(id.constData())), value);
        EXPECT_TRUE(lib.ID3V2SaveChangesToFileW(path).ok);
    }
    if (!layout.v1.isEmpty()) {
        TAudioTagLibrary lib;
        for (const auto &[f, value] : layout.v1)
            lib.ID3V1SetW(f, value);
        EXPECT_TRUE(lib.ID3V1SaveChangesToFileW(path).ok);
    }
    return path;
}

} // namespace

TEST(ReadTagsMp3, ModeZeroTakesTheLongerValueTiesToId3v2)
{
    QTemporaryDir dir;
    // 28 characters, so with the "!" added below the title has 29 and still fits the 30 bytes of
    // an ID3v1 title.
    const QString longTitle = QStringLiteral("Twenty-nine characters title");
    const QString path = makeMp3(
        dir, QStringLiteral("m.mp3"),
        {{{TagField::Artist, "AB"},
          {TagField::Title, longTitle + "!"},
          {TagField::Album, "Longer album v1"},
          {TagField::Genre, "Rock"}},
         {{"TPE1", "ab"}, {"TIT2", longTitle.left(10)}, {"TALB", "v2"}, {"TCON", "(17)"}, {"TBPM", "120"}}});
    ReadTagsMp3(path, 0);
    // "AB" and "ab" are equally long, and the different case reveals which tag won: the ID3v2 one.
    EXPECT_EQ(CurrentTags.Artist, QStringLiteral("ab"));
    // 29 characters in ID3v1 against 10 in ID3v2, so the ID3v1 title wins.
    EXPECT_EQ(CurrentTags.Title, longTitle + "!");
    EXPECT_EQ(CurrentTags.Album, QStringLiteral("Longer album v1"));
    // 17 is the number of Rock in the ID3v1 genre list. "(17)" and "Rock" are both four characters
    // long, so the raw reference would win the tie if it were not turned into its name.
    EXPECT_EQ(CurrentTags.Genre, QStringLiteral("Rock"));
    EXPECT_EQ(CurrentTags.BPM, QStringLiteral("120"));
    EXPECT_EQ(CurrentTags.TagType, QStringLiteral("ID3v1, ID3v2"));

    ReadTagsMp3(fixture(QStringLiteral("plain.mp3")), 0);
    EXPECT_EQ(CurrentTags.TagType, QStringLiteral("No Tags"));
    EXPECT_EQ(CurrentTags.HasTag, 0);
    EXPECT_EQ(CurrentTags.BPM, QString());
}

TEST(ReadTagsMp3, ModeOneFallsBackOnlyWithoutId3v1Tag)
{
    // An ID3v1 tag without an artist is still the file's ID3v1 tag: its fields are read, not those
    // of the ID3v2 tag, which a write of the ID3v1 tag would otherwise take over.
    QTemporaryDir dir;
    const QString path = makeMp3(dir, QStringLiteral("m.mp3"),
                                 {{{TagField::Title, "v1 title"}}, {{"TPE1", "v2 artist"}, {"TIT2", "v2 title"}}});
    ReadTagsMp3(path, 1);
    EXPECT_EQ(CurrentTags.Artist, QString());
    EXPECT_EQ(CurrentTags.Title, QStringLiteral("v1 title"));
    EXPECT_EQ(CurrentTags.TagType, QStringLiteral("ID3v1"));
    // ID3v1 has no field for the tempo, and the "120"-style value of ID3v2 is not looked up here,
    // so the cleared "0" remains.
    EXPECT_EQ(CurrentTags.BPM, QStringLiteral("0"));

    ReadTagsMp3(fixture(QStringLiteral("both.mp3")), 1);
    EXPECT_EQ(CurrentTags.Title, QStringLiteral("Both Title That Is Long Enough"));
    EXPECT_TRUE(CurrentTags.Composer.isEmpty());

    ReadTagsMp3(fixture(QStringLiteral("id3v2.mp3")), 1);
    // The fields come from the ID3v2 tag, but the kind still says that no ID3v1 tag was found.
    EXPECT_EQ(CurrentTags.TagType, QStringLiteral("No Tags"));
    EXPECT_EQ(CurrentTags.Artist, QStringLiteral("V2 Artist"));
}

TEST(ReadTagsMp3, ModeTwoReadsId3v2OnlyAndOtherModesOnlyStream)
{
    ReadTagsMp3(fixture(QStringLiteral("both.mp3")), 2);
    EXPECT_EQ(CurrentTags.TagType, QStringLiteral("ID3v2"));
    EXPECT_EQ(CurrentTags.Artist, QStringLiteral("AB"));
    // There is no fallback in this direction: a file with just an ID3v1 tag reads as untagged in
    // mode 2.
    ReadTagsMp3(fixture(QStringLiteral("id3v1.mp3")), 2);
    EXPECT_EQ(CurrentTags.TagType, QStringLiteral("No Tags"));
    EXPECT_TRUE(CurrentTags.Artist.isEmpty());
    // A marker that no reader would produce. It survives the read below, which shows that a mode
    // outside 0 to 2 leaves the kind alone while the stream values are still filled in.
    CurrentTags.TagType = QStringLiteral("keep");
    ReadTagsMp3(fixture(QStringLiteral("id3v2.mp3")), 7);
    EXPECT_TRUE(CurrentTags.Artist.isEmpty());
    EXPECT_EQ(CurrentTags.TagType, QStringLiteral("keep"));
    EXPECT_EQ(CurrentHeaderInfo.SampleRate, QStringLiteral("8000"));
}

TEST(ReadTagsMp3, PopularimeterToStars)
{
    QTemporaryDir dir;
    // 0 means unrated and gives no text at all, whereas 1 to 24 give a written "0". The pair 24
    // and 25 sits on both sides of the first star, and 229 already reaches five.
    struct Case {
        const char *value;
        const char *rating;
        int stars;
    } cases[] = {
        {"0", "", 0},       {"1", "\r\n0", 0},   {"24", "\r\n0", 0},  {"25", "\r\n1", 1},
        {"52", "\r\n1", 1}, {"154", "\r\n3", 3}, {"229", "\r\n5", 5}, {"255", "\r\n5", 5},
    };
    // The same file is used for all cases, so each save also has to replace the rating of the case
    // before.
    const QString path = makeMp3(dir, QStringLiteral("r.mp3"), {{}, {{"TPE1", "x"}}});
    for (const Case &c : cases) {
        TAudioTagLibrary lib;
        lib.ID3V2SetTextFrameW(FourCC("POPM"), QString::fromLatin1(c.value));
        ASSERT_TRUE(lib.ID3V2SaveChangesToFileW(path).ok);
        ReadTagsMp3(path, 0);
        EXPECT_EQ(CurrentTags.Rating, QString::fromLatin1(c.rating)) << c.value;
        EXPECT_EQ(CurrentTags.RatingStars, c.stars) << c.value;
    }
}

TEST(ReadTagsMp3, PictureListLines)
{
    QTemporaryDir dir;
    const QString path = makeMp3(dir, QStringLiteral("p.mp3"), {{}, {{"TPE1", "x"}}});
    TAudioTagLibrary lib;
    lib.ID3V2AddPictureW(QByteArray(1234, 'j'), QStringLiteral("image/jpeg"), QStringLiteral("front"), 3);
    lib.ID3V2AddPictureW(QByteArray(99, 'p'), QStringLiteral("image/png"), QStringLiteral("back"), 4);
    // A type without a slash and an empty description, to test the list with both parts absent.
    lib.ID3V2AddPictureW(QByteArray(5, 'x'), QStringLiteral("bmp"), QString(), 0);
    ASSERT_TRUE(lib.ID3V2SaveChangesToFileW(path).ok);
    ReadTagsMp3(path, 2);
    // The format is what follows the slash, so "image/jpeg" gives "jpeg" and "bmp" gives nothing
    // before the comma.
    EXPECT_EQ(CurrentTags.Pictures, QStringLiteral("jpeg, 1234 bytes\r\npng, 99 bytes\r\n, 5 bytes"));
    // The empty third description keeps its place as a trailing line break, so line n here belongs
    // to line n of Pictures.
    EXPECT_EQ(CurrentTags.PictureComments, QStringLiteral("front\r\nback\r\n"));
}

TEST(ReadTagsId3OrApe, ChoosesByTagsPresent)
{
    QTemporaryDir dir;
    // TTA with only ID3v1: mode 1; with both: mode 0.
    const QString tta = copyFixture(QStringLiteral("plain.tta"), dir);
    // The fixture carries an APE tag, which has to go first so that the ID3 tags added below
    // decide the result.
    TAudioTagLibrary strip;
    ASSERT_TRUE(strip.APERemoveTagFromFileW(tta).ok);
    ReadTagsByExtension(tta);
    EXPECT_EQ(CurrentTags.TagType, QStringLiteral("No Tags"));
    EXPECT_EQ(CurrentTags.HasTag, 0);
    EXPECT_EQ(CurrentHeaderInfo.SampleRate, QStringLiteral("8000"));
    {
        TAudioTagLibrary lib;
        lib.ID3V1SetW(TagField::Artist, QStringLiteral("tta v1"));
        ASSERT_TRUE(lib.ID3V1SaveChangesToFileW(tta).ok);
    }
    ReadTagsByExtension(tta);
    EXPECT_EQ(CurrentTags.TagType, QStringLiteral("ID3v1"));
    EXPECT_EQ(CurrentTags.Artist, QStringLiteral("tta v1"));
    {
        TAudioTagLibrary lib;
        lib.ID3V2SetTextFrameW(FourCC("TPE1"), QStringLiteral("tta v2 artist"));
        ASSERT_TRUE(lib.ID3V2SaveChangesToFileW(tta).ok);
    }
    ReadTagsByExtension(tta);
    EXPECT_EQ(CurrentTags.TagType, QStringLiteral("ID3v1, ID3v2"));
    // 13 characters against the 6 of "tta v1", so the longer value wins as in mode 0.
    EXPECT_EQ(CurrentTags.Artist, QStringLiteral("tta v2 artist"));
}

// Every line break of a read text (CR LF, a lone CR, a lone LF) becomes CR LF, and text without
// one comes back as it is; checked against replacing each kind in turn, over every string of up to
// seven characters from a small alphabet.
TEST(ReadTags, JoinLinesCrLfNormalisesEveryLineBreak)
{
    // The reference result. CR LF must be reduced to LF first: otherwise its two characters would
    // count as two breaks, and "a\r\nb" would come out with an empty line in between.
    const auto byReplacing = [](QString s) {
        s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        return s;
    };
    // Both break characters, a plain letter and one outside Latin-1, so wide characters next to
    // breaks are covered too.
    const QString alphabet = QStringLiteral("\r\na\u0416");
    for (int length = 0; length <= 7; ++length) {
        // Becomes 4 to the power of length, the number of different strings: 1 for length 0 and
        // 16384 for length 7.
        int count = 1;
        for (int i = 0; i < length; ++i)
            count *= int(alphabet.size());
        for (int n = 0; n < count; ++n) {
            QString s;
            // Takes n as a base-4 number, lowest digit first. For length 2, n = 6 has the digits 2
            // and 1 and gives "a\n".
            for (int i = 0, rest = n; i < length; ++i, rest /= int(alphabet.size()))
                s += alphabet[rest % alphabet.size()];
            ASSERT_EQ(JoinLinesCrLf(s), byReplacing(s)) << s.toStdString();
        }
    }
    // Checked apart from the loop because QString compares a null and an empty string as equal.
    EXPECT_TRUE(JoinLinesCrLf(QString()).isNull());
}
