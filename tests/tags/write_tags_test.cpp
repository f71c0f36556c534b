/*
 * Writes a fixed set of tag values into copies of audio fixtures, reads them back and checks that
 * the audio bytes are unchanged. Data passes through the global CurrentTags: a test fills it, a
 * writer stores it in the file, and a reader then overwrites it with what the file holds. The
 * record must therefore be filled again after a read before the next full write. Files live in
 * temporary directories, so the fixtures stay untouched. Where it matters, results are also
 * checked by TagLib, by byte comparison or by file status, so the project's own reader is not the
 * sole judge.
 */
#include "tag_test_util.h"
#include "tags/tag_io.h"
#include "tags/tag_library.h"
#include "tags/tag_readers.h"
#include "tags/tag_writers.h"

#include <QFile>
#include <QFileInfo>

#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tpropertymap.h>
#include <QDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

using tagtest::copyFixture;
using tagtest::fixture;

namespace {

// Sets the shared record to values that are awkward to store: letters outside ASCII, a date with a
// month, a track with a total, and lyrics with a CRLF. Tests change single fields after this call,
// because calling it again resets them.
void fillRecord()
{
    // Clearing first keeps fields that are not set below, such as pictures from an earlier read,
    // from leaking into the next write.
    ClearTagRecord();
    StructTags &t = CurrentTags;
    t.Artist = QStringLiteral("Ärtist 中");
    t.Title = QStringLiteral("New Title");
    t.Album = QStringLiteral("New Album");
    t.Year = QStringLiteral("1999-05");
    t.Track = QStringLiteral("3/12");
    t.Genre = QStringLiteral("Trip-Hop");
    t.Comment = QStringLiteral("New comment");
    t.Composer = QStringLiteral("New Composer");
    t.OrigArtist = QStringLiteral("Orig Artist");
    t.Copyright = QStringLiteral("(c) New");
    t.URL = QStringLiteral("http://example.com/x");
    t.EncodedBy = QStringLiteral("New Encoder");
    t.Lyrics = QStringLiteral("line one\r\nline two");
    // The stars follow a line break in this field: "\r\n4" reads back as RatingStars 4. Two other
    // values have their own meaning to the writers tested here: "-1" keeps the stored rating and
    // an empty string removes it.
    t.Rating = QStringLiteral("\r\n4");
    t.BPM = QStringLiteral("128");
}

// Artist and title as TagLib itself reads them.
QString libArtistTitle(const QString &path)
{
    TagLib::FileRef ref(QFile::encodeName(path).constData());
    // The null test must come first, since tag() may not be asked of a null reference. The marker
    // text makes an unreadable file show up as a failed comparison instead of a crash.
    if (ref.isNull() || !ref.tag())
        return QStringLiteral("<none>");
    // toCString(true) yields UTF-8 in a buffer owned by the temporary TagLib string, so it is
    // converted to a QString within the same expression.
    return QString::fromUtf8(ref.tag()->artist().toCString(true)) + QLatin1Char('|')
           + QString::fromUtf8(ref.tag()->title().toCString(true));
}

// One row of the round-trip table. The same fixture may appear under several names: tagged.m4a is
// written both as w.m4a and as w.m4b, and the second row skips the TagLib check.
struct WriteCase {
    const char *fixture;
    const char *name; // name of the copy (extension decides the dispatch)
    int tagMode;
    bool extras; // Composer .. Lyrics carried
    // Whether the stars are expected back. Rows with tagMode 2 carry true as well, but the check
    // leaves them out because they are written with "-1".
    bool rating;
    bool viaTagLib; // TagLib can read the written tag back
};

} // namespace

