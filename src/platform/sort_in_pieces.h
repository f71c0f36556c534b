#pragma once

// A stable sort of a long list that stops for a moment every few milliseconds: between() is called
// after each piece of work (false stops the sort, and the list is then in no particular order), so
// that a caller on the user-interface thread lets its events through. A list already in order, the
// usual case, is only read. Otherwise short runs are sorted, then merged in passes into a second
// list filled as it goes (its memory is touched a piece at a time). A piece is piece items read or
// moved (tests lower it). Equal items keep their order, so the list ends as std::stable_sort leaves
// it.

#include "platform/chunked_list.h"

#include <algorithm>

inline constexpr size_t SortPiece = size_t(1) << 16;

template<typename T, int BlockShift, typename Less, typename Between>
bool StableSortInPieces(ChunkedList<T, BlockShift> &items, Less less, Between &&between, size_t piece = SortPiece)
{
    const size_t Piece = std::max<size_t>(piece, 1);
    // A run lies in one block of the list, so that it is sorted in place as an array.
    constexpr size_t Run = std::min<size_t>(size_t(1) << 12, ChunkedList<T, BlockShift>::BlockSize);
    const size_t n = items.size();
    bool sorted = true;
    for (size_t i = 1; i < n && sorted; ++i) {
        if (i % Piece == 0 && !between())
            return false;
        sorted = !less(items[i], items[i - 1]);
    }
    if (sorted)
        return true;
    // A run costs about as many comparisons as a piece of the merges (each item takes a dozen).
    for (size_t lo = 0; lo < n; lo += Run) {
        if (lo > 0 && !between())
            return false;
        T *first = &items[lo];
        std::stable_sort(first, first + std::min(Run, n - lo), less);
    }
    ChunkedList<T, BlockShift> merged;
    size_t done = 0;
    for (size_t width = Run; width < n; width *= 2) {
        merged.clearKeepingBlocks();
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(n, lo + width), hi = std::min(n, lo + 2 * width);
            // Equal items keep their order: the left run's first.
            for (size_t i = lo, j = mid; i < mid || j < hi;) {
                const bool right = j < hi && (i >= mid || less(items[j], items[i]));
                merged.push_back(right ? items[j++] : items[i++]);
                if (++done % Piece == 0 && !between())
                    return false;
            }
        }
        items.swap(merged);
    }
    return true;
}
