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
// .tta, .mpc and .wv: the APE reader when an APE tag is present, else the MP3 modes by the ID3
// versions present, else stream values only ("No Tags").
void ReadTagsId3OrApe(const QString &path, bool withStream);

class TAudioTagLibrary;
// Fills CurrentHeaderInfo from the file the library object has analysed.
void ReadStreamProperties(const TAudioTagLibrary &lib);
// Lines of a text joined by CR LF (LF and lone CR become CR LF).
QString JoinLinesCrLf(const QString &text);
