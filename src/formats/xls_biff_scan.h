#pragma once

// What freexl does not tell of an old binary (BIFF5/BIFF8) .xls workbook: which sheet the file marks
// as active, and which cells hold booleans or errors (freexl reports both as integers). Found by a
// small read of the OLE2 compound file's workbook stream and its records; nothing is written.

#include <QHash>
#include <QString>

struct XlsBiffFacts {
    // The name of the sheet the workbook shows first (its selected tab); empty when not recorded.
    QString activeSheet;
    // Boolean and error cells of that sheet, by (row << 16 | column): "TRUE", "FALSE", or a null
    // text for an error cell. Formula cells whose last result was a boolean or an error count too.
    QHash<quint64, QString> specialCells;
    // The most cells a sheet of the workbook declares (its rows times its columns): the .xls library
    // keeps a table of that many cells for a sheet it reads.
    qint64 largestSheetCells = 0;
    qint64 largestSheetRows = 0, largestSheetColumns = 0;
};

inline quint64 XlsCellKey(unsigned int row, unsigned int col)
{
    return (quint64(row) << 16) | col;
}

// False when the file is no compound file with a workbook stream, or its records are broken: a record
// cut short, or a text (cell label, shared string, formula text, number format, sheet name) that
// claims more bytes than its record holds. Such a file must not reach the .xls library.
bool ScanXlsBiff(const QString &path, XlsBiffFacts &facts);
