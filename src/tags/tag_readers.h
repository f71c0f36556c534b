#pragma once

#include <QString>

// The per-format readers. They fill CurrentTags (and CurrentHeaderInfo when withStream is set),
// catch their own errors, and (except ReadTagsMp3 and ReadTagsId3OrApe) do not clear the record.

// mode 0 merges ID3v1 and ID3v2, 1 reads ID3v1 with the generic values as fallback, 2 reads
// ID3v2 only; any other mode reads only the stream values. Always reads the stream values.
void ReadTagsMp3(const QString &path, int mode);
void ReadTagsOgg(const QString &path, bool withStream);
void ReadTagsWma(const QString &path, bool withStream);
void ReadTagsApe(const QString &path, bool withStream);
void ReadTagsFlac(const QString &path, bool withStream);
void ReadTagsMp4(const QString &path, bool withStream);
// Files that may carry ID3 tags beside a tag of their own: .tta, .mpc and .wv (the APE reader when
// ReadsApeTag says so), .wav (the ID3v2 tag in a RIFF chunk, the ID3v1 tag after the RIFF data, else
// the RIFF INFO values in MP3 mode 1) and .aac (the MP4 reader, but for a raw AAC stream with an
// ID3v1 tag). mp3Mode -1 picks the MP3 mode by the ID3 versions present (the catalog's way; a file
// with none reads "No Tags" with its stream values); 0, 1 or 2 reads in that mode, as for an .mp3
// file (the tag editor's and the file-name tools' way).
void ReadTagsId3OrApe(const QString &path, bool withStream, int mp3Mode = -1);

class TAudioTagLibrary;
// Whether the fields of a True Audio, Musepack or WavPack file are read from its APE tag rather than
// from its ID3 tags: the tags that hold the fields the readers show are read. A True Audio file is
// read by its ID3 tags (its own, the ones other programs read) unless only its APE tag holds fields;
// a Musepack or WavPack file by its APE tag unless only its ID3v1 tag holds fields. False for other
// files and without an APE tag, true with no ID3 tag. The writers of the file-name tools ask the same, so that they
// write the tag the row was read from.
bool ReadsApeTag(const TAudioTagLibrary &lib);
bool ReadsApeTag(const QString &path);
// Fills CurrentHeaderInfo from the file the library object has analysed.
void ReadStreamProperties(const TAudioTagLibrary &lib);
// Lines of a text joined by CR LF (LF and lone CR become CR LF).
QString JoinLinesCrLf(const QString &text);