// Runs each row through the same steps: copy, remember the audio, write, compare the audio, read
// back, compare the fields. Failures in EXPECT lines let the loop go on, while a failed ASSERT
// ends the whole test and the remaining rows do not run.
TEST(WriteTags, EveryFormatRoundTripsAndKeepsTheAudio)
{
    const WriteCase cases[] = {
        {"tagged.ogg", "w.ogg", 0, true, true, true},   {"tagged.spx", "w.spx", 0, true, true, true},
        {"opus.ogg", "o.ogg", 0, true, true, true},     {"tagged.flac", "w.flac", 0, true, false, true},
        {"tagged.fla", "w.fla", 0, true, false, false}, {"tagged.wma", "w.wma", 0, true, true, true},
        {"tagged.m4a", "w.m4a", 0, true, false, true},  {"tagged.m4a", "w.m4b", 0, true, false, false},
        {"tagged.mpc", "w.mpc", 4, true, false, true},  {"tagged.wv", "w.wv", 4, true, false, true},
        {"plain.tta", "w.tta", 4, true, false, false},  {"plain.ac3", "w.ac3", 0, true, false, false},
        {"id3v2.mp3", "w.mp3", 2, true, true, true},    {"plain.mp3", "p.mp3", 2, true, true, true},
        {"plain.tta", "v2.tta", 2, true, true, true},
    };
    for (const WriteCase &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = copyFixture(QString::fromLatin1(c.fixture), dir, QString::fromLatin1(c.name));
        // Detected once, before the write, so that the audio is cut out by the same rule before
        // and after.
        const AudioContent content = DetectAudioContent(path);
        // The TTA encoder leaves an APE tag holding only its name: the ID3 tags written beside it are
        // what the file is read by.
        const QByteArray payload = tagtest::audioPayload(testsupport::readAll(path), content);
        // Two empty payloads would compare equal and prove nothing.
        ASSERT_FALSE(payload.isEmpty());
        fillRecord();
        if (c.tagMode == 2) // the MP3 writer leaves the rating to the rating command
            CurrentTags.Rating = QStringLiteral("-1");
        const TagWriteResult r = WriteTagsByExtension(path, c.tagMode, 0);
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
        EXPECT_EQ(tagtest::audioPayload(testsupport::readAll(path), content), payload);

        // Replaces the values filled in above, so the checks below see what the file holds and not
        // what was meant to be written.
        ReadTagsByExtension(path);
        const StructTags &t = CurrentTags;
        EXPECT_EQ(t.HasTag, 1);
        EXPECT_EQ(t.Artist, QStringLiteral("Ärtist 中"));
        EXPECT_EQ(t.Title, QStringLiteral("New Title"));
        EXPECT_EQ(t.Album, QStringLiteral("New Album"));
        // A 2.3 tag stays 2.3, whose year frame holds the year alone.
        EXPECT_EQ(t.Year, QString::fromLatin1(c.fixture) == QLatin1String("id3v2.mp3") ? QStringLiteral("1999")
                                                                                       : QStringLiteral("1999-05"));
        EXPECT_EQ(t.Track, QStringLiteral("3/12"));
        EXPECT_EQ(t.Genre, QStringLiteral("Trip-Hop"));
        EXPECT_EQ(t.Comment, QStringLiteral("New comment"));
        if (c.extras) {
            EXPECT_EQ(t.Composer, QStringLiteral("New Composer"));
            EXPECT_EQ(t.OrigArtist, QStringLiteral("Orig Artist"));
            EXPECT_EQ(t.Copyright, QStringLiteral("(c) New"));
            EXPECT_EQ(t.URL, QStringLiteral("http://example.com/x"));
            EXPECT_EQ(t.EncodedBy, QStringLiteral("New Encoder"));
            EXPECT_EQ(t.Lyrics, QStringLiteral("line one\r\nline two"));
        }
        // With tagMode 2 the record held "-1" during the write, so the stars in the file say
        // nothing about this write.
        if (c.rating && c.tagMode != 2) {
            EXPECT_EQ(t.RatingStars, 4);
        }
        // An independent reader catches a mistake that the project's writer and reader might
        // share, such as a wrong text encoding that cancels out on the way back.
        if (c.viaTagLib) {
            EXPECT_EQ(libArtistTitle(path), QStringLiteral("Ärtist 中|New Title"));
        }
    }
}

