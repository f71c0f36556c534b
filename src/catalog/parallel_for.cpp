#include "catalog/parallel_for.h"

#include "tags/ordered_tag_reader.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

void ParallelFor(int count, int threads, const std::function<void(int)> &work)
{
    if (threads < 1)
        threads = TagReadThreadCount();
    std::atomic<int> next {0};
    const auto run = [&] {
        for (int i = next++; i < count; i = next++)
            work(i);
    };
    std::vector<std::thread> helpers;
    const int extra = std::min(threads, count) - 1;
    for (int t = 0; t < extra; ++t)
        helpers.emplace_back(run);
    run();
    for (std::thread &h : helpers)
        h.join();
}
