/*
 * Builds a grid's search bar and turns what is typed and ticked there into a GridTextQuery. The
 * buttons, Enter and typing lead to findFromCurrent() or findFromTop(), which search with a pump
 * and a guard and hand the cell found to goTo(); that moves the grid's current cell or colours the
 * field. Highlighting goes its own way: refreshHighlight() gives the model the text to mark and
 * has to run again when the text, the case box, the button or the bar's visibility changes. The
 * view is held weakly, so it is tested before use.
 */
#include "platform/grid_search_footer.h"

#include "platform/grid_appearance.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

// The field's colour while the last search found nothing.
const QColor NoMatchColor(0xFF, 0xC8, 0xC8);

} // namespace

GridSearchFooter::GridSearchFooter(StringGridView *view) : QFrame(view), m_view(view)
{
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);

    btnClose = new QToolButton(this);
    btnClose->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    btnClose->setAutoRaise(true);
    btnClose->setFocusPolicy(Qt::NoFocus);
    edSearch = new QLineEdit(this);
    edSearch->setClearButtonEnabled(false);
    btnFindNext = new QPushButton(this);
    btnFindPrev = new QPushButton(this);
    btnHighlight = new QPushButton(this);
    btnHighlight->setCheckable(true);
    cbMatchCase = new QCheckBox(this);
    cbMatchCase->setVisible(false);
    for (QPushButton *b : {btnFindNext, btnFindPrev, btnHighlight}) {
        // An auto-default button would be pressed by Enter in a dialog, where Enter belongs to the
        // search field.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
    }
    // Needs the parts made above; it runs again at each renaming of the view.
    nameParts();
    if (view)
        connect(view, &QObject::objectNameChanged, this, &GridSearchFooter::nameParts);

    // The platform's own layout; ShowSearchFooter widens it on first show.
    const int top = (BarHeight - 23) / 2;
    // With a BarHeight of 31, top is (31 - 23) / 2 = 4. From the field on, the parts stand 5
    // apart: the field ends at 25 + 110 = 135 and the next button starts at 140.
    btnClose->setGeometry(3, top, 20, 23);
    edSearch->setGeometry(25, top, 110, 23);
    btnFindNext->setGeometry(140, top, 90, 23);
    btnFindPrev->setGeometry(235, top, 90, 23);
    btnHighlight->setGeometry(330, top, 90, 23);
    cbMatchCase->setGeometry(425, top, 110, 23);
    setTexts(programTexts());

    connect(btnClose, &QToolButton::clicked, this, &GridSearchFooter::closeRequested);
    connect(btnFindNext, &QPushButton::clicked, this, [this] { findNext(); });
    connect(btnFindPrev, &QPushButton::clicked, this, [this] { findPrevious(); });
    connect(btnHighlight, &QPushButton::toggled, this, [this] { refreshHighlight(); });
    connect(cbMatchCase, &QCheckBox::toggled, this, [this] { refreshHighlight(); });
    connect(edSearch, &QLineEdit::textEdited, this, &GridSearchFooter::onTextEdited);
    connect(edSearch, &QLineEdit::returnPressed, this, [this] { findNext(); });
    // The filter sees the field's keys before the field does, which Escape and Shift+Enter rely
    // on.
    edSearch->installEventFilter(this);
    hide();
}

// The bar and its parts are named after their grid ("sgSearchFooter", "sgSfClose" ...): a window
// that holds several grids, or a component of its own named like a part ("btnClose"), still has one
// object of each name, so whatever finds a component by name finds that one.
void GridSearchFooter::nameParts()
{
    const QString grid = m_view ? m_view->objectName() : QString();
    setObjectName(grid + QStringLiteral("SearchFooter"));
    const std::pair<QWidget *, const char *> parts[] = {{btnClose, "SfClose"},         {edSearch, "SfSearch"},
                                                        {btnFindNext, "SfFindNext"},   {btnFindPrev, "SfFindPrev"},
                                                        {btnHighlight, "SfHighlight"}, {cbMatchCase, "SfMatchCase"}};
    for (const auto &[part, name] : parts)
        part->setObjectName(grid + QString::fromLatin1(name));
}

