#pragma once

// Reading the cells of an old binary (BIFF5 and BIFF8) .xls workbook, by our own reading of its
// records (xls_workbook.h).

#include "formats/progress_part.h"
#include "formats/spreadsheet_reader.h"
#include "formats/xls_cell_kinds.h"
#include "formats/xls_workbook.h"

#include <QLocale>
#include <QString>
#include <QStringView>
#include <QVector>

#include <functional>
#include <memory>

// The sheet a workbook marks as active (else the first), read cell by cell: texts as they stand,
// numbers without trailing zeros, booleans as TRUE or FALSE, dates as the file-date column writes
// them (the locale's short date, with its long time unless it is midnight; a time alone, or a number
// whose format shows only a time, as the long time; a duration as its format writes it); error cells
// are skipped. A formula cell gives the result the file keeps as the same kind of cell would (a text
// from the STRING record after it; one that cannot be read costs that cell alone), but a number
// only where the formula and the cells it leads to show its result is one (XlsKeptNumberOf):
// LibreOffice keeps 0 for text results it has not worked out, and booleans as 1 and 0.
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
    // row, left to right, in the files of every writer known), the progress told as it goes. A
    // failure saying what is wrong and where when a record is broken (XlsSheetDamageMessage), a
    // failure without a text when the progress was cancelled. Can be run again. With wanted, the
    // cells of the columns it answers false for are passed over, their texts not made.
    FileResult forEachCell(const std::function<void(int col, int row, QStringView text)> &cell,
                           const ProgressPart &progress = ProgressPart(),
                           const std::function<bool(int col)> &wanted = {}) const;

private:
    XlsWorkbook m_book;
    QLocale m_locale;
    // What the workbook's cells hold where a formula's kept result needs its references followed;
    // made at the first such formula.
    mutable std::unique_ptr<XlsCellKinds> m_cells;
};

// The message of a workbook protected with a password to open.
QString XlsEncryptedMessage();

// What is wrong with the records of a sheet.
enum class XlsSheetDamage {
    NoStart,          // the sheet does not begin with a BOF record
    RecordCut,        // a record runs past the stream, or holds fewer bytes than its kind of cell takes
    TextBeyondRecord, // a cell's text runs past its record and the CONTINUE records after it
    SharedTextBeyond, // a cell takes a shared string the workbook does not hold (count: how many it holds)
};
// The message of a damaged sheet, naming it and the place of the damage (at: the bytes of the sheet's
// records before the record that is damaged), in the language in force (section XlsSheetDamage).
QString XlsSheetDamageMessage(XlsSheetDamage damage, const QString &sheet, qint64 at, qint64 count = 0);

// The non-empty cells of the active sheet at once, as above; false when the workbook is refused.
bool ReadXlsBinaryCells(const QString &path, QVector<SpreadsheetCell> &cells, const QLocale &locale = QLocale());
