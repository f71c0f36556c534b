#pragma once

// How a grid cell looks: one function that the grid views paint by and the web page export writes,
// so the page shows what the grid shows. It reads the grid's appearance (grid_appearance.h): the
// fonts, the cell colour, the colour-highlighting row colour, the active row, the bands, and the
// column's alignment.

#include "platform/grid_appearance.h"

#include <QColor>
#include <QString>

#include <functional>

class StringGrid;

struct GridCellLook {
    enum HAlign { Left, Right, Center };
    enum VAlign { Top, Middle, Bottom };
    QColor background; // invalid: none
    QColor text;       // invalid: none
    QString fontFamily;
    int fontPointSize = 8;
    bool bold = false;
    bool italic = false;
    HAlign hAlign = Left;
    VAlign vAlign = Middle;
    bool wordWrap = false;

    bool operator==(const GridCellLook &) const = default;
};

// The colour a normal cell of the row has of its own, in this order: the row's colour (colour
// highlighting), the active row's colour (when shown), the band's colour (when bands are on; the
// first row after the header takes the primary colour). Invalid: the cell shows the grid's colour.
QColor CellOwnBackground(const GridAppearanceValues &a, const StringGrid *grid, int row, int activeRow);

// The look of one cell: fixed (header) cells in the fixed font on the header gradient's first
// colour; normal cells in the cells font on their own colour or the grid's colour,
// aligned as given.
GridCellLook CellLook(const GridAppearanceValues &a, const StringGrid *grid, int row, bool fixed, int activeRow = -1,
                      Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

// The look of cell (col, row), col being the stored column index.
using GridCellLookFn = std::function<GridCellLook(int col, int row)>;

// What ViewCellLook and PlainCellLook hold: the look of a cell from the grid's appearance, the
// header row, the active row and the column alignments. A row's looks depend on the row only
// through rowKey: two rows with equal keys look the same column by column, so that a writer can
// work them out once per key (GridCellLookFn::target<GridLooks>() finds it).
struct GridLooks {
    struct RowKey {
        bool fixed = false;
        QColor background; // a normal row's own colour (invalid: the grid's)
        bool operator==(const RowKey &) const = default;
    };

    GridAppearanceValues values;
    const StringGrid *grid = nullptr;
    std::function<Qt::Alignment(int col)> columnAlignment; // null: every cell aligned left
    bool headerRow = true;                                 // row 0 is the header
    int activeRow = -1;

    GridCellLook operator()(int col, int row) const;
    RowKey rowKey(int row) const;
};

// The values of a grid's appearance; the default values when nobody styled the grid.
GridAppearanceValues GridAppearanceValuesOf(const StringGrid *grid);

// The look of a grid that is not shown: its appearance when it has one, else the default
// appearance (white cells, black 8 pt "Tahoma", no bands) with a plain light grey header; row 0 is
// the header, every cell aligned left.
GridCellLookFn PlainCellLook(const StringGrid &grid);