// Takes one MP3 through its modes in order: both tags written, the ID3v1 part read alone, a write
// that does nothing, then removal. Each step builds on the file left by the one before.
TEST(WriteTags, Mp3Modes)
{
    QTemporaryDir dir;
    const QString path = copyFixture(QStringLiteral("plain.mp3"), dir);
    const QByteArray payload = tagtest::audioPayload(testsupport::readAll(path), AudioContent::Mpeg);
    fillRecord();
    // ID3v1 text has no Unicode encoding, and 中 could not come back from it. A plain ASCII name
    // can be compared exactly in both tags.
    CurrentTags.Artist = QStringLiteral("Plain Artist");
    ASSERT_TRUE(WriteTagsByExtension(path, 3, 0).ok);
    ReadTagsByExtension(path);
    EXPECT_EQ(CurrentTags.TagType, QStringLiteral("ID3v1, ID3v2"));
    EXPECT_EQ(CurrentTags.Composer, QStringLiteral("New Composer"));
    // Without this, values from the combined read above could pass for values found in the ID3v1
    // tag.
    ClearTagRecord();
    // The last argument picks the ID3v1 tag. Its narrow fields explain the expectations: "1999-05"
    // is cut to the four characters "1999", "3/12" keeps just the number 3, and the genre survives
    // because Trip-Hop is in the numbered genre list.
    ReadTagsForEditor(path, QStringLiteral(".mp3"), 1);
    EXPECT_EQ(CurrentTags.Artist, QStringLiteral("Plain Artist"));
    EXPECT_EQ(CurrentTags.Year, QStringLiteral("1999"));
    EXPECT_EQ(CurrentTags.Track, QStringLiteral("3"));
    EXPECT_EQ(CurrentTags.Genre, QStringLiteral("Trip-Hop"));

    // tagMode 0 writes nothing.
    const QByteArray before = testsupport::readAll(path);
    // Doing nothing counts as success here, so the byte comparison is what shows that the file was
    // not rewritten.
    EXPECT_TRUE(WriteTagsByExtension(path, 0, 0).ok);
    EXPECT_EQ(testsupport::readAll(path), before);

    // Removing both tags gives back the plain file's audio.
    ASSERT_TRUE(WriteTagsByExtension(path, -1, 1).ok);
    ReadTagsByExtension(path);
    EXPECT_EQ(CurrentTags.TagType, QStringLiteral("No Tags"));
    // The payload was cut out before any tag was written. Comparing it with the whole file also
    // rules out leftover padding or a stray trailer.
    EXPECT_EQ(testsupport::readAll(path), payload);
}

TEST(WriteTags, ModeThreeWritesBothTagsAndRemovesNeither)
{
    // Written one after the other, each removing the other version, the second write would remove
    // the tag the first had just written.
    QTemporaryDir dir;
    const QString path = copyFixture(QStringLiteral("plain.mp3"), dir);
    fillRecord();
    // The last argument is 1 here, where the Mp3Modes test passes 0 with the same mode. Both calls
    // must leave the two tags in place.
    ASSERT_TRUE(WriteTagsByExtension(path, 3, 1).ok);
    ReadTagsByExtension(path);
    EXPECT_EQ(CurrentTags.TagType, QStringLiteral("ID3v1, ID3v2"));
    EXPECT_EQ(CurrentTags.Title, QStringLiteral("New Title"));
}

// A file may hold several comments told apart by their description. Clearing the comment must
// remove the one without a description and leave the described one.
TEST(WriteTags, CommentWriteTouchesOnlyTheCommentWithoutDescription)
{
    QTemporaryDir dir;
    const QString path = copyFixture(QStringLiteral("id3v2.mp3"), dir);
    {
        // This save takes no path and goes to the file analysed just before, so the analysis has
        // to come first. The scope ends the object's life before TagLib opens the same file.
        TAudioTagLibrary lib;
        lib.AUDIOAnalyzeFileW(path);
        // Give the file a second, described comment.
        lib.ID3V2SetTextFrameW(FourCC("TPE1"), QStringLiteral("x"));
        ASSERT_TRUE(lib.ID3V2SaveChangesW().ok);
    }
    {
        // Through TagLib: add a comment with a description.
        TagLib::FileRef ref(QFile::encodeName(path).constData());
        // properties() returns a copy, and setProperties() treats what it is given as the full
        // set. The existing entries are therefore kept in the map and the new one is added to
        // them. The text after the colon in the key becomes the comment's description.
        TagLib::PropertyMap p = ref.file()->properties();
        p.insert("COMMENT:OTHER", TagLib::StringList("described"));
        ref.file()->setProperties(p);
        ASSERT_TRUE(ref.file()->save());
    }
    TAudioTagLibrary lib;
    // An empty text means removal. This object has not analysed the file, so the save below names
    // the path.
    lib.AUDIOSetCommentW(QString());
    ASSERT_TRUE(lib.AUDIOSaveChangesToFileW(path).ok);
    TagLib::FileRef ref(QFile::encodeName(path).constData());
    const TagLib::PropertyMap p = ref.file()->properties();
    EXPECT_TRUE(p.contains("COMMENT:OTHER"));
    // The bare key stands for the comment without a description.
    EXPECT_FALSE(p.contains("COMMENT"));
}

