#pragma once

// The grid as a spreadsheet workbook (.xlsx, written with libxlsxwriter): one sheet, the saved texts
// of the columns a writer covers, from cell A1, every cell as a string (never a formula), CR removed.

#include "platform/fileops.h"

#include <QString>

class StringGrid;

// The name a workbook is written under: a name ending in ".xls" gets an "x"; any other name not
// ending in ".xlsx" gets ".xlsx" appended (letter case ignored).
QString SpreadsheetFileName(const QString &path);

// The sheet's limits.
inline constexpr int SpreadsheetMaxRows = 1048576;
inline constexpr int SpreadsheetMaxCols = 16384;
inline constexpr int SpreadsheetMaxCellText = 32767;

struct SpreadsheetSaveReport {
    QString path;     // the name written (SpreadsheetFileName of the path asked for)
    int cutCells = 0; // cells whose text was cut to the sheet's limit
};

// Writes the grid into a new workbook. It is written to a temporary file in the target folder and
// renamed over the target when complete, so a failed write leaves an existing file as it was. A grid
// with more rows or columns than a sheet holds is refused.
FileResult SaveToXLS(const StringGrid &grid, const QString &path, SpreadsheetSaveReport *report = nullptr);
