#pragma once

// Long passes over the catalog rows 1.. split into parts that run at once, one thread each.

#include <QThread>

#include <algorithm>
#include <thread>
#include <vector>

// The number of parts the catalog rows 1.. of a grid of `rows` rows are scanned in at once: one per
// 16,384 rows, at most eight.
inline int CatalogRowParts(int rows)
{
    return std::clamp((rows - 1) / 16384, 1, std::clamp(QThread::idealThreadCount(), 1, 8));
}

// Runs scan(from, to, part) over the catalog rows 1.. in CatalogRowParts() parts at once, the rows
// [from, to) of part 0 first in the catalog; a part writes the results of its own rows only.
template<typename Scan>
void ForCatalogRowParts(int rows, const Scan &scan)
{
    const int parts = CatalogRowParts(rows);
    const auto bound = [&](int p) { return 1 + int(qint64(std::max(rows, 1) - 1) * p / parts); };
    std::vector<std::thread> workers;
    for (int p = 1; p < parts; ++p)
        workers.emplace_back([&, p] { scan(bound(p), bound(p + 1), p); });
    scan(bound(0), bound(1), 0);
    for (std::thread &w : workers)
        w.join();
}
