// Tag writes change exactly the fields they name: one table of small hand-made
// files with the odd cases real collections hold, times every writer that
// applies. Each row either writes (the named field has its new value; every
// other field and the audio are as they were, as an independent reader sees
// them) or refuses (the file stays byte-identical and the reason is given).

#include "id3v2_test_bytes.h"
#include "support/mutagen_dump.h"
#include "tag_test_util.h"

#include "platform/fileops.h"
#include "tags/audio_format.h"
#include "tags/id3v1_codec.h"
#include "tags/lyrics_frame.h"
#include "tags/mp3_tag_writer.h"
#include "tags/tag_io.h"
#include "tags/tag_library.h"
#include "tags/tag_records.h"
#include "tags/tag_write_check.h"
#include "tags/tag_writers.h"

#include <QDateTime>
#include <QDir>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>
#include <sys/file.h>

using namespace id3t;

namespace {

// Returns an empty string when no interpreter is found; the probe below then cannot start and the
// tests that need it are skipped.
QString python()
{
    // Debian's interpreter, where python3-mutagen installs, before any other on
    // the path.
    QString p = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    return p.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("python3")) : p;
}

bool haveMutagen()
{
    // The interpreter is started once per test run and the answer kept. A wait of -1 has no time
    // limit, and the exit status is asked as well because a crashed process has no meaningful exit
    // code.
    static const bool have = [] {
        QProcess probe;
        probe.start(python(), {QStringLiteral("-c"), QStringLiteral("import mutagen")});
        return probe.waitForFinished(-1) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
    }();
    return have;
}

