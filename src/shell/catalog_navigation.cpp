#include "shell/catalog_navigation.h"

#include "platform/string_grid.h"
#include "shell/catalog_columns.h"

#include <QStringView>

int CatalogTopRowFor(int row, int rowCount, int fit, int visible)
{
    if (fit - 2 > visible)
        return -1;
    const int half = visible / 2;
    if (row - half <= 0)
        return 1;
    if (rowCount - visible > row - half)
        return row - half;
    return rowCount - visible;
}

namespace {

QStringView firstElement(QStringView path)
{
    const qsizetype slash = path.indexOf(QLatin1Char('/'), 1);
    return slash < 0 ? path : path.left(slash);
}

} // namespace

bool CatalogSpansSeveralRoots(const StringGrid &sg)
{
    if (sg.rowCount() < 2 || sg.isCellEmpty(ColFilePath, 1))
        return false;
    const QString first = firstElement(sg.cellView(ColFilePath, 1)).toString();
    for (int r = 2; r < sg.rowCount(); ++r)
        if (firstElement(sg.cellView(ColFilePath, r)) != first)
            return true;
    return false;
}
