/*
 * Checks how the frame classes turn values into tag bytes and back. open() writes a hand-built tag
 * and audio into a temporary file and reads it with the controller; a test then finds or creates
 * frames, changes them and calls Commit. expectFrames compares the tag that was written with bytes
 * spelled out by hand, and a Close followed by an Open shows whether the values survive being
 * stored. Other tests call the frame checks directly, which can throw, return false or repair the
 * value. Versions matter throughout, since the same value has different bytes in 2.2, 2.3 and 2.4.
 */
#include "id3v2_test_bytes.h"

#include "tags/id3v2_controller.h"
#include "tags/id3v2_frame_classes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace id3t;

namespace {

class Id3v2FramesTest : public ::testing::Test {
protected:
    // The file is closed when f goes out of scope, so the bytes are on disk by the time a caller
    // uses the returned path.
    QString write(const QByteArray &bytes, const QString &name = QStringLiteral("a.mp3"))
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }
    QByteArray read(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // Opens a file holding the tag, then the audio.
    void open(const QByteArray &tagBytes)
    {
        path = write(tagBytes + audio());
        // The name must be set before Open, which reads from that file.
        c.SetFileName(path);
        c.Open();
    }
    // Checks that the last written tag holds exactly these frames after its header, then padding.
    void expectFrames(const QByteArray &frames, int skip = 10)
    {
        const QByteArray t = c.LastWrittenTag();
        EXPECT_EQ(t.mid(skip, frames.size()), frames);
        // The rest of the tag up to its last byte must be zero, so an extra frame after the
        // expected ones makes the check fail, not just a wrong one.
        EXPECT_EQ(t.mid(skip + frames.size()), QByteArray(t.size() - skip - frames.size(), '\0'));
    }

    QTemporaryDir dir;
    QString path;
    Id3v2Controller c {QStringLiteral("Id3v2")};
};

} // namespace

TEST_F(Id3v2FramesTest, LyricsFrameRoundTripKeepsLanguageDescriptionText)
{
    open(QByteArray());
    auto *f = Id3v2ContentFrame::FindOrCreate(&c, fiUnsyncedLyrics);
    f->SetLanguage("eng");
    f->SetDescription(QStringLiteral("d"));
    f->SetText(QStringLiteral("la la"));
    c.Commit();
    // A new tag is written as 2.4. All the text fits ISO-8859-1, so the encoding byte is 0 and a
    // single zero byte ends the description.
    expectFrames(frame24("USLT", QByteArray("\0eng", 4) + "d" + z() + "la la"));
    c.Close();
    c.Open();
    auto *g = Id3v2ContentFrame::Find(&c, fiUnsyncedLyrics);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->Language(), QByteArray("eng"));
    EXPECT_EQ(g->Description(), QStringLiteral("d"));
    EXPECT_EQ(g->Text(), QStringLiteral("la la"));
}

// A language has three letters, so "en" is replaced by XXX while committing. Once that value has
// been read back, the next commit writes it as xxx. A commit without any edit can therefore still
// change the bytes of this frame.
TEST_F(Id3v2FramesTest, InvalidLanguageBecomesXXXThenLowerCaseOnTheNextCommit)
{
    open(QByteArray());
    auto *f = Id3v2ContentFrame::FindOrCreate(&c, fiUnsyncedLyrics);
    f->SetLanguage("en");
    f->SetText(QStringLiteral("x"));
    c.Commit();
    expectFrames(frame24("USLT", QByteArray("\0XXX\0x", 6)));
    c.Close();
    c.Open();
    c.Commit();
    expectFrames(frame24("USLT", QByteArray("\0xxx\0x", 6)));
}

TEST_F(Id3v2FramesTest, LanguageErrorUnderRaise)
{
    open(QByteArray());
    // With no options set, Commit reports a bad value instead of repairing it. "zz1" has the right
    // length but contains a digit.
    c.SetOptions({});
    auto *f = Id3v2ContentFrame::FindOrCreate(&c, fiComment);
    f->SetLanguage("zz1");
    f->SetText(QStringLiteral("x"));
    EXPECT_EQ(errorOf([&] { c.Commit(); }),
              QStringLiteral("Id3v2: Error in frame COMM (Id3v2COMM), 'zz1' is an invalid language value"));
    // The same failure without the controller's name and the frame's object name, in the form
    // meant for display.
    EXPECT_EQ(reasonOf([&] { c.Commit(); }), QStringLiteral("Error in frame COMM, 'zz1' is an invalid language value"));
    // In this mode the check answers with false and does not throw.
    EXPECT_FALSE(f->CheckFrame(heBoolean));
}

