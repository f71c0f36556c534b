#include "platform/grid_cell_look.h"

#include "platform/string_grid.h"

namespace {

int pointSize(const QFont &font)
{
    if (font.pointSize() > 0)
        return font.pointSize();
    return std::max(1, qRound(font.pixelSize() * 72.0 / 96.0));
}

GridCellLook::HAlign hAlignOf(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return GridCellLook::Right;
    if (a & Qt::AlignHCenter)
        return GridCellLook::Center;
    return GridCellLook::Left;
}

GridCellLook::VAlign vAlignOf(Qt::Alignment a)
{
    if (a & Qt::AlignTop)
        return GridCellLook::Top;
    if (a & Qt::AlignBottom)
        return GridCellLook::Bottom;
    return GridCellLook::Middle;
}

} // namespace

GridAppearanceValues GridAppearanceValuesOf(const StringGrid *grid)
{
    const GridAppearance *a = GridAppearance::find(grid);
    return a ? a->values() : GridAppearanceValues();
}

QColor CellOwnBackground(const GridAppearanceValues &a, const StringGrid *grid, int row, int activeRow)
{
    if (grid) {
        const QColor rowColor = grid->rowColor(row);
        if (rowColor.isValid())
            return rowColor;
    }
    if (a.activeRowShow && row == activeRow && row >= 0)
        return a.activeRowColor;
    if (a.bandsActive && row >= 1)
        return (row - 1) % 2 == 0 ? a.bandsPrimaryColor : a.bandsSecondaryColor;
    return {};
}

GridCellLook CellLook(const GridAppearanceValues &a, const StringGrid *grid, int row, bool fixed, int activeRow,
                      Qt::Alignment alignment)
{
    GridCellLook look;
    const QFont &f = fixed ? a.fixedFont : a.font;
    look.fontFamily = f.family();
    look.fontPointSize = pointSize(f);
    look.bold = f.bold();
    look.italic = f.italic();
    if (fixed) {
        look.background = a.fixedGradientFrom;
        look.text = a.fixedFontColor;
        look.hAlign = hAlignOf(alignment);
        return look;
    }
    const QColor own = CellOwnBackground(a, grid, row, activeRow);
    look.background = own.isValid() ? own : a.color;
    look.text = a.fontColor;
    look.hAlign = hAlignOf(alignment);
    look.vAlign = vAlignOf(alignment);
    look.wordWrap = a.wordWrap;
    return look;
}

GridCellLook GridLooks::operator()(int col, int row) const
{
    const bool fixed = headerRow && row == 0;
    if (!columnAlignment)
        return CellLook(values, grid, row, fixed, activeRow);
    return CellLook(values, grid, row, fixed, activeRow, fixed ? Qt::AlignCenter : columnAlignment(col));
}

GridLooks::RowKey GridLooks::rowKey(int row) const
{
    if (headerRow && row == 0)
        return {true, QColor()};
    return {false, CellOwnBackground(values, grid, row, activeRow)};
}

GridCellLookFn PlainCellLook(const StringGrid &grid)
{
    GridLooks looks;
    looks.grid = &grid;
    looks.values = GridAppearanceValuesOf(&grid);
    if (!GridAppearance::find(&grid)) {
        // A grid nobody styled: a plain light grey header row in the cells' font.
        looks.values.fixedFont = looks.values.font;
        looks.values.fixedGradientFrom = QColor(0xF0, 0xF0, 0xF0);
    }
    return looks;
}
