#pragma once

// M3U playlists: the player's rows and the catalog export's rows written, one reader for the
// player and the catalog's playlist import.

#include "formats/playlist_entry.h"
#include "formats/progress_part.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

class StringGrid;

// The one rule for M3U lines, for every reader: blanks before the first character do not count; a
// line whose first other character is "#" is a directive or a comment ("#EXTINF:" an information
// line), never a path; a line of blanks is a blank line.
inline QStringView M3uLineText(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
        ++i;
    return line.sliced(i);
}
inline bool IsM3uDirectiveLine(QStringView line)
{
    return M3uLineText(line).startsWith(u'#');
}
inline bool IsM3uInformationLine(QStringView line)
{
    return M3uLineText(line).startsWith(QLatin1String("#EXTINF:"), Qt::CaseInsensitive);
}

// An M3U path line: the bare name when the file's folder is the playlist's folder exactly (with
// "./" before a name that would otherwise read as a directive or lose its leading blanks), else the
// full path; an empty path, an empty line. A path line is read back by ResolvePlaylistEntry.
QString M3uPathLine(const QString &path, const QString &playlistFolder);

// The player's rows: the writer leaves out the rows whose path does not fit a line
// (PlaylistPathFits) and adds those paths to leftOut; titles go through PlaylistFileTitle.
QByteArray WriteM3u(const QList<PlaylistFileRow> &rows, const QString &playlistFolder, QStringList *leftOut = nullptr);

// The catalog export (a grid in catalog layout: Artist, Title, Duration, File Name, File Path are
// read): control characters of "Artist - Title" become blanks, rows whose full path holds CR or LF
// are left out and added to leftOut.
// M3U: "#EXTM3U", then per row "#EXTINF:seconds,Artist - Title" and the path: the bare File Name
// when the File Path is the export file's folder, else the full path (M3uPathLine).
// The rows are told to progress; after its Cancel the lines are not whole (the caller looks at
// progress.cancelled() and writes nothing).
// WriteM3uLines gives them to line as they are made, M3uLines in a list.
void WriteM3uLines(const StringGrid &grid, const QString &exportFile, const PlaylistLineSink &line,
                   QStringList *leftOut = nullptr, const ProgressPart &progress = {});
QStringList M3uLines(const StringGrid &grid, const QString &exportFile, QStringList *leftOut = nullptr,
                     const ProgressPart &progress = {});
// M3U, lines classified by the rule above: an optional "#EXTM3U" line; each "#EXTINF:seconds,title"
// line takes the next line that is no other directive as its path (an empty or blank one makes no
// entry: PlaylistEntryNamesFile); other directives and blank lines are skipped; a path line is
// resolved against playlistFolder; a path without an information line gets its file name without
// extension as title and 0:00. An information line without a comma, with seconds that are not a
// whole number, or without a path line after it, is an error.
// Lenient: an information line describes the next line that is neither blank nor a directive (an
// information line without one is passed over); no comma means no title, a length that is not a
// whole number is 0; path lines lose blanks at both ends. No error.
PlaylistFileRead ReadM3u(const QByteArray &data, const QString &playlistFolder,
                         PlaylistReading reading = PlaylistReading::Strict);
// The same reading of a decoded text into entries as the file writes them (paths not resolved, the
// text shared: PlaylistEntryList::referTo),
// keeping at most keep of them (PlaylistEntryList::setLimit).
PlaylistScan ScanM3u(const QString &text, PlaylistReading reading, const PlaylistPump &pump = {},
                     qsizetype keep = std::numeric_limits<qsizetype>::max());
