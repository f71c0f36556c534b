#include "platform/column_fit.h"

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"

#include <QFontMetrics>
#include <QHeaderView>

#include <gtest/gtest.h>

TEST(ColumnFit, WidthsShareTheRoomWithoutCuttingHeaders)
{
    const struct {
        const char *name;
        QVector<int> headers, wanted;
        int available, floor;
        QVector<int> expected;
    } cases[] = {
        {"all fit", {40, 40, 40}, {100, 30, 60}, 400, 50, {100, 40, 60}},
        {"the widest cut to one limit", {40, 40, 40}, {300, 50, 200}, 300, 50, {125, 50, 125}},
        {"never below the header", {40, 90, 40}, {300, 90, 300}, 200, 20, {55, 90, 55}},
        {"the grid must scroll: texts whole up to half the room", {40, 40, 40}, {500, 60, 30}, 150, 60, {75, 60, 40}},
        {"a column never wider than the room", {40}, {900}, 300, 50, {300}},
        {"no room known: what they want", {40, 40}, {100, 20}, 0, 50, {100, 40}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FitColumnWidths(c.headers, c.wanted, c.available, c.floor), c.expected) << c.name;
}

TEST(ColumnFit, FirstScreenTextsAndHeadersAreWhole)
{
    StringGrid grid;
    grid.setColCount(3);
    grid.setRowCount(200);
    grid.setRowCells(0, {QStringLiteral("Artist"), QStringLiteral("Title"), QStringLiteral("Orig. Artist")});
    for (int r = 1; r < 200; ++r)
        grid.setRowCells(r, {QStringLiteral("Someone with a long name %1").arg(r), QStringLiteral("Song"), QString()});
    // A very long text below the first screen does not widen the column.
    grid.setCell(1, 199, QString(300, u'W'));
    StringGridView view(&grid);
    view.resize(900, 300);
    view.show();
    FitColumnsToFirstScreen(&view);
    const QFontMetrics fm(view.font());
    EXPECT_GE(grid.colWidth(0), fm.horizontalAdvance(QStringLiteral("Someone with a long name 1")));
    EXPECT_LT(grid.colWidth(1), fm.horizontalAdvance(QString(300, u'W')));
    const QFontMetrics hm(view.horizontalHeader()->font());
    EXPECT_GE(grid.colWidth(2), hm.horizontalAdvance(QStringLiteral("Orig. Artist")));
    EXPECT_LE(grid.colWidth(0) + grid.colWidth(1) + grid.colWidth(2), view.viewport()->width());
    EXPECT_EQ(view.horizontalHeader()->sectionSize(0), grid.colWidth(0));
}
