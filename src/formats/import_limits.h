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