// Runs a mutagen script on a file; its standard output.
QByteArray mutagen(const char *script, const QString &path)
{
    QProcess p;
    p.start(python(), {QStringLiteral("-c"), QString::fromLatin1(script), path});
    // The failure is recorded without stopping, as a function that returns a value cannot use the
    // fatal form. The caller still gets whatever was printed.
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        ADD_FAILURE() << "mutagen failed: " << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// The audio around which the MP3 fixtures put their tags. It is read afresh at each call.
QByteArray plainMp3()
{
    return testsupport::readAll(tagtest::fixture(QStringLiteral("plain.mp3")));
}

// Builds the fixed 128 bytes: 3 for "TAG", 30 each for title, artist and album, 4 for the year, 30
// for the comment and 1 for the genre. Every field is filled up with zero bytes, and the genre
// byte 0xFF means none.
QByteArray id3v1(const char *title, const char *year)
{
    QByteArray t("TAG");
    // The last argument cuts a value that is too long, so that the fields after it keep their
    // places.
    auto field = [&t](const char *s, int n) { t += QByteArray(s).leftJustified(n, '\0', true); };
    field(title, 30);
    field("", 30);
    field("", 30);
    field(year, 4);
    field("", 30);
    t += char(0xFF);
    return t;
}

// An APE tag of 131 bytes: its header's "APETAGEX" holds "TAG" 128 bytes before the end.
QByteArray apeTag131()
{
    // The size adds up as 32 bytes of header, 8 of item size and flags, 14 of key, 1 zero byte, 44
    // of value and 32 of footer, 131 in all. The position 128 bytes before the end is then byte 3
    // of the header, just after "APE". Another key or value length would break this, which the
    // check below catches.
    const QByteArray t = tagtest::makeApeTag({{QStringLiteral("MP3GAIN_MINMAX"), QString(44, QLatin1Char('x'))}});
    EXPECT_EQ(t.size(), 131);
    return t;
}

// An APE tag one of whose values holds "TAG" 128 bytes before the end.
QByteArray apeTagHoldingTagText()
{
    QByteArray t = tagtest::makeApeTag({{QStringLiteral("Comment"), QString(200, QLatin1Char('-'))},
                                        {QStringLiteral("Artist"), QStringLiteral("Ape Artist")}});
    // Three dashes give way to three letters, so the sizes stored in the tag stay right. The
    // position falls inside the long comment whichever of the two items comes first: the footer
    // and the artist item together take 57 bytes, and the comment is 200 long.
    t.replace(t.size() - 128, 3, "TAG");
    return t;
}

// A file made by a mutagen script from a committed fixture.
QByteArray viaMutagen(const char *fixture, const char *script)
{
    // The script changes a copy, and the bytes are read before the folder is deleted on return, so
    // the committed file stays as it was.
    QTemporaryDir dir;
    const QString path = tagtest::copyFixture(QString::fromLatin1(fixture), dir);
    mutagen(script, path);
    return testsupport::readAll(path);
}

// ---- the fixtures
// ------------------------------------------------------------------------------

struct Fixture {
    // The rows of the table refer to a fixture by this name, so it must be unique: the lookup
    // takes the first match.
    const char *name;
    // Gives the test file its name, which matters to the writers that read the record by extension
    // first.
    const char *ext;
    // The bytes are made when a row asks for them, not when the list is built, so the fixtures
    // that need mutagen run it after the test has checked that it is there.
    std::function<QByteArray()> make;
};

const QList<Fixture> &fixtures()
{
    static const QList<Fixture> list = {
        {"v24-holding-v23-frames", ".mp3",
         [] {
             // TYER, TDAT, TORY and TSIZ belong to version 2.3 and have no place in a 2.4 tag, yet
             // files hold them. A title write must bring them through unchanged.
             return tag(4,
                        frame24("TIT2", iso("t")) + frame24("TYER", iso("1999")) + frame24("TDAT", iso("0105"))
                            + frame24("TORY", iso("1990")) + frame24("TSIZ", iso("1234")) + frame24("TPE1", iso("a")),
                        64)
                    + plainMp3();
         }},
        {"v23-holding-v24-frames", ".mp3",
         [] {
             // The reverse case: TDRC, TSOA and TSOP came with version 2.4 and sit in a 2.3 tag.
             return tag(3,
                        frame23("TIT2", iso("t")) + frame23("TDRC", iso("2001-02-03")) + frame23("TSOA", iso("sa"))
                            + frame23("TSOP", iso("sp")) + frame23("TPE1", iso("a")),
                        64)
                    + plainMp3();
         }},
        {"extended-header-flag-without-header", ".mp3",
         [] { return tag(3, frame23("TIT2", iso("t")) + frame23("TPE1", iso("a")), 64, 0x40) + plainMp3(); }},
        {"zero-size-frame", ".mp3",
         [] {
             // The artist stands behind the empty frame, so a reader that stops at a size of zero
             // would lose it, and the comparison with the original would show that.
             return tag(3, frame23("TIT2", iso("t")) + frame23("TXXX", QByteArray()) + frame23("TPE1", iso("after")),
                        64)
                    + plainMp3();
         }},
        {"relative-volume-frame", ".mp3",
         [] {
             return tag(3,
                        frame23("TIT2", iso("t")) + frame23("RVAD", QByteArray::fromHex("031000100010000000000000"))
                            + frame23("TPE1", iso("a")),
                        64)
                    + plainMp3();
         }},
        {"relative-volume-frame-and-v1", ".mp3",
         [] {
             // The same tag with an ID3v1 tag at the end, which gives the writers of both tags,
             // and those that keep one tag alone, something to change in each place.
             return tag(3,
                        frame23("TIT2", iso("t")) + frame23("RVAD", QByteArray::fromHex("031000100010000000000000"))
                            + frame23("TPE1", iso("a")),
                        64)
                    + plainMp3() + id3v1("t", "1999");
         }},
        {"v22-with-date", ".mp3",
         [] {
             // Version 2.2 has three-letter frame names, so a write that raises the tag to 2.3
             // must carry the year and the date over under their new names.
             return tag(2,
                        frame22("TT2", iso("t")) + frame22("TYE", iso("1999")) + frame22("TDA", iso("0105"))
                            + frame22("TP1", iso("a")),
                        64)
                    + plainMp3();
         }},
        {"year-in-v1-and-v2", ".mp3",
         [] {
             // Both tags hold the same title and year. A write into one of them must not touch the
             // other, unless the writer's own entry permits it.
             return tag(3, frame23("TIT2", iso("t")) + frame23("TYER", iso("1999")), 64) + plainMp3()
                    + id3v1("t", "1999");
         }},
        {"junk-before-tag", ".mp3",
         [] {
             // The file does not begin with "ID3", so a write into the ID3v2 tag is expected to be
             // refused, while an ID3v1 title can still be written at the other end.
             return QByteArray(64, 'j') + tag(3, frame23("TIT2", iso("t")) + frame23("TPE1", iso("a")), 64)
                    + plainMp3();
         }},
        {"ordinary-v23", ".mp3",
         [] {
             // Frame bodies with zero bytes inside need their length spelled out, since a plain
             // literal would end at the first one. The comment has 1 byte of encoding, 3 of
             // language, 1 zero byte and 4 of text, which makes 9.
             return tag(3,
                        frame23("TIT2", iso("t")) + frame23("TPE1", iso("a"))
                            + frame23("COMM", QByteArray("\0eng\0note", 9))
                            + frame23("TXXX", QByteArray("\0mood\0calm", 10))
                            + frame23("APIC", QByteArray("\0image/png\0\x03\0", 13) + testsupport::pngPictureBytes()),
                        64)
                    + plainMp3();
         }},
        {"everyday-v23-frames", ".mp3",
         [] {
             // Encoding 1, byte-order mark FE FF, "front" big-endian, terminator.
             const QByteArray utf16Be = QByteArray::fromHex("01FEFF00660072006F006E00740000");
             // Mixes text encodings and binary frames in one tag, so that a writer that decodes
             // and encodes everything anew is noticed when it alters one. The picture takes its
             // encoding byte from the start of utf16Be and its description from the rest, with the
             // MIME type and the picture type between them.
             return tag(3,
                        frame23("TIT2", iso("t")) + frame23("TCON", iso("(17)")) + frame23("TRCK", iso("3/12"))
                            + frame23("TLEN", iso("1000"))
                            + frame23("TPE1", QByteArray(1, '\x01') + utf16(QStringLiteral("Ärtist")))
                            + frame23("POPM", QByteArray("a@b.c\0\xC4\x00\x00\x00\x05", 11))
                            + frame23("PRIV", QByteArray("owner\0\x01\x02\x03", 9))
                            + frame23("UFID", QByteArray("http://x\0id-1", 13))
                            + frame23("COMM", QByteArray("\x01"
                                                         "eng",
                                                         4)
                                                  + utf16(QStringLiteral("d")) + QByteArray(2, '\0')
                                                  + utf16(QStringLiteral("a comment")))
                            + frame23("APIC", utf16Be.left(1) + "image/png" + '\0' + '\x03' + utf16Be.mid(1)
                                                  + testsupport::pngPictureBytes()),
                        64)
                    + plainMp3();
         }},
        {"mp3-ape-131", ".mp3",
         [] { return tag(3, frame23("TIT2", iso("t")) + frame23("TPE1", iso("a")), 64) + plainMp3() + apeTag131(); }},
        {"mp3-ape-131-and-v1", ".mp3",
         [] { return tag(3, frame23("TIT2", iso("t")), 64) + plainMp3() + apeTag131() + id3v1("t", "1999"); }},
        {"mp3-ape-value-holding-tag", ".mp3",
         [] { return tag(3, frame23("TIT2", iso("t")), 64) + plainMp3() + apeTagHoldingTagText(); }},
        {"monkey-ape-131", ".ape", [] { return tagtest::makeApeFile({}) + apeTag131(); }},
        {"monkey-ape-value-holding-tag", ".ape", [] { return tagtest::makeApeFile({}) + apeTagHoldingTagText(); }},
        {"wav", ".wav", [] { return testsupport::readAll(tagtest::fixture(QStringLiteral("pcm.wav"))); }},
        {"wav-streamed-data-size", ".wav",
         [] {
             QByteArray b = testsupport::readAll(tagtest::fixture(QStringLiteral("pcm.wav")));
             // The size field follows the four letters of the chunk's name, hence the 4 added
             // below. The value written claims far more data than the file has, and a write is
             // expected to be refused.
             const qsizetype data = b.indexOf("data");
             qToLittleEndian<quint32>(0xFFFFFFFFu, b.data() + data + 4);
             return b;
         }},
        {"flac-extra-fields-and-picture", ".flac",
         [] {
             return viaMutagen("tagged.flac", "import sys\nfrom mutagen.flac import FLAC, "
                                              "Picture\nf=FLAC(sys.argv[1])\n"
                                              "f['REPLAYGAIN_TRACK_GAIN']='-3.5 dB'\nf['MOOD']=['calm','slow']\n"
                                              "p=Picture()\np.type=3\np.mime='image/"
                                              "png'\np.data=b'\\x89PNG1234'\n"
                                              "f.add_picture(p)\nf.save()\n");
         }},
        {"flac-comment-block-too-short", ".flac",
         [] {
             // The block's stated size leaves out its last field.
             QByteArray b = testsupport::readAll(tagtest::fixture(QStringLiteral("tagged.flac")));
             // Starts behind "fLaC". The loop has no bounds check and ends when it meets a comment
             // block, so the fixture must hold one.
             qsizetype at = 4;
             for (;;) {
                 const int type = quint8(b[at]) & 0x7F;
                 const quint32 len = qFromBigEndian<quint32>(b.constData() + at) & 0xFFFFFF;
                 // Type 4 is the comment block.
                 if (type == 4) {
                     // The length is stored again in three bytes, high byte first, and the first
                     // header byte with the type and the last-block flag stays. No byte is removed
                     // from the file, so the final 8 bytes of the comments now lie outside their
                     // block.
                     const quint32 shorter = len - 8;
                     b[at + 1] = char(shorter >> 16);
                     b[at + 2] = char(shorter >> 8);
                     b[at + 3] = char(shorter);
                     return b;
                 }
                 at += 4 + len;
             }
         }},
        {"ogg-extra-fields", ".ogg",
         [] {
             return viaMutagen("tagged.ogg", "import sys\nfrom mutagen.oggvorbis import "
                                             "OggVorbis\nf=OggVorbis(sys.argv[1])\n"
                                             "f['REPLAYGAIN_TRACK_GAIN']='-3.5 "
                                             "dB'\nf['MOOD']=['calm','slow']\nf.save()\n");
         }},
        {"mp4-freeform", ".m4a",
         [] {
             // Neither the freeform item nor the tempo is among the fields the MP4 writer may
             // change, so both must come back as they were.
             return viaMutagen("tagged.m4a", "import sys\nfrom mutagen.mp4 import MP4, "
                                             "MP4FreeForm\nf=MP4(sys.argv[1])\n"
                                             "f['----:com.apple.iTunes:MOOD']=[MP4FreeForm(b'"
                                             "calm')]\nf['tmpo']=[120]\nf.save()\n");
         }},
        {"wma-extra-attribute", ".wma",
         [] {
             return viaMutagen("tagged.wma", "import sys\nfrom mutagen.asf import ASF\nf=ASF(sys.argv[1])\n"
                                             "f['WM/Mood']=['calm']\nf.save()\n");
         }},
        {"wavpack-extra-item", ".wv",
         [] {
             return viaMutagen("tagged.wv", "import sys\nfrom mutagen.apev2 import "
                                            "APEv2\nf=APEv2(sys.argv[1])\n"
                                            "f['Mood']='calm'\nf.save(sys.argv[1])\n");
         }},
    };
    return list;
}

// ---- the writers
// -------------------------------------------------------------------------------

struct Writer {
    // The name by which the rows pick a writer.
    const char *name;
    std::function<TagWriteResult(const QString &)> write;
    // Fields (dump keys, by their beginning) the write may change, and the one
    // that must hold the new value afterwards (empty: the write removes tags).
    QStringList mayChange;
    // Compared by its beginning, like mayChange, and it must also be covered by mayChange, or the
    // correct new value would be reported as an unwanted change.
    QString changedKey;
    // Looked for inside the dumped value, so the quotes that some dumps put around text are part
    // of it where they are given.
    QString newValue;
};

// Which of the two fields gets written depends on the field list passed along with the record, so
// the ID3v1 writers can use the same record.
StructTags titleAndLyrics()
{
    StructTags t;
    t.Title = QStringLiteral("New Title");
    t.Lyrics = QStringLiteral("la la");
    return t;
}

// Every field the MP3 writer writes, the pictures removed.
StructTags allFields()
{
    // The pictures field is left empty, and as the full field list names it too, existing pictures
    // may go. That is why the matching writer lists APIC among the fields it may change.
    StructTags t;
    t.Artist = QStringLiteral("New Artist");
    t.Title = QStringLiteral("New Title");
    t.Album = QStringLiteral("New Album");
    t.Year = QStringLiteral("2001");
    t.Track = QStringLiteral("4/9");
    t.Genre = QStringLiteral("Jazz");
    t.Comment = QStringLiteral("New comment");
    t.Composer = QStringLiteral("New Composer");
    t.OrigArtist = QStringLiteral("Orig Ärtist");
    t.Copyright = QStringLiteral("(c) 2001");
    t.URL = QStringLiteral("http://example.org/x");
    t.EncodedBy = QStringLiteral("Enc");
    t.BPM = QStringLiteral("128");
    t.Lyrics = QStringLiteral("la la");
    return t;
}

// The tag editor's way for the other formats: the record as read, with a new
// title.
std::function<TagWriteResult(const QString &)> editTitle(TagWriteResult (*writer)(const QString &, int))
{
    // The writers for these formats take no record and work from the global CurrentTags. The file
    // must be read into it first, and the title set afterwards, or reading would put the old title
    // back. The lambda keeps the writer's function pointer by value, so it can outlive this call.
    return [writer](const QString &path) {
        ReadTagsByExtension(path);
        CurrentTags.Title = QStringLiteral("New Title");
        CurrentTags.Rating = QStringLiteral("-1");
        return writer(path, 0);
    };
}

// Shared by FLAC and Ogg. REPLAYGAIN_TRACK_GAIN and MOOD, which the fixtures add, are deliberately
// absent, so the comparison demands that they survive, the latter with both its values in order.
const QStringList kXiphNamed = {"ARTIST",    "TITLE",       "ALBUM",     "DATE",      "TRACKNUMBER", "GENRE",
                                "COMMENT",   "DESCRIPTION", "COPYRIGHT", "CONTACT",   "COMPOSER",    "ORIGINALARTIST",
                                "ENCODEDBY", "LYRICS",      "RATING",    "PERFORMER", "URL",         "ENCODER",
                                "LYRICIST"};

// An unknown name records a failure and yields an empty entry. Its write function is empty as
// well, and calling it throws, so a misspelt row cannot pass.
const Writer &writer(const QString &name)
{
    static const QList<Writer> list = {
        {"mp3-v2-title-and-lyrics",
         [](const QString &p) {
             return WriteTagsMp3(p, 2, 0, titleAndLyrics(), {Mp3Field::Title, Mp3Field::Lyrics});
         },
         {"v2:TIT2", "v2:USLT"},
         "v2:TIT2",
         "New Title"},
        {"mp3-v1-title",
         [](const QString &p) { return WriteTagsMp3(p, 1, 0, titleAndLyrics(), {Mp3Field::Title}); },
         {"v1:title"},
         "v1:title",
         "New Title"},
        {"mp3-remove-both", [](const QString &p) { return WriteTagsMp3(p, -1, 0); }, {"v1:", "v2:"}, "", ""},
        {"mp3-v2-all-fields",
         [](const QString &p) { return WriteTagsMp3(p, 2, 0, allFields(), Mp3Fields::All()); },
         {"v2:TPE1", "v2:TIT2", "v2:TALB", "v2:TYER", "v2:TDRC", "v2:TDAT", "v2:TIME", "v2:TRCK", "v2:TCON",
          "v2:COMM::", "v2:TCOM", "v2:TOPE", "v2:TCOP", "v2:WXXX:", "v2:TENC", "v2:TBPM", "v2:USLT", "v2:APIC"},
         "v2:TOPE",
         "Orig Ärtist"},
        // Each of these is one replacement of the file: a refused half leaves the whole file alone.
        {"mp3-v2-exclusive",
         [](const QString &p) { return WriteTagsMp3(p, 2, 1, titleAndLyrics(), {Mp3Field::Title}); },
         {"v2:TIT2", "v1:"},
         "v2:TIT2",
         "New Title"},
        {"mp3-v1-exclusive",
         [](const QString &p) { return WriteTagsMp3(p, 1, 1, titleAndLyrics(), {Mp3Field::Title}); },
         {"v1:title", "v2:"},
         "v1:title",
         "New Title"},
        {"mp3-both",
         [](const QString &p) {
             // The first record and field list go to the ID3v2 tag, the second pair to the ID3v1
             // tag. Lyrics are asked for in the first alone.
             return WriteTagsMp3Both(p, titleAndLyrics(), {Mp3Field::Title, Mp3Field::Lyrics}, titleAndLyrics(),
                                     {Mp3Field::Title});
         },
         {"v2:TIT2", "v2:USLT", "v1:title"},
         "v1:title",
         "New Title"},
        {"lyrics",
         [](const QString &p) { return WriteId3v2Lyrics(p, QStringLiteral("la la")); },
         {"v2:USLT"},
         "v2:USLT",
         "la la"},
        {"flac", editTitle(WriteTagsFlac), kXiphNamed, "TITLE", "'New Title'"},
        {"ogg", editTitle(WriteTagsOgg), kXiphNamed, "TITLE", "'New Title'"},
        {"mp4",
         editTitle(WriteTagsMp4),
         {"\xC2\xA9"
          "ART",
          "\xC2\xA9nam",
          "\xC2\xA9"
          "alb",
          "\xC2\xA9"
          "day",
          "TRKN",
          "\xC2\xA9"
          "cmt",
          "\xC2\xA9gen", "GNRE", "\xC2\xA9wrt", "\xC2\xA9ope",
          "\xC2\xA9"
          "cpy",
          "\xC2\xA9url", "\xC2\xA9too", "\xC2\xA9lyr", "CPRT"},
         "\xC2\xA9NAM",
         "'New Title'"},
        {"wma",
         editTitle(WriteTagsWma),
         {"AUTHOR", "TITLE", "DESCRIPTION", "COPYRIGHT", "WM/ALBUMTITLE", "WM/YEAR", "WM/TRACKNUMBER", "WM/GENRE",
          "WM/COMPOSER", "WM/LYRICS", "WM/ORIGINALARTIST", "WM/URL", "WM/ENCODEDBY", "WM/PROVIDERRATING"},
         "TITLE",
         "'New Title'"},
        {"ape",
         editTitle(WriteTagsApe),
         {"ARTIST", "TITLE", "ALBUM", "YEAR", "TRACK", "GENRE", "COMMENT", "COPYRIGHT", "COMPOSER", "ORIGINALARTIST",
          "URL", "ENCODEDBY", "LYRICS"},
         "TITLE",
         "'New Title'"},
    };
    for (const Writer &w : list)
        if (QLatin1String(w.name) == name)
            return w;
    static const Writer none {};
    ADD_FAILURE() << "no writer " << name.toStdString();
    return none;
}

enum Outcome { Written, Refused };

// One pairing of a fixture and a writer with what must come of it. Both are given by name and
// looked up when the row runs.
struct Row {
    const char *fixture;
    const char *writer;
    Outcome outcome;
};

// Works like writer(): a name that is not in the list gives a failure and an entry whose make
// function is empty.
const Fixture &fixture(const QString &name)
{
    for (const Fixture &f : fixtures())
        if (QLatin1String(f.name) == name)
            return f;
    static const Fixture none {};
    ADD_FAILURE() << "no fixture " << name.toStdString();
    return none;
}

bool mayChange(const Writer &w, const QString &key)
{
    // An empty string in the list would match every key and switch the comparison off for that
    // writer. A writer that may change nothing needs an empty list instead.
    for (const QString &k : w.mayChange)
        if (key.startsWith(k, Qt::CaseInsensitive))
            return true;
    return false;
}

QStringList leftovers(const QString &folder)
{
    QStringList out;
    // Hidden files are included because the temporary names start with a dot.
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (fileops::isTemporaryWriteName(name))
            out.append(name);
    return out;
}

} // namespace