TEST_F(Id3v2FramesTest, EmptyLyricsFrameIsDropped)
{
    open(QByteArray());
    auto *f = Id3v2ContentFrame::FindOrCreate(&c, fiUnsyncedLyrics);
    EXPECT_TRUE(f->IsEmpty());
    // Commit removes frames without content from the list itself, so the count drops to 0 and only
    // padding is written.
    c.Commit();
    EXPECT_EQ(c.FrameCount(), 0);
    expectFrames(QByteArray());
}

TEST_F(Id3v2FramesTest, UnicodeLyricsAreWrittenAsUtf16WithMarks)
{
    open(QByteArray());
    auto *f = Id3v2ContentFrame::FindOrCreate(&c, fiUnsyncedLyrics);
    f->SetLanguage("eng");
    f->SetDescription(QStringLiteral("d"));
    f->SetText(QStringLiteral("\u0416"));
    c.Commit();
    // One letter outside ISO-8859-1 switches the whole frame to encoding 1. Even the plain "d"
    // becomes UTF-16, both strings get a byte order mark of their own, and the terminator between
    // them grows to two bytes.
    expectFrames(frame24("USLT", QByteArray("\x01"
                                            "eng",
                                            4)
                                     + utf16(QStringLiteral("d")) + QByteArray(2, '\0')
                                     + utf16(QStringLiteral("\u0416"))));
}

TEST_F(Id3v2FramesTest, SimpleListSplitsAtSlash)
{
    // In a 2.3 tag several artists share one string with slashes between them. "A/B" is read as
    // two entries.
    open(tag(3, frame23("TPE1", iso("A/B"))));
    auto *f = Id3v2SimpleListFrame::Find(&c, fiLeadArtist);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->List(), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    f->SetList({QStringLiteral("A"), QStringLiteral("\u0416")});
    c.Commit();
    // On writing, the entries are joined again first and encoded afterwards, so there is a single
    // byte order mark for the whole string.
    expectFrames(frame23("TPE1", QByteArray("\x01", 1) + utf16(QStringLiteral("A/\u0416"))));
}

TEST_F(Id3v2FramesTest, OneCharacterGenreSurvives)
{
    // The literal is split because "\02" would be read as one octal escape and not as a zero byte
    // followed by the digit 2.
    open(tag(3, frame23("TCON", QByteArray("\0"
                                           "2",
                                           2))));
    auto *f = Id3v2SimpleListFrame::Find(&c, fiContentType);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->List(), QStringList({QStringLiteral("2")}));
    f->SetList({QStringLiteral("Rock"), QStringLiteral("2")});
    c.Commit();
    // Genres are not joined by slashes; each entry ends with a zero byte. That makes 1 + 5 + 2 = 8
    // bytes with the encoding byte.
    expectFrames(frame23("TCON", QByteArray("\0Rock\0"
                                            "2\0",
                                            8)));
}

TEST_F(Id3v2FramesTest, DatesAreConvertedTo24)
{
    open(tag(3, frame23("TYER", iso("1999")) + frame23("TDAT", iso("0512")) + frame23("TIME", iso("1330"))));
    // The change of version converts the frames in memory. Year, date and time are merged into one
    // recording time and then disappear as separate frames.
    c.SetVersion(ive2_4);
    auto *f = Id3v2TimestampFrame::Find(&c, fiRecordingTime);
    ASSERT_TRUE(f);
    // The 2.3 date is day before month, so 0512 is 5 December. The time 1330 has no seconds, and
    // they are filled in as 00.
    EXPECT_EQ(f->Text(), QStringLiteral("1999-12-05T13:30:00"));
    EXPECT_FALSE(c.HasFrame(fiYear));
    EXPECT_FALSE(c.HasFrame(fiDate));
    EXPECT_FALSE(c.HasFrame(fiTime));
    c.Commit();
    expectFrames(frame24("TDRC", iso("1999-12-05T13:30:00")));
    // And back.
    c.SetVersion(ive2_3);
    EXPECT_EQ(Id3v2NumberFrame::Find(&c, fiYear)->Text(), QStringLiteral("1999"));
    EXPECT_EQ(Id3v2TextFrame::Find(&c, fiDate)->Text(), QStringLiteral("0512"));
    EXPECT_EQ(Id3v2TextFrame::Find(&c, fiTime)->Text(), QStringLiteral("1330"));
}

