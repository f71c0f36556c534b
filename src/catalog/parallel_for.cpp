#include "catalog/parallel_for.h"

#include "platform/work_in_parts.h"
#include "tags/ordered_tag_reader.h"

void ParallelFor(int count, int threads, const std::function<void(int)> &work)
{
    if (threads < 1)
        threads = TagReadThreadCount();
    if (count <= 0)
        return;
    if (threads == 1) {
        for (int i = 0; i < count; ++i)
            work(i);
        return;
    }
    // On the threads kept for parts of long work: those that cannot be started leave their pieces to
    // the others and the calling thread, and a piece's exception comes out here once every piece
    // begun has ended.
    RunParts(
        count, [&work](int i) { work(i); }, {}, PumpGapMs, threads);
}
