#include "document/catalog_rows_takeover.h"

#include "document/catalog_document.h"
#include "document/cells_change_lock.h"
#include "formats/catalog_columns.h"
#include "platform/string_grid.h"

#include <algorithm>

CatalogRowsTakeover::CatalogRowsTakeover(CatalogDocument &doc, StringGrid &rows) : m_doc(doc), m_rows(rows) {}

CatalogRowsTakeover::~CatalogRowsTakeover()
{
    // Where no memory is left even for the copy's one empty row, its rows are freed at once.
    try {
        if (m_copy)
            FreeRowsAside(m_copy->releaseRows());
    } catch (...) {
    }
}

bool CatalogRowsTakeover::prepare(const std::function<bool(double)> &step)
{
    // Three passes of pieces over the rows: the cells and images, the copy's rows made, their
    // cells copied; the progress is told by the pieces done.
    const int count = m_rows.rowCount();
    const int pieces = (count + StringGrid::RowsPerPiece - 1) / StringGrid::RowsPerPiece;
    int done = 0;
    const auto between = [&] { return !step || step(double(++done) / (3.0 * pieces)); };
    const bool images = !m_doc.sg().isHiddenColumn(ColRating);
    for (int r = 0; r < count; r += StringGrid::RowsPerPiece) {
        if (r > 0 && !between())
            return false;
        const int end = std::min(count, r + StringGrid::RowsPerPiece);
        m_rows.dropCellsRightOf(CatalogColumnCount, r, end);
        if (images)
            CatalogDocument::SetRatingImages(m_rows, std::max(r, 1), end);
    }
    m_copy = std::make_unique<StringGrid>();
    return CopyCellsInPieces(*m_copy, m_rows, CatalogColumnCount, between) && (!step || step(1.0));
}

void CatalogRowsTakeover::take()
{
    if (!m_copy)
        return;
    CellsChangeLock lock;
    StringGrid &sg = m_doc.sg();
    StringGrid &sgtmp = m_doc.sgtmp();
    sg.exchangeRowsWith(m_rows);
    sgtmp.exchangeRowsWith(*m_copy);
    // The catalog has taken the rows: what it gave up is freed, and nothing after this may fail the
    // taking (where there is no memory for the grids' empty rows, the rows are freed at once).
    try {
        FreeRowsAside(m_rows.releaseRows());
    } catch (...) {
        m_rows.setRowCount(1);
    }
    try {
        FreeRowsAside(m_copy->releaseRows());
    } catch (...) {
        m_copy->setRowCount(1);
    }
    m_copy.reset();
}