// A refused write must report failure, give a reason and leave every byte as it was. The rows pair
// contents with a name or a mode that does not fit: tagged.flac named f.ogg is refused although it
// is a valid FLAC file, and tagged.mpc is refused in mode 2 although the round-trip test writes it
// in mode 4.
TEST(WriteTags, RefusedWritesLeaveTheFileAlone)
{
    QTemporaryDir dir;
    fillRecord();
    struct Case {
        const char *fixture, *name;
        int mode;
    } cases[] = {
        {"text.mp3", "t.mp3", 2},    {"text.mp3", "t1.mp3", 1},       {"empty.mp3", "e.mp3", 2},
        {"tagged.flac", "f.ogg", 0}, {"plain.aac", "a.aac", 0},       {"tagged.mpc", "m.mpc", 2},
        {"tagged.wv", "v.wv", 2},    {"truncated.mp3", "tr.flac", 0}, {"text.mp3", "t.ape", 0},
        {"text.mp3", "r.mp3", -1},   {"plain.ogg", "r.ape", 0},
    };
    for (const Case &c : cases) {
        const QString path = copyFixture(QString::fromLatin1(c.fixture), dir, QString::fromLatin1(c.name));
        const QByteArray before = testsupport::readAll(path);
        const TagWriteResult r = WriteTagsByExtension(path, c.mode, 0);
        // EXPECT rather than ASSERT, so one accepted write does not hide the results of the other
        // rows.
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_FALSE(r.error.isEmpty()) << c.name;
        EXPECT_EQ(testsupport::readAll(path), before) << c.name;
    }
    // Neither of these two files exists, so there are no bytes to compare and the result alone is
    // checked.
    EXPECT_FALSE(WriteTagsByExtension(dir.filePath(QStringLiteral("missing.ogg")), 0, 0).ok);
    EXPECT_FALSE(WriteTagsByExtension(dir.filePath(QStringLiteral("x.cda")), 0, 0).ok);
    // The same fixture is written successfully in mode 2 under the name w.mp3, so the refusal here
    // comes from the missing extension and not from the content.
    const QString noExt = copyFixture(QStringLiteral("id3v2.mp3"), dir, QStringLiteral("noext"));
    const QByteArray noExtBefore = testsupport::readAll(noExt);
    EXPECT_FALSE(WriteTagsByExtension(noExt, 2, 0).ok);
    EXPECT_EQ(testsupport::readAll(noExt), noExtBefore);
    // No temporary files are left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".~")).size(), 0);
}

// A writer that replaces the file or lifts its write protection for a moment must put the
// permissions back exactly, not fall back to the defaults of a new file.
TEST(WriteTags, ModeBitsAreRestoredExactly)
{
    QTemporaryDir dir;
    fillRecord();
    // 0444 lacks the owner's write bit, yet the write has to succeed. The owner can read the file
    // in all three modes, which the check at the end of the loop needs.
    for (mode_t mode : {mode_t(0444), mode_t(0640), mode_t(0604)}) {
        // The mode is put into the name in decimal, so the three copies are m292.ogg, m416.ogg and
        // m388.ogg and do not collide.
        const QString path = copyFixture(QStringLiteral("tagged.ogg"), dir, QStringLiteral("m%1.ogg").arg(mode));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        ASSERT_TRUE(WriteTagsByExtension(path, 0, 0).ok);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        // st_mode also carries the file type. The mask leaves the permission and special bits, so
        // a regular file with 0100640 compares as 0640.
        EXPECT_EQ(st.st_mode & 07777, mode);
        ReadTagsByExtension(path);
        EXPECT_EQ(CurrentTags.Title, QStringLiteral("New Title"));
    }
}

// Renaming a new file over the link would turn the link into a regular file and leave the target
// with its old tags. The test therefore checks the link itself and then reads through the target's
// own path.
TEST(WriteTags, SymlinkIsFollowedAndKept)
{
    QTemporaryDir dir;
    const QString target = copyFixture(QStringLiteral("tagged.flac"), dir);
    const QString link = dir.filePath(QStringLiteral("link.flac"));
    ASSERT_TRUE(QFile::link(target, link));
    fillRecord();
    ASSERT_TRUE(WriteTagsByExtension(link, 0, 0).ok);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    ReadTagsByExtension(target);
    EXPECT_EQ(CurrentTags.Title, QStringLiteral("New Title"));
}