TEST_F(Id3v2FramesTest, PictureTypeAbove20ReadsAsOther)
{
    // Picture type 0x19 is 25, above the highest known type 20. The literal is split after it
    // because the following "d" is a hex digit and would become part of the escape.
    open(tag(3, frame23("APIC", QByteArray("\0image/png\0\x19"
                                           "d\0PIX",
                                           17))));
    auto *f = Id3v2PictureFrame::Find(&c, ptOther);
    // Reading the type as "other" keeps the picture usable, with its MIME type, description and
    // data intact.
    ASSERT_TRUE(f);
    EXPECT_EQ(f->MIMEType(), QByteArray("image/png"));
    EXPECT_EQ(f->Description(), QStringLiteral("d"));
    EXPECT_EQ(f->Data(), QByteArray("PIX"));
}

TEST_F(Id3v2FramesTest, V22PictureKeepsItsImageFormat)
{
    // A 2.2 picture has a fixed three-letter image format where later versions have a MIME type
    // with a terminator.
    const QByteArray pic = frame22("PIC", QByteArray("\0PNG\x03"
                                                     "cover\0DATA",
                                                     15));
    open(tag(2, pic, 20));
    auto *f = Id3v2PictureFrame::Find(&c, ptCoverFront);
    ASSERT_TRUE(f);
    // The format PNG is translated to a MIME type for callers, and the commit below has to
    // translate it back to the same three letters.
    EXPECT_EQ(f->MIMEType(), QByteArray("image/png"));
    EXPECT_EQ(f->Description(), QStringLiteral("cover"));
    f->SetDescription(QStringLiteral("front"));
    c.Commit();
    expectFrames(frame22("PIC", QByteArray("\0PNG\x03"
                                           "front\0DATA",
                                           15)));
    c.Close();
    c.Open();
    EXPECT_EQ(Id3v2PictureFrame::Find(&c, ptCoverFront)->Description(), QStringLiteral("front"));
}

TEST_F(Id3v2FramesTest, PictureDescriptionLimit)
{
    open(QByteArray());
    auto *f = Id3v2PictureFrame::FindOrCreate(&c, ptCoverBack);
    f->SetData(QByteArray("x"));
    f->SetMIMEType("image/jpeg");
    // The description is limited to 64 characters; 70 make the check fail.
    const QString longText(70, QLatin1Char('d'));
    f->SetDescription(longText);
    EXPECT_EQ(errorOf([&] { f->CheckFrame(heRaise); }),
              QStringLiteral("Id3v2: Error in frame APIC (Id3v2APIC), '%1' is an invalid value. String is too long")
                  .arg(longText));
    EXPECT_TRUE(f->CheckFrame(heAutoCorrect));
    // The repair cuts the text to the limit and keeps its beginning, so the picture itself is not
    // lost.
    EXPECT_EQ(f->Description().size(), 64);
}

TEST_F(Id3v2FramesTest, PictureLink)
{
    open(QByteArray());
    auto *f = Id3v2PictureFrame::FindOrCreate(&c, ptCoverFront);
    // A picture can be a link instead of image data. Setting the URL also sets the MIME type to
    // "-->", which tells readers that the last field is an address.
    f->SetURL("http://x");
    c.Commit();
    expectFrames(frame24("APIC", QByteArray("\0-->\0\x03\0http://x", 15)));
}

