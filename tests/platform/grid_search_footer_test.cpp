/*
 * Exercises the search bar of a StringGridView through its own widgets and methods, and reads the
 * outcome back from the view. Each test builds a fresh View and fetches the bar with
 * searchFooter(); the search tests then fill edSearch and start a search by a call or by typed
 * keys. A hit shows up as the view's current cell, given as a point of column and row in grid
 * coordinates, where row 0 is the header. The test of the room under the cells waits on the window
 * system, because sizes settle only after the window is exposed.
 */
#include <gtest/gtest.h>

#include "platform/grid_search_footer.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "support/test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWindow>

namespace {

// A grid of rows "r<row> c<col>" with one row that reads "needle" in column 1.
struct View {
    StringGridView view;
    // One row more than asked for is made, because row 0 holds the headings. Data rows run from 1
    // to rows, and each data cell's text names its own place: "r7 c1" stands in column 1 of row 7,
    // so an expected point can be read off the search text.
    explicit View(int rows = 200)
    {
        StringGrid *g = view.grid();
        g->setColCount(3);
        g->setRowCount(rows + 1);
        g->setRowCells(0, {"A", "B", "C"});
        g->beginUpdate();
        for (int r = 1; r <= rows; ++r)
            g->setRowCells(
                r, {QStringLiteral("r%1 c0").arg(r), QStringLiteral("r%1 c1").arg(r), QStringLiteral("r%1 c2").arg(r)});
        g->endUpdate();
        view.resize(400, 300);
    }
    StringGrid *grid() { return view.grid(); }
    // Translates the view's index into grid coordinates through the model, since the model counts
    // data rows from 0: model row 2 is grid row 3. With no current cell the result is (-1, -1),
    // which no real cell can have.
    QPoint current() const
    {
        const QModelIndex i = view.currentIndex();
        return i.isValid() ? QPoint(view.gridModel()->gridColumn(i.column()), view.gridModel()->gridRow(i.row()))
                           : QPoint(-1, -1);
    }
};

// Flattens the grid row by row, header included, so that one comparison of two lists shows whether
// any cell text changed.
QStringList allTexts(StringGrid *g)
{
    QStringList texts;
    for (int r = 0; r < g->rowCount(); ++r)
        texts << g->rowCells(r, g->colCount());
    return texts;
}

} // namespace

TEST(GridSearchFooter, DefaultLayoutOfTheBar)
{
    View v;
    GridSearchFooter *f = v.view.searchFooter();
    EXPECT_FALSE(f->isShown());
    // The controls stand in a row with gaps of 5: the field ends at 25 + 110 = 135 and the first
    // button starts at 140, then each button adds 90 + 5, giving 235, 330 and 425.
    EXPECT_EQ(f->edSearch->geometry().left(), 25);
    EXPECT_EQ(f->edSearch->width(), 110);
    EXPECT_EQ(f->btnFindNext->x(), 140);
    EXPECT_EQ(f->btnFindPrev->x(), 235);
    EXPECT_EQ(f->btnHighlight->x(), 330);
    for (QPushButton *b : {f->btnFindNext, f->btnFindPrev, f->btnHighlight}) {
        EXPECT_EQ(b->width(), 90);
        EXPECT_EQ(b->height(), 23);
    }
    EXPECT_EQ(f->cbMatchCase->x(), 425);
    // Without the highlight button the check box moves up into its place, from 425 to 330, and
    // leaves no hole.
    f->setShowHighlight(false);
    EXPECT_EQ(f->cbMatchCase->x(), 330);
    EXPECT_EQ(f->btnFindNext->text(), QStringLiteral("Find next"));
    EXPECT_EQ(f->cbMatchCase->text(), QStringLiteral("Match case"));
    EXPECT_EQ(v.view.searchFooter(), f) << "one footer per grid";
}

