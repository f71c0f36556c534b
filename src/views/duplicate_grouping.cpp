#include "views/duplicate_grouping.h"

#include "platform/string_grid.h"
#include "formats/catalog_columns.h"

#include <QCollator>
#include <QHash>
#include <QLocale>

#include <algorithm>

namespace {

inline constexpr int ColGroupRow = 12;
inline constexpr int ColGroupMarker = 13;

} // namespace

const QVector<int> &DuplicateCriteriaColumns()
{
    static const QVector<int> columns = {ColArtist,  ColTitle,     ColAlbum,    ColYear,     ColGenre,
                                         ColBitrate, ColFrequency, ColDuration, ColFileName, ColFileSize};
    return columns;
}

DuplicateGrouping::DuplicateGrouping(const StringGrid &catalog, bool caseSensitive)
    : m_catalog(catalog)
    , m_caseSensitive(caseSensitive)
{
}

std::vector<std::vector<int>> DuplicateGrouping::groupRows(const std::vector<int> &rows, int column)
{
    // Count the rows per value: every value is looked up once, so equal values
    // group together wherever they lie.
    std::vector<QString> folded;
    if (!m_caseSensitive) {
        folded.reserve(rows.size());
        for (int r : rows)
            folded.push_back(FoldLower(m_catalog.cellView(column, r)));
    }
    struct Group {
        QStringView key;
        std::vector<int> rows;
    };
    std::vector<Group> groups;
    QHash<QStringView, int> index;
    index.reserve(qsizetype(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const QStringView key = m_caseSensitive ? m_catalog.cellView(column, rows[i]) : QStringView(folded[i]);
        const auto it = index.constFind(key);
        if (it == index.constEnd()) {
            index.insert(key, int(groups.size()));
            groups.push_back({key, {rows[i]}});
        } else {
            groups[size_t(*it)].rows.push_back(rows[i]);
        }
    }
    std::vector<Group *> kept;
    for (Group &g : groups)
        if (g.rows.size() >= 2)
            kept.push_back(&g);

    QCollator collator {QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(kept.begin(), kept.end(), [&](const Group *a, const Group *b) {
        const int c = collator.compare(m_catalog.cellView(column, a->rows.front()),
                                       m_catalog.cellView(column, b->rows.front()));
        if (c != 0)
            return c < 0;
        return a->key.compare(b->key) < 0;
    });

    std::vector<std::vector<int>> out;
    out.reserve(kept.size());
    for (Group *g : kept)
        out.push_back(std::move(g->rows));
    return out;
}

DupList DuplicateGrouping::groupByFirstColumn(int column)
{
    std::vector<int> rows;
    rows.reserve(size_t(std::max(m_catalog.rowCount() - 1, 0)));
    for (int r = 1; r < m_catalog.rowCount(); ++r)
        rows.push_back(r);
    DupList list;
    int group = 0;
    for (const std::vector<int> &g : groupRows(rows, column)) {
        for (int r : g)
            list.push_back({r, group});
        ++group;
    }
    return list;
}

DupList DuplicateGrouping::refineGroupsByColumn(const DupList &list, int column)
{
    DupList out;
    int group = 0;
    for (size_t i = 0; i < list.size();) {
        size_t end = i + 1;
        while (end < list.size() && list[end].group == list[i].group)
            ++end;
        std::vector<int> rows;
        rows.reserve(end - i);
        for (size_t k = i; k < end; ++k)
            rows.push_back(list[k].catalogRow);
        if (rows.size() >= 2) {
            for (const std::vector<int> &g : groupRows(rows, column)) {
                for (int r : g)
                    out.push_back({r, group});
                ++group;
            }
        }
        i = end;
    }
    return out;
}

DupList DuplicateGrouping::run(const QVector<int> &columns)
{
    DupList list;
    bool first = true;
    for (int column : columns) {
        list = first ? groupByFirstColumn(column) : refineGroupsByColumn(list, column);
        first = false;
        if (list.empty())
            break;
    }
    return list;
}

int WriteDupList(StringGrid &results, const DupList &list)
{
    const int count = int(list.size()) + 1;
    if (results.rowCount() < count)
        results.setRowCount(count);
    for (size_t i = 0; i < list.size(); ++i) {
        const int row = int(i) + 1;
        results.setCell(ColGroupRow, row, QString::number(list[i].catalogRow));
        results.setCell(ColGroupMarker, row, list[i].marked() ? QStringLiteral("+") : QString());
    }
    return count;
}

DupList ReadDupList(const StringGrid &results, int count)
{
    DupList list;
    int group = -1;
    QStringView previous;
    for (int r = 1; r < count && r < results.rowCount(); ++r) {
        const QStringView marker = results.cellView(ColGroupMarker, r);
        if (r == 1 || marker != previous)
            ++group;
        previous = marker;
        bool ok = false;
        const int row = results.cellView(ColGroupRow, r).toInt(&ok);
        list.push_back({ok ? row : -1, group});
    }
    return list;
}