TEST_F(Id3v2FramesTest, EveryFrameClassRoundTrips)
{
    // Written by us from values, read back, compared with hand-built bytes.
    open(QByteArray());
    // Set before any frame is created, so that all of them take their 2.3 form. A new tag would
    // otherwise become 2.4, with other frame IDs and sizes.
    c.SetWriteVersionAs(ifv2_3);
    // The key given to FindOrCreate is stored in the new frame. The owner "own" is not set again
    // below, yet it is expected in the written bytes; the same goes for the object description and
    // the e-mail address of the rating.
    auto *aenc = Id3v2AudioEncryptionFrame::FindOrCreate(&c, "own");
    aenc->SetPreviewStart(1);
    aenc->SetPreviewLength(2);
    aenc->SetData("E");
    auto *geob = Id3v2GeneralObjFrame::FindOrCreate(&c, QStringLiteral("desc"));
    geob->SetMIMEType("a/b");
    geob->SetFileName(QStringLiteral("f.bin"));
    geob->SetData("G");
    auto *ipls = Id3v2DoubleListFrame::FindOrCreate(&c, fiInvolvedPeople);
    // Each entry is written as name=value. In the tag it becomes two strings, "mix" and "Bob",
    // each with its own zero byte.
    ipls->SetList({QStringLiteral("mix=Bob")});
    Id3v2BinaryFrame::FindOrCreate(&c, fiCDID)->SetData("CD");
    auto *owne = Id3v2OwnershipFrame::FindOrCreate(&c);
    owne->SetPricePayed("USD1");
    // The date is stored as eight digits, 20010203.
    owne->SetDateOfPurch(QDate(2001, 2, 3));
    owne->SetSeller(QStringLiteral("s"));
    Id3v2PlayCounterFrame::FindOrCreate(&c)->SetCounter(7);
    auto *popm = Id3v2PopularimeterFrame::FindOrCreate(&c, "a@b");
    popm->SetRating(255);
    popm->SetCounter(3);
    Id3v2NumberFrame::FindOrCreate(&c, fiSongLen)->SetText(QStringLiteral("1234"));
    Id3v2TextFrame::FindOrCreate(&c, fiTrackNum)->SetText(QStringLiteral("3/12"));
    auto *user = Id3v2TermsOfUseFrame::FindOrCreate(&c);
    user->SetLanguage("eng");
    user->SetText(QStringLiteral("t"));
    Id3v2URLFrame::FindOrCreate(&c, fiWWWArtist)->SetURL("http://a");
    // User frames are looked up by position here, so index 0 in a tag without any creates the
    // first one.
    auto *txxx = Id3v2UserFrame::FindOrCreate(&c, 0);
    txxx->SetDescription(QStringLiteral("k"));
    txxx->SetValue(QStringLiteral("v"));
    auto *wxxx = Id3v2URLUserFrame::FindOrCreate(&c, 0);
    wxxx->SetDescription(QStringLiteral("k"));
    wxxx->SetURL("http://u");
    c.Commit();
    // The frames are expected in the order of their creation. Numbers have fixed widths: the
    // preview values take two bytes each, the counters four, all with the high byte first.
    const QByteArray expected = frame23("AENC", QByteArray("own\0\0\x01\0\x02"
                                                           "E",
                                                           9))
                                + frame23("GEOB", QByteArray("\0a/b\0f.bin\0desc\0G", 17))
                                + frame23("IPLS", QByteArray("\0mix\0Bob\0", 9)) + frame23("MCDI", "CD")
                                + frame23("OWNE", QByteArray("\0USD1\0"
                                                             "20010203s",
                                                             15))
                                + frame23("PCNT", QByteArray("\0\0\0\x07", 4))
                                + frame23("POPM", QByteArray("a@b\0\xFF\0\0\0\x03", 9)) + frame23("TLEN", iso("1234"))
                                + frame23("TRCK", iso("3/12")) + frame23("USER", QByteArray("\0engt", 5))
                                + frame23("WOAR", "http://a") + frame23("TXXX", QByteArray("\0k\0v", 4))
                                + frame23("WXXX", QByteArray("\0k\0http://u", 11));
    expectFrames(expected);

    // Read back: every value as set.
    c.Close();
    // From here on the values come from the file and no longer from the objects filled above. The
    // old frame pointers must not be used after Close.
    c.Open();
    EXPECT_EQ(c.FrameCount(), 13);
    EXPECT_EQ(Id3v2AudioEncryptionFrame::Find(&c, "own")->PreviewLength(), 2);
    EXPECT_EQ(Id3v2GeneralObjFrame::Find(&c, QStringLiteral("desc"))->FileName(), QStringLiteral("f.bin"));
    // Reading has to put the pair together again, so that the value "Bob" is found under entry 0.
    EXPECT_EQ(Id3v2DoubleListFrame::Find(&c, fiInvolvedPeople)->Values(0), QStringLiteral("Bob"));
    EXPECT_EQ(Id3v2BinaryFrame::Find(&c, fiCDID)->Data(), QByteArray("CD"));
    EXPECT_EQ(Id3v2OwnershipFrame::Find(&c)->DateOfPurch(), QDate(2001, 2, 3));
    EXPECT_EQ(Id3v2PlayCounterFrame::Find(&c)->Counter(), 7u);
    EXPECT_EQ(Id3v2PopularimeterFrame::Find(&c)->Rating(), 255);
    EXPECT_EQ(Id3v2NumberFrame::Find(&c, fiSongLen)->Value(), 1234u);
    EXPECT_EQ(Id3v2TermsOfUseFrame::Find(&c)->Text(), QStringLiteral("t"));
    EXPECT_EQ(Id3v2URLFrame::Find(&c, fiWWWArtist)->URL(), QByteArray("http://a"));
    EXPECT_EQ(Id3v2UserFrame::Find(&c, 0)->Value(), QStringLiteral("v"));
    EXPECT_EQ(Id3v2URLUserFrame::Find(&c, 0)->URL(), QByteArray("http://u"));
    // Unchanged frames go back byte for byte.
    c.Commit();
    expectFrames(expected);
}

