#pragma once

#include <QList>
#include <QString>

class StringGrid;

// Column widths of the program's grids, one settings section per grid and one number per shown
// column, named "Col" + the column's display position.
struct ColumnWidthGrid {
    const char *section;
    const char *window;
    const char *grid;
};
// The nine grids whose widths are kept, in saving and loading order.
const QList<ColumnWidthGrid> &ColumnWidthGrids();

void SaveColSizes(const StringGrid &grid, const QString &section);
// Changes a column's width only when a stored number differs from it.
void LoadColSizes(StringGrid &grid, const QString &section);

// Every grid that exists; a grid's widths are loaded only when its section exists, the catalog
// grid's only when it holds exactly two rows (no catalog, or a one-file catalog, was opened).
void LoadAllColumnWidths();
// The catalog grid had no stored widths at the last loading (a first start) and the first catalog
// shown has not had its widths fitted to its texts yet.
bool CatalogWidthsToFit();
void SetCatalogWidthsToFit(bool on);
void SaveAllColumnWidths();
