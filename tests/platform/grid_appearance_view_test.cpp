// A grid view painting by its grid's appearance: the cell look shared with the page export, row
// heights, scroll bars, Home and End, and a picture behind the cells.

#include "platform/grid_appearance.h"
#include "platform/grid_cell_look.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>

namespace {

using V = GridAppearanceValues;

// A view over a grid of a header and five rows of three columns.
struct Fixture {
    StringGridView view;
    StringGrid &grid = *view.grid();
    Fixture()
    {
        grid.setColCount(3);
        grid.setRowCount(6);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 3; ++c)
                grid.setCell(c, r, QStringLiteral("%1.%2").arg(c).arg(r));
        view.resize(300, 200);
    }
    QColor background(int gridRow) const
    {
        const QModelIndex i = view.gridModel()->index(view.gridModel()->modelRow(gridRow), 0);
        return view.gridModel()->data(i, Qt::BackgroundRole).value<QColor>();
    }
};

} // namespace

TEST(GridAppearanceView, AViewTakesItsGridsAppearanceWhenTheGridGetsOne)
{
    Fixture f;
    EXPECT_EQ(f.view.appearance(), nullptr);
    GridAppearance *a = GridAppearance::of(&f.grid);
    EXPECT_EQ(f.view.appearance(), a);
    EXPECT_EQ(GridAppearance::of(&f.grid), a);
    a->change([](V &v) {
        v.defaultRowHeight = 150;
        v.fixedRowHeight = 0;
        v.scrollBars = V::ssHorizontal;
        v.color = QColor(1, 2, 3);
        v.font.setPointSize(14);
    });
    EXPECT_EQ(f.view.verticalHeader()->defaultSectionSize(), 150);
    EXPECT_EQ(f.view.rowHeight(0), 150);
    EXPECT_EQ(f.view.horizontalHeader()->height(), 0);
    EXPECT_EQ(f.view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(f.view.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(f.view.palette().color(QPalette::Base), QColor(1, 2, 3));
    EXPECT_EQ(f.view.font().pointSize(), 14);
}

TEST(GridAppearanceView, PaintingAndTheExportShareTheCellLook)
{
    Fixture f;
    GridAppearance *a = GridAppearance::of(&f.grid);
    a->change([](V &v) {
        v.bandsActive = true;
        v.bandsPrimaryColor = QColor(10, 10, 10);
        v.bandsSecondaryColor = QColor(20, 20, 20);
        v.activeRowShow = true;
        v.activeRowColor = QColor(30, 30, 30);
        v.color = QColor(40, 40, 40);
        v.fixedGradientFrom = QColor(50, 50, 50);
    });
    f.grid.setRowColor(4, QColor(60, 60, 60));
    f.view.setCurrentGridCell(0, 3);
    const GridCellLookFn look = ViewCellLook(f.view);
    const struct {
        int row;
        QColor painted; // the model's background (invalid: the grid's colour)
        QColor page;
    } cases[] = {
        {1, QColor(10, 10, 10), QColor(10, 10, 10)}, {2, QColor(20, 20, 20), QColor(20, 20, 20)},
        {3, QColor(30, 30, 30), QColor(30, 30, 30)}, // the active row
        {4, QColor(60, 60, 60), QColor(60, 60, 60)}, // colour highlighting wins
        {5, QColor(10, 10, 10), QColor(10, 10, 10)},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(f.background(c.row), c.painted) << c.row;
        EXPECT_EQ(look(0, c.row).background, c.page) << c.row;
    }
    EXPECT_EQ(look(0, 0).background, QColor(50, 50, 50));
    EXPECT_EQ(look(0, 0).hAlign, GridCellLook::Center);
    EXPECT_TRUE(look(0, 0).bold);
    // Without bands a cell shows the grid's colour.
    a->change([](V &v) { v.bandsActive = false; });
    EXPECT_FALSE(f.background(2).isValid());
    EXPECT_EQ(ViewCellLook(f.view)(0, 2).background, QColor(40, 40, 40));
    // A grid nobody styled keeps the plain look of the page export.
    StringGrid plain;
    plain.setColCount(1);
    plain.setRowCount(2);
    EXPECT_EQ(PlainCellLook(plain)(0, 0).background, QColor(0xF0, 0xF0, 0xF0));
    EXPECT_FALSE(PlainCellLook(plain)(0, 0).bold);
    EXPECT_EQ(PlainCellLook(plain)(0, 1).background, QColor(Qt::white));
}

TEST(GridAppearanceView, HomeAndEndMoveByRowOrByColumnAsSet)
{
    Fixture f;
    GridAppearance *a = GridAppearance::of(&f.grid);
    f.view.show();
    const struct {
        V::HomeEndKey mode;
        int key;
        int col, row; // grid cell reached from (1, 3)
    } cases[] = {
        {V::heFirstLastRow, Qt::Key_Home, 1, 1},
        {V::heFirstLastRow, Qt::Key_End, 1, 5},
        {V::heFirstLastColumn, Qt::Key_Home, 0, 3},
        {V::heFirstLastColumn, Qt::Key_End, 2, 3},
    };
    for (const auto &c : cases) {
        a->change([&c](V &v) { v.homeEndKey = c.mode; });
        f.view.setCurrentGridCell(1, 3);
        QTest::keyClick(&f.view, Qt::Key(c.key));
        EXPECT_EQ(f.view.currentGridRow(), c.row) << c.key << " " << c.mode;
        EXPECT_EQ(f.view.gridModel()->gridColumn(f.view.currentIndex().column()), c.col) << c.key << " " << c.mode;
    }
}

TEST(GridAppearanceView, ABackgroundPictureShowsThroughTheCells)
{
    Fixture f;
    GridAppearance *a = GridAppearance::of(&f.grid);
    QImage tile(4, 4, QImage::Format_RGB32);
    tile.fill(QColor(255, 0, 0));
    a->change([&tile](V &v) {
        v.backgroundBitmap = tile;
        v.bandsActive = true;
        v.options = V::goFixedVertLine | V::goRangeSelect | V::goColSizing;
        v.gridLineWidth = 0;
    });
    f.view.show();
    const QImage shot = f.view.viewport()->grab().toImage();
    // Below the last row the tiled picture shows alone; on the rows the bands lie over it.
    const QColor below = shot.pixelColor(shot.width() / 2, shot.height() - 2);
    EXPECT_EQ(below, QColor(255, 0, 0));
    const QColor onRow = shot.pixelColor(shot.width() / 2, f.view.rowViewportPosition(0) + 2);
    EXPECT_GT(onRow.red(), onRow.green());
    EXPECT_GT(onRow.green(), 0);
    EXPECT_EQ(f.background(1).alpha(), 170);
}