TEST_F(Id3v2FramesTest, PlayCounterOfFiveBytesReadsZero)
{
    // The counter has five bytes where the class handles four. The value 5 is not taken over and 0
    // is reported, but the frame after it must still be found, so the odd length may not upset the
    // reading position.
    open(tag(3, frame23("PCNT", QByteArray("\0\0\0\0\x05", 5)) + frame23("TIT2", iso("t"))));
    EXPECT_EQ(Id3v2PlayCounterFrame::Find(&c)->Counter(), 0u);
    EXPECT_EQ(Id3v2TextFrame::Find(&c, fiTitle)->Text(), QStringLiteral("t"));
}

TEST_F(Id3v2FramesTest, TextChecks)
{
    open(QByteArray());
    c.SetWriteVersionAs(ifv2_3);
    // One row per check: a wrong value, what the repair leaves, and the reason given. Day 32 and
    // hour 24 are out of range, "/3" has no number before the slash, and "a" is no number at all.
    struct Case {
        Id3v2FrameID id;
        const char *bad;
        const char *fixed;
        const char *message;
    } cases[] = {
        {fiDate, "3212", "0101", "'3212' is an invalid date value.\r\nValue must be of format 'DDMM'"},
        {fiTime, "2460", "0000", "'2460' is an invalid time value.\r\nValue must be of format 'HHMM'"},
        {fiTrackNum, "/3", "", "'/3' is an invalid 'part in set' value"},
        {fiPartInSet, "a", "", "'a' is an invalid 'part in set' value"},
    };
    for (const Case &k : cases) {
        auto *f = Id3v2TextFrame::FindOrCreate(&c, k.id);
        f->SetText(QString::fromLatin1(k.bad));
        const QString expected = QStringLiteral("Id3v2: Error in frame %1 (%2), %3")
                                     .arg(QString::fromLatin1(f->FrameName()), f->Name(),
                                          QString::fromLatin1(k.message));
        // Throwing must leave the value alone, because the two checks after it work on the same
        // text: the first must still fail, the second must repair it.
        EXPECT_EQ(errorOf([&] { f->CheckFrame(heRaise); }), expected);
        EXPECT_FALSE(f->CheckFrame(heBoolean));
        EXPECT_TRUE(f->CheckFrame(heAutoCorrect));
        // Date and time are replaced by the smallest valid value, the part-in-set texts by
        // nothing.
        EXPECT_EQ(f->Text(), QString::fromLatin1(k.fixed));
    }
    auto *year = Id3v2NumberFrame::FindOrCreate(&c, fiYear);
    // The year frame holds four digits, so 12345 does not fit. It is repaired to 0, not shortened
    // to some other year.
    year->SetValue(12345);
    EXPECT_EQ(errorOf([&] { year->CheckFrame(heRaise); }),
              QStringLiteral("Id3v2: Error in frame TYER (Id3v2TYER), '12345' is an invalid value. Value is too big"));
    EXPECT_TRUE(year->CheckFrame(heAutoCorrect));
    EXPECT_EQ(year->Value(), 0u);
    auto *list = Id3v2SimpleListFrame::FindOrCreate(&c, fiComposer);
    // The slash separates entries in this kind of list, so one inside an entry would split it at
    // the next read. The repair removes the character and keeps the rest.
    list->SetList({QStringLiteral("a/b")});
    EXPECT_EQ(errorOf([&] { list->CheckFrame(heRaise); }),
              QStringLiteral("Id3v2: Error in frame TCOM (Id3v2TCOM), Invalid char '/' in string 'a/b' in list"));
    EXPECT_TRUE(list->CheckFrame(heAutoCorrect));
    EXPECT_EQ(list->List(), QStringList({QStringLiteral("ab")}));
    auto *lan = Id3v2SimpleListFrame::FindOrCreate(&c, fiLanguage);
    // The language list has no separator; it is cut into groups of three letters. The remaining
    // "fr" is too short for a code and is dropped.
    lan->SetText(QStringLiteral("engzzzfr"));
    EXPECT_EQ(lan->List(), QStringList({QStringLiteral("eng"), QStringLiteral("zzz")}));
    EXPECT_TRUE(lan->CheckFrame(heAutoCorrect));
    // "zzz" has three letters but is not a known language, so the repair replaces that entry and
    // keeps its place in the list.
    EXPECT_EQ(lan->List(), QStringList({QStringLiteral("eng"), QStringLiteral("XXX")}));
}

