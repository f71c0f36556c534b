#pragma once

// The catalog rows that an editor row writes back into. The row number kept with the editor row
// is only a hint: the catalog may have been changed, sorted or narrowed to a group since loading,
// so a row counts only when its File Path + File Name are the editor row's file; otherwise the
// file is looked up by its path. Nothing found means nothing is written.

#include <QString>

class StringGrid;

struct CatalogRowRef {
    int viewRow = -1;   // row of the catalog grid sg
    int fullRow = -1;   // row of the full copy sgtmp
    bool found() const { return viewRow >= 1 || fullRow >= 1; }
};

// The file's row in a catalog grid: the hinted row when it holds the file, else the first row
// that does (paths compare exactly); -1 when none.
int CatalogRowOfFile(const StringGrid &grid, const QString &path, int hint);

// Both rows of a file: the view row from the hint, the full-copy row through the view row's row
// map while a group is shown (filterActive), else by the same index, each checked by the path.
CatalogRowRef ResolveCatalogRow(const StringGrid &sg, const StringGrid &sgtmp, bool filterActive,
                                const QString &path, const QString &rowHint);
