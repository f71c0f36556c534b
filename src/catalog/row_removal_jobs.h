#pragma once

// The jobs that remove selected rows: job 17 from the catalog while a group is shown (keeping the
// full copy and the view's row map in step), jobs 18 and 19 from the two row-parallel grids of the
// file-name tools. No file on disk is touched.

#include <functional>

class JobRunner;
class StringGrid;

// The rows to remove from a pair of row-parallel grids: both grids and the selection (first and
// last row) of the grid whose selection counts.
struct ParallelRowSelection {
    StringGrid *first = nullptr;
    StringGrid *second = nullptr;
    int top = -1;
    int bottom = -1;
};
using ParallelRowSource = std::function<ParallelRowSelection()>;

// The file-name tools tell jobs 18 and 19 which grids and rows to use; without a source the job
// removes nothing.
void SetParallelRowSource(int job, ParallelRowSource source);

void RegisterRowRemovalJobs(JobRunner &runner);

// Job 17 on grids: removes the view rows top..bottom of sg and their rows of sgtmp (named by each
// view row's row-map cell) and renumbers the row map. Returns the number of rows removed. A view
// left without data rows gets its empty placeholder row.
int RunRemoveCatalogRows(JobRunner &runner, StringGrid &sg, StringGrid &sgtmp, int top, int bottom);

// Jobs 18 and 19: removes rows top..bottom from both grids.
void RemoveParallelRows(StringGrid &first, StringGrid &second, int top, int bottom);
