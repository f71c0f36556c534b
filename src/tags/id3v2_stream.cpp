/*
 * Holds an ID3v2 tag as one byte array with a cursor and turns its bytes into typed values and
 * back. Frame code brackets its work with a begin and an end call; while a frame is being read,
 * ReadLimit stops ReadBytes and the string readers at the frame's declared end. Strings are
 * decoded with the source encoding and written with the destination encoding, which is picked from
 * the set that InitAllowedEncodings permits for the tag version. Bad data is reported by
 * exceptions through ID3Error. The unsynchronisation transforms copy in chunks from a device or
 * another stream into a destination stream.
 */
#include "tags/id3v2_stream.h"

#include "platform/textcodec.h"

#include <QIODevice>

#include <algorithm>
#include <functional>

// Without a reason the bare message serves as one, while the main text gains the controller name:
// "Tag" and "Not reading frame" give "Tag: Not reading frame". A reason that is empty but not null
// is passed on as it is.
void ID3Error(const QString &message, const QString &controllerName, const QString &reason)
{
    const QString why = reason.isNull() ? message : reason;
    if (controllerName.isEmpty())
        throw Id3v2Error(message, why);
    throw Id3v2Error(QStringLiteral("%1: %2").arg(controllerName, message), why);
}

void ID3Assert(const char *message)
{
    throw std::logic_error(message);
}

// Major 0, the initial value in Id3v2Header, lands below 2.2, and majors above 4 have a value of
// their own, so nothing here throws.
Id3v2Version ID3MajorToVersion(quint8 major)
{
    switch (major) {
    case 0:
    case 1:
        return iveLowerThan2_2;
    case 2:
        return ive2_2;
    case 3:
        return ive2_3;
    case 4:
        return ive2_4;
    default:
        return iveHigherThan2_4;
    }
}

Id3v2Version ID3ForceToVersion(Id3v2ForceVersion v)
{
    switch (v) {
    case ifv2_2:
        return ive2_2;
    case ifv2_3:
        return ive2_3;
    case ifv2_4:
        return ive2_4;
    default:
        ID3Error(QStringLiteral("Unknown version"));
    }
}

Id3v2Encoding ID3ForceToEncoding(Id3v2ForceEncoding e)
{
    switch (e) {
    case ifeISO_8859_1:
        return ienISO_8859_1;
    case ifeUTF_16:
        return ienUTF_16;
    case ifeUTF_16BE:
        return ienUTF_16BE;
    case ifeUTF_8:
        return ienUTF_8;
    default:
        return ienISO_8859_1;
    }
}

// ---------------------------------------------------------------------------------------------
// 8-bit text

QString ID3DecodeAnsi(const QByteArray &bytes)
{
    return TextCodec::decode8Bit(bytes);
}

QByteArray ID3EncodeLatin1(const QString &text)
{
    // One byte per UTF-16 unit, which is what StringSize counts for ISO-8859-1; a character
    // outside the basic plane therefore becomes two question marks.
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        ushort u = text[i].unicode();
        out[i] = u < 256 ? char(u) : '?';
    }
    return out;
}

bool ID3NeedsUnicode(const QString &text)
{
    bool high = false;
    for (QChar c : text) {
        ushort u = c.unicode();
        // 0x80 to 0x9F exist in Latin-1, but an 8-bit read takes such bytes as Windows-1252, so
        // the text would change on the way back.
        if (u >= 256 || (u >= 0x80 && u < 0xA0))
            return true;
        // Pure ASCII skips the UTF-8 test below. "Ã©" is the bytes C3 A9, which read back as "é",
        // so it needs Unicode, while a lone "é" (E9) does not.
        if (u >= 0x80)
            high = true;
    }
    // Latin-1 bytes that happen to form UTF-8 would read back as other text.
    return high && TextCodec::isValidUtf8(ID3EncodeLatin1(text));
}

// ---------------------------------------------------------------------------------------------
// Plain stream operations

