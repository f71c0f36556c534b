#pragma once

// What one import of a data file may take in, whatever its kind. A data file larger than
// MaxImportFileBytes is refused before it is read (CSV, binary grid file), and the cells an import
// makes hold at most MaxImportTextChars characters in all, each cell's text counted where it lands:
// a workbook whose cells use one long shared text many times makes as much text as a CSV file
// that writes it out every time, and is refused like such a file, before the grid changes.
//
// What a packed file unpacks counts as read: a workbook part is inflated, and an old binary
// workbook's sheet laid out as a table of cells, to at most MaxImportUnpackedBytes(file size). XML
// parts are read as a stream, their elements nested at most MaxImportXmlDepth deep and holding at
// most MaxImportXmlAttributes attributes each.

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

// What a packed file of fileSize bytes may unpack to: 64 times its size (real workbook parts pack
// 10 to 20 times; deflate reaches 1000), at least 32 MiB, at most 256 MiB.
qint64 MaxImportUnpackedBytes(qint64 fileSize);

// Real workbooks nest their XML elements less than a dozen deep.
inline constexpr int MaxImportXmlDepth = 256;
// The reason given for elements nested deeper.
QString ImportXmlTooDeepMessage();
// Real workbook elements hold a few dozen attributes at most; Qt's XML reader checks each attribute
// of an element against every other, so their number is bounded before it sees them.
inline constexpr int MaxImportXmlAttributes = 1000;
// The reason given for an element with more.
QString ImportXmlTooManyAttributesMessage();

// The reason given for a sheet whose declared rows and columns make a table of cells larger than
// MaxImportUnpackedBytes of its file.
QString ImportSheetTooLargeMessage(qint64 rows, qint64 columns);
