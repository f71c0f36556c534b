#pragma once
// Workbooks written part by part with minizip, for the benches that import workbooks no writer of
// ours makes (far more rows than a sheet takes, a cell far longer than a sheet's).

#include <QByteArray>
#include <QString>

#include <functional>

// A one-sheet .xlsx workbook: its sheet holds, between <sheetData> and </sheetData>, the blocks
// nextRows gives one after another (an empty one ends them); sharedStrings is its shared-strings
// part when given. False when it could not be written.
bool WriteOneSheetWorkbook(const QString &path, const std::function<QByteArray()> &nextRows,
                           const QByteArray &sharedStrings = QByteArray());
