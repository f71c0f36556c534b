// libFuzzer target: our ID3v2 reader on arbitrary bytes, then the writer on what was read; and the
// search for the ID3 chunk of a wave file with the new file its write would make.
// Errors of the reader are expected; crashes, hangs and large allocations are not.

#include "tags/id3v2_controller.h"
#include "tags/id3v2_frame_classes.h"
#include "tags/riff_id3_chunk.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const RiffId3Chunk chunk = FindRiffId3Chunk(buffer);
    if (chunk.found) {
        if (chunk.header < 12 || chunk.header + 8 + chunk.size > chunk.riffEnd || chunk.riffEnd > qint64(size))
            std::abort();
        // The pieces of the new file lie within the old one.
        for (const FilePiece &p : RiffId3ChunkReplacement(chunk, qint64(size), 0xFFFFFFF0u, QByteArray(7, 'x'), 0, {}))
            if (p.from >= 0 && (p.length < 0 || p.from + p.length > qint64(size)))
                std::abort();
    }
    Id3v2Controller controller(QStringLiteral("Fuzz"));
    try {
        controller.OpenFromDevice(buffer);
    } catch (const Id3v2Error &) {
        return 0;
    }
    // Touch what was read the way the lyrics code does, then serialise the whole tag.
    if (const Id3v2ContentFrame *lyrics = Id3v2ContentFrame::Find(&controller, fiUnsyncedLyrics))
        (void)lyrics->Text().size();
    for (int i = 0; i < controller.FrameCount(); ++i)
        (void)controller.Frames()[i]->FrameName();
    // A commit refuses tags read in part and sizes beyond the file; so does this.
    if (!controller.ReadComplete())
        return 0;
    try {
        controller.Frames().CheckFrames(heAutoCorrect);
        const qint64 oldSize = controller.Header().HasTag() ? qint64(controller.TagSize()) + 10 : 0;
        const QByteArray image = controller.TagImage(qMin<qint64>(oldSize, qint64(size)));
        QByteArray copy = image;
        QBuffer again(&copy);
        again.open(QIODevice::ReadOnly);
        Id3v2Controller second(QStringLiteral("Fuzz2"));
        second.OpenFromDevice(again);
    } catch (const Id3v2Error &) {
    }
    return 0;
}
