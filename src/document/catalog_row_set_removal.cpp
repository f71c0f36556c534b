#include "document/catalog_row_set_removal.h"

#include "platform/grid_row_removal.h"
#include "platform/inputless_pump.h"
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "document/catalog_busy_scope.h"
#include "document/catalog_document.h"
#include "document/catalog_state.h"

#include <algorithm>
#include <vector>

namespace {

// A flag for each row of a grid of count rows, set for the data rows named in rows.
std::vector<char> rowFlags(const QVector<int> &rows, int count)
{
    std::vector<char> flags(size_t(std::max(count, 0)), 0);
    for (int r : rows)
        if (r >= 1 && r < count)
            flags[size_t(r)] = 1;
    return flags;
}

} // namespace

void RemoveCatalogRowSet(StringGrid &sg, StringGrid &sgtmp, QVector<int> viewRows, int eventGapMs)
{
    std::vector<char> gone = rowFlags(viewRows, sg.rowCount());
    viewRows = {};
    if (std::find(gone.begin(), gone.end(), 1) == gone.end())
        return;
    const CatalogBusyScope busy;
    InputlessPump pump(PumpClock::First::AfterGap, eventGapMs);
    if (!FilterActive) {
        if (sgtmp.rowCount() == sg.rowCount())
            RemoveRowsInPieces(sgtmp, gone, pump);
        RemoveRowsInPieces(sg, gone, pump);
        if (sgtmp.rowCount() != sg.rowCount() && CatalogDocument::current())
            CatalogDocument::current()->backupGrid();
        return;
    }
    // The rows of the full copy the removed view rows map to, a piece at a time.
    std::vector<char> fullGone(size_t(sgtmp.rowCount()), 0);
    for (int r = 1; r < sg.rowCount(); ++r) {
        if (r % StringGrid::RowsPerPiece == 0)
            pump();
        if (!gone[size_t(r)])
            continue;
        const int t = CatalogDocument::FullCopyRow(sg, r);
        if (t >= 1 && t < sgtmp.rowCount())
            fullGone[size_t(t)] = 1;
    }
    QVector<int> fullRows; // ascending
    for (size_t t = 1; t < fullGone.size(); ++t)
        if (fullGone[t])
            fullRows.append(int(t));
    RemoveRowsInPieces(sgtmp, fullGone, pump);
    RemoveRowsInPieces(sg, gone, pump);
    // Each remaining map entry drops by the number of removed full-copy rows before it.
    for (int r = 1; r < sg.rowCount(); ++r) {
        if (r % StringGrid::RowsPerPiece == 0)
            pump();
        bool ok = false;
        const int k = sg.cellView(ColRowMap, r).trimmed().toInt(&ok);
        if (!ok)
            continue;
        const auto below = std::lower_bound(fullRows.begin(), fullRows.end(), k) - fullRows.begin();
        if (below > 0)
            sg.setCell(ColRowMap, r, QString::number(k - int(below)));
    }
}
