// libFuzzer target: our ID3v2 reader on arbitrary bytes, then the writer on what was read.
// Errors of the reader are expected; crashes, hangs and large allocations are not.

#include "tags/id3v2_controller.h"
#include "tags/id3v2_frame_classes.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TJvID3Controller controller(QStringLiteral("Fuzz"));
    try {
        controller.OpenFromDevice(buffer);
    } catch (const EJvID3Error &) {
        return 0;
    }
    // Touch what was read the way the lyrics code does, then serialise the whole tag.
    if (const TJvID3ContentFrame *lyrics = TJvID3ContentFrame::Find(&controller, fiUnsyncedLyrics))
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
        TJvID3Controller second(QStringLiteral("Fuzz2"));
        second.OpenFromDevice(again);
    } catch (const EJvID3Error &) {
    }
    return 0;
}
