/*
 * Tells UTF-8 from Windows-1252 and converts bytes to UTF-16 text and back, whole or in chunks.
 * Detection is strict: one malformed sequence makes all the bytes Windows-1252, whose table has a
 * value for every byte and so cannot fail. The stream decoder is told its encoding up front,
 * accepts chunks cut anywhere, carries the bytes of a split character into the next call and must
 * be finished after the last chunk. Text is written as UTF-8 into room for three bytes a unit.
 */
#include "platform/textcodec.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace TextCodec {

namespace {

// Unicode of the bytes 0x80 .. 0x9F in Windows-1252 (the rest equals Latin-1).
constexpr char16_t kHigh1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Length of the UTF-8 sequence a lead byte starts, 0 for a byte that cannot start one.
int utf8SequenceLength(unsigned char b)
{
    if (b < 0x80)
        return 1;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (b >= 0xC2 && b <= 0xDF)
        return 2;
    if (b >= 0xE0 && b <= 0xEF)
        return 3;
    if (b >= 0xF0 && b <= 0xF4)
        return 4;
    // Continuation bytes end here, as do 0xF5 and above, which would code past U+10FFFF.
    return 0;
}

// Bytes at the end of data that begin a UTF-8 sequence not yet complete.
int incompleteUtf8Tail(const unsigned char *data, qsizetype size)
{
    // An unfinished sequence has at most three of its four bytes. For data ending in E2 82, the
    // first step skips 82, the second finds E2, which needs 3 bytes and has 2, so the result is 2.
    for (int back = 1; back <= 3 && back <= size; ++back) {
        const unsigned char b = data[size - back];
        if ((b & 0xC0) == 0x80)
            continue; // continuation byte: look further back
        const int need = utf8SequenceLength(b);
        return need > back ? back : 0;
    }
    return 0;
}

void appendUtf16(const unsigned char *p, qsizetype units, bool bigEndian, QString &out)
{
    const qsizetype old = out.size();
    out.resize(old + units);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data()) + old;
    const bool swap = bigEndian != (QSysInfo::ByteOrder == QSysInfo::BigEndian);
    if (!swap) {
        std::memcpy(dst, p, static_cast<size_t>(units) * 2);
        return;
    }
    for (qsizetype i = 0; i < units; ++i)
        dst[i] = static_cast<char16_t>((p[2 * i] << 8) | p[2 * i + 1]);
}

} // namespace

bool isValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        // Plain ASCII eight bytes at a time.
        while (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, 8);
            // The mask picks the top bit of each of the eight bytes; it is clear in all of them
            // only for ASCII. The word that stops this loop is then checked byte by byte.
            if (word & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p >= end)
            break;
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        const int len = utf8SequenceLength(b);
        // A sequence cut off by the end counts as invalid, so callers that check pieces must cut
        // between characters. Passing this test also makes p[1] readable, since len is at least 2
        // here.
        if (len == 0 || end - p < len)
            return false;
        const unsigned char b1 = p[1];
        if ((b1 & 0xC0) != 0x80)
            return false;
        // The lead byte narrows only the second byte's range: E0 80 would code a value below
        // U+0800, ED A0 starts at U+D800. Later bytes need just the continuation pattern.
        if (b == 0xE0 && b1 < 0xA0)
            return false; // overlong
        if (b == 0xED && b1 >= 0xA0)
            return false; // surrogate
        if (b == 0xF0 && b1 < 0x90)
            return false; // overlong
        if (b == 0xF4 && b1 >= 0x90)
            return false; // above U+10FFFF
        for (int i = 2; i < len; ++i)
            if ((p[i] & 0xC0) != 0x80)
                return false;
        p += len;
    }
    return true;
}

char16_t windows1252ToUnicode(unsigned char byte)
{
    // 0x80 takes entry 0, the euro sign U+20AC. Bytes without a character of their own, such as
    // 0x81, map to the same number, so no byte is refused.
    if (byte >= 0x80 && byte <= 0x9F)
        return kHigh1252[byte - 0x80];
    return byte;
}