// Works in two passes. The first writes all files and settles the refusals on the spot, by
// comparing bytes. The second compares the successful writes field by field, using what mutagen
// read from the original and from the written file.
TEST(TagWriteGuarantee, EachWriteKeepsWhatItDoesNotNameOrIsRefused)
{
    if (!haveMutagen())
        GTEST_SKIP() << "python3-mutagen is not installed";
    // A tag that the ID3v2 writers refuse does not block the rest: with the extended header flag
    // set, an ID3v1 title and the removal of both tags still go through. A write to both tags is
    // refused as a whole when one half is, as for the junk before the tag.
    const Row rows[] = {
        {"v24-holding-v23-frames", "mp3-v2-title-and-lyrics", Written},
        {"v24-holding-v23-frames", "lyrics", Written},
        {"v24-holding-v23-frames", "mp3-v1-title", Written},
        {"v24-holding-v23-frames", "mp3-remove-both", Written},
        {"v23-holding-v24-frames", "mp3-v2-title-and-lyrics", Written},
        {"v23-holding-v24-frames", "lyrics", Written},
        {"extended-header-flag-without-header", "mp3-v2-title-and-lyrics", Refused},
        {"extended-header-flag-without-header", "lyrics", Refused},
        {"extended-header-flag-without-header", "mp3-v1-title", Written},
        {"extended-header-flag-without-header", "mp3-remove-both", Written},
        {"zero-size-frame", "mp3-v2-title-and-lyrics", Written},
        {"zero-size-frame", "lyrics", Written},
        {"relative-volume-frame", "mp3-v2-title-and-lyrics", Written},
        {"relative-volume-frame", "lyrics", Written},
        {"v22-with-date", "mp3-v2-title-and-lyrics", Written},
        {"v22-with-date", "lyrics", Written},
        // Refused by the tag library, written by our own ID3v2 writer.
        {"relative-volume-frame", "mp3-v2-all-fields", Written},
        {"v23-holding-v24-frames", "mp3-v2-all-fields", Written},
        {"zero-size-frame", "mp3-v2-all-fields", Written},
        {"v22-with-date", "mp3-v2-all-fields", Written},
        {"v23-holding-v24-frames", "mp3-v2-exclusive", Written},
        {"relative-volume-frame-and-v1", "mp3-v2-title-and-lyrics", Written},
        {"relative-volume-frame-and-v1", "mp3-v2-exclusive", Written},
        {"relative-volume-frame-and-v1", "mp3-both", Written},
        {"v22-with-date", "mp3-both", Written},
        {"everyday-v23-frames", "mp3-v2-all-fields", Written},
        {"ordinary-v23", "mp3-v2-all-fields", Written},
        {"year-in-v1-and-v2", "mp3-v2-title-and-lyrics", Written},
        {"year-in-v1-and-v2", "mp3-v1-title", Written},
        {"junk-before-tag", "mp3-v2-title-and-lyrics", Refused},
        {"junk-before-tag", "lyrics", Refused},
        {"junk-before-tag", "mp3-v1-title", Written},
        {"junk-before-tag", "mp3-both", Refused},
        {"extended-header-flag-without-header", "mp3-v2-exclusive", Refused},
        {"extended-header-flag-without-header", "mp3-v1-exclusive", Written},
        {"year-in-v1-and-v2", "mp3-v2-exclusive", Written},
        {"year-in-v1-and-v2", "mp3-v1-exclusive", Written},
        {"year-in-v1-and-v2", "mp3-both", Written},
        {"wav", "mp3-both", Written},
        {"everyday-v23-frames", "mp3-v2-title-and-lyrics", Written},
        {"everyday-v23-frames", "lyrics", Written},
        {"ordinary-v23", "mp3-v2-title-and-lyrics", Written},
        {"ordinary-v23", "lyrics", Written},
        {"ordinary-v23", "mp3-v1-title", Written},
        {"ordinary-v23", "mp3-remove-both", Written},
        {"wav", "mp3-v2-title-and-lyrics", Written},
        {"wav", "mp3-v1-title", Written},
        {"wav-streamed-data-size", "mp3-v2-title-and-lyrics", Refused},
        {"flac-extra-fields-and-picture", "flac", Written},
        {"flac-comment-block-too-short", "flac", Refused},
        {"ogg-extra-fields", "ogg", Written},
        {"mp4-freeform", "mp4", Written},
        {"wma-extra-attribute", "wma", Written},
        {"wavpack-extra-item", "ape", Written},
        // An APE tag at the very end is never taken for an ID3v1 tag, whatever its last 128 bytes hold.
        {"mp3-ape-131", "mp3-v1-title", Written},
        {"mp3-ape-131", "mp3-v1-exclusive", Written},
        {"mp3-ape-131", "mp3-remove-both", Written},
        {"mp3-ape-131", "mp3-both", Written},
        {"mp3-ape-131", "mp3-v2-all-fields", Written},
        {"mp3-ape-131-and-v1", "mp3-v1-title", Written},
        {"mp3-ape-131-and-v1", "mp3-remove-both", Written},
        {"mp3-ape-value-holding-tag", "mp3-v1-title", Written},
        {"mp3-ape-value-holding-tag", "mp3-both", Written},
        {"monkey-ape-131", "ape", Written},
        {"monkey-ape-value-holding-tag", "ape", Written},
    };
    // Every write first; the independent reader then reads all files in one run.
    struct Done {
        // Points into the table above, which outlives the list.
        const Row *row;
        QString before, after;
    };
    // The folders must live until the second pass has read their files, because a QTemporaryDir
    // deletes its folder when it is destroyed.
    std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    QList<Done> written;
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.fixture) + " x " + row.writer);
        const Fixture &f = fixture(QString::fromLatin1(row.fixture));
        const Writer &w = writer(QString::fromLatin1(row.writer));
        dirs.push_back(std::make_unique<QTemporaryDir>());
        const QTemporaryDir &dir = *dirs.back();
        const QString path = dir.filePath(QStringLiteral("song") + QString::fromLatin1(f.ext));
        // The untouched copy keeps the file name but lies in a folder of its own, so it stays out
        // of the writer's way and out of the search for leftovers.
        const QString copy = dir.filePath(QStringLiteral("original/song") + QString::fromLatin1(f.ext));
        const QByteArray original = f.make();
        ASSERT_TRUE(testsupport::writeAll(path, original));
        // The folder has to be made before the copy can be written into it; the order of the two
        // operands sees to that.
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("original")) && testsupport::writeAll(copy, original));
        // Taken before the write and used for both files, so that a write which damages the start
        // of the file cannot also change how its audio is cut out.
        const AudioContent content = DetectAudioContent(path);

        const TagWriteResult r = w.write(path);
        const QByteArray after = testsupport::readAll(path);
        // Holds for both outcomes: a refused write must clean up its temporary file too.
        EXPECT_TRUE(leftovers(dir.path()).isEmpty());
        if (row.outcome == Refused) {
            EXPECT_FALSE(r.ok) << "written";
            EXPECT_FALSE(r.error.isEmpty());
            // Compares the whole file, so a refused row needs no look at single fields and skips
            // the second pass.
            EXPECT_EQ(after, original);
            continue;
        }
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        EXPECT_EQ(tagtest::audioPayload(after, content), tagtest::audioPayload(original, content));
        // A failed write has been reported by now, and comparing its fields would add nothing but
        // follow-up failures.
        if (r.ok)
            written.append({&row, copy, path});
    }

    // Both versions of each file go into one list, so the interpreter starts once instead of twice
    // a row.
    QStringList paths;
    for (const Done &d : written)
        paths << d.before << d.after;
    const auto dumps = testsupport::mutagenTagDump(paths);
    for (const Done &d : written) {
        SCOPED_TRACE(std::string(d.row->fixture) + " x " + d.row->writer);
        const Writer &w = writer(QString::fromLatin1(d.row->writer));
        const QMap<QString, QStringList> before = dumps.value(d.before), now = dumps.value(d.after);
        // The keys of both sides are joined, so a field that vanished and a field that appeared
        // from nowhere are both compared. The side without the field gives an empty list.
        QStringList keys = before.keys() + now.keys();
        keys.removeDuplicates();
        for (const QString &key : keys) {
            if (mayChange(w, key))
                continue;
            EXPECT_EQ(before.value(key), now.value(key)) << "field " << key.toStdString();
        }
        // A writer without a key removes tags. Here the fields it may change have to be gone,
        // since the loop above has passed over them.
        if (w.changedKey.isEmpty()) {
            for (const QString &key : now.keys())
                EXPECT_FALSE(mayChange(w, key)) << "not removed: " << key.toStdString();
            continue;
        }
        // The key in the dump can carry more than the frame name, such as a language or a
        // description, so every key with the right beginning is searched. One matching value is
        // enough.
        bool stored = false;
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            if (it.key().startsWith(w.changedKey, Qt::CaseInsensitive))
                for (const QString &v : it.value())
                    stored = stored || v.contains(w.newValue);
        EXPECT_TRUE(stored) << "new value missing; fields: "
                            << QStringList(now.keys()).join(QLatin1Char(' ')).toStdString();
    }
}

