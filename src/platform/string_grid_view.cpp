/*
 * Shows a StringGrid in a Qt table. The model holds no cell text: it asks the grid for text,
 * image, colours and check state when a cell is painted, and keeps its own row and column counts,
 * which change only between Qt's begin and end notices. Signals from the grid become narrow data
 * notices or a model reset, after which the view sizes the columns again; edits, check boxes and
 * dragged column widths travel the other way into the grid. Rows have two numberings: with a
 * header row, grid row 0 is the header and grid row 1 is model row 0. Columns are translated
 * between the grid's column index and the position shown.
 */
#include "platform/string_grid_view.h"

#include "platform/cell_text_delegate.h"
#include "platform/grid_appearance.h"
#include "platform/grid_cell_look.h"
#include "platform/grid_search_footer.h"
#include "platform/inputless_pump.h"
#include "platform/out_of_memory.h"
#include "platform/shown_text.h"
#include "platform/string_grid.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>
#include <new>

// ---------------------------------------------------------------------------------------------
// StringGridModel

StringGridModel::StringGridModel(StringGrid *grid, QObject *parent) : QAbstractTableModel(parent)
{
    setGrid(grid);
}

// The former grid's connections are cut before the new one is taken, so that only the current grid
// can drive the model. A null grid is allowed and leaves a table of no rows and no columns.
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
        // The pointer is cleared before the reset, because resetNow would otherwise ask a grid
        // that is being destroyed for its counts.
        m_c3 = connect(grid, &QObject::destroyed, this, [this] {
            m_grid = nullptr;
            resetNow();
        });
    }
    // With a header row a grid of 5 rows gives 4 model rows; an empty grid would give -1, which
    // the max turns into 0.
    m_rows = grid ? std::max(grid->rowCount() - (m_headerRow ? 1 : 0), 0) : 0;
    m_cols = grid ? grid->colCount() : 0;
    endResetModel();
}

void StringGridModel::setHeaderRow(bool on)
{
    if (on == m_headerRow)
        return;
    m_headerRow = on;
    // Every model row now stands for another grid row, so notices about single cells would not do.
    resetNow();
}

void StringGridModel::setImageList(const QVector<QPixmap> &images)
{
    m_images = images;
    // Without rows or columns there is no last cell to name as the end of the range, so nothing is
    // announced.
    if (m_rows > 0 && m_cols > 0)
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1), {Qt::DecorationRole});
}

// Alignments are kept by the grid's column index, not by position, so they stay with a column that
// is shown elsewhere. A column that is not shown now has its alignment stored without a notice.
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

// The boxes appear in gridColumn while their state is text in stateColumn; a negative stateColumn
// turns the boxes off. A reset is used since the cells' flags change along with their data.
void StringGridModel::setCheckColumn(int gridColumn, int stateColumn)
{
    m_checkColumn = gridColumn;
    m_checkStateColumn = stateColumn;
    resetNow();
}

void StringGridModel::setAppearance(GridAppearance *appearance)
{
    // There is no early return for the same pointer: applyAppearance passes it again after the
    // values behind it have changed, and the backgrounds must then be painted anew.
    m_appearance = appearance;
    if (m_rows > 0 && m_cols > 0)
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1), {Qt::BackgroundRole});
}

void StringGridModel::setActiveRow(int gridRow)
{
    if (gridRow == m_activeRow)
        return;
    const int old = m_activeRow;
    // The row is remembered even when the appearance does not show it, so colourData has the right
    // one if showing is turned on later.
    m_activeRow = gridRow;
    if (!m_appearance || !m_appearance->values().activeRowShow || m_cols == 0)
        return;
    // Only the row left and the row entered change colour. modelRow gives -1 for "no row" (-1) and
    // for the header row, and these are skipped.
    for (int r : {modelRow(old), modelRow(gridRow)})
        if (r >= 0)
            Q_EMIT dataChanged(index(r, 0), index(r, m_cols - 1), {Qt::BackgroundRole});
}

void StringGridModel::setHighlight(const QString &text, Qt::CaseSensitivity cs)
{
    // With no text searched for, before or after, a change of case sensitivity alone alters no
    // cell.
    if (text == m_highlight && (text.isEmpty() || cs == m_highlightCase))
        return;
    m_highlight = text;
    m_highlightCase = cs;
    if (m_rows > 0 && m_cols > 0)
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1), {Qt::BackgroundRole, Qt::ForegroundRole});
}

