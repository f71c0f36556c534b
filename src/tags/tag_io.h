#pragma once

#include "tags/tag_records.h"
#include "tags/tag_write_result.h"

#include <QString>

// Entry points through which the rest of the program reads and writes tags. They pick the format
// reader or writer by the file's lower-case extension; results are in CurrentTags and
// CurrentHeaderInfo, or in the file.

// True for the 18 audio extensions (.mp3 .ogg .wma .ape .flac .fla .wav .cda .vqf .spx .tta .aac
// .m4a .m4b .m4p .mpc .ac3 .wv).
bool IsAudioFileExt(const QString &path);

// True for the taggable extensions; a .wav file only when its format tag is 1 (PCM) or 80 (MPEG).
bool IsTaggableFile(const QString &path);

// The catalog reader: clears the record, reads tags and stream values, never throws, and ends with
// the optional space cleaning. Safe on missing, empty or malformed files (empty record).
// A path longer than any file's (fileops::tooLongForAFile) is read as a missing file of its
// extension (ReadMissingFileTags), without the path being handed on.
void ReadTagsByExtension(const QString &path);
// What the catalog reader gives a file of this lower-case extension (with its dot) that is not
// there, without asking for one.
void ReadMissingFileTags(const QString &extension);

// The reader of the tag editor and the file-name tools: ext is the lower-case extension with its
// dot, compared as given; mp3Mode (0, 1, 2) applies to the ID3 tags of ".mp3" files and of the other
// types that carry them (.wav, .tta, .mpc, .wv, a raw .aac stream). The caller clears the record.
void ReadTagsForEditor(const QString &path, const QString &ext, int mp3Mode);
// The same without the cleaning of spaces: the values exactly as the file holds them.
void ReadTagsAsStored(const QString &path, const QString &ext, int mp3Mode);

// Writes CurrentTags into the file by its extension. ID3 files (.mp3 .wav .tta .mpc .wv):
// tagMode -1 removes both ID3 tags, 1 writes ID3v1, 2 ID3v2 with lyrics, 3 ID3v2 then ID3v1,
// 0 nothing; flag 1 removes the other ID3 version. .tta .mpc .wv with tagMode 4: the APE tag.
// Other formats: flag 0 writes the format's tag, 1 removes it.
TagWriteResult WriteTagsByExtension(const QString &path, int tagMode, int flag);
