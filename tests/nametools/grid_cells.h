#pragma once
// Every cell of a grid, hidden and extra columns included, and every row's colour, row by row: what
// a command left in it, compared whole.

#include "platform/string_grid.h"

#include <QColor>
#include <QStringList>

inline QStringList GridCellsAndColours(const StringGrid &g)
{
    QStringList cells;
    for (int r = 0; r < g.rowCount(); ++r) {
        cells << g.rowColor(r).name(QColor::HexArgb);
        for (int c = 0; c < g.totalColCount(); ++c)
            cells << g.cell(c, r);
    }
    return cells;
}
