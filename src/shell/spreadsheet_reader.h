#pragma once

// Reading a spreadsheet workbook into a grid: .xlsx through minizip and Qt's XML stream reader.
// The sheet the workbook marks as active is read (else the first); its used range, the smallest
// rectangle holding every non-empty cell, is placed at (0, 0): the first row into the header row 0.
// Shared and inline strings, numbers (as text without trailing zeros) and booleans are read; error
// cells are skipped. Cells outside the range keep their text. No archive entry above 256 MiB is
// read, and never more than an entry declares.

#include "platform/fileops.h"

#include <QString>

class StringGrid;

// The message of a workbook that cannot be read.
inline constexpr const char *IncorrectXlsFile = "Incorrect XLS file";

// ".xlsx" files; any other file gives "Incorrect XLS file".
FileResult LoadFromXLS(StringGrid &grid, const QString &path);

// A cell reference ("B3") as a 0-based column and row; false when it is none.
bool SpreadsheetCellRef(QStringView ref, int &col, int &row);