TEST_F(Id3v2FramesTest, TimestampText)
{
    open(QByteArray());
    auto *f = Id3v2TimestampFrame::FindOrCreate(&c, fiRecordingTime);
    f->SetText(QStringLiteral("2004"));
    // Missing parts of a date are filled with 01, while a missing time is left out entirely. The
    // text read back can therefore be longer than the text that was set.
    EXPECT_EQ(f->Text(), QStringLiteral("2004-01-01"));
    f->SetText(QStringLiteral("2004-03-04T05:06:07"));
    EXPECT_EQ(f->Text(), QStringLiteral("2004-03-04T05:06:07"));
    f->SetText(QStringLiteral("2004-03"));
    EXPECT_EQ(f->Text(), QStringLiteral("2004-03-01"));
}

TEST_F(Id3v2FramesTest, DuplicatesUnderCheckFrames)
{
    // The two comments differ in text but share language and description, and those two make them
    // duplicates.
    const QByteArray comm = frame23("COMM", QByteArray("\0engd\0one", 9));
    const QByteArray comm2 = frame23("COMM", QByteArray("\0engd\0two", 9));
    open(tag(3, comm + comm2));
    ASSERT_EQ(c.FrameCount(), 2);
    // The error names the second frame, whose object name ends in 2 to keep it apart from the
    // first.
    EXPECT_EQ(
        errorOf([&] { c.Frames().CheckFrames(heRaise); }),
        QStringLiteral("Id3v2: Error in frame COMM (Id3v2COMM2), Frame is a duplicate of another frame in the tag"));
    // This mode reports the duplicate but must not remove anything.
    EXPECT_FALSE(c.Frames().CheckFrames(heBoolean));
    EXPECT_EQ(c.FrameCount(), 2);
    EXPECT_TRUE(c.Frames().CheckFrames(heAutoCorrect));
    ASSERT_EQ(c.FrameCount(), 1);
    // The repair keeps the earlier frame and deletes the later one.
    EXPECT_EQ(static_cast<Id3v2ContentFrame *>(c.Frames()[0])->Text(), QStringLiteral("one"));
}

TEST_F(Id3v2FramesTest, AddingRulesAndIdentityErrors)
{
    open(QByteArray());
    c.AddFrame(fiTitle);
    // A tag may have one title, whereas comments may repeat; the two additions below must both
    // succeed.
    EXPECT_EQ(errorOf([&] { c.AddFrame(fiTitle); }), QStringLiteral("Id3v2: Tag already contains a 'TIT2' frame"));
    EXPECT_NO_THROW(c.AddFrame(fiComment));
    EXPECT_NO_THROW(c.AddFrame(fiComment));
    // The class is checked against the ID, although a title does exist in the tag. Handing it out
    // as the wrong class would make the caller use it as something it is not.
    EXPECT_EQ(errorOf([&] { Id3v2ContentFrame::FindOrCreate(&c, fiTitle); }),
              QStringLiteral("Frame class 'Id3v2ContentFrame' cannot be used to represent frame ID 'TIT2'"));
    EXPECT_EQ(errorOf([&] { Id3v2ContentFrame::FindOrCreate(nullptr, fiComment); }),
              QStringLiteral("The frame belongs to no tag"));
    // A frame object is bound to the IDs its class can represent. The title cannot be turned into
    // a comment, neither by ID nor by name.
    EXPECT_EQ(errorOf([&] { c.Frames()[0]->SetFrameID(fiComment); }),
              QStringLiteral("Id3v2: Frame ID 'COMM' not supported by this frame"));
    EXPECT_EQ(errorOf([&] { c.Frames()[0]->SetFrameName("COMM"); }),
              QStringLiteral("Id3v2: Frame ID string 'COMM' not supported by this frame"));
    EXPECT_EQ(errorOf([&] { c.Frames().FrameByID(fiAlbum); }), QStringLiteral("Id3v2: Frame not found"));
    // Such frames can be read and kept as raw bytes, but these flags cannot be set on a normal
    // frame, as its content would not match them.
    EXPECT_EQ(errorOf([&] { c.Frames()[0]->SetFlags({fhfIsCompressed}); }),
              QStringLiteral("Id3v2: A frame cannot be saved compressed"));
    EXPECT_EQ(errorOf([&] { c.Frames()[0]->SetFlags({fhfIsEncrypted}); }),
              QStringLiteral("Id3v2: A frame cannot be saved encrypted"));
    // The list holds the title and two comments, so index 2 is the second comment.
    EXPECT_EQ(c.Frames()[2]->Name(), QStringLiteral("Id3v2COMM2"));
    c.Close();
    // Closing ends all editing: adding a frame and committing both fail until the tag is opened
    // again.
    EXPECT_EQ(errorOf([&] { c.AddFrame(fiTitle); }), QStringLiteral("Id3v2: The tag is not open"));
    EXPECT_EQ(errorOf([&] { c.Commit(); }), QStringLiteral("Id3v2: The tag is not open"));
}

