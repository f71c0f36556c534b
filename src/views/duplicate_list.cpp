#include "views/duplicate_list.h"

#include "language/language_ini.h"
#include "views/catalog_ref.h"
#include "platform/platform_shell.h"
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"

#include <QFileInfo>
#include <QRect>

#include <algorithm>

const std::vector<DupResultColumn> &DupResultColumns()
{
    static const std::vector<DupResultColumn> columns = {
        {ColFilePath, 20, "File Path"},  {ColFileName, 19, "File Name"}, {ColArtist, 1, "Artist"},
        {ColTitle, 2, "Title"},          {ColAlbum, 3, "Album"},         {ColYear, 4, "Year"},
        {ColTrack, 5, "Track"},          {ColGenre, 6, "Genre"},         {ColBitrate, 16, "Bitrate"},
        {ColFrequency, 17, "Frequency"}, {ColDuration, 18, "Duration"},  {ColFileSize, 21, "File Size"},
    };
    return columns;
}

QColor DupBandColor(const QColor &primary, const QColor &secondary, const QColor &background)
{
    return primary == background ? secondary : primary;
}

QColor DupTickedColor()
{
    return QColor(213, 255, 213);
}

DuplicateList::DuplicateList(StringGrid &grid) : m_grid(grid) {}

void DuplicateList::setupColumns()
{
    m_grid.beginUpdate();
    if (m_grid.colCount() != DupCol::Shown)
        m_grid.setColCount(DupCol::Shown);
    const auto &cols = DupResultColumns();
    for (int c = 0; c < int(cols.size()); ++c)
        m_grid.setCell(c, 0, QString::fromLatin1(cols[size_t(c)].caption)); // the language's headers follow
    if (m_grid.rowCount() < 2)
        m_grid.setRowCount(2);
    m_grid.endUpdate();
}

void DuplicateList::emptyList()
{
    m_grid.setRowCount(2);
    m_grid.clearRow(1);
    m_grid.setRowColor(1, QColor());
    m_grid.setCellImage(DupCol::Name, 1, -1);
}

int DuplicateList::search(const StringGrid &catalog, const QVector<int> &criteria, bool caseSensitive)
{
    m_grid.beginUpdate();
    emptyList();
    DuplicateGrouping grouping(catalog, caseSensitive);
    const DupList list = grouping.run(criteria);
    const int count = WriteDupList(m_grid, list);
    const auto &cols = DupResultColumns();
    for (int r = 1; r < count; ++r) {
        const int c12 = list[size_t(r - 1)].catalogRow;
        for (int c = 0; c < int(cols.size()); ++c)
            m_grid.setCell(c, r, catalog.cellView(cols[size_t(c)].catalogColumn, c12));
        m_grid.setCell(DupCol::Tick, r, QStringLiteral("0"));
    }
    m_grid.setRowCount(std::max(count, 2));
    for (int r = 1; r < m_grid.rowCount(); ++r) {
        if (r < count) {
            paintRow(r);
        } else {
            m_grid.setRowColor(r, QColor());
            m_grid.setCellImage(DupCol::Name, r, -1);
        }
    }
    m_grid.endUpdate();
    return surplusCount();
}

int DuplicateList::surplusCount() const
{
    int surplus = 0;
    QString previous; // row 0's marker counts as empty
    for (int r = 1; r < m_grid.rowCount() && !m_grid.isCellEmpty(DupCol::Name, r); ++r) {
        const QString marker = m_grid.cell(DupCol::Marker, r);
        if (r > 1 && marker == previous)
            ++surplus;
        previous = marker;
    }
    return surplus;
}

bool DuplicateList::hasResults() const
{
    return m_grid.rowCount() > 1 && !m_grid.isCellEmpty(DupCol::Path, 1);
}

int DuplicateList::dataRowCount() const
{
    return std::max(m_grid.rowCount() - 1, 0);
}

bool DuplicateList::isTicked(int row) const
{
    return row >= 1 && row < m_grid.rowCount() && m_grid.cellView(DupCol::Tick, row) == u"1";
}

QColor DuplicateList::rowColor(int row) const
{
    if (isTicked(row))
        return DupTickedColor();
    if (m_grid.cellView(DupCol::Marker, row) == u"+")
        return m_band;
    return QColor();
}

void DuplicateList::paintRow(int row)
{
    m_grid.setRowColor(row, rowColor(row));
    if (m_iconIndex)
        m_grid.setCellImage(DupCol::Name, row, m_iconIndex(m_grid.cell(DupCol::Name, row)));
}

