#pragma once

// The one rule of every export and save for an existing file: a missing file may be made; an
// existing file that is read-only (no write bit for its owner) or that this user may not write is
// kept, for the superuser too, with a reason that does not name the file: every caller's message
// names it already. The whole-file savers of platform/fileops.h check it (saveWholeFile, SaveStream,
// and the batches before anything is written), and so do the writers that make their own temporary
// file.

#include "platform/fileops.h"

#include <QString>

namespace fileops {

FileResult targetWritable(const QString &path);

} // namespace fileops
