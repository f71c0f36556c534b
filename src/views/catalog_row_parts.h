#pragma once

// Long passes over the catalog rows 1.. split into parts that run at once, one thread each.

#include "platform/work_in_parts.h"

// The number of parts the catalog rows 1.. of a grid of `rows` rows are scanned in at once: one per
// 16,384 rows, at most eight.
inline int CatalogRowParts(int rows)
{
    return PartsFor(rows - 1, 16384, 8);
}

// Runs scan(from, to, part) over the catalog rows 1.. in CatalogRowParts() parts at once, the rows
// [from, to) of part 0 first in the catalog; a part writes the results of its own rows only.
template<typename Scan>
void ForCatalogRowParts(int rows, const Scan &scan)
{
    const qsizetype count = std::max(rows, 1) - 1;
    WorkInParts(count, CatalogRowParts(rows),
                [&](qsizetype from, qsizetype to, int part) { scan(1 + int(from), 1 + int(to), part); });
}
