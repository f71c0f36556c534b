/*
 * Turns the index text kept in the header cell into a coloured row, leaving that cell untouched
 * for non-numbers and -2.
 */
#include "player/playlist_current_row.h"

#include "platform/string_grid.h"

int RestorePlaylistCurrentRow(StringGrid &playlist)
{
    bool ok = false;
    const int index = playlist.cell(3, 0).trimmed().toInt(&ok);
    if (!ok || index == -2)
        return -1;
    if (index >= 1 && index < playlist.rowCount()) {
        playlist.setRowColor(index, PlaylistCurrentRowColor);
        return index;
    }
    playlist.setCell(3, 0, QString());
    return -1;
}
