/*
 * Checks the byte-level layer under the ID3v2 tag code: text, number and date coding in
 * Id3v2Stream, unsynchronisation, and the lookup of frame IDs and languages. Text tests load or
 * create a stream, allow the encodings of a tag version, usually choose a source encoding and then
 * read inside a frame opened with BeginReadFrame, or write and compare the bytes. The frame's size
 * limits what a read may take. Failures are compared by message through errorOf.
 */
#include "id3v2_test_bytes.h"

#include "tags/id3v2_stream.h"
#include "tags/id3v2_terms.h"

#include <gtest/gtest.h>

#include <QBuffer>

using id3t::errorOf;

namespace {

// Reading starts at byte 0 of the data, so the tests need no Seek before the first read.
Id3v2Stream streamOf(const QByteArray &data)
{
    Id3v2Stream s;
    s.SetData(data);
    return s;
}

} // namespace

TEST(Id3v2Stream, Utf16ByteOrderMarksReadTheSameText)
{
    // The literal is split after the mark because a hex escape takes in all hex digits that
    // follow, and the A would become part of \xFE.
    for (const QByteArray &data : {QByteArray("\xFF\xFE"
                                              "A\0b\0",
                                              6),
                                   QByteArray("\xFE\xFF\0A\0b", 6)}) {
        Id3v2Stream s = streamOf(data);
        s.InitAllowedEncodings(ive2_3, ifeAuto);
        s.SetSourceEncoding(ienUTF_16);
        s.BeginReadFrame(6);
        QString text;
        // The returned count includes the mark: 2 bytes for it and 4 for the two letters.
        EXPECT_EQ(s.ReadStringEnc(text), 6);
        EXPECT_EQ(text, QStringLiteral("Ab"));
        s.EndReadFrame();
    }
}

TEST(Id3v2Stream, Utf16WithoutMarkReadsEmptyAndConsumesTwoBytes)
{
    Id3v2Stream s = streamOf(QByteArray("A\0b\0", 4));
    s.InitAllowedEncodings(ive2_3, ifeAuto);
    s.SetSourceEncoding(ienUTF_16);
    s.BeginReadFrame(4);
    QString text;
    // The first two bytes are taken as the mark even though they are none. The text is then empty
    // and the b stays unread.
    EXPECT_EQ(s.ReadStringEnc(text), 2);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(s.Position(), 2);
}

