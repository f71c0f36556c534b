#pragma once

// Our own walk of the metadata blocks of a FLAC file, for files whose blocks the tag library cannot
// walk: a STREAMINFO block that declares a size other than the 34 bytes it always has sends the
// library's walk into the middle of the block, and it finds no Vorbis comment, or rejects the file;
// a VORBIS_COMMENT block that declares fewer bytes than its comment takes leaves the library with
// the comment's first bytes only, and one whose count names fewer fields than it holds leaves the
// library with the counted fields only.

#include "tags/raw_stream.h"

#include <QByteArray>
#include <QList>

#include <functional>

struct FlacBlocks {
    bool ok = false;          // the blocks lead from "fLaC" to the first audio frame
    QByteArray streamInfo;    // the 34 bytes of STREAMINFO
    QByteArray vorbisComment; // the data of the first VORBIS_COMMENT block; empty without one
    qint64 audioStart = 0;    // where the first audio frame begins
};

// Walks the blocks of the FLAC stream that starts with "fLaC" at byte 0 or after an ID3v2 tag.
// STREAMINFO's declared size is taken first; when the blocks after it do not end at a frame sync
// code (the first audio frame), its fixed size of 34 bytes is tried. For each, the VORBIS_COMMENT
// block is taken by its declared size first, then, when its comment takes more, by the comment's
// own length (as other readers read such a block). Every block after STREAMINFO must be of a known
// type (1 to 6) and lie within the file. readAt(offset, length) gives the file's bytes (fewer at
// its end).
FlacBlocks WalkFlacBlocks(qint64 fileSize, const std::function<QByteArray(qint64, qint64)> &readAt);

// The first VORBIS_COMMENT block, found by the declared sizes of the blocks before it: where its
// data starts and the bytes it declares. found is false without one.
struct FlacCommentPlace {
    bool found = false;
    qint64 at = 0;
    qint64 length = 0;
};
FlacCommentPlace FindFlacCommentBlock(qint64 fileSize, const std::function<QByteArray(qint64, qint64)> &readAt);

// Whether the VORBIS_COMMENT block found at place declares fewer bytes than its comment takes.
// fieldsRead is the number of fields a reader of the block found: when the comment counts no more,
// only its count is read.
bool FlacCommentBlockShort(const FlacCommentPlace &place, qint64 fileSize,
                           const std::function<QByteArray(qint64, qint64)> &readAt, qint64 fieldsRead);

// What a Vorbis comment block holds after the fields its count names: some writers store a count
// smaller than the fields they write, and the block's length still holds them all.
struct CommentsPastCount {
    // Every whole field after the counted ones, in order, as stored: "NAME=value", or a text without
    // '=' or an empty one, which a reader drops as it drops such a counted field.
    QList<QByteArray> fields;
    // The bytes after them that are no whole field: a Vorbis framing bit, or a field whose length
    // runs past the end of the block (cut after its length when there are more than four).
    qint64 rest = 0;
    // Whether those bytes hold part of a field's text: a length running past the end of the block,
    // and text after it. Otherwise they hold none (a framing bit, a cut length, padding).
    bool cutField = false;
    bool restHoldsText() const { return cutField; }
};

// Where the fields of a comment end. A FLAC block holds the comment alone: every whole field to its
// end is one. The comment packet of an Ogg stream may end, after its fields, in a framing bit (Vorbis)
// and zero padding, or in padding (Opus): there the fields end at the first that is empty or holds a
// zero byte, which no text does, and the bytes from there on hold part of a field when they are a
// length other than zero followed by a byte other than zero (a framing bit is followed by none, and
// padding is zero): a field whose length runs past the packet or into its padding.
enum class CommentEnd { Block, Packet };

CommentsPastCount FieldsPastCommentCount(const QByteArray &block, CommentEnd end = CommentEnd::Block);

// The block with its count raised to every field it holds (see above), as a reader takes it.
QByteArray WithEveryCommentCounted(const QByteArray &block, qsizetype fieldsPastCount);

// The stream values of STREAMINFO: sample rate, duration from the sample count, and the average
// bitrate of the audio (from its first frame to the end of the file, less an ID3v1 tag).
RawStreamProps FlacStreamProps(const FlacBlocks &blocks, qint64 audioBytes);
