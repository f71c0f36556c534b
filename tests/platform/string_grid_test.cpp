#include <gtest/gtest.h>

#include <malloc.h>

#include "platform/allocator.h"
#include "platform/freed_aside.h"
#include "platform/grid_row_removal.h"
#include "platform/string_grid.h"
#include "support/bounded_child.h"
#include "support/peak_memory.h"

#include <QSignalSpy>

#include <algorithm>
#include <functional>
#include <random>

namespace {

// A grid of cols x rows whose cell (c, r) holds "c:r".
void fill(StringGrid &g, int cols, int rows)
{
    g.setColCount(cols);
    g.setRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            g.setCell(c, r, QStringLiteral("%1:%2").arg(c).arg(r));
}

} // namespace

TEST(StringGrid, CountsNeverBelowOne)
{
    StringGrid g;
    EXPECT_EQ(g.rowCount(), 1);
    EXPECT_EQ(g.colCount(), 1);
    g.setRowCount(0);
    g.setColCount(-5);
    EXPECT_EQ(g.rowCount(), 1);
    EXPECT_EQ(g.colCount(), 1);
    g.removeRows(0, 1);
    EXPECT_EQ(g.rowCount(), 1);
}

TEST(StringGrid, CellsSetInAnyOrderAndReplaced)
{
    StringGrid g;
    g.setColCount(5);
    g.setRowCount(3);
    g.setCell(3, 1, QStringLiteral("three"));
    g.setCell(0, 1, QStringLiteral("zero"));
    g.setCell(4, 1, QStringLiteral("four"));
    g.setCell(1, 1, QStringLiteral("one"));
    EXPECT_EQ(g.rowCells(1, 5), (QStringList {"zero", "one", "", "three", "four"}));
    g.setCell(1, 1, QStringLiteral("a much longer one"));
    g.setCell(3, 1, QString());
    g.setCell(0, 1, QStringLiteral("0"));
    EXPECT_EQ(g.rowCells(1, 5), (QStringList {"0", "a much longer one", "", "", "four"}));
    EXPECT_TRUE(g.isCellEmpty(3, 1));
    // Outside the grid: reads give empty text, writes are ignored.
    g.setCell(0, 3, QStringLiteral("x"));
    g.setCell(-1, 0, QStringLiteral("x"));
    EXPECT_EQ(g.cell(0, 3), QString());
    EXPECT_EQ(g.cell(-1, 0), QString());
    // A view of the same row as the new text.
    g.setCell(2, 1, g.cellView(1, 1));
    EXPECT_EQ(g.cell(2, 1), QStringLiteral("a much longer one"));
}

TEST(StringGrid, HiddenColumnsKeepIndexAndCells)
{
    StringGrid g;
    fill(g, 6, 2);
    g.setColWidth(4, 40);
    g.hideColumn(2);
    g.hideColumn(5);
    EXPECT_EQ(g.colCount(), 4);
    EXPECT_EQ(g.hiddenColCount(), 2);
    EXPECT_EQ(g.totalColCount(), 6);
    EXPECT_EQ(g.hiddenColumns(), (QVector<int> {2, 5}));
    EXPECT_EQ(g.columnAtPosition(2), 3);
    EXPECT_EQ(g.columnAtPosition(3), 4);
    EXPECT_EQ(g.columnAtPosition(4), -1);
    EXPECT_EQ(g.positionOfColumn(4), 3);
    EXPECT_EQ(g.positionOfColumn(2), -1);
    EXPECT_EQ(g.cell(2, 1), QStringLiteral("2:1"));
    // Widths follow their column; beyond the shown columns the default width is given.
    EXPECT_EQ(g.colWidth(3), 40);
    EXPECT_EQ(g.colWidth(4), StringGrid::DefaultColWidth);
    g.unhideAllColumns();
    EXPECT_EQ(g.colCount(), 6);
    EXPECT_EQ(g.colWidth(4), 40);
}

TEST(StringGrid, ExtraCellsBeyondTotalMoveWithRows)
{
    StringGrid g;
    fill(g, 3, 4);
    g.setCell(25, 1, QStringLiteral("map1"));
    g.setCell(25, 3, QStringLiteral("map3"));
    g.hideColumn(2);
    g.setRowColor(1, Qt::red);
    g.setCellImage(1, 1, 4);
    g.moveRow(1, 3);
    EXPECT_EQ(g.cell(0, 3), QStringLiteral("0:1"));
    EXPECT_EQ(g.cell(2, 3), QStringLiteral("2:1")); // hidden cell moved too
    EXPECT_EQ(g.cell(25, 3), QStringLiteral("map1"));
    EXPECT_EQ(g.cell(25, 2), QStringLiteral("map3"));
    EXPECT_EQ(g.rowColor(3), QColor(Qt::red));
    EXPECT_EQ(g.cellImage(1, 3), 4);
    EXPECT_FALSE(g.rowColor(1).isValid());
    g.moveRow(3, 1);
    EXPECT_EQ(g.cell(0, 1), QStringLiteral("0:1"));
    g.insertRows(1, 2);
    EXPECT_EQ(g.rowCount(), 6);
    EXPECT_EQ(g.cell(25, 3), QStringLiteral("map1"));
    EXPECT_EQ(g.cell(0, 1), QString());
    g.removeRows(1, 3);
    EXPECT_EQ(g.cell(0, 1), QStringLiteral("0:2"));
    g.swapRows(0, 1);
    EXPECT_EQ(g.cell(0, 0), QStringLiteral("0:2"));
}

TEST(StringGrid, PermuteRowsTakesAbsoluteOrRelativeOrder)
{
    StringGrid g;
    fill(g, 2, 5);
    g.permuteRows(1, {4, 2, 3, 1});
    EXPECT_EQ(g.cell(0, 1), QStringLiteral("0:4"));
    EXPECT_EQ(g.cell(1, 4), QStringLiteral("1:1"));
    g.permuteRows(1, {3, 1, 2, 0}); // relative: undoes it
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(g.cell(0, r), QStringLiteral("0:%1").arg(r));
    g.permuteRows(1, {1, 1, 2, 3}); // no permutation: ignored
    EXPECT_EQ(g.cell(0, 2), QStringLiteral("0:2"));
}

