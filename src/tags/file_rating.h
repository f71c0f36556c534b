#pragma once

#include "tags/tag_write_result.h"

#include <QString>

// A file the rating commands write: it exists (a regular file) and ends in .mp3 or .ogg.
bool IsRateableFile(const QString &path);
// Whether the name ends in .mp3 or .ogg (the file itself is not looked at).
bool IsRateableName(const QString &path);

// Writes a rating value 0 to 255 into the file's tag, changing nothing else: for .mp3 the rating
// byte of the first popularimeter frame of the ID3v2 tag (its e-mail and play counter kept), or a
// new frame with an empty e-mail and counter 0; for .ogg the comment "RATING". A tag that was not
// read completely is never written. Other files are not written (a failure naming the file).
TagWriteResult WriteFileRating(const QString &path, int value);
