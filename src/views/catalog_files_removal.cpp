#include "views/catalog_files_removal.h"

#include "platform/string_grid.h"
#include "formats/catalog_columns.h"

#include <numeric>

namespace {

TextParts pathParts(const StringGrid &grid, int row)
{
    return {grid.cellView(ColFilePath, row), grid.cellView(ColFileName, row)};
}

bool isEmpty(const TextParts &parts)
{
    return parts.first.isEmpty() && parts.second.isEmpty();
}

} // namespace

CatalogFilesRemoval::CatalogFilesRemoval(const StringGrid &sg, const StringGrid &sgtmp, bool filterActive,
                                         FileOf fileOf)
    : m_sg(sg)
    , m_sgtmp(sgtmp)
    , m_filter(filterActive)
    , m_fileOf(std::move(fileOf))
    , m_taken(size_t(std::max(sg.rowCount(), 0)), 0)
{
    if (m_filter)
        m_fullTaken.assign(size_t(std::max(sgtmp.rowCount(), 0)), 0);
}

CatalogFilesRemoval::~CatalogFilesRemoval() = default;

int CatalogFilesRemoval::rowCount() const
{
    return int(m_taken.size());
}

int CatalogFilesRemoval::fullRowOf(int sgRow) const
{
    // As the removal reads the row map: the row of the full copy that goes with the view row.
    bool ok = false;
    const int row = m_sg.cellView(ColRowMap, sgRow).trimmed().toInt(&ok);
    return ok && row >= 1 && row < int(m_fullTaken.size()) ? row : -1;
}

bool CatalogFilesRemoval::holds(int sgRow, const TextParts &file) const
{
    if (sgRow < 1 || sgRow >= rowCount() || m_taken[size_t(sgRow)] || !SameText(pathParts(m_sg, sgRow), file))
        return false;
    if (!m_filter)
        return true;
    // A view row holds the file when its row of the full copy holds it too.
    bool ok = false;
    const int full = m_sg.cellView(ColRowMap, sgRow).toInt(&ok);
    return ok && full >= 1 && full < int(m_fullTaken.size()) && !m_fullTaken[size_t(full)]
           && SameText(pathParts(m_sgtmp, full), file);
}

int CatalogFilesRemoval::nextUntaken(int row)
{
    // Rows taken point past themselves; the chains are shortened as they are walked.
    if (m_after.empty()) {
        m_after.resize(m_taken.size() + 1);
        for (size_t r = 0; r < m_taken.size(); ++r)
            m_after[r] = m_taken[r] ? int(r) + 1 : int(r);
        m_after.back() = rowCount();
    }
    int r = row;
    while (m_after[size_t(r)] != r) {
        m_after[size_t(r)] = m_after[size_t(m_after[size_t(r)])];
        r = m_after[size_t(r)];
    }
    return r;
}

void CatalogFilesRemoval::take(int sgRow)
{
    m_taken[size_t(sgRow)] = 1;
    ++m_takenCount;
    if (!m_after.empty())
        m_after[size_t(sgRow)] = sgRow + 1;
    if (m_filter)
        if (const int full = fullRowOf(sgRow); full >= 1)
            m_fullTaken[size_t(full)] = 1;
}

int CatalogFilesRemoval::takeRemembered(int item, int rememberedRow)
{
    if (rememberedRow < 1 || rememberedRow >= rowCount())
        return -1;
    // The row a removal of one file after another would have renumbered the item to: its remembered
    // row, or, when that was taken, the row that moved up into its place.
    const int row = m_taken[size_t(rememberedRow)] ? nextUntaken(rememberedRow) : rememberedRow;
    const TextParts file = m_fileOf(item);
    if (isEmpty(file) || !holds(row, file))
        return -1;
    take(row);
    return row;
}

bool CatalogFilesRemoval::index(const std::vector<int> &items, const std::function<bool()> &between, int pieceRows)
{
    if (m_index)
        return true;
    RowTextSlots<qint32> index(qsizetype(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        bool added = false;
        index.of(items[i], m_fileOf, added);
        if (pieceRows > 0 && (i + 1) % size_t(pieceRows) == 0 && between && !between())
            return false;
    }
    // Each file's rows in ascending order: the grid is walked from its end.
    const StringGrid &grid = m_filter ? m_sgtmp : m_sg;
    std::vector<qint32> next(size_t(std::max(grid.rowCount(), 0)), 0);
    int steps = 0;
    for (int r = grid.rowCount() - 1; r >= 1; --r) {
        if (++steps == pieceRows) {
            steps = 0;
            if (between && !between())
                return false;
        }
        if (qint32 *first = index.find(pathParts(grid, r), m_fileOf)) {
            next[size_t(r)] = *first;
            *first = r + 1;
        }
    }
    std::vector<qint32> viewRows;
    if (m_filter) {
        viewRows.assign(size_t(std::max(m_sgtmp.rowCount(), 0)), 0);
        for (int r = m_sg.rowCount() - 1; r >= 1; --r) {
            if (++steps == pieceRows) {
                steps = 0;
                if (between && !between())
                    return false;
            }
            bool ok = false;
            const int full = m_sg.cellView(ColRowMap, r).toInt(&ok);
            if (ok && full >= 1 && full < int(viewRows.size()))
                viewRows[size_t(full)] = r + 1;
        }
    }
    m_index.emplace(std::move(index));
    m_nextOfFile = std::move(next);
    m_viewRowOf = std::move(viewRows);
    return true;
}

int CatalogFilesRemoval::takeByPath(int item)
{
    const TextParts file = m_fileOf(item);
    if (!m_index || isEmpty(file))
        return -1;
    qint32 *first = m_index->find(file, m_fileOf);
    if (!first)
        return -1;
    // The first row of the file not taken yet (the rows taken are passed over for good).
    const std::vector<char> &taken = m_filter ? m_fullTaken : m_taken;
    while (*first != 0 && taken[size_t(*first - 1)])
        *first = m_nextOfFile[size_t(*first - 1)];
    if (*first == 0)
        return -1;
    int row = *first - 1;
    if (m_filter) {
        // The view row that shows it; a file the view does not show stays.
        row = m_viewRowOf[size_t(row)] - 1;
        if (row < 1 || m_taken[size_t(row)])
            return -1;
    }
    take(row);
    return row;
}

QVector<int> CatalogFilesRemoval::takenRows(const std::function<void()> &between, int pieceRows) const
{
    QVector<int> rows;
    rows.reserve(m_takenCount);
    for (int r = 1; r < rowCount(); ++r) {
        if (pieceRows > 0 && r % pieceRows == 0 && between)
            between();
        if (m_taken[size_t(r)])
            rows.append(r);
    }
    return rows;
}