QColor StringGridModel::highlightColor()
{
    return QColor(0xFF, 0xE8, 0x6B);
}

// With a header row and 4 model rows, grid row 4 gives 3, while grid rows 0 (the header) and 5
// (past the end) give -1.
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

// m_cols can lag behind the grid until the next reset, so a position at or past it counts as not
// shown. Callers test for a negative result.
int StringGridModel::modelColumn(int gridColumn) const
{
    if (!m_grid)
        return -1;
    const int p = m_grid->positionOfColumn(gridColumn);
    return p < m_cols ? p : -1;
}

// Qt asks for the children of a cell with a valid parent; a table's cells have none.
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
    case Qt::DisplayRole:
        // One line of a multi-line text is shown, and of a long line no more than a cell shows.
        return ShownFirstLine(m_grid->cellView(col, row));
    // An editor gets the whole text, since what it is given comes back through setData and a
    // shortened text would overwrite the full one.
    case Qt::EditRole:
        return m_grid->cell(col, row);
    case Qt::ForegroundRole:
    case Qt::BackgroundRole:
        return colourData(row, role, isHighlighted(col, row));
    case Qt::TextAlignmentRole: {
        // A column without an alignment of its own gives no value, which leaves the choice to the
        // view.
        const auto it = m_alignments.constFind(col);
        return it == m_alignments.constEnd() ? QVariant() : QVariant(*it);
    }
    case Qt::DecorationRole: {
        const int image = m_grid->cellImage(col, row);
        // An image number outside the list, negative ones included, means no picture.
        return (image >= 0 && image < m_images.size()) ? QVariant(m_images[image]) : QVariant();
    }
    case Qt::CheckStateRole: {
        if (col != m_checkColumn || m_checkStateColumn < 0)
            return {};
        const QStringView state = m_grid->cellView(m_checkStateColumn, row);
        // An empty state means that the cell has no box at all; flags and setData keep the same
        // rule. Of the other texts only "1" is checked, so "0" and "yes" both show an unchecked
        // box.
        if (state.isEmpty())
            return {};
        return state == u"1" ? Qt::Checked : Qt::Unchecked;
    }
    default:
        return {};
    }
}

void StringGridModel::multiData(const QModelIndex &index, QModelRoleDataSpan roleDataSpan) const
{
    // A cell's two colours are asked together when it is painted: its text is searched once.
    const int col = m_grid && index.isValid() ? gridColumn(index.column()) : -1;
    const int row = gridRow(index.row());
    // -1 means not searched yet, 0 no match and 1 a match. The search is put off until a colour is
    // asked for, so a call for other roles costs none.
    int highlighted = -1;
    for (QModelRoleData &d : roleDataSpan) {
        if (col >= 0 && (d.role() == Qt::ForegroundRole || d.role() == Qt::BackgroundRole)) {
            if (highlighted < 0)
                highlighted = isHighlighted(col, row) ? 1 : 0;
            d.setData(colourData(row, d.role(), highlighted == 1));
        } else {
            d.setData(data(index, d.role()));
        }
    }
}

// Needs a grid: m_grid is not tested here or in colourData, so callers must have done so.
bool StringGridModel::isHighlighted(int col, int row) const
{
    return !m_highlight.isEmpty() && m_grid->cellView(col, row).contains(m_highlight, m_highlightCase);
}

// The first that applies wins: a search match, then the grid's row colour when there is no
// appearance, otherwise the appearance's colour for the row. An empty result leaves the cell to
// the view's palette.
QVariant StringGridModel::colourData(int row, int role, bool highlighted) const
{
    if (role == Qt::ForegroundRole)
        return highlighted ? QVariant(QColor(Qt::black)) : QVariant();
    if (highlighted)
        return highlightColor();
    if (!m_appearance) {
        const QColor c = m_grid->rowColor(row);
        return c.isValid() ? QVariant(c) : QVariant();
    }
    const GridAppearanceValues &a = m_appearance->values();
    QColor c = CellOwnBackground(a, m_grid, row, m_activeRow);
    if (!c.isValid())
        return {};
    // Over a background picture the cells' own colours let it show through.
    if (!a.backgroundBitmap.isNull() && a.backgroundCells != GridAppearanceValues::bcFixed)
        c.setAlpha(170);
    return c;
}

