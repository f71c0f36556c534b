#pragma once

// Reading a spreadsheet workbook into a grid: .xlsx through minizip and Qt's XML stream reader, old
// binary .xls workbooks (told by their OLE2 signature, whatever the name) through freexl.
// The sheet the workbook marks as active is read (else the first); its used range, the smallest
// rectangle holding every non-empty cell, is placed at the top left: its first row into the header
// row 0, its column j into the grid column CsvFile::ReadColumns(grid)[j] (the shown columns in
// display order, then the hidden ones, as a CSV file is read), so that a workbook exported from the
// shown columns comes back into them; a range wider than the grid gets shown columns added.
// Shared and inline strings, numbers (as text without trailing zeros) and booleans are read; error
// cells are skipped. Cells outside the range keep their text. No archive entry is inflated beyond
// 64 times the file's size (at least 32 MiB, at most 256 MiB), nor beyond what it declares. A text
// shared by many cells is held once while reading; cells whose texts add up to more than
// MaxImportTextChars (import_limits.h) are refused with ImportTextTooLargeMessage(), the grid
// unchanged.

#include "platform/fileops.h"

#include <QString>
#include <QVector>

class StringGrid;

// The message of a workbook that cannot be read.
inline constexpr const char *IncorrectXlsFile = "Incorrect XLS file";

// ".xlsx" and binary ".xls" files; any other file gives "Incorrect XLS file".
FileResult LoadFromXLS(StringGrid &grid, const QString &path);

// One non-empty cell of a sheet, 0-based.
struct SpreadsheetCell {
    int col, row;
    QString text;
};

// Places the cells' used range at the top left of the grid as above; refused, the grid unchanged,
// when their texts add up to more than MaxImportTextChars.
FileResult PlaceSpreadsheetCells(StringGrid &grid, const QVector<SpreadsheetCell> &cells);

// A number as a cell's text: up to 15 significant digits, no trailing zeros.
QString SpreadsheetNumberText(double value);

// A cell reference ("B3") as a 0-based column and row; false when it is none.
bool SpreadsheetCellRef(QStringView ref, int &col, int &row);
