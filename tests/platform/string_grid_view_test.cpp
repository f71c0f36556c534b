#include <gtest/gtest.h>

#include "platform/grid_appearance.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "support/bounded_child.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyleOptionHeader>
#include <QTimer>

#include <algorithm>

namespace {

StringGrid *makeCatalogLikeGrid(QObject *parent, int dataRows)
{
    auto *g = new StringGrid(parent);
    g->setColCount(4);
    g->setRowCount(dataRows + 1);
    g->setRowCells(0, {"Artist", "Title", "Hidden", "Rating"});
    g->beginUpdate();
    for (int r = 1; r <= dataRows; ++r)
        g->setRowCells(r, {QStringLiteral("a%1").arg(r), QStringLiteral("t%1").arg(r), "h", "\r\n3"});
    g->endUpdate();
    g->hideColumn(2);
    return g;
}

} // namespace

TEST(StringGridView, ShowsDataRowsAndShownColumnsWithHeaderRow)
{
    StringGridView view;
    StringGrid *g = makeCatalogLikeGrid(&view, 1000);
    view.setGrid(g);
    QAbstractItemModel *m = view.model();
    EXPECT_EQ(m->rowCount(), 1000);
    EXPECT_EQ(m->columnCount(), 3);
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Rating"));
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), QStringLiteral("a1"));
    EXPECT_EQ(m->data(m->index(999, 1)).toString(), QStringLiteral("t1000"));
    EXPECT_EQ(m->data(m->index(0, 2)).toString(), QString()); // first line of "\r\n3"
    EXPECT_EQ(m->data(m->index(0, 2), Qt::EditRole).toString(), QStringLiteral("\r\n3"));
    g->setRowColor(5, Qt::yellow);
    EXPECT_EQ(m->data(m->index(4, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    view.gridModel()->setImageList({QPixmap(8, 8)});
    g->setCellImage(3, 1, 0);
    EXPECT_FALSE(m->data(m->index(0, 2), Qt::DecorationRole).isNull());
    EXPECT_EQ(view.gridModel()->gridColumn(2), 3);
    EXPECT_EQ(view.gridModel()->gridRow(0), 1);
}

TEST(StringGridView, GridSignalsBecomeFewModelSignals)
{
    StringGrid grid;
    StringGridView view(&grid);
    grid.setColCount(3);
    grid.setRowCount(5000);
    QAbstractItemModel *m = view.model();
    QSignalSpy data(m, &QAbstractItemModel::dataChanged);
    QSignalSpy header(m, &QAbstractItemModel::headerDataChanged);
    QSignalSpy reset(m, &QAbstractItemModel::modelReset);
    grid.setCell(1, 10, QStringLiteral("x"));
    ASSERT_EQ(data.size(), 1);
    EXPECT_EQ(data[0][0].toModelIndex(), m->index(9, 1));
    grid.setCell(0, 0, QStringLiteral("Head"));
    EXPECT_EQ(header.size(), 1);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Head"));

    grid.beginUpdate();
    grid.insertRows(1, 3000);
    for (int r = 1; r < grid.rowCount(); ++r)
        grid.setCell(0, r, QStringLiteral("bulk"));
    EXPECT_EQ(m->rowCount(), 4999); // the announced count holds during the batch
    grid.endUpdate();
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(data.size(), 1);
    EXPECT_EQ(m->rowCount(), 7999);
}

TEST(StringGridView, WidthsSyncBothWays)
{
    StringGrid grid;
    grid.setColCount(3);
    grid.setColWidth(1, 120);
    StringGridView view(&grid);
    EXPECT_EQ(view.horizontalHeader()->sectionSize(1), 120);
    grid.setColWidth(2, 33);
    EXPECT_EQ(view.horizontalHeader()->sectionSize(2), 33);
    view.horizontalHeader()->resizeSection(0, 77);
    EXPECT_EQ(grid.colWidth(0), 77);
    grid.setRowCount(10); // a reset keeps the widths
    EXPECT_EQ(view.horizontalHeader()->sectionSize(1), 120);
}

TEST(StringGridView, SelectionAndCurrentRowInGridRows)
{
    StringGridView view;
    view.grid()->setColCount(2);
    view.grid()->setRowCount(6);
    view.setCurrentGridCell(1, 3);
    EXPECT_EQ(view.currentGridRow(), 3);
    view.selectRow(4);
    EXPECT_EQ(view.selectedGridRows(), (QVector<int> {5}));
}

TEST(StringGridView, SurvivesTheGridGoingAway)
{
    auto *grid = new StringGrid;
    grid->setRowCount(10);
    StringGridView view(grid);
    delete grid;
    EXPECT_EQ(view.model()->rowCount(), 0);
    EXPECT_EQ(view.grid(), nullptr);
}

// The header row highlights no selected column, and keeps out of the cells' selection: a paint of a
// header that shared it would ask it, for each section, whether every row of the column is
// selected (seconds with millions of rows selected), for a picture of the view too.
TEST(StringGridView, TheHeaderKeepsOutOfTheCellsSelection)
{
    StringGridView view;
    view.setGrid(makeCatalogLikeGrid(&view, 50));
    for (int pass = 0; pass < 2; ++pass) {
        view.selectRect(QRect(QPoint(0, 1), QPoint(3, 50)));
        ASSERT_TRUE(view.selectionModel()->hasSelection());
        QItemSelectionModel *header = view.horizontalHeader()->selectionModel();
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->model(), view.model());
        EXPECT_FALSE(header->hasSelection());
        EXPECT_FALSE(view.grab().isNull());
        view.setGrid(makeCatalogLikeGrid(&view, 20)); // the header follows a grid shown anew
    }
}

namespace {

// Counts the characters of the header texts the header measures.
class HeaderMeasureCount : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override
    {
        if (type == CT_HeaderSection)
            if (const auto *h = qstyleoption_cast<const QStyleOptionHeader *>(option))
                measured += h->text.size();
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    mutable qsizetype measured = 0;
};

} // namespace

// A header row of the appearance's fixed height measures no header text when its fonts and
// colours change: a long header text would be laid out again on each change.
TEST(StringGridView, FixedHeaderRowMeasuresNoText)
{
    StringGridView view;
    StringGrid *g = makeCatalogLikeGrid(&view, 10);
    g->setCell(1, 0, QString(1'000'000, u'T'));
    view.setGrid(g);
    HeaderMeasureCount style;
    view.horizontalHeader()->setStyle(&style);
    GridAppearance::of(g)->change([](GridAppearanceValues &v) { v.fixedRowHeight = 30; });
    view.resize(400, 300);
    view.show();
    style.measured = 0;
    for (int size : {9, 12, 15})
        GridAppearance::of(g)->change([size](GridAppearanceValues &v) { v.fixedFont.setPointSize(size); });
    EXPECT_EQ(view.horizontalHeader()->sizeHint().height(), 30);
    EXPECT_EQ(view.horizontalHeader()->height(), 30);
    EXPECT_EQ(style.measured, 0);
    view.horizontalHeader()->setStyle(nullptr);
}

TEST(StringGridView, ManyRowsAddedByAResetReachTheHeaderAPieceAtATime)
{
    // A grid of a few rows grown to a few pieces of rows (StringGrid::RowsPerPiece) in one change:
    // the view's rows (its vertical header's sections) grow a piece at a time with the events let
    // through in between; a shrink and a small growth are one reset as before.
    StringGrid grid;
    StringGridView view(&grid);
    view.gridModel()->setRowsAddedInPieces(0);
    grid.setRowCount(21);
    ASSERT_EQ(view.verticalHeader()->count(), 20);
    QVector<int> seen;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { seen << view.verticalHeader()->count(); });
    timer.start(0);
    const int rows = 3 * StringGrid::RowsPerPiece + 10;
    QSignalSpy resets(view.gridModel(), &QAbstractItemModel::modelReset);
    grid.setRowCount(rows);
    timer.stop();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(view.verticalHeader()->count(), rows - 1);
    EXPECT_EQ(view.gridModel()->rowCount(), rows - 1);
    ASSERT_GE(seen.size(), 2);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.first(), 20);
    EXPECT_LT(seen.last(), rows - 1);
    grid.setCell(0, rows - 1, QStringLiteral("last"));
    EXPECT_EQ(view.gridModel()->data(view.gridModel()->index(rows - 2, 0)).toString(), QStringLiteral("last"));

    seen.clear();
    timer.start(0);
    grid.setRowCount(5);
    grid.setRowCount(5 + StringGrid::RowsPerPiece);
    timer.stop();
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(view.verticalHeader()->count(), 4 + StringGrid::RowsPerPiece);
}

