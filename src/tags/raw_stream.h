#pragma once

#include <QByteArray>

// Stream values of the formats the tag library does not parse: AC3 sync frames and ADTS AAC.
struct RawStreamProps {
    bool ok = false;
    int bitrate = 0;     // kbit/s
    int sampleRate = 0;  // Hz
    double duration = 0; // seconds
};

// head: bytes of the stream from its first frame on (a megabyte is plenty); audioBytes: length of
// the whole stream without tags.
RawStreamProps Ac3StreamProps(const QByteArray &head, qint64 audioBytes);
RawStreamProps AdtsStreamProps(const QByteArray &head, qint64 audioBytes);
