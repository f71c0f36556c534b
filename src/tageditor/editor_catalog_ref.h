#pragma once

// The catalog rows that an editor row writes back into. The row number kept with the editor row
// is only a hint: the catalog may have been changed, sorted or narrowed to a group since loading,
// so a row counts only when its File Path + File Name are the editor row's file; otherwise the
// file is looked up by its path. Nothing found means nothing is written.

#include <QString>

class StringGrid;

struct CatalogRowRef {
    int viewRow = -1; // row of the catalog grid sg
    int fullRow = -1; // row of the full copy sgtmp
    bool found() const { return viewRow >= 1 || fullRow >= 1; }
};

// Both rows of a file, found by the shared CatalogRef (views/catalog_ref.h): the hinted row (of sg,
// or of sgtmp for explorer entries) when it holds the file, else the file's rows by its path.
CatalogRowRef ResolveCatalogRow(const StringGrid &sg, const StringGrid &sgtmp, bool filterActive, const QString &path,
                                const QString &rowHint);
