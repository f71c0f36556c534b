/*
 * Estimates sample rate, bit rate and duration of raw AC-3 and ADTS streams from their leading
 * bytes. AC-3 takes the rate from its first header, ADTS averages over the frames in the buffer;
 * ok stays unset when no valid header starts it.
 */
#include "tags/raw_stream.h"

RawStreamProps Ac3StreamProps(const QByteArray &b, qint64 audioBytes)
{
    static const int kbps[19] = {32,  40,  48,  56,  64,  80,  96,  112, 128, 160,
                                 192, 224, 256, 320, 384, 448, 512, 576, 640};
    static const int rates[3] = {48000, 44100, 32000};
    RawStreamProps p;
    if (b.size() < 6 || quint8(b[0]) != 0x0B || quint8(b[1]) != 0x77)
        return p;
    const int fscod = (quint8(b[4]) >> 6) & 3;
    const int code = quint8(b[4]) & 0x3F;
    // Two neighbouring codes share a bit rate, so 37 is the last that fits the 19 entries.
    if (fscod == 3 || code >= 38)
        return p;
    p.ok = true;
    p.sampleRate = rates[fscod];
    p.bitrate = kbps[code / 2];
    p.duration = double(audioBytes) * 8.0 / (double(p.bitrate) * 1000.0);
    return p;
}

RawStreamProps AdtsStreamProps(const QByteArray &b, qint64 audioBytes)
{
    static const int rates[13] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                  22050, 16000, 12000, 11025, 8000,  7350};
    RawStreamProps p;
    qsizetype at = 0;
    qint64 frames = 0, bytes = 0;
    int rate = 0;
    while (at + 7 <= b.size() && frames < 4096) {
        const quint8 *h = reinterpret_cast<const quint8 *>(b.constData() + at);
        // The mask skips the version and protection bits, which may vary.
        if (h[0] != 0xFF || (h[1] & 0xF6) != 0xF0)
            break;
        const int idx = (h[2] >> 2) & 0xF;
        if (idx >= 13)
            break;
        const int len = ((h[3] & 0x03) << 11) | (h[4] << 3) | (h[5] >> 5);
        // The length includes the header; a zero would keep the loop in place.
        if (len < 7)
            break;
        const int blocks = (h[6] & 0x03) + 1;
        rate = rates[idx];
        frames += blocks;
        bytes += len;
        at += len;
    }
    if (frames == 0 || rate == 0)
        return p;
    p.ok = true;
    p.sampleRate = rate;
    // 375 blocks at 48000 Hz last 8 s; with 128000 bytes that is 128 kbit/s, so 1280000 audio
    // bytes give 80 s.
    const double seconds = double(frames) * 1024.0 / rate;
    const double bps = double(bytes) * 8.0 / seconds;
    p.bitrate = int(bps / 1000.0 + 0.5);
    p.duration = bps > 0 ? double(audioBytes) * 8.0 / bps : 0.0;
    return p;
}
