#pragma once

// Reading an old binary (BIFF) .xls workbook through freexl.

#include "formats/spreadsheet_reader.h"

#include <QLocale>
#include <QString>
#include <QStringView>
#include <QVector>

#include <functional>
#include <memory>

// The sheet a workbook marks as active (else the first), read cell by cell: texts as they stand,
// numbers without trailing zeros, booleans as TRUE or FALSE, dates as the file-date column writes
// them (the locale's short date, with its long time unless it is midnight; a time alone as the long
// time); error cells are skipped. A shared string is decoded once however many cells show it.
class XlsBinaryBook {
public:
    XlsBinaryBook();
    ~XlsBinaryBook();
    XlsBinaryBook(const XlsBinaryBook &) = delete;
    XlsBinaryBook &operator=(const XlsBinaryBook &) = delete;

    // Opens the workbook at path on its active sheet: "Incorrect XLS file" when freexl or our own
    // check of its records refuses it. freexl keeps a table of every cell a sheet declares, so a
    // workbook whose sheet declares more than its file could hold (a table larger than
    // MaxImportUnpackedBytes of the file) is refused with ImportSheetTooLargeMessage before freexl
    // reads it.
    FileResult open(const QString &path, const QLocale &locale = QLocale());
    // The rows the sheet declares.
    int rowCount() const;
    // Calls cell(col, row, text) for every non-empty cell, row by row, left to right, and
    // rowStarted(row), when given, before each row: its false stops the reading. False when stopped
    // or when freexl fails on a cell. Can be run again.
    bool forEachCell(const std::function<void(int col, int row, QStringView text)> &cell,
                     const std::function<bool(int row)> &rowStarted = {});

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// The non-empty cells of the active sheet at once, as above; false when the workbook is refused.
bool ReadXlsBinaryCells(const QString &path, QVector<SpreadsheetCell> &cells, const QLocale &locale = QLocale());