void GridSearchFooter::setShowMatchCase(bool on)
{
    m_showMatchCase = on;
    cbMatchCase->setVisible(on);
    if (!on)
        cbMatchCase->setChecked(false);
    refreshHighlight();
}

void GridSearchFooter::setShowHighlight(bool on)
{
    m_showHighlight = on;
    btnHighlight->setVisible(on);
    // Unchecking emits toggled, and refreshHighlight() then clears the marks; otherwise they would
    // stay with no button to remove them.
    if (!on)
        btnHighlight->setChecked(false);
    placeMatchCase();
}

// The box stands where the highlight button stands when that button is hidden, else right of it.
void GridSearchFooter::placeMatchCase()
{
    QRect box = cbMatchCase->geometry();
    // QRect::right() is the last column inside the button, hence the + 1: 330 + 90 - 1 = 419, then
    // + 1 + 5 gives 425, the place the constructor chose. Without the button the box moves to 330.
    box.moveLeft(m_showHighlight ? btnHighlight->geometry().right() + 1 + 5 : btnHighlight->x());
    cbMatchCase->setGeometry(box);
}

void GridSearchFooter::setTexts(const GridSearchFooterTexts &texts)
{
    btnFindNext->setText(texts.findNext);
    btnFindPrev->setText(texts.findPrevious);
    btnHighlight->setText(texts.highlight);
    cbMatchCase->setText(texts.matchCase);
    btnFindNext->setToolTip(texts.hintFindNext);
    btnFindPrev->setToolTip(texts.hintFindPrevious);
    btnHighlight->setToolTip(texts.hintHighlight);
    btnClose->setToolTip(texts.hintClose);
}

namespace {

GridSearchFooterTexts &currentProgramTexts()
{
    static GridSearchFooterTexts texts;
    return texts;
}

} // namespace

GridSearchFooterTexts GridSearchFooter::programTexts()
{
    return currentProgramTexts();
}

void GridSearchFooter::setProgramTexts(const GridSearchFooterTexts &texts)
{
    // Stored first for the footers made later; the loop then reaches those that exist, hidden ones
    // included.
    currentProgramTexts() = texts;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *footer = qobject_cast<GridSearchFooter *>(w))
            footer->setTexts(texts);
}

GridTextQuery GridSearchFooter::query() const
{
    GridTextQuery q;
    q.text = edSearch->text();
    // The box counts only while it is offered, so a hidden one cannot make a search
    // case-sensitive.
    q.caseSensitivity = (m_showMatchCase && cbMatchCase->isChecked()) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Without a view the column list stays empty, and such a query matches nothing.
    if (!m_view)
        return q;
    StringGridModel *model = m_view->gridModel();
    q.firstRow = model->headerRow() ? 1 : 0;
    // The bound column wins over the active column; with active-column search but no current cell,
    // all the model's columns are searched. View columns are translated, as the query takes grid
    // columns.
    if (m_boundColumn >= 0) {
        q.columns = {m_boundColumn};
    } else if (m_activeColumnOnly && m_view->currentIndex().isValid()) {
        q.columns = {model->gridColumn(m_view->currentIndex().column())};
    } else {
        for (int c = 0; c < model->columnCount(); ++c)
            q.columns << model->gridColumn(c);
    }
    return q;
}

bool GridSearchFooter::goTo(const QPoint &cell)
{
    // A column of -1 means no match. The callers tested the view before a search that lets events
    // through, so it is tested again here.
    const bool found = cell.x() >= 0 && m_view;
    if (found)
        m_view->setCurrentGridCell(cell.x(), cell.y());
    // An empty field finds nothing either, but that is no failed search and leaves the colour
    // alone.
    setNoMatch(!found && !edSearch->text().isEmpty());
    return found;
}

bool GridSearchFooter::findNext()
{
    return findFromCurrent(true);
}

bool GridSearchFooter::findPrevious()
{
    return findFromCurrent(false);
}