void Id3v2Stream::Error(const QString &message) const
{
    ID3Error(message, m_errorName);
}

void Id3v2Stream::Clear()
{
    m_data.clear();
    m_position = 0;
    // Encodings and the error name survive, so a cleared stream keeps the set-up of
    // InitAllowedEncodings.
    m_readingFrame = m_writingFrame = false;
    m_startPosition = m_currentFrameSize = 0;
}

void Id3v2Stream::SetData(const QByteArray &data)
{
    m_data = data;
    m_position = 0;
}

qint64 Id3v2Stream::Read(char *buffer, qint64 count)
{
    // Bounded by the data only, not by the current frame; a position at the end or a negative
    // count gives 0.
    qint64 n = qBound<qint64>(0, qMin(count, m_data.size() - m_position), m_data.size());
    if (n > 0) {
        std::copy_n(m_data.constData() + m_position, n, buffer);
        m_position += n;
    }
    return n;
}

QByteArray Id3v2Stream::ReadBytes(qint64 count)
{
    // A request that runs past the frame or data end is cut short, not refused, so callers compare
    // the returned size with what they asked for.
    qint64 n = qMax<qint64>(0, qMin(count, ReadLimit() - m_position));
    QByteArray out = m_data.mid(m_position, n);
    m_position += out.size();
    return out;
}

void Id3v2Stream::Write(const char *buffer, qint64 count)
{
    if (count <= 0)
        return;
    // Grows only by the part beyond the end: with 10 bytes held and position 8, writing 4
    // overwrites two and leaves 12. Bytes after the written range stay.
    if (m_position + count > m_data.size())
        m_data.resize(m_position + count);
    std::copy_n(buffer, count, m_data.data() + m_position);
    m_position += count;
}

void Id3v2Stream::Truncate(qint64 size)
{
    m_data.truncate(size);
    m_position = qMin(m_position, size);
}

qint64 Id3v2Stream::ReadLimit() const
{
    if (m_readingFrame)
        return qMin<qint64>(m_data.size(), qint64(m_startPosition) + m_currentFrameSize);
    return m_data.size();
}

// ---------------------------------------------------------------------------------------------
// Frame bracketing

void Id3v2Stream::BeginReadFrame(qint32 AFrameSize)
{
    // Frames do not nest, as one start and one size serve both directions. The size counts from
    // the current position, so whatever precedes the body must be consumed first.
    if (m_readingFrame || m_writingFrame)
        Error(QStringLiteral("Already reading/writing frame"));
    m_readingFrame = true;
    m_startPosition = qint32(m_position);
    m_currentFrameSize = AFrameSize;
}

void Id3v2Stream::BeginWriteFrame(qint32 AFrameSize)
{
    if (m_readingFrame || m_writingFrame)
        Error(QStringLiteral("Already reading/writing frame"));
    m_writingFrame = true;
    m_startPosition = qint32(m_position);
    m_currentFrameSize = AFrameSize;
}

void Id3v2Stream::EndReadFrame()
{
    if (!m_readingFrame)
        Error(QStringLiteral("Not reading frame"));
    m_readingFrame = false;
    // Jumps to the declared end however much was parsed, so unread trailing bytes cannot shift the
    // next frame; Seek clamps the target to the data.
    Seek(qint64(m_startPosition) + m_currentFrameSize);
}

void Id3v2Stream::EndWriteFrame()
{
    if (!m_writingFrame)
        Error(QStringLiteral("Not writing frame"));
    // Cleared before the check, so the stream is out of the frame even when the size error is
    // thrown.
    m_writingFrame = false;
    // The size announced to BeginWriteFrame must equal the bytes written exactly, so size
    // calculations and writers have to change together.
    qint64 written = m_position - m_startPosition;
    if (written != m_currentFrameSize)
        Error(QStringLiteral("Frame size differs from actually amount of data written"));
}