bool StringGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (m_grid && index.isValid() && role == Qt::CheckStateRole) {
        const int row = gridRow(index.row());
        if (gridColumn(index.column()) != m_checkColumn || m_checkStateColumn < 0
            || m_grid->isCellEmpty(m_checkStateColumn, row))
            return false;
        // Qt::Checked is the only value stored as "1"; a partly checked state is stored as "0".
        const bool checked = value.toInt() == Qt::Checked;
        m_grid->setCell(m_checkStateColumn, row, checked ? QStringLiteral("1") : QStringLiteral("0"));
        // The box is drawn in the check column while its state may lie in another one, so the
        // box's own cell is announced here.
        Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
        Q_EMIT checkBoxToggled(row, checked);
        return true;
    }
    if (!m_grid || !index.isValid() || role != Qt::EditRole)
        return false;
    const int col = gridColumn(index.column());
    if (col < 0)
        return false;
    // The text goes to the grid only; the view hears of it through the grid's cellsChanged signal
    // and onCellsChanged.
    m_grid->setCell(col, gridRow(index.row()), value.toString());
    return true;
}

// Row headers carry grid row numbers: section 0 reads 1 with a header row and 0 without. Column
// headers take their text from grid row 0 when that is the header row, otherwise they count shown
// positions from 1.
QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_grid)
        return {};
    if (orientation == Qt::Vertical)
        return section + (m_headerRow ? 1 : 0);
    if (!m_headerRow)
        return section + 1;
    const int col = gridColumn(section);
    return col < 0 ? QVariant() : QVariant(CutToShown(m_grid->cellView(col, 0), LongestShownLine, Qt::ElideRight));
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (m_editable && index.isValid())
        f |= Qt::ItemIsEditable;
    if (index.isValid() && m_grid && m_checkStateColumn >= 0 && gridColumn(index.column()) == m_checkColumn
        && !m_grid->isCellEmpty(m_checkStateColumn, gridRow(index.row())))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

