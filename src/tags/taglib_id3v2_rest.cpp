#include "tags/taglib_id3v2_rest.h"

#include "tags/id3v2_controller.h"
#include "tags/read_at_device.h"
#include "tags/riff_id3_chunk.h"
#include "tags/taglib_open.h"

#include <taglib/id3v2extendedheader.h>
#include <taglib/id3v2frame.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>

#include <QBuffer>

#include <algorithm>

using namespace TagLib;

namespace {

constexpr qint64 kHeaderSize = 10;

bool tagAtStart(const OpenedAudioFile &f)
{
    return (f.mpeg || f.tta) && f.readAt(0, 3) == "ID3";
}

// The library takes the size of an ID3v2.3 extended header as 2.4 defines it, counting its own
// four bytes, which 2.3 leaves out: its walk of the frames starts four bytes early, at the
// extended header's padding size, which it takes for padding, so it reads no frame at all.
bool libraryMisplacesFrames(const ID3v2::Header &h)
{
    return h.majorVersion() == 3 && h.extendedHeader();
}

// Our reader's reading of the file's tag: the one at the start of an MPEG or TTA file, or the body
// of a wave file's ID3 chunk.
void readOwn(const OpenedAudioFile &f, Id3v2Controller &own)
{
    ReadAtDevice device(
        f.size, [&f](qint64 offset, char *buffer, qint64 length) { return f.readInto(offset, buffer, length); });
    if (!f.wav) {
        own.OpenFromDevice(device);
        return;
    }
    const RiffId3Chunk chunk = FindRiffId3Chunk(device);
    QByteArray body = chunk.found ? f.readAt(chunk.header + 8, chunk.size) : QByteArray();
    QBuffer tag(&body);
    tag.open(QIODevice::ReadOnly);
    own.OpenFromDevice(tag);
}

} // namespace

bool LibraryStoppedShort(const OpenedAudioFile &f, const ID3v2::Tag &t)
{
    if (!tagAtStart(f))
        return false;
    const ID3v2::Header *h = t.header();
    if (h->majorVersion() < 2 || h->majorVersion() > 4)
        return false;
    // A tag whose unsynchronisation the library removed before the walk is measured in bytes that
    // are not the file's: our reader reads it, and its reading counts when it finds more.
    if (h->unsynchronisation() && h->majorVersion() <= 3)
        return true;
    // The bytes the library walked: the tag as far as the file holds it, less a footer.
    qint64 length = std::min<qint64>(h->tagSize(), f.size - kHeaderSize);
    if (h->footerPresent() && length >= kHeaderSize)
        length -= kHeaderSize;
    qint64 at = 0;
    if (h->extendedHeader() && t.extendedHeader() && t.extendedHeader()->size() <= length)
        at += t.extendedHeader()->size();
    for (const ID3v2::Frame *frame : t.frameList())
        at += qint64(frame->headerSize()) + qint64(frame->size());
    // The walk ends where fewer bytes than a frame header are left, or at padding.
    if (at + kHeaderSize >= length)
        return false;
    const QByteArray next = f.readAt(kHeaderSize + at, 1);
    return !next.isEmpty() && next.at(0) != '\0';
}

std::unique_ptr<ID3v2::Tag> ReadId3v2PastLibrary(const OpenedAudioFile &f, const ID3v2::Tag &libraryTag)
{
    // Decided from the header the library has read: a file whose tag has no extended header pays
    // nothing here.
    const bool misplaced = libraryMisplacesFrames(*libraryTag.header()) && (tagAtStart(f) || f.wav);
    if (!misplaced && !LibraryStoppedShort(f, libraryTag))
        return nullptr;
    try {
        Id3v2Controller own(QStringLiteral("Id3v2"));
        readOwn(f, own);
        const unsigned major = libraryTag.header()->majorVersion();
        ID3v2::Header header;
        header.setMajorVersion(major);
        auto tag = std::make_unique<ID3v2::Tag>();
        tag->header()->setMajorVersion(major);
        const ID3v2::FrameFactory *factory = ID3v2::FrameFactory::instance();
        for (int i = 0; i < own.Frames().Count(); ++i) {
            const QByteArray &raw = own.Frames()[i]->OriginalBytes();
            if (raw.isEmpty())
                continue;
            // A frame the library cannot take (the empty one the library stopped at) is left out.
            if (ID3v2::Frame *frame = factory->createFrame(
                    ByteVector(raw.constData(), static_cast<unsigned>(raw.size())), &header))
                tag->addFrame(frame);
        }
        if (tag->frameList().size() <= libraryTag.frameList().size())
            return nullptr;
        return tag;
    } catch (...) {
        // What our reader cannot read either stays as the library read it.
        return nullptr;
    }
}