bool Id3v2Stream::CanRead(qint64 ACount) const
{
    if (m_writingFrame)
        ID3Assert("Cannot call CanRead while writing");
    if (m_readingFrame)
        return BytesTillEndOfFrame() >= ACount && BytesTillEndOfTag() >= ACount;
    return BytesTillEndOfTag() >= ACount;
}

bool Id3v2Stream::InFrame(qint64 P) const
{
    if (!m_readingFrame)
        return true;
    // The end is exclusive: a frame starting at 20 with size 10 contains 29 but not 30. Only the
    // upper end is tested.
    return P < qint64(m_startPosition) + m_currentFrameSize;
}

// ---------------------------------------------------------------------------------------------
// Encodings

void Id3v2Stream::InitAllowedEncodings(Id3v2Version AVersion, Id3v2ForceEncoding AEncoding)
{
    if (AEncoding == ifeDontCare || AEncoding == ifeAuto) {
        if (AVersion == ive2_2 || AVersion == ive2_3)
            m_allowedEncodings = {ienISO_8859_1, ienUTF_16};
        else if (AVersion == ive2_4)
            m_allowedEncodings = {ienISO_8859_1, ienUTF_16, ienUTF_16BE, ienUTF_8};
        else
            Error(QStringLiteral("Unknown version"));
    } else {
        m_allowedEncodings = {ID3ForceToEncoding(AEncoding)};
        // A forced encoding that 2.2 and 2.3 do not define is replaced by UTF-16, which can hold
        // the same text.
        if ((AVersion == ive2_2 || AVersion == ive2_3)
            && (m_allowedEncodings.has(ienUTF_16BE) || m_allowedEncodings.has(ienUTF_8)))
            m_allowedEncodings = {ienUTF_16};
    }
    // The destination encoding was chosen against the previous set, so it is worked out again.
    SetSourceEncoding(m_sourceEncoding);
}

void Id3v2Stream::SetSourceEncoding(Id3v2Encoding AEncoding)
{
    m_sourceEncoding = AEncoding;
    if (m_allowedEncodings.isEmpty())
        ID3Assert("FAllowedEncodings is empty");
    if (m_allowedEncodings.has(AEncoding)) {
        m_destEncoding = AEncoding;
        return;
    }
    // ISO-8859-1 comes last because it is the one that can lose characters. A UTF-8 source with
    // just ISO-8859-1 and UTF-16 allowed is therefore written as UTF-16.
    for (Id3v2Encoding e : {ienUTF_16, ienUTF_16BE, ienUTF_8, ienISO_8859_1}) {
        if (m_allowedEncodings.has(e)) {
            m_destEncoding = e;
            return;
        }
    }
    Error(QStringLiteral("Could not find allowable encoding"));
}

qint32 Id3v2Stream::ReadEnc(Id3v2Encoding &AEncoding)
{
    quint8 b = 0;
    if (ReadByte(b) != 1)
        b = 0;
    if (b > 3)
        Error(QStringLiteral("Unknown encoding"));
    SetSourceEncoding(Id3v2Encoding(b));
    // The caller gets the encoding the frame will be written in, not the one in the file;
    // ReadStringEnc uses the source encoding kept in the stream.
    AEncoding = m_destEncoding;
    return 1;
}

qint32 Id3v2Stream::WriteEnc()
{
    return WriteByte(quint8(m_destEncoding));
}

// ---------------------------------------------------------------------------------------------
// Strings

qint32 Id3v2Stream::StringSize(const QString &S, Id3v2Encoding AEncoding)
{
    switch (AEncoding) {
    case ienISO_8859_1:
        return qint32(S.size());
    case ienUTF_16:
        // Two extra bytes for the byte order mark that WriteStringEnc puts in front: "abc" takes 8
        // bytes here and 6 as UTF-16BE. Terminators are counted apart by TerminatorSize.
        return qint32(2 * S.size() + 2);
    case ienUTF_16BE:
        return qint32(2 * S.size());
    case ienUTF_8:
        return qint32(S.toUtf8().size());
    }
    return 0;
}

