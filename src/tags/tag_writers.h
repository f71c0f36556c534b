#pragma once

#include "tags/tag_write_result.h"

#include <QString>

// The per-format writers of the non-ID3 formats. remove 0 writes the fields of CurrentTags,
// any other value removes the format's tag. A Rating of "-1" leaves the file's rating as it is.
TagWriteResult WriteTagsOgg(const QString &path, int remove);
TagWriteResult WriteTagsWma(const QString &path, int remove);
TagWriteResult WriteTagsApe(const QString &path, int remove);
TagWriteResult WriteTagsFlac(const QString &path, int remove);
TagWriteResult WriteTagsMp4(const QString &path, int remove);

// The ID3 writer lives in mp3_tag_writer.h:
//   TagWriteResult WriteTagsMp3(const QString &path, int mode, int exclusive);
