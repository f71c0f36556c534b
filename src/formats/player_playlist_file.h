#pragma once

// The built-in player's playlist grid in files: its layout, the rows the M3U and PLS writers take
// from it, and the player's own playlist file.

#include "formats/playlist_entry.h"
#include "formats/grid_text_file.h"

#include <QList>
#include <QString>

class StringGrid;

// The built-in player's playlist grid, the layout its files keep: column 0 the entry number, 1 the
// title ("Artist - Title"), 2 the length "m:ss", 3 the full path; header cell (3, 0) the current
// row's index.
namespace PlaylistColumn {
inline constexpr int Number = 0;
inline constexpr int Title = 1;
inline constexpr int Length = 2;
inline constexpr int Path = 3;
inline constexpr int Count = 4;
} // namespace PlaylistColumn

// The current row named by header cell (3, 0), or -1 when the cell holds no decimal integer.
int PlaylistCurrentRow(const StringGrid &playlist);

// The data rows of a playlist grid.
QList<PlaylistFileRow> PlaylistFileRows(const StringGrid &playlist);

// The player's own playlist file (".qvp"): the grid text file of the whole playlist grid, header
// row (and so the current-row cell) and the hidden path column included, written as UTF-16LE with
// byte-order mark (the empty playlist as its one blank row); read back whole, the row count and
// columns as the file gives them, except that a row whose path names no file
// (PlaylistEntryNamesFile) is no entry and is dropped, the current row following its own. A file
// of no entries reads as the empty playlist: the header and one blank row.
GridTextFile::Result SavePlayerPlaylist(StringGrid &playlist, const QString &path);
// A progress function is called as the grid text file's load calls it (also inside a long row).
GridTextFile::Result LoadPlayerPlaylist(StringGrid &playlist, const QString &path,
                                        const GridTextFile::LoadProgress &progress = {});
// The playlist kept between runs: an empty one (fewer than 3 rows and no path in row 1) deletes
// the file (a missing file is no error); any other is saved as above. False when it could not be
// written.
bool SaveKeptPlayerPlaylist(StringGrid &playlist, const QString &path);
