#pragma once

// Removing any set of rows of a long grid a piece at a time, with the caller's pump between the
// pieces: a grid of millions of rows is neither rearranged nor cut in one step.

#include "platform/string_grid.h"

#include <algorithm>
#include <vector>

// Removes the rows r of grid whose gone[r] is set (row 0 and the rows beyond gone stay); the rows
// that stay keep their order. The rows that stay are exchanged into place first (between two pieces
// the grid holds every row, in some order), then the rows removed are given up from the end and
// freed aside (FreeRowsAside, their memory as memory says), each a piece of at most
// StringGrid::RowsPerPiece rows with between() after it but the last (the work does not stop). One
// layout notice at the end; the count of rows removed.
template<typename Between>
int RemoveRowsInPieces(StringGrid &grid, const std::vector<char> &gone, Between &&between,
                       FreedRowsMemory memory = FreedRowsMemory::GivenBack)
{
    const int count = grid.rowCount();
    const int flagged = int(std::min<size_t>(gone.size(), size_t(count)));
    const auto first = std::find(gone.begin() + std::min(1, flagged), gone.begin() + flagged, char(1));
    int kept = int(first - gone.begin());
    if (kept >= flagged)
        return 0;
    grid.beginUpdate();
    int steps = 0;
    for (int r = kept; r < count; ++r) {
        if (++steps == StringGrid::RowsPerPiece) {
            steps = 0;
            between();
        }
        if (r < flagged && gone[size_t(r)])
            continue;
        grid.swapRows(kept, r);
        ++kept;
    }
    const int removed = count - kept;
    while (grid.rowCount() > kept) {
        if (steps > 0)
            between();
        FreeRowsAside(grid.releaseRowsFrom(std::max(kept, grid.rowCount() - StringGrid::RowsPerPiece)), memory);
        steps = 1;
    }
    grid.endUpdate();
    return removed;
}
