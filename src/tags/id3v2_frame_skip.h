#pragma once

#include "tags/id3v2_terms.h"
#include "tags/id3v2_types.h"

#include <QByteArray>
#include <functional>

class QIODevice;

// The bytes of a tag (its frames, after the 10-byte header) as the frame reader needs them when it
// keeps only some frames: the frames it would pass over are left out, and their bodies are never
// read from the device. The walk goes from frame header to frame header; from the first place it
// cannot take for a whole frame (padding, damage, a frame running past the tag, the last few bytes)
// the rest is copied as it stands, so the frame reader meets there exactly what the whole tag holds.
// No extended header and no whole-tag unsynchronisation: the caller reads such tags whole.
QByteArray ReadTagKeepingFrames(QIODevice &file, qint64 tagBodyStart, qint64 size, Id3v2Version version,
                                const std::function<bool(Id3v2FrameID)> &keeps);