TEST(TagWriteGuarantee, CheckRefusesALostFieldAndChangedAudio)
{
    // The check alone, on bytes: an untouched frame that disappears, audio that
    // changes.
    const QByteArray audio = plainMp3();
    // Title and artist give the check one field that the write names and one that it does not.
    const QByteArray before = tag(3, frame23("TIT2", iso("t")) + frame23("TPE1", iso("a")), 16) + audio;
    TagWriteExpectation e;
    // From here on the title is the one field that may differ, and it must read "u" afterwards.
    e.expect({"id3v2:TIT2"}, QStringLiteral("u"));
    const QByteArray good = tag(3, frame23("TIT2", iso("u")) + frame23("TPE1", iso("a")), 40) + audio;
    const QByteArray lost = tag(3, frame23("TIT2", iso("u")), 40) + audio;
    QByteArray noisy = good;
    // Flips a single bit ten bytes before the end, well inside the audio, and leaves the tag
    // correct.
    noisy[noisy.size() - 10] = char(noisy[noisy.size() - 10] ^ 1);
    // A write that did nothing: no field is lost and the audio is the same, so what remains to
    // complain about is the missing new title.
    const QByteArray unstored = before;
    auto verify = [&](const QByteArray &after) {
        return e.verify(TakeTagSnapshot(before), TakeTagSnapshot(after), before, after);
    };
    EXPECT_EQ(verify(good), QString());
    EXPECT_EQ(verify(lost), QStringLiteral("The write would lose the field Artist, which it was not asked to change"));
    EXPECT_EQ(verify(noisy), QStringLiteral("The write would change the audio data"));
    EXPECT_EQ(verify(unstored), QStringLiteral("The new value of the field Title was not stored"));
}