// The area is in grid terms, columns across and rows down. With a header row, an area of rows 0 to
// 3 announces the header and then model rows 0 to 2; an area of row 0 alone ends with top 0 and
// bottom -1, so only the header is announced.
void StringGridModel::onCellsChanged(const QRect &area)
{
    if (!m_grid || m_cols == 0)
        return;
    // Column indexes to the range of shown positions they cover.
    int first = -1, last = -1;
    // Shown order may differ from grid order, so the positions hit need not be neighbours. If
    // columns 0 and 1 stand at positions 0 and 3, positions 0 to 3 are announced: more than
    // needed, but no changed cell is missed.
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

namespace {

// Qt's header keeps a section of 8 bytes for each row, in a list that it grows by up to as much
// again; a header that cannot get that memory does not throw but crashes (Qt's widgets are built
// without exceptions). So room for the list the header may come to hold (of a long list: a short
// one's is a few pages) is asked of the allocator first, and given back at once for the header to
// take: a want of it is thrown here, where the model can take it.
void ensureRoomForSections(qsizetype sections)
{
    if (sections < StringGrid::RowsPerPiece)
        return;
    constexpr qsizetype BytesPerSection = 2 * 8;
    // For 1,000,000 sections this asks for 16,000,000 bytes plus 64 KiB.
    void *room = std::malloc(size_t(sections * BytesPerSection) + (size_t(64) << 10));
    if (!room)
        throw std::bad_alloc();
    std::free(room);
}

} // namespace

void StringGridModel::onLayoutChanged()
{
    resetNow();
}

// Takes the grid's counts anew. With a negative m_piecesGap, or a growth of at most RowsPerPiece
// rows, one reset does it all; a larger growth resets to the old row count and then inserts the
// rest in pieces, with the event pump run in between.
void StringGridModel::resetNow()
{
    // The count is read from the grid each time and not kept, because code run by the pump may
    // change the grid or destroy it.
    const auto gridRows = [this] { return m_grid ? std::max(m_grid->rowCount() - (m_headerRow ? 1 : 0), 0) : 0; };
    // The rows the view's header holds sections for.
    int held = m_rows;
    try {
        // If the model has 0 rows and the grid two and a half pieces, the loop inserts a full
        // piece, another full piece and then the half, and the pump runs twice, not after the
        // last.
        const bool inPieces = m_piecesGap >= 0 && gridRows() - m_rows > StringGrid::RowsPerPiece;
        // Asked for before beginResetModel, so that a throw here does not leave a reset begun but
        // not ended.
        ensureRoomForSections(inPieces ? m_rows : gridRows());
        beginResetModel();
        if (!inPieces)
            m_rows = gridRows();
        m_cols = m_grid ? m_grid->colCount() : 0;
        endResetModel();
        // Noted only after the end notice, when the header has taken in these rows. Noted earlier,
        // the count would be wrong for the recovery below if the header's update failed.
        held = m_rows;
        if (!inPieces)
            return;
        // The rows shown before stay as sections of the header; the others are added a piece at a
        // time (a reset meanwhile brings the count up to date itself).
        InputlessPump pump(PumpClock::First::AfterGap, m_piecesGap);
        // The test is made afresh after each pump, so a grid that has shrunk or gone meanwhile
        // ends the loop.
        while (m_rows < gridRows()) {
            const int count = std::min(gridRows() - m_rows, StringGrid::RowsPerPiece);
            ensureRoomForSections(m_rows + count);
            beginInsertRows(QModelIndex(), m_rows, m_rows + count - 1);
            m_rows += count;
            endInsertRows();
            held = m_rows;
            if (m_rows < gridRows())
                pump();
        }
    } catch (...) {
        if (!CaughtOutOfMemory())
            throw;
        // A reset to the rows the header held (their memory was its own) keeps it in step with the
        // model. The grid's owner hears of the failure and may put its rows back (a layout notice
        // resets the view again).
        beginResetModel();
        // m_rows may already include a piece whose insertion failed, so held is used instead; the
        // grid may also have fewer rows by now, hence the smaller of the two.
        m_rows = std::min(held, gridRows());
        m_cols = m_grid ? m_grid->colCount() : 0;
        endResetModel();
        throw;
    }
}

// ---------------------------------------------------------------------------------------------
// StringGridView

StringGridView::StringGridView(QWidget *parent) : QTableView(parent)
{
    // The grid made here is a child of the view and is deleted with it. A grid handed to the other
    // constructor keeps its owner.
    init(new StringGrid(this));
}

StringGridView::StringGridView(StringGrid *grid, QWidget *parent) : QTableView(parent)
{
    init(grid);
}

StringGridView::~StringGridView()
{
    // The footer goes first (it talks to the view while it goes); then let go of the grid before it
    // (when owned) goes with the view's children.
    if (m_footer) {
        m_footer->removeEventFilter(this);
        delete m_footer.data();
    }
    setGrid(nullptr);
}

namespace {

// The header row of a grid. Its height is the appearance's fixed row height when the grid has one:
// then its size hint is that height and measures no text (each font or style change would measure
// every header text again, a long one included).
//
// The header shows nothing of the selected cells (no section is highlighted), so it keeps a
// selection of its own that stays empty: each paint of a header that shares the view's selection
// asks it, for every section painted and its neighbours, whether the whole column is selected,
// which goes over every row (seconds for each paint of the header, or picture of the view, with
// millions of rows selected).
class GridHeaderView : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

    void setSelectionModel(QItemSelectionModel *selection) override
    {
        QAbstractItemModel *shown = selection ? selection->model() : nullptr;
        // Qt refuses a selection whose model is not the one the view shows, so the empty selection
        // is made again whenever the model changes and kept otherwise.
        if (shown && (!m_own || m_own->model() != shown)) {
            delete m_own;
            m_own = new QItemSelectionModel(shown, this);
        }
        QHeaderView::setSelectionModel(shown ? m_own.data() : selection);
    }

    QSize sizeHint() const override
    {
        // Equal limits mean that setFixedHeight was called, as applyAppearance does.
        if (minimumHeight() == maximumHeight())
            return {defaultSectionSize(), maximumHeight()};
        return QHeaderView::sizeHint();
    }

private:
    QPointer<QItemSelectionModel> m_own;
};

} // namespace

