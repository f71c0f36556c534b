#include "tags/flac_block_walk.h"

namespace {

constexpr qint64 kStreamInfoSize = 34;

quint32 be24(const QByteArray &b, int at)
{
    return (quint32(quint8(b[at])) << 16) | (quint32(quint8(b[at + 1])) << 8) | quint32(quint8(b[at + 2]));
}

// The largest size a metadata block can declare.
constexpr qint64 kMaxBlock = 0xFFFFFF;

quint32 le32(const QByteArray &b, qint64 at)
{
    return quint32(quint8(b[at])) | (quint32(quint8(b[at + 1])) << 8) | (quint32(quint8(b[at + 2])) << 16)
           | (quint32(quint8(b[at + 3])) << 24);
}

// The bytes a Vorbis comment (vendor string, count, fields) takes in b; -1 when it runs past the end
// of b, -2 when it runs past limit bytes.
qint64 commentLength(const QByteArray &b, qint64 limit)
{
    const qint64 end = qMin<qint64>(b.size(), limit);
    qint64 at = 0;
    const auto need = [&](qint64 n) { return at + n > limit ? -2 : at + n > end ? -1 : 0; };
    if (const qint64 r = need(4))
        return r;
    at += 4 + qint64(le32(b, at));
    if (const qint64 r = need(4))
        return r;
    quint32 count = le32(b, at);
    at += 4;
    for (; count > 0; --count) {
        if (const qint64 r = need(4))
            return r;
        at += 4 + qint64(le32(b, at));
    }
    if (const qint64 r = need(0))
        return r;
    return at;
}

// The bytes the Vorbis comment at offset at takes, read from the file as far as needed and at most
// limit bytes; -1 when it runs past them.
qint64 commentLengthAt(const std::function<QByteArray(qint64, qint64)> &readAt, qint64 at, qint64 limit)
{
    for (qint64 window = 4096;; window *= 4) {
        const QByteArray b = readAt(at, qMin(window, limit));
        const qint64 length = commentLength(b, limit);
        if (length >= 0)
            return length;
        if (length == -2 || b.size() < qMin(window, limit))
            return -1;
    }
}

// The blocks after a STREAMINFO of infoSize bytes whose header is at first. With commentByContent a
// VORBIS_COMMENT block whose comment takes more bytes than the block declares is taken as long as
// its comment: some writers store a wrong size there, and other readers read the comment itself.
FlacBlocks walkFrom(qint64 fileSize, const std::function<QByteArray(qint64, qint64)> &readAt, qint64 first, bool last,
                    qint64 infoSize, bool commentByContent)
{
    FlacBlocks out;
    if (infoSize < kStreamInfoSize)
        return out;
    out.streamInfo = readAt(first + 4, kStreamInfoSize);
    qint64 at = first + 4 + infoSize;
    while (!last) {
        const QByteArray header = readAt(at, 4);
        if (header.size() < 4)
            return {};
        const int type = quint8(header[0]) & 0x7F;
        last = (quint8(header[0]) & 0x80) != 0;
        qint64 length = be24(header, 1);
        if (type == 4 && commentByContent) {
            const qint64 own = commentLengthAt(readAt, at + 4, qMin(kMaxBlock, fileSize - at - 4));
            if (own > length)
                length = own;
        }
        // PADDING, APPLICATION, SEEKTABLE, VORBIS_COMMENT, CUESHEET, PICTURE.
        if (type < 1 || type > 6 || at + 4 + length > fileSize)
            return {};
        if (type == 4 && out.vorbisComment.isEmpty())
            out.vorbisComment = readAt(at + 4, length);
        at += 4 + length;
    }
    // The first frame's sync code: fourteen bits set, then a zero bit.
    const QByteArray sync = readAt(at, 2);
    if (sync.size() < 2 || quint8(sync[0]) != 0xFF || (quint8(sync[1]) & 0xFE) != 0xF8)
        return {};
    out.audioStart = at;
    out.ok = out.streamInfo.size() == kStreamInfoSize;
    return out;
}

} // namespace

FlacBlocks WalkFlacBlocks(qint64 fileSize, const std::function<QByteArray(qint64, qint64)> &readAt)
{
    qint64 start = 0;
    const QByteArray id3 = readAt(0, 10);
    if (id3.size() == 10 && id3.startsWith("ID3")) {
        for (int i = 6; i < 10; ++i)
            start = (start << 7) | (quint8(id3[i]) & 0x7F);
        start += 10 + ((quint8(id3[5]) & 0x10) ? 10 : 0);
    }
    if (readAt(start, 4) != "fLaC")
        return {};
    const qint64 first = start + 4;
    const QByteArray header = readAt(first, 4);
    if (header.size() < 4 || (quint8(header[0]) & 0x7F) != 0)
        return {};
    const bool last = (quint8(header[0]) & 0x80) != 0;
    const qint64 declared = be24(header, 1);
    for (const qint64 infoSize : {declared, kStreamInfoSize}) {
        for (const bool commentByContent : {false, true}) {
            const FlacBlocks blocks = walkFrom(fileSize, readAt, first, last, infoSize, commentByContent);
            if (blocks.ok)
                return blocks;
        }
        if (declared == kStreamInfoSize)
            break;
    }
    return {};
}

