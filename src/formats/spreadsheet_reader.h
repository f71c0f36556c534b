#pragma once

// Reading a spreadsheet workbook into a grid: .xlsx through libzip and Qt's XML stream reader, old
// binary .xls workbooks (told by their OLE2 signature, whatever the name) by our own reading of their
// records (xls_binary_reader.h).
// The sheet the workbook marks as active is read (else the first); its used range, the smallest
// rectangle holding every non-empty cell, is placed at the top left: its first row into the header
// row 0, its column j into the grid column CsvFile::ReadColumns(grid)[j] (the shown columns in
// display order, then the hidden ones, as a CSV file is read), so that a workbook exported from the
// shown columns comes back into them; a range wider than the grid gets shown columns added (as
// many as hold cells the caller keeps). No row is made below the last row that holds a cell the
// caller keeps: a sheet whose kept cells end at row 10 makes 10 rows whatever lies below them in
// columns it does not keep, and a sheet holding no kept cell leaves the grid as it was.
// Shared and inline strings, numbers (as text without trailing zeros) and booleans are read; error
// cells are skipped. Cells outside the range keep their text. Rows and cells need no reference: a
// row without one is the row after the previous row, a cell without one the column after the
// previous cell of its row; rows go beyond the sheet's 1,048,576 up to what the limits below take.
//
// What a reading costs is bounded by what it reads (import_limits.h): the sheet is read twice, as a
// stream, first to find its used range and add up its texts, then to place its cells, so that no
// cell is held anywhere but in the grid. The sheet and the shared strings unpack to any size as long
// as what they unpack to makes cells; what makes no kept cell (empty cells and rows, cells right of
// the columns kept, a cell given again, shared texts no kept cell takes, spaces, comments) is
// refused beyond MaxImportUnpackedBytes(file size) characters with ImportUnpacksToNothingMessage(),
// one cell, text, comment or tag beyond MaxImportXmlRunBytes with ImportXmlRunTooLongMessage(), and
// shared strings whose lengths alone take more than ImportAllowance(file size) with
// ImportTooManySharedTextsMessage() (their texts are held within it until the sheet has told which
// of them its kept cells take, and read again for those beyond it). No other part is inflated
// beyond MaxImportUnpackedBytes(file size) nor beyond what it declares; a part whose elements nest
// deeper than MaxImportXmlDepth is refused with ImportXmlTooDeepMessage(), one whose element holds
// more than MaxImportXmlAttributes attributes with ImportXmlTooManyAttributesMessage(), and cells
// whose texts add up to more than MaxImportTextChars with ImportTextTooLargeMessage(), rows holding a
// kept cell beyond the rows a catalog takes (ImportItemsFit) with ImportTooManyItemsMessage(), blank
// rows between them beyond what an import of what the sheet inflates to takes (ImportBlankRowsFit:
// a tiny file whose two cells stand a million rows apart) with ImportTooManyBlankRowsMessage(), and
// rows below the first, blank ones included, beyond the rows a catalog takes with
// ImportTooManySheetRowsMessage(), the grid unchanged. A part that is not metered and declares more
// than MaxImportUnpackedBytes(file size) is refused with ImportPartTooLargeMessage(), and a damaged
// package (a part failing its checksum, holding another size than it declares, cut, not inflating or
// not where the table of parts places it; a table contradicting itself; a file cut before its
// table) with ZipDamageMessage() naming the part and what is wrong with it. A long reading shows its
// progress (read_progress.h); the user's Cancel ends it with a failure without a text, and one
// cancelled while the cells are placed leaves those placed so far (the import reads into a grid of
// its own).

#include "platform/fileops.h"

#include <QString>
#include <QVector>

class StringGrid;

// The message of a workbook that cannot be read.
inline constexpr const char *IncorrectXlsFile = "Incorrect XLS file";

// ".xlsx" and binary ".xls" files; any other file, or a broken one, is refused saying what is wrong
// (XlsDamageMessage, ZipDamageMessage: no workbook file at all, a damaged compound file or package,
// a part missing or empty), "Incorrect XLS file" where nothing more can be said.
FileResult LoadFromXLS(StringGrid &grid, const QString &path);
// The same, storing only the cells that land in a grid column below keptColumns (the import, which
// takes no other column of its grid); the other cells place the range's first row and column all
// the same, but neither make rows nor count as text.
FileResult LoadFromXLSColumns(StringGrid &grid, const QString &path, int keptColumns);

// One non-empty cell of a sheet, 0-based.
struct SpreadsheetCell {
    int col, row;
    QString text;
};

// A number as a cell's text: up to 15 significant digits, no trailing zeros (as QLocale::c() writes
// it, "1e+20" and "1e-05" beyond 15 digits and below 0.0001).
QString SpreadsheetNumberText(double value);
// The same into text, its buffer reused: no memory taken for most numbers of a sheet.
void SpreadsheetNumberTextTo(double value, QString &text);
// The text of the number n / 10^decimals as SpreadsheetNumberText() writes it, into text: |n| below
// 10^15, decimals at most 4 (an old workbook's RK numbers, integers perhaps in hundredths).
void SpreadsheetDecimalTextTo(qint64 n, int decimals, QString &text);

// A cell reference ("B3") as a 0-based column and row; false when it is none or lies beyond the
// sheet's limits.
bool SpreadsheetCellRef(QStringView ref, int &col, int &row);
