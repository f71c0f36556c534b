#pragma once

// Finding a text in a grid's cells, as a grid's search footer does: cell by cell through a list of
// columns (display order), row after row, from a starting cell, wrapping once past the last (or the
// first) data row. A cell matches when its whole text holds the searched text.

#include <QPoint>
#include <QString>
#include <QVector>

#include <functional>

class StringGrid;

struct GridTextQuery {
    QString text; // empty: nothing matches
    Qt::CaseSensitivity caseSensitivity = Qt::CaseInsensitive;
    QVector<int> columns; // grid column indexes searched, in display order
    int firstRow = 1;     // first data row (row 0 is the header)
    // Called after every pumpRows rows searched (a long search lets the events through there).
    std::function<void()> pump;
    int pumpRows = 1024;
};

// Whether cell (col, row) holds the text.
bool GridCellMatches(const StringGrid &grid, int col, int row, const GridTextQuery &query);

// The next (forward) or previous cell after the cell (col, row) that matches, the start cell coming
// last after the wrap. A start cell outside the searched cells starts before the first cell (after
// the last one, going backwards) of its row, or of the first (last) data row when the row is outside
// too. QPoint(-1, -1) when no cell matches.
QPoint FindGridText(const StringGrid &grid, const GridTextQuery &query, int col, int row, bool forward);

// The first matching cell from the top: the first searched column of the first data row included.
QPoint FindGridTextFromTop(const StringGrid &grid, const GridTextQuery &query);
