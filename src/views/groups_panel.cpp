#include "views/groups_panel.h"

#include "language/language_ini.h"
#include "platform/cell_text_delegate.h"
#include "platform/string_grid.h"
#include "platform/text_list_box.h"
#include "formats/catalog_columns.h"
#include "document/catalog_busy_scope.h"
#include "document/catalog_document.h"
#include "platform/language_text.h"
#include "platform/out_of_memory.h"
#include "document/catalog_state.h"
#include "platform/inputless_pump.h"
#include "views/group_values.h"
#include "views/text_rules.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace {

// The icon of a group (the same for its values).
QIcon groupIcon(int group)
{
    static const QStyle::StandardPixmap icons[CatalogGroupCount] = {
        QStyle::SP_DirHomeIcon,
        QStyle::SP_FileDialogContentsView,
        QStyle::SP_FileDialogDetailedView,
        QStyle::SP_FileDialogListView,
        QStyle::SP_DriveCDIcon,
        QStyle::SP_FileDialogInfoView,
        QStyle::SP_MediaVolume,
        QStyle::SP_DialogYesButton,
        QStyle::SP_FileIcon,
        QStyle::SP_DirIcon,
    };
    const QIcon icon = QApplication::style()->standardIcon(icons[std::clamp(group, 0, CatalogGroupCount - 1)]);
    // A style may have a picture only in a small size (the speaker of Genres), which a list never
    // draws larger: that one comes in a larger size too, so every group's picture is drawn alike.
    const QList<QSize> sizes = icon.availableSizes();
    constexpr int Large = 32;
    if (sizes.isEmpty() || std::any_of(sizes.begin(), sizes.end(), [](const QSize &s) { return s.width() >= Large; }))
        return icon;
    const QPixmap small = icon.pixmap(sizes.last());
    QIcon grown(small);
    grown.addPixmap(small.scaled(Large, Large, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return grown;
}

// The value list draws the search hit with a one-pixel black frame.
class ValueDelegate : public CellTextDelegate {
public:
    ValueDelegate(const GroupsPanel *panel, QObject *parent) : CellTextDelegate(parent), m_panel(panel) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        CellTextDelegate::paint(painter, option, index);
        if (index.row() == m_panel->searchIndex()) {
            painter->save();
            painter->setPen(Qt::black);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
            painter->restore();
        }
    }

private:
    const GroupsPanel *m_panel;
};

} // namespace

int GroupsPanel::pieceRows = StringGrid::RowsPerPiece;

namespace {

// While other work holds the catalog, the panel's clicks and keys change no rows (they are held
// back then too): the view waits until the work is done.
bool catalogWaits()
{
    return CatalogDocument::busy() || CatalogJobRunning();
}

} // namespace

GroupsPanel::GroupsPanel(const Widgets &widgets, Services services, QObject *parent)
    : QObject(parent)
    , m_w(widgets)
    , m_s(std::move(services))
{
    m_w.values->setItemDelegate(new ValueDelegate(this, m_w.values));
    m_w.values->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_w.groups->setSelectionMode(QAbstractItemView::SingleSelection);
    m_w.groups->setUniformItemSizes(true);
    m_w.values->setUniformItemSizes(true);
    fillGroupList();
    connect(m_w.groups, &QListWidget::itemClicked, this, [this] {
        if (!catalogWaits())
            groupClick();
    });
    connect(m_w.values, &QAbstractItemView::clicked, this, [this] {
        if (!catalogWaits())
            valueClick();
    });
    connect(m_w.search, &QLineEdit::textChanged, this, [this] { searchChanged(); });
    connect(m_w.search, &QLineEdit::returnPressed, this, [this] { searchKey(Qt::Key_Return); });
    m_w.search->installEventFilter(this);
    m_w.groups->installEventFilter(this);
    m_w.values->installEventFilter(this);
    if (m_w.next)
        connect(m_w.next, &QToolButton::clicked, this, [this] { nextClick(); });
}

void GroupsPanel::fillGroupList()
{
    const int before = m_w.groups->currentRow();
    m_w.groups->clear();
    for (int g = 0; g < CatalogGroupCount; ++g) {
        auto *item = new QListWidgetItem(
            groupIcon(g), Lang(QStringLiteral("Groups"), CatalogGroupLanguageKey(g), CatalogGroupCaption(g)));
        m_w.groups->addItem(item);
    }
    QSignalBlocker block(m_w.groups);
    m_w.groups->setCurrentRow(before > 0 ? before : 0);
}

QString GroupsPanel::scanRoot() const
{
    const StringGrid *sg = m_s.sg ? m_s.sg() : nullptr;
    return sg ? sg->cell(ColFileDate, 0) : QString();
}

void GroupsPanel::groupClick()
{
    chooseGroup(true);
}