TEST(StringGrid, PermuteRowsInPiecesKeepsTwoGridsInStepAtEveryPiece)
{
    // A grid and its full copy take one order a few rows at a time: at each step both hold their
    // rows in one order, and at the end the order permuteRows gives, colours and row maps along.
    constexpr int rows = 400;
    StringGrid a, b, once;
    for (StringGrid *g : {&a, &b, &once}) {
        fill(*g, 2, rows);
        g->setCell(25, 7, QStringLiteral("map"));
        g->setRowColor(9, QColor(Qt::red));
    }
    QVector<int> order;
    for (int r = 1; r < rows; ++r)
        order << r;
    std::mt19937 random(5);
    std::shuffle(order.begin(), order.end(), random);
    once.permuteRows(1, order);
    QSignalSpy layoutA(&a, &StringGrid::layoutChanged);
    int steps = 0;
    bool inStep = true;
    ASSERT_TRUE(StringGrid::permuteRowsInPieces(
        {&a, &b}, 1, order,
        [&] {
            ++steps;
            for (int r = 0; r < rows; ++r)
                inStep = inStep && a.cell(0, r) == b.cell(0, r);
            return true;
        },
        10));
    EXPECT_TRUE(inStep);
    EXPECT_GE(steps, rows / 10);
    EXPECT_EQ(layoutA.count(), 1);
    for (const StringGrid *g : {&a, &b})
        for (int r = 0; r < rows; ++r) {
            EXPECT_EQ(g->cell(1, r), once.cell(1, r)) << r;
            EXPECT_EQ(g->cell(25, r), once.cell(25, r)) << r;
            EXPECT_EQ(g->rowColor(r), once.rowColor(r)) << r;
        }

    // Stopped at a step: false, the grids still in one order; an order that is no permutation of
    // the rows is ignored.
    steps = 0;
    EXPECT_FALSE(StringGrid::permuteRowsInPieces(
        {&a, &b}, 1, order, [&steps] { return ++steps < 3; }, 10));
    for (int r = 0; r < rows; ++r)
        EXPECT_EQ(a.cell(0, r), b.cell(0, r)) << r;
    const QString before = a.cell(0, 2);
    EXPECT_TRUE(StringGrid::permuteRowsInPieces(
        {&a}, 1, {1, 1, 2}, [] { return true; }, 10));
    EXPECT_TRUE(StringGrid::permuteRowsInPieces(
        {&a}, 1, {3, 2, 0}, [] { return true; }, 10));
    EXPECT_EQ(a.cell(0, 2), before);
}

TEST(StringGrid, ColumnCountChangesKeepOrDropCells)
{
    StringGrid g;
    fill(g, 5, 2);
    g.setCell(25, 1, QStringLiteral("extra"));
    g.setColCount(3);
    EXPECT_EQ(g.cell(3, 1), QString());
    EXPECT_EQ(g.cell(25, 1), QStringLiteral("extra"));
    g.insertColumns(1, 1);
    EXPECT_EQ(g.colCount(), 4);
    EXPECT_EQ(g.rowCells(1, 4), (QStringList {"0:1", "", "1:1", "2:1"}));
    EXPECT_EQ(g.cell(26, 1), QStringLiteral("extra"));
    g.removeColumns(0, 2);
    EXPECT_EQ(g.colCount(), 2);
    EXPECT_EQ(g.rowCells(1, 2), (QStringList {"1:1", "2:1"}));
}

TEST(StringGrid, SignalsAreBatchedInUpdate)
{
    StringGrid g;
    g.setColCount(3);
    g.setRowCount(3);
    QSignalSpy cells(&g, &StringGrid::cellsChanged);
    QSignalSpy layout(&g, &StringGrid::layoutChanged);
    g.setCell(2, 1, QStringLiteral("x"));
    ASSERT_EQ(cells.size(), 1);
    EXPECT_EQ(cells[0][0].toRect(), QRect(2, 1, 1, 1));
    g.setCell(2, 1, QStringLiteral("x")); // unchanged: no signal
    EXPECT_EQ(cells.size(), 1);
    g.beginUpdate();
    g.setRowCount(1000);
    for (int r = 0; r < 1000; ++r)
        g.setCell(0, r, QStringLiteral("y"));
    g.endUpdate();
    EXPECT_EQ(cells.size(), 1);
    EXPECT_EQ(layout.size(), 1);
}

TEST(StringGrid, HoldsAHundredThousandRows)
{
    StringGrid g;
    g.setColCount(25);
    g.setRowCount(100001);
    g.beginUpdate();
    for (int r = 0; r < g.rowCount(); ++r)
        for (int c = 0; c < 25; ++c)
            g.setCell(c, r, QStringLiteral("text"));
    g.endUpdate();
    g.removeRows(1, 1);
    EXPECT_EQ(g.rowCount(), 100000);
    EXPECT_EQ(g.cell(24, 99999), QStringLiteral("text"));
}

TEST(StringGrid, CopyRowFromGivesOneRowTheOtherGridsCellsAndAppendingLeavesTheSourceAlone)
{
    StringGrid from, to;
    from.setRowCount(3);
    from.setCell(0, 1, QStringLiteral("a"));
    from.setCell(2, 1, QStringLiteral("ccc"));
    from.setCell(5, 2, QStringLiteral("beyond"));
    to.setRowCount(3);
    to.setCell(1, 2, QStringLiteral("old"));

    to.copyRowFrom(from, 1, 2, 4);
    EXPECT_EQ(to.rowCells(2, 4), (QStringList {"a", "", "ccc", ""}));
    to.loadCell(7, 2, QStringLiteral("7"));
    EXPECT_EQ(to.cell(7, 2), QStringLiteral("7"));
    EXPECT_EQ(to.cell(2, 2), QStringLiteral("ccc"));
    EXPECT_TRUE(from.isCellEmpty(7, 1));
    EXPECT_EQ(from.cell(2, 1), QStringLiteral("ccc"));

    // A row with cells beyond the copied columns is copied cell by cell; those cells stay.
    to.copyRowFrom(from, 2, 1, 4);
    EXPECT_EQ(to.rowCells(1, 6), (QStringList {"", "", "", "", "", ""}));
    to.setCell(6, 1, QStringLiteral("mine"));
    to.copyRowFrom(from, 1, 1, 4);
    EXPECT_EQ(to.rowCells(1, 7), (QStringList {"a", "", "ccc", "", "", "", "mine"}));
}