// Common part of both constructors; grid may be null. The model must exist before watchGrid, which
// passes the appearance on to it.
void StringGridView::init(StringGrid *grid)
{
    auto *header = new GridHeaderView(Qt::Horizontal, this);
    header->setSectionsClickable(true);
    setHorizontalHeader(header);
    m_model = new StringGridModel(grid, this);
    setModel(m_model);
    setItemDelegate(new CellTextDelegate(this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Connected after setModel, since Qt calls slots in the order of connection: on a reset the
    // header has rebuilt its sections by the time applyWidths sizes them.
    connect(m_model, &QAbstractItemModel::modelReset, this, &StringGridView::applyWidths);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &StringGridView::onSectionResized);
    if (grid)
        connect(grid, &StringGrid::columnWidthsChanged, this, &StringGridView::applyWidths);
    watchGrid(grid);
    applyWidths();
}

const GridAppearance *StringGridView::appearance() const
{
    return m_appearance.data();
}

// The event filter catches an appearance added to the grid later, find one that is there already.
// attachAppearance runs even when none is found, so that the former grid's appearance is dropped.
void StringGridView::watchGrid(StringGrid *grid)
{
    if (grid)
        grid->installEventFilter(this);
    attachAppearance(GridAppearance::find(grid));
}

// The old link is cut first, so a former appearance can no longer restyle the view. With null the
// model falls back to the grid's own row colours.
void StringGridView::attachAppearance(GridAppearance *appearance)
{
    disconnect(m_appearanceLink);
    m_appearance = appearance;
    m_model->setAppearance(appearance);
    if (appearance) {
        m_appearanceLink = connect(appearance, &GridAppearance::changed, this, &StringGridView::applyAppearance);
        applyAppearance();
    }
}

// Watches two objects, the footer and the grid. Events are only looked at: each goes on to the
// base class.
bool StringGridView::eventFilter(QObject *watched, QEvent *event)
{
    // The footer shown or hidden: the cells give up or take back its room.
    if (watched == m_footer && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        updateGeometries();
    // A grid that gets its appearance while shown: the view takes it at once.
    if (watched == grid() && event->type() == QEvent::ChildAdded) {
        // Qt sends ChildAdded as soon as the parent is set, so the cast finds an appearance only
        // if its construction has got that far; a child still in the QObject constructor is passed
        // over.
        if (auto *a = qobject_cast<GridAppearance *>(static_cast<QChildEvent *>(event)->child()))
            attachAppearance(a);
    }
    return QTableView::eventFilter(watched, event);
}

namespace {

// Gives the form #rrggbb, which has no alpha: a half-transparent red becomes #ff0000.
QString cssColor(const QColor &c)
{
    return c.name(QColor::HexRgb);
}

} // namespace

// Runs when an appearance is attached and again at each of its changed signals, so every setting
// is written in both its states, on and off; one left out would keep its former value.
void StringGridView::applyAppearance()
{
    if (!m_appearance)
        return;
    using A = GridAppearanceValues;
    const A &a = m_appearance->values();
    setFont(a.font);
    QHeaderView *header = horizontalHeader();
    header->setFont(a.fixedFont);

    QPalette pal = palette();
    pal.setColor(QPalette::Base, a.color);
    pal.setColor(QPalette::Text, a.fontColor);
    pal.setColor(QPalette::ToolTipBase, a.hintColor);
    if (a.showSelection) {
        QLinearGradient g(0, 0, 0, 1);
        // In this mode 0 to 1 spans the object painted, not pixels, so the gradient fits any row
        // height.
        g.setCoordinateMode(QGradient::ObjectMode);
        g.setColorAt(0, a.selectionColor);
        g.setColorAt(1, a.selectionColorTo);
        pal.setBrush(QPalette::Highlight, QBrush(g));
        pal.setColor(QPalette::HighlightedText, a.selectionTextColor);
    } else {
        // No brush and the normal text colour make selected cells look like the others, though
        // they stay selected.
        pal.setBrush(QPalette::Highlight, Qt::NoBrush);
        pal.setColor(QPalette::HighlightedText, a.fontColor);
    }
    setPalette(pal);

    // The fixed row: the header on the grid style's gradient, in the fixed font's colour, with the
    // fixed lines in the grid line colour.
    const QString line = QStringLiteral("1px solid ") + cssColor(a.gridLineColor);
    // The border of 0px stands before %4 and %5 because a later style rule overrides an earlier
    // one: each side gets a line only if its option is set, otherwise the placeholder becomes
    // empty.
    header->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, "
                       "stop:1 %2); color: %3; padding: 0px 4px; border: 0px; %4 %5 }")
            .arg(cssColor(a.fixedGradientFrom), cssColor(a.fixedGradientTo), cssColor(a.fixedFontColor),
                 (a.options & A::goFixedVertLine) ? QStringLiteral("border-right: ") + line + QLatin1Char(';')
                                                  : QString(),
                 (a.options & A::goFixedHorzLine) ? QStringLiteral("border-bottom: ") + line + QLatin1Char(';')
                                                  : QString()));
    // Row heights as given, not limited to a range.
    header->setMinimumSectionSize(0);
    // Makes the smallest and largest height equal, which GridHeaderView::sizeHint takes as the
    // sign to measure no text.
    header->setFixedHeight(std::max(0, a.fixedRowHeight));
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(std::max(0, a.defaultRowHeight));

    const bool vertical = a.scrollBars == A::ssBoth || a.scrollBars == A::ssVertical;
    const bool horizontal = a.scrollBars == A::ssBoth || a.scrollBars == A::ssHorizontal;
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setWordWrap(a.wordWrap);
    // The lines are drawn by the view itself, so vertical and horizontal lines go apart.
    setShowGrid(false);
    // Converted once here rather than at each paint; a null picture clears the one before.
    m_picture = a.backgroundBitmap.isNull() ? QPixmap() : QPixmap::fromImage(a.backgroundBitmap);
    m_model->setAppearance(m_appearance);
    viewport()->update();
}

