#pragma once

#include "tags/tag_write_result.h"
#include "tags/tag_write_check.h"

#include <QString>

#include <functional>

// Rewrites an audio file so that an interruption leaves either the old or the new file: the file
// is copied to a temporary file in its own folder, edit() changes the copy, the copy is synced,
// given the original's exact mode bits (and owner where allowed) and renamed over the original.
// A symbolic link is followed: the file it points to is replaced, the link stays. A write-protected
// file is written only when the user owns it. Before the rename the copy passes the tag write
// check against the original with the expectation of this write (what it may change and must
// store); refused, the copy is discarded and the reason returned. On failure the temporary file is
// removed and the original is untouched.
TagWriteResult RewriteAudioFile(const QString &path, const std::function<TagWriteResult(const QString &copyPath)> &edit,
                                const TagWriteExpectation &expectation);