qint32 Id3v2Stream::TerminatorSize(Id3v2Encoding AEncoding)
{
    return (AEncoding == ienUTF_16 || AEncoding == ienUTF_16BE) ? 2 : 1;
}

qint32 Id3v2Stream::ReadStringEnc(QString &S)
{
    S.clear();
    const qint64 limit = ReadLimit();
    const qint64 start = m_position;
    const char *d = m_data.constData();
    switch (m_sourceEncoding) {
    case ienISO_8859_1:
    case ienUTF_8: {
        qint64 p = m_position;
        while (p < limit && d[p] != 0)
            ++p;
        QByteArray bytes = m_data.mid(m_position, p - m_position);
        if (m_sourceEncoding == ienISO_8859_1) {
            S = ID3DecodeAnsi(bytes);
        } else {
            if (!TextCodec::isValidUtf8(bytes))
                Error(QStringLiteral("Invalid UTF-8 text"));
            S = QString::fromUtf8(bytes);
        }
        // Steps over the zero byte if one was found; a string that ends with the frame has none,
        // and the position stops at the limit.
        m_position = p < limit ? p + 1 : p;
        break;
    }
    case ienUTF_16:
    case ienUTF_16BE: {
        bool bigEndian = m_sourceEncoding == ienUTF_16BE;
        if (m_sourceEncoding == ienUTF_16) {
            if (limit - m_position < 2)
                return 0;
            uchar b0 = uchar(d[m_position]), b1 = uchar(d[m_position + 1]);
            m_position += 2;
            if (b0 == 0xFE && b1 == 0xFF)
                bigEndian = true;
            else if (!(b0 == 0xFF && b1 == 0xFE))
                return 2;
        }
        auto unitAt = [d, bigEndian](qint64 at) {
            const uchar a = uchar(d[at]), b = uchar(d[at + 1]);
            return bigEndian ? char16_t((a << 8) | b) : char16_t((b << 8) | a);
        };
        qint64 end = m_position;
        // Walks whole units. Little-endian "A" with its terminator is 41 00 00 00; the zero pair
        // at offset 1 is not a unit, so the end is found at offset 2. An odd last byte is never
        // read as half a unit.
        while (limit - end >= 2 && unitAt(end) != 0)
            end += 2;
        if (end > m_position) {
            S.resize((end - m_position) / 2);
            char16_t *out = reinterpret_cast<char16_t *>(S.data());
            for (qint64 p = m_position; p < end; p += 2)
                *out++ = unitAt(p);
        }
        // Past the terminator when there is one.
        m_position = limit - end >= 2 ? end + 2 : end;
        break;
    }
    default:
        Error(QStringLiteral("Unknown encoding"));
    }
    return qint32(m_position - start);
}

qint32 Id3v2Stream::WriteStringEnc(const QString &S)
{
    QByteArray bytes;
    switch (m_destEncoding) {
    case ienISO_8859_1:
        bytes = ID3EncodeLatin1(S);
        break;
    case ienUTF_16:
    case ienUTF_16BE: {
        bool le = m_destEncoding == ienUTF_16;
        if (le)
            bytes.append("\xFF\xFE", 2);
        for (QChar c : S) {
            ushort u = c.unicode();
            char lo = char(u & 0xFF), hi = char(u >> 8);
            if (le) {
                bytes.append(lo);
                bytes.append(hi);
            } else {
                bytes.append(hi);
                bytes.append(lo);
            }
        }
        break;
    }
    case ienUTF_8:
        bytes = S.toUtf8();
        break;
    }
    Write(bytes);
    return qint32(bytes.size());
}

qint32 Id3v2Stream::WriteTerminatorEnc()
{
    static const char zeros[2] = {0, 0};
    qint32 n = TerminatorSize(m_destEncoding);
    Write(zeros, n);
    return n;
}

