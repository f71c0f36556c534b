/*
 * Runs an Id3v2Controller against a real song.mp3 in a temporary directory and compares the bytes
 * on disk before and after. The usual path is that write() stores hand-built tag bytes and audio
 * and gives the controller the file name, Open reads the frames, a frame is changed, Commit
 * writes, and content() reads the file back. Frames stay in memory between these calls, so a test
 * that wants to see what was really stored has to Close and Open again. Failures arrive as
 * exceptions, which errorOf turns into text, often together with a check that the file kept its
 * bytes.
 */
#include "id3v2_test_bytes.h"

#include "platform/fileops.h"
#include "tags/id3v2_controller.h"
#include "tags/id3v2_frame_classes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace id3t;

namespace {

// Each test gets a fresh fixture, and so its own directory and a controller without a file.
// Members are destroyed in reverse order, so the controller goes before the directory is deleted.
class Id3v2ControllerTest : public ::testing::Test {
protected:
    // Replaces the whole file and points the controller at it, but neither opens nor closes the
    // tag. A test that writes a second file must Close first if it wants Open to read the new
    // bytes.
    QString write(const QByteArray &bytes)
    {
        path = dir.filePath(QStringLiteral("song.mp3"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        // Closing flushes QFile's buffer, so the bytes are on disk before the controller gets the
        // name.
        f.close();
        c.SetFileName(path);
        return path;
    }
    QByteArray content()
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // Decodes the size at bytes 6 to 9 of the tag header, seven bits per byte. For example 00 00
    // 1F 76 gives 31 * 128 + 118 = 4086. The size leaves out the 10-byte header, so callers add 10
    // to find where the audio starts. The file must hold at least 10 bytes.
    static quint32 tagSizeOf(const QByteArray &file)
    {
        quint32 s = 0;
        for (int i = 6; i < 10; ++i)
            s = (s << 7) | (uchar(file[i]) & 0x7F);
        return s;
    }
    mode_t mode()
    {
        struct stat st;
        ::stat(QFile::encodeName(path).constData(), &st);
        // The mask drops the file type bits and keeps the permissions with setuid, setgid and
        // sticky, so the value compares directly with the argument of chmod.
        return st.st_mode & 07777;
    }

    QTemporaryDir dir;
    QString path;
    Id3v2Controller c {QStringLiteral("Id3v2")};
};

} // namespace

TEST_F(Id3v2ControllerTest, PaddingSizes)
{
    // The first argument is the size of the old tag, the second the bytes needed now. 100 needed
    // bytes plus 3996 of padding make 4096.
    EXPECT_EQ(ID3PaddingSize(0, 100), 3996);
    // A tag that exactly fills its old space still gets padding, here another 4096 bytes.
    EXPECT_EQ(ID3PaddingSize(4096, 4096), 4096);
    // When the tag has outgrown the old size, needed bytes and padding together are a multiple of
    // 2048.
    EXPECT_EQ((4000 + ID3PaddingSize(3000, 4000)) % 2048, 0);
}

TEST_F(Id3v2ControllerTest, FileWithoutTagGetsA24TagInFrontOfTheUnchangedAudio)
{
    const QByteArray a = audio();
    write(a);
    c.Open();
    // With no tag to read, Open succeeds with an empty frame list, and the tag can be built from
    // there.
    EXPECT_EQ(c.FrameCount(), 0);
    auto *f = Id3v2ContentFrame::FindOrCreate(&c, fiUnsyncedLyrics);
    f->SetText(QStringLiteral("words"));
    c.Commit();
    const QByteArray file = content();
    EXPECT_TRUE(file.startsWith(QByteArray("ID3\x04\x00\x00", 6)));
    const qint64 total = tagSizeOf(file) + 10;
    // The rounding of the padding counts the 10 header bytes too, so it is the audio offset that
    // is a multiple of 2048.
    EXPECT_EQ(total % 2048, 0);
    EXPECT_EQ(file.mid(total), a);
    EXPECT_EQ(file.mid(10, 4), QByteArray("USLT"));
    c.Close();
    c.Open();
    EXPECT_EQ(Id3v2ContentFrame::Find(&c, fiUnsyncedLyrics)->Text(), QStringLiteral("words"));
}

TEST_F(Id3v2ControllerTest, SmallerTagKeepsItsSize)
{
    const QByteArray frames = frame23("TIT2", iso("title")) + frame23("TALB", iso(QByteArray(2000, 'a').constData()));
    const QByteArray a = audio();
    // The padding is chosen so that header, frames and padding make exactly 4096 bytes, which
    // gives the later checks round offsets.
    write(tag(3, frames, 4096 - 10 - frames.size()) + a);
    c.Open();
    Id3v2TextFrame::Find(&c, fiAlbum)->SetText(QStringLiteral("short"));
    c.Commit();
    const QByteArray file = content();
    // The album shrinks from 2000 letters to five, but the tag keeps its 4096 bytes, so the audio
    // does not have to move.
    EXPECT_EQ(file.size(), 4096 + a.size());
    EXPECT_EQ(quint8(file[3]), 3);
    EXPECT_EQ(tagSizeOf(file), 4096u - 10);
    const QByteArray expected = frame23("TIT2", iso("title")) + frame23("TALB", iso("short"));
    EXPECT_EQ(file.mid(10, expected.size()), expected);
    // The space freed by the shorter album must be zeroed. Leftover letters of the old text would
    // otherwise follow the last frame and be read as junk.
    EXPECT_EQ(file.mid(10 + expected.size(), 4096 - 10 - expected.size()),
              QByteArray(4096 - 10 - expected.size(), '\0'));
    EXPECT_EQ(file.mid(4096), a);
}

TEST_F(Id3v2ControllerTest, TagOfExactlyTheOldSizeIsRewrittenLarger)
{
    const QByteArray frames = frame23("TIT2", iso("abc"));
    // No padding at all: the 14-byte frame and the header fill the 24-byte tag completely. Even a
    // commit without changes then makes the tag larger.
    write(tag(3, frames) + audio());
    c.Open();
    c.Commit();
    const QByteArray file = content();
    EXPECT_EQ(tagSizeOf(file) + 10, 10 + frames.size() + ID3PaddingSize(10 + frames.size(), 10 + frames.size()));
    EXPECT_EQ(file.mid(10, frames.size()), frames);
    EXPECT_EQ(file.mid(tagSizeOf(file) + 10), audio());
}

TEST_F(Id3v2ControllerTest, UnchangedTagIsWrittenBackInOrder)
{
    const QByteArray frames = frame23("TPE1", iso("b")) + frame23("TIT2", iso("a")) + frame23("PRIV", "owner\0data")
                              + frame23("COMM", QByteArray("\0engdesc\0text", 13));
    write(tag(3, frames, 500) + audio());
    c.Open();
    c.Commit();
    const QByteArray file = content();
    // Order and bytes of the frames must survive, as must the header with its size field. The 500
    // padding bytes are enough for the tag to stay as large as it was.
    EXPECT_EQ(file.left(10 + frames.size()), tag(3, frames, 500).left(10 + frames.size()));
    EXPECT_EQ(file.size(), 10 + frames.size() + 500 + audio().size());
}

TEST_F(Id3v2ControllerTest, TinyFileOpensWithoutFrames)
{
    // Four bytes are less than the 10-byte header. That counts as a file without a tag, not as a
    // damaged tag, so the read is still complete.
    write(QByteArray("ID3\x03", 4));
    c.Open();
    EXPECT_EQ(c.FrameCount(), 0);
    EXPECT_TRUE(c.ReadComplete());
}

TEST_F(Id3v2ControllerTest, EraseRemovesTheTagAndLeavesAFileWithoutOneAlone)
{
    const QByteArray a = audio();
    write(a);
    // Erase needs only the file name; the tag was not opened before.
    c.Erase();
    EXPECT_EQ(content(), a);
    write(tag(4, frame24("TIT2", iso("x")), 30) + a);
    c.Erase();
    EXPECT_EQ(content(), a);
}

TEST_F(Id3v2ControllerTest, TagLargerThanTheFileIsClampedAndNeverWritten)
{
    // The header claims 100000 bytes, while after it the file holds 32: a 12-byte frame and 20
    // zeros. The frame can still be read, but the end of the tag is unknown.
    const QByteArray bytes = header(3, 100000) + frame23("TIT2", iso("t")) + QByteArray(20, '\0');
    write(bytes);
    c.Open();
    EXPECT_EQ(Id3v2TextFrame::Find(&c, fiTitle)->Text(), QStringLiteral("t"));
    EXPECT_FALSE(c.ReadComplete());
    Id3v2TextFrame::Find(&c, fiTitle)->SetText(QStringLiteral("u"));
    // Writing here could cut off data the reader did not see, so Commit throws before it changes
    // the file.
    EXPECT_EQ(errorOf([&] { c.Commit(); }),
              QStringLiteral("Id3v2: The tag was not read completely (the tag claims more bytes than the "
                             "file holds) and is not written"));
    EXPECT_EQ(content(), bytes);
}

TEST_F(Id3v2ControllerTest, UnreadVersionIsNeverWritten)
{
    // Major version 5 is not one the controller reads. The frames inside are ignored and the tag
    // counts as incomplete, which blocks Commit.
    const QByteArray bytes = tag(5, frame24("TIT2", iso("t")), 10) + audio();
    write(bytes);
    c.Open();
    EXPECT_EQ(c.FrameCount(), 0);
    EXPECT_FALSE(c.ReadComplete());
    EXPECT_FALSE(errorOf([&] { c.Commit(); }).isEmpty());
    EXPECT_EQ(content(), bytes);
}

TEST_F(Id3v2ControllerTest, JunkAfterTheFramesIsNotThrownAway)
{
    // Ten bytes that are neither a frame nor padding follow the title. Rewriting would lose them,
    // so although the title was read, Commit refuses.
    const QByteArray bytes = tag(3, frame23("TIT2", iso("t")) + "garbage!!!", 10) + audio();
    write(bytes);
    c.Open();
    EXPECT_EQ(c.FrameCount(), 1);
    EXPECT_FALSE(c.ReadComplete());
    EXPECT_FALSE(errorOf([&] { c.Commit(); }).isEmpty());
    EXPECT_EQ(content(), bytes);
}

TEST_F(Id3v2ControllerTest, MalformedFrameMakesOpenFail)
{
    // The text starts with encoding byte 7, which is no known encoding. Unlike a tag that is cut
    // short, this makes Open throw and leaves the controller closed and without frames.
    write(tag(3, frame23("TIT2", QByteArray("\x07x", 2)), 10) + audio());
    EXPECT_EQ(errorOf([&] { c.Open(); }), QStringLiteral("Id3v2: Unknown encoding"));
    EXPECT_FALSE(c.Active());
    EXPECT_EQ(c.FrameCount(), 0);
}

TEST_F(Id3v2ControllerTest, HeadersOfEachVersion)
{
    struct Case {
        int major;
        quint8 flagsIn;
        quint8 flagsOut;
        QByteArray frames;
        QByteArray changed;
    } cases[] = {
        // 2.2 has no experimental bit: it is not written back.
        {2, 0x20, 0x00, frame22("TT2", iso("x")), frame22("TT2", iso("y"))},
        {3, 0x20, 0x20, frame23("TIT2", iso("x")), frame23("TIT2", iso("y"))},
        {4, 0x20, 0x20, frame24("TIT2", iso("x")), frame24("TIT2", iso("y"))},
    };
    // Every version goes through two commits: one without edits, which shows the header flags that
    // are written back, and one after changing x to y. The new text has the same length, so the
    // 100 padding bytes must stay as they are.
    for (const Case &k : cases) {
        const QByteArray original = tag(k.major, k.frames, 100, k.flagsIn);
        write(original + audio());
        // The same controller serves all three cases, so the tag of the previous one is closed
        // before the new file is read.
        c.Close();
        c.Open();
        EXPECT_EQ(c.WriteVersion(), ID3MajorToVersion(quint8(k.major)));
        c.Commit();
        EXPECT_EQ(content().left(original.size()),
                  header(k.major, quint32(k.frames.size() + 100), k.flagsOut) + k.frames + QByteArray(100, '\0'));
        // The cast is unchecked. It holds because the single frame in each case is a title.
        static_cast<Id3v2CustomTextFrame *>(c.Frames()[0])->SetText(QStringLiteral("y"));
        c.Commit();
        EXPECT_EQ(content().left(original.size()),
                  header(k.major, quint32(k.frames.size() + 100), k.flagsOut) + k.changed + QByteArray(100, '\0'));
        EXPECT_EQ(content().mid(original.size()), audio());
    }
}

TEST_F(Id3v2ControllerTest, FooterAndCrcAreDroppedAndTheRealPaddingWritten)
{
    // 2.3 with an extended header carrying a CRC and a wrong padding size.
    const QByteArray ext = be32(10) + QByteArray("\x80\x00", 2) + be32(7) + be32(0xDEADBEEF);
    const QByteArray frames = frame23("TIT2", iso("x"));
    // The tag body is 14 bytes of extended header, a 12-byte frame and 200 of padding, 226 in all.
    write(tag(3, ext + frames, 200, 0x40) + audio());
    c.Open();
    EXPECT_TRUE(c.ExtendedHeader().Flags().has(hefCRCDataPresent));
    EXPECT_EQ(c.ExtendedHeader().SizeOfPadding(), 7u);
    EXPECT_EQ(c.ExtendedHeader().TotalFrameCRC(), 0xDEADBEEFu);
    Id3v2TextFrame::Find(&c, fiTitle)->SetText(QStringLiteral("y"));
    c.Commit();
    const QByteArray file = content();
    const quint32 size = tagSizeOf(file);
    EXPECT_EQ(qint64(size) + 10, 10 + ext.size() + frames.size() + 200); // same size as before
    EXPECT_EQ(quint8(file[5]), 0x40);
    // Without the CRC the extended header takes 10 bytes instead of 14. The tag size stays, so the
    // four bytes become padding: 226 - 10 - 12 = 204, which replaces the wrong 7.
    const quint32 padding = size - 10 - quint32(frame23("TIT2", iso("y")).size());
    // The size field of a 2.3 extended header does not count itself: 6 stands for two flag bytes
    // and four bytes of padding size.
    EXPECT_EQ(file.mid(10, 10), be32(6) + QByteArray(2, '\0') + be32(padding));
    EXPECT_EQ(file.mid(20, 12), frame23("TIT2", iso("y")));

    // 2.4 with footer flag and restrictions: the footer flag goes, the restrictions stay.
    const QByteArray ext4 = syncsafe(8) + QByteArray("\x01\x10\x01\x5A", 4);
    write(tag(4, ext4 + frame24("TIT2", iso("x")), 100, 0x50) + audio());
    c.Close();
    c.Open();
    EXPECT_TRUE(c.Header().Flags().has(hfFooterPresent));
    EXPECT_EQ(ID3PackRestrictions(c.ExtendedHeader().Restrictions()), 0x5A);
    c.Commit();
    const QByteArray file4 = content();
    EXPECT_EQ(quint8(file4[5]), 0x40);
    EXPECT_EQ(file4.mid(10, 8), ext4);
}

TEST_F(Id3v2ControllerTest, FlagSettersRefuseFooterAndCrc)
{
    EXPECT_EQ(errorOf([&] { c.Header().SetFlags({hfFooterPresent}); }),
              QStringLiteral("Id3v2: A tag cannot be saved with a footer"));
    EXPECT_EQ(errorOf([&] { c.ExtendedHeader().SetFlags({hefCRCDataPresent}); }),
              QStringLiteral("Id3v2: A tag cannot be saved with a CRC"));
    // A refused setter must leave the flags as they were.
    EXPECT_TRUE(c.Header().Flags().isEmpty());
    EXPECT_EQ(errorOf([&] { c.Header().ChangeToVersion(iveHigherThan2_4); }),
              QStringLiteral("Id3v2: Version not supported"));
    EXPECT_EQ(errorOf([&] { c.Frames().ChangeToVersion(iveLowerThan2_2); }),
              QStringLiteral("Id3v2: Version not supported"));
    // The version has to be set first, because the encoding is checked against it: UTF-8 text came
    // with 2.4.
    c.SetWriteVersionAs(ifv2_3);
    EXPECT_EQ(errorOf([&] { c.SetWriteEncodingAs(ifeUTF_8); }),
              QStringLiteral("Id3v2: Encoding not supported in this version"));
}

TEST_F(Id3v2ControllerTest, HeaderOfAFileWithoutId3)
{
    write(QByteArray("RIFF0000WAVEfmt ") + audio());
    c.Open();
    EXPECT_FALSE(c.Header().HasTag());
    EXPECT_EQ(c.Header().Size(), 0u);
    EXPECT_EQ(c.Header().Version(), iveLowerThan2_2);
}

TEST_F(Id3v2ControllerTest, VersionChangeTo22)
{
    write(tag(3, frame23("TIT2", iso("x")) + frame23("PRIV", "p") + frame23("TSSE", iso("enc")), 50) + audio());
    c.Open();
    c.SetVersion(ive2_2);
    Id3v2TextFrame::Find(&c, fiTitle)->SetText(QStringLiteral("y"));
    c.Commit();
    const QByteArray file = content();
    EXPECT_EQ(quint8(file[3]), 2);
    // PRIV has no 2.2 identity, TSSE is not a 2.2 frame: both are left out.
    EXPECT_EQ(file.mid(10, 8), frame22("TT2", iso("y")));
    EXPECT_EQ(file.mid(18, 6), QByteArray(6, '\0'));
}

TEST_F(Id3v2ControllerTest, ReadOnlyFileKeepsItsExactMode)
{
    write(tag(3, frame23("TIT2", iso("title")), 300) + audio());
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    c.Open();
    Id3v2TextFrame::Find(&c, fiTitle)->SetText(QStringLiteral("t2")); // fits: same tag size
    c.Commit();
    EXPECT_EQ(mode(), mode_t(0444));
    // The tag has 326 bytes, but 400 letters need 421 with both headers and the encoding byte. The
    // replacement file must take over the mode 0444.
    Id3v2TextFrame::Find(&c, fiTitle)->SetText(QString(400, QLatin1Char('x'))); // grows: new file
    c.Commit();
    EXPECT_EQ(mode(), mode_t(0444));
    c.Close();
    c.Open();
    EXPECT_EQ(Id3v2TextFrame::Find(&c, fiTitle)->Text().size(), 400);
    EXPECT_EQ(content().right(audio().size()), audio());
}

TEST_F(Id3v2ControllerTest, NoTemporaryFileIsLeftBehind)
{
    write(audio());
    c.Open();
    Id3v2ContentFrame::FindOrCreate(&c, fiUnsyncedLyrics)->SetText(QStringLiteral("x"));
    c.Commit();
    // Hidden files are listed as well, so a leftover with a leading dot would be counted. The one
    // entry is the song itself.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(Id3v2ControllerTest, StateErrors)
{
    // No file is open yet, so each call must fail with its own message.
    EXPECT_EQ(errorOf([&] { c.CurrentStream(); }), QStringLiteral("Id3v2: Not reading"));
    // What the program shows of an error carries no component name.
    EXPECT_EQ(reasonOf([&] { c.CurrentStream(); }), QStringLiteral("Not reading"));
    try {
        c.CurrentStream();
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "Not reading");
    }
    EXPECT_EQ(errorOf([&] { c.BeginUseTempStream(); }), QStringLiteral("Id3v2: No temp stream"));
    EXPECT_EQ(errorOf([&] { c.EndUseTempStream(); }), QStringLiteral("Id3v2: Not using temp stream"));
    EXPECT_EQ(errorOf([&] { c.EnsureExists({fiTitle}); }), QStringLiteral("Id3v2: The tag is not open"));
    write(audio());
    c.Open();
    c.EnsureExists({fiTitle, fiPrivate, fiComment});
    EXPECT_EQ(c.FrameCount(), 2); // no skip frame for PRIV
    EXPECT_EQ(c.GetFrameCountFor(fiComment), 1);
    Id3v2Frame *f = nullptr;
    EXPECT_TRUE(c.FindFirstFrame(fiComment, f));
    // There is one comment, so the search for the next finds nothing and sets the pointer to null.
    EXPECT_FALSE(c.FindNextFrame(fiComment, f));
    EXPECT_EQ(f, nullptr);
}

TEST_F(Id3v2ControllerTest, FileInfoOfTheAudioAfterTheTag)
{
    QFile fixture(QString::fromLatin1(QUAVREL_TEST_SOURCE_DIR) + QStringLiteral("/tests/fixtures/audio/plain.mp3"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    // A recorded file is used because the audio header must be recognised as valid. Its offset
    // counts from the start of the file: 10 + 12 + 90 = 112.
    write(tag(3, frame23("TIT2", iso("x")), 90) + fixture.readAll());
    c.Open();
    EXPECT_EQ(c.FileInfo().HeaderFoundAt(), 10 + 12 + 90);
    EXPECT_TRUE(c.FileInfo().IsValid());
    EXPECT_GT(c.FileInfo().SamplingRateFrequency(), 0);
    EXPECT_FALSE(c.FileInfo().HasID3v1Tag());
}

TEST_F(Id3v2ControllerTest, FooterGoesWithTheOldTag)
{
    const QByteArray body = frame24("TIT2", iso("x"));
    const QByteArray footer = QByteArray("3DI\x04\x00\x10", 6) + syncsafe(quint32(body.size()));
    // The size field leaves out the 10-byte footer as well as the header, so the old audio starts
    // at 10 + 12 + 10 = 32.
    write(header(4, quint32(body.size()), 0x10) + body + footer + audio());
    c.Open();
    Id3v2TextFrame::Find(&c, fiTitle)->SetText(QStringLiteral("longer title"));
    c.Commit();
    const QByteArray file = content();
    EXPECT_EQ(quint8(file[5]), 0x00);
    // Audio directly behind the new tag proves that the footer was removed with it and not taken
    // for audio.
    EXPECT_EQ(file.mid(10 + tagSizeOf(file)), audio());
}

TEST_F(Id3v2ControllerTest, SizeLimitsAreCheckedBeforeTheFileIsTouched)
{
    const QByteArray original = tag(2, frame22("TT2", iso("x")), 10) + audio();
    write(original);
    c.Open();
    // A 2.2 frame stores its size in three bytes, at most 0xFFFFFF. This data is one byte longer.
    Id3v2BinaryFrame::FindOrCreate(&c, fiCDID)->SetData(QByteArray(0x1000000, 'm'));
    EXPECT_EQ(errorOf([&] { c.Commit(); }),
              QStringLiteral("Id3v2: Error in frame MCI (Id3v2MCI), Frame size is too big"));
    EXPECT_EQ(reasonOf([&] { c.Commit(); }), QStringLiteral("Error in frame MCI, Frame size is too big"));
    EXPECT_EQ(content(), original);
    // A free function knows no controller, so its message has no component name in front.
    EXPECT_EQ(errorOf([] { ID3ForceToVersion(ifvDontCare); }), QStringLiteral("Unknown version"));
}

TEST_F(Id3v2ControllerTest, Compressed22TagIsNeverWritten)
{
    // In a 2.2 header the bit 0x40 marks the whole tag as compressed, so no frame can be read from
    // it.
    const QByteArray original = tag(2, frame22("TT2", iso("x")), 10, 0x40) + audio();
    write(original);
    c.Open();
    EXPECT_EQ(c.FrameCount(), 0);
    EXPECT_FALSE(c.ReadComplete());
    EXPECT_FALSE(errorOf([&] { c.Commit(); }).isEmpty());
    EXPECT_EQ(content(), original);
}

TEST_F(Id3v2ControllerTest, AFullDiskIsReportedWithTheSystemsReason)
{
    const QByteArray before = audio();
    write(before);
    c.Open();
    Id3v2ContentFrame::FindOrCreate(&c, fiUnsyncedLyrics)->SetText(QStringLiteral("words"));
    // The limits let the write fail at its very start and at two later points. Each time the song
    // must be intact and no second file may remain.
    for (const qint64 after : {qint64(0), qint64(100), qint64(5000)}) {
        fileops::faults::setWriteFailAfter(after);
        const QString error = errorOf([&] { c.Commit(); });
        // The fault setting does not belong to the fixture and would outlast the test. errorOf
        // catches the exception, so this reset is reached after a failed commit too.
        fileops::faults::setWriteFailAfter(-1);
        EXPECT_FALSE(error.contains(QFileInfo(path).fileName())) << error.toStdString();
        EXPECT_TRUE(error.endsWith(QStringLiteral("No space left on device"))) << error.toStdString();
        EXPECT_EQ(content(), before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
}