// The order makes the layers: the picture lies under the cells, which Qt then paints, and the
// lines come last so that no cell background covers them.
void StringGridView::paintEvent(QPaintEvent *event)
{
    if (!m_appearance) {
        QTableView::paintEvent(event);
        return;
    }
    if (!m_picture.isNull() && m_appearance->values().backgroundCells != GridAppearanceValues::bcFixed)
        paintBackgroundPicture(event->rect());
    QTableView::paintEvent(event);
    paintGridLines();
}

// The picture is placed relative to the viewport, so it stays put while the cells scroll over it.
void StringGridView::paintBackgroundPicture(const QRect &area)
{
    const GridAppearanceValues &a = m_appearance->values();
    QPainter p(viewport());
    p.setClipRect(area);
    const QPoint origin(a.backgroundLeft, a.backgroundTop);
    if (a.backgroundDisplay == GridAppearanceValues::bdTile) {
        const int w = m_picture.width(), h = m_picture.height();
        // The remainder of a negative number is negative in C++, so the width is added and the
        // remainder taken again. With a left of 10 and a width of 64, -10 becomes 54: painting
        // starts at the picture's column 54, and 10 pixels later, at x = 10, a whole tile begins.
        const QPoint offset(((-origin.x()) % w + w) % w, ((-origin.y()) % h + h) % h);
        p.drawTiledPixmap(viewport()->rect(), m_picture, offset);
    } else {
        p.drawPixmap(origin, m_picture);
    }
}

// Called from paintEvent only once an appearance is known to be there; m_appearance is not tested
// again.
void StringGridView::paintGridLines()
{
    using A = GridAppearanceValues;
    const A &a = m_appearance->values();
    const int rows = m_model->rowCount();
    const int cols = m_model->columnCount();
    QPainter p(viewport());
    if (a.gridLineWidth > 0 && rows > 0 && cols > 0 && (a.options & (A::goVertLine | A::goHorzLine))) {
        QPen pen(a.gridLineColor);
        pen.setWidth(a.gridLineWidth);
        p.setPen(pen);
        const QRect vp = viewport()->rect();
        // rowAt gives -1 where no row lies, as below the last row of a short table; the first or
        // last row then stands in. Only rows in sight are walked, so the cost does not grow with
        // the table.
        int firstRow = rowAt(0), lastRow = rowAt(vp.bottom());
        if (firstRow < 0)
            firstRow = 0;
        if (lastRow < 0)
            lastRow = rows - 1;
        // Vertical lines stop at the last row instead of running down the empty space: three rows
        // of 20 pixels from the top give 40 + 20 - 1 = 59.
        int bottom = rowViewportPosition(lastRow) + rowHeight(lastRow) - 1;
        bottom = std::min(bottom, vp.bottom());
        int right = -1;
        // The right edge of the last visible column ends the horizontal lines; hidden columns take
        // no part.
        for (int v = 0; v < cols; ++v) {
            const int c = horizontalHeader()->logicalIndex(v);
            if (isColumnHidden(c))
                continue;
            right = std::max(right, columnViewportPosition(c) + columnWidth(c) - 1);
        }
        right = std::min(right, vp.right());
        if (a.options & A::goVertLine) {
            for (int v = 0; v < cols; ++v) {
                const int c = horizontalHeader()->logicalIndex(v);
                if (isColumnHidden(c))
                    continue;
                // The line takes the column's own last pixel: a column at 0 with a width of 100
                // has it at x = 99.
                const int x = columnViewportPosition(c) + columnWidth(c) - 1;
                if (x >= vp.left() && x <= vp.right())
                    p.drawLine(x, 0, x, bottom);
            }
        }
        if (a.options & A::goHorzLine) {
            for (int r = firstRow; r <= lastRow; ++r) {
                if (isRowHidden(r))
                    continue;
                const int y = rowViewportPosition(r) + rowHeight(r) - 1;
                p.drawLine(0, y, right, y);
            }
        }
    }
    if (a.selectionRectangle && selectionModel() && selectionModel()->hasSelection()) {
        QRect box;
        // One box is drawn round all selected ranges together, so rows between two separate ranges
        // fall inside it.
        for (const QItemSelectionRange &range : selectionModel()->selection())
            box = box.united(visualRect(range.topLeft()).united(visualRect(range.bottomRight())));
        if (!box.isEmpty()) {
            p.setPen(QPen(a.fontColor, 2));
            p.setBrush(Qt::NoBrush);
            // Drawn one pixel inwards, since a pen 2 pixels wide spreads to both sides of its
            // path.
            p.drawRect(box.adjusted(1, 1, -1, -1));
        }
    }
}

