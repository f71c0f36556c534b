#include "platform/string_grid_view.h"

#include "platform/string_grid.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// StringGridModel

StringGridModel::StringGridModel(StringGrid *grid, QObject *parent)
    : QAbstractTableModel(parent)
{
    setGrid(grid);
}

void StringGridModel::setGrid(StringGrid *grid)
{
    beginResetModel();
    disconnect(m_c1);
    disconnect(m_c2);
    disconnect(m_c3);
    m_grid = grid;
    if (grid) {
        m_c1 = connect(grid, &StringGrid::cellsChanged, this, &StringGridModel::onCellsChanged);
        m_c2 = connect(grid, &StringGrid::layoutChanged, this, &StringGridModel::onLayoutChanged);
        m_c3 = connect(grid, &QObject::destroyed, this, [this] {
            m_grid = nullptr;
            resetNow();
        });
    }
    m_rows = grid ? std::max(grid->rowCount() - (m_headerRow ? 1 : 0), 0) : 0;
    m_cols = grid ? grid->colCount() : 0;
    endResetModel();
}

void StringGridModel::setHeaderRow(bool on)
{
    if (on == m_headerRow)
        return;
    m_headerRow = on;
    resetNow();
}

void StringGridModel::setImageList(const QVector<QPixmap> &images)
{
    m_images = images;
    if (m_rows > 0 && m_cols > 0)
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1), {Qt::DecorationRole});
}

void StringGridModel::setColumnAlignment(int gridColumn, Qt::Alignment alignment)
{
    if (columnAlignment(gridColumn) == alignment)
        return;
    m_alignments.insert(gridColumn, int(alignment));
    const int col = modelColumn(gridColumn);
    if (col >= 0 && m_rows > 0)
        Q_EMIT dataChanged(index(0, col), index(m_rows - 1, col), {Qt::TextAlignmentRole});
}

Qt::Alignment StringGridModel::columnAlignment(int gridColumn) const
{
    return Qt::Alignment(m_alignments.value(gridColumn, int(Qt::AlignLeft | Qt::AlignVCenter)));
}

void StringGridModel::setCheckColumn(int gridColumn, int stateColumn)
{
    m_checkColumn = gridColumn;
    m_checkStateColumn = stateColumn;
    resetNow();
}

int StringGridModel::modelRow(int gridRow) const
{
    const int r = gridRow - (m_headerRow ? 1 : 0);
    return (r >= 0 && r < m_rows) ? r : -1;
}

int StringGridModel::gridColumn(int modelColumn) const
{
    if (!m_grid || modelColumn < 0 || modelColumn >= m_cols)
        return -1;
    return m_grid->columnAtPosition(modelColumn);
}

int StringGridModel::modelColumn(int gridColumn) const
{
    if (!m_grid)
        return -1;
    const int p = m_grid->positionOfColumn(gridColumn);
    return p < m_cols ? p : -1;
}

int StringGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int StringGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant StringGridModel::data(const QModelIndex &index, int role) const
{
    if (!m_grid || !index.isValid())
        return {};
    const int col = gridColumn(index.column());
    const int row = gridRow(index.row());
    if (col < 0)
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        // One line of a multi-line text is shown.
        const QStringView text = m_grid->cellView(col, row);
        qsizetype end = 0;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        return text.first(end).toString();
    }
    case Qt::EditRole:
        return m_grid->cell(col, row);
    case Qt::BackgroundRole: {
        const QColor c = m_grid->rowColor(row);
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::TextAlignmentRole: {
        const auto it = m_alignments.constFind(col);
        return it == m_alignments.constEnd() ? QVariant() : QVariant(*it);
    }
    case Qt::DecorationRole: {
        const int image = m_grid->cellImage(col, row);
        return (image >= 0 && image < m_images.size()) ? QVariant(m_images[image]) : QVariant();
    }
    case Qt::CheckStateRole: {
        if (col != m_checkColumn || m_checkStateColumn < 0)
            return {};
        const QStringView state = m_grid->cellView(m_checkStateColumn, row);
        if (state.isEmpty())
            return {};
        return state == u"1" ? Qt::Checked : Qt::Unchecked;
    }
    default:
        return {};
    }
}

bool StringGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (m_grid && index.isValid() && role == Qt::CheckStateRole) {
        const int row = gridRow(index.row());
        if (gridColumn(index.column()) != m_checkColumn || m_checkStateColumn < 0 ||
            m_grid->isCellEmpty(m_checkStateColumn, row))
            return false;
        const bool checked = value.toInt() == Qt::Checked;
        m_grid->setCell(m_checkStateColumn, row, checked ? QStringLiteral("1") : QStringLiteral("0"));
        Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
        Q_EMIT checkBoxToggled(row, checked);
        return true;
    }
    if (!m_grid || !index.isValid() || role != Qt::EditRole)
        return false;
    const int col = gridColumn(index.column());
    if (col < 0)
        return false;
    m_grid->setCell(col, gridRow(index.row()), value.toString());
    return true;
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_grid)
        return {};
    if (orientation == Qt::Vertical)
        return section + (m_headerRow ? 1 : 0);
    if (!m_headerRow)
        return section + 1;
    const int col = gridColumn(section);
    return col < 0 ? QVariant() : QVariant(m_grid->cell(col, 0));
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (m_editable && index.isValid())
        f |= Qt::ItemIsEditable;
    if (index.isValid() && m_grid && m_checkStateColumn >= 0 && gridColumn(index.column()) == m_checkColumn &&
        !m_grid->isCellEmpty(m_checkStateColumn, gridRow(index.row())))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

