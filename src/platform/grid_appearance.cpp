#include "platform/grid_appearance.h"

#include "platform/string_grid.h"

QFont GridAppearanceValues::defaultFont(bool bold)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    f.setBold(bold);
    return f;
}

GridAppearance::GridAppearance(StringGrid *grid)
{
    setObjectName(QStringLiteral("appearance"));
    // Joins the grid only when whole, so views watching the grid's children can take it at once.
    setParent(grid);
}

GridAppearance *GridAppearance::of(StringGrid *grid)
{
    if (!grid)
        return nullptr;
    if (auto *a = grid->findChild<GridAppearance *>(QString(), Qt::FindDirectChildrenOnly))
        return a;
    return new GridAppearance(grid);
}

GridAppearance *GridAppearance::find(const StringGrid *grid)
{
    return grid ? grid->findChild<GridAppearance *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void GridAppearance::change(const std::function<void(Values &)> &edit)
{
    edit(m_values);
    Q_EMIT changed();
}
