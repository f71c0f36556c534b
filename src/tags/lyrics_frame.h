#pragma once

// The lyrics frame ("USLT") of ID3v2 tags, read and written through our own ID3v2 reader and
// writer for files whose tag sits at byte 0 (.mp3, .tta), through the tag library's RIFF "id3 "
// chunk for .wav files. Musepack and WavPack files get no lyrics written.
//
// Only the lyrics frame changes: every other frame is written back exactly as it was read, and a
// tag that was not read completely is never written. Nothing is written when the lyrics are
// unchanged (so a file without tag gets none for empty lyrics).

#include "tags/tag_write_result.h"

#include <QString>

// The text of the file's first lyrics frame (empty when there is none). False, with the reason in
// error, when the file or its tag cannot be read; lyrics is then left as it was.
bool ReadId3v2Lyrics(const QString &path, QString &lyrics, QString *error = nullptr);
// CurrentTags.Lyrics := the lyrics of the file; kept on a failed read.
void ReadId3v2Lyrics(const QString &path);

class TAudioTagLibrary;
// The same for the file a library object has analysed, read through the library's open file:
// only the lyrics frame of the tag is read, the other frames are passed over.
bool ReadId3v2Lyrics(const TAudioTagLibrary &lib, QString &lyrics, QString *error = nullptr);

// Sets the text of the file's first lyrics frame, created when there is none; empty lyrics drop
// that frame.
TagWriteResult WriteId3v2Lyrics(const QString &path, const QString &lyrics);
// The same with CurrentTags.Lyrics.
TagWriteResult WriteId3v2Lyrics(const QString &path);
