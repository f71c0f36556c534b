#pragma once

// Data rows of a grid in catalog layout with the cells the playlist writers read, for the tests of
// the writers and of the Export window's run.

#include "formats/catalog_columns.h"
#include "platform/string_grid.h"

#include <initializer_list>

namespace testsupport {

struct PlaylistRow {
    const char *artist, *title, *rating, *duration, *name, *path;
};

// The grid gets one data row per entry, from row 1 on; the other cells stay as they are.
inline void SetPlaylistRows(StringGrid &g, std::initializer_list<PlaylistRow> rows)
{
    g.setRowCount(int(rows.size()) + 1);
    int r = 1;
    for (const PlaylistRow &row : rows) {
        g.setCell(ColArtist, r, QString::fromUtf8(row.artist));
        g.setCell(ColTitle, r, QString::fromUtf8(row.title));
        g.setCell(ColRating, r, QString::fromUtf8(row.rating));
        g.setCell(ColDuration, r, QString::fromUtf8(row.duration));
        g.setCell(ColFileName, r, QString::fromUtf8(row.name));
        g.setCell(ColFilePath, r, QString::fromUtf8(row.path));
        ++r;
    }
}

} // namespace testsupport