// The room made for a copy of rows (reserveForCopyOfRows) leaves their cells as they were, and the
// copy then asks no memory: in a child process whose address space is bounded to what it holds and a
// mebibyte, 100,000 rows of one cell (some of them a view's rows, their row map in their tails) take
// 25 cells each, the view's rows keeping their row map. A row of either grid with cells right of the
// columns other than such a row map is no plain copy.
TEST(StringGrid, ACopyIntoRowsMadeRoomForAsksNoMemory)
{
    {
        StringGrid from, to;
        from.setRowCount(2);
        to.setRowCount(2);
        from.setCell(30, 1, QStringLiteral("beyond"));
        EXPECT_FALSE(to.reserveForCopyOfRows(from, 25, 0, 2));
        EXPECT_TRUE(from.reserveForCopyOfRows(to, 25, 0, 1));
        to.setCell(27, 1, QStringLiteral("beyond"));
        EXPECT_FALSE(to.reserveForCopyOfRows(from, 25, 0, 1) && to.reserveForCopyOfRows(from, 25, 1, 2));
    }
    if (!testsupport::inBoundedChild())
        return testsupport::runTestInBoundedChild();
    constexpr int rows = 100000, columns = 25;
    StringGrid from, full, to;
    for (StringGrid *grid : {&from, &full, &to}) {
        grid->setColCount(columns);
        grid->setRowCount(rows);
    }
    QString letters[columns];
    QStringView texts[columns];
    int cols[columns];
    for (int c = 0; c < columns; ++c) {
        letters[c] = QString(QChar(u'a' + c));
        texts[c] = letters[c];
        cols[c] = c;
    }
    // Rows 0 .. 9,999: a view of every tenth row of full; the others one cell of their own.
    QVector<int> viewRows;
    for (int r = 0; r < rows; ++r) {
        from.loadRowCells(r, cols, texts, columns);
        full.loadCell(0, r, QStringLiteral("old %1").arg(r));
        if (r % 10 == 0)
            viewRows.append(r);
    }
    to.setRowsFrom(full, viewRows.constData(), int(viewRows.size()), 0, columns, columns);
    for (int r = int(viewRows.size()); r < rows; ++r)
        to.loadCell(0, r, QStringLiteral("old %1").arg(r));
    ASSERT_EQ(to.cell(columns, 1), QStringLiteral("10"));
    ASSERT_TRUE(to.reserveForCopyOfRows(from, columns, 0, rows));
    EXPECT_EQ(to.cell(0, 1), QStringLiteral("old 10"));
    EXPECT_EQ(to.cell(0, 50000), QStringLiteral("old 50000"));
    EXPECT_EQ(to.cell(1, 50000), QString());

    testsupport::boundAddressSpace(qint64(1) << 20);
    EXPECT_TRUE(to.copyCellsOfRows(from, columns, 0, rows));
    for (int r : {0, 1, 9999, 50000, 99999})
        EXPECT_EQ(to.rowCells(r, columns), from.rowCells(r, columns)) << r;
    EXPECT_EQ(to.cell(columns, 1), QStringLiteral("10"));
    EXPECT_EQ(to.cell(columns, 50000), QString());
}

TEST(StringGrid, RowsTakenOverMoveWithoutCopyingTheirText)
{
    // As an import takes its rows: they change grids with their colours and images, their texts
    // where they were (no copy), cells and images right of the columns taken dropped; the old rows
    // are given up and the source keeps one empty row.
    StringGrid from, to;
    from.setRowCount(3);
    from.setCell(0, 1, QStringLiteral("a"));
    from.setCell(2, 1, QStringLiteral("ccc"));
    from.setCell(5, 1, QStringLiteral("beyond"));
    from.setCell(7, 2, QStringLiteral("only beyond"));
    from.setRowColor(2, Qt::yellow);
    from.setCellImage(1, 1, 3);
    from.setCellImage(6, 1, 4);
    const QChar *text = from.cellView(0, 1).data();
    to.setRowCount(5);
    to.setCell(1, 4, QStringLiteral("old"));
    to.setRowColor(3, Qt::red);
    int layouts = 0;
    QObject::connect(&to, &StringGrid::layoutChanged, [&layouts] { ++layouts; });

    to.exchangeRowsWith(from);
    to.dropCellsRightOf(4, 0, to.rowCount());
    FreeRowsAside(from.releaseRows());
    EXPECT_EQ(layouts, 1);
    ASSERT_EQ(to.rowCount(), 3);
    EXPECT_EQ(to.rowCells(1, 8), (QStringList {"a", "", "ccc", "", "", "", "", ""}));
    EXPECT_EQ(to.cellView(0, 1).data(), text);
    EXPECT_EQ(to.rowCells(2, 8), QStringList(8, QString()));
    EXPECT_EQ(to.rowColor(2), QColor(Qt::yellow));
    EXPECT_FALSE(to.rowColor(1).isValid());
    EXPECT_EQ(to.cellImage(1, 1), 3);
    EXPECT_EQ(to.cellImage(6, 1), -1);
    EXPECT_EQ(from.rowCount(), 1);
    EXPECT_TRUE(from.isCellEmpty(0, 0));
}

