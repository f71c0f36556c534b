#include "tags/audio_format.h"

#include "tags/mpeg_audio_tables.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr qsizetype kHeadBytes = 4096;
constexpr qsizetype kScanBytes = 65536;

// Size of an ID3v2 tag at the start of the bytes (header, body and footer), 0 when there is none.
qint64 id3v2Size(const QByteArray &b)
{
    if (b.size() < 10 || !b.startsWith("ID3"))
        return 0;
    const quint8 major = quint8(b[3]);
    if (major == 0xFF || quint8(b[4]) == 0xFF)
        return 0;
    qint64 size = 0;
    for (int i = 6; i < 10; ++i) {
        const quint8 c = quint8(b[i]);
        if (c & 0x80)
            return 0;
        size = (size << 7) | c;
    }
    size += 10;
    if (major >= 4 && (quint8(b[5]) & 0x10))
        size += 10;
    return size;
}

bool isMpegSync(const QByteArray &b, qsizetype at)
{
    if (at + 4 > b.size())
        return false;
    const quint8 b0 = quint8(b[at]), b1 = quint8(b[at + 1]), b2 = quint8(b[at + 2]);
    if (b0 != 0xFF || (b1 & 0xE0) != 0xE0)
        return false;
    const int version = (b1 >> 3) & 3; // 1 reserved
    const int layer = (b1 >> 1) & 3;   // 0 reserved
    const int bitrate = (b2 >> 4) & 0xF;
    const int rate = (b2 >> 2) & 3;
    return version != 1 && layer != 0 && bitrate != 0xF && rate != 3;
}

bool isAdts(const QByteArray &b, qsizetype at)
{
    if (at + 7 > b.size())
        return false;
    const quint8 b0 = quint8(b[at]), b1 = quint8(b[at + 1]), b2 = quint8(b[at + 2]);
    // 12-bit sync, layer 00; sampling index below 13.
    return b0 == 0xFF && (b1 & 0xF6) == 0xF0 && ((b2 >> 2) & 0xF) < 13;
}

bool isAc3(const QByteArray &b, qsizetype at)
{
    if (at + 6 > b.size())
        return false;
    if (quint8(b[at]) != 0x0B || quint8(b[at + 1]) != 0x77)
        return false;
    const int fscod = (quint8(b[at + 4]) >> 6) & 3;
    const int frmsizecod = quint8(b[at + 4]) & 0x3F;
    const int bsid = (quint8(b[at + 5]) >> 3) & 0x1F;
    return fscod != 3 && frmsizecod < 38 && bsid <= 16;
}

// Musepack stream versions 4 to 6 have no signature: the first little-endian word holds the
// bitrate in its top 9 bits, the stream version at bit 11 (10 bits) and the block size (always 1)
// in its low 6 bits; the second word the frame count.
bool isOldMusepack(const QByteArray &b, qsizetype at)
{
    if (at + 8 > b.size())
        return false;
    const quint32 w = quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16
                      | quint32(quint8(b[at + 3])) << 24;
    const quint32 frames = quint32(quint8(b[at + 4])) | quint32(quint8(b[at + 5])) << 8
                           | quint32(quint8(b[at + 6])) << 16 | quint32(quint8(b[at + 7])) << 24;
    const int version = (w >> 11) & 0x3FF;
    const int blockSize = w & 0x3F;
    return version >= 4 && version <= 6 && blockSize == 1 && frames != 0;
}

// The codec of the first Ogg page's first packet.
AudioContent oggCodec(const QByteArray &b, qsizetype at)
{
    if (at + 27 > b.size())
        return AudioContent::Unknown;
    const int segments = quint8(b[at + 26]);
    const qsizetype packet = at + 27 + segments;
    const QByteArray p = b.mid(packet, 16);
    if (p.size() >= 7 && quint8(p[0]) == 0x01 && p.mid(1, 6) == "vorbis")
        return AudioContent::OggVorbis;
    if (p.startsWith("Speex   "))
        return AudioContent::OggSpeex;
    if (p.startsWith("OpusHead"))
        return AudioContent::OggOpus;
    if (p.size() >= 5 && quint8(p[0]) == 0x7F && p.mid(1, 4) == "FLAC")
        return AudioContent::OggFlac;
    if (p.startsWith("fLaC"))
        return AudioContent::OggFlac;
    return AudioContent::Unknown;
}

const QByteArray kAsfGuid = QByteArray::fromHex("3026B2758E66CF11A6D900AA0062CE6C");

} // namespace

