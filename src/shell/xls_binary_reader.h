#pragma once

// Reading an old binary (BIFF) .xls workbook through freexl.

#include "shell/spreadsheet_reader.h"

#include <QLocale>
#include <QString>
#include <QVector>

// The non-empty cells of the workbook's first sheet: texts as they stand, numbers without trailing
// zeros, dates as the file-date column writes them (the locale's short date, with its long time
// unless it is midnight; a time alone as the long time). freexl reports boolean and error cells as
// integers, so they arrive as numbers. False when freexl refuses the file.
bool ReadXlsBinaryCells(const QString &path, QVector<SpreadsheetCell> &cells, const QLocale &locale = QLocale());
