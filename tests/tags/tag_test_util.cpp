#include "tag_test_util.h"

#include "tags/ape_trailer.h"

#include <QtEndian>

namespace tagtest {

namespace {
void le16(QByteArray &b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}
void le32(QByteArray &b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}
} // namespace

QByteArray makeApeTag(const QList<std::pair<QString, QString>> &items)
{
    ApeTrailer t;
    for (const auto &[k, v] : items)
        t.setText(k, v);
    return RenderApeTrailer(t);
}

QByteArray makeApeFile(const QList<std::pair<QString, QString>> &items)
{
    const quint32 blocksPerFrame = 73728;
    const quint32 finalBlocks = 22050; // half a second at 44.1 kHz
    const QByteArray frameData(2000, '\x5A');

    QByteArray header; // APE_HEADER, 24 bytes
    le16(header, 2000);            // compression level
    le16(header, 0);               // format flags
    le32(header, blocksPerFrame);
    le32(header, finalBlocks);
    le32(header, 1);               // total frames
    le16(header, 16);              // bits per sample
    le16(header, 1);               // channels
    le32(header, 44100);

    const quint32 seekTableBytes = 4;
    QByteArray desc; // APE_DESCRIPTOR, 52 bytes
    desc.append("MAC ", 4);
    le16(desc, 3990);
    le16(desc, 0);
    le32(desc, 52);                // descriptor bytes
    le32(desc, 24);                // header bytes
    le32(desc, seekTableBytes);
    le32(desc, 0);                 // WAV header bytes
    le32(desc, quint32(frameData.size()));
    le32(desc, 0);                 // frame data bytes (high)
    le32(desc, 0);                 // terminating data bytes
    desc.append(QByteArray(16, '\0')); // MD5

    QByteArray file = desc + header;
    le32(file, quint32(52 + 24 + seekTableBytes)); // seek table: offset of the first frame
    file.append(frameData);
    if (!items.isEmpty())
        file.append(makeApeTag(items));
    return file;
}

} // namespace tagtest