QString decodeWindows1252(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    const auto *src = reinterpret_cast<const unsigned char *>(bytes.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        dst[i] = windows1252ToUnicode(src[i]);
    return out;
}

QByteArray encode8Bit(QStringView text)
{
    // The result is UTF-8 even for text that was decoded from Windows-1252.
    return text.toUtf8();
}

// The caller provides room for 3 bytes per unit of text. No terminator is written; the returned
// pointer is just past the last byte.
char *writeUtf8(char *out, QStringView text)
{
    const qsizetype n = text.size();
    auto *dst = reinterpret_cast<unsigned char *>(out);
    const char16_t *src = text.utf16();
    qsizetype i = 0;
    while (i < n) {
#ifdef __SSE2__
        // Eight ASCII units at a time.
        if (i + 8 <= n) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
            // A unit keeps bits under this mask only if it is 0x80 or more. When all eight come
            // out zero, packing them to bytes loses nothing, and exactly 8 bytes are stored.
            const __m128i high = _mm_and_si128(units, _mm_set1_epi16(short(0xFF80)));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) == 0xFFFF) {
                _mm_storel_epi64(reinterpret_cast<__m128i *>(dst), _mm_packus_epi16(units, units));
                dst += 8;
                i += 8;
                continue;
            }
        }
#endif
        // Units of three bytes split into 4, 6 and 6 bits: 0x20AC becomes E2 82 AC.
        const char16_t u = src[i];
        if (u < 0x80) {
            *dst++ = static_cast<unsigned char>(u);
            ++i;
        } else if (u < 0x800) {
            *dst++ = static_cast<unsigned char>(0xC0 | (u >> 6));
            *dst++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
            ++i;
        } else if (!QChar::isSurrogate(u)) {
            *dst++ = static_cast<unsigned char>(0xE0 | (u >> 12));
            *dst++ = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
            *dst++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
            ++i;
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(src[i + 1])) {
            // A pair gives 4 bytes for 2 units, within the 3 a unit: D83D DE00 is U+1F600 and
            // becomes F0 9F 98 80.
            const char32_t c = QChar::surrogateToUcs4(u, src[i + 1]);
            *dst++ = static_cast<unsigned char>(0xF0 | (c >> 18));
            *dst++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
            *dst++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            *dst++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
            i += 2;
        } else {
            // A lone surrogate: the rest as Qt writes it (never more than 3 bytes a unit).
            const QByteArray rest = text.sliced(i).toUtf8();
            std::memcpy(dst, rest.constData(), size_t(rest.size()));
            return reinterpret_cast<char *>(dst) + rest.size();
        }
    }
    return reinterpret_cast<char *>(dst);
}

qsizetype utf8SizeAtMost(QStringView text)
{
    qsizetype size = 0;
    // Each half of a surrogate pair counts 3, so a pair counts 6 where 4 are written. The sum is
    // an upper bound, not the exact size.
    for (const QChar c : text)
        size += c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 ? 2 : 3;
    return size;
}

void appendUtf8(QByteArray &out, QStringView text)
{
    const qsizetype old = out.size();
    const qsizetype most = old + 3 * text.size();
    // Growing to at least twice the capacity keeps a run of small appends from reallocating each
    // time: with capacity 100 and 120 needed, 200 is reserved.
    if (out.capacity() < most)
        out.reserve(std::max(most, 2 * out.capacity()));
    out.resize(most);
    out.truncate(writeUtf8(out.data() + old, text) - out.constData());
}

Encoding detect8Bit(QByteArrayView bytes)
{
    // Plain ASCII and empty input count as UTF-8.
    return isValidUtf8(bytes) ? Encoding::Utf8 : Encoding::Windows1252;
}

std::optional<Encoding> detect8BitInPieces(QByteArrayView bytes, qsizetype piece,
                                           const std::function<bool(qsizetype checked)> &between)
{
    const qsizetype size = bytes.size();
    // The end of a piece may move back by up to 3 bytes, so at least 4 are needed for every round
    // to advance.
    piece = std::max<qsizetype>(piece, 4);
    for (qsizetype at = 0, end = 0; at < size; at = end) {
        // The callback runs before each piece but the first, with the number of bytes checked so
        // far; false gives up without an answer.
        if (at > 0 && between && !between(at))
            return std::nullopt;
        end = std::min(at + piece, size);
        // Moves the cut back to a lead byte, so no valid character is split. With pieces of 4 and
        // the bytes 41 42 43 E2 82 AC, the end goes from 4 to 3 and the next piece starts at E2. A
        // longer run of continuation bytes is invalid anyway and fails the check.
        for (int back = 0; back < 3 && end < size && (uchar(bytes[end]) & 0xC0) == 0x80; ++back)
            --end;
        if (!isValidUtf8(bytes.sliced(at, end - at)))
            return Encoding::Windows1252;
    }
    return Encoding::Utf8;
}

