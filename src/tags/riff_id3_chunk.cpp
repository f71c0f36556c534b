#include "tags/riff_id3_chunk.h"

#include "platform/language_text.h"

#include <QFile>
#include <QIODevice>
#include <QtEndian>

namespace {

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}

} // namespace

RiffId3Chunk FindRiffId3Chunk(QIODevice &file)
{
    RiffId3Chunk out;
    if (!file.seek(0))
        return out;
    const QByteArray head = file.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return out;
    out.wave = true;
    const qint64 size = file.size();
    out.riffEnd = qMin<qint64>(size, 8 + qint64(qFromLittleEndian<quint32>(head.constData() + 4)));
    qint64 at = 12;
    while (at + 8 <= out.riffEnd) {
        if (!file.seek(at))
            break;
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8)
            break;
        const qint64 length = qFromLittleEndian<quint32>(chunk.constData() + 4);
        const QByteArray id = chunk.left(4);
        if (id == "fmt ")
            out.format = true;
        if ((id == "id3 " || id == "ID3 ") && !out.found) {
            if (at + 8 + length > out.riffEnd)
                break;
            out.found = true;
            out.id = id;
            out.header = at;
            out.size = length;
        }
        if (out.found && out.format)
            break;
        at += 8 + length + (length & 1);
    }
    file.seek(0);
    return out;
}

bool IsWaveWithoutFormatChunk(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const RiffId3Chunk chunk = FindRiffId3Chunk(file);
    return chunk.wave && !chunk.format;
}

QString WaveWithoutFormatChunkText()
{
    return LanguageText("TagWriteCheck", 12,
                        "The WAV file has no format chunk (it is damaged); its tags are not written");
}

QList<FilePiece> RiffId3ChunkReplacement(const RiffId3Chunk &chunk, qint64 fileSize, quint32 riffSize,
                                         const QByteArray &tag, qint64 cut, const QByteArray &append)
{
    if (!chunk.found || cut < 0 || chunk.riffEnd > fileSize - cut)
        return {};
    // The old chunk with its pad byte, when the form holds one.
    qint64 oldEnd = chunk.header + 8 + chunk.size;
    if ((chunk.size & 1) && oldEnd < chunk.riffEnd)
        ++oldEnd;
    QByteArray body;
    if (!tag.isEmpty()) {
        body = chunk.id + le32(quint32(tag.size())) + tag;
        if (tag.size() & 1)
            body += '\0';
    }
    const qint64 newRiffSize = qint64(riffSize) + body.size() - (oldEnd - chunk.header);
    if (newRiffSize < 4 || newRiffSize > 0xFFFFFFFFLL)
        return {};
    return {FilePiece::Bytes(QByteArray("RIFF") + le32(quint32(newRiffSize))), FilePiece::Range(8, chunk.header - 8),
            FilePiece::Bytes(body), FilePiece::Range(oldEnd, fileSize - cut - oldEnd), FilePiece::Bytes(append)};
}
