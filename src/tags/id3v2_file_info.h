/*
 * Holds the properties of one MPEG audio stream as plain values that can be copied whole. Read
 * takes them from a device, the getters hand them out by value, and Reset returns the object to
 * its defaults. Ask IsValid before relying on the numbers, because the getters give default values
 * just as readily as real ones.
 */
#pragma once

// MPEG audio properties found after the ID3v2 tag (first frame header, Xing/Info header).

#include <QtGlobal>

class QIODevice;

// These are bit positions, not masks: mbOriginal is 3, so it is tested in Bits() with 1 << 3,
// which is 8.
enum MpegBit { mbProtection, mbPrivate, mbCopyrighted, mbOriginal };
enum MpegChannelMode { mcStereo, mcJointStereo, mcDualChannel, mcSingleChannel };
enum MpegEmphasis { meNone, me5015ms, meReserved, meCCITJ17 };
// The order equals the two-bit layer codes of an MPEG audio header, where 1 is Layer III and 3 is
// Layer I, so it must not be sorted by name.
enum MpegLayer { mlNotDefined, mlLayerIII, mlLayerII, mlLayerI };
enum MpegModeExtension { meModeExt0, meModeExt1, meModeExt2, meModeExt3 };
enum MpegVersion { mvVersion25, mvReserved, mvVersion2, mvVersion1 };

class Id3v2FileInfo {
public:
    void Reset() { *this = Id3v2FileInfo(); }
    // Reads the properties of the audio that starts at or after Offset.
    void Read(QIODevice &AStream, qint64 Offset);

    qint64 AudioSize() const { return FAudioSize; }
    int Bitrate() const { return FBitrate; }
    quint8 Bits() const { return FBits; } // bit i set for MpegBit i
    MpegChannelMode ChannelMode() const { return FChannelMode; }
    MpegEmphasis Emphasis() const { return FEmphasis; }
    qint64 FileSize() const { return FFileSize; }
    int FrameCount() const { return FFrameCount; }
    int FrameLengthInBytes() const { return FFrameLengthInBytes; }
    bool HasID3v1Tag() const { return FHasID3v1Tag; }
    qint64 HeaderFoundAt() const { return FHeaderFoundAt; }
    bool IsVBR() const { return FIsVBR; }
    MpegLayer Layer() const { return FLayer; }
    int LengthInSec() const { return FLengthInSec; }
    MpegModeExtension ModeExtension() const { return FModeExtension; }
    int PaddingLength() const { return FPaddingLength; }
    int SamplingRateFrequency() const { return FSamplingRateFrequency; }
    MpegVersion Version() const { return FVersion; }
    // Offset 0 is a valid place for a header, which is why "not found" is -1 and the test is >= 0.
    bool IsValid() const { return FHeaderFoundAt >= 0 && FBitrate > 0 && FSamplingRateFrequency > 0; }

private:
    qint64 FAudioSize = 0;
    int FBitrate = 0;
    quint8 FBits = 0;
    MpegChannelMode FChannelMode = mcStereo;
    MpegEmphasis FEmphasis = meNone;
    qint64 FFileSize = 0;
    int FFrameCount = 0;
    int FFrameLengthInBytes = 0;
    bool FHasID3v1Tag = false;
    qint64 FHeaderFoundAt = -1;
    bool FIsVBR = false;
    MpegLayer FLayer = mlNotDefined;
    int FLengthInSec = 0;
    MpegModeExtension FModeExtension = meModeExt0;
    int FPaddingLength = 0;
    int FSamplingRateFrequency = 0;
    MpegVersion FVersion = mvReserved;
};
