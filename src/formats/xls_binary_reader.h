#pragma once

// Reading an old binary (BIFF) .xls workbook through freexl.

#include "formats/spreadsheet_reader.h"

#include <QLocale>
#include <QString>
#include <QVector>

// The non-empty cells of the sheet the workbook marks as active (else the first): texts as they
// stand, numbers without trailing zeros, booleans as TRUE or FALSE, dates as the file-date column
// writes them (the locale's short date, with its long time unless it is midnight; a time alone as
// the long time); error cells are skipped. Cells that show the same shared string share one text.
// False when freexl refuses the file.
bool ReadXlsBinaryCells(const QString &path, QVector<SpreadsheetCell> &cells, const QLocale &locale = QLocale());
