/*
 * Makes functions that tell the look of a grid cell, either from a view's fonts and palette or
 * from fixed values. Both ignore the column, so a row's cells share one look, and both ask the
 * grid for row colours at each call, so the grid must outlive the function.
 */
#include "shell/grid_cell_look.h"

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"

#include <QHeaderView>
#include <QPalette>

namespace {

int pointSize(const QFont &font)
{
    // A font set in pixels reports -1 here and is converted at 96 pixels per inch: 16 px gives 12
    // pt. The result is at least 1.
    if (font.pointSize() > 0)
        return font.pointSize();
    return std::max(1, qRound(font.pixelSize() * 72.0 / 96.0));
}

} // namespace

GridCellLookFn ViewCellLook(const StringGridView &view)
{
    const StringGrid *grid = view.grid();
    const QPalette palette = view.palette();
    const QFont font = view.font();
    const QFont headerFont = view.horizontalHeader()->font();
    const QColor headerBackground = view.horizontalHeader()->palette().color(QPalette::Button);
    const QColor headerText = view.horizontalHeader()->palette().color(QPalette::ButtonText);
    // Fonts and colours are captured as copies, so later changes to the view do not show; only the
    // grid is a pointer, and it may be null.
    return [grid, palette, font, headerFont, headerBackground, headerText](int, int row) {
        GridCellLook look;
        const bool header = row == 0;
        const QFont &f = header ? headerFont : font;
        look.fontFamily = f.family();
        look.fontPointSize = pointSize(f);
        look.bold = f.bold();
        look.italic = f.italic();
        if (header) {
            look.background = headerBackground;
            look.text = headerText;
            look.hAlign = GridCellLook::Center;
        } else {
            const QColor rowColor = grid ? grid->rowColor(row) : QColor();
            look.background = rowColor.isValid() ? rowColor : palette.color(QPalette::Base);
            look.text = palette.color(QPalette::Text);
        }
        return look;
    };
}

GridCellLookFn PlainCellLook(const StringGrid &grid)
{
    const StringGrid *g = &grid;
    return [g](int, int row) {
        GridCellLook look;
        look.fontFamily = QStringLiteral("Tahoma");
        look.text = Qt::black;
        const QColor rowColor = g->rowColor(row);
        // The header grey wins over a row colour set for row 0.
        look.background = row == 0 ? QColor(0xF0, 0xF0, 0xF0) : rowColor.isValid() ? rowColor : QColor(Qt::white);
        return look;
    };
}