TEST(GridSearchFooter, KeepsRoomUnderTheCellsSoTheLastRowStaysReachable)
{
    View v(300);
    v.view.show();
    // Measured once the window system shows the grid at its size (a busy display takes a moment).
    ASSERT_TRUE(testsupport::waitFor([&] {
        const QWindow *handle = v.view.windowHandle();
        return handle && handle->isExposed() && v.view.size() == QSize(400, 300);
    }));
    GridSearchFooter *f = v.view.searchFooter();
    // Must be read before the footer is shown: it is the reference for the height the cells give
    // up.
    const int fullHeight = v.view.viewport()->height();
    // The footer sits right under the cells, which give up its height.
    const auto footerUnderTheCells = [&] {
        // QRect::bottom() is top + height - 1, the last pixel row inside the rectangle, so the
        // footer that touches the cells starts one below it.
        return f->height() == GridSearchFooter::BarHeight
               && f->geometry().top() == v.view.viewport()->geometry().bottom() + 1;
    };
    f->show();
    EXPECT_TRUE(testsupport::waitFor([&] {
        return footerUnderTheCells() && v.view.viewport()->height() == fullHeight - GridSearchFooter::BarHeight;
    }));
    // Checks the waited-for conditions again one by one, so that a timeout also reports which
    // value was off and by how much.
    EXPECT_EQ(v.view.viewport()->height(), fullHeight - GridSearchFooter::BarHeight);
    EXPECT_EQ(f->geometry().top(), v.view.viewport()->geometry().bottom() + 1);
    EXPECT_EQ(f->height(), GridSearchFooter::BarHeight);

    // Scrolled to the end, the last row lies wholly above the footer.
    v.view.scrollToBottom();
    // With 300 data rows the last one has model row 299, as the header is not a row of the model.
    const auto lastRow = [&] { return v.view.visualRect(v.view.model()->index(299, 0)); };
    EXPECT_TRUE(
        testsupport::waitFor([&] { return lastRow().isValid() && lastRow().bottom() <= v.view.viewport()->height(); }));
    EXPECT_LE(lastRow().bottom(), v.view.viewport()->height());

    // A resize keeps the footer at the bottom; hiding gives the room back.
    v.view.resize(500, 420);
    // Laid out again once the grid has taken the new size: its cells grew.
    EXPECT_TRUE(testsupport::waitFor([&] {
        // The footer also touches the cells in the old layout, so the wait asks for a taller
        // viewport too; otherwise it could end before the new layout is in place.
        return v.view.size() == QSize(500, 420)
               && v.view.viewport()->height() > fullHeight - GridSearchFooter::BarHeight && footerUnderTheCells();
    }));
    EXPECT_EQ(f->geometry().top(), v.view.viewport()->geometry().bottom() + 1);
    const int withFooter = v.view.viewport()->height();
    f->hide();
    EXPECT_TRUE(
        testsupport::waitFor([&] { return v.view.viewport()->height() == withFooter + GridSearchFooter::BarHeight; }));
    EXPECT_EQ(v.view.viewport()->height(), withFooter + GridSearchFooter::BarHeight);
}

TEST(GridSearchFooter, FindNextPreviousAndWrap)
{
    View v(50);
    // setCell takes the column first, then the row, in the same order as the points expected
    // below: the hits are (1, 10) and (2, 40).
    v.grid()->setCell(1, 10, QStringLiteral("needle one"));
    v.grid()->setCell(2, 40, QStringLiteral("a NEEDLE two"));
    GridSearchFooter *f = v.view.searchFooter();
    f->show();
    f->edSearch->setText(QStringLiteral("needle"));

    EXPECT_TRUE(f->findNext());
    EXPECT_EQ(v.current(), QPoint(1, 10));
    EXPECT_TRUE(f->findNext());
    EXPECT_EQ(v.current(), QPoint(2, 40));
    EXPECT_TRUE(f->findNext()) << "wraps to the top";
    EXPECT_EQ(v.current(), QPoint(1, 10));
    EXPECT_TRUE(f->findPrevious()) << "wraps to the bottom";
    EXPECT_EQ(v.current(), QPoint(2, 40));

    // Match case: the box counts only while it is shown.
    f->cbMatchCase->setChecked(true);
    // The box is checked but has not been shown yet, so the query must still ignore case.
    EXPECT_EQ(f->query().caseSensitivity, Qt::CaseInsensitive);
    f->setShowMatchCase(true);
    f->cbMatchCase->setChecked(true);
    EXPECT_EQ(f->query().caseSensitivity, Qt::CaseSensitive);
    // The search goes on from (2, 40) and wraps to (1, 10). The next one passes over "a NEEDLE
    // two", whose case differs, and comes round to the cell it started from, which still counts as
    // found.
    EXPECT_TRUE(f->findNext());
    EXPECT_EQ(v.current(), QPoint(1, 10));
    EXPECT_TRUE(f->findNext()) << "only the lower-case cell matches";
    EXPECT_EQ(v.current(), QPoint(1, 10));
}

// Each search holds what the program gives as its guard (the catalog busy) until it ends.
TEST(GridSearchFooter, ASearchHoldsTheProgramsGuardUntilItEnds)
{
    View v(50);
    GridSearchFooter *f = v.view.searchFooter();
    f->show();
    f->edSearch->setText(QStringLiteral("needle"));
    int made = 0;
    // A weak pointer watches the guard without keeping it alive, so expired() turns true as soon
    // as the footer has let go of its last reference.
    std::weak_ptr<void> held;
    f->setSearchGuard([&] {
        ++made;
        auto guard = std::make_shared<int>(1);
        held = guard;
        // The cast shares ownership with the original pointer, so the weak pointer above follows
        // the very object that the footer holds.
        return std::static_pointer_cast<void>(guard);
    });
    // The fixture writes no "needle", so all three kinds of search here fail. Each must still ask
    // for one guard and release it, which makes three in total.
    EXPECT_FALSE(f->findNext());
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(held.expired());
    EXPECT_FALSE(f->findFromTop());
    EXPECT_FALSE(f->findPrevious());
    EXPECT_EQ(made, 3);
    EXPECT_TRUE(held.expired());
}

