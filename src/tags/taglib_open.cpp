/*
 * Opens an audio file through one descriptor, works out its kind from its bytes and builds the
 * matching TagLib file object on a stream over that descriptor. The resulting OpenedAudioFile owns
 * stream and file object, and gives out their tags and raw byte ranges. At most one of its format
 * pointers or its Ogg comment is set, and the tag accessors choose by that. A null result means
 * the file could not be opened as a regular file; content that TagLib does not handle or rejects
 * still yields an object whose bytes can be read.
 */
#include "tags/taglib_open.h"

#include "tags/cached_read_stream.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <taglib/apefile.h>
#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpcfile.h>
#include <taglib/mpegfile.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/speexfile.h>
#include <taglib/tfilestream.h>
#include <taglib/trueaudiofile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>

using namespace TagLib;

OpenedAudioFile::~OpenedAudioFile()
{
    // The TagLib file works on the stream without owning it, so it has to go first.
    file.reset();
    stream.reset();
}

QByteArray OpenedAudioFile::readAt(qint64 offset, qint64 length) const
{
    if (fd < 0 || offset < 0 || length <= 0 || offset >= size)
        return QByteArray();
    // The length is cut at the end of the file: with size 100, offset 90 and length 20, ten bytes
    // are asked for. The buffer starts uninitialized, so it is then shortened to the count really
    // read.
    QByteArray out(qsizetype(qMin(length, size - offset)), Qt::Uninitialized);
    out.truncate(qsizetype(readInto(offset, out.data(), out.size())));
    return out;
}

qint64 OpenedAudioFile::readInto(qint64 offset, char *buffer, qint64 length) const
{
    if (fd < 0 || offset < 0 || length <= 0 || offset >= size)
        return 0;
    // Set only for read-only opens, where nothing can be waiting in a write buffer.
    if (cached)
        return cached->readAt(offset, buffer, length);
    // Bytes the stream has written but not yet flushed must be visible to pread.
    if (stream && !stream->readOnly())
        stream->seek(stream->tell());
    return ReadFileAt(fd, offset, buffer, qMin(length, size - offset));
}

// Without create, a file lacking the tag gives null. The has check matters most for wave files,
// whose ID3v2Tag returns an object even when the file holds no such tag. The tag belongs to the
// TagLib file, so callers must not delete it or use it after this object is gone.
ID3v2::Tag *OpenedAudioFile::id3v2(bool create) const
{
    if (mpeg)
        return (create || mpeg->hasID3v2Tag()) ? mpeg->ID3v2Tag(true) : nullptr;
    if (wav)
        return (create || wav->hasID3v2Tag()) ? wav->ID3v2Tag() : nullptr;
    if (tta)
        return (create || tta->hasID3v2Tag()) ? tta->ID3v2Tag(true) : nullptr;
    return nullptr;
}

bool OpenedAudioFile::hasId3v2() const
{
    return (mpeg && mpeg->hasID3v2Tag()) || (wav && wav->hasID3v2Tag()) || (tta && tta->hasID3v2Tag());
}

// Covers the three formats below only; an MPEG file gives null here even if it carries an APE tag.
APE::Tag *OpenedAudioFile::apeTag(bool create) const
{
    if (ape)
        return (create || ape->hasAPETag()) ? ape->APETag(true) : nullptr;
    if (mpc)
        return (create || mpc->hasAPETag()) ? mpc->APETag(true) : nullptr;
    if (wavpack)
        return (create || wavpack->hasAPETag()) ? wavpack->APETag(true) : nullptr;
    return nullptr;
}