qint32 Id3v2Stream::ReadUserString(QString &S1, QString &S2)
{
    qint32 n = ReadStringEnc(S1);
    S2.clear();
    // The second string is read only if at least one whole unit is left; otherwise it stays empty.
    const qint64 need = (m_sourceEncoding == ienUTF_16 || m_sourceEncoding == ienUTF_16BE) ? 2 : 1;
    if (ReadLimit() - m_position >= need)
        n += ReadStringEnc(S2);
    return n;
}

qint32 Id3v2Stream::WriteUserString(const QString &S1, const QString &S2)
{
    return WriteStringEnc(S1) + WriteTerminatorEnc() + WriteStringEnc(S2);
}

qint32 Id3v2Stream::ReadAnsiString(QByteArray &S)
{
    const qint64 limit = ReadLimit();
    const qint64 start = m_position;
    qint64 p = m_position;
    while (p < limit && m_data[p] != 0)
        ++p;
    S = m_data.mid(m_position, p - m_position);
    m_position = p < limit ? p + 1 : p;
    return qint32(m_position - start);
}

qint32 Id3v2Stream::WriteAnsiString(const QByteArray &S)
{
    Write(S);
    return qint32(S.size());
}

qint32 Id3v2Stream::WriteZero()
{
    return WriteByte(0);
}

qint32 Id3v2Stream::ReadLanguage(QByteArray &Language)
{
    QByteArray bytes = ReadBytes(3);
    Language = bytes.size() == 3 ? bytes : QByteArray();
    return qint32(bytes.size());
}

qint32 Id3v2Stream::WriteLanguage(const QByteArray &Language)
{
    // ReadLanguage takes three bytes with no terminator, so another length would shift the fields
    // after it.
    if (Language.size() != 3)
        Error(QStringLiteral("Language is not of length 3"));
    Write(Language);
    return 3;
}

// ---------------------------------------------------------------------------------------------
// Numbers

qint32 Id3v2Stream::ReadByte(quint8 &AValue)
{
    QByteArray b = ReadBytes(1);
    AValue = b.isEmpty() ? 0 : quint8(b[0]);
    return qint32(b.size());
}

qint32 Id3v2Stream::WriteByte(quint8 AValue)
{
    char c = char(AValue);
    Write(&c, 1);
    return 1;
}

static quint32 bigEndian(const QByteArray &b)
{
    quint32 v = 0;
    // Each byte shifts the earlier ones up: 00 00 01 02 gives 1 * 256 + 2 = 258. The cast to uchar
    // keeps bytes from 0x80 up from sign-extending.
    for (char c : b)
        v = (v << 8) | uchar(c);
    return v;
}

qint32 Id3v2Stream::ReadNumber(quint32 &AValue)
{
    if (!m_readingFrame)
        Error(QStringLiteral("Not reading frame"));
    AValue = 0;
    // Accepts only a number that fills the rest of the frame exactly; otherwise nothing is
    // consumed and 0 comes back, unlike ReadFixedNumber, which can take its four bytes from a
    // longer field.
    if (BytesTillEndOfFrame() != 4 || BytesTillEndOfTag() < 4)
        return 0;
    AValue = bigEndian(ReadBytes(4));
    return 4;
}

qint32 Id3v2Stream::WriteNumber(quint32 AValue)
{
    return WriteFixedNumber(AValue);
}

qint32 Id3v2Stream::ReadFixedNumber(quint32 &AValue)
{
    QByteArray b = ReadBytes(4);
    AValue = b.size() == 4 ? bigEndian(b) : 0;
    return qint32(b.size());
}

qint32 Id3v2Stream::WriteFixedNumber(quint32 AValue)
{
    const char b[4] = {char(AValue >> 24), char(AValue >> 16), char(AValue >> 8), char(AValue)};
    Write(b, 4);
    return 4;
}

