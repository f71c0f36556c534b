#include "shell/catalog_grid_interaction.h"

#include "catalog/job_runner.h"
#include "language/language_ini.h"
#include "platform/string_grid.h"
#include "platform/fonts_ahead.h"
#include "platform/string_grid_view.h"
#include "formats/catalog_columns.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "shell/catalog_grid_commands.h"
#include "document/catalog_sort.h"
#include "document/catalog_state.h"
#include "document/catalog_busy_scope.h"
#include "platform/language_text.h"
#include "platform/out_of_memory.h"
#include "document/cells_change_lock.h"
#include "platform/pump_clock.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <optional>

namespace {

// Selection, current cell and scroll position of a view across a model reset.
class ViewStateKeeper {
public:
    explicit ViewStateKeeper(StringGridView &view)
        : m_view(view)
        , m_selection(view.selectionRect())
        , m_currentColumn(view.gridModel()->gridColumn(view.currentIndex().column()))
        , m_currentRow(view.currentGridRow())
        , m_h(view.horizontalScrollBar()->value())
        , m_v(view.verticalScrollBar()->value())
    {
    }
    ~ViewStateKeeper()
    {
        EndWithoutThrowing([this] { restore(); });
    }
    ViewStateKeeper(const ViewStateKeeper &) = delete;
    ViewStateKeeper &operator=(const ViewStateKeeper &) = delete;

private:
    void restore()
    {
        if (m_currentRow > 0 && m_currentRow < m_view.grid()->rowCount()) {
            const StringGridModel *model = m_view.gridModel();
            const QModelIndex current = model->index(model->modelRow(m_currentRow),
                                                     std::max(model->modelColumn(m_currentColumn), 0));
            m_view.selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        }
        if (!m_selection.isNull())
            m_view.selectRect(m_selection);
        m_view.horizontalScrollBar()->setValue(m_h);
        m_view.verticalScrollBar()->setValue(m_v);
    }

    StringGridView &m_view;
    QRect m_selection;
    int m_currentColumn, m_currentRow, m_h, m_v;
};

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor()
    {
        EndWithoutThrowing([] { QApplication::restoreOverrideCursor(); });
    }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

QString ratingName(int stars)
{
    static const char *const names[] = {"Bad", "Poor", "Good", "Very Good", "Awesome"};
    return LangText(QStringLiteral("Strings"), 72 - stars, QString::fromLatin1(names[stars - 1]));
}

// A plain text as tooltip markup, so that no cell text is ever read as markup.
QString plainToolTip(const QString &text)
{
    QString html = text.toHtmlEscaped();
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    html.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
    return QStringLiteral("<p style='white-space:pre'>") + html + QStringLiteral("</p>");
}

} // namespace

QVector<int> DeleteKeyColumns(const QVector<int> &selectedColumns)
{
    QVector<int> result;
    if (selectedColumns.isEmpty())
        return result;
    const int left = selectedColumns.first();
    const int right = selectedColumns.last();
    if (left == right && left == ColImageComment)
        return {ColImageComment};
    for (int c : selectedColumns)
        if ((c >= 0 && c < ColImage) || c == ColUserField)
            result.append(c);
    return result;
}

bool SetsDragFromCatalog(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    return (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier && buttons == Qt::NoButton;
}

bool PointInSelectionSpan(const SelectionSpan &span, int x, int y)
{
    return span.left <= x && x <= span.right && span.top <= y && y <= span.bottom;
}

SelectionSpan SelectionSpanOf(const QTableView &view, const QRect &sel)
{
    SelectionSpan span;
    if (sel.isNull())
        return span;
    span.left = view.columnViewportPosition(sel.left());
    span.right = view.columnViewportPosition(sel.right()) + view.columnWidth(sel.right()) - 1;
    span.top = view.rowViewportPosition(sel.top());
    span.bottom = view.rowViewportPosition(sel.bottom()) + view.rowHeight(sel.bottom()) - 1;
    return span;
}

bool RightClickInsideSelection(const QTableView &view, const QPoint &pos)
{
    if (!view.selectionModel())
        return false;
    QRect sel;
    for (const QItemSelectionRange &range : view.selectionModel()->selection()) {
        const QRect r(QPoint(range.left(), range.top()), QPoint(range.right(), range.bottom()));
        sel = sel.isNull() ? r : sel.united(r);
    }
    return PointInSelectionSpan(SelectionSpanOf(view, sel), pos.x(), pos.y());
}

QString CatalogCellHint(int catalogColumn, const QString &cellText)
{
    if (cellText.isEmpty())
        return {};
    if (catalogColumn != ColRating)
        return cellText;
    QString hint = LangText(QStringLiteral("ColumnsHeaders"), 28, QStringLiteral("Rating")) + QStringLiteral(": ");
    for (int stars = 1; stars <= 5; ++stars) {
        if (cellText.contains(QChar(u'0' + stars))) {
            hint += QStringLiteral("[%1] ").arg(stars) + ratingName(stars);
            break;
        }
    }
    return hint;
}

CatalogGridInteraction::CatalogGridInteraction(StringGridView *sg, CatalogGridCommands *commands, QObject *parent)
    : QObject(parent)
    , m_sg(sg)
    , m_commands(commands)
{
    if (!sg)
        return;
    sg->installEventFilter(this);
    sg->viewport()->installEventFilter(this);
    QHeaderView *header = sg->horizontalHeader();
    // A header click sorts; it does not select the column.
    QObject::disconnect(header, SIGNAL(sectionPressed(int)), sg, SLOT(selectColumn(int)));
    QObject::disconnect(header, SIGNAL(sectionEntered(int)), sg, SLOT(_q_selectColumn(int)));
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) {
        if (m_sg)
            headerClicked(m_sg->gridModel()->gridColumn(section));
    });
    // The indicator follows the columns as they are hidden and shown.
    connect(sg->gridModel(), &QAbstractItemModel::modelReset, this, &CatalogGridInteraction::showSortIndicator);
    showSortIndicator();
}