TEST(StringGrid, CellsLoadedAfterASharedTextReadAndEditLikeAnyOther)
{
    StringGrid from, to;
    from.setRowCount(2);
    from.setCell(0, 1, QStringLiteral("a"));
    from.setCell(2, 1, QStringLiteral("ccc"));
    to.setRowCount(3);
    to.setCell(1, 1, QStringLiteral("old"));
    to.setRowColor(1, Qt::red);

    // Each step edits row 1 (a copy of from's row 1 with cells loaded after it), then the row is
    // read whole; from's row never changes.
    struct Step {
        const char *what;
        std::function<void()> edit;
        QStringList cells; // columns 0 to 7
    } steps[] = {
        {"made over", [&] { to.setRowFrom(from, 1, 1, 4); }, {"a", "", "ccc", "", "", "", "", ""}},
        {"loaded after",
         [&] {
             to.loadCell(5, 1, u"55");
             to.loadCell(7, 1, u"7");
         },
         {"a", "", "ccc", "", "", "55", "", "7"}},
        {"a loaded cell replaced",
         [&] { to.setCell(5, 1, QStringLiteral("five")); },
         {"a", "", "ccc", "", "", "five", "", "7"}},
        {"a cell put between",
         [&] { to.setCell(6, 1, QStringLiteral("6")); },
         {"a", "", "ccc", "", "", "five", "6", "7"}},
        {"a cell put at the join",
         [&] { to.setCell(4, 1, QStringLiteral("4")); },
         {"a", "", "ccc", "", "4", "five", "6", "7"}},
        {"a loaded cell emptied", [&] { to.setCell(7, 1, QString()); }, {"a", "", "ccc", "", "4", "five", "6", ""}},
        {"a copied cell edited",
         [&] { to.setCell(2, 1, QStringLiteral("c")); },
         {"a", "", "c", "", "4", "five", "6", ""}},
        {"made over again",
         [&] {
             to.setRowFrom(from, 1, 1, 4);
             to.loadCell(7, 1, u"x");
         },
         {"a", "", "ccc", "", "", "", "", "x"}},
        // Copying columns 0 to 3 leaves the cells loaded after them where they are.
        {"copied over from a shorter row", [&] { to.copyRowFrom(from, 0, 1, 4); }, {"", "", "", "", "", "", "", "x"}},
        {"copied back", [&] { to.copyRowFrom(from, 1, 1, 4); }, {"a", "", "ccc", "", "", "", "", "x"}},
        {"a cell set from its own text",
         [&] { to.setCell(3, 1, to.cellView(7, 1)); },
         {"a", "", "ccc", "x", "", "", "", "x"}},
        {"moved",
         [&] {
             to.moveRow(1, 2);
             to.moveRow(2, 1);
         },
         {"a", "", "ccc", "x", "", "", "", "x"}},
        {"emptied", [&] { to.clearRow(1); }, {"", "", "", "", "", "", "", ""}},
    };
    const QVector<int> columns {0, 1, 2, 3, 4, 5, 6, 7};
    for (const Step &s : steps) {
        s.edit();
        EXPECT_EQ(to.rowCells(1, 8), s.cells) << s.what;
        QStringView views[8];
        to.rowViews(1, columns, views);
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(views[c], s.cells[c]) << s.what << " (one walk), column " << c;
        EXPECT_EQ(from.rowCells(1, 8), (QStringList {"a", "", "ccc", "", "", "", "", ""})) << s.what;
    }
    to.setRowColor(2, Qt::red);
    to.setRowFrom(from, 1, 2, 4);
    EXPECT_FALSE(to.rowColor(2).isValid());
}

// A view of many rows made at once (on several threads) is the view made row by row; putting the
// full rows back keeps each row's map, and neither changes the full grid.
TEST(StringGrid, ViewOfManyRowsMadeAtOnceEqualsOneMadeRowByRow)
{
    constexpr int rows = 40000, columns = 4, mapCol = 6;
    StringGrid full, atOnce, byRow;
    full.setColCount(columns);
    full.setRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if ((r + c) % 3 != 0)
                full.setCell(c, r, QStringLiteral("%1:%2").arg(r).arg(QString(c + 1, QLatin1Char('x'))));
    full.setCell(5, 7, QStringLiteral("beyond the columns")); // copied cell by cell
    std::vector<int> picked;
    for (int r = rows - 1; r > 0; r -= 2)
        picked.push_back(r);
    picked.push_back(7);
    picked.push_back(rows + 5); // no such row: skipped
    const int count = int(picked.size());
    for (StringGrid *g : {&atOnce, &byRow}) {
        g->setColCount(columns);
        g->setRowCount(rows); // the rows before are made over
        for (int r = 1; r < rows; r += 5) {
            g->setCell(1, r, QStringLiteral("before"));
            g->setCell(mapCol + 1, r, QStringLiteral("gone"));
        }
        g->setRowCount(count + 1);
    }
    atOnce.setRowsFrom(full, picked.data(), count, 1, columns, mapCol);
    for (int i = 0; i < count; ++i) {
        byRow.setRowFrom(full, picked[size_t(i)], i + 1, columns);
        if (picked[size_t(i)] < rows)
            byRow.loadCell(mapCol, i + 1, QString::number(picked[size_t(i)]));
    }
    const auto sameRows = [&](const StringGrid &a, const StringGrid &b, int width, const char *what) {
        for (int r = 1; r < a.rowCount(); ++r)
            ASSERT_EQ(a.rowCells(r, width), b.rowCells(r, width)) << what << ", row " << r;
    };
    for (int r = 1; r <= count; r += 7) // a second cell after the map
        for (StringGrid *g : {&atOnce, &byRow})
            g->loadCell(mapCol + 1, r, u"second");
    sameRows(atOnce, byRow, mapCol + 2, "made");
    EXPECT_EQ(atOnce.cell(mapCol, 1), QString::number(rows - 1));
    EXPECT_EQ(atOnce.cell(5, count - 1), QString()); // the cell beyond the columns is not copied

    // The full rows put back over the view: columns 0 to 3 are the full grid's, the map stays.
    const QStringList fullRow1 = full.rowCells(1, columns);
    atOnce.copyCellsFrom(full, columns);
    for (int r = 0; r < rows; ++r)
        ASSERT_EQ(atOnce.rowCells(r, columns), full.rowCells(r, columns)) << "put back, row " << r;
    for (int r = 1; r <= count; ++r)
        ASSERT_EQ(atOnce.rowCells(r, mapCol + 2).mid(columns), byRow.rowCells(r, mapCol + 2).mid(columns))
            << "put back, row " << r;
    EXPECT_EQ(atOnce.cell(mapCol, 1), QString::number(rows - 1));
    EXPECT_EQ(atOnce.cell(mapCol + 1, 1), QStringLiteral("second"));
    EXPECT_EQ(atOnce.cell(mapCol, count + 1), QString());
    atOnce.setCell(0, 1, QStringLiteral("edited"));
    EXPECT_EQ(atOnce.cell(mapCol, 1), QString::number(rows - 1));
    EXPECT_EQ(atOnce.cell(mapCol + 1, 1), QStringLiteral("second"));
    EXPECT_EQ(full.rowCells(1, columns), fullRow1);
}

