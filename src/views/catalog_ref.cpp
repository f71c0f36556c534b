#include "views/catalog_ref.h"

#include "platform/string_grid.h"
#include "formats/catalog_columns.h"

CatalogRef::CatalogRef(const StringGrid &sg, const StringGrid &sgtmp, bool filterActive)
    : m_sg(sg)
    , m_sgtmp(sgtmp)
    , m_filter(filterActive)
{
}

QString CatalogRef::pathOf(const StringGrid &grid, int row)
{
    return grid.cell(ColFilePath, row) + grid.cell(ColFileName, row);
}

int CatalogRef::fullRowOf(int viewRow) const
{
    bool ok = false;
    const int j = m_sg.cellView(ColRowMap, viewRow).toInt(&ok);
    return ok && j >= 1 && j < m_sgtmp.rowCount() ? j : -1;
}

int CatalogRef::viewRowOf(int fullRow)
{
    if (!m_viewRows) {
        m_viewRows.emplace();
        for (int r = m_sg.rowCount() - 1; r >= 1; --r)
            if (const int j = fullRowOf(r); j >= 0)
                m_viewRows->insert(j, r);
    }
    return m_viewRows->value(fullRow, -1);
}

int CatalogRef::lookupFull(const QString &path)
{
    // Without a view the full copy may lag behind sg; sg is searched then.
    const StringGrid &grid = m_filter ? m_sgtmp : m_sg;
    if (!m_byPath) {
        m_byPath.emplace();
        m_byPath->reserve(grid.rowCount());
        for (int r = grid.rowCount() - 1; r >= 1; --r)
            m_byPath->insert(pathOf(grid, r), r);
    }
    return m_byPath->value(path, -1);
}

CatalogRows CatalogRef::resolve(int rememberedRow, const QString &path)
{
    if (path.isEmpty())
        return {};
    const int k = rememberedRow;
    if (!m_filter) {
        if (k >= 1 && k < m_sg.rowCount() && pathOf(m_sg, k) == path)
            return {k, k < m_sgtmp.rowCount() ? k : -1};
        const int r = lookupFull(path);
        if (r < 0)
            return {};
        return {r, r < m_sgtmp.rowCount() && pathOf(m_sgtmp, r) == path ? r : -1};
    }
    // A view row of sg, with its full-copy row through column 25.
    if (k >= 1 && k < m_sg.rowCount() && pathOf(m_sg, k) == path) {
        const int j = fullRowOf(k);
        if (j >= 0 && pathOf(m_sgtmp, j) == path)
            return {k, j};
    }
    // A row of the full copy (explorer entries), shown in the view or not.
    if (k >= 1 && k < m_sgtmp.rowCount() && pathOf(m_sgtmp, k) == path)
        return {viewRowOf(k), k};
    const int j = lookupFull(path);
    if (j < 0)
        return {};
    return {viewRowOf(j), j};
}
