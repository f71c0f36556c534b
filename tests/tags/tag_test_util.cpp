/*
 * Builds small Monkey's Audio files and APE tags in memory, and cuts the audio bytes out of a file
 * so that a test can compare them before and after a tag write. The cutting walks the container
 * the caller names and reads just enough of its structure to find the audio. A content type
 * without a walk of its own is treated as a plain stream between a leading ID3v2 tag and a
 * trailing APE or ID3v1 tag. Nothing here keeps state between calls.
 */
#include "tag_test_util.h"

#include "support/test_support.h"
#include "tags/ape_trailer.h"

#include <QtEndian>

namespace tagtest {

using testsupport::appendLe16;
using testsupport::appendLe32;

QByteArray makeApeTag(const QList<std::pair<QString, QString>> &items)
{
    ApeTrailer t;
    for (const auto &[k, v] : items)
        t.setText(k, v);
    return RenderApeTrailer(t);
}

QByteArray makeApeFile(const QList<std::pair<QString, QString>> &items)
{
    // One frame is declared, so the stream's length is finalBlocks alone, and that must not exceed
    // this number.
    const quint32 blocksPerFrame = 73728;
    const quint32 finalBlocks = 22050; // half a second at 44.1 kHz
    const QByteArray frameData(2000, '\x5A');

    QByteArray header;        // APE_HEADER, 24 bytes
    appendLe16(header, 2000); // compression level
    appendLe16(header, 0);    // format flags
    appendLe32(header, blocksPerFrame);
    appendLe32(header, finalBlocks);
    appendLe32(header, 1);  // total frames
    appendLe16(header, 16); // bits per sample
    appendLe16(header, 1);  // channels
    appendLe32(header, 44100);

    // One frame needs one seek entry of 4 bytes.
    const quint32 seekTableBytes = 4;
    QByteArray desc; // APE_DESCRIPTOR, 52 bytes
    desc.append("MAC ", 4);
    appendLe16(desc, 3990);
    appendLe16(desc, 0);
    appendLe32(desc, 52); // descriptor bytes
    appendLe32(desc, 24); // header bytes
    appendLe32(desc, seekTableBytes);
    appendLe32(desc, 0); // WAV header bytes
    appendLe32(desc, quint32(frameData.size()));
    appendLe32(desc, 0);               // frame data bytes (high)
    appendLe32(desc, 0);               // terminating data bytes
    desc.append(QByteArray(16, '\0')); // MD5

    QByteArray file = desc + header;
    // The entry holds 52 + 24 + 4 = 80, the position right after the table itself, where the frame
    // data starts. It must follow any change to the sizes above.
    appendLe32(file, quint32(52 + 24 + seekTableBytes)); // seek table: offset of the first frame
    file.append(frameData);
    if (!items.isEmpty())
        file.append(makeApeTag(items));
    return file;
}

} // namespace tagtest

namespace tagtest {

namespace {
// Does no bounds check: the caller must make sure that four bytes lie at this position.
quint32 be32(const QByteArray &b, qsizetype at)
{
    return qFromBigEndian<quint32>(b.constData() + at);
}
// Whole length of a leading ID3v2 tag, 0 when there is none. The size field holds seven bits a
// byte, so 00 00 02 01 means 2 * 128 + 1 = 257. It leaves out the 10-byte header and, when flag
// 0x10 is set, the 10-byte footer, which are added here.
qint64 leadingId3v2(const QByteArray &b)
{
    if (b.size() < 10 || !b.startsWith("ID3"))
        return 0;
    qint64 s = 0;
    for (int i = 6; i < 10; ++i)
        s = (s << 7) | (quint8(b[i]) & 0x7F);
    return s + 10 + ((quint8(b[5]) & 0x10) ? 10 : 0);
}
} // namespace

QByteArray audioPayload(const QByteArray &b, AudioContent c)
{
    switch (c) {
    case AudioContent::Wav: {
        // Skips "RIFF", the file size and "WAVE".
        qsizetype at = 12;
        while (at + 8 <= b.size()) {
            const quint32 len = qFromLittleEndian<quint32>(b.constData() + at + 4);
            if (b.mid(at, 4) == "data")
                return b.mid(at + 8, len);
            // Chunks are padded to an even length: one of 5 bytes takes 8 + 5 + 1 = 14.
            at += 8 + len + (len & 1);
        }
        return QByteArray();
    }
    case AudioContent::Flac: {
        qsizetype at = leadingId3v2(b) + 4;
        for (;;) {
            if (at + 4 > b.size())
                return QByteArray();
            // The top bit of a block header marks the last metadata block, and its low 24 bits
            // hold the length. What follows the last block is audio.
            const bool last = quint8(b[at]) & 0x80;
            const quint32 len = be32(b, at) & 0xFFFFFF;
            at += 4 + len;
            if (last)
                return b.mid(at);
        }
    }
    case AudioContent::OggVorbis:
    case AudioContent::OggSpeex:
    case AudioContent::OggOpus:
    case AudioContent::OggFlac: {
        // Pages whose granule position is set carry audio.
        QByteArray out;
        qsizetype at = 0;
        while (at + 27 <= b.size() && b.mid(at, 4) == "OggS") {
            const int segs = quint8(b[at + 26]);
            qsizetype len = 27 + segs;
            // A page body is as long as the sum of its segment table.
            for (int i = 0; i < segs; ++i)
                len += quint8(b[at + 27 + i]);
            const qint64 granule = qFromLittleEndian<qint64>(b.constData() + at + 6);
            // Headers are left out because a longer comment can renumber the later pages and so
            // change their checksums while the audio stays the same. A page on which no packet
            // ends has position -1 and is kept.
            if (granule != 0)
                out.append(b.mid(at + 27 + segs, len - 27 - segs)); // page body, without the header
            at += len;
        }
        return out;
    }
    case AudioContent::Asf: {
        const QByteArray guid = QByteArray::fromHex("3626B2758E66CF11A6D900AA0062CE6C");
        const qsizetype at = b.indexOf(guid);
        if (at < 0)
            return QByteArray();
        // The stated size counts the object's own 24 bytes of identifier and size.
        const quint64 len = qFromLittleEndian<quint64>(b.constData() + at + 16);
        return b.mid(at + 24, qsizetype(len) - 24);
    }
    case AudioContent::Mp4: {
        const qsizetype at = b.indexOf("mdat");
        // Covers both a missing "mdat" and one with no room for the size field in front of it.
        if (at < 4)
            return QByteArray();
        return b.mid(at + 4, be32(b, at - 4) - 8);
    }
    default: {
        qint64 start = leadingId3v2(b);
        qint64 end = b.size();
        ApeTrailer tag;
        ApeLocation loc;
        const auto readAt = [&b](qint64 at, qint64 len) { return b.mid(at, len); };
        // The APE tag is looked for first, since its bytes may hold "TAG" 128 bytes before the
        // end. Cutting at its start also drops an ID3v1 tag that follows it.
        if (ReadApeTrailer(end, readAt, tag, loc))
            end = loc.start;
        else if (end - start >= 128 && Id3v1AtEnd(end, readAt))
            end -= 128;
        return b.mid(start, end - start);
    }
    }
}

} // namespace tagtest
