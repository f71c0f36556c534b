#pragma once

// Reading the cells of an old binary (BIFF5 and BIFF8) .xls workbook, by our own reading of its
// records (xls_workbook.h).

#include "formats/progress_part.h"
#include "formats/spreadsheet_reader.h"
#include "formats/xls_workbook.h"

#include <QLocale>
#include <QString>
#include <QStringView>
#include <QVector>

#include <functional>

// The sheet a workbook marks as active (else the first), read cell by cell: texts as they stand,
// numbers without trailing zeros, booleans as TRUE or FALSE, dates as the file-date column writes
// them (the locale's short date, with its long time unless it is midnight; a time alone as the long
// time); error cells are skipped. A formula cell gives its kept result only when it is a boolean.
class XlsBinaryBook {
public:
    // Opens the workbook at path on its active sheet: a message saying what is wrong when it is no
    // workbook or its compound file or global records are damaged (XlsDamageMessage), or when it is
    // protected with a password (XlsEncryptedMessage), and a failure without a text when the
    // progress was cancelled. The size a sheet declares costs nothing: only its cells are read (what
    // they spread over is bounded as every workbook's).
    FileResult open(const QString &path, const QLocale &locale = QLocale(),
                    const ProgressPart &progress = ProgressPart());
    // Calls cell(col, row, text) for every non-empty cell, in the order the file holds them (row by
    // row, left to right, in the files of every writer known), the progress told as it goes. False
    // when a record is broken or the progress was cancelled. Can be run again.
    bool forEachCell(const std::function<void(int col, int row, QStringView text)> &cell,
                     const ProgressPart &progress = ProgressPart()) const;

private:
    XlsWorkbook m_book;
    QLocale m_locale;
};

// The message of a workbook protected with a password to open.
QString XlsEncryptedMessage();

// The non-empty cells of the active sheet at once, as above; false when the workbook is refused.
bool ReadXlsBinaryCells(const QString &path, QVector<SpreadsheetCell> &cells, const QLocale &locale = QLocale());