TEST(WriteTags, RatingMinusOneKeepsTheStoredRating)
{
    QTemporaryDir dir;
    const QString ogg = copyFixture(QStringLiteral("tagged.ogg"), dir);
    fillRecord();
    // The fixture holds 3 stars and fillRecord() asks for 4, so reading 3 afterwards shows that
    // "-1" left the stored value alone.
    CurrentTags.Rating = QStringLiteral("-1");
    ASSERT_TRUE(WriteTagsOgg(ogg, 0).ok);
    ReadTagsByExtension(ogg);
    EXPECT_EQ(CurrentTags.RatingStars, 3);
    EXPECT_EQ(CurrentTags.Rating, QStringLiteral("\r\n3"));
    fillRecord();
    // Empty differs from "-1": it deletes the rating.
    CurrentTags.Rating.clear();
    ASSERT_TRUE(WriteTagsOgg(ogg, 0).ok);
    ReadTagsByExtension(ogg);
    EXPECT_TRUE(CurrentTags.Rating.isEmpty());

    const QString wma = copyFixture(QStringLiteral("tagged.wma"), dir);
    fillRecord();
    // Stores 4 stars first, so that the second write with "-1" has a known rating to keep.
    ASSERT_TRUE(WriteTagsWma(wma, 0).ok);
    fillRecord();
    CurrentTags.Rating = QStringLiteral("-1");
    ASSERT_TRUE(WriteTagsWma(wma, 0).ok);
    ReadTagsByExtension(wma);
    EXPECT_EQ(CurrentTags.RatingStars, 4);
}

// Covers removal format by format. What has to remain differs: FLAC keeps some fields, while the
// APE and AC3 files must end up byte for byte as they were without tags.
TEST(WriteTags, RemovingTags)
{
    QTemporaryDir dir;
    // FLAC: the 32 names go, URL and ENCODER stay.
    const QString flac = copyFixture(QStringLiteral("tagged.flac"), dir);
    ASSERT_TRUE(WriteTagsByExtension(flac, -1, 1).ok);
    ReadTagsByExtension(flac);
    EXPECT_TRUE(CurrentTags.Artist.isEmpty());
    EXPECT_TRUE(CurrentTags.Comment.isEmpty());
    EXPECT_EQ(CurrentTags.URL, QStringLiteral("http://example.org/"));
    EXPECT_EQ(CurrentTags.EncodedBy, QStringLiteral("Flac Encoder"));

    for (const char *name : {"tagged.ogg", "tagged.m4a", "tagged.mpc", "tagged.wv", "tagged.wma"}) {
        SCOPED_TRACE(name);
        const QString path = copyFixture(QString::fromLatin1(name), dir);
        const AudioContent content = DetectAudioContent(path);
        // Taken before both the write and the removal, so one comparison at the end covers the two
        // of them.
        const QByteArray payload = tagtest::audioPayload(testsupport::readAll(path), content);
        fillRecord();
        // Filling the tag first gives the removal something to do in every field checked below,
        // the lyrics included, whatever the fixture itself holds.
        ASSERT_TRUE(WriteTagsByExtension(path, 4, 0).ok);
        // The last argument 1 asks for removal. The .wv and .mpc files get mode 4 again, as in
        // their write, and the others get 0.
        const TagWriteResult r = WriteTagsByExtension(
            path, QString(name).endsWith(QLatin1String(".wv")) || QString(name).endsWith(QLatin1String(".mpc")) ? 4 : 0,
            1);
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
        ReadTagsByExtension(path);
        EXPECT_TRUE(CurrentTags.Artist.isEmpty());
        EXPECT_TRUE(CurrentTags.Title.isEmpty());
        EXPECT_TRUE(CurrentTags.Album.isEmpty());
        EXPECT_TRUE(CurrentTags.Lyrics.isEmpty());
        EXPECT_EQ(tagtest::audioPayload(testsupport::readAll(path), content), payload);
    }

    // APE files built byte by byte: written, then removed.
    const QString ape = dir.filePath(QStringLiteral("a.ape"));
    testsupport::writeAll(ape, tagtest::makeApeFile({{"Artist", "Old"}}));
    fillRecord();
    ASSERT_TRUE(WriteTagsByExtension(ape, 0, 0).ok);
    ReadTagsByExtension(ape);
    EXPECT_EQ(CurrentTags.Lyrics, QStringLiteral("line one\r\nline two"));
    ASSERT_TRUE(WriteTagsByExtension(ape, 0, 1).ok);
    // The result must equal a file built with no items at all, so an emptied tag structure left
    // behind counts as a failure if the builder would not have made it.
    EXPECT_EQ(testsupport::readAll(ape), tagtest::makeApeFile({}));

    const QString ac3 = copyFixture(QStringLiteral("plain.ac3"), dir);
    const QByteArray ac3Before = testsupport::readAll(ac3);
    fillRecord();
    ASSERT_TRUE(WriteTagsByExtension(ac3, 0, 0).ok);
    ASSERT_TRUE(WriteTagsByExtension(ac3, 0, 1).ok);
    EXPECT_EQ(testsupport::readAll(ac3), ac3Before);
}

