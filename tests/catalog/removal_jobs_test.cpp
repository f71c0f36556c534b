/*
 * Runs the jobs that delete catalog rows, by direct call and through the job runner, and checks
 * the grids they leave. In the group tests sgtmp holds the full list and sg a view of some of its
 * rows, tied together by the sgtmp row number in the view's ColRowMap cell. A removal takes the
 * row out of both grids, so the numbers left in the view must drop by the rows removed above them.
 * The last test covers the jobs that delete the same range from two parallel grids.
 */
#include "job_fakes.h"

#include "catalog/row_removal_jobs.h"
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "document/catalog_state.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_hooks.h"

namespace {

class RemovalJobs : public JobRunnerTest {
protected:
    // sgtmp rows 1..25 titled "t1".."t25"; sg shows the group of the given sgtmp rows.
    void makeGroup(const QVector<int> &indexes)
    {
        // 26 rows are the heading row 0 and the data rows 1 to 25, so a title's number equals its
        // row until something is removed.
        sgtmp.setColCount(CatalogColumnCount);
        sgtmp.setRowCount(26);
        for (int r = 1; r < 26; ++r)
            sgtmp.setCell(ColTitle, r, QStringLiteral("t%1").arg(r));
        sg.setColCount(CatalogColumnCount);
        sg.setRowCount(1 + indexes.size());
        for (int i = 0; i < indexes.size(); ++i) {
            sg.setCell(ColTitle, i + 1, QStringLiteral("t%1").arg(indexes.at(i)));
            sg.setCell(ColRowMap, i + 1, QString::number(indexes.at(i)));
        }
    }
    QStringList viewMap() const
    {
        QStringList out;
        for (int r = 1; r < sg.rowCount(); ++r)
            out << sg.cell(ColRowMap, r);
        return out;
    }
    // Every view row's map names the sgtmp row with the same title.
    void expectConsistent() const
    {
        for (int r = 1; r < sg.rowCount(); ++r) {
            // The blank row left when the whole group is removed has no number to look up.
            if (sg.isCellEmpty(ColRowMap, r))
                continue;
            EXPECT_EQ(sgtmp.cell(ColTitle, sg.cell(ColRowMap, r).toInt()), sg.cell(ColTitle, r)) << r;
        }
    }

