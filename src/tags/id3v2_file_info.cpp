/*
 * Finds the first MPEG frame header from a given offset on and derives bitrate, frame count, audio
 * size and length from it, with a Xing or Info header taking precedence where present. Results are
 * stored step by step, so an early return leaves the later ones as Reset set them. File size and
 * ID3v1 presence are set even when no header is found.
 */
#include "tags/id3v2_file_info.h"

#include "tags/ape_trailer.h"
#include "tags/mpeg_audio_tables.h"

#include <QByteArray>
#include <QIODevice>

namespace {

quint32 be32(const QByteArray &b, int at)
{
    return (quint32(uchar(b[at])) << 24) | (quint32(uchar(b[at + 1])) << 16) | (quint32(uchar(b[at + 2])) << 8)
           | quint32(uchar(b[at + 3]));
}

} // namespace

void Id3v2FileInfo::Read(QIODevice &AStream, qint64 Offset)
{
    Reset();
    FFileSize = AStream.size();
    FHasID3v1Tag = Id3v1AtEnd(
        FFileSize, [&AStream](qint64 at, qint64 len) { return AStream.seek(at) ? AStream.read(len) : QByteArray(); });
    if (Offset < 0 || Offset >= FFileSize || !AStream.seek(Offset))
        return;
    QByteArray head = AStream.read(3840 + 4);
    int at = -1;
    for (int i = 0; i + 1 < head.size(); ++i) {
        if (uchar(head[i]) == 0xFF && (uchar(head[i + 1]) & 0xE0) == 0xE0) {
            at = i;
            break;
        }
    }
    if (at < 0)
        return;
    FHeaderFoundAt = Offset + at;
    AStream.seek(FHeaderFoundAt);
    // 52 bytes reach the end of the Xing fields at their furthest offset: 36 + 16.
    QByteArray frame = AStream.read(52);
    if (frame.size() < 4)
        return;
    quint32 h = be32(frame, 0);
    FVersion = MpegVersion((h >> 19) & 3);
    int layerBits = (h >> 17) & 3;
    FLayer = MpegLayer(layerBits);
    int bitrateIndex = (h >> 12) & 15;
    int rateIndex = (h >> 10) & 3;
    FPaddingLength = (h >> 9) & 1;
    FChannelMode = MpegChannelMode((h >> 6) & 3);
    FModeExtension = MpegModeExtension((h >> 4) & 3);
    FEmphasis = MpegEmphasis(h & 3);
    // The protection bit is inverted: 0 in the header means a checksum follows.
    FBits = quint8(((h >> 16) & 1 ? 0 : 1) << mbProtection) | quint8(((h >> 8) & 1) << mbPrivate)
            | quint8(((h >> 3) & 1) << mbCopyrighted) | quint8(((h >> 2) & 1) << mbOriginal);
    // These reserved values must not reach the tables; layer bits of 0 would give a layer index of
    // 3.
    if (FLayer == mlNotDefined || FVersion == mvReserved || rateIndex == 3)
        return;
    const int layerIndex = 3 - layerBits; // 0 layer I, 1 layer II, 2 layer III
    FBitrate = MpegBitrates[FVersion == mvVersion1 ? 0 : 1][layerIndex][bitrateIndex];
    FSamplingRateFrequency = MpegSampleRates[FVersion][rateIndex];
    if (FBitrate == 0 || FSamplingRateFrequency == 0)
        return;
    const int samples = FLayer == mlLayerI ? 384 : (FLayer == mlLayerIII && FVersion != mvVersion1) ? 576 : 1152;
    // MPEG 1 layer III at 128 kbit/s and 44100 Hz: 1152 / 8 * 128000 / 44100 gives 417 bytes, plus
    // the padding byte if set.
    FFrameLengthInBytes = FLayer == mlLayerI ? (12 * FBitrate * 1000 / FSamplingRateFrequency + FPaddingLength) * 4
                                             : samples / 8 * FBitrate * 1000 / FSamplingRateFrequency + FPaddingLength;
    FAudioSize = FFileSize - FHeaderFoundAt - (FHasID3v1Tag ? 128 : 0);
    // Xing / Info header of layer III.
    int xingAt = FVersion == mvVersion1 ? (FChannelMode == mcSingleChannel ? 21 : 36)
                                        : (FChannelMode == mcSingleChannel ? 13 : 21);
    if (frame.size() >= xingAt + 16 && (frame.mid(xingAt, 4) == "Xing" || frame.mid(xingAt, 4) == "Info")) {
        quint32 flags = be32(frame, xingAt + 4);
        int p = xingAt + 8;
        if (flags & 1) {
            FFrameCount = int(be32(frame, p));
            p += 4;
        }
        if ((flags & 2) && frame.size() >= p + 4)
            FAudioSize = be32(frame, p);
        FIsVBR = FFrameCount > 0;
    }
    // With a frame count the length comes from samples: 10000 frames of 1152 at 44100 Hz last 261
    // seconds, and the bitrate becomes an average. Otherwise the length follows from size and
    // bitrate.
    if (FIsVBR) {
        qint64 seconds = qint64(FFrameCount) * samples / FSamplingRateFrequency;
        FLengthInSec = int(seconds);
        if (seconds > 0)
            FBitrate = int(FAudioSize * 8 / seconds / 1000);
    } else {
        if (FFrameLengthInBytes > 0)
            FFrameCount = int(FAudioSize / FFrameLengthInBytes);
        FLengthInSec = int(FAudioSize * 8 / (qint64(FBitrate) * 1000));
    }
}
