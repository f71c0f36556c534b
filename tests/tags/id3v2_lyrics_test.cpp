/*
 * Checks writing and reading unsynchronised lyrics (USLT) in an audio file's ID3v2 tag. A test
 * builds a file from hand-made tag bytes plus the audio of a fixture, or copies a fixture of
 * another format, then calls WriteId3v2Lyrics and compares the result on disk. Raw bytes are
 * compared to show what must stay untouched, and ReadId3v2Lyrics, TagLib or mutagen reads the text
 * back. Refused writes must leave the file exactly as it was.
 */
#include "id3v2_test_bytes.h"
#include "support/test_support.h"
#include "tag_test_util.h"

#include "tags/id3v2_controller.h"
#include "tags/lyrics_frame.h"
#include "tags/tag_records.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/unsynchronizedlyricsframe.h>

#include <sys/stat.h>

using namespace id3t;

namespace {

// Decodes the tag size from header bytes 6 to 9, seven bits per byte, highest first: 00 00 02 01
// gives 2 * 128 + 1 = 257. The size leaves out the 10-byte header, so what follows the tag starts
// at 10 + tagSize. The file must hold at least 10 bytes.
quint32 tagSize(const QByteArray &file)
{
    quint32 s = 0;
    for (int i = 6; i < 10; ++i)
        s = (s << 7) | (uchar(file[i]) & 0x7F);
    return s;
}

// Frames of every kind the lyrics write must leave alone, byte for byte.
QByteArray otherFrames23()
{
    // Explicit lengths are needed because the payloads contain zero bytes, at which a plain C
    // string would end. The two COMM frames share language and description on purpose: a writer
    // that merged such duplicates or changed the case of ENG would fail the byte comparison.
    return frame23("PRIV", QByteArray("owner.example\0\x01\x02\xFF", 17))
           + frame23("TXXX", QByteArray("\x01", 1) + utf16(QStringLiteral("key")) + QByteArray(2, '\0')
                                 + utf16(QStringLiteral("value")))
           + frame23("UFID", QByteArray("http://id\0ABC123", 16))
           + frame23("GEOB", QByteArray("\0application/x\0f.bin\0object\0\x00\x01\x02", 34))
           + frame23("APIC", QByteArray("\0image/png\0\x03"
                                        "front cover\0\x89PNG....",
                                        35))
           + frame23("COMM", QByteArray("\0ENGcomment description\0comment text", 36))
           + frame23("COMM", QByteArray("\0ENGcomment description\0duplicate", 33)) + frame23("TIT2", iso("Title"));
}

// Gives each test its own temporary directory, which is deleted with the fixture object.
class Id3v2Lyrics : public ::testing::Test {
protected:
    // Puts tagBytes directly in front of the fixture's audio and keeps both path and audioBytes
    // for later checks. An empty tagBytes gives a file without a tag. A second call in the same
    // test overwrites song.mp3.
    QString mp3(const QByteArray &tagBytes)
    {
        path = dir.filePath(QStringLiteral("song.mp3"));
        audioBytes = testsupport::readAll(tagtest::fixture(QStringLiteral("plain.mp3")));
        testsupport::writeAll(path, tagBytes + audioBytes);
        return path;
    }
    QTemporaryDir dir;
    QString path;
    QByteArray audioBytes;
};

} // namespace