QString decode8Bit(QByteArrayView bytes)
{
    if (detect8Bit(bytes) == Encoding::Utf8)
        return QString::fromUtf8(bytes);
    return decodeWindows1252(bytes);
}

QString decodeUtf8Piece(QByteArrayView bytes)
{
    // Stateless means a sequence cut at the end is not kept for a next call, so pieces must end
    // between characters. ConvertInitialBom keeps a leading U+FEFF as a character, as a piece may
    // come from the middle of a text.
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return dec(bytes);
}

Bom detectBom(QByteArrayView head)
{
    const auto *b = reinterpret_cast<const unsigned char *>(head.data());
    // The size is tested before the bytes, so an empty or short head reads nothing out of bounds.
    if (head.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE)
        return {true, Encoding::Utf16LE, 2};
    if (head.size() >= 2 && b[0] == 0xFE && b[1] == 0xFF)
        return {true, Encoding::Utf16BE, 2};
    if (head.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        return {true, Encoding::Utf8, 3};
    return {};
}

StreamDecoder::StreamDecoder(Encoding encoding) : m_encoding(encoding) {}

void StreamDecoder::decode(QByteArrayView chunk, QString &out)
{
    if (chunk.isEmpty())
        return;
    // Complete a character left over from the previous chunk first.
    QByteArray joined;
    // chunk becomes a view into joined, which is why joined is declared outside this block. The
    // kept bytes are copied out first, so m_pending is free to take a new remainder below.
    if (m_pendingSize > 0) {
        joined.reserve(m_pendingSize + chunk.size());
        joined.append(reinterpret_cast<const char *>(m_pending), m_pendingSize);
        joined.append(chunk);
        chunk = joined;
        m_pendingSize = 0;
    }
    const auto *p = reinterpret_cast<const unsigned char *>(chunk.data());
    qsizetype size = chunk.size();
    switch (m_encoding) {
    case Encoding::Windows1252: {
        const qsizetype old = out.size();
        out.resize(old + size);
        char16_t *dst = reinterpret_cast<char16_t *>(out.data()) + old;
        for (qsizetype i = 0; i < size; ++i)
            dst[i] = windows1252ToUnicode(p[i]);
        return;
    }
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        // An odd last byte is half a unit and waits for the next chunk. A surrogate pair split
        // between chunks needs no such care: its units are simply appended one after the other.
        if (size % 2) {
            m_pending[0] = p[size - 1];
            m_pendingSize = 1;
            --size;
        }
        appendUtf16(p, size / 2, m_encoding == Encoding::Utf16BE, out);
        return;
    }
    case Encoding::Utf8: {
        // A chunk ending in E2 82 holds those two bytes back until AC arrives. Decoding them now
        // would yield replacement characters.
        const int tail = incompleteUtf8Tail(p, size);
        if (tail) {
            std::memcpy(m_pending, p + size - tail, static_cast<size_t>(tail));
            m_pendingSize = tail;
            size -= tail;
        }
        QStringDecoder dec(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        const qsizetype old = out.size();
        // requiredSpace() is an upper bound; the text is cut to the length really written
        // afterwards.
        out.resize(old + dec.requiredSpace(size));
        QChar *end = dec.appendToBuffer(out.data() + old, QByteArrayView(reinterpret_cast<const char *>(p), size));
        out.resize(end - out.constData());
        return;
    }
    }
}

void StreamDecoder::finish(QString &out)
{
    // Bytes still waiting belong to a character that never got completed; one U+FFFD stands for
    // them, however many they are. Clearing the count makes a second call add nothing.
    if (m_pendingSize > 0) {
        m_pendingSize = 0;
        out.append(QChar::ReplacementCharacter);
    }
}

} // namespace TextCodec
