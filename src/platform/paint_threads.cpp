#include "platform/paint_threads.h"

#include "platform/thread_start.h"

#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The making's tasks: each holds its thread until every thread is made.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    int arrived = 0;
    bool open = false;
};

// How long the making waits for the tasks to reach their threads. Qt says nothing where a thread could
// not be started: its task then waits in the pool for good (counted as a thread made: the pool counts it
// as running), and the making ends without it after this.
constexpr std::chrono::seconds ArrivalLimit {10};

} // namespace

int KeepPaintThreads(int threads)
{
    QThreadPool *pool = QThreadPool::globalInstance();
    const int wanted = threads > 0 ? threads : std::clamp(pool->maxThreadCount(), 1, MaxPaintThreads);
    // Threads made from now on never end while idle; the pool may start as many as are wanted.
    pool->setExpiryTimeout(-1);
    pool->setMaxThreadCount(wanted);
    // The threads are tried first as threads of ours, all at once: where a thread's stack cannot be had,
    // Qt's start would fail too, and its task would count as running for good. The stacks of the
    // threads tried are kept by the C library for the next threads'.
    int made = 0;
    {
        std::vector<std::thread> tried;
        StartThreadsUpTo(tried, size_t(wanted), [] {});
        for (std::thread &thread : tried)
            thread.join();
        made = int(tried.size());
    }
    // As many tasks as threads, each holding its thread until all have arrived: the pool starts a
    // thread for each, since none of those started is idle yet.
    const auto gate = std::make_shared<Gate>();
    for (int t = 0; t < made; ++t) {
        pool->start([gate] {
            std::unique_lock lock(gate->mutex);
            ++gate->arrived;
            gate->changed.notify_all();
            gate->changed.wait(lock, [&] { return gate->open; });
        });
    }
    {
        std::unique_lock lock(gate->mutex);
        gate->changed.wait_for(lock, ArrivalLimit, [&] { return gate->arrived >= made; });
        gate->open = true;
    }
    gate->changed.notify_all();
    // No thread beyond those made: a paint's pieces wait for them, none waits for a thread's start.
    pool->setMaxThreadCount(std::max(made, 1));
    return made;
}