// The images of one column over a long range are set on a few threads at once, each row as
// setCellImage sets it; a value below -1 keeps the image; one change notice, none when nothing changed.
TEST(StringGrid, CellImagesOfManyRowsAreSetAtOnceWithOneNotice)
{
    StringGrid g;
    const int rows = 40000; // several parts
    g.setColCount(2);
    g.setRowCount(rows);
    for (int r = 0; r < rows; ++r)
        if (r % 3)
            g.setCell(1, r, QString::number(r % 7));
    g.setCellImage(1, 10, 4); // "3": the value below -1 keeps it
    g.setCellImage(1, 30, 1); // empty: none
    const auto image = [](QStringView text) { return text.isEmpty() ? -1 : text == u"3" ? -2 : text.toInt(); };
    QSignalSpy notices(&g, &StringGrid::cellsChanged);
    g.setCellImagesOfRows(1, 1, rows, image);
    EXPECT_EQ(notices.count(), 1);
    EXPECT_EQ(g.cellImage(1, 0), -1); // before the range
    EXPECT_EQ(g.cellImage(1, 10), 4);
    EXPECT_EQ(g.cellImage(1, 30), -1);
    for (int r = 1; r < rows; ++r) {
        if (r % 3 && r % 7 != 3) {
            ASSERT_EQ(g.cellImage(1, r), r % 7) << r;
        }
    }
    g.setCellImagesOfRows(1, 1, rows, image);
    EXPECT_EQ(notices.count(), 1);
}

// The rows from a row on are given away whole (to be freed aside); the rows before keep their
// places, cells, colours and images; one layout notice, none when no row went.
TEST(StringGrid, RowsFromARowOnAreGivenAwayWhole)
{
    StringGrid g;
    fill(g, 3, 7);
    g.setRowColor(1, Qt::red);
    g.setCellImage(2, 1, 3);
    QSignalSpy layouts(&g, &StringGrid::layoutChanged);
    StringGrid::Rows gone = g.releaseRowsFrom(2);
    EXPECT_GE(gone.size(), 5); // with the emptied places of the rows kept
    EXPECT_EQ(layouts.count(), 1);
    ASSERT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.cell(1, 0), QStringLiteral("1:0"));
    EXPECT_EQ(g.cell(2, 1), QStringLiteral("2:1"));
    EXPECT_EQ(g.rowColor(1), QColor(Qt::red));
    EXPECT_EQ(g.cellImage(2, 1), 3);
    EXPECT_EQ(g.releaseRowsFrom(2).size(), 0);
    EXPECT_EQ(layouts.count(), 1);
    FreeRowsAside(std::move(gone));
    g.setRowCount(3);
    EXPECT_TRUE(g.isCellEmpty(0, 2));
}

TEST(StringGrid, ALongListChangesLengthInStepsKeepingItsRows)
{
    // Lengths reached by steps of 10 rows: far longer and far shorter (a list made aside, the rows
    // kept moved into it), a few rows more or fewer (at once). The rows kept keep their texts (not
    // copied), colours and images; the rows added are empty; one layout notice each.
    struct Case {
        int from, to;
    };
    for (const Case c : {Case {40, 400}, Case {400, 40}, Case {400, 395}, Case {400, 27}, Case {30, 35}, Case {300, 2},
                         Case {300, 1}, Case {25, 25}}) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        StringGrid g;
        fill(g, 3, c.from);
        g.loadCell(30, c.from - 1, QStringLiteral("extra"));
        g.setRowColor(1, Qt::red);
        g.setCellImage(2, c.from - 1, 4);
        std::vector<const QChar *> texts;
        for (int r = 0; r < c.from; ++r)
            texts.push_back(g.cellView(1, r).data());
        QSignalSpy layouts(&g, &StringGrid::layoutChanged);
        int steps = 0;
        g.setRowCountInSteps(
            c.to,
            [&] {
                ++steps;
                EXPECT_EQ(g.rowCount(), c.from); // the rows take their new place at the end
            },
            FreedRowsMemory::KeptForReuse, 10);
        ASSERT_EQ(g.rowCount(), c.to);
        EXPECT_EQ(layouts.count(), c.from == c.to ? 0 : 1);
        for (int r = 0; r < c.to; ++r) {
            if (r < c.from) {
                EXPECT_EQ(g.cell(0, r), QStringLiteral("0:%1").arg(r));
                EXPECT_EQ(g.cellView(1, r).data(), texts[size_t(r)]) << r;
            } else {
                EXPECT_TRUE(g.isCellEmpty(0, r)) << r;
                EXPECT_EQ(g.cellImage(2, r), -1);
            }
        }
        if (c.to > 1) {
            EXPECT_EQ(g.rowColor(1), QColor(Qt::red));
        }
        if (c.to >= c.from) {
            EXPECT_EQ(g.cell(30, c.from - 1), QStringLiteral("extra"));
            EXPECT_EQ(g.cellImage(2, c.from - 1), 4);
        }
        g.setRowCount(c.to + 1);
        EXPECT_TRUE(g.isCellEmpty(0, c.to));
        EXPECT_EQ(g.cellImage(2, c.to), -1);
    }
    WaitForFreedAside();
}