TEST_F(Id3v2Lyrics, WritingLyricsKeepsEveryOtherFrameByteForByte)
{
    const QByteArray others = otherFrames23();
    mp3(tag(3, others, 64));
    const TagWriteResult r = WriteId3v2Lyrics(path, QStringLiteral("line one\r\nline two"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QByteArray file = testsupport::readAll(path);
    // Byte 3 of the header is the major version: a 2.3 tag must not be turned into 2.4.
    EXPECT_EQ(quint8(file[3]), 3);
    EXPECT_EQ(file.mid(10, others.size()), others);
    // The expected new frame has encoding byte 0, language XXX and an empty description with its
    // terminator, five bytes in all, then the text with CR LF kept and no terminator after it.
    const QByteArray uslt = frame23("USLT", QByteArray("\0XXX\0", 5) + "line one\r\nline two");
    EXPECT_EQ(file.mid(10 + others.size(), uslt.size()), uslt);
    // Comparing through to the end of the file catches a size field that disagrees with the real
    // tag length as well as damaged audio.
    EXPECT_EQ(file.mid(10 + tagSize(file)), audioBytes);

    QString lyrics;
    ASSERT_TRUE(ReadId3v2Lyrics(path, lyrics));
    EXPECT_EQ(lyrics, QStringLiteral("line one\r\nline two"));

    // Changing the lyrics again: still only the lyrics frame changes.
    ASSERT_TRUE(WriteId3v2Lyrics(path, QStringLiteral("\u041F\u0435\u0441\u043D\u044F")).ok);
    // Cyrillic does not fit ISO-8859-1, so the frame's encoding has to change with its text, and
    // the neighbours still may not move.
    const QByteArray again = testsupport::readAll(path);
    EXPECT_EQ(again.mid(10, others.size()), others);
    EXPECT_EQ(again.mid(10 + tagSize(again)), audioBytes);
    ASSERT_TRUE(ReadId3v2Lyrics(path, lyrics));
    EXPECT_EQ(lyrics, QStringLiteral("\u041F\u0435\u0441\u043D\u044F"));

    // Empty lyrics drop the frame and nothing else.
    ASSERT_TRUE(WriteId3v2Lyrics(path, QString()).ok);
    const QByteArray dropped = testsupport::readAll(path);
    EXPECT_EQ(dropped.mid(10, others.size()), others);
    // Zeros where the next frame ID would stand mean padding starts there, so no empty USLT frame
    // was left behind.
    EXPECT_EQ(dropped.mid(10 + others.size(), 4), QByteArray(4, '\0'));
}

// Uses TagLib as an independent reader, so an error shared by our own writer and reader cannot
// hide.
TEST_F(Id3v2Lyrics, LyricsIn24TagFileReadBackByTagLib)
{
    mp3(tag(4, frame24("TIT2", iso("t")) + frame24("PRIV", QByteArray("o\0x", 3)), 100));
    ASSERT_TRUE(WriteId3v2Lyrics(path, QStringLiteral("caf\u00E9 \u0416")).ok);
    TagLib::MPEG::File f(QFile::encodeName(path).constData());
    ASSERT_TRUE(f.isValid());
    ASSERT_TRUE(f.hasID3v2Tag());
    const auto list = f.ID3v2Tag()->frameListMap()["USLT"];
    // Exactly one frame: the write must not leave several USLT frames for one text.
    ASSERT_EQ(list.size(), 1u);
    // The frame map holds base class pointers, and the text is reached through the concrete type.
    // The frame belongs to f and must not be deleted here.
    auto *uslt = dynamic_cast<TagLib::ID3v2::UnsynchronizedLyricsFrame *>(list.front());
    ASSERT_TRUE(uslt);
    EXPECT_EQ(QString::fromStdWString(uslt->text().toWString()), QStringLiteral("caf\u00E9 \u0416"));
    EXPECT_EQ(f.ID3v2Tag()->title().to8Bit(true), std::string("t"));
    // A sample rate above zero shows that TagLib still finds MPEG audio behind the tag.
    EXPECT_GT(f.audioProperties()->sampleRate(), 0);
}

TEST_F(Id3v2Lyrics, MutagenReadsOurLyrics)
{
    // Debian's interpreter, where python3-mutagen installs, before any other on the path.
    QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    // Falls back to the first python3 on the search path.
    if (python.isEmpty())
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    QProcess probe;
    if (!python.isEmpty())
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import mutagen")});
    // The order matters: with no interpreter the probe was never started, and the first condition
    // skips the test before anything is asked of it. A failed start or a failed import also skips.
    if (python.isEmpty() || !probe.waitForFinished(-1) || probe.exitCode() != 0)
        GTEST_SKIP() << "python3-mutagen is not installed";
    mp3(tag(3, otherFrames23(), 10));
    ASSERT_TRUE(WriteId3v2Lyrics(path, QStringLiteral("sing \u0416")).ok);
    QProcess p;
    // The script prints lyrics, a bar and the title. It writes bytes to stdout.buffer so that the
    // locale cannot change the encoding, and takes the path as an argument so that it needs no
    // quoting.
    p.start(python, {QStringLiteral("-c"),
                     QStringLiteral("import sys\nfrom mutagen.id3 import ID3\nt=ID3(sys.argv[1])\n"
                                    "sys.stdout.buffer.write(t.getall('USLT')[0].text.encode('utf-8'))\n"
                                    "sys.stdout.buffer.write(b'|'+t.getall('TIT2')[0].text[0].encode('utf-8'))"),
                     path});
    ASSERT_TRUE(p.waitForFinished(-1));
    // The exit code is not checked: a script that fails gives other output, and its error text is
    // shown with the mismatch.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), QStringLiteral("sing \u0416|Title"))
        << p.readAllStandardError().toStdString();
}

TEST_F(Id3v2Lyrics, NothingIsWrittenWhenTheLyricsDidNotChange)
{
    mp3(QByteArray());
    const QByteArray before = testsupport::readAll(path);
    ASSERT_TRUE(WriteId3v2Lyrics(path, QString()).ok);
    EXPECT_EQ(testsupport::readAll(path), before); // no empty tag for a file without one

    // The frame has language eng and description d, unlike the XXX and empty description of a
    // newly written one. Equal text must therefore count as unchanged whatever those fields hold.
    mp3(tag(3, frame23("USLT", QByteArray("\0engd\0same", 10)) + frame23("COMM", QByteArray("\0ENG\0c", 6)), 20));
    const QByteArray tagged = testsupport::readAll(path);
    struct stat st1, st2;
    ::stat(QFile::encodeName(path).constData(), &st1);
    ASSERT_TRUE(WriteId3v2Lyrics(path, QStringLiteral("same")).ok);
    ::stat(QFile::encodeName(path).constData(), &st2);
    EXPECT_EQ(testsupport::readAll(path), tagged);
    // Equal bytes alone would not reveal a file replaced by an identical copy; a new inode number
    // would.
    EXPECT_EQ(st1.st_ino, st2.st_ino);
}

TEST_F(Id3v2Lyrics, FileCutInTheMiddleOfAFrameIsRefused)
{
    const QByteArray full = tag(3, frame23("TIT2", iso("a title")) + frame23("TALB", iso("an album")), 0);
    path = dir.filePath(QStringLiteral("cut.mp3"));
    // Drops the last four bytes of the TALB frame while the sizes in the headers still count them.
    testsupport::writeAll(path, full.left(full.size() - 4));
    const QByteArray before = testsupport::readAll(path);
    const TagWriteResult r = WriteId3v2Lyrics(path, QStringLiteral("x"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(testsupport::readAll(path), before);
}

TEST_F(Id3v2Lyrics, ReadFailureKeepsTheRecordAndIsReported)
{
    // The broken frame is the title, not the lyrics: one unreadable frame is enough to fail both
    // the read and the write.
    mp3(tag(3, frame23("TIT2", QByteArray("\x09x", 2)), 10)); // encoding byte 9
    CurrentTags.Lyrics = QStringLiteral("kept");
    // This overload stores into the global CurrentTags, which must keep its old text when the read
    // fails.
    ReadId3v2Lyrics(path);
    EXPECT_EQ(CurrentTags.Lyrics, QStringLiteral("kept"));
    QString lyrics, error;
    EXPECT_FALSE(ReadId3v2Lyrics(path, lyrics, &error));
    // The reason as the program shows it: no component name in front.
    EXPECT_EQ(error, QStringLiteral("Unknown encoding"));
    // The write reports the same reason as the read, because the existing tag has to be understood
    // before it can be changed.
    const TagWriteResult r = WriteId3v2Lyrics(path, QStringLiteral("x"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QStringLiteral("Unknown encoding"));
    EXPECT_FALSE(WriteId3v2Lyrics(dir.filePath(QStringLiteral("missing.mp3")), QStringLiteral("x")).ok);
}

TEST_F(Id3v2Lyrics, MusepackAndWavPackAreRefused)
{
    for (const char *name : {"tagged.mpc", "plain.wv"}) {
        const QString p = tagtest::copyFixture(QString::fromLatin1(name), dir);
        const QByteArray before = testsupport::readAll(p);
        EXPECT_FALSE(WriteId3v2Lyrics(p, QStringLiteral("x")).ok) << name;
        // Removing lyrics succeeds even for these formats, since there is nothing to do; only real
        // text is refused. The bytes are compared after both calls.
        EXPECT_TRUE(WriteId3v2Lyrics(p, QString()).ok) << name;
        EXPECT_EQ(testsupport::readAll(p), before) << name;
    }
}

TEST_F(Id3v2Lyrics, NoTagInFrontOfContentThatIsNoMpeg)
{
    // Ogg content under an .mp3 name: the content has to decide, not the extension.
    const QString p = tagtest::copyFixture(QStringLiteral("plain.ogg"), dir, QStringLiteral("fake.mp3"));
    const QByteArray before = testsupport::readAll(p);
    EXPECT_FALSE(WriteId3v2Lyrics(p, QStringLiteral("x")).ok);
    EXPECT_EQ(testsupport::readAll(p), before);
}

TEST_F(Id3v2Lyrics, WavLyricsGoIntoTheRiffChunk)
{
    const QString p = tagtest::copyFixture(QStringLiteral("pcm.wav"), dir);
    const TagWriteResult r = WriteId3v2Lyrics(p, QStringLiteral("wave words"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // A tag put at the front, as for MP3, would push RIFF away from byte zero and make the file
    // unreadable as WAV.
    EXPECT_TRUE(testsupport::readAll(p).startsWith("RIFF"));
    QString lyrics;
    ASSERT_TRUE(ReadId3v2Lyrics(p, lyrics));
    EXPECT_EQ(lyrics, QStringLiteral("wave words"));
}

TEST_F(Id3v2Lyrics, TtaGetsTheTagAtByteZero)
{
    const QString p = tagtest::copyFixture(QStringLiteral("plain.tta"), dir);
    const QByteArray before = testsupport::readAll(p);
    ASSERT_TRUE(WriteId3v2Lyrics(p, QStringLiteral("tta words")).ok);
    const QByteArray after = testsupport::readAll(p);
    EXPECT_TRUE(after.startsWith("ID3"));
    // The whole original file must follow the new tag unchanged.
    EXPECT_EQ(after.mid(10 + tagSize(after)), before);
    QString lyrics;
    ASSERT_TRUE(ReadId3v2Lyrics(p, lyrics));
    EXPECT_EQ(lyrics, QStringLiteral("tta words"));
}

TEST_F(Id3v2Lyrics, ReadOnlyFileIsWrittenAndKeepsItsMode)
{
    mp3(tag(3, frame23("TIT2", iso("t")), 10));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0440), 0);
    // 3000 letters are far more than this small tag has room for, so the file has to grow rather
    // than be patched within the old tag.
    ASSERT_TRUE(WriteId3v2Lyrics(path, QString(3000, QLatin1Char('l'))).ok);
    struct stat st;
    ::stat(QFile::encodeName(path).constData(), &st);
    // The mask drops the file type bits of st_mode and keeps permissions with the setuid, setgid
    // and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, mode_t(0440));
    QString lyrics;
    ASSERT_TRUE(ReadId3v2Lyrics(path, lyrics));
    EXPECT_EQ(lyrics.size(), 3000);
}