std::unique_ptr<OpenedAudioFile> OpenAudioFile(const QString &path, bool readOnly, bool readProperties)
{
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking open so that a FIFO never hangs us; only regular files go on.
    const int fd = ::open(name.constData(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    // Asking the descriptor rather than the path makes sure that the file checked is the one
    // opened. A directory, which can be opened for reading, is turned away here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    auto of = std::make_unique<OpenedAudioFile>();
    of->fd = fd;
    of->size = st.st_size;
    if (readOnly) {
        // Reads of a regular file never block, so the non-blocking flag can stay.
        auto cached = std::make_unique<CachedReadStream>(fd, of->size, name);
        // A second, non-owning pointer to the stream, taken before the move below empties the
        // local one. readInto uses it to read through the cache.
        of->cached = cached.get();
        of->stream = std::move(cached);
    } else {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        of->stream = std::make_unique<FileStream>(fd, readOnly);
        // A stream that failed to open has not taken over the descriptor, so it is closed here.
        if (!of->stream->isOpen()) {
            ::close(fd);
            return nullptr;
        }
    }
    const OpenedAudioFile *self = of.get();
    // Detection reads through readAt, so the stream must already be in place. The path is not
    // passed on, so the file's extension has no say.
    of->content = DetectAudioContentFrom(of->size, [self](qint64 at, qint64 len) { return self->readAt(at, len); });

    IOStream *s = of->stream.get();
    const auto style = AudioProperties::Average;
    ID3v2::FrameFactory *ff = ID3v2::FrameFactory::instance();
    switch (of->content) {
    // In each case file owns the object, and the typed pointer beside it refers to the same object
    // for calls the base class lacks.
    case AudioContent::Mpeg: {
        auto *f = new MPEG::File(s, ff, readProperties, style);
        of->file.reset(f);
        of->mpeg = f;
        break;
    }
    case AudioContent::Wav: {
        auto *f = new RIFF::WAV::File(s, readProperties, style);
        of->file.reset(f);
        of->wav = f;
        break;
    }
    case AudioContent::OggVorbis: {
        auto *f = new Ogg::Vorbis::File(s, readProperties, style);
        of->file.reset(f);
        // The four Ogg kinds keep only their comment, which has the same type in all of them, so
        // later code need not know which codec it is.
        of->oggComment = f->tag();
        break;
    }
    case AudioContent::OggSpeex: {
        auto *f = new Ogg::Speex::File(s, readProperties, style);
        of->file.reset(f);
        of->oggComment = f->tag();
        break;
    }
    case AudioContent::OggOpus: {
        auto *f = new Ogg::Opus::File(s, readProperties, style);
        of->file.reset(f);
        of->oggComment = f->tag();
        break;
    }
    case AudioContent::OggFlac: {
        auto *f = new Ogg::FLAC::File(s, readProperties, style);
        of->file.reset(f);
        of->oggComment = f->tag();
        break;
    }
    case AudioContent::Flac: {
        auto *f = new FLAC::File(s, ff, readProperties, style);
        of->file.reset(f);
        of->flac = f;
        break;
    }
    case AudioContent::Monkey: {
        auto *f = new APE::File(s, readProperties, style);
        of->file.reset(f);
        of->ape = f;
        break;
    }
    case AudioContent::Musepack: {
        auto *f = new MPC::File(s, readProperties, style);
        of->file.reset(f);
        of->mpc = f;
        break;
    }
    case AudioContent::WavPack: {
        auto *f = new WavPack::File(s, readProperties, style);
        of->file.reset(f);
        of->wavpack = f;
        break;
    }
    case AudioContent::Tta: {
        auto *f = new TrueAudio::File(s, ff, readProperties, style);
        of->file.reset(f);
        of->tta = f;
        break;
    }
    case AudioContent::Asf: {
        auto *f = new ASF::File(s, readProperties, style);
        of->file.reset(f);
        of->asf = f;
        break;
    }
    case AudioContent::Mp4: {
        auto *f = new MP4::File(s, readProperties, style);
        of->file.reset(f);
        of->mp4 = f;
        break;
    }
    // No TagLib object is made for these: file stays null and the tag accessors return null, but
    // content keeps the detected kind.
    case AudioContent::AdtsAac:
    case AudioContent::Ac3:
    case AudioContent::Unknown:
        break;
    }
    if (of->file && !of->file->isValid()) {
        // The library rejects the stream: keep the bytes reachable but treat the content as unknown.
        of->file.reset();
        // These pointed into the object just destroyed. The accessors test them to choose a
        // format, so one left set would be followed into freed memory; a newly added format
        // pointer must be cleared here too.
        of->mpeg = nullptr;
        of->wav = nullptr;
        of->flac = nullptr;
        of->ape = nullptr;
        of->mpc = nullptr;
        of->wavpack = nullptr;
        of->tta = nullptr;
        of->asf = nullptr;
        of->mp4 = nullptr;
        of->oggComment = nullptr;
        // Saved before content is overwritten: a broken MP4 file ends with rejected Mp4 and
        // content Unknown.
        of->rejected = of->content;
        of->content = AudioContent::Unknown;
    }
    return of;
}
