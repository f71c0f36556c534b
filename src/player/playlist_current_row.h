#pragma once

#include <QColor>

class StringGrid;

// Colour of the playlist's current (playing) row.
inline const QColor PlaylistCurrentRowColor(0xF3, 0xE9, 0xAB);

// Brings back the playlist's current row after the main window was shown. Cell (3, 0) holds the
// current row's index as decimal text. An index that names a data row (1 to rowCount - 1) colours
// that row and is returned, for the caller to scroll to and select. Any other integer is stale:
// the cell is emptied and -1 returned. Text that is no integer (an empty cell) means no current
// row: nothing changes and -1 is returned.
int RestorePlaylistCurrentRow(StringGrid &playlist);
