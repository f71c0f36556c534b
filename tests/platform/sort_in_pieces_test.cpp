#include <gtest/gtest.h>

#include "platform/chunked_list.h"
#include "platform/sort_in_pieces.h"
#include "platform/work_in_parts.h"

#include <algorithm>
#include <atomic>
#include <random>
#include <utility>
#include <vector>

namespace {

using Item = std::pair<int, int>; // (key, its place in the input)
const auto byKey = [](const Item &a, const Item &b) { return a.first < b.first; };

ChunkedList<Item> listOf(const std::vector<Item> &items)
{
    ChunkedList<Item> list;
    for (const Item &item : items)
        list.push_back(item);
    return list;
}

std::vector<Item> itemsOf(const ChunkedList<Item> &list)
{
    std::vector<Item> items;
    for (size_t i = 0; i < list.size(); ++i)
        items.push_back(list[i]);
    return items;
}

} // namespace

TEST(SortInPieces, ALongListIsSortedStablyAPieceAtATime)
{
    // Many equal keys, in no order: the same order as a stable sort, with steps on the way; a step
    // that says stop ends it.
    std::mt19937 random(7);
    std::vector<Item> items;
    for (int i = 0; i < 300000; ++i)
        items.emplace_back(int(random() % 1000), i);
    ChunkedList<Item> list = listOf(items);
    const ChunkedList<Item> copy = list; // a list copies its blocks
    int steps = 0;
    ASSERT_TRUE(StableSortInPieces(list, byKey, [&steps] { return ++steps > 0; }));
    std::stable_sort(items.begin(), items.end(), byKey);
    EXPECT_EQ(itemsOf(list), items);
    EXPECT_GE(steps, 5);
    EXPECT_FALSE(std::is_sorted(itemsOf(copy).begin(), itemsOf(copy).end(), byKey));

    // Stopped at a step: false.
    ChunkedList<Item> stopped = copy;
    steps = 0;
    EXPECT_FALSE(StableSortInPieces(stopped, byKey, [&steps] { return ++steps < 3; }));

    // A list in order already is only read: it stays as it is, and short ones ask no step.
    steps = 0;
    ASSERT_TRUE(StableSortInPieces(list, byKey, [&steps] { return ++steps > 0; }));
    EXPECT_EQ(itemsOf(list), items);
    ChunkedList<Item> shortList = listOf({{2, 0}, {1, 1}, {2, 2}, {1, 3}});
    steps = 0;
    ASSERT_TRUE(StableSortInPieces(shortList, byKey, [&steps] { return ++steps > 0; }));
    EXPECT_EQ(itemsOf(shortList), (std::vector<Item> {{1, 1}, {1, 3}, {2, 0}, {2, 2}}));
    EXPECT_EQ(steps, 0);
}

TEST(SortOnThreadsInPieces, ALongListOrdersLikeAStableSortOnAFewThreads)
{
    // Many equal keys, each thread with an order of its own: the order of a stable sort, told how
    // far it is on the way; a step that says stop ends it.
    std::mt19937 random(11);
    std::vector<Item> items;
    for (int i = 0; i < 200000; ++i)
        items.emplace_back(int(random() % 5000), i);
    std::vector<Item> sorted = items;
    double last = 0;
    bool rising = true;
    const auto makeLess = [] { return byKey; };
    ASSERT_TRUE(SortOnThreadsInPieces(sorted, makeLess, [&](double done) {
        rising = rising && done >= last;
        last = done;
        return true;
    }));
    std::vector<Item> expected = items;
    std::stable_sort(expected.begin(), expected.end(), byKey);
    EXPECT_EQ(sorted, expected);
    EXPECT_TRUE(rising);
    int steps = 0;
    std::vector<Item> stopped = items;
    EXPECT_FALSE(SortOnThreadsInPieces(stopped, makeLess, [&steps](double) { return ++steps < 3; }));
}

TEST(WorkInParts, EveryPartRunsOnceWhicheverThreadTakesIt)
{
    // Calls of many parts one after another and within a part: each part once, all done when the
    // call returns.
    for (int round = 0; round < 50; ++round) {
        constexpr int parts = 8;
        std::vector<std::atomic<int>> ran(parts);
        std::atomic<int> inner {0};
        RunParts(parts, [&](int p) {
            ++ran[size_t(p)];
            if (p % 3 == 0)
                RunParts(4, [&inner](int) { ++inner; });
        });
        for (int p = 0; p < parts; ++p)
            EXPECT_EQ(ran[size_t(p)].load(), 1) << round << ' ' << p;
        EXPECT_EQ(inner.load(), 3 * 4);
    }
    // Consecutive pieces of a range, each written by its part alone.
    std::vector<int> cells(100003, 0);
    WorkInParts(qsizetype(cells.size()), 7, [&cells](qsizetype from, qsizetype to, int part) {
        for (qsizetype i = from; i < to; ++i)
            cells[size_t(i)] += part + 1;
    });
    EXPECT_EQ(std::count(cells.begin(), cells.end(), 0), 0);
    EXPECT_TRUE(std::is_sorted(cells.begin(), cells.end()));
}