// With an appearance, hints are decided here and Qt's own tooltip handling is not reached. The
// text is the display text, so a hint for a multi-line cell shows its first line.
bool StringGridView::viewportEvent(QEvent *event)
{
    // Cell hints: every cell's text, or only texts the cell cuts off.
    if (event->type() == QEvent::ToolTip && m_appearance) {
        const GridAppearanceValues &a = m_appearance->values();
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex i = indexAt(help->pos());
        if (i.isValid() && (a.hintShowCells || a.hintShowLargeText)) {
            const QString text = m_model->data(i, Qt::DisplayRole).toString();
            // Six pixels are kept for the cell's margins: in a cell 100 wide a text of 95 counts
            // as cut and one of 94 does not.
            const bool cut = QFontMetrics(font()).horizontalAdvance(text) > visualRect(i).width() - 6;
            if (!text.isEmpty() && (a.hintShowCells || cut)) {
                QToolTip::showText(help->globalPos(), text, viewport(), visualRect(i));
                return true;
            }
        }
        // No hint for this spot: one still open from another cell is taken away.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QTableView::viewportEvent(event);
}

// Changes only Home and End without Ctrl, and only with an appearance; every other key goes to Qt.
// Depending on homeEndKey they move to the first or last row in the same column, or to the first
// or last column in the same row.
QModelIndex StringGridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (m_appearance && (action == MoveHome || action == MoveEnd) && !(modifiers & Qt::ControlModifier)) {
        const int rows = m_model->rowCount();
        const int cols = m_model->columnCount();
        if (rows > 0 && cols > 0) {
            const QModelIndex current = currentIndex();
            const int row = current.isValid() ? current.row() : 0;
            const int col = current.isValid() ? current.column() : horizontalHeader()->logicalIndex(0);
            if (m_appearance->values().homeEndKey == GridAppearanceValues::heFirstLastRow)
                return m_model->index(action == MoveHome ? 0 : rows - 1, col);
            // Columns are walked in the header's visual order, past hidden ones, so the ends are
            // those the user sees. If all are hidden, first stays -1 and Qt decides.
            int first = -1, last = -1;
            for (int v = 0; v < cols; ++v) {
                const int c = horizontalHeader()->logicalIndex(v);
                if (isColumnHidden(c))
                    continue;
                if (first < 0)
                    first = c;
                last = c;
            }
            if (first >= 0)
                return m_model->index(row, action == MoveHome ? first : last);
        }
    }
    return QTableView::moveCursor(action, modifiers);
}

void StringGridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // The model keeps the active row in grid numbering, -1 for none, and announces the two rows
    // concerned.
    m_model->setActiveRow(current.isValid() ? m_model->gridRow(current.row()) : -1);
}

StringGrid *StringGridView::grid() const
{
    return m_model->grid();
}

// Lets go of the old grid before the new one is taken; null is allowed. The old grid is not
// deleted: one that the view made itself remains its child until the view goes.
void StringGridView::setGrid(StringGrid *grid)
{
    if (StringGrid *old = m_model->grid()) {
        disconnect(old, &StringGrid::columnWidthsChanged, this, &StringGridView::applyWidths);
        old->removeEventFilter(this);
    }
    m_model->setGrid(grid);
    if (grid)
        connect(grid, &StringGrid::columnWidthsChanged, this, &StringGridView::applyWidths);
    watchGrid(grid);
    applyWidths();
}

// Copies the grid's widths to the header; colWidth is asked by shown position, which is also the
// header's section number. Sections that already fit are left alone.
void StringGridView::applyWidths()
{
    StringGrid *g = grid();
    if (!g)
        return;
    // resizeSection emits sectionResized; the flag keeps onSectionResized from writing these
    // widths back to the grid.
    m_applyingWidths = true;
    QHeaderView *h = horizontalHeader();
    for (int p = 0; p < m_model->columnCount(); ++p)
        if (h->sectionSize(p) != g->colWidth(p))
            h->resizeSection(p, g->colWidth(p));
    m_applyingWidths = false;
}

