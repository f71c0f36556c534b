#include "tageditor/editor_catalog_ref.h"

#include "platform/string_grid.h"
#include "shell/catalog_columns.h"

namespace {

bool holds(const StringGrid &grid, int row, const QString &path)
{
    if (row < 1 || row >= grid.rowCount())
        return false;
    const QStringView folder = grid.cellView(ColFilePath, row);
    const QStringView name = grid.cellView(ColFileName, row);
    return folder.size() + name.size() == path.size() && path.startsWith(folder) && path.endsWith(name);
}

} // namespace

int CatalogRowOfFile(const StringGrid &grid, const QString &path, int hint)
{
    if (path.isEmpty())
        return -1;
    if (holds(grid, hint, path))
        return hint;
    for (int r = 1; r < grid.rowCount(); ++r)
        if (holds(grid, r, path))
            return r;
    return -1;
}

CatalogRowRef ResolveCatalogRow(const StringGrid &sg, const StringGrid &sgtmp, bool filterActive,
                                const QString &path, const QString &rowHint)
{
    CatalogRowRef ref;
    bool ok = false;
    const int hint = rowHint.toInt(&ok);
    if (!ok || hint == -1)
        return ref;
    ref.viewRow = CatalogRowOfFile(sg, path, hint);
    int fullHint = ref.viewRow;
    if (filterActive && ref.viewRow >= 1) {
        bool mapOk = false;
        fullHint = sg.cellView(ColRowMap, ref.viewRow).toInt(&mapOk);
        if (!mapOk)
            fullHint = -1;
    }
    ref.fullRow = CatalogRowOfFile(sgtmp, path, fullHint);
    return ref;
}