TEST_F(Id3v2FramesTest, UnknownFrameKeepsItsIdAndBytes)
{
    const QByteArray xyzw = frame23("XYZW", QByteArray("\x01\x02\x03", 3));
    open(tag(3, xyzw + frame23("TIT2", iso("a"))));
    ASSERT_EQ(c.FrameCount(), 2);
    EXPECT_EQ(c.Frames()[0]->FrameName(), QByteArray("XYZW"));
    // An ID without a class of its own is held as raw bytes, so changing its neighbour does not
    // damage it.
    EXPECT_EQ(c.Frames()[0]->FrameClass(), Id3v2FrameClass::Skip);
    Id3v2TextFrame::Find(&c, fiTitle)->SetText(QStringLiteral("b"));
    c.Commit();
    expectFrames(xyzw + frame23("TIT2", iso("b")));
}

TEST_F(Id3v2FramesTest, CompressedFrameIsKeptRawWithFlags)
{
    // Compression flag, 4-byte decompressed size, then data (the size counts those 4 bytes).
    const QByteArray compressed = QByteArray("TIT2", 4) + be32(7) + QByteArray("\x00\x80", 2) + be32(99) + "zzz";
    open(tag(3, compressed + frame23("TALB", iso("x"))));
    ASSERT_EQ(c.FrameCount(), 2);
    // The ID is a known text frame, but the content cannot be read as text while it is compressed.
    // The frame is therefore treated like an unknown one.
    EXPECT_EQ(c.Frames()[0]->FrameClass(), Id3v2FrameClass::Skip);
    Id3v2TextFrame::Find(&c, fiAlbum)->SetText(QStringLiteral("y"));
    c.Commit();
    // The flags and the size prefix must come back exactly, otherwise other readers could not
    // decompress the data.
    expectFrames(compressed + frame23("TALB", iso("y")));
}

TEST_F(Id3v2FramesTest, PaddingEndsTheFrames)
{
    open(tag(3, frame23("TIT2", iso("a")), 100));
    // The first zero byte where a frame ID should start marks padding. The reading stops there and
    // counts as complete.
    EXPECT_EQ(c.FrameCount(), 1);
    EXPECT_TRUE(c.ReadComplete());
}

TEST_F(Id3v2FramesTest, FrameBeyondTheTagEndsTheReading)
{
    const QByteArray first = frame23("TIT2", iso("a"));
    // This frame claims 500 bytes, more than the tag has left, so the place where the next frame
    // starts cannot be trusted.
    const QByteArray second = QByteArray("TALB", 4) + be32(500) + QByteArray(2, '\0') + "\0abc";
    open(tag(3, first + second + frame23("TPE2", iso("c"))));
    // The cut frame itself still appears in the list, with empty text, but the one behind it is
    // never reached.
    ASSERT_EQ(c.FrameCount(), 2);
    EXPECT_EQ(Id3v2TextFrame::Find(&c, fiTitle)->Text(), QStringLiteral("a"));
    EXPECT_TRUE(Id3v2TextFrame::Find(&c, fiAlbum)->Text().isEmpty());
    EXPECT_FALSE(c.ReadComplete());
    const QByteArray before = read(path);
    EXPECT_TRUE(errorOf([&] { c.Commit(); }).contains(QLatin1String("was not read completely")));
    EXPECT_EQ(read(path), before);
}