// The check sees an ID3v1 genre byte outside the list: a write that sets no genre, or does not
// name the genre, must keep it; only a genre of the list may take its place.
TEST(TagWriteGuarantee, CheckKeepsAnId3v1GenreByteOutsideTheList)
{
    // Sets the title at byte 3 and the genre in the last byte, 127. The replacement has the same
    // length as what it replaces, so the tag keeps its 128 bytes.
    const auto withGenre = [](quint8 genre) {
        QByteArray v1 = RenderId3v1(Id3v1Tag());
        v1.replace(3, 5, "Title");
        v1[127] = char(genre);
        return plainMp3() + v1;
    };
    // 200 is a byte that no genre in the list uses.
    const QByteArray before = withGenre(200);
    const auto verify = [&before](const TagWriteExpectation &e, const QByteArray &after) {
        return e.verify(TakeTagSnapshot(before), TakeTagSnapshot(after), before, after);
    };
    const QString lost = QStringLiteral(
        "The write would lose the field Genre (ID3v1), which it was not asked to change");
    const QString changed = QStringLiteral(
        "The write would change the field Genre (ID3v1), which it was not asked to change");
    // The first sets the genre to an empty text, the second speaks of the title alone, the third
    // asks for a genre from the list.
    TagWriteExpectation noGenre, unnamed, rock;
    ExpectId3v1Text(noGenre, "genre", QString());
    ExpectId3v1Text(unnamed, "title", QStringLiteral("Title"));
    ExpectId3v1Text(rock, "genre", QStringLiteral("Rock"));
    // Asking for no genre counts the same as not mentioning it. The byte 255 means no genre, so
    // 200 is reported as lost, while 201 is another unlisted byte and is reported as changed.
    for (const TagWriteExpectation *e : {&noGenre, &unnamed}) {
        EXPECT_EQ(verify(*e, before), QString());
        EXPECT_EQ(verify(*e, withGenre(255)), lost);
        EXPECT_EQ(verify(*e, withGenre(201)), changed);
    }
    // Byte 17 is Rock. It may replace the unlisted byte for the write that asked for Rock, but not
    // for the one that asked for no genre.
    EXPECT_EQ(verify(noGenre, withGenre(17)), lost);
    EXPECT_EQ(verify(rock, withGenre(17)), QString());
}

