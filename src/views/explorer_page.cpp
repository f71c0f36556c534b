/*
 * Shows the folder tree of an explorer model in the main window's list, address box and buttons,
 * and turns their events into model calls. A navigation command first changes the model;
 * populate() then copies its items, address and button states into the widgets. List row numbers
 * double as the model's item indexes, so the list has to be refilled whenever the model's items
 * change. Changes of selection go through a timer that ends in selectionStatus(), while
 * ExplorerStale marks the shown folder as out of date after the catalog changed. Two free
 * functions at the end link the explorer with the catalog grid: one collects the selected files,
 * the other jumps to a row.
 */
#include "views/explorer_page.h"

#include "platform/inputless_pump.h"

#include "language/language_ini.h"
#include "platform/dialogs.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "platform/widget_shortcuts.h"
#include "formats/catalog_columns.h"
#include "document/catalog_commands.h"
#include "shell/catalog_grid_commands.h"
#include "shell/catalog_grid_wiring.h"
#include "document/catalog_navigation.h"
#include "document/catalog_state.h"
#include "document/cells_change_lock.h"
#include "shell/main_window.h"
#include "views/explorer_item_delegate.h"
#include "views/find_window.h"
#include "views/text_rules.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

// Asked for again before each show instead of being kept, because the text follows the current
// language and the model recognizes the drive list by comparing the address with it.
QString rootTextOfLanguage()
{
    return Lang(QStringLiteral("Catalog"), 150, QStringLiteral("Local Catalog"));
}

StringGrid *catalogGrid(const TfrmMain *w)
{
    return w && w->sg ? w->sg->grid() : nullptr;
}

} // namespace

