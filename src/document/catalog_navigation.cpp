#include "document/catalog_navigation.h"

#include "platform/string_grid.h"
#include "formats/catalog_columns.h"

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

QStringView CatalogPathDriveView(QStringView path)
{
    if (path.startsWith(QLatin1Char('/')))
        return path.left(1);
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.left(slash);
}

QString CatalogPathDrive(QStringView path)
{
    return CatalogPathDriveView(path).toString();
}

bool CatalogSpansSeveralRoots(const StringGrid &sg)
{
    if (sg.rowCount() < 2 || sg.isCellEmpty(ColFilePath, 1))
        return false;
    const QString first = CatalogPathDrive(sg.cellView(ColFilePath, 1));
    for (int r = 2; r < sg.rowCount(); ++r) {
        const QStringView path = sg.cellView(ColFilePath, r);
        if (!path.isEmpty() && CatalogPathDriveView(path) != first)
            return true;
    }
    return false;
}