TEST_F(Id3v2FramesTest, PerFrameUnsynchronisationIn24)
{
    // Text "\xFF\xE0" stored unsynchronised as FF 00 E0 with the frame's flag.
    const QByteArray stored = QByteArray("\0\xFF\x00\xE0", 4);
    open(tag(4, frame24("TIT2", stored, 0x0002) + frame24("TALB", iso("a"))));
    EXPECT_EQ(Id3v2TextFrame::Find(&c, fiTitle)->Text(), QStringLiteral("\u00FF\u00E0"));
    Id3v2TextFrame::Find(&c, fiAlbum)->SetText(QStringLiteral("b"));
    c.Commit();
    // The title was not touched, so its stored bytes go back as they were, without a data length
    // being added.
    expectFrames(frame24("TIT2", stored, 0x0002) + frame24("TALB", iso("b")));
    // A changed frame with the flag is written unsynchronised with its data length.
    Id3v2TextFrame::Find(&c, fiTitle)->SetText(QStringLiteral("\u00FF\u00E1"));
    c.Commit();
    // For the changed title the length is that of the plain data: encoding byte, FF and E1 make 3,
    // although four bytes are stored. Flag value 3 combines the unsynchronisation bit 2 with the
    // data length bit 1.
    expectFrames(frame24("TIT2", syncsafe(3) + QByteArray("\0\xFF\x00\xE1", 4), 0x0003) + frame24("TALB", iso("b")));
}

TEST_F(Id3v2FramesTest, WholeTagUnsynchronisationIn23)
{
    const QByteArray frames = frame23("TIT2", QByteArray("\0\xFF\xE0", 3));
    const QByteArray body = ID3ApplyUnsync(frames);
    // In 2.3 the scheme covers everything after the header, frame headers included, and bit 0x80
    // of the header announces it. The size field counts the bytes as stored, after the zeros were
    // inserted.
    open(header(3, quint32(body.size() + 10), 0x80) + body + QByteArray(10, '\0'));
    EXPECT_EQ(Id3v2TextFrame::Find(&c, fiTitle)->Text(), QStringLiteral("\u00FF\u00E0"));
    Id3v2TextFrame::Find(&c, fiTitle)->SetText(QStringLiteral("\u00FF\u00E1"));
    c.Commit();
    const QByteArray written = c.LastWrittenTag();
    EXPECT_EQ(quint8(written[5]), 0x80);
    // The inserted bytes have to be taken out before offsets make sense. The frame then has 10 + 3
    // = 13 bytes.
    EXPECT_EQ(ID3RemoveUnsync(written.mid(10)).left(13), frame23("TIT2", QByteArray("\0\xFF\xE1", 3)));
    // Checks the stored form as well: a header flag without the zero byte after FF would make
    // other readers lose data.
    EXPECT_TRUE(written.mid(10).contains(QByteArray("\xFF\x00\xE1", 3)));
}

TEST_F(Id3v2FramesTest, PicturesAreDecodedFromMemory)
{
    open(QByteArray());
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    auto *f = Id3v2PictureFrame::FindOrCreate(&c, ptCoverFront);
    // The image is encoded in the given format and the MIME type is set to match, so the caller
    // need not set it.
    ASSERT_TRUE(f->AssignFrom(image, "PNG"));
    EXPECT_EQ(f->MIMEType(), QByteArray("image/png"));
    QImage back;
    ASSERT_TRUE(f->AssignTo(back));
    EXPECT_EQ(back.size(), QSize(3, 2));
    f->SetData(QByteArray());
    f->SetURL("http://x");
    // A frame that is just a link has no image bytes to decode. The result is false, not an
    // exception.
    EXPECT_FALSE(f->AssignTo(back));
}

TEST_F(Id3v2FramesTest, CompressedAndEncryptedFramesOf24StayAsTheyAre)
{
    // Group byte, encryption method, data length indicator, then the stored bytes.
    const QByteArray encrypted = QByteArray("COMM", 4) + syncsafe(9) + QByteArray("\x00\x45", 2)
                                 + QByteArray("\x07\x80", 2) + syncsafe(40) + "abc";
    open(tag(4, encrypted + frame24("TIT2", iso("t")), 20));
    ASSERT_EQ(c.FrameCount(), 2);
    EXPECT_EQ(c.Frames()[0]->FrameClass(), Id3v2FrameClass::Skip);
    // The frame carries the ID of a comment but is held raw, so a search for a comment frame must
    // not return it as one.
    EXPECT_FALSE(Id3v2ContentFrame::Find(&c, fiComment));
    Id3v2TextFrame::Find(&c, fiTitle)->SetText(QStringLiteral("u"));
    c.Commit();
    expectFrames(encrypted + frame24("TIT2", iso("u")));
}