GridTextQuery GridSearchFooter::pumpingQuery(InputlessPump &pump) const
{
    GridTextQuery q = query();
    // The pump is captured by reference, so the query must not outlive it; the callers keep it in
    // a local variable until the search is over.
    q.pump = [&pump] { pump(); };
    return q;
}

bool GridSearchFooter::findFromCurrent(bool forward)
{
    if (!m_view || !m_view->grid())
        return false;
    const QModelIndex current = m_view->currentIndex();
    StringGridModel *model = m_view->gridModel();
    // Without a current cell both stay -1, which FindGridText() takes as outside the rows: it then
    // starts at the first data row, or at the last going backwards.
    const int col = current.isValid() ? model->gridColumn(current.column()) : -1;
    const int row = current.isValid() ? model->gridRow(current.row()) : -1;
    // Held in a local variable so that it lives until the function returns, through the search and
    // the move to the match.
    const std::shared_ptr<void> guard = m_guard ? m_guard() : nullptr;
    InputlessPump pump(PumpClock::First::AfterGap);
    return goTo(FindGridText(*m_view->grid(), pumpingQuery(pump), col, row, forward));
}

bool GridSearchFooter::findFromTop()
{
    if (!m_view || !m_view->grid())
        return false;
    const std::shared_ptr<void> guard = m_guard ? m_guard() : nullptr;
    InputlessPump pump(PumpClock::First::AfterGap);
    return goTo(FindGridTextFromTop(*m_view->grid(), pumpingQuery(pump)));
}

void GridSearchFooter::onTextEdited()
{
    // Runs before the empty text returns early, so clearing the field also clears the marks.
    refreshHighlight();
    if (edSearch->text().isEmpty()) {
        setNoMatch(false);
        return;
    }
    if (m_autoSearch)
        findFromTop();
    else
        setNoMatch(false);
}

void GridSearchFooter::setNoMatch(bool on)
{
    if (m_noMatch == on)
        return;
    m_noMatch = on;
    QPalette p = edSearch->palette();
    p.setColor(QPalette::Base, on ? NoMatchColor : palette().color(QPalette::Base));
    // A default-constructed palette sets no colours of its own, so the field inherits them again.
    edSearch->setPalette(on ? p : QPalette());
}

bool GridSearchFooter::highlighting() const
{
    return btnHighlight->isChecked();
}

void GridSearchFooter::setHighlighting(bool on)
{
    btnHighlight->setChecked(on);
    // setChecked() emits toggled only on a change; this call renews the marks when the state was
    // already the same.
    refreshHighlight();
}

void GridSearchFooter::refreshHighlight()
{
    if (!m_view)
        return;
    const GridTextQuery q = query();
    // An empty text turns the marks off. The query's columns are not passed on, so marking does
    // not follow the bound or active column.
    if (btnHighlight->isChecked() && isShown())
        m_view->gridModel()->setHighlight(q.text, q.caseSensitivity);
    else
        m_view->gridModel()->setHighlight(QString(), Qt::CaseInsensitive);
}

void GridSearchFooter::paintEvent(QPaintEvent *event)
{
    const GridAppearance *look = m_view ? m_view->appearance() : nullptr;
    if (!look) {
        QFrame::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, look->values().searchFooterColor);
    gradient.setColorAt(1, look->values().searchFooterColorTo);
    painter.fillRect(rect(), gradient);
    painter.setPen(look->values().searchFooterColorTo.darker(120));
    painter.drawLine(0, 0, width(), 0);
}

bool GridSearchFooter::event(QEvent *event)
{
    const bool result = QFrame::event(event);
    // These two events tell of the bar being shown or hidden within its parent, not of the window
    // appearing or vanishing, which agrees with isShown(). The field is tested because events can
    // come before the constructor has made it.
    if (edSearch && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        refreshHighlight();
        Q_EMIT shownChanged(event->type() == QEvent::ShowToParent);
    }
    return result;
}

bool GridSearchFooter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edSearch && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            Q_EMIT closeRequested();
            // Swallowed, so that Escape does not go on to close a dialog around the grid.
            return true;
        }
        // Swallowed as well: the field would answer Shift+Enter with returnPressed, and that finds
        // the next match.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ShiftModifier)) {
            findPrevious();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