// A column resized in the header is stored in the grid. Resizes that happen while the flag is set
// came from the grid's side and are not stored again.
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
    // Ranges can share rows, for instance when cells of one row are selected separately. With a
    // header row, model rows 2 to 3 and 3 to 4 give 3, 4, 4, 5, which becomes 3, 4, 5.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Takes grid numbers. An unknown column falls back to the first one shown, but the header row or a
// row outside the model leaves the current cell as it is.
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

// Gives the bounds of the selection in grid numbers, columns as x and rows as y; a null rectangle
// means nothing is selected. Model rows 0 to 1 under a header row become y from 1 to 2.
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

// Takes an area in grid numbers and replaces the selection by it. Rows past the grid's end are cut
// off, but an area that starts in the header row or outside the model changes nothing.
void StringGridView::selectRect(const QRect &area)
{
    if (!selectionModel() || !grid())
        return;
    const int top = m_model->modelRow(area.top());
    const int bottom = m_model->modelRow(std::min(area.bottom(), grid()->rowCount() - 1));
    if (top < 0 || bottom < top)
        return;
    int left = m_model->modelColumn(area.left());
    // A left column that is not shown becomes the first position, and a right one that is not
    // shown, or lies before the left, becomes the last, so the range is never turned round.
    int right = m_model->modelColumn(area.right());
    if (left < 0)
        left = 0;
    if (right < left)
        right = m_model->columnCount() - 1;
    selectionModel()->select(QItemSelection(m_model->index(top, left), m_model->index(bottom, right)),
                             QItemSelectionModel::ClearAndSelect);
}

// Made at the first call and kept afterwards: closing only hides it and gives the focus back to
// the table. Use existingSearchFooter to ask for it without making one.
GridSearchFooter *StringGridView::searchFooter()
{
    if (!m_footer) {
        m_footer = new GridSearchFooter(this);
        m_footer->installEventFilter(this);
        connect(m_footer, &GridSearchFooter::closeRequested, this, [this] {
            m_footer->hide();
            setFocus();
        });
    }
    return m_footer;
}

GridSearchFooter *StringGridView::existingSearchFooter() const
{
    return m_footer.data();
}

void StringGridView::updateGeometries()
{
    // The table lays out its headers and scroll bars and gives the cells every pixel under the
    // header; the footer then takes its bar back from the bottom. A margin change resizes the
    // cells, which brings a nested round here that the table itself lets through only once, so the
    // scroll ranges end up computed for the cells' final height.
    QTableView::updateGeometries();
    placeFooter();
}

void StringGridView::placeFooter()
{
    const bool shown = m_footer && m_footer->isShown();
    const int bar = shown ? GridSearchFooter::BarHeight : 0;
    const QMargins m = viewportMargins();
    // A change of margins lays the cells out again and leads back here; the comparison ends that
    // round. The other three margins belong to the table's headers and are passed on as they are.
    if (m.bottom() != bar)
        setViewportMargins(m.left(), m.top(), m.right(), bar);
    if (shown) {
        const QRect cells = viewport()->geometry();
        const int left = contentsRect().left();
        // QRect's bottom and right are the last pixels inside, hence the + 1. For cells at (1, 24)
        // sized 300 by 200, bottom is 223 and the bar starts at 224; with a left of 1 its width is
        // 300 + 1 - 1 = 300.
        m_footer->setGeometry(left, cells.bottom() + 1, cells.right() + 1 - left, bar);
    }
}

// Gathers what is needed to work out a cell's look outside the view's own painting.
GridCellLookFn ViewCellLook(const StringGridView &view)
{
    GridLooks looks;
    looks.grid = view.grid();
    looks.values = GridAppearanceValuesOf(looks.grid);
    const StringGridModel *model = view.gridModel();
    // Holds a bare pointer to the view's model, so the result must not be used for alignments
    // after the view has gone. Alignments are read at each call and follow later changes.
    looks.columnAlignment = [model](int col) { return model->columnAlignment(col); };
    looks.headerRow = model->headerRow();
    // The current row is taken as it stands now, in grid numbering; a later move in the view is
    // not followed.
    looks.activeRow = view.currentGridRow();
    return looks;
}