namespace {

// Length in bytes of the MPEG audio frame whose header is at 'at', 0 when there is none.
int mpegFrameLength(const QByteArray &b, qsizetype at)
{
    if (!isMpegSync(b, at))
        return 0;
    const quint8 b1 = quint8(b[at + 1]), b2 = quint8(b[at + 2]);
    const int version = (b1 >> 3) & 3; // 3 MPEG1, 2 MPEG2, 0 MPEG2.5
    const int layer = 4 - ((b1 >> 1) & 3);
    const int lsf = version == 3 ? 0 : 1;
    const int kbps = MpegBitrates[lsf][layer - 1][(b2 >> 4) & 0xF];
    const int rate = MpegSampleRates[version][(b2 >> 2) & 3];
    const int pad = (b2 >> 1) & 1;
    int frame = 0;
    if (layer == 1)
        frame = (12 * kbps * 1000 / rate + pad) * 4;
    else if (layer == 3 && lsf)
        frame = 72 * kbps * 1000 / rate + pad;
    else
        frame = 144 * kbps * 1000 / rate + pad;
    return frame > 4 ? frame : 0;
}

// A frame header at 'next' of the same version and layer as the one at 'at'.
bool sameStream(const QByteArray &b, qsizetype at, qsizetype next)
{
    return next + 4 <= b.size() && isMpegSync(b, next) && ((quint8(b[next + 1]) & 0xFE) == (quint8(b[at + 1]) & 0xFE));
}

} // namespace

AudioContent DetectAudioContentOfHead(const QByteArray &head, qint64 fileSize)
{
    if (head.size() < 4)
        return AudioContent::Unknown;
    const qint64 skip = id3v2Size(head);
    if (skip > 0 && skip + 4 > head.size()) {
        // The tag is larger than the head we hold: caller must read past it.
        Q_UNUSED(fileSize);
        return AudioContent::Unknown;
    }
    const QByteArray &b = head;
    const qsizetype at = qsizetype(skip);
    if (b.mid(at, 4) == "fLaC")
        return AudioContent::Flac;
    if (b.mid(at, 4) == "MAC ")
        return AudioContent::Monkey;
    if (b.mid(at, 4) == "MPCK" || b.mid(at, 3) == "MP+")
        return AudioContent::Musepack;
    if (b.mid(at, 4) == "TTA1")
        return AudioContent::Tta;
    if (b.mid(at, 4) == "wvpk")
        return AudioContent::WavPack;
    if (skip == 0) {
        if (b.size() >= 12 && b.startsWith("RIFF") && b.mid(8, 4) == "WAVE")
            return AudioContent::Wav;
        if (b.startsWith("OggS"))
            return oggCodec(b, 0);
        if (b.startsWith(kAsfGuid))
            return AudioContent::Asf;
        if (b.size() >= 8 && b.mid(4, 4) == "ftyp")
            return AudioContent::Mp4;
    }
    if (fileSize > 0 && fileSize < 256 * 1024 * 1024 && isOldMusepack(b, at) && !isMpegSync(b, at))
        return AudioContent::Musepack;
    if (isAdts(b, at))
        return AudioContent::AdtsAac;
    if (isAc3(b, at))
        return AudioContent::Ac3;
    if (const int frame = mpegFrameLength(b, at)) {
        // A lone sync pattern in random bytes is common: ask for a second frame header where the
        // first frame ends, unless the stream is shorter than that.
        const qsizetype next = at + frame;
        if (next + 4 <= b.size()) {
            if (sameStream(b, at, next))
                return AudioContent::Mpeg;
        } else if ((fileSize > 0 && next + 4 > fileSize) || next + 4 > kHeadBytes) {
            return AudioContent::Mpeg;
        }
    }
    // Junk or padding before the first frame: look further for three frames in a row.
    for (qsizetype p = at; p + 4 <= b.size(); ++p) {
        const int f1 = mpegFrameLength(b, p);
        if (!f1 || !sameStream(b, p, p + f1))
            continue;
        const int f2 = mpegFrameLength(b, p + f1);
        if (f2 && sameStream(b, p + f1, p + f1 + f2))
            return AudioContent::Mpeg;
    }
    return AudioContent::Unknown;
}