void GroupsPanel::chooseGroup(bool moveFocus)
{
    const int g = m_w.groups->currentRow();
    if (g < 0)
        return;
    const int before = m_groupIndex, searchBefore = m_searchIndex;
    // Not memory enough for the group chosen: the one chosen before stays, as it was shown, and that is
    // told.
    const auto keepGroupBefore = [&](MemoryTask task, QWidget *over) {
        m_groupIndex = before;
        m_searchIndex = searchBefore;
        {
            const QSignalBlocker block(m_w.groups);
            m_w.groups->setCurrentRow(before);
        }
        TellOutOfMemory(task, QString(), over);
    };
    m_groupIndex = g;
    m_searchIndex = -1;
    if (g == 0) {
        bool restored = true;
        {
            // Every step under one hold: one that runs long shows the progress window, whichever step.
            const CatalogBusyScope busy(LanguageText("CatalogStep", 4, "Showing the group..."));
            restored = !m_s.restoreFullGrid || m_s.restoreFullGrid();
            if (restored) {
                m_w.values->clearTexts();
                if (m_s.ensureDataRow)
                    m_s.ensureDataRow();
                ExplorerStale = true;
                FilterActive = false;
                if (m_s.updateItemCount)
                    m_s.updateItemCount();
                if (moveFocus && m_s.focusGrid)
                    m_s.focusGrid();
                if (m_s.applyColorHighlighting)
                    m_s.applyColorHighlighting();
                if (m_s.showRatingImages)
                    m_s.showRatingImages();
                m_w.values->setToolTip(LangFormatCount(0));
            }
        }
        if (!restored)
            keepGroupBefore(MemoryTask::ShowAllFiles, m_w.values); // the group's rows stay shown
        return;
    }
    if (!gatherValues()) {
        keepGroupBefore(MemoryTask::ListGroup, m_w.groups); // its values listed as they were
        return;
    }
    if (moveFocus && m_w.panel && m_w.panel->isVisible())
        m_w.search->setFocus();
}

QString GroupsPanel::LangFormatCount(int count)
{
    QString text = Lang(QStringLiteral("Strings"), 48, QStringLiteral("Items in list: %d"));
    return text.replace(QStringLiteral("%d"), QString::number(count));
}

void GroupsPanel::rebuildGroup()
{
    if (m_groupIndex <= 0 || gatherValues())
        return;
    // The values listed are the catalog's before: the whole catalog is shown with All Files.
    leaveGroup();
    TellOutOfMemory(MemoryTask::ShowGroup, QString(), m_w.groups);
}

bool GroupsPanel::gatherValues()
{
    const StringGrid *full = m_s.full ? m_s.full() : nullptr;
    GroupContext context;
    context.scanRoot = scanRoot();
    context.ratings = RatingNames::fromLanguage();
    QStringList values;
    if (full) {
        try {
            // The catalog's rows are read a piece at a time, the events let through between the
            // pieces when due, but no input: the catalog counts as busy meanwhile.
            const CatalogBusyScope busy(LanguageText("CatalogStep", 5, "Listing the values of the group..."));
            InputlessPump pump;
            values = GatherGroupValues(*full, CatalogGroup(m_groupIndex), context, {pieceRows, std::ref(pump)});
        } catch (...) {
            if (!CaughtOutOfMemory())
                throw;
            return false;
        }
    }
    const int count = int(values.size());
    m_w.values->setTexts(std::move(values), groupIcon(m_groupIndex));
    m_w.values->setToolTip(LangFormatCount(count));
    return true;
}

void GroupsPanel::valueClick()
{
    if (m_w.values->currentRow() < 0 && !m_w.values->hasSelectedRows())
        return;
    StringGrid *sg = m_s.sg ? m_s.sg() : nullptr;
    const StringGrid *full = m_s.full ? m_s.full() : nullptr;
    if (!sg || !full || m_groupIndex <= 0)
        return;
    // The selected values in list order (a list of millions of values is not walked).
    const QStringList chosen = m_w.values->selectedTexts();
    GroupContext context;
    context.scanRoot = scanRoot();
    context.ratings = RatingNames::fromLanguage();
    // The rows are matched and the view's rows made a piece at a time, the events let through
    // between the pieces when due, but no input: the catalog counts as busy meanwhile. Every step,
    // the colours and rating images too, under one hold: one that runs long shows the progress
    // window, whichever step.
    const CatalogBusyScope busy(LanguageText("CatalogStep", 4, "Showing the group..."));
    bool shown = true;
    {
        InputlessPump pump;
        const RowPieces pieces {pieceRows, std::ref(pump), [] { return InputHold::cancelRequested(); }};
        const bool locked = CellsChangeLocked;
        try {
            // Until the view's rows are made, Cancel (of the progress window a long step shows)
            // leaves the rows shown as they were; the matching stops at once.
            InputHold::setCancellable(true);
            const QVector<int> rows = MatchGroupRows(*full, CatalogGroup(m_groupIndex), chosen, context, pieces);
            InputHold::setCancellable(false);
            if (InputHold::cancelRequested())
                return;
            CellsChangeLocked = true;
            BuildGroupView(*sg, *full, rows, pieces);
        } catch (...) {
            InputHold::setCancellable(false);
            CellsChangeLocked = locked;
            if (!IsOutOfMemory(std::current_exception()))
                throw;
            shown = false;
        }
        CellsChangeLocked = locked;
    }
    if (!shown) {
        // Memory ran out while the view's rows were made, some of them over: the whole catalog is
        // shown again from its full copy, with All Files chosen. Until then the rows shown are no
        // longer the catalog (a save writes the full copy); where even the whole catalog cannot be
        // shown, that is told instead.
        FilterActive = true;
        {
            const QSignalBlocker block(m_w.groups);
            m_w.groups->setCurrentRow(0);
        }
        chooseGroup(false);
        if (!FilterActive)
            TellOutOfMemory(MemoryTask::ShowGroup, QString(), m_w.values);
        return;
    }
    FilterActive = true;
    ExplorerStale = true;
    if (m_s.ensureDataRow)
        m_s.ensureDataRow();
    if (m_s.updateItemCount)
        m_s.updateItemCount();
    if (m_s.applyColorHighlighting)
        m_s.applyColorHighlighting();
    if (m_s.showRatingImages)
        m_s.showRatingImages();
}

