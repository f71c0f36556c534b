/*
 * Copies the raw comment bytes out of an opened Ogg file, choosing the packet by the content kind.
 * Vorbis, Opus and Speex hold them in packet 1, while Ogg FLAC needs a walk over its metadata
 * packets. A wrong file type or signature gives an empty array.
 */
#include "tags/ogg_comment_packet.h"

#include "tags/taglib_open.h"

#include <taglib/oggfile.h>

namespace {

QByteArray bytes(const TagLib::ByteVector &v)
{
    return QByteArray(v.data(), qsizetype(v.size()));
}

// The VORBIS_COMMENT block among the metadata packets that follow an Ogg FLAC stream's first packet,
// looked for as the library looks for it: up to the block flagged last.
QByteArray oggFlacComment(TagLib::Ogg::File &file)
{
    for (unsigned int i = 1;; ++i) {
        const TagLib::ByteVector packet = file.packet(i);
        // Also ends the walk when the packets run out before a block flagged last.
        if (packet.size() < 4)
            return QByteArray();
        const quint8 head = quint8(packet[0]);
        if ((head & 0x7F) == 4) {
            // The big-endian word still holds the flag and type byte; the mask leaves the 24-bit
            // length: 84 00 00 28 gives 40.
            const unsigned int length = packet.toUInt(0U, true) & 0xFFFFFF;
            return bytes(packet.mid(4, length));
        }
        if (head & 0x80)
            return QByteArray();
    }
}

} // namespace

QByteArray OggCommentData(const OpenedAudioFile &f)
{
    auto *file = dynamic_cast<TagLib::Ogg::File *>(f.file.get());
    if (!file || !f.oggComment)
        return QByteArray();
    switch (f.content) {
    case AudioContent::OggFlac:
        return oggFlacComment(*file);
    case AudioContent::OggSpeex:
        // Speex puts no signature before the comment.
        return bytes(file->packet(1));
    case AudioContent::OggVorbis:
    case AudioContent::OggOpus: {
        const TagLib::ByteVector packet = file->packet(1);
        const bool vorbis = f.content == AudioContent::OggVorbis;
        const TagLib::ByteVector signature = vorbis ? TagLib::ByteVector("\x03vorbis", 7)
                                                    : TagLib::ByteVector("OpusTags", 8);
        return packet.startsWith(signature) ? bytes(packet.mid(signature.size())) : QByteArray();
    }
    default:
        return QByteArray();
    }
}