// A grid grown to more rows than its view's header has memory for (2,000,000 rows, whose sections
// take some 16 MiB, twice the room): the want of memory is met before the header takes a piece of
// them (a header that cannot get its memory crashes), the header stays in step with the model, the
// failure passes on to the grid's change, and a smaller change after it is shown whole.
TEST(StringGridView, AHeaderWithoutMemoryForItsRowsStaysInStepWithTheModel)
{
    if (!testsupport::inBoundedChild())
        return testsupport::runTestInBoundedChild();
    StringGrid grid;
    StringGridView view(&grid);
    view.gridModel()->setRowsAddedInPieces(0);
    grid.setRowCount(21);
    const int rows = 2000000;
    grid.beginUpdate();
    grid.setRowCount(rows);
    testsupport::boundAddressSpace(qint64(8) << 20);
    EXPECT_THROW(grid.endUpdate(), std::bad_alloc);
    EXPECT_EQ(view.verticalHeader()->count(), view.gridModel()->rowCount());
    EXPECT_GE(view.gridModel()->rowCount(), 20);
    EXPECT_LT(view.gridModel()->rowCount(), rows - 1);
    grid.setRowCount(3 * StringGrid::RowsPerPiece);
    EXPECT_EQ(view.gridModel()->rowCount(), 3 * StringGrid::RowsPerPiece - 1);
    EXPECT_EQ(view.verticalHeader()->count(), view.gridModel()->rowCount());
}