// The ID3v2 tag of a WAV file belongs in a chunk inside the RIFF structure. A tag put in front, as
// in an MP3, would push "RIFF" away from the start of the file.
TEST(WriteTags, WavKeepsItsId3v2InTheRiffChunk)
{
    QTemporaryDir dir;
    const QString wav = copyFixture(QStringLiteral("pcm.wav"), dir);
    const QByteArray payload = tagtest::audioPayload(testsupport::readAll(wav), AudioContent::Wav);
    fillRecord();
    ASSERT_TRUE(WriteTagsByExtension(wav, 2, 0).ok);
    const QByteArray after = testsupport::readAll(wav);
    EXPECT_TRUE(after.startsWith("RIFF"));
    // The chunk name is accepted in either spelling.
    EXPECT_TRUE(after.contains("id3 ") || after.contains("ID3 "));
    EXPECT_EQ(tagtest::audioPayload(after, AudioContent::Wav), payload);
    ReadTagsByExtension(wav);
    EXPECT_EQ(CurrentTags.Artist, QStringLiteral("Ärtist 中"));
    EXPECT_EQ(CurrentTags.Year, QStringLiteral("1999-05"));
    // The chunk is the file's ID3v2 tag, read as such.
    EXPECT_EQ(CurrentTags.TagType, QStringLiteral("ID3v2"));
}

TEST(WriteTags, WmaRemovalKeepsTechnicalAttributes)
{
    QTemporaryDir dir;
    const QString wma = copyFixture(QStringLiteral("tagged.wma"), dir);
    fillRecord();
    ASSERT_TRUE(WriteTagsWma(wma, 0).ok);
    // The second argument switches from writing to removal. The write before it makes sure the
    // fields checked below had values to lose.
    ASSERT_TRUE(WriteTagsWma(wma, 1).ok);
    ReadTagsByExtension(wma);
    for (const QString *s :
         {&CurrentTags.Artist, &CurrentTags.Title, &CurrentTags.Album, &CurrentTags.Year, &CurrentTags.Track,
          &CurrentTags.Genre, &CurrentTags.Comment, &CurrentTags.Composer, &CurrentTags.OrigArtist,
          &CurrentTags.Copyright, &CurrentTags.URL, &CurrentTags.EncodedBy, &CurrentTags.Lyrics})
        EXPECT_TRUE(s->isEmpty()) << qPrintable(*s);
    // With no rating left the field is not empty: the line break stays and the number after it is
    // missing.
    EXPECT_EQ(CurrentTags.Rating, QStringLiteral("\r\n"));
    TAudioTagLibrary lib;
    // The items are asked of this object, so it has to analyse the file itself. The read above
    // filled the shared record instead.
    lib.AUDIOAnalyzeFileW(wma);
    EXPECT_FALSE(lib.WMAGetUserItemW(QStringLiteral("WM/EncodingSettings")).isEmpty());
    EXPECT_TRUE(lib.WMAGetUserItemW(QStringLiteral("Description")).isEmpty());
    EXPECT_EQ(CurrentHeaderInfo.SampleRate, QStringLiteral("44100"));
}