qint32 Id3v2Stream::ReadFixedNumber3(quint32 &AValue)
{
    QByteArray b = ReadBytes(3);
    AValue = b.size() == 3 ? bigEndian(b) : 0;
    return qint32(b.size());
}

qint32 Id3v2Stream::WriteFixedNumber3(quint32 AValue)
{
    // Three bytes hold at most 16777215; a larger value would lose its top byte.
    if (AValue > 0xFFFFFF)
        ID3Assert("Cannot write value in v2.2; too big");
    const char b[3] = {char(AValue >> 16), char(AValue >> 8), char(AValue)};
    Write(b, 3);
    return 3;
}

qint32 Id3v2Stream::ReadFixedNumber2(quint16 &AValue)
{
    QByteArray b = ReadBytes(2);
    AValue = b.size() == 2 ? quint16(bigEndian(b)) : 0;
    return qint32(b.size());
}

qint32 Id3v2Stream::WriteFixedNumber2(quint16 AValue)
{
    const char b[2] = {char(AValue >> 8), char(AValue)};
    Write(b, 2);
    return 2;
}

qint32 Id3v2Stream::ReadSyncSafeInteger(quint64 &AValue, int ASize)
{
    QByteArray b = ReadBytes(ASize);
    AValue = 0;
    // Seven bits per byte, top bit ignored: 00 00 02 01 gives 2 * 128 + 1 = 257.
    for (char c : b)
        AValue = (AValue << 7) | (uchar(c) & 0x7F);
    return qint32(b.size());
}

qint32 Id3v2Stream::ReadSyncSafeInteger(quint32 &AValue, int ASize)
{
    quint64 v = 0;
    qint32 n = ReadSyncSafeInteger(v, ASize);
    AValue = quint32(v);
    return n;
}

qint32 Id3v2Stream::WriteSyncSafeInteger(quint64 AValue, int ASize)
{
    QByteArray b(ASize, '\0');
    // Filled from the last byte back, so 257 becomes 00 00 02 01. Bits beyond 7 * ASize do not
    // fit: four bytes hold values up to 268435455.
    for (int i = ASize - 1; i >= 0; --i) {
        b[i] = char(AValue & 0x7F);
        AValue >>= 7;
    }
    Write(b);
    return ASize;
}

qint32 Id3v2Stream::WriteSyncSafeInteger(quint32 AValue, int ASize)
{
    return WriteSyncSafeInteger(quint64(AValue), ASize);
}

