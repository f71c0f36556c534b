#pragma once

// WPL playlists: written by the catalog export, read by the catalog's playlist import.

#include "formats/playlist_entry.h"
#include "formats/progress_part.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

class StringGrid;

// "&", "<", ">", "'" and the double quote as XML entities, in that order.
QString XmlEscapedText(const QString &text);
// The reverse, in one pass: those five entities and the character references "&#N;" and "&#xH;"
// become their characters; anything else after "&" stays as written.
QString XmlUnescapedText(QStringView text);

// The catalog export (a grid in catalog layout: Rating, Duration, File Name, File Path are read):
// rows whose full path holds CR or LF are left out and added to leftOut.
// WPL: the SMIL text with the generator (versionText), average rating (0 when no row is rated),
// total seconds, item count, the escaped title and one media line per entry.
// The rows are told to progress; after its Cancel the lines are not whole (the caller looks at
// progress.cancelled() and writes nothing).
// WriteWplLines gives them to line as they are made, WplLines in a list.
void WriteWplLines(const StringGrid &grid, const QString &exportFile, const QString &versionText,
                   const PlaylistLineSink &line, QStringList *leftOut = nullptr, const ProgressPart &progress = {});
QStringList WplLines(const StringGrid &grid, const QString &exportFile, const QString &versionText,
                     QStringList *leftOut = nullptr, const ProgressPart &progress = {});

// A WPL file read: one row per media element whose src names a file (no title, 0:00), its path
// resolved against playlistFolder (ResolvePlaylistEntry). Never an error.
PlaylistFileRead ReadWpl(const QByteArray &data, const QString &playlistFolder);
// The same reading of a decoded text into entries as the file writes them (paths not resolved, the
// text shared: PlaylistEntryList::referTo),
// keeping at most keep of them (PlaylistEntryList::setLimit).
PlaylistScan ScanWpl(const QString &text, const PlaylistPump &pump = {},
                     qsizetype keep = std::numeric_limits<qsizetype>::max());