void CatalogGridInteraction::showSortIndicator()
{
    if (!m_sg)
        return;
    const int section = m_sg->gridModel()->modelColumn(m_sortColumn);
    QHeaderView *header = m_sg->horizontalHeader();
    header->setSortIndicatorShown(section >= 0);
    if (section >= 0 && (header->sortIndicatorSection() != section || header->sortIndicatorOrder() != m_sortOrder))
        header->setSortIndicator(section, m_sortOrder);
}

void CatalogGridInteraction::headerClicked(int catalogColumn)
{
    if (catalogColumn < 0)
        return;
    const Qt::SortOrder order = catalogColumn == m_sortColumn
                                    ? (m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder)
                                    : Qt::AscendingOrder;
    sortBy(catalogColumn, order);
}

void CatalogGridInteraction::sortBy(int catalogColumn, Qt::SortOrder order)
{
    CatalogDocument *doc = TheCatalog();
    // A load, save, job or sort in progress keeps its rows where they are.
    if (!m_sg || !doc || CatalogDocument::busy() || JobRunner::jobRunning())
        return;
    // A long catalog is sorted a piece at a time with the events let through between the pieces;
    // meanwhile the catalog counts as busy and the user's input reaches only the progress window
    // (shown once the sort has run a while), so that no other command (nor a second click) changes
    // its rows.
    const CatalogBusyScope busy(LanguageText("CatalogStep", 3, "Sorting the catalog..."));
    const int wasColumn = m_sortColumn;
    const Qt::SortOrder wasOrder = m_sortOrder;
    m_sortColumn = catalogColumn;
    m_sortOrder = order;
    // The order is found apart from the rows (its keys take memory in proportion to them): memory
    // that runs out there leaves the rows where they are.
    const bool hadMemory = RunWithinMemory(MemoryTask::SortRows, QString(), m_sg, [&] {
        WaitCursor wait;
        PumpClock clock(PumpClock::First::AfterGap, m_sortGapMs);
        StringGrid &sg = doc->sg();
        const auto pump = [&clock] { clock.pumpWhenDue([] { InputHold::letEventsThrough(); }); };
        // Until the rows move, Cancel leaves them in their order; once they move, nothing stops the
        // sort, so that the rows always stand in the old order or in the new one.
        InputHold::setCancellable(true);
        std::optional<QVector<int>> rows;
        try {
            rows = CatalogSortOrderInPieces(
                sg, catalogColumn, order,
                [&pump] {
                    pump();
                    return !InputHold::cancelRequested();
                },
                QLocale(), m_sortPiece);
        } catch (...) {
            InputHold::setCancellable(false);
            throw;
        }
        InputHold::setCancellable(false);
        bool sorted = rows.has_value();
        if (m_sg && rows && !rows->isEmpty()) {
            ViewStateKeeper keep(*m_sg);
            // The full copy holds the same rows in the same order: it takes the same order, step by
            // step with the catalog's rows.
            // The rows the view's first screen shows once sorted: their fonts are found first, a
            // run of one script at a time (texts of many scripts would hold the paint for seconds).
            const int top = m_sg->rowAt(0);
            FindFontsForRowsInOrder(*m_sg, sg, 1, *rows, top >= 0 ? m_sg->gridModel()->gridRow(top) : 1, [&pump] {
                pump();
                return true;
            });
            QVector<StringGrid *> grids {&sg};
            const bool follows = !FilterActive && doc->sgtmp().rowCount() == sg.rowCount();
            if (follows)
                grids.append(&doc->sgtmp());
            StringGrid::permuteRowsInPieces(
                grids, 1, *rows,
                [&pump] {
                    pump();
                    return true;
                },
                m_sortPiece);
            // Where the full copy cannot take the order (not memory enough, told), the rows are put
            // back in the old one.
            if (!FilterActive && !follows && !doc->backupGrid())
                sorted = false;
        }
        if (!sorted) {
            m_sortColumn = wasColumn;
            m_sortOrder = wasOrder;
        }
    });
    if (!hadMemory) {
        m_sortColumn = wasColumn;
        m_sortOrder = wasOrder;
    }
    showSortIndicator();
    if (m_commands)
        m_commands->selectionChanged();
}