TEST(WriteTags, Id3v1OnWavAndTheFileStaysReadable)
{
    QTemporaryDir dir;
    const QString wav = copyFixture(QStringLiteral("pcm.wav"), dir);
    const QByteArray payload = tagtest::audioPayload(testsupport::readAll(wav), AudioContent::Wav);
    fillRecord();
    CurrentTags.Artist = QStringLiteral("Wav v1");
    ASSERT_TRUE(WriteTagsByExtension(wav, 1, 0).ok);
    const QByteArray after = testsupport::readAll(wav);
    // An ID3v1 tag is exactly the last 128 bytes of a file and starts with "TAG". It lies behind
    // the audio, so the payload comparison below must still match.
    EXPECT_TRUE(after.right(128).startsWith("TAG"));
    EXPECT_EQ(tagtest::audioPayload(after, AudioContent::Wav), payload);
    ReadTagsByExtension(wav);
    EXPECT_EQ(CurrentTags.Artist, QStringLiteral("Wav v1"));
    EXPECT_EQ(CurrentTags.Year, QStringLiteral("1999"));
    EXPECT_EQ(CurrentHeaderInfo.SampleRate, QStringLiteral("8000"));
    TagLib::FileRef ref(QFile::encodeName(wav).constData());
    EXPECT_FALSE(ref.isNull());
    // Writing it again replaces the tag instead of adding a second one.
    ASSERT_TRUE(WriteTagsByExtension(wav, 1, 0).ok);
    // A second tag appended to the first would make the file 128 bytes longer.
    EXPECT_EQ(testsupport::readAll(wav).size(), after.size());
}

// Mode 1 gives an MP3 or WAV file an ID3v1 tag, but an Ogg file gets its usual comments whatever
// the mode. The upper-case name also shows that the extension is matched without regard to case.
TEST(WriteTags, TagModePlaysNoPartForOgg)
{
    QTemporaryDir dir;
    const QString ogg = copyFixture(QStringLiteral("tagged.ogg"), dir, QStringLiteral("UP.OGG"));
    fillRecord();
    ASSERT_TRUE(WriteTagsByExtension(ogg, 1, 0).ok);
    ReadTagsByExtension(ogg);
    EXPECT_EQ(CurrentTags.Title, QStringLiteral("New Title"));
}

// Indexes start at 1 and stay fixed while deletions are pending, so a caller can mark several
// pictures by the numbers it saw after the analysis. The marks take effect in the file when it is
// saved.
TEST(TagLibrary, PictureDeletionByIndexDoesNotRenumber)
{
    QTemporaryDir dir;
    const QString path = copyFixture(QStringLiteral("rich.mp3"), dir);
    {
        TAudioTagLibrary lib;
        // The picture joins the one already in the fixture and becomes number 2. Its 10 bytes
        // serve to recognise it by size below.
        lib.ID3V2AddPictureW(QByteArray(10, 'a'), QStringLiteral("image/png"), QStringLiteral("second"), 4);
        ASSERT_TRUE(lib.ID3V2SaveChangesToFileW(path).ok);
    }
    TAudioTagLibrary lib;
    lib.AUDIOAnalyzeFileW(path);
    ASSERT_EQ(lib.ID3V2GetPictureSizeW(2), 10);
    // An index past the last picture gives size 0.
    EXPECT_EQ(lib.ID3V2GetPictureSizeW(3), 0);
    EXPECT_TRUE(lib.ID3V2DeleteSelectedFrameW(FourCC("APIC"), 1));
    // If the first deletion had renumbered the rest, picture 2 would now be number 1 and this call
    // would succeed. Marking the same frame twice is refused instead, and index 2 still reaches
    // the second picture.
    EXPECT_FALSE(lib.ID3V2DeleteSelectedFrameW(FourCC("APIC"), 1));
    EXPECT_TRUE(lib.ID3V2DeleteSelectedFrameW(FourCC("APIC"), 2));
    EXPECT_FALSE(lib.ID3V2DeleteSelectedFrameW(FourCC("APIC"), 3));
    ASSERT_TRUE(lib.ID3V2SaveChangesW().ok);
    ReadTagsMp3(path, 2);
    EXPECT_TRUE(CurrentTags.Pictures.isEmpty());
    // The artist shows that saving dropped the marked frames and not the whole tag.
    EXPECT_EQ(CurrentTags.Artist, QStringLiteral("Rich Artist"));
    // Without an analysed file nothing can be marked.
    TAudioTagLibrary fresh;
    EXPECT_FALSE(fresh.ID3V2DeleteSelectedFrameW(FourCC("APIC"), 1));
}
