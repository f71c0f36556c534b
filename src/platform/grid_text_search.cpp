#include "platform/grid_text_search.h"

#include "platform/string_grid.h"

#include <algorithm>

namespace {

// Checks the cells of one row from column position `from` to `to` (inclusive, either direction);
// the query's pump is called after every pumpRows rows (counted in rows).
QPoint scanRow(const StringGrid &grid, const GridTextQuery &query, int row, int from, int to, int &rows)
{
    if (query.pump && ++rows >= std::max(query.pumpRows, 1)) {
        rows = 0;
        query.pump();
    }
    const int step = from <= to ? 1 : -1;
    for (int p = from;; p += step) {
        const int col = query.columns[p];
        if (grid.cellView(col, row).contains(query.text, query.caseSensitivity))
            return {col, row};
        if (p == to)
            break;
    }
    return {-1, -1};
}

} // namespace

bool GridCellMatches(const StringGrid &grid, int col, int row, const GridTextQuery &query)
{
    return !query.text.isEmpty() && grid.cellView(col, row).contains(query.text, query.caseSensitivity);
}

QPoint FindGridText(const StringGrid &grid, const GridTextQuery &query, int col, int row, bool forward)
{
    const QPoint none(-1, -1);
    const int first = query.firstRow;
    const int last = grid.rowCount() - 1;
    const int width = int(query.columns.size());
    if (query.text.isEmpty() || width == 0 || last < first)
        return none;
    int rows = 0;

    // The start cell as (row, column position); a position of -1 / width stands before / after the row.
    int pos = query.columns.indexOf(col);
    if (row < first || row > last) {
        row = forward ? first : last;
        pos = forward ? -1 : width;
    } else if (pos < 0) {
        pos = forward ? -1 : width;
    }

    // The rest of the start row, the rows after it, then from the other end back to the start cell.
    if (forward) {
        if (pos + 1 < width)
            if (const QPoint hit = scanRow(grid, query, row, pos + 1, width - 1, rows); hit != none)
                return hit;
        for (int r = row + 1; r <= last; ++r)
            if (const QPoint hit = scanRow(grid, query, r, 0, width - 1, rows); hit != none)
                return hit;
        for (int r = first; r < row; ++r)
            if (const QPoint hit = scanRow(grid, query, r, 0, width - 1, rows); hit != none)
                return hit;
        if (pos >= 0)
            return scanRow(grid, query, row, 0, std::min(pos, width - 1), rows);
        return none;
    }
    if (pos - 1 >= 0)
        if (const QPoint hit = scanRow(grid, query, row, pos - 1, 0, rows); hit != none)
            return hit;
    for (int r = row - 1; r >= first; --r)
        if (const QPoint hit = scanRow(grid, query, r, width - 1, 0, rows); hit != none)
            return hit;
    for (int r = last; r > row; --r)
        if (const QPoint hit = scanRow(grid, query, r, width - 1, 0, rows); hit != none)
            return hit;
    if (pos < width)
        return scanRow(grid, query, row, width - 1, std::max(pos, 0), rows);
    return none;
}

QPoint FindGridTextFromTop(const StringGrid &grid, const GridTextQuery &query)
{
    return FindGridText(grid, query, -1, query.firstRow - 1, true);
}
