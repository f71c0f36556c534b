// libFuzzer target: our walk of the metadata blocks of a FLAC file, the stream values of the
// STREAMINFO block it finds, the measure of its comment block and the comments it holds past its
// count (read as a block and as an Ogg comment packet), and the bytes after them. What it reports
// must lie within the file.

#include "tags/flac_block_walk.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto readAt = [&bytes](qint64 at, qint64 len) {
        return at < 0 || at >= bytes.size() ? QByteArray() : bytes.mid(at, len);
    };
    const FlacBlocks blocks = WalkFlacBlocks(bytes.size(), readAt);
    // The comments past the count lie within the block; counted, they read as the same block.
    const FlacCommentPlace place = FindFlacCommentBlock(bytes.size(), readAt);
    (void)FlacCommentBlockShort(place, bytes.size(), readAt, 0);
    if (place.found) {
        const QByteArray block = readAt(place.at, place.length);
        // Read as a block, and as an Ogg comment packet is read.
        for (const CommentEnd end : {CommentEnd::Block, CommentEnd::Packet}) {
            const CommentsPastCount past = FieldsPastCommentCount(block, end);
            qint64 held = past.rest;
            for (const QByteArray &field : past.fields)
                held += 4 + field.size();
            if (held > block.size() || WithEveryCommentCounted(block, past.fields.size()).size() != block.size())
                std::abort();
        }
    }
    if (blocks.ok
        && (blocks.streamInfo.size() != 34 || blocks.audioStart < 8 || blocks.audioStart + 2 > bytes.size()
            || blocks.vorbisComment.size() > bytes.size()))
        std::abort();
    const RawStreamProps p = FlacStreamProps(blocks, bytes.size() - blocks.audioStart);
    if (p.ok && (p.sampleRate <= 0 || p.duration < 0 || p.bitrate < 0))
        std::abort();
    return 0;
}