// A writer sets every field it holds; a field set to the text it shows was not asked to change. It
// may be stored in another form, but a write that changes its text is refused as a change of a field
// not asked to change, not as a value that was not stored.
TEST(TagWriteGuarantee, CheckTellsAFieldNotAskedToChangeFromOneNotStored)
{
    const auto item = [](const char *key, const QByteArray &text) {
        return TagItem {key, text, QString::fromUtf8(text)};
    };
    // The length is given because a zero byte separates the two artists, and the literal would
    // otherwise end after the first.
    const QByteArray twoArtists("A1\0A2", 5);
    TagSnapshot before;
    before.items = {item("mp4:\xA9nam", "Old"),
                    item("mp4:\xA9"
                         "ART",
                         twoArtists),
                    item("mp4:\xA9"
                         "alb",
                         "Album")};
    TagWriteExpectation e;
    // The title gets a new value to be stored, whereas the artist and the album are marked as set
    // to the text they already show.
    e.expect({"mp4:\xA9nam"}, QStringLiteral("New"));
    e.keep({"mp4:\xA9"
            "ART"});
    e.keep({"mp4:\xA9"
            "alb"});
    const auto verify = [&](const QList<TagItem> &items) {
        TagSnapshot after;
        after.items = items;
        return e.verifyWith(before, after, [] { return true; });
    };
    // Kept fields may change their form, not their text.
    TagItem otherForm = item("mp4:\xA9"
                             "alb",
                             "Album");
    otherForm.value = "\0\0\0\1Album";
    // The album's value is no longer the one in the first snapshot but its text still reads
    // "Album", which is enough for a kept field.
    EXPECT_EQ(verify({item("mp4:\xA9nam", "New"),
                      item("mp4:\xA9"
                           "ART",
                           twoArtists),
                      otherForm}),
              QString());
    // Dropping the second artist leaves the field in place with another text, so it counts as a
    // change and not as a loss.
    EXPECT_EQ(verify({item("mp4:\xA9nam", "New"),
                      item("mp4:\xA9"
                           "ART",
                           "A1"),
                      item("mp4:\xA9"
                           "alb",
                           "Album")}),
              QStringLiteral("The write would change the field Artist, which it was not asked to change"));
    // Here the album is missing altogether, and a kept field must not disappear either.
    EXPECT_EQ(verify({item("mp4:\xA9nam", "New"), item("mp4:\xA9"
                                                       "ART",
                                                       twoArtists)}),
              QStringLiteral("The write would lose the field Album, which it was not asked to change"));
    // The title was asked to change and still shows the old text, so this refusal has the other
    // wording.
    EXPECT_EQ(verify({item("mp4:\xA9nam", "Old"),
                      item("mp4:\xA9"
                           "ART",
                           twoArtists),
                      item("mp4:\xA9"
                           "alb",
                           "Album")}),
              QStringLiteral("The new value of the field Title was not stored"));
}