// Needs a window whose grid, list, address box, timer and buttons already exist, as they are used
// here without a check. The popup's actions may be absent; those are looked up by name and tested
// first.
ExplorerPage::ExplorerPage(TfrmMain *window) : QObject(window), m_w(window), m_model(*window->sg->grid())
{
    // of() finds the page by this name among the window's direct children, so the name and the
    // parent must both stay.
    setObjectName(QStringLiteral("ExplorerPage"));
    m_model.rootText = rootTextOfLanguage();
    // The catalog's rows are read a piece at a time, the events let through between the pieces
    // when due, but no input.
    m_model.pieces.between = [pump = std::make_shared<InputlessPump>()] { (*pump)(); };
    QListWidget *lv = m_w->lvExplorer;
    lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->setUniformItemSizes(true);
    lv->setResizeMode(QListView::Adjust);
    // Has to be in place before setIconStyle() runs below, which hands the cell size to the list's
    // delegate.
    lv->setItemDelegate(new ExplorerItemDelegate(lv));
    lv->installEventFilter(this);
    m_w->cbAddress->installEventFilter(this);
    // The box and its inner edit field are separate objects that receive their own events, so both
    // are watched.
    if (QLineEdit *edit = m_w->cbAddress->lineEdit())
        edit->installEventFilter(this);
    m_w->atbExpBack->setEnabled(false);
    m_w->atbExpForw->setEnabled(false);
    m_w->atbExpUp->setEnabled(false);
    m_w->atbExpDelete->setEnabled(false);

    // The View button's drop-down.
    m_viewMenu = new QMenu(m_w);
    m_viewMenu->setObjectName(QStringLiteral("AdvPopupExpView"));
    // An action group is exclusive by default, so checking Marks unchecks List and the other way
    // round.
    auto *group = new QActionGroup(m_viewMenu);
    QAction *marksSp = m_viewMenu->addAction(QStringLiteral("Marks"));
    marksSp->setObjectName(QStringLiteral("pExpViewMarksSp"));
    QAction *listSp = m_viewMenu->addAction(QStringLiteral("List"));
    listSp->setObjectName(QStringLiteral("pExpViewListSp"));
    for (QAction *a : {marksSp, listSp}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    listSp->setChecked(true);
    setIconStyle(false);
    m_w->atbExpView->setMenu(m_viewMenu);
    m_w->atbExpView->setPopupMode(QToolButton::MenuButtonPopup);

    connect(lv, &QListWidget::itemDoubleClicked, this, [this] { open(); });
    // start() on a running timer begins its wait again, so a quick series of selection changes
    // leads to one status update instead of one for each change.
    connect(lv, &QListWidget::itemSelectionChanged, this, [this] { m_w->TimerExplorerSel->start(); });
    connect(m_w->TimerExplorerSel, &QTimer::timeout, this, &ExplorerPage::selectionStatus);
    connect(m_w->atbExpBack, &QToolButton::clicked, this, &ExplorerPage::back);
    connect(m_w->atbExpForw, &QToolButton::clicked, this, &ExplorerPage::forward);
    connect(m_w->atbExpUp, &QToolButton::clicked, this, &ExplorerPage::up);
    connect(m_w->atbExpDelete, &QToolButton::clicked, this, &ExplorerPage::deleteFromCatalog);
    connect(m_w->atbExpRefresh, &QToolButton::clicked, this, &ExplorerPage::reapplyViewStyle);
    connect(m_w->atbExpView, &QToolButton::clicked, this,
            [this] { setIconStyle(!action("pExpViewMarks")->isChecked()); });
    connect(marksSp, &QAction::triggered, this, [this] { setIconStyle(true); });
    connect(listSp, &QAction::triggered, this, [this] { setIconStyle(false); });
    if (QAction *a = action("pExpViewMarks"))
        connect(a, &QAction::triggered, this, [this] { setIconStyle(true); });
    if (QAction *a = action("pExpViewList"))
        connect(a, &QAction::triggered, this, [this] { setIconStyle(false); });
    if (QAction *a = action("pExpOpen"))
        connect(a, &QAction::triggered, this, &ExplorerPage::open);
    if (QAction *a = action("pExpShowCatalog"))
        connect(a, &QAction::triggered, this, &ExplorerPage::showInCatalog);
    if (QAction *a = action("pExpDelete")) {
        a->setShortcut(QKeySequence::Delete);
        // Limits the key to when the list or a child of it has the focus; for that the action must
        // also be added to the list itself, as is done next.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        lv->addAction(a);
        connect(a, &QAction::triggered, this, &ExplorerPage::deleteFromCatalog);
    }
    if (QAction *a = action("pExpRefresh")) {
        a->setShortcut(QKeySequence(Qt::Key_F5));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        lv->addAction(a);
        connect(a, &QAction::triggered, this, &ExplorerPage::reapplyViewStyle);
    }
    // The list's Delete and Refresh come before the main menu's commands of the same key (F5 is
    // also Update Catalog) while the list has the focus.
    GiveOwnShortcutsPrecedence(lv);
    connect(m_w->AdvPopupMenuExplorer, &QMenu::aboutToShow, this, &ExplorerPage::updateCommands);
    connect(m_w->AdvOfficePager, &QTabWidget::currentChanged, this, &ExplorerPage::pageChanged);
    if (QLineEdit *edit = m_w->cbAddress->lineEdit())
        connect(edit, &QLineEdit::returnPressed, this, &ExplorerPage::addressEntered);
}

ExplorerPage *ExplorerPage::of(const TfrmMain *window)
{
    return window ? window->findChild<ExplorerPage *>(QStringLiteral("ExplorerPage"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

// Searches the window's whole object tree, so it also finds the actions of the drop-down menu
// built in the constructor. Gives null when no action has the name.
QAction *ExplorerPage::action(const char *name) const
{
    return m_w->findChild<QAction *>(QString::fromLatin1(name));
}

// Call this after each change of the model. It doesn't navigate itself, it only brings the widgets
// in line with the model's present state.
void ExplorerPage::populate()
{
    QListWidget *lv = m_w->lvExplorer;
    // Keeps the refill from being reported as a selection change by the user; the Delete button
    // and the status timer are therefore handled by hand at the end.
    const QSignalBlocker block(lv);
    lv->setUpdatesEnabled(false);
    FillExplorerList(*lv, m_model.items(), m_icons);
    {
        const QSignalBlocker blockBox(m_w->cbAddress);
        m_w->cbAddress->setEditText(m_model.address());
    }
    m_w->atbExpBack->setEnabled(m_model.backEnabled());
    m_w->atbExpForw->setEnabled(m_model.forwardEnabled());
    m_w->atbExpUp->setEnabled(m_model.upEnabled());
    if (const int sel = m_model.selectedItem(); sel >= 0 && sel < lv->count()) {
        lv->setCurrentRow(sel);
        lv->scrollToItem(lv->item(sel), QAbstractItemView::EnsureVisible);
    }
    lv->setUpdatesEnabled(true);
    m_w->atbExpDelete->setEnabled(!lv->selectedItems().isEmpty());
    m_w->TimerExplorerSel->start();
}

// The selection model gives the indexes in no promised order. Callers rely on the sort: first()
// has to be the topmost item, and deletion walks the result backwards.
QVector<int> ExplorerPage::selectedItems() const
{
    QVector<int> rows;
    const QListWidget *lv = m_w->lvExplorer;
    for (const QModelIndex &index : lv->selectionModel()->selectedIndexes())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ExplorerPage::ExplorerShowFolder(const QString &path, const QString &selectName)
{
    m_model.rootText = rootTextOfLanguage();
    m_model.showFolder(path, selectName);
    populate();
}

// Leaves a page that already has an address as it is, so coming back to it keeps the folder and
// its history. Row 0 of the grid is not data, hence at least two rows and a File Path in row 1 are
// needed.
void ExplorerPage::aopExplorerShow()
{
    const StringGrid *sg = catalogGrid(m_w);
    if (!m_w->cbAddress->currentText().isEmpty() || !sg || sg->rowCount() < 2 || sg->isCellEmpty(ColFilePath, 1))
        return;
    m_model.rootText = rootTextOfLanguage();
    m_model.showRoot();
    populate();
}

void ExplorerPage::ExplorerRefresh()
{
    // Must be worked out before rootText is replaced. After a change of language the address still
    // holds the old root text, and compared with the new one it would be taken for a folder.
    const bool atRoot = m_model.address().isEmpty() || m_model.atDriveList();
    m_model.rootText = rootTextOfLanguage();
    if (atRoot)
        m_model.showRoot();
    else
        m_model.refresh();
    populate();
}

// Emptying the address also empties the box through populate(), and an empty box is what lets
// aopExplorerShow() build the root of the new catalog later.
void ExplorerPage::resetForNewCatalog()
{
    m_model.reset();
    populate();
    ExplorerStale = true;
}

// Acts on one item even when several are selected: the current one if it is part of the selection,
// else the topmost selected one. With rows 2 and 5 selected and row 7 current but unselected, row
// 2 is opened.
void ExplorerPage::open()
{
    const QVector<int> sel = selectedItems();
    const int item = m_w->lvExplorer->currentRow() >= 0 && m_w->lvExplorer->currentItem()->isSelected()
                         ? m_w->lvExplorer->currentRow()
                         : (sel.isEmpty() ? -1 : sel.first());
    if (item < 0)
        return;
    // value() gives a default item for an index out of range, and the default kind is File, so
    // such an index goes to showInCatalog(). Drives count as folders here.
    if (!m_model.items().value(item).isFolder()) {
        showInCatalog();
        return;
    }
    m_model.open(item);
    populate();
}

void ExplorerPage::back()
{
    m_model.back();
    populate();
    m_w->TimerExplorerSel->start();
}

void ExplorerPage::forward()
{
    m_model.forward();
    populate();
    m_w->TimerExplorerSel->start();
}

void ExplorerPage::up()
{
    m_model.up();
    populate();
    m_w->TimerExplorerSel->start();
}

void ExplorerPage::addressEntered()
{
    // With the remembered text gone, the later loss of focus can't put the old address back over
    // the confirmed one.
    m_addressBeforeEdit.clear();
    // Spaces at the ends are dropped. "C:/Music" becomes "C:/Music/", while the root text in
    // either case is passed on without a slash; an empty text shows the root.
    QString path = m_w->cbAddress->currentText().trimmed();
    // A typed folder gets its closing "/".
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')) && !TextRules::equalsIgnoreCase(path, m_model.rootText))
        path += QLatin1Char('/');
    ExplorerShowFolder(path);
}

void ExplorerPage::deleteFromCatalog()
{
    StringGrid *sg = catalogGrid(m_w);
    if (!sg || !m_w->sgtmp)
        return;
    // The rows of all selected items are gathered before anything is removed, since each removal
    // would shift the row numbers that follow.
    const QVector<int> sel = selectedItems();
    QVector<int> rows;
    for (int item : sel)
        rows += m_model.rowsOf(item);
    {
        // The lock lives until the end of this block, so it is released before the list is changed
        // or a message is shown. The two grids end their updates in the reverse order of their
        // start.
        CellsChangeLock lock;
        if (!rows.isEmpty()) {
            sg->beginUpdate();
            m_w->sgtmp->beginUpdate();
            CatalogGridCommands::RemoveCatalogRowSet(*sg, *m_w->sgtmp, rows);
            m_w->sgtmp->endUpdate();
            sg->endUpdate();
        }
    }
    // The deleted items leave the list.
    {
        QListWidget *lv = m_w->lvExplorer;
        const QSignalBlocker block(lv);
        // Goes from the last item to the first so that the remaining indexes stay right: with 2
        // and 5 selected, taking 2 first would move item 5 to 4. takeItem() passes ownership to
        // the caller, hence the delete.
        for (auto it = sel.crbegin(); it != sel.crend(); ++it)
            delete lv->takeItem(*it);
    }
    if (rows.isEmpty()) {
        Dialogs::messageBox(QStringLiteral("Selected item not found in catalog"), Dialogs::Icon::Warning, Dialogs::Ok,
                            Dialogs::NoButton, m_w);
        // The items were taken out of the list although no row was removed, so the list is built
        // again from the catalog.
        ExplorerRefresh();
        return;
    }
    CatalogSaved = false;
    EnsureDataRow();
    ExplorerStale = true;
    UpdateItemCount();
    // The flag is tested again because it is a shared one: if it was cleared during
    // UpdateItemCount(), the list isn't built a second time.
    if (ExplorerStale)
        ExplorerRefresh();
    ExplorerStale = false;
}

void ExplorerPage::showInCatalog()
{
    const QVector<int> sel = selectedItems();
    int item = m_w->lvExplorer->currentRow();
    if (item < 0 || !sel.contains(item))
        item = sel.isEmpty() ? -1 : sel.first();
    const int row = m_model.catalogRowOf(item);
    // Data rows start at 1, so this also covers the -1 for an item without a row. The page isn't
    // switched in that case.
    if (row < 1)
        return;
    // Switching comes first: it runs pageChanged(), which gives the grid the focus, and the row is
    // then sought in the grid as it is laid out on its shown page.
    m_w->AdvOfficePager->setCurrentIndex(0);
    GotoCatalogRow(row, false, false);
}

// Sets the list's layout and then the check marks of both menus. setChecked() doesn't emit
// triggered, so the marks can be set here without calling this method again.
void ExplorerPage::setIconStyle(bool icons)
{
    QListWidget *lv = m_w->lvExplorer;
    lv->setViewMode(icons ? QListView::IconMode : QListView::ListMode);
    lv->setFlow(icons ? QListView::LeftToRight : QListView::TopToBottom);
    lv->setWrapping(true);
    lv->setIconSize(icons ? QSize(32, 32) : QSize(16, 16));
    // An icon's cell: room for about sixteen characters of a name on each of up to three lines
    // below the icon, at the list's font. The list style's columns take the widest name.
    const QFontMetrics fm(lv->font());
    // With an average character width of 7 and a line spacing of 15 the cell is 112 by 85 (32 + 45
    // + 8), and the grid step 116 by 89. At a width of 5 the sixteen characters need only 80, so
    // the minimum of 96 applies.
    const QSize cell(std::max(96, fm.averageCharWidth() * 16), 32 + 3 * fm.lineSpacing() + 8);
    constexpr int gap = 4; // between two cells
    if (auto *delegate = qobject_cast<ExplorerItemDelegate *>(lv->itemDelegate()))
        delegate->setIconStyle(icons, cell);
    lv->setWordWrap(icons);
    lv->setTextElideMode(Qt::ElideMiddle);
    // An invalid size switches the fixed grid off, which lets the list style use the items' own
    // size.
    lv->setGridSize(icons ? cell + QSize(gap, gap) : QSize());
    // Icon mode lets the user drag items around by default; Static keeps them in place and must
    // follow setViewMode().
    lv->setMovement(QListView::Static);
    for (const char *name : {"pExpViewMarks", "pExpViewMarksSp"})
        if (QAction *a = action(name))
            a->setChecked(icons);
    for (const char *name : {"pExpViewList", "pExpViewListSp"})
        if (QAction *a = action(name))
            a->setChecked(!icons);
}

bool ExplorerPage::iconStyleChosen() const
{
    const QAction *marks = action("pExpViewMarks");
    return marks && marks->isChecked();
}

void ExplorerPage::reapplyViewStyle()
{
    setIconStyle(iconStyleChosen());
    m_w->lvExplorer->doItemsLayout();
}

// Runs just before the popup opens, so its commands match the selection at that moment.
void ExplorerPage::updateCommands()
{
    const bool any = !selectedItems().isEmpty();
    for (const char *name : {"pExpOpen", "pExpDelete", "pExpShowCatalog", "pExpConvert"}) {
        // A name may belong to an action or to a submenu. A submenu's entry is enabled through its
        // menuAction().
        if (QAction *a = action(name))
            a->setEnabled(any);
        else if (auto *menu = m_w->findChild<QMenu *>(QString::fromLatin1(name)))
            menu->menuAction()->setEnabled(any);
    }
    if (QAction *a = action("pExpDelete"))
        a->setVisible(any);
}

void ExplorerPage::selectionStatus()
{
    // Makes this run once per start(), even if the timer is a repeating one.
    m_w->TimerExplorerSel->stop();
    // Page 1 is the explorer. The user may have left it while the timer ran, and the panel then
    // belongs to the other page.
    if (m_w->AdvOfficePager->currentIndex() != 1)
        return;
    const int selected = int(selectedItems().size());
    m_w->atbExpDelete->setEnabled(selected > 0);
    const QString text = selected > 0 ? Lang(QStringLiteral("Catalog"), 152, QStringLiteral("Selected items:"))
                                            + QLatin1Char(' ') + QString::number(selected)
                                      : Lang(QStringLiteral("Catalog"), 151, QStringLiteral("Total Items:"))
                                            + QLatin1Char(' ') + QString::number(m_w->lvExplorer->count());
    m_w->SetStatusText(1, text);
}

// Page 0 is the grid, page 1 the explorer. Ctrl+Tab moves to the command that leads to the other
// page, so the two commands never hold the same key, which Qt would treat as ambiguous.
void ExplorerPage::pageChanged(int page)
{
    m_w->mGridBrowser->setEnabled(page == 1);
    m_w->mGridBrowser->setShortcut(page == 1 ? QKeySequence(Qt::CTRL | Qt::Key_Tab) : QKeySequence());
    m_w->mCatExplorer->setEnabled(page == 0);
    m_w->mCatExplorer->setShortcut(page == 0 ? QKeySequence(Qt::CTRL | Qt::Key_Tab) : QKeySequence());
    m_w->mCopy->setVisible(page == 0);
    if (page == 1) {
        aopExplorerShow();
        if (m_w->lvExplorer->isVisible())
            m_w->lvExplorer->setFocus();
    } else if (m_w->sg->isVisible()) {
        m_w->sg->setFocus();
    }
    UpdateItemCount();
    // Comes after UpdateItemCount() so that the explorer's text is the last one written to the
    // status panel.
    if (page == 1)
        selectionStatus();
}

// Returning true ends the handling of a key here; other events go on to their widget after the
// work is done.
bool ExplorerPage::eventFilter(QObject *watched, QEvent *event)
{
    QLineEdit *edit = m_w->cbAddress->lineEdit();
    // The icons' cells follow the list's font.
    if (watched == m_w->lvExplorer && event->type() == QEvent::FontChange)
        setIconStyle(iconStyleChosen());
    if (watched == m_w->lvExplorer && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            open();
            return true;
        }
        if (key == Qt::Key_Backspace) {
            if (m_w->atbExpUp->isEnabled())
                up();
            // Backspace is used up even when Up is disabled, so the list never gets to handle it.
            return true;
        }
    }
    if (watched == edit || watched == m_w->cbAddress) {
        if (event->type() == QEvent::FocusIn) {
            // Remembers the address for the undo below. An empty text means nothing to restore,
            // which is also the state after Enter.
            m_addressBeforeEdit = m_w->cbAddress->currentText();
        } else if (event->type() == QEvent::FocusOut) {
            // An edit not confirmed with Enter is undone.
            if (!m_addressBeforeEdit.isEmpty() && m_w->cbAddress->currentText() != m_addressBeforeEdit) {
                const QSignalBlocker block(m_w->cbAddress);
                m_w->cbAddress->setEditText(m_addressBeforeEdit);
            }
            m_addressBeforeEdit.clear();
        }
    }
    return QObject::eventFilter(watched, event);
}

// The selected rows serve directly as item indexes of the model. Without a page the list stays
// untouched and the result is 0.
int ExplorerCollectSelection(QStringList &list, bool withRow, bool countOnly)
{
    ExplorerPage *page = ExplorerPage::of(frmMain);
    if (!page)
        return 0;
    return page->model().collect(page->selectedItems(), list, withRow, countOnly, FilterActive);
}

// Valid rows run from 1 to rowCount() - 1. The row is made current in the chosen column before the
// view is scrolled, so the scroll decides the final position.
void GotoCatalogRow(int row, bool showInExplorer, bool takeFindColumn)
{
    if (!frmMain || !frmMain->sg)
        return;
    StringGridView *view = frmMain->sg;
    StringGrid *sg = view->grid();
    if (row < 1 || row >= sg->rowCount())
        return;
    const int rowHeight = std::max(1, view->verticalHeader()->defaultSectionSize());
    // Two counts of rows: fit uses the height of the whole view, visible only the area that shows
    // cells. With rows of 20, a view of 400 and a viewport of 375 they are 20 and 18.
    const int fit = view->height() / rowHeight;
    const int visible = std::max(1, view->viewport()->height() / rowHeight);
    const int top = CatalogTopRowFor(row, sg->rowCount(), fit, visible);
    int col = std::max(0, view->selectionRect().left());
    if (takeFindColumn && frmFind && frmFind->sg) {
        const int findCol = frmFind->sg->currentIndex().isValid() ? frmFind->sg->currentIndex().column() : -1;
        // The Find window gives a position, which columnAtPosition() turns into the grid's column
        // number. Without a valid position the column of the selection stays.
        if (findCol >= 0 && findCol < sg->colCount())
            col = sg->columnAtPosition(findCol);
    }
    // A hidden column can't show the current cell, so the column at the first position is taken
    // instead.
    if (sg->isHiddenColumn(col))
        col = sg->columnAtPosition(0);
    view->setCurrentGridCell(col, row);
    // A value below 1 means no top row to scroll to, and the view stays where setting the current
    // cell left it.
    if (top >= 1) {
        StringGridModel *model = view->gridModel();
        const QModelIndex topIndex = model->index(model->modelRow(top), std::max(0, model->modelColumn(col)));
        view->scrollTo(topIndex, QAbstractItemView::PositionAtTop);
    }
    if (CatalogGridCommands *commands = CatalogGridCommandsOf(frmMain))
        commands->selectionChanged();
    if (showInExplorer && frmMain->AdvOfficePager->currentIndex() == 1) {
        if (ExplorerPage *page = ExplorerPage::of(frmMain)) {
            page->ExplorerShowFolder(sg->cell(ColFilePath, row), sg->cell(ColFileName, row));
            // Has to follow ExplorerShowFolder(), because populate() sets this button from the
            // model and would overwrite an earlier change.
            frmMain->atbExpUp->setEnabled(true);
        }
    }
}

// Only ever enables the button; populate() is what disables it. An enabled button ends the call
// early, which spares the check of the catalog.
void UpdateDriveCommands()
{
    if (!frmMain || !frmMain->atbExpUp || frmMain->atbExpUp->isEnabled())
        return;
    if (const StringGrid *sg = catalogGrid(frmMain); sg && CatalogSpansSeveralRoots(*sg))
        frmMain->atbExpUp->setEnabled(true);
}