TEST(GridSearchFooter, NoMatchColoursTheFieldAndKeepsTheSelection)
{
    View v(20);
    v.view.setCurrentGridCell(0, 5);
    GridSearchFooter *f = v.view.searchFooter();
    f->show();
    // Taken before the first search, to prove later both that a miss changes the colour and that a
    // hit restores exactly this one.
    const QColor normal = f->edSearch->palette().color(QPalette::Base);
    f->edSearch->setText(QStringLiteral("zzz"));
    EXPECT_FALSE(f->findNext());
    EXPECT_TRUE(f->noMatch());
    EXPECT_NE(f->edSearch->palette().color(QPalette::Base), normal);
    EXPECT_EQ(v.current(), QPoint(0, 5));
    f->edSearch->setText(QStringLiteral("r7 c1"));
    EXPECT_TRUE(f->findNext());
    EXPECT_FALSE(f->noMatch());
    EXPECT_EQ(f->edSearch->palette().color(QPalette::Base), normal);
}

TEST(GridSearchFooter, AutoSearchFindsFromTheTopWhileTyping)
{
    View v(30);
    v.view.setCurrentGridCell(0, 25);
    GridSearchFooter *f = v.view.searchFooter();
    f->show();
    f->edSearch->setFocus();
    QTest::keyClicks(f->edSearch, QStringLiteral("r2"));
    EXPECT_EQ(v.current(), QPoint(0, 25)) << "without auto search typing finds nothing";

    f->edSearch->clear();
    f->setAutoSearch(true);
    QTest::keyClicks(f->edSearch, QStringLiteral("r2"));
    // Going on from the current row 25 would have hit "r25 c1" first; landing on row 2 proves that
    // typing searches from the top.
    EXPECT_EQ(v.current(), QPoint(0, 2)) << "from the top, the first cell included";
    // The field now reads "r23 c2", which a single cell contains.
    QTest::keyClicks(f->edSearch, QStringLiteral("3 c2"));
    EXPECT_EQ(v.current(), QPoint(2, 23));

    // Search active column only.
    v.view.setCurrentGridCell(1, 1);
    f->setSearchActiveColumnOnly(true);
    f->edSearch->clear();
    QTest::keyClicks(f->edSearch, QStringLiteral("r9 c"));
    EXPECT_EQ(v.current(), QPoint(1, 9));
}

TEST(GridSearchFooter, HighlightPaintsButNeverChangesTexts)
{
    View v(40);
    const QStringList before = allTexts(v.grid());
    GridSearchFooter *f = v.view.searchFooter();
    f->show();
    f->edSearch->setText(QStringLiteral("r3"));
    f->setHighlighting(true);
    const QAbstractItemModel *m = v.view.model();
    // Model rows 2 and 30 are grid rows 3 and 31, whose texts contain "r3"; model row 4 is "r5 c0"
    // and must have no background at all.
    EXPECT_EQ(m->data(m->index(2, 0), Qt::BackgroundRole).value<QColor>(), StringGridModel::highlightColor());
    EXPECT_EQ(m->data(m->index(30, 1), Qt::BackgroundRole).value<QColor>(), StringGridModel::highlightColor());
    EXPECT_FALSE(m->data(m->index(4, 0), Qt::BackgroundRole).isValid());
    EXPECT_EQ(m->data(m->index(2, 0)).toString(), QStringLiteral("r3 c0"));
    EXPECT_EQ(allTexts(v.grid()), before);

    // Typing follows; switching off or hiding the footer clears the paint.
    f->edSearch->clear();
    QTest::keyClicks(f->edSearch, QStringLiteral("r40"));
    EXPECT_EQ(v.view.gridModel()->highlightText(), QStringLiteral("r40"));
    f->hide();
    EXPECT_TRUE(v.view.gridModel()->highlightText().isEmpty());
    EXPECT_EQ(allTexts(v.grid()), before);
}

TEST(GridSearchFooter, EscapeAndTheCloseButtonHideIt)
{
    View v(5);
    v.view.show();
    GridSearchFooter *f = v.view.searchFooter();
    // The spy has to exist before the first show(), as it records only signals sent after its
    // creation. Two shows and two hides make four, the last carrying false.
    QSignalSpy shown(f, &GridSearchFooter::shownChanged);
    f->show();
    QTest::keyClick(f->edSearch, Qt::Key_Escape);
    EXPECT_FALSE(f->isShown());
    f->show();
    f->btnClose->click();
    EXPECT_FALSE(f->isShown());
    ASSERT_EQ(shown.size(), 4);
    EXPECT_FALSE(shown.last().at(0).toBool());
}

TEST(GridSearchFooter, BoundColumnSearchesThatColumnOnly)
{
    View v(10);
    GridSearchFooter *f = v.view.searchFooter();
    // Row 4 contains "r4" in all three columns, so only the binding explains a hit in column 2
    // rather than 0. The footer is never shown here: findNext() works on a hidden bar too.
    f->setBoundColumn(2);
    f->edSearch->setText(QStringLiteral("r4"));
    EXPECT_TRUE(f->findNext());
    EXPECT_EQ(v.current(), QPoint(2, 4));
}