// A FLAC comment block whose count names fewer comments than its length holds: the check reads every
// whole comment the block holds, so a write that keeps the counted ones only is refused. Bytes after
// the last whole comment are no field unless they hold text after a length that runs past the block.
TEST(TagWriteGuarantee, CheckReadsTheCommentsPastTheCount)
{
    const auto le32 = [](quint32 v) {
        QByteArray b(4, '\0');
        qToLittleEndian<quint32>(v, b.data());
        return b;
    };
    // Takes the stated count apart from the list of comments, so the two can disagree, and puts
    // the extra bytes inside the block, as the block's length is taken after they are added.
    const auto flac = [&le32](const QList<QByteArray> &fields, quint32 count, const QByteArray &rest = {}) {
        QByteArray comment = QByteArray(4, '\0') + le32(count);
        for (const QByteArray &f : fields)
            comment += le32(quint32(f.size())) + f;
        comment += rest;
        QByteArray head(4, '\0');
        // The length is written as four bytes, and the first of them is then overwritten with
        // 0x84, the last-block flag plus type 4. That works while the block is shorter than 16 MB,
        // because the top byte is zero then.
        qToBigEndian<quint32>(quint32(comment.size()), head.data());
        head[0] = char(0x84);
        // The first block header announces 0x22 = 34 bytes, which the filler supplies. The length
        // 8 is explicit because the literal contains zero bytes.
        return QByteArray("fLaC\0\0\0\x22", 8) + QByteArray(34, '\x11') + head + comment
               + "\xFF\xF8"
                 "audio";
    };
    const QList<QByteArray> fields = {"TITLE=Old", "ARTIST=A", "DATE=2004", "GENRE=Blues"};
    // Two of the four comments are counted.
    const QByteArray before = flac(fields, 2);
    const TagSnapshot snapshot = TakeTagSnapshot(before);
    ASSERT_TRUE(snapshot.complete);
    // All four must be seen, not the two that the count admits to.
    EXPECT_EQ(std::count_if(snapshot.items.begin(), snapshot.items.end(),
                            [](const TagItem &i) { return i.key.startsWith("xiph:"); }),
              4);
    TagWriteExpectation e;
    e.expect({"xiph:TITLE"}, QStringLiteral("New"));
    const auto verify = [&](const QByteArray &after) {
        return e.verify(snapshot, TakeTagSnapshot(after), before, after);
    };
    // Raising the count to the true number is no change to any field. Keeping the counted two
    // drops the date and the genre, and the message names the first of them.
    EXPECT_EQ(verify(flac({"TITLE=New", "ARTIST=A", "DATE=2004", "GENRE=Blues"}, 4)), QString());
    EXPECT_EQ(verify(flac({"TITLE=New", "ARTIST=A"}, 2)),
              QStringLiteral("The write would lose the field Year, which it was not asked to change"));

    // What follows the comments: the fields the check sees past the two counted, and whether the
    // block reads whole. An empty comment holds nothing to lose, counted or not.
    struct Rest {
        const char *name;
        QList<QByteArray> fields;
        quint32 count;
        QByteArray rest;
        QList<QByteArray> seen;
        bool complete;
    };
    // Three spare bytes are too short for a length, so they hold no text and the block still reads
    // whole. A length of 40 with 9 bytes behind it, or of 9 with 6 behind it, means that text is
    // cut off, and the snapshot must say so. That holds whether or not the count covers the whole
    // comments before it.
    const QList<Rest> rests = {
        {"framing bit", fields, 2, "\x01", {"xiph:DATE", "xiph:GENRE"}, true},
        {"cut length", fields, 2, QByteArray("\x09\x00\x00", 3), {"xiph:DATE", "xiph:GENRE"}, true},
        {"comment without '='",
         fields + QList<QByteArray> {"baretext"},
         2,
         {},
         {"xiph:DATE", "xiph:GENRE", "xiph:BARETEXT"},
         true},
        {"empty comments",
         QList<QByteArray> {"", "TITLE=Old", "ARTIST=A", "", "DATE=2004"},
         3,
         {},
         {"xiph:DATE"},
         true},
        {"comment past the block", fields, 2, le32(40) + "LABEL=Cut", {"xiph:DATE", "xiph:GENRE"}, false},
        {"counted comments, then a comment past the block",
         fields,
         4,
         le32(9) + "LABEL=",
         {"xiph:DATE", "xiph:GENRE"},
         false},
    };
    for (const Rest &r : rests) {
        SCOPED_TRACE(r.name);
        const TagSnapshot s = TakeTagSnapshot(flac(r.fields, r.count, r.rest));
        QList<QByteArray> seen;
        // The title and the artist are counted in every row, so they are taken out and the lists
        // hold just what lies beyond them.
        for (const TagItem &i : s.items)
            if (i.key.startsWith("xiph:") && i.key != "xiph:TITLE" && i.key != "xiph:ARTIST")
                seen.append(i.key);
        EXPECT_EQ(seen, r.seen);
        EXPECT_EQ(s.complete, r.complete);
        EXPECT_EQ(s.incompleteReason, r.complete ? QString() : QStringLiteral("the comment block ends inside a field"));
    }
}