AudioContent DetectAudioContentFrom(qint64 size, const std::function<QByteArray(qint64, qint64)> &readAt)
{
    const QByteArray head = readAt(0, kHeadBytes);
    const qint64 skip = id3v2Size(head);
    // The bytes from the start of the stream on, behind the 10-byte header of an empty tag when
    // the file has a tag in front (the detector then skips exactly those 10 bytes).
    auto streamView = [&](qint64 length) {
        QByteArray v = head.left(10);
        v[5] = 0;
        v[6] = v[7] = v[8] = v[9] = 0;
        v.append(readAt(skip, length));
        return v;
    };
    const qint64 viewSize = skip > 0 ? size - skip + 10 : size;
    AudioContent c = AudioContent::Unknown;
    if (skip > 0 && skip + 16 > head.size())
        c = DetectAudioContentOfHead(streamView(kHeadBytes), viewSize);
    else
        c = DetectAudioContentOfHead(head, size);
    if (c == AudioContent::Unknown && viewSize > kHeadBytes) {
        // Nothing recognised: an MPEG stream may start after a long run of junk or padding.
        c = DetectAudioContentOfHead(skip > 0 ? streamView(kScanBytes) : readAt(0, kScanBytes), viewSize);
    }
    return c;
}

AudioContent DetectAudioContent(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return AudioContent::Unknown;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return AudioContent::Unknown;
    return DetectAudioContentFrom(f.size(), [&f](qint64 at, qint64 len) {
        if (!f.seek(at))
            return QByteArray();
        return f.read(len);
    });
}

TAudioFormatID FormatIdOf(AudioContent c)
{
    switch (c) {
    case AudioContent::Mpeg:
        return MPEG;
    case AudioContent::Wav:
        return WAV;
    case AudioContent::OggVorbis:
    case AudioContent::OggSpeex:
    case AudioContent::OggOpus:
    case AudioContent::OggFlac:
        return OGGVORBIS;
    case AudioContent::Flac:
        return FLAC;
    case AudioContent::Monkey:
        return MONKEY;
    case AudioContent::Asf:
        return WMA;
    case AudioContent::Mp4:
        return MP4M4A;
    case AudioContent::AdtsAac:
        return AAC;
    case AudioContent::Musepack:
        return MPEGPLUS;
    case AudioContent::Tta:
        return TTA;
    case AudioContent::WavPack:
        return WAVPACK;
    case AudioContent::Ac3:
    case AudioContent::Unknown:
        break;
    }
    return UNKNOWN;
}

TAudioFormatID DetectAudioFormat(const QString &path)
{
    return FormatIdOf(DetectAudioContent(path));
}

bool ContentMatchesExtension(AudioContent c, const QString &ext)
{
    if (ext == QLatin1String(".mp3"))
        return c == AudioContent::Mpeg;
    if (ext == QLatin1String(".wav"))
        return c == AudioContent::Wav;
    if (ext == QLatin1String(".ogg") || ext == QLatin1String(".spx"))
        return FormatIdOf(c) == OGGVORBIS;
    if (ext == QLatin1String(".wma"))
        return c == AudioContent::Asf;
    if (ext == QLatin1String(".ape"))
        return c == AudioContent::Monkey;
    if (ext == QLatin1String(".flac") || ext == QLatin1String(".fla"))
        return c == AudioContent::Flac;
    if (ext == QLatin1String(".m4a") || ext == QLatin1String(".m4b") || ext == QLatin1String(".m4p"))
        return c == AudioContent::Mp4;
    if (ext == QLatin1String(".aac"))
        return c == AudioContent::Mp4 || c == AudioContent::AdtsAac;
    if (ext == QLatin1String(".mpc"))
        return c == AudioContent::Musepack;
    if (ext == QLatin1String(".tta"))
        return c == AudioContent::Tta;
    if (ext == QLatin1String(".wv"))
        return c == AudioContent::WavPack;
    if (ext == QLatin1String(".ac3"))
        return c == AudioContent::Ac3;
    return false;
}

int MpegCbrNominalBitrate(const QByteArray &frame)
{
    if (!isMpegSync(frame, 0))
        return 0;
    const quint8 b1 = quint8(frame[1]), b2 = quint8(frame[2]), b3 = quint8(frame[3]);
    const int version = (b1 >> 3) & 3; // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const int layer = (b1 >> 1) & 3;   // 1 layer III
    if (layer != 1)
        return 0;
    const bool mono = ((b3 >> 6) & 3) == 3;
    // The encoder info header follows the side information.
    const int side = version == 3 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    if (frame.mid(4 + side, 4) != "Info")
        return 0;
    static const int v1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int v2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    const int index = (b2 >> 4) & 0xF;
    return version == 3 ? v1[index] : v2[index];
}