    StringGrid sg, sgtmp;
};

TEST_F(RemovalJobs, Job17RemovesFromTheGroupViewAndRenumbers)
{
    makeGroup({4, 9, 12, 20});
    EXPECT_EQ(RunRemoveCatalogRows(runner(), sg, sgtmp, 2, 3), 2);
    // Rows 9 and 12 go, both above 20, so 20 becomes 18, while 4 lies above them and stays.
    EXPECT_EQ(viewMap(), (QStringList {"4", "18"}));
    EXPECT_EQ(sgtmp.rowCount(), 24);
    EXPECT_EQ(sgtmp.cell(ColTitle, 9), QStringLiteral("t10"));
    EXPECT_EQ(sgtmp.cell(ColTitle, 11), QStringLiteral("t13")); // t12 went as row 11
    expectConsistent();
}

TEST_F(RemovalJobs, Job17RemovingEveryRowLeavesThePlaceholder)
{
    makeGroup({3, 5, 7});
    EXPECT_EQ(RunRemoveCatalogRows(runner(), sg, sgtmp, 1, 3), 3);
    EXPECT_EQ(sg.rowCount(), 2);
    EXPECT_TRUE(sg.isCellEmpty(ColTitle, 1));
    EXPECT_TRUE(sg.isCellEmpty(ColRowMap, 1));
    EXPECT_EQ(sgtmp.rowCount(), 23);
    for (int r = 1; r < sgtmp.rowCount(); ++r)
        EXPECT_NE(sgtmp.cell(ColTitle, r), QStringLiteral("t5"));
}

TEST_F(RemovalJobs, Job17CancelKeepsTheViewConsistent)
{
    makeGroup({2, 6, 8, 11, 15, 21});
    // With this step the second pump comes when two rows are gone, so the cancel set there ends
    // the run with three of the five asked for still in place.
    step = 2000;
    onPump = [this] {
        if (pumps == 2)
            ProgressCancelled = true;
    };
    EXPECT_EQ(RunRemoveCatalogRows(runner(), sg, sgtmp, 1, 5), 2);
    EXPECT_EQ(sg.rowCount(), 5);
    // Rows 2 and 6 are gone and the four left each drop by two: 8, 11, 15 and 21 become 6, 9, 13
    // and 19. The 6 here is the old row 8.
    EXPECT_EQ(viewMap(), (QStringList {"6", "9", "13", "19"}));
    expectConsistent();
}

TEST_F(RemovalJobs, Job17StopsAtARowWithoutIndex)
{
    makeGroup({4, 9});
    sg.setCell(ColRowMap, 1, QStringLiteral("x"));
    // Row 2 still has a usable number, yet the result is 0: the run ends at the bad row instead of
    // skipping it.
    EXPECT_EQ(RunRemoveCatalogRows(runner(), sg, sgtmp, 1, 2), 0);
    EXPECT_EQ(sg.rowCount(), 3);
    EXPECT_EQ(sgtmp.rowCount(), 26);
}

TEST_F(RemovalJobs, Job17ThroughTheRunnerUsesTheGridSelection)
{
    makeGroup({4, 9, 12, 20});
    BindCatalogDocument(&sg, &sgtmp);
    // The rectangle holds columns in x and rows in y, so this selects view rows 2 to 3, the same
    // range as in the direct call above.
    catalogHooks().selection = [] { return QRect(QPoint(0, 2), QPoint(3, 3)); };
    ProcessParam.ProgressJob = ProgressJobCode::RemoveCatalogRows;

    // Outside a group column 25 is not kept up to date: nothing is removed.
    FilterActive = false;
    EXPECT_EQ(runner().runTick(), JobRunner::Outcome::Completed);
    EXPECT_EQ(viewMap(), (QStringList {"4", "9", "12", "20"}));
    EXPECT_EQ(sgtmp.rowCount(), 26);

    FilterActive = true;
    EXPECT_EQ(runner().runTick(), JobRunner::Outcome::Completed);
    // The flag, the hook and the bound grids are global, and the grids die with this fixture, so
    // all three are reset before the checks.
    FilterActive = false;
    catalogHooks().selection = {};
    BindCatalogDocument(nullptr, nullptr);
    EXPECT_EQ(viewMap(), (QStringList {"4", "18"}));
}

TEST_F(RemovalJobs, Jobs18And19RemoveFromBothGridsWithoutCancel)
{
    StringGrid a, b;
    for (StringGrid *g : {&a, &b}) {
        g->setRowCount(8);
        for (int r = 1; r < 8; ++r)
            g->setCell(0, r, QString::number(r));
    }
    SetParallelRowSource(ProgressJobCode::RemoveFileNameToTagRows, [&] {
        return ParallelRowSelection {&a, &b, 3, 5}; // selected in the second grid
    });
    ProcessParam.ProgressJob = ProgressJobCode::RemoveFileNameToTagRows;
    EXPECT_EQ(runner().runTick(), JobRunner::Outcome::Completed);
    // The source refers to the local grids a and b, so it must not outlive them.
    SetParallelRowSource(ProgressJobCode::RemoveFileNameToTagRows, {});
    EXPECT_FALSE(ui.cancelEnabled);
    EXPECT_TRUE(ui.marquee);
    EXPECT_EQ(ui.finished, 1);
    for (StringGrid *g : {&a, &b}) {
        ASSERT_EQ(g->rowCount(), 5);
        // Rows 3 to 5 are gone from both grids, so the old row 6 moves up to row 3 and 8 rows
        // become 5.
        EXPECT_EQ(g->cell(0, 3), QStringLiteral("6"));
    }
    EXPECT_EQ(pumps, 0);

    // Without a source nothing is removed, and the window still completes.
    ui = FakeProgressUi();
    ProcessParam.ProgressJob = ProgressJobCode::RemoveTagToFileNameRows;
    EXPECT_EQ(runner().runTick(), JobRunner::Outcome::Completed);
    EXPECT_EQ(ui.finished, 1);
}

} // namespace