TEST(TagWriteGuarantee, LeftoversOfInterruptedWritesGoAtTheNextWriteButNotWhileTheirWriterRuns)
{
    QTemporaryDir dir;
    const QString song = tagtest::copyFixture(QStringLiteral("id3v2.mp3"), dir, QStringLiteral("song.mp3"));
    // Both names have the form that a running write uses for song.mp3. They differ in the random
    // middle part alone.
    const QString stale = dir.filePath(QStringLiteral(".song.mp3.AbCdEf.quavrel-tmp"));
    const QString busy = dir.filePath(QStringLiteral(".song.mp3.GhIjKl.quavrel-tmp"));
    ASSERT_TRUE(testsupport::writeAll(stale, "half a song"));
    ASSERT_TRUE(testsupport::writeAll(busy, "still being written"));
    // Old enough to be taken for a leftover.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-60);
    for (const QString &p : {stale, busy}) {
        // Opened for reading and writing, which keeps the content. The time is set with nothing
        // written afterwards, so closing the file does not make it look new again.
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(old, QFileDevice::FileModificationTime);
    }
    // Another writer holds its file, as a running write does.
    QFile holder(busy);
    ASSERT_TRUE(holder.open(QIODevice::ReadOnly));
    // Such a lock belongs to the opened file and not to the process, so the cleaning below meets
    // it as it would meet another program's, although it runs in this same test.
    ASSERT_EQ(::flock(holder.handle(), LOCK_EX | LOCK_NB), 0);

    // A leftover must not be listed as a song while it waits to be removed.
    EXPECT_FALSE(IsAudioFileExt(stale));
    // The result is the number of files removed: the unlocked one goes, and the locked one stays
    // although it is just as old.
    EXPECT_EQ(fileops::removeInterruptedWrites(dir.path()), 1);
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo::exists(busy));
    // Closing gives up the lock, as the end of a writing process would, and the next call takes
    // the file away.
    holder.close();
    EXPECT_EQ(fileops::removeInterruptedWrites(dir.path()), 1);
    EXPECT_TRUE(leftovers(dir.path()).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(song));
}

// Writing a title into a version 2.2 tag turns it into version 2.3, and the day, month and time
// must come along. The tag holds 2010, 0304 and 1230 in three separate frames.
TEST(TagWriteGuarantee, RaisingA22TagKeepsTheFullDate)
{
    if (!testsupport::mutagenAvailable())
        GTEST_SKIP() << "python3-mutagen is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("song.mp3"));
    ASSERT_TRUE(testsupport::writeAll(path, tag(2,
                                                frame22("TT2", iso("t")) + frame22("TYE", iso("2010"))
                                                    + frame22("TDA", iso("0304")) + frame22("TIM", iso("1230")),
                                                64)
                                                + plainMp3()));
    // The year as a record read from the file holds it: the date stays whole.
    StructTags t;
    t.Title = QStringLiteral("New Title");
    // The year is named in the field list but equals what the file holds, so it must not be taken
    // for a new date that replaces the day and time.
    t.Year = QStringLiteral("2010");
    const TagWriteResult r = WriteTagsMp3(path, 2, 0, t, {Mp3Field::Title, Mp3Field::Year});
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    // With translate off, mutagen reports the frames as stored instead of joining the year, date
    // and time into one TDRC, so the script can ask for each by its 2.3 name. The leading 3 in the
    // output is the tag's version.
    EXPECT_EQ(mutagen("import sys\nfrom mutagen.id3 import ID3\nt=ID3(sys.argv[1], translate=False)\n"
                      "print(t.version[1], t['TIT2'], t['TYER'], t['TDAT'], t['TIME'])\n",
                      path)
                  .trimmed(),
              "3 New Title 2010 0304 1230");
}
