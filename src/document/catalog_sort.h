#pragma once

// Sorting the catalog grid by one column, as a click on a column header does: a stable sort of
// whole rows (hidden cells, the row-map column, colours and cell images travel with their rows).
//
// Each catalog column has a sort style:
//   alphanumeric  the locale's collation, letter case ignored;
//   numeric       the number the cell holds once its suffix, blanks and line breaks are taken away
//                 (File Size "9.50 MB", Rating CR LF "4", Bitrate "192"; a track "3/12" counts 3);
//   duration      playing time of "m:ss" (or "h:mm:ss");
//   automatic     numeric when every filled cell of the column holds a number, else alphanumeric.
// Empty cells and cells that do not hold what their style reads sort before every other cell in
// ascending order (and after them in descending order).

#include "platform/string_grid.h"

#include <QLocale>
#include <QString>
#include <QStringView>
#include <QVector>

#include <functional>
#include <optional>

enum class SortStyle { Alphanumeric, Numeric, Duration, Automatic };

struct SortFormat {
    SortStyle style = SortStyle::Automatic;
    QString suffix; // stripped from the end of a cell before it is read
};

// The sort format of a catalog column (0 to 24; others are automatic).
SortFormat CatalogSortFormat(int catalogColumn);

// The value a cell sorts by in the numeric and duration styles; nothing for an empty or
// unreadable cell.
std::optional<double> NumericSortValue(QStringView text, QStringView suffix);
std::optional<double> DurationSortValue(QStringView text);

// The new order of the data rows (1 .. rowCount-1) of grid sorted by column: entry i is the old row
// that becomes row 1 + i. Stable: rows with equal keys keep their order.
QVector<int> CatalogSortOrder(const StringGrid &grid, int column, Qt::SortOrder order,
                              const QLocale &locale = QLocale());

// CatalogSortOrder for a catalog of up to millions of rows, a piece of at most piece rows (or items
// sorted) at a time: the keys of a piece are read on a few threads at once, then sorted in pieces
// (StableSortInPieces), and between() is called after each piece, so that the caller lets its
// events through. The grid must not change meanwhile. The same order as CatalogSortOrder gives;
// nothing once between() gave false.
std::optional<QVector<int>> CatalogSortOrderInPieces(const StringGrid &grid, int column, Qt::SortOrder order,
                                                     const std::function<bool()> &between,
                                                     const QLocale &locale = QLocale(),
                                                     int piece = StringGrid::RowsPerPiece);

// Sorts the data rows of grid by column (one layout notification). Returns the order applied, so
// that a grid kept row-parallel can follow with StringGrid::permuteRows(1, order).
QVector<int> SortCatalogRows(StringGrid &grid, int column, Qt::SortOrder order, const QLocale &locale = QLocale());
