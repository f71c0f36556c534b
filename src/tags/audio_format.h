#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Format id answered by the analysis of a file.
enum TAudioFormatID : int {
    UNKNOWN = 0,
    MPEG = 1,
    WMA = 2,
    MONKEY = 3,
    FLAC = 4,
    WAV = 5,
    OGGVORBIS = 6,
    MPEGPLUS = 7,
    AAC = 8,
    MP4M4A = 9,
    TTA = 10,
    WAVPACK = 11,
};

// What the content of a file holds, a little finer than TAudioFormatID: the Ogg codecs are told
// apart and raw AC3 is recognised (it has no format id of its own and analyses as UNKNOWN).
enum class AudioContent {
    Unknown,
    Mpeg,
    Wav,
    OggVorbis,
    OggSpeex,
    OggOpus,
    OggFlac,
    Flac,
    Monkey,
    Asf,
    Mp4,
    AdtsAac,
    Musepack,
    Tta,
    WavPack,
    Ac3,
};

// Detects the content of a regular file from its first bytes (an ID3v2 tag in front is skipped).
// Reads at most a few kilobytes; never throws. Non-regular files are Unknown.
AudioContent DetectAudioContent(const QString &path);
// The same over bytes already read from the start of a file (tests, callers holding the head).
AudioContent DetectAudioContentOfHead(const QByteArray &head, qint64 fileSize);

// The same through a reader of byte ranges: readAt(offset, length) returns what it can.
AudioContent DetectAudioContentFrom(qint64 size, const std::function<QByteArray(qint64, qint64)> &readAt);

TAudioFormatID FormatIdOf(AudioContent content);
TAudioFormatID DetectAudioFormat(const QString &path);

// True when the content is one that a file with this extension may hold (".mp3" holds MPEG,
// ".ogg" an Ogg stream, ".aac" ADTS or MP4 ...). Writers refuse files that fail this test.
bool ContentMatchesExtension(AudioContent content, const QString &lowerExt);

// The nominal bitrate (kbit/s) of a constant-bitrate MPEG layer III stream whose first frame (the
// bytes given) is an encoder "Info" header; 0 for any other frame (variable bitrate: "Xing").
int MpegCbrNominalBitrate(const QByteArray &frame);