void StringGridModel::onCellsChanged(const QRect &area)
{
    if (!m_grid || m_cols == 0)
        return;
    // Column indexes to the range of shown positions they cover.
    int first = -1, last = -1;
    for (int p = 0; p < m_cols; ++p) {
        const int c = m_grid->columnAtPosition(p);
        if (c >= area.left() && c <= area.right()) {
            if (first < 0)
                first = p;
            last = p;
        }
    }
    if (first < 0)
        return;
    int top = area.top();
    if (m_headerRow) {
        if (top <= 0) {
            Q_EMIT headerDataChanged(Qt::Horizontal, first, last);
            top = 1;
        }
        top -= 1;
    }
    const int bottom = std::min(area.bottom() - (m_headerRow ? 1 : 0), m_rows - 1);
    top = std::max(top, 0);
    if (top > bottom)
        return;
    Q_EMIT dataChanged(index(top, first), index(bottom, last));
}

void StringGridModel::onLayoutChanged()
{
    resetNow();
}

void StringGridModel::resetNow()
{
    beginResetModel();
    m_rows = m_grid ? std::max(m_grid->rowCount() - (m_headerRow ? 1 : 0), 0) : 0;
    m_cols = m_grid ? m_grid->colCount() : 0;
    endResetModel();
}

// ---------------------------------------------------------------------------------------------
// StringGridView

StringGridView::StringGridView(QWidget *parent)
    : QTableView(parent)
{
    init(new StringGrid(this));
}

StringGridView::StringGridView(StringGrid *grid, QWidget *parent)
    : QTableView(parent)
{
    init(grid);
}

StringGridView::~StringGridView()
{
    // Let go of the grid before it (when owned) goes with the view's children.
    setGrid(nullptr);
}

void StringGridView::init(StringGrid *grid)
{
    m_model = new StringGridModel(grid, this);
    setModel(m_model);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_model, &QAbstractItemModel::modelReset, this, &StringGridView::applyWidths);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &StringGridView::onSectionResized);
    if (grid)
        connect(grid, &StringGrid::columnWidthsChanged, this, &StringGridView::applyWidths);
    applyWidths();
}

StringGrid *StringGridView::grid() const
{
    return m_model->grid();
}

void StringGridView::setGrid(StringGrid *grid)
{
    if (StringGrid *old = m_model->grid())
        disconnect(old, &StringGrid::columnWidthsChanged, this, &StringGridView::applyWidths);
    m_model->setGrid(grid);
    if (grid)
        connect(grid, &StringGrid::columnWidthsChanged, this, &StringGridView::applyWidths);
    applyWidths();
}

void StringGridView::applyWidths()
{
    StringGrid *g = grid();
    if (!g)
        return;
    m_applyingWidths = true;
    QHeaderView *h = horizontalHeader();
    for (int p = 0; p < m_model->columnCount(); ++p)
        if (h->sectionSize(p) != g->colWidth(p))
            h->resizeSection(p, g->colWidth(p));
    m_applyingWidths = false;
}

void StringGridView::onSectionResized(int logicalIndex, int, int newSize)
{
    if (m_applyingWidths || !grid())
        return;
    m_applyingWidths = true;
    grid()->setColWidth(logicalIndex, newSize);
    m_applyingWidths = false;
}

int StringGridView::currentGridRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? m_model->gridRow(i.row()) : -1;
}

QVector<int> StringGridView::selectedGridRows() const
{
    QVector<int> rows;
    if (!selectionModel())
        return rows;
    for (const QItemSelectionRange &range : selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows.append(m_model->gridRow(r));
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void StringGridView::setCurrentGridCell(int col, int row)
{
    const int r = m_model->modelRow(row);
    int c = m_model->modelColumn(col);
    if (c < 0)
        c = 0;
    if (r < 0 || m_model->columnCount() == 0)
        return;
    const QModelIndex i = m_model->index(r, c);
    setCurrentIndex(i);
    scrollTo(i);
}

QRect StringGridView::selectionRect() const
{
    QRect area;
    if (!selectionModel())
        return area;
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        const QRect r(QPoint(m_model->gridColumn(range.left()), m_model->gridRow(range.top())),
                      QPoint(m_model->gridColumn(range.right()), m_model->gridRow(range.bottom())));
        area = area.isNull() ? r : area.united(r);
    }
    return area;
}

void StringGridView::selectRect(const QRect &area)
{
    if (!selectionModel() || !grid())
        return;
    const int top = m_model->modelRow(area.top());
    const int bottom = m_model->modelRow(std::min(area.bottom(), grid()->rowCount() - 1));
    if (top < 0 || bottom < top)
        return;
    int left = m_model->modelColumn(area.left());
    int right = m_model->modelColumn(area.right());
    if (left < 0)
        left = 0;
    if (right < left)
        right = m_model->columnCount() - 1;
    selectionModel()->select(QItemSelection(m_model->index(top, left), m_model->index(bottom, right)),
                             QItemSelectionModel::ClearAndSelect);
}
