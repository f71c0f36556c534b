#pragma once

// The ID3v2 tag of a RIFF WAVE file: the body of its "id3 " (or "ID3 ") chunk. Our own ID3v2
// controller reads the tag from that chunk and writes it back into it, so a wave file's tag keeps
// its version and every frame it does not change, as the tag at the start of an MPEG file does.

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;

struct RiffId3Chunk {
    bool wave = false;   // the file is a RIFF WAVE file
    bool found = false;  // it holds an ID3 chunk
    bool format = false; // it holds the "fmt " chunk every wave file has
    QByteArray id;       // "id3 " or "ID3 ", as the file spells it
    qint64 header = 0;   // where the chunk's id stands
    qint64 size = 0;     // the size its header declares (the body; a pad byte follows an odd body)
    qint64 riffEnd = 0;  // the end of the RIFF form: what follows (an ID3v1 tag) is outside it
};

// Looks for the first ID3 chunk and the format chunk of the RIFF form at the start of the device. An
// ID3 chunk that runs past the end of the form or of the device is not taken.
RiffId3Chunk FindRiffId3Chunk(QIODevice &file);

// Whether the file is a RIFF WAVE file without the format chunk every wave file has: a damaged file,
// whose tags are never written (a rewrite chunk by chunk can lose the tag of a file that holds no
// other chunk). False for a file that cannot be read or is no wave file.
bool IsWaveWithoutFormatChunk(const QString &path);
// The reason such a file's tags are not written.
QString WaveWithoutFormatChunkText();

// A part of a new file: bytes given, or length bytes of the original from offset from.
struct FilePiece {
    QByteArray bytes;
    qint64 from = -1;
    qint64 length = 0;
    static FilePiece Bytes(const QByteArray &b) { return {b, -1, 0}; }
    static FilePiece Range(qint64 from, qint64 length) { return {QByteArray(), from, length}; }
};

// The pieces of a wave file whose ID3 chunk gets the body tag (no chunk left when it is empty), the
// RIFF size adjusted, the last cut bytes of the file replaced by append. Empty when the chunk is
// not there or the sizes cannot be stored.
QList<FilePiece> RiffId3ChunkReplacement(const RiffId3Chunk &chunk, qint64 fileSize, quint32 riffSize,
                                         const QByteArray &tag, qint64 cut, const QByteArray &append);
