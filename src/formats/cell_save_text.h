#pragma once

// What every text writer of a grid (CSV, web page, XML, fixed-width text, spreadsheets) takes for a
// cell, and which columns it covers.
//
// Columns: the shown columns in display order; while the grid's hidden-cells switch is on (only
// around the catalog save), every stored column 0 .. totalColCount()-1 in its stored place.
//
// The saved text of a cell:
//  1. the cell's text; a cell inside a merged range takes the text of the range's base cell;
//  2. the text is classified: one beginning with "=" or "|\" is taken as it is; one beginning with
//     "{\" is rich text; otherwise one in which some "<" is directly followed by "/", "P", "I",
//     "B" or "C" (either case) is HTML;
//  3. HTML loses its tags only when saveWithHtml is off (the program keeps it on);
//  4. rich text becomes its plain text with CR LF line breaks (rich_text_plain.h) when saveWithRtf
//     is off (the program's case); with it on, its CR and LF characters are removed.

#include <QPoint>
#include <QString>
#include <QStringView>
#include <QVector>

#include <functional>

class StringGrid;

enum class CellTextClass { Plain, Formula, RichText, Html };

struct CellSaveOptions {
    bool saveWithHtml = true;
    bool saveWithRtf = false;
    // The base cell of the merged range that holds (col, row); empty: the grid has no merged cells.
    std::function<QPoint(int col, int row)> mergedBase;
};

CellTextClass ClassifyCellText(QStringView text);

// The saved text of cell (col, row): col is the stored column index.
QString CellSaveText(const StringGrid &grid, int col, int row, const CellSaveOptions &options = {});
// The same as a view: the stored text itself when saving leaves it as it is (most cells), else the
// saved text, kept in scratch. Valid until the row or scratch next changes.
QStringView CellSaveTextView(const StringGrid &grid, int col, int row, QString &scratch,
                             const CellSaveOptions &options = {});
// The same with the cell's stored text at hand (grid.cellView(col, row)).
QStringView CellSaveTextView(const StringGrid &grid, int col, int row, QStringView stored, QString &scratch,
                             const CellSaveOptions &options = {});
// The same for a text at hand.
QString SaveTextOf(const QString &text, const CellSaveOptions &options = {});

// The stored column indexes a writer covers, in writing order.
QVector<int> SavedColumns(const StringGrid &grid);

// A text without its HTML tags ("<br>" becomes CR LF, the five common entities are decoded).
QString StripHtmlTags(QStringView html);
