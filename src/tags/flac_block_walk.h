#pragma once

// Our own walk of the metadata blocks of a FLAC file, for files whose blocks the tag library cannot
// walk: a STREAMINFO block that declares a size other than the 34 bytes it always has sends the
// library's walk into the middle of the block, and it finds no Vorbis comment, or rejects the file.

#include "tags/raw_stream.h"

#include <QByteArray>

#include <functional>

struct FlacBlocks {
    bool ok = false;          // the blocks lead from "fLaC" to the first audio frame
    QByteArray streamInfo;    // the 34 bytes of STREAMINFO
    QByteArray vorbisComment; // the data of the first VORBIS_COMMENT block; empty without one
    qint64 audioStart = 0;    // where the first audio frame begins
};

// Walks the blocks of the FLAC stream that starts with "fLaC" at byte 0 or after an ID3v2 tag.
// STREAMINFO's declared size is taken first; when the blocks after it do not end at a frame sync
// code (the first audio frame), its fixed size of 34 bytes is tried. Every block after STREAMINFO
// must be of a known type (1 to 6) and lie within the file. readAt(offset, length) gives the
// file's bytes (fewer at its end).
FlacBlocks WalkFlacBlocks(qint64 fileSize, const std::function<QByteArray(qint64, qint64)> &readAt);

// The stream values of STREAMINFO: sample rate, duration from the sample count, and the average
// bitrate of the audio (from its first frame to the end of the file, less an ID3v1 tag).
RawStreamProps FlacStreamProps(const FlacBlocks &blocks, qint64 audioBytes);
