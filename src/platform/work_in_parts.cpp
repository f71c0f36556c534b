#include "platform/work_in_parts.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// One call of RunParts: its parts are taken one at a time by whichever thread comes first.
struct PartsRun {
    void (*call)(const void *, int);
    const void *context;
    int parts;
    std::atomic<int> next {0};
    std::atomic<int> done {0};
    std::mutex mutex;
    std::condition_variable finished;

    // Takes parts and works them until none is left.
    void workOn()
    {
        for (int p = next.fetch_add(1); p < parts; p = next.fetch_add(1)) {
            call(context, p);
            if (done.fetch_add(1) + 1 == parts) {
                const std::lock_guard lock(mutex);
                finished.notify_all();
            }
        }
    }
};

// Threads that wait for parts to work on, made as many are first needed and kept for the program's
// life (made at every call, a thread may take long to start on a busy machine). Never destroyed:
// the threads wait idle when the program ends.
class PartsPool {
public:
    void offer(const std::shared_ptr<PartsRun> &run, int helpers)
    {
        {
            const std::lock_guard lock(m_mutex);
            const size_t wanted = size_t(std::max(helpers, 0));
            while (m_threads.size() < wanted)
                m_threads.emplace_back([this] { loop(); });
            for (int h = 0; h < helpers; ++h)
                m_queue.push_back(run);
        }
        m_wake.notify_all();
    }

private:
    void loop()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return !m_queue.empty(); });
            const std::shared_ptr<PartsRun> run = std::move(m_queue.front());
            m_queue.pop_front();
            // A run whose parts are all taken already is passed over.
            if (run->next.load(std::memory_order_relaxed) >= run->parts)
                continue;
            lock.unlock();
            run->workOn();
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<PartsRun>> m_queue;
    std::vector<std::thread> m_threads;
};

PartsPool &partsPool()
{
    static PartsPool *pool = new PartsPool;
    return *pool;
}

} // namespace

void RunPartsOnPool(int parts, void (*call)(const void *context, int part), const void *context)
{
    if (parts <= 1) {
        if (parts == 1)
            call(context, 0);
        return;
    }
    const auto run = std::make_shared<PartsRun>();
    run->call = call;
    run->context = context;
    run->parts = parts;
    partsPool().offer(run, parts - 1);
    run->workOn();
    std::unique_lock lock(run->mutex);
    run->finished.wait(lock, [&run] { return run->done.load() == run->parts; });
}
