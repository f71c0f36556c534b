#pragma once

// Header-click sorts of the largest catalog, for bench_largelists: a child makes the program's
// windows and a catalog of generated rows, then clicks each named column's header twice (ascending,
// then back), each click watched for the event loop's pauses, its time and its peak memory growth,
// and says what order the rows took (a hash of the File Name column of the catalog and of its full
// copy). The parent runs the children of a baseline build of this bench and of this build in turn
// and prints their figures side by side.
//
//   bench_largelists --sorts [BASELINE [ROWS [COLUMNS]]]   (COLUMNS: catalog column numbers, "1,17")
//   bench_largelists --sort-child ROWS COLUMNS             (one child; a line per click)

#include <QString>

int RunSortChild(int rows, const QString &columns);
int RunSortBench(const QString &baseline, int rows, const QString &columns);
