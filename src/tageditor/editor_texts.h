#pragma once

// The lyrics and the second kind's comment of the tag editor as texts: which
// rows take typed lyrics, the lyrics label, and the text files they are loaded
// from and saved to (RTF files load as their plain text).

#include <QString>

class StringGrid;

// The kind's tag carries lyrics typed in the editor ("ID3v1, ID3v2", "ID3v2",
// "WMA", "OGG", "APE", "FLAC", "MP4"; not "ID3v1", "No Tags" or "Not Found").
bool LyricsTakenByKind(const QString &kind);
// Why a row of that file type (lower-case extension with its dot) and kind
// stores no lyrics, for the message of a save that refuses them.
QString LyricsNotTakenReason(const QString &ext, const QString &kind);

// Lyrics into the Lyrics cells of rows top..bottom whose kind takes them, with
// CR LF line breaks; the number of cells changed.
int WriteLyricsToRows(StringGrid &main, int top, int bottom, const QString &text);

// "Lyrics [1523]": the word, and the length of a non-empty text (a line break
// counts two).
QString LyricsLabelText(const QString &word, const QString &text);

// A text file for an editor: RTF as its plain text, other files by their
// byte-order mark, else as UTF-8 when valid, else Windows-1252. Line breaks
// come back as "\n". False with the reason when the file cannot be read.
bool ReadEditorTextFile(const QString &path, QString *text, QString *error);
// The editor's text saved as UTF-8 with CR LF line breaks (also under an ".rtf"
// name).
bool WriteEditorTextFile(const QString &path, const QString &text, QString *error);
