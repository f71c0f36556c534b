#pragma once

// How a grid cell looks when it is painted: the look the web page export gives each cell, so the
// page shows what the grid shows.

#include <QColor>
#include <QString>

#include <functional>

class StringGrid;
class StringGridView;

struct GridCellLook {
    enum HAlign { Left, Right, Center };
    enum VAlign { Top, Middle, Bottom };
    QColor background;   // invalid: none
    QColor text;         // invalid: none
    QString fontFamily;
    int fontPointSize = 8;
    bool bold = false;
    bool italic = false;
    HAlign hAlign = Left;
    VAlign vAlign = Middle;
    bool wordWrap = false;

    bool operator==(const GridCellLook &) const = default;
};

// The look of cell (col, row), col being the stored column index.
using GridCellLookFn = std::function<GridCellLook(int col, int row)>;

// The look of the cells of a grid view: the header row in the header's font and button colour, data
// cells in the view's font, on their row colour (the colour highlighting) or the view's base colour.
GridCellLookFn ViewCellLook(const StringGridView &view);
// A fixed look for views that are not shown (tests, a grid without a view): white cells, black
// text, 8 pt "Tahoma"; the header row on light grey, and each row's own colour when it has one.
GridCellLookFn PlainCellLook(const StringGrid &grid);
