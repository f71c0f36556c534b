#pragma once

// The playlist editor's work on the playlist grid, without a window: the selection statistics,
// removing rows with the current-row rules, and the bookkeeping of rows moved by a drag.

#include <QString>

class StringGrid;

// The status text: format (the language's "%d/%d items selected (%s/%s)") filled with the
// selected rows, the entries and the selected and total durations. The empty playlist counts 0
// entries and 0 selected. Length cells that do not read as minutes and seconds count 0. A format
// whose placeholders do not take two numbers and two texts gives an empty text. totalSeconds, when
// not negative, is the total duration counted before (a long playlist's takes a while to count).
QString PlaylistStatusText(const StringGrid &playlist, int selTop, int selBottom, const QString &format,
                           qint64 totalSeconds = -1);
// The seconds of the length cells of rows firstRow .. lastRow (from row 1).
qint64 PlaylistSeconds(const StringGrid &playlist, int firstRow, int lastRow);

// Removes rows top to bottom. All rows selected: the empty playlist. The current row moves up
// with the rows removed above it; removed, it is no longer current. True when the playlist became
// empty that way. Playback goes on.
bool RemovePlaylistRows(StringGrid &playlist, int top, int bottom);

// A drag of the rows top to bottom (one block) dropped on row dropRow: the rows are moved there
// (always just above the drop row) and the current row
// stays on its file. Returns the first row of the moved block (its rows stay selected), or -1
// when nothing moved (a playlist of one row, a drop inside the block or outside the rows).
int MovePlaylistRows(StringGrid &playlist, int top, int bottom, int dropRow);
