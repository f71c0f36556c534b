#pragma once

// Column widths that fit a grid's header texts and the texts of its first screen of rows, for a
// grid that has no widths of its own yet (a first start). Double-clicking a header's edge still
// fits one column to all of its texts.

#include <QVector>

class StringGridView;

// Widths for columns that want the given widths (the larger of header and content) and must not
// be narrower than their header: when all fit into available, each gets what it wants; otherwise
// the widest ones are cut back to one common limit so that the total fits, never below their
// header width nor below floor. When even that does not fit (the grid must scroll sideways),
// every column keeps what it wants up to half of available. No column is wider than available.
QVector<int> FitColumnWidths(const QVector<int> &headerWidths, const QVector<int> &wanted, int available, int floor);

// Gives the shown columns of view widths that fit their headers and the rows of its first screen
// (the rows the viewport can show), within the view's viewport width.
void FitColumnsToFirstScreen(StringGridView *view);
