#include "tags/flac_block_walk.h"

namespace {

constexpr qint64 kStreamInfoSize = 34;

quint32 be24(const QByteArray &b, int at)
{
    return (quint32(quint8(b[at])) << 16) | (quint32(quint8(b[at + 1])) << 8) | quint32(quint8(b[at + 2]));
}

// The blocks after a STREAMINFO of infoSize bytes whose header is at first.
FlacBlocks walkFrom(qint64 fileSize, const std::function<QByteArray(qint64, qint64)> &readAt, qint64 first, bool last,
                    qint64 infoSize)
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
        const qint64 length = be24(header, 1);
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
    FlacBlocks blocks = walkFrom(fileSize, readAt, first, last, declared);
    if (!blocks.ok && declared != kStreamInfoSize)
        blocks = walkFrom(fileSize, readAt, first, last, kStreamInfoSize);
    return blocks;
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