qint32 Id3v2Stream::ReadDate(QDate &ADate)
{
    ADate = QDate();
    if (ReadLimit() - m_position < 8)
        return 0;
    // Looked at without moving the position, so a field that is not eight digits is left for the
    // caller.
    QByteArray b = m_data.mid(m_position, 8);
    if (!std::all_of(b.begin(), b.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    m_position += 8;
    ADate = QDate(b.left(4).toInt(), b.mid(4, 2).toInt(), b.mid(6, 2).toInt());
    return 8;
}

qint32 Id3v2Stream::WriteDate(const QDate &ADate)
{
    QByteArray text = ADate.isValid()
                          ? QString::asprintf("%.4d%.2d%.2d", ADate.year(), ADate.month(), ADate.day()).toLatin1()
                          : QByteArray("18991230");
    Write(text);
    return 8;
}

void Id3v2Stream::WritePadding(qint64 Count)
{
    if (Count + m_position < 1 || Count <= 0)
        return;
    if (m_position + Count > m_data.size())
        m_data.resize(m_position + Count);
    std::fill_n(m_data.data() + m_position, Count, '\0');
    m_position += Count;
}

void Id3v2Stream::ReadFromStream(QIODevice &AStream, qint64 ASize)
{
    Clear();
    m_data = AStream.read(qMax<qint64>(0, ASize));
    m_position = 0;
}

void Id3v2Stream::ReadFromStream(Id3v2Stream &AStream, qint64 ASize)
{
    // The bytes are copied out before Clear, so a stream may be its own source.
    QByteArray bytes(qMax<qint64>(0, qMin(ASize, AStream.Size() - AStream.Position())), Qt::Uninitialized);
    AStream.Read(bytes.data(), bytes.size());
    Clear();
    m_data = bytes;
}

// ---------------------------------------------------------------------------------------------
// Unsynchronisation

using Reader = std::function<qint64(char *, qint64)>;

static void removeUnsync(const Reader &read, Id3v2Stream &dest, qint64 count, const QString &errorName)
{
    constexpr qint64 kChunk = 61440;
    QByteArray in(qMin(count, kChunk), Qt::Uninitialized);
    QByteArray out;
    // Kept outside the loop so that a pair split between two chunks is still recognised.
    bool lastWasFF = false;
    while (count > 0) {
        qint64 n = read(in.data(), qMin(count, kChunk));
        if (n <= 0)
            ID3Error(QStringLiteral("Could not read data from stream"), errorName);
        out.resize(0);
        out.reserve(n);
        for (qint64 i = 0; i < n; ++i) {
            uchar c = uchar(in[i]);
            // Drops only the first zero after FF: FF 00 00 becomes FF 00.
            if (!(lastWasFF && c == 0))
                out.append(char(c));
            lastWasFF = c == 0xFF;
        }
        dest.Write(out);
        count -= n;
    }
}

static void applyUnsync(const Reader &read, Id3v2Stream &dest, qint64 count, const QString &errorName)
{
    constexpr qint64 kChunk = 30720;
    QByteArray in(qMin(count, kChunk), Qt::Uninitialized);
    QByteArray out;
    bool lastWasFF = false;
    while (count > 0) {
        qint64 n = read(in.data(), qMin(count, kChunk));
        if (n <= 0)
            ID3Error(QStringLiteral("Could not read data from stream"), errorName);
        out.resize(0);
        out.reserve(2 * n);
        for (qint64 i = 0; i < n; ++i) {
            uchar c = uchar(in[i]);
            // A zero goes between FF and a byte that would complete an MPEG sync (E0 and up), and
            // before a real 00 so that removal restores it: FF FB becomes FF 00 FB, FF 00 becomes
            // FF 00 00.
            if (lastWasFF && (c == 0 || c >= 0xE0))
                out.append('\0');
            out.append(char(c));
            lastWasFF = c == 0xFF;
        }
        dest.Write(out);
        count -= n;
    }
}

void RemoveUnsync(QIODevice &Source, Id3v2Stream &Dest, qint64 Count, const QString &errorName)
{
    removeUnsync([&](char *b, qint64 n) { return Source.read(b, n); }, Dest, Count, errorName);
}

void RemoveUnsync(Id3v2Stream &Source, Id3v2Stream &Dest, qint64 Count)
{
    removeUnsync([&](char *b, qint64 n) { return Source.Read(b, n); }, Dest, Count, Source.ErrorName());
}

void ApplyUnsync(QIODevice &Source, Id3v2Stream &Dest, qint64 Count, const QString &errorName)
{
    applyUnsync([&](char *b, qint64 n) { return Source.read(b, n); }, Dest, Count, errorName);
}

void ApplyUnsync(Id3v2Stream &Source, Id3v2Stream &Dest, qint64 Count)
{
    applyUnsync([&](char *b, qint64 n) { return Source.Read(b, n); }, Dest, Count, Source.ErrorName());
}

QByteArray ID3RemoveUnsync(const QByteArray &data)
{
    Id3v2Stream src, dst;
    src.SetData(data);
    if (!data.isEmpty())
        RemoveUnsync(src, dst, data.size());
    return dst.Data();
}

QByteArray ID3ApplyUnsync(const QByteArray &data)
{
    Id3v2Stream src, dst;
    src.SetData(data);
    if (!data.isEmpty())
        ApplyUnsync(src, dst, data.size());
    return dst.Data();
}
