#pragma once

#include "tags/audio_format.h"

#include <QString>

#include <memory>

class CachedReadStream;

namespace TagLib {
class File;
class IOStream;
namespace MPEG {
class File;
}
namespace RIFF {
namespace WAV {
class File;
}
} // namespace RIFF
namespace Ogg {
class XiphComment;
}
namespace FLAC {
class File;
}
namespace APE {
class File;
class Tag;
} // namespace APE
namespace MPC {
class File;
}
namespace WavPack {
class File;
}
namespace TrueAudio {
class File;
}
namespace ASF {
class File;
}
namespace MP4 {
class File;
}
namespace ID3v2 {
class Tag;
}
} // namespace TagLib

// One file opened through the tag library with the class its content calls for. The content is
// detected on the same stream, so a file is opened only once.
struct OpenedAudioFile {
    // Read-only: our cached stream (cached below); for writing, the library's own file stream.
    std::unique_ptr<TagLib::IOStream> stream;
    CachedReadStream *cached = nullptr;
    std::unique_ptr<TagLib::File> file; // null for content the library does not parse (AC3, ADTS)
    AudioContent content = AudioContent::Unknown;
    // The content detected in a stream the library rejected (content is then Unknown).
    AudioContent rejected = AudioContent::Unknown;
    qint64 size = 0;
    int fd = -1; // owned by the stream; read with pread so the stream's position is never disturbed

    TagLib::MPEG::File *mpeg = nullptr;
    TagLib::RIFF::WAV::File *wav = nullptr;
    TagLib::FLAC::File *flac = nullptr;
    TagLib::APE::File *ape = nullptr;
    TagLib::MPC::File *mpc = nullptr;
    TagLib::WavPack::File *wavpack = nullptr;
    TagLib::TrueAudio::File *tta = nullptr;
    TagLib::ASF::File *asf = nullptr;
    TagLib::MP4::File *mp4 = nullptr;
    TagLib::Ogg::XiphComment *oggComment = nullptr; // Vorbis, Speex, Opus and Ogg FLAC

    ~OpenedAudioFile();

    QByteArray readAt(qint64 offset, qint64 length) const;
    // The same into a buffer; the count read.
    qint64 readInto(qint64 offset, char *buffer, qint64 length) const;
    // The library's ID3v2 tag of an MPEG, WAV or TTA file; create makes an empty one.
    TagLib::ID3v2::Tag *id3v2(bool create) const;
    bool hasId3v2() const;
    // The library's APE tag of an APE, Musepack or WavPack file.
    TagLib::APE::Tag *apeTag(bool create) const;
    bool libraryKnowsApe() const { return ape || mpc || wavpack; }
};

// Opens a regular file; null when it cannot be opened. A file whose content is not recognised,
// or that the library rejects, comes back with a null file member (content Unknown).
std::unique_ptr<OpenedAudioFile> OpenAudioFile(const QString &path, bool readOnly, bool readProperties);