void CatalogGridInteraction::setSortPieces(int rows, int gapMs)
{
    m_sortPiece = std::max(rows, 1);
    m_sortGapMs = std::max(gapMs, 0);
}

void CatalogGridInteraction::deleteKey()
{
    CatalogDocument *doc = TheCatalog();
    // While a sort (or a load) moves the rows, their cells wait.
    if (!m_sg || !doc || m_sg->isEditing() || CatalogDocument::busy())
        return;
    const QRect sel = m_sg->selectionRect();
    if (sel.isNull())
        return;
    StringGrid &grid = *m_sg->grid();
    QVector<int> selected;
    const int first = grid.positionOfColumn(sel.left());
    const int last = grid.positionOfColumn(sel.right());
    for (int p = first; p >= 0 && p <= last; ++p)
        selected.append(grid.columnAtPosition(p));
    const QVector<int> columns = DeleteKeyColumns(selected);
    const int top = std::max(sel.top(), 1);
    const int bottom = std::min(sel.bottom(), grid.rowCount() - 1);
    if (columns.isEmpty() || bottom < top)
        return;
    {
        ViewStateKeeper keep(*m_sg);
        CellsChangeLock lock;
        grid.beginUpdate();
        for (int c : columns)
            for (int r = top; r <= bottom; ++r)
                grid.setCell(c, r, QString());
        grid.endUpdate();
    }
    // One report: the rows are marked as edited and copied into the full copy in one pass.
    const auto [minCol, maxCol] = std::minmax_element(columns.begin(), columns.end());
    grid.reportCellsChanged(QRect(QPoint(*minCol, top), QPoint(*maxCol, bottom)));
    if (m_commands)
        m_commands->selectionChanged();
}

void CatalogGridInteraction::enterKey()
{
    if (!m_sg || m_sg->isEditing())
        return;
    const int action = enterAction ? enterAction() : -1;
    // Edit Text in Cell: no catalog cell can be edited, so nothing changes.
    if (action > GridActionEditCell && action < GridActionNothing && runAction)
        runAction(action);
}

void CatalogGridInteraction::doubleClickCell(int catalogColumn, int row)
{
    if (!m_sg || row < 1)
        return;
    if (catalogColumn == ColLyrics) {
        if (showLyrics)
            showLyrics(m_sg->grid()->cell(ColLyrics, row));
        return;
    }
    const int action = doubleClickAction ? doubleClickAction() : -1;
    if (action > GridActionEditCell && action < GridActionNothing && runAction)
        runAction(action);
}

bool CatalogGridInteraction::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_sg)
        return false;
    if (watched == m_sg && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (SetsDragFromCatalog(key->modifiers(), QApplication::mouseButtons()))
            DragFromCatalog = true;
        if (key->matches(QKeySequence::Copy)) {
            if (m_commands)
                m_commands->copy();
            return true;
        }
        if (key->matches(QKeySequence::SelectAll)) {
            if (m_commands)
                m_commands->selectAll();
            return true;
        }
        if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut))
            return true; // no catalog cell is edited in place
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
            enterKey();
            return true;
        }
        if (key->key() == Qt::Key_Delete && mods == Qt::NoModifier) {
            deleteKey();
            return true;
        }
        return false;
    }
    if (watched != m_sg->viewport())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A right-click inside the selection keeps it for the popup menu.
        if (mouse->button() == Qt::RightButton && RightClickInsideSelection(*m_sg, mouse->position().toPoint()))
            return true;
        return false;
    }
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const QModelIndex index = m_sg->indexAt(mouse->position().toPoint());
        if (index.isValid())
            doubleClickCell(m_sg->gridModel()->gridColumn(index.column()), m_sg->gridModel()->gridRow(index.row()));
        return true;
    }
    case QEvent::ToolTip: {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = m_sg->indexAt(help->pos());
        QString hint;
        if (index.isValid()) {
            const int col = m_sg->gridModel()->gridColumn(index.column());
            hint = CatalogCellHint(col, m_sg->grid()->cell(col, m_sg->gridModel()->gridRow(index.row())));
        }
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), plainToolTip(hint), m_sg->viewport(), m_sg->visualRect(index));
        return true;
    }
    default:
        return false;
    }
}
