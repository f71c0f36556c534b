#pragma once

// The captions of the catalog columns (formats/catalog_columns.h) in the current language.

#include <QString>

// The caption of a column in the current language (the column header list's entry; empty for
// columns 23 and 24, whose header cells hold the scanned folder and the sub-folder mark).
QString CatalogColumnCaption(int col);
// The key of a column's caption in the language section "ColumnsHeaders" (0 for columns 23 and 24).
int CatalogColumnLanguageKey(int col);