void GroupsPanel::showAllFiles()
{
    if (m_w.groups->currentRow() <= 0 && !FilterActive)
        return;
    m_w.groups->setCurrentRow(0);
    groupClick();
}

void GroupsPanel::leaveGroup()
{
    if (m_w.groups->currentRow() <= 0 && !FilterActive)
        return;
    {
        const QSignalBlocker block(m_w.groups);
        m_w.groups->setCurrentRow(0);
    }
    m_groupIndex = 0;
    m_searchIndex = -1;
    m_w.values->clearTexts();
    m_w.values->setToolTip(LangFormatCount(0));
    FilterActive = false;
    ExplorerStale = true;
}

void GroupsPanel::paintSearchBox(bool hit)
{
    QPalette pal = m_w.search->palette();
    const bool red = !hit && !m_w.search->text().isEmpty();
    pal.setColor(QPalette::Base, red ? QColor(0xFF, 0, 0) : QApplication::palette().color(QPalette::Base));
    m_w.search->setPalette(pal);
    m_w.search->setProperty("searchMiss", red);
}

void GroupsPanel::showHit(int from)
{
    const int hit = FirstValueHit(m_w.values->texts(), from, m_w.search->text());
    m_searchIndex = hit;
    if (hit >= 0)
        m_w.values->scrollToRow(hit, QAbstractItemView::PositionAtBottom);
    paintSearchBox(hit >= 0);
    m_w.values->viewport()->update();
}

void GroupsPanel::searchChanged()
{
    showHit(0);
}

void GroupsPanel::nextClick()
{
    if (m_searchIndex < 0)
        return;
    showHit(m_searchIndex + 1);
}

void GroupsPanel::searchKey(int key)
{
    if (catalogWaits())
        return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (m_searchIndex >= 0 && m_searchIndex < m_w.values->count())
            m_w.values->setRowSelected(m_searchIndex, true);
        if (!m_w.values->hasSelectedRows())
            return;
        valueClick();
    } else if (key == Qt::Key_Escape) {
        nextClick();
    }
}

namespace {

// The keys with which a list moves its current item or changes its selection.
bool movesInList(const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Space:
    case Qt::Key_Select:
        return true;
    default:
        break;
    }
    if (key->matches(QKeySequence::SelectAll))
        return true;
    // Typing jumps to the item that starts with the typed text.
    return !key->text().isEmpty() && key->text().at(0).isPrint()
           && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

bool GroupsPanel::listKey(QAbstractItemView *list, QKeyEvent *key)
{
    if (catalogWaits())
        return true;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (list == m_w.groups)
            groupClick();
        else
            valueClick();
        return true;
    }
    if (!movesInList(key))
        return false;
    // The list moves as it always does; a change it makes acts as a click on the new item. The
    // focus stays in the list, so that the next key moves on from there.
    const int current = list->currentIndex().row();
    const QItemSelection selected = list->selectionModel()->selection();
    static_cast<QObject *>(list)->event(key);
    if (list == m_w.groups) {
        if (list->currentIndex().row() != current)
            chooseGroup(false);
    } else if (list->selectionModel()->selection() != selected) {
        valueClick();
    }
    return true;
}

bool GroupsPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_w.groups || watched == m_w.values))
        return listKey(static_cast<QAbstractItemView *>(watched), static_cast<QKeyEvent *>(event));
    if (watched == m_w.search && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        searchKey(Qt::Key_Escape);
        return true;
    }
    return QObject::eventFilter(watched, event);
}