FlacCommentPlace FindFlacCommentBlock(qint64 fileSize, const std::function<QByteArray(qint64, qint64)> &readAt)
{
    qint64 at = 0;
    const QByteArray id3 = readAt(0, 10);
    if (id3.size() == 10 && id3.startsWith("ID3")) {
        for (int i = 6; i < 10; ++i)
            at = (at << 7) | (quint8(id3[i]) & 0x7F);
        at += 10 + ((quint8(id3[5]) & 0x10) ? 10 : 0);
    }
    if (readAt(at, 4) != "fLaC")
        return {};
    at += 4;
    for (;;) {
        const QByteArray header = readAt(at, 4);
        if (header.size() < 4)
            return {};
        const qint64 length = be24(header, 1);
        if ((quint8(header[0]) & 0x7F) == 4)
            return {true, at + 4, length};
        if ((quint8(header[0]) & 0x80) || at + 4 + length > fileSize)
            return {};
        at += 4 + length;
    }
}

bool FlacCommentBlockShort(const FlacCommentPlace &place, qint64 fileSize,
                           const std::function<QByteArray(qint64, qint64)> &readAt, qint64 fieldsRead)
{
    if (!place.found)
        return false;
    // A comment whose fields were all read is whole: its count is all that is read of it.
    const QByteArray vendor = readAt(place.at, 4);
    if (vendor.size() < 4)
        return false;
    const QByteArray count = readAt(place.at + 4 + qint64(le32(vendor, 0)), 4);
    if (count.size() < 4 || qint64(le32(count, 0)) <= fieldsRead)
        return false;
    return commentLengthAt(readAt, place.at, qMin(kMaxBlock, fileSize - place.at)) > place.length;
}

namespace {

// Where the count of the comment in block stands; -1 when the vendor string runs past the block.
qint64 countAt(const QByteArray &block)
{
    if (block.size() < 8)
        return -1;
    const qint64 at = 4 + qint64(le32(block, 0));
    return at + 4 <= block.size() ? at : -1;
}

} // namespace

CommentsPastCount FieldsPastCommentCount(const QByteArray &block, CommentEnd end)
{
    CommentsPastCount past;
    if (countAt(block) < 0)
        return past;
    const qint64 counted = commentLength(block, block.size());
    if (counted < 0)
        return past;
    const bool packet = end == CommentEnd::Packet;
    qint64 at = counted;
    while (at + 4 <= block.size()) {
        const qint64 length = le32(block, at);
        if (length > block.size() - at - 4 || (packet && length == 0))
            break;
        const QByteArray field = block.mid(at + 4, length);
        if (packet && field.contains('\0'))
            break;
        past.fields.append(field);
        at += 4 + length;
    }
    past.rest = block.size() - at;
    if (!packet)
        past.cutField = past.rest > 4;
    else
        past.cutField = past.rest > 4 && le32(block, at) != 0 && block[at + 4] != '\0';
    return past;
}

QByteArray WithEveryCommentCounted(const QByteArray &block, qsizetype fieldsPastCount)
{
    const qint64 at = countAt(block);
    if (at < 0 || fieldsPastCount <= 0)
        return block;
    QByteArray out = block;
    const quint32 count = le32(block, at) + quint32(fieldsPastCount);
    for (int i = 0; i < 4; ++i)
        out[at + i] = char((count >> (8 * i)) & 0xFF);
    return out;
}

RawStreamProps FlacStreamProps(const FlacBlocks &blocks, qint64 audioBytes)
{
    RawStreamProps p;
    if (!blocks.ok)
        return p;
    const QByteArray &s = blocks.streamInfo;
    const auto byte = [&s](int i) { return quint64(quint8(s[i])); };
    const int rate = int((byte(10) << 12) | (byte(11) << 4) | (byte(12) >> 4));
    const quint64 samples = ((byte(13) & 0x0F) << 32) | (byte(14) << 24) | (byte(15) << 16) | (byte(16) << 8)
                            | byte(17);
    if (rate <= 0)
        return p;
    p.ok = true;
    p.sampleRate = rate;
    p.duration = double(samples) / rate;
    if (p.duration > 0 && audioBytes > 0)
        p.bitrate = int(double(audioBytes) * 8.0 / p.duration / 1000.0 + 0.5);
    return p;
}
