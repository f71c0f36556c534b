#pragma once

// The captions of the catalog columns (formats/catalog_columns.h) in the current language.

#include <QString>

class StringGrid;

// The caption of a column in the current language (the column header list's entry; empty for
// columns 23 and 24, whose header cells hold the scanned folder and the sub-folder mark).
QString CatalogColumnCaption(int col);
// The key of a column's caption in the language section "ColumnsHeaders" (0 for columns 23 and 24).
int CatalogColumnLanguageKey(int col);
// Writes the captions of columns 0 to 22 into the header row of a catalog grid, the header cells of
// the scanned folder and the sub-folder mark left as they are. Every fresh catalog takes them, so
// that whatever header an import brought along does not stay over the program's own columns.
void WriteCatalogColumnCaptions(StringGrid &grid);