// Where a UTF-16 text ends: at its terminator (consumed), at the frame's end, or before a last odd
// byte; a second text starts after the first one's terminator.
TEST(Id3v2Stream, Utf16TextsEndAtTerminatorFrameEndOrLastOddByte)
{
    struct Case {
        QByteArray data;
        Id3v2Encoding encoding;
        QString text;
        // Serves as both the expected return value and the expected stream position, which agree
        // because reading starts at 0.
        qint64 position;
    };
    // In the first case the mark takes 2 bytes, the letters 4 and the terminator 2, so the
    // position is 8 and x is left for the next text. In the third, 7 bytes hold one odd byte at
    // the end, so reading stops at 6. The bytes 3D D8 00 DE are the surrogate pair D83D DE00, one
    // character beyond U+FFFF.
    const Case cases[] = {
        {QByteArray("\xFF\xFE"
                    "A\0b\0\0\0x\0",
                    10),
         ienUTF_16, QStringLiteral("Ab"), 8},
        {QByteArray("\xFF\xFE"
                    "A\0b\0",
                    6),
         ienUTF_16, QStringLiteral("Ab"), 6},
        {QByteArray("\xFF\xFE"
                    "A\0b\0c",
                    7),
         ienUTF_16, QStringLiteral("Ab"), 6},
        {QByteArray("\xFF\xFE"
                    "\0\0A\0",
                    6),
         ienUTF_16, QString(), 4},
        {QByteArray("\xFF\xFE", 2), ienUTF_16, QString(), 2},
        {QByteArray("\xFE\xFF"
                    "\x04\x10\0\0",
                    6),
         ienUTF_16, QStringLiteral("\u0410"), 6},
        {QByteArray("\xFF\xFE"
                    "=\xD8\0\xDE",
                    6),
         ienUTF_16, QStringLiteral("\U0001F600"), 6},
        {QByteArray("\0A\0b\0\0\0c", 8), ienUTF_16BE, QStringLiteral("Ab"), 6},
        {QByteArray("\0A\0", 3), ienUTF_16BE, QStringLiteral("A"), 2},
        {QByteArray("\0", 1), ienUTF_16BE, QString(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.data.toHex().toStdString());
        Id3v2Stream s = streamOf(c.data);
        // Version 2.4 is used because UTF-16BE is not among the encodings of the older versions.
        s.InitAllowedEncodings(ive2_4, ifeAuto);
        s.SetSourceEncoding(c.encoding);
        s.BeginReadFrame(c.data.size());
        QString text;
        EXPECT_EQ(s.ReadStringEnc(text), c.position);
        EXPECT_EQ(text, c.text);
        // QString compares null and empty as equal, so this is checked apart: a text without
        // characters must come back null.
        EXPECT_EQ(text.isNull(), c.text.isNull());
        EXPECT_EQ(s.Position(), c.position);
    }
}

TEST(Id3v2Stream, StringWithoutTerminatorEndsAtFrameEnd)
{
    Id3v2Stream s = streamOf(QByteArray("abcdef"));
    s.InitAllowedEncodings(ive2_3, ifeAuto);
    // The frame ends before the data does, so e and f must not be read.
    s.BeginReadFrame(4);
    QString text;
    EXPECT_EQ(s.ReadStringEnc(text), 4);
    EXPECT_EQ(text, QStringLiteral("abcd"));
    EXPECT_EQ(s.Position(), 4);
}

TEST(Id3v2Stream, Latin1TextIsDecodedAsUtf8WhenValidElseWindows1252)
{
    // C3 A9 is valid UTF-8 and gives one letter. A lone E9 is not, so it is read as Windows-1252,
    // where it is the same letter.
    EXPECT_EQ(ID3DecodeAnsi(QByteArray("caf\xC3\xA9")), QStringLiteral("caf\u00E9"));
    EXPECT_EQ(ID3DecodeAnsi(QByteArray("caf\xE9")), QStringLiteral("caf\u00E9"));
    EXPECT_EQ(ID3DecodeAnsi(QByteArray("\x80")), QStringLiteral("\u20AC"));
    // The euro sign has a Windows-1252 byte, 80, as decoded above, and still has to be written as
    // Unicode.
    EXPECT_TRUE(ID3NeedsUnicode(QStringLiteral("\u20AC")));
    EXPECT_TRUE(ID3NeedsUnicode(QStringLiteral("\u00C3\u00A9"))); // would read back as one letter
    EXPECT_FALSE(ID3NeedsUnicode(QStringLiteral("caf\u00E9")));
}

TEST(Id3v2Stream, ForcedUtf8In23IsWrittenAsUtf16WithMark)
{
    Id3v2Stream s;
    s.InitAllowedEncodings(ive2_3, ifeUTF_8);
    // Version 2.3 has no UTF-8, so forcing it leaves UTF-16 as the one allowed encoding, and the
    // UTF-8 source is converted to that.
    EXPECT_TRUE(s.AllowedEncodings() == Id3v2Encodings({ienUTF_16}));
    s.SetSourceEncoding(ienUTF_8);
    EXPECT_EQ(s.DestEncoding(), ienUTF_16);
    s.WriteStringEnc(QStringLiteral("Hi"));
    s.WriteTerminatorEnc();
    // Mark, two letters and a two-byte terminator: 2 + 4 + 2 = 8 bytes.
    EXPECT_EQ(s.Data(), QByteArray("\xFF\xFEH\0i\0\0\0", 8));
}

TEST(Id3v2Stream, AllowedEncodingsByVersion)
{
    Id3v2Stream s;
    s.InitAllowedEncodings(ive2_4, ifeAuto);
    EXPECT_TRUE(s.AllowedEncodings() == Id3v2Encodings({ienISO_8859_1, ienUTF_16, ienUTF_16BE, ienUTF_8}));
    s.SetSourceEncoding(ienUTF_16BE);
    EXPECT_EQ(s.DestEncoding(), ienUTF_16BE);
    // The source encoding is still UTF-16BE from above; only the allowed set changes, and the
    // destination has to follow it.
    s.InitAllowedEncodings(ive2_2, ifeDontCare);
    EXPECT_EQ(s.DestEncoding(), ienUTF_16); // UTF-16BE not allowed: first allowed in the order UTF-16 ...
    EXPECT_EQ(errorOf([&] { s.InitAllowedEncodings(iveHigherThan2_4, ifeAuto); }), QStringLiteral("Unknown version"));
}

TEST(Id3v2Stream, StringWritersAndSizes)
{
    // The second letter does not exist in ISO-8859-1, where it has to become a question mark.
    const QString text = QStringLiteral("A\u0100");
    struct Case {
        Id3v2Encoding enc;
        QByteArray bytes;
    } cases[] = {
        {ienUTF_16, QByteArray("\xFF\xFE"
                               "A\0\x00\x01",
                               6)},
        {ienUTF_16BE, QByteArray("\0A\x01\x00", 4)},
        {ienUTF_8, QByteArray("A\xC4\x80")},
        {ienISO_8859_1, QByteArray("A?")},
    };
    for (const Case &c : cases) {
        Id3v2Stream s;
        s.InitAllowedEncodings(ive2_4, ifeAuto);
        s.SetSourceEncoding(c.enc);
        EXPECT_EQ(s.WriteStringEnc(text), c.bytes.size());
        EXPECT_EQ(s.Data(), c.bytes);
        // The size computed in advance must equal the bytes written, mark included, because a
        // frame whose declared size differs from its content is an error in EndWriteFrame.
        EXPECT_EQ(Id3v2Stream::StringSize(text, c.enc), c.bytes.size());
    }
}

TEST(Id3v2Stream, UserStringReadsSecondOnlyWhenBytesRemain)
{
    Id3v2Stream s = streamOf(QByteArray("desc\0", 5));
    s.InitAllowedEncodings(ive2_3, ifeAuto);
    s.BeginReadFrame(5);
    QString a, b = QStringLiteral("x");
    // The first text uses up all 5 bytes including its terminator. The second must then be
    // emptied, not left at its old value x.
    s.ReadUserString(a, b);
    EXPECT_EQ(a, QStringLiteral("desc"));
    EXPECT_TRUE(b.isEmpty());
}

TEST(Id3v2Stream, NumbersAndSyncSafeIntegers)
{
    Id3v2Stream s;
    s.WriteFixedNumber(0x01020304);
    s.WriteFixedNumber3(0x050607);
    s.WriteSyncSafeInteger(quint32(0x0FFFFFFF));
    s.WriteSyncSafeInteger(quint64(0x7FFFFFFFFULL), 5);
    // Plain numbers are big-endian, 4 and 3 bytes long. Sync-safe ones carry 7 bits per byte, so
    // 28 bits fill 4 bytes and 35 bits fill 5, each byte 7F. Together that is 4 + 3 + 4 + 5 = 16
    // bytes.
    EXPECT_EQ(s.Data(), QByteArray("\x01\x02\x03\x04\x05\x06\x07\x7F\x7F\x7F\x7F\x7F\x7F\x7F\x7F\x7F", 16));
    s.Seek(0);
    quint32 a = 0, b = 0, c = 0;
    quint64 d = 0;
    s.ReadFixedNumber(a);
    s.ReadFixedNumber3(b);
    s.ReadSyncSafeInteger(c);
    s.ReadSyncSafeInteger(d, 5);
    EXPECT_EQ(a, 0x01020304u);
    EXPECT_EQ(b, 0x050607u);
    EXPECT_EQ(c, 0x0FFFFFFFu);
    EXPECT_EQ(d, 0x7FFFFFFFFULL);
    // This value needs 25 bits, one more than three bytes hold. It is refused, not truncated.
    EXPECT_EQ(errorOf([&] { s.WriteFixedNumber3(0x1000000); }), QStringLiteral("Cannot write value in v2.2; too big"));
}

TEST(Id3v2Stream, CounterNeedsExactlyFourBytes)
{
    Id3v2Stream s = streamOf(QByteArray("\0\0\0\x05\x01", 5));
    // A start value other than 0 shows that the failed read below really resets it.
    quint32 v = 99;
    EXPECT_EQ(errorOf([&] { s.ReadNumber(v); }), QStringLiteral("Not reading frame"));
    s.BeginReadFrame(5);
    // With 5 bytes in the frame nothing is read. Taking the first four would have given 5.
    EXPECT_EQ(s.ReadNumber(v), 0);
    EXPECT_EQ(v, 0u);
    s.EndReadFrame();
    // EndReadFrame moves to the end of the frame even though its content was not consumed.
    EXPECT_EQ(s.Position(), 5);
}

TEST(Id3v2Stream, DatesAndLanguages)
{
    Id3v2Stream s = streamOf(QByteArray("20240229x"));
    s.BeginReadFrame(9);
    QDate d;
    EXPECT_EQ(s.ReadDate(d), 8);
    EXPECT_EQ(d, QDate(2024, 2, 29));
    // One byte is left in the frame, too few for a date: nothing is consumed and the earlier date
    // is replaced by an invalid one.
    EXPECT_EQ(s.ReadDate(d), 0);
    EXPECT_FALSE(d.isValid());
    s.EndReadFrame();
    Id3v2Stream w;
    w.WriteDate(QDate(1999, 1, 5));
    EXPECT_EQ(w.Data(), QByteArray("19990105"));
    // A wrong length is an error when writing, but when reading, as below, too few bytes just give
    // an empty language.
    EXPECT_EQ(errorOf([&] { w.WriteLanguage("en"); }), QStringLiteral("Language is not of length 3"));
    Id3v2Stream r = streamOf(QByteArray("en"));
    QByteArray lang = "x";
    r.ReadLanguage(lang);
    EXPECT_TRUE(lang.isEmpty());
}

TEST(Id3v2Stream, PaddingOfZeroWritesNothing)
{
    Id3v2Stream s;
    s.WritePadding(0);
    EXPECT_EQ(s.Size(), 0);
    s.WritePadding(3);
    EXPECT_EQ(s.Data(), QByteArray(3, '\0'));
}

TEST(Id3v2Stream, FrameBracketErrors)
{
    Id3v2Stream s = streamOf(QByteArray(10, 'a'));
    // The name is put in front of this stream's messages. The stream w below has none, so its
    // messages come without a prefix.
    s.SetErrorName(QStringLiteral("Id3v2"));
    EXPECT_EQ(errorOf([&] { s.EndReadFrame(); }), QStringLiteral("Id3v2: Not reading frame"));
    EXPECT_EQ(errorOf([&] { s.EndWriteFrame(); }), QStringLiteral("Id3v2: Not writing frame"));
    s.BeginReadFrame(4);
    EXPECT_EQ(errorOf([&] { s.BeginWriteFrame(4); }), QStringLiteral("Id3v2: Already reading/writing frame"));
    EXPECT_TRUE(s.CanRead(4));
    // The stream still has 10 bytes, but the frame allows only 4.
    EXPECT_FALSE(s.CanRead(5));
    EXPECT_TRUE(s.InFrame(3));
    // Positions 0 to 3 lie in the frame; 4 is the first one behind it.
    EXPECT_FALSE(s.InFrame(4));
    s.EndReadFrame();
    EXPECT_EQ(s.Position(), 4);
    Id3v2Stream w;
    w.BeginWriteFrame(3);
    EXPECT_EQ(errorOf([&] { w.CanRead(1); }), QStringLiteral("Cannot call CanRead while writing"));
    w.Write("ab", 2);
    // Three bytes were announced and two written, which would shift whatever is read after this
    // frame.
    EXPECT_EQ(errorOf([&] { w.EndWriteFrame(); }),
              QStringLiteral("Frame size differs from actually amount of data written"));
}

TEST(Id3v2Stream, EncodingByte)
{
    Id3v2Stream s = streamOf(QByteArray("\x01\x04", 2));
    s.InitAllowedEncodings(ive2_3, ifeAuto);
    Id3v2Encoding e;
    s.ReadEnc(e);
    EXPECT_EQ(e, ienUTF_16);
    // Version 2.3 knows the encoding bytes 0 and 1, and no version goes beyond 3, so 4 is refused.
    EXPECT_EQ(errorOf([&] { s.ReadEnc(e); }), QStringLiteral("Unknown encoding"));
    // C3 must be followed by a byte from 80 to BF, and the parenthesis is 28. Text declared as
    // UTF-8 gets no fallback to Windows-1252, unlike ID3DecodeAnsi.
    Id3v2Stream bad = streamOf(QByteArray("\xC3(", 2));
    bad.InitAllowedEncodings(ive2_4, ifeAuto);
    bad.SetSourceEncoding(ienUTF_8);
    QString text;
    EXPECT_FALSE(errorOf([&] { bad.ReadStringEnc(text); }).isEmpty());
}

TEST(Id3v2Unsync, InsertsAndRemovesZeroBytes)
{
    // A zero goes in after FF when the next byte is E0 or above, which would look like an MPEG
    // sync, or is 00, which would otherwise be lost on removal. FF 41 needs nothing.
    EXPECT_EQ(ID3ApplyUnsync(QByteArray("\xFF\xE0", 2)), QByteArray("\xFF\x00\xE0", 3));
    EXPECT_EQ(ID3ApplyUnsync(QByteArray("\xFF\x41", 2)), QByteArray("\xFF\x41", 2));
    EXPECT_EQ(ID3ApplyUnsync(QByteArray("\xFF\x00", 2)), QByteArray("\xFF\x00\x00", 3));
    // Covers both cases in a row, and FF followed by FF: three zeros are inserted, and removing
    // them must give back the 7 bytes.
    const QByteArray data("\xFF\x00\xFF\xE0\xFF\xFF\x12", 7);
    EXPECT_EQ(ID3RemoveUnsync(ID3ApplyUnsync(data)), data);
}

TEST(Id3v2Unsync, StateCarriesAcrossChunks)
{
    // The FF ends the first 61,440-byte read chunk and the 30,720-byte write chunk.
    QByteArray data(61440 + 2, 'a');
    data[61439] = char(0xFF);
    data[61440] = char(0x00);
    data[30719] = char(0xFF);
    data[30720] = char(0xE5);
    const QByteArray applied = ID3ApplyUnsync(data);
    // One zero for FF 00 and one for FF E5. An FF forgotten at a chunk's end would lose one of
    // them.
    EXPECT_EQ(applied.size(), data.size() + 2);
    EXPECT_EQ(ID3RemoveUnsync(applied), data);
    QByteArray removed = ID3RemoveUnsync(data);
    // Only the zero at 61440 goes. The FF at 30719 is followed by E5, so there is nothing to
    // remove.
    EXPECT_EQ(removed.size(), data.size() - 1);
}

TEST(Id3v2Unsync, ShortSourceIsAnError)
{
    QByteArray data("\x01\x02", 2);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    Id3v2Stream dest;
    // Five bytes are asked for and two exist: this must fail, not return a shorter result.
    EXPECT_EQ(errorOf([&] { RemoveUnsync(buffer, dest, 5); }), QStringLiteral("Could not read data from stream"));
}

TEST(Id3v2Terms, FrameIdTexts)
{
    EXPECT_EQ(StringToFrameID("TIT2"), fiTitle);
    EXPECT_EQ(StringToFrameID("TT2"), fiTitle);
    // A well-formed but unknown ID is told apart from a malformed one: lower case and a length of
    // two are errors, while zeros or an empty text mean that padding was reached.
    EXPECT_EQ(StringToFrameID("ZZZZ"), fiUnknownFrame);
    EXPECT_EQ(StringToFrameID("tit2"), fiErrorFrame);
    EXPECT_EQ(StringToFrameID("TIT"), fiUnknownFrame);
    EXPECT_EQ(StringToFrameID(QByteArray(4, '\0')), fiPaddingFrame);
    EXPECT_EQ(StringToFrameID(QByteArray(3, '\0')), fiPaddingFrame);
    EXPECT_EQ(StringToFrameID(""), fiPaddingFrame);
    EXPECT_EQ(StringToFrameID("TI"), fiErrorFrame);
    EXPECT_EQ(FrameIDToString(fiSetSubTitle, 3), QByteArray("TSS"));
    EXPECT_EQ(FrameIDToString(fiSetSubTitle, 4), QByteArray("TSST"));
    EXPECT_EQ(FrameIDToString(fiMetaCrypto, 3), QByteArray("CRM"));
    // CRM exists only with three letters and the mood frame only with four. The missing form comes
    // back as zeros, which StringToFrameID would read as padding.
    EXPECT_EQ(FrameIDToString(fiMetaCrypto, 4), QByteArray(4, '\0'));
    EXPECT_EQ(FrameIDToString(fiMood, 3), QByteArray(3, '\0'));
    EXPECT_EQ(FrameIDToString(fiTitleSortOrder, 4), QByteArray("TSOT"));
    EXPECT_EQ(errorOf([] { FrameIDToString(fiTitle, 5); }), QStringLiteral("Frame ID size can only be 3 or 4"));
}

TEST(Id3v2Terms, Languages)
{
    EXPECT_TRUE(IsValidLanguageCode(QStringLiteral("ENG")));
    EXPECT_TRUE(IsValidLanguageCode(QStringLiteral("eng")));
    EXPECT_TRUE(IsValidLanguageCode(QStringLiteral("Eng")));
    EXPECT_FALSE(IsValidLanguageCode(QStringLiteral("en")));
    EXPECT_EQ(ISO_639_2CodeAt(0), QStringLiteral("aar"));
    // Name and code lookups must give the same index, since both refer to one table.
    EXPECT_EQ(ISO_639_2NameToIndex(QStringLiteral("Albanian")), ISO_639_2CodeToIndex(QStringLiteral("alb")));
    EXPECT_GE(ISO_639_2CodeToIndex(QStringLiteral("mul")), 0);
    // qaa is in the range ISO 639-2 reserves for local use and has no entry in the table, hence
    // -1.
    EXPECT_EQ(ISO_639_2CodeToIndex(QStringLiteral("qaa")), -1);
}