void DuplicateList::setTicked(int row, bool ticked)
{
    if (row < 1 || row >= m_grid.rowCount() || m_grid.isCellEmpty(DupCol::Tick, row))
        return;
    m_grid.setCell(DupCol::Tick, row, ticked ? QStringLiteral("1") : QStringLiteral("0"));
    paintRow(row);
    // The box stands in column 0; its state lives in a hidden cell, so the view
    // is told here.
    m_grid.reportCellsChanged(QRect(QPoint(DupCol::Path, row), QPoint(DupCol::Path, row)));
}

void DuplicateList::tickAll(TickAction action)
{
    if (!hasResults())
        return;
    m_grid.beginUpdate();
    for (int r = 1; r < m_grid.rowCount(); ++r)
        setTicked(r, action == TickAction::Invert ? !isTicked(r) : action == TickAction::All);
    m_grid.endUpdate();
}

int DuplicateList::countChecked() const
{
    int n = 0;
    for (int r = 1; r < m_grid.rowCount(); ++r)
        n += isTicked(r) ? 1 : 0;
    return n;
}

QString DuplicateList::fileOfRow(int row) const
{
    if (row < 1 || row >= m_grid.rowCount())
        return QString();
    return m_grid.cell(DupCol::Path, row) + m_grid.cell(DupCol::Name, row);
}

QStringList DuplicateList::checkedFiles() const
{
    QStringList files;
    for (int r = 1; r < m_grid.rowCount(); ++r)
        if (isTicked(r))
            files << fileOfRow(r);
    return files;
}

void DuplicateList::checkedCatalogRows(QVector<int> &catalogRows, QVector<int> &resultRows) const
{
    for (int r = 1; r < m_grid.rowCount(); ++r) {
        if (!isTicked(r))
            continue;
        bool ok = false;
        const int row = m_grid.cellView(DupCol::CatalogRow, r).toInt(&ok);
        catalogRows << (ok ? row : -2);
        resultRows << r;
    }
}

int DuplicateList::removeFromCatalog(const QVector<int> &resultRows, const DupCatalog &catalog)
{
    if (!catalog.sg || !catalog.sgtmp || !catalog.removeRow)
        return 0;
    QVector<int> rows = resultRows;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    int removed = 0;
    m_grid.beginUpdate();
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const int rr = *it;
        if (rr < 1 || rr >= m_grid.rowCount())
            continue;
        bool ok = false;
        const int remembered = m_grid.cellView(DupCol::CatalogRow, rr).toInt(&ok);
        if (!ok)
            continue;
        // The row that holds this file now; a file the view no longer shows is left
        // alone.
        CatalogRef ref(*catalog.sg, *catalog.sgtmp, catalog.filterActive);
        const int sgRow = ref.resolve(remembered, fileOfRow(rr)).sgRow;
        if (sgRow < 1)
            continue;
        const int before = catalog.sg->rowCount();
        catalog.removeRow(sgRow);
        if (catalog.sg->rowCount() >= before
            && CatalogRef(*catalog.sg, *catalog.sgtmp, catalog.filterActive).resolve(sgRow, fileOfRow(rr)).sgRow
                   == sgRow)
            continue; // the catalog kept the row
        ++removed;
        m_grid.removeRows(rr, 1);
        // The catalog rows below the removed one moved up.
        for (int r = 1; r < m_grid.rowCount(); ++r) {
            bool isNumber = false;
            const int k = m_grid.cellView(DupCol::CatalogRow, r).toInt(&isNumber);
            if (isNumber && k > sgRow)
                m_grid.setCell(DupCol::CatalogRow, r, QString::number(k - 1));
        }
    }
    if (m_grid.rowCount() < 2)
        emptyList();
    m_grid.endUpdate();
    return removed;
}

int DuplicateList::removeCheckedFromCatalog(const DupCatalog &catalog)
{
    QVector<int> catalogRows, resultRows;
    checkedCatalogRows(catalogRows, resultRows);
    return removeFromCatalog(resultRows, catalog);
}

QStringList DuplicateList::trashChecked(PlatformShell &shell, const DupCatalog &catalog)
{
    QVector<int> gone;
    QStringList failures;
    for (int r = 1; r < m_grid.rowCount(); ++r) {
        if (!isTicked(r))
            continue;
        const QString path = fileOfRow(r);
        if (QFileInfo(path).isFile()) {
            const FileResult result = shell.moveToTrash(path);
            if (!result.ok || QFileInfo(path).isFile()) {
                failures << QStringLiteral("%1: %2").arg(
                    path, result.error.isEmpty() ? QStringLiteral("the file is still there") : result.error);
                continue;
            }
        }
        gone << r;
    }
    removeFromCatalog(gone, catalog);
    return failures;
}