TEST(StringGrid, RowColourAndCellImagesAreKeptApart)
{
    StringGrid g;
    fill(g, 2, 3);
    g.setRowColor(1, Qt::blue);
    g.setCellImage(0, 1, 2);
    g.setCellImage(0, 1, -1); // the last image goes: the colour stays
    EXPECT_EQ(g.rowColor(1), QColor(Qt::blue));
    g.setCellImage(1, 2, 5);
    g.setRowColor(2, Qt::green);
    g.clearCellImages();
    EXPECT_EQ(g.rowColor(2), QColor(Qt::green));
    g.setCellImage(1, 2, 6);
    g.clearRowColors();
    EXPECT_FALSE(g.rowColor(1).isValid());
    EXPECT_EQ(g.cellImage(1, 2), 6);
    // Setting a row's colour to what it is, or no colour to a row without one, tells nobody.
    g.setRowColor(1, Qt::red);
    int notices = 0;
    QObject::connect(&g, &StringGrid::cellsChanged, [&] { ++notices; });
    g.setRowColor(1, Qt::red);
    g.setRowColor(2, QColor());
    EXPECT_EQ(notices, 0);
    g.setRowColor(1, QColor());
    EXPECT_EQ(notices, 1);
}

TEST(StringGrid, ForEachInColumnVisitsTheRowsInOrderAsCellViewGivesThem)
{
    StringGrid g;
    fill(g, 3, 40);
    g.setCell(1, 7, QString());
    g.setCell(1, 30, QStringLiteral("other"));
    struct Case {
        int from, to;
        int first, count;
    } cases[] = {{1, 40, 1, 39}, {0, 5, 0, 5}, {-3, 2, 0, 2}, {35, 100, 35, 5}, {20, 20, 0, 0}, {9, 3, 0, 0}};
    for (const Case &c : cases) {
        QVector<int> rows;
        g.forEachInColumn(1, c.from, c.to, [&](int r, QStringView text) {
            rows << r;
            EXPECT_EQ(text, g.cellView(1, r)) << r;
        });
        ASSERT_EQ(rows.size(), c.count) << c.from << ".." << c.to;
        for (int i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i], c.first + i);
    }
}

