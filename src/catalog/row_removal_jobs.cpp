/*
 * Removes selected grid rows as jobs of a JobRunner. The catalog job deletes a view row of sg
 * together with the sgtmp row its row map names, then renumbers the map so that the next pass
 * still finds the right row. The two parallel jobs ask a registered source for their grids and
 * selection when they run, and cut the same range from both. The sources sit in one static map
 * keyed by job code.
 */
#include "catalog/row_removal_jobs.h"

#include "catalog/job_runner.h"
#include "catalog/process_param.h"
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "document/catalog_document.h"
#include "document/catalog_hooks.h"
#include "document/catalog_state.h"
#include "document/catalog_commands.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace {

std::map<int, ParallelRowSource> &parallelSources()
{
    static std::map<int, ParallelRowSource> sources;
    return sources;
}

// A cell that is empty or not a number gives -1, which the callers take as "no mapped row".
int rowMapOf(const StringGrid &sg, int row)
{
    bool ok = false;
    const int idx = sg.cellView(ColRowMap, row).toInt(&ok);
    return ok ? idx : -1;
}

void runParallelRemoval(JobRunner &runner, int job)
{
    if (ProgressUi *ui = runner.ui()) {
        // The removal below is one call that asks for no cancel and reports no share done, hence
        // no Cancel and a bar without a percentage.
        ui->setCancelEnabled(false);
        ui->setMarquee(true);
    }
    auto it = parallelSources().find(job);
    if (it == parallelSources().end() || !it->second)
        return;
    const ParallelRowSelection sel = it->second();
    if (sel.first && sel.second)
        RemoveParallelRows(*sel.first, *sel.second, sel.top, sel.bottom);
}

} // namespace

void SetParallelRowSource(int job, ParallelRowSource source)
{
    if (source)
        parallelSources()[job] = std::move(source);
    else
        parallelSources().erase(job);
}

int RunRemoveCatalogRows(JobRunner &runner, StringGrid &sg, StringGrid &sgtmp, int top, int bottom)
{
    if (top < 1 || bottom < top)
        return 0;
    bottom = std::min(bottom, sg.rowCount() - 1);
    const int n = bottom - top + 1;
    int count = sg.rowCount();
    int removed = 0;
    sg.beginUpdate();
    sgtmp.beginUpdate();
    int percent = 0, lastPercent = 0;
    for (int r = top; r <= bottom; ++r) {
        // The row looked at is top, not r: each removal moves the next row up into its place. For
        // rows 3 to 5, three passes each remove row 3, and r only counts them.
        const int idx = top < sg.rowCount() ? rowMapOf(sg, top) : -1;
        if (idx != -1) {
            try {
                // Row 0 is the header. The throw lands in the catch below, so an index out of
                // range leaves both grids untouched in this pass.
                if (idx < 1 || idx >= sgtmp.rowCount())
                    throw std::out_of_range("row map");
                sgtmp.removeRows(idx, 1);
                sg.removeRows(top, 1);
                --count;
                ++removed;
                for (int j = 1; j < count; ++j) {
                    const int k = rowMapOf(sg, j);
                    if (k == -1)
                        break; // not a number: the renumbering of this pass ends
                    // The rows of sgtmp below idx have moved up by one. After idx 4 is removed, a
                    // map of 2, 5, 7 becomes 2, 4, 6.
                    if (k > idx)
                        sg.setCell(ColRowMap, j, QString::number(k - 1));
                }
            } catch (...) {
                // What was removed of this row stays removed.
            }
        }
        runner.UpdateProgress(percent, lastPercent, r - top, n);
        if (runner.cancelled())
            break;
    }
    if (sg.rowCount() < 2)
        sg.setRowCount(2);
    // Cancel leaves the loop with break and not return, so that both beginUpdate calls get their
    // endUpdate.
    sgtmp.endUpdate();
    sg.endUpdate();
    return removed;
}

void RemoveParallelRows(StringGrid &first, StringGrid &second, int top, int bottom)
{
    if (top < 1 || bottom < top)
        return;
    for (StringGrid *grid : {&first, &second}) {
        if (top >= grid->rowCount())
            continue;
        // The end is clamped for each grid on its own, as their lengths may differ: rows 2 to 6 of
        // a grid with 5 rows give 4 - 2 + 1 = 3 rows.
        grid->removeRows(top, std::min(bottom, grid->rowCount() - 1) - top + 1);
    }
}

void RegisterRowRemovalJobs(JobRunner &runner)
{
    runner.registerJob(ProgressJobCode::RemoveCatalogRows, [](JobRunner &r) {
        // The row map in column 25 is only kept while a group is shown; outside a group it may
        // hold stale indexes, so the job removes nothing then.
        CatalogDocument *doc = TheCatalog();
        if (!doc || !catalogHooks().selection || !FilterActive)
            return;
        const QRect sel = catalogHooks().selection();
        // QRect::bottom() is the last selected row itself, which fits the inclusive range expected
        // here.
        RunRemoveCatalogRows(r, doc->sg(), doc->sgtmp(), sel.top(), sel.bottom());
    });
    runner.registerJob(ProgressJobCode::RemoveTagToFileNameRows,
                       [](JobRunner &r) { runParallelRemoval(r, ProgressJobCode::RemoveTagToFileNameRows); });
    runner.registerJob(ProgressJobCode::RemoveFileNameToTagRows,
                       [](JobRunner &r) { runParallelRemoval(r, ProgressJobCode::RemoveFileNameToTagRows); });
}
