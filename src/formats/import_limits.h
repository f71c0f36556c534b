#pragma once

// What one import of a data file may take in, whatever its kind. A data file larger than
// MaxImportFileBytes is refused before it is read (CSV, binary grid file), and the cells an import
// makes hold at most MaxImportTextChars characters in all, each cell's text counted where it lands:
// a workbook whose cells use one long shared text many times makes as much text as a CSV file
// that writes it out every time, and is refused like such a file, before the grid changes.

#include <QString>
#include <QtGlobal>

inline constexpr qint64 MaxImportFileBytes = qint64(1) << 30;
inline constexpr qint64 MaxImportTextChars = MaxImportFileBytes;

// The reason given when the cells would hold more than MaxImportTextChars characters.
QString ImportTextTooLargeMessage();

// What an import may cost in memory: ImportCostFactor times the bytes it reads, and never less than
// ImportCostFloor (a small file's rows and the program's own buffers are no cost worth a refusal).
// A row of the catalog takes about ImportRowBytes whatever its texts (the row, its cells' table and
// the full copy the catalog keeps beside its view): a file of many short entries whose rows would
// take more than its allowance is refused before anything changes.
inline constexpr qint64 ImportCostFactor = 10;
inline constexpr qint64 ImportCostFloor = qint64(64) << 20;
inline constexpr qint64 ImportRowBytes = 384;
qint64 ImportAllowance(qint64 bytesRead);
// Whether rows catalog rows fit the allowance of an import of bytesRead bytes.
bool ImportRowsFit(qint64 rows, qint64 bytesRead);
// The reason given when they do not.
QString ImportTooManyRowsMessage(qint64 rows, qint64 bytesRead);