// A long text loaded a piece at a time: the cell holds the whole text, in a fresh row, after a
// text shared with another row, and in a cell left of the row's last; between() runs before every
// further piece, and false from it stops the loading there.
TEST(StringGrid, ACellLoadedInPiecesHoldsTheWholeText)
{
    StringGrid from, g;
    from.setColCount(4);
    from.setRowCount(2);
    from.setCell(0, 1, QStringLiteral("shared"));
    g.setColCount(4);
    g.setRowCount(3);
    g.setRowFrom(from, 1, 1, 4);
    g.loadCell(3, 2, u"last");
    const QString text = QStringLiteral("0123456789");
    const struct {
        int col, row;
        QStringList cells; // columns 0 to 3
    } cases[] = {
        {1, 0, {"", text, "", ""}},
        {2, 1, {"shared", "", text, ""}},
        {1, 2, {"", text, "", "last"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        int betweens = 0;
        EXPECT_TRUE(LoadCellInPieces(g, c.col, c.row, text, 3, [&] { return ++betweens > 0; }));
        EXPECT_EQ(betweens, 3);
        EXPECT_EQ(g.rowCells(c.row, 4), c.cells);
    }
    EXPECT_EQ(from.cell(0, 1), QStringLiteral("shared"));
    EXPECT_EQ(from.cell(2, 1), QString());

    int betweens = 0;
    EXPECT_FALSE(LoadCellInPieces(g, 3, 0, text, 4, [&] { return ++betweens < 2; }));
    EXPECT_EQ(g.cell(3, 0), QStringLiteral("01234567"));
    // Each piece in the form asked for.
    EXPECT_TRUE(LoadCellInPieces(
        g, 0, 0, text, 4, [] { return true; }, [](QStringView part) { return part.toString().toUpper() + u'|'; }));
    EXPECT_EQ(g.cell(0, 0), QStringLiteral("0123|4567|89|"));
}

// A row loaded whole whose text is too long for a block the allocator packs among others (on
// jemalloc, 14 KiB) goes in two blocks that it packs when a cell boundary parts it so, and reads,
// edits, moves and copies like any other row; a shorter one, or one that no boundary parts so, stays
// in one block.
TEST(StringGrid, ALongRowLoadedWholeGoesInTwoBlocksTheAllocatorPacks)
{
    const qsizetype packed = LargestPackedBlock() / 2 - 32; // characters a packed block surely holds
    const bool parts = packed > 0;
    const QString number = QStringLiteral("17"), length = QStringLiteral("3:25");
    const QString half(std::max<qsizetype>(packed - 8, 100), u't'), path(std::max<qsizetype>(packed - 8, 100), u'p');
    const QString whole(2 * std::max<qsizetype>(packed, 100), u'w');
    const struct {
        const char *what;
        QList<QString> texts; // columns 0 to 3
        int secondBlockAt;    // the first cell of the second block, or -1
    } cases[] = {
        {"a playlist row of a long title and path", {number, half, length, path}, parts ? 3 : -1},
        {"two long cells", {QString(), half, QString(), path}, parts ? 3 : -1},
        {"short cells", {number, QStringLiteral("title"), length, QStringLiteral("/a.mp3")}, -1},
        {"one cell longer than a block", {number, whole, length, QString()}, -1},
        {"too long for two blocks", {number, whole, length, path}, -1},
    };
    const int columns[] = {0, 1, 2, 3};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        StringGrid g;
        g.setColCount(5);
        g.setRowCount(3);
        const QStringView texts[] = {c.texts[0], c.texts[1], c.texts[2], c.texts[3]};
        g.loadRowCells(1, columns, texts, 4);
        QStringList cells(c.texts.begin(), c.texts.end());
        cells << QString();
        EXPECT_EQ(g.rowCells(1, 5), cells);
        // A cell begins where the one before it ends but at the start of the second block.
        const QChar *end = nullptr;
        int secondBlockAt = -1;
        for (int col = 0; col < 4; ++col) {
            const QStringView cell = g.cellView(col, 1);
            if (cell.isEmpty())
                continue;
            if (end && cell.data() != end)
                secondBlockAt = col;
            end = cell.data() + cell.size();
        }
        EXPECT_EQ(secondBlockAt, c.secondBlockAt);

        // Read in one walk, moved, copied to another grid, and its cells of either block edited.
        const QVector<int> all {0, 1, 2, 3, 4};
        QStringView views[5];
        g.rowViews(1, all, views);
        for (int col = 0; col < 5; ++col)
            EXPECT_EQ(views[col], cells[col]) << "column " << col;
        g.moveRow(1, 2);
        EXPECT_EQ(g.rowCells(2, 5), cells);
        StringGrid copy;
        copy.setColCount(5);
        copy.setRowCount(2);
        copy.copyRowFrom(g, 2, 1, 5);
        EXPECT_EQ(copy.rowCells(1, 5), cells);
        g.setCell(4, 2, QStringLiteral("after"));
        cells[4] = QStringLiteral("after");
        EXPECT_EQ(g.rowCells(2, 5), cells);
        g.setCell(3, 2, QStringLiteral("/b.mp3"));
        cells[3] = QStringLiteral("/b.mp3");
        EXPECT_EQ(g.rowCells(2, 5), cells);
        g.setCell(0, 2, QStringLiteral("18"));
        cells[0] = QStringLiteral("18");
        EXPECT_EQ(g.rowCells(2, 5), cells);
        EXPECT_EQ(copy.rowCells(1, 5), QStringList(c.texts.begin(), c.texts.end()) << QString());
    }
}

// Cells loaded after a long one at the row's end, short or long themselves (room made for them
// or not): the long text stays where it is (it is not copied), and every cell reads back, also
// after a squeeze and after an edit of the row.
TEST(StringGrid, CellsLoadedAfterALongOneLeaveItInPlace)
{
    const QString longText(StringGrid::CharsPerPiece + 5, u'a');
    const QString second(StringGrid::CharsPerPiece + 7, u'b');
    const struct {
        bool reserve; // room made for the second long cell first
    } cases[] = {{false}, {true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reserve);
        StringGrid g;
        g.setColCount(5);
        g.setRowCount(2);
        g.loadCell(0, 1, u"1");
        g.reserveForCells(1, longText.size());
        g.loadCell(1, 1, longText);
        const QChar *at = g.cellView(1, 1).data();
        g.loadCell(2, 1, u"0:00");
        if (c.reserve)
            g.reserveForCells(1, second.size());
        g.loadCell(3, 1, QStringView(second).first(10));
        g.appendToCell(3, 1, QStringView(second).sliced(10));
        g.loadCell(4, 1, u"end");
        g.squeezeRow(1);
        EXPECT_EQ(g.cellView(1, 1).data(), at);
        EXPECT_EQ(g.rowCells(1, 5), QStringList({"1", longText, "0:00", second, "end"}));
        g.setCell(0, 1, QStringLiteral("12"));
        g.setCell(3, 1, QStringLiteral("x"));
        EXPECT_EQ(g.rowCells(1, 5), QStringList({"12", longText, "0:00", "x", "end"}));
    }
}

TEST(StringGrid, ALongListIsMadeCopiedAndGivenUpAPieceAtATime)
{
    // Rows made a piece at a time, a step between two pieces; a step that says stop leaves the rows
    // of the pieces made.
    constexpr int piece = StringGrid::RowsPerPiece;
    StringGrid from;
    int steps = 0;
    EXPECT_FALSE(SetRowCountInPieces(from, 2 * piece + 3, [&steps] { return ++steps < 1; }));
    EXPECT_EQ(from.rowCount(), 1 + piece);
    steps = 0;
    EXPECT_TRUE(SetRowCountInPieces(from, 2 * piece + 3, [&steps] { return ++steps > 0; }));
    EXPECT_EQ(from.rowCount(), 2 * piece + 3);
    EXPECT_EQ(steps, 1);
    for (int r = 0; r < from.rowCount(); r += 1000)
        from.setCell(r % 3, r, QStringLiteral("row %1").arg(r));
    from.setCellImage(1, 2000, 4);

    // The copy: its rows and cells in pieces, the texts shared, one change notice.
    StringGrid copy;
    int notices = 0;
    QObject::connect(&copy, &StringGrid::cellsChanged, [&notices] { ++notices; });
    steps = 0;
    ASSERT_TRUE(CopyCellsInPieces(copy, from, 3, [&steps] { return ++steps > 0; }));
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(notices, 1);
    ASSERT_EQ(copy.rowCount(), from.rowCount());
    for (int r = 0; r < from.rowCount(); r += 1000)
        EXPECT_EQ(copy.cellView(r % 3, r).data(), from.cellView(r % 3, r).data()) << r;
    EXPECT_EQ(copy.cellImage(1, 2000), -1);
    StringGrid stopped;
    steps = 0;
    EXPECT_FALSE(CopyCellsInPieces(stopped, from, 3, [&steps] { return ++steps < 3; }));

    // Taken over whole: the rows change grids with their images, nothing copied; the rows given up
    // are freed aside.
    StringGrid to;
    to.setCell(0, 0, QStringLiteral("old"));
    const QChar *text = from.cellView(0, 3000).data();
    to.exchangeRowsWith(from);
    EXPECT_EQ(to.rowCount(), 2 * piece + 3);
    EXPECT_EQ(to.cellView(0, 3000).data(), text);
    EXPECT_EQ(to.cellImage(1, 2000), 4);
    EXPECT_EQ(from.cell(0, 0), QStringLiteral("old"));
    FreeRowsAside(copy.releaseRows());
    FreeRowsAside(to.releaseRows());
    EXPECT_EQ(to.rowCount(), 1);
    EXPECT_TRUE(to.isCellEmpty(0, 0));
    WaitForFreedAside();

    // Shrunk a piece at a time as well.
    steps = 0;
    StringGrid many;
    many.setRowCount(2 * piece + 3);
    EXPECT_TRUE(SetRowCountInPieces(many, 2, [&steps] { return ++steps > 0; }));
    EXPECT_EQ(many.rowCount(), 2);
    EXPECT_EQ(steps, 2);
}

TEST(StringGrid, ALongListFreedAsideGivesItsMemoryBack)
{
    // A long list whose memory lies below blocks made after it (as a reading's rows are made while
    // the catalog they replace stands), freed aside: its memory goes back to the system, where the
    // allocator would keep it for the process.
    constexpr int count = 4 * StringGrid::RowsPerPiece;
    const auto fill = [](StringGrid &grid) {
        grid.setColCount(3);
        grid.setRowCount(count);
        for (int r = 0; r < count; ++r)
            grid.setCell(r % 3, r, QStringLiteral("A row's text of forty characters, %1").arg(r, 6));
    };
    StringGrid given, after;
    const testsupport::MemoryUse use = testsupport::memoryUse([&] {
        fill(given);
        fill(after);
        FreeRowsAside(given.releaseRows());
        WaitForFreedAside();
    });
    if (!use.told)
        GTEST_SKIP() << "the memory used is not told (by the system, or under a sanitizer)";
    EXPECT_LT(double(use.residentKept), 0.7 * double(use.peakGrowth))
        << "kept " << use.residentKept << " of a peak of " << use.peakGrowth << " bytes";
    EXPECT_EQ(after.cell(2, 5), QStringLiteral("A row's text of forty characters,      5"));
}

// A long list of small blocks freed aside and kept for reuse: its blocks are merged on the freeing
// thread as it goes, so that the next large allocation of the user interface finds no millions of
// small freed blocks left to merge first.
TEST(StringGrid, ALongListKeptForReuseLeavesNoSmallBlocksToMerge)
{
    constexpr int count = 4 * StringGrid::RowsPerPiece;
    StringGrid given, after;
    for (StringGrid *grid : {&given, &after}) {
        grid->setColCount(3);
        grid->setRowCount(count);
        for (int r = 0; r < count; ++r)
            grid->setCell(r % 3, r, QStringLiteral("%1").arg(r % 1000));
    }
    FreeRowsAside(given.releaseRows(), FreedRowsMemory::KeptForReuse);
    WaitForFreedAside();
    // The small freed blocks the allocator holds unmerged (its "fast" bins).
    EXPECT_LT(mallinfo2().fsmblks, size_t(1) << 20);
    EXPECT_EQ(after.cell(2, 5), QStringLiteral("5"));
}

TEST(StringGrid, AnySetOfRowsIsRemovedAPieceAtATimeKeepingTheOrderOfTheRest)
{
    // A grid of a few pieces of rows: every row but the last, the first, a range in the middle,
    // every third row. The grid holds every row between two pieces; the rows that stay keep their
    // order with their colours, images and extra cells; the rows removed are freed aside.
    constexpr int piece = StringGrid::RowsPerPiece;
    const int count = 2 * piece + 10;
    const auto removedBy = std::vector<std::function<bool(int)>> {
        [count](int r) { return r < count - 1; },
        [](int r) { return r == 1; },
        [](int r) { return r >= piece / 2 && r < piece + piece / 2; },
        [](int r) { return r % 3 == 0; },
    };
    for (size_t k = 0; k < removedBy.size(); ++k) {
        SCOPED_TRACE(k);
        StringGrid g;
        g.setRowCount(count);
        std::vector<char> gone(size_t(count), 0);
        QStringList expected;
        for (int r = 0; r < count; ++r) {
            g.loadCell(0, r, QString::number(r));
            g.loadCell(30, r, QStringLiteral("x%1").arg(r));
            gone[size_t(r)] = r > 0 && removedBy[k](r);
            if (!gone[size_t(r)])
                expected << QString::number(r);
        }
        g.setRowColor(count - 1, Qt::red);
        g.setCellImage(2, count - 1, 3);
        int layouts = 0, steps = 0, whole = 0;
        QObject::connect(&g, &StringGrid::layoutChanged, [&layouts] { ++layouts; });
        const int removed = RemoveRowsInPieces(g, gone, [&] {
            ++steps;
            qint64 sum = 0;
            for (int r = 0; r < g.rowCount(); ++r)
                sum += g.cellView(0, r).toInt();
            whole += g.rowCount() == count && sum == qint64(count) * (count - 1) / 2;
        });
        EXPECT_EQ(removed, count - expected.size());
        EXPECT_GE(steps, 2);
        EXPECT_GE(whole, 1);
        EXPECT_EQ(layouts, 1);
        QStringList kept;
        for (int r = 0; r < g.rowCount(); ++r) {
            kept << g.cell(0, r);
            EXPECT_EQ(g.cell(30, r), QStringLiteral("x") + kept.last());
        }
        EXPECT_EQ(kept, expected);
        EXPECT_EQ(g.rowColor(g.rowCount() - 1), QColor(Qt::red));
        EXPECT_EQ(g.cellImage(2, g.rowCount() - 1), 3);
        // Nothing flagged: nothing changes.
        EXPECT_EQ(RemoveRowsInPieces(g, std::vector<char>(size_t(g.rowCount()), 0), [] {}), 0);
        EXPECT_EQ(layouts, 1);
    }
    WaitForFreedAside();
}
