#pragma once

// The playlists the catalog export writes: M3U, PLS and WPL, built as lines from the data rows of a
// grid in catalog layout (Artist, Title, Rating, Duration, File Name, File Path are read) and saved
// as UTF-8 without a byte-order mark, every line ended by CR LF.

#include "platform/fileops.h"
#include "formats/playlist_entry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

class StringGrid;

// The seconds of a Duration cell "m:ss" (two whole numbers around one colon); anything else is 0.
int DurationSeconds(QStringView duration);
// "&", "<", ">", "'" and the double quote as XML entities, in that order.
QString XmlEscapedText(const QString &text);
// The reverse, in one pass: those five entities and the character references "&#N;" and "&#xH;"
// become their characters; anything else after "&" stays as written.
QString XmlUnescapedText(QStringView text);

// Every writer turns the control characters of "Artist - Title" into blanks and leaves out the rows
// whose full path holds CR or LF (PlaylistPathFits), adding those paths to leftOut.
// M3U: "#EXTM3U", then per row "#EXTINF:seconds,Artist - Title" and the path: the bare File Name
// when the File Path is the export file's folder, else the full path (M3uPathLine).
QStringList M3uLines(const StringGrid &grid, const QString &exportFile, QStringList *leftOut = nullptr);
// PLS: "[playlist]", FileN/TitleN/LengthN per entry (N counting the entries written from 1),
// NumberOfEntries, Version=2.
QStringList PlsLines(const StringGrid &grid, QStringList *leftOut = nullptr);
// WPL: the SMIL text with the generator (versionText), average rating (0 when no row is rated),
// total seconds, item count, the escaped title and one media line per entry.
QStringList WplLines(const StringGrid &grid, const QString &exportFile, const QString &versionText,
                     QStringList *leftOut = nullptr);

// The src values of a WPL text's media elements in file order, entities and character references
// decoded, "\" left as written.
QStringList WplMediaSources(const QStringList &lines);
// A WPL file read: one row per media element with a non-empty src (no title, 0:00), its path
// resolved against playlistFolder (ResolvePlaylistEntry). Never an error.
PlaylistFileRead ReadWpl(const QByteArray &data, const QString &playlistFolder);

// The bytes of a playlist: the lines as UTF-8, each followed by CR LF.
QByteArray PlaylistBytes(const QStringList &lines);
// Writes the lines to path in one step (the old file stays when the write fails).
FileResult WritePlaylist(const QStringList &lines, const QString &path);
