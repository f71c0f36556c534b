#include "platform/work_in_parts.h"

#include "platform/thread_start.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// One call of RunParts: its parts are taken one at a time by whichever thread comes first. The
// calling thread may hold the parts back (no part is begun meanwhile) to run something of its own
// while none runs.
class PartsRun {
public:
    PartsRun(void (*call)(const void *, int), const void *context, int parts)
        : m_call(call)
        , m_context(context)
        , m_parts(parts)
    {
    }

    // Takes parts and works them until none is left to take.
    void workOn()
    {
        for (int p = take(); p >= 0; p = take())
            workPart(p);
    }

    // The next part to work on, -1 when none is left or the run is stopped; waits while the parts
    // are held back.
    int take()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_held; });
        if (m_stopped || m_next >= m_parts)
            return -1;
        ++m_running;
        return m_next++;
    }

    // Works part p, taken by take(); an exception stops the run and is kept for the caller.
    void workPart(int p)
    {
        std::exception_ptr failure;
        try {
            m_call(m_context, p);
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(m_mutex);
        if (failure && !m_failure) {
            m_failure = failure;
            m_stopped = true;
        }
        if (--m_running == 0)
            m_changed.notify_all();
    }

    bool partsLeft()
    {
        const std::lock_guard lock(m_mutex);
        return !m_stopped && m_next < m_parts;
    }

    // Holds the parts back until those begun have ended, runs between() and lets the parts go on;
    // false (the run stopped) when between() gave false or threw.
    bool callBetween(const std::function<bool()> &between)
    {
        {
            std::unique_lock lock(m_mutex);
            m_held = true;
            m_changed.wait(lock, [this] { return m_running == 0; });
        }
        const bool go = callBeside(between);
        {
            const std::lock_guard lock(m_mutex);
            m_held = false;
        }
        m_changed.notify_all();
        return go;
    }

    // Runs between() while the other threads' parts may go on (they change nothing it reads); false
    // (no further part is begun) when it gave false or threw (the exception is kept for the caller).
    bool callBeside(const std::function<bool()> &between)
    {
        bool go = false;
        std::exception_ptr failure;
        try {
            go = between();
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(m_mutex);
        if (failure && !m_failure)
            m_failure = failure;
        if (!go)
            m_stopped = true;
        return go;
    }

    // Waits until no part runs, calling between() meanwhile whenever clock says it is due (the parts
    // left run on other threads and change nothing it reads); false when it gave false.
    bool waitBeside(const std::function<bool()> &between, PumpClock &clock)
    {
        bool go = true;
        for (;;) {
            {
                std::unique_lock lock(m_mutex);
                if (m_running == 0)
                    return go;
                const qint64 left = clock.gap() - (clock.now() - clock.lastPump());
                if (left > 0
                    && m_changed.wait_for(lock, std::chrono::milliseconds(left), [this] { return m_running == 0; }))
                    return go;
            }
            if (clock.pumpDue())
                go = callBeside(between) && go;
        }
    }

    // Waits until no part runs (none is left to take, or the run stopped); the first exception of a
    // part is thrown then.
    void finish()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_running == 0; });
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    void (*const m_call)(const void *, int);
    const void *const m_context;
    const int m_parts;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_next = 0;
    int m_running = 0;
    bool m_held = false;
    bool m_stopped = false;
    std::exception_ptr m_failure;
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
            // The threads that can be had: one that cannot be started (no memory for its stack) leaves
            // its parts to the others and the calling thread.
            StartThreadsUpTo(m_threads, size_t(std::max(helpers, 0)), [this] { loop(); });
            try {
                for (int h = 0; h < helpers; ++h)
                    m_queue.push_back(run);
            } catch (const std::exception &) {
            }
        }
        m_wake.notify_all();
    }

private:
    void loop()
    {
        // The thread's first blocks of memory (the allocator's own for the thread) are taken before
        // it waits for a part: a part it begins then does not wait for them, nor the caller for it,
        // and a part that finds no memory left fails as any allocation does (jemalloc's thread that
        // first asks then crashes). The block goes through a volatile pointer: the compiler drops an
        // allocation freed unused.
        void *volatile first = std::malloc(64);
        std::free(first);
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return !m_queue.empty(); });
            const std::shared_ptr<PartsRun> run = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            // A run whose parts are all taken already is passed over.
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

// The threads besides the calling one that parts may run on at once (threads > 0: at most threads
// in all).
int helpersFor(int parts, int threads = 0)
{
    const int machine = std::max(QThread::idealThreadCount(), 1);
    return std::min(parts, threads > 0 ? std::min(threads, machine) : machine) - 1;
}

} // namespace

void RunPartsOnPool(int parts, void (*call)(const void *context, int part), const void *context)
{
    if (parts <= 1) {
        if (parts == 1)
            call(context, 0);
        return;
    }
    const auto run = std::make_shared<PartsRun>(call, context, parts);
    if (const int helpers = helpersFor(parts); helpers > 0)
        partsPool().offer(run, helpers);
    run->workOn();
    run->finish();
}

bool RunPartsOnPool(int parts, void (*call)(const void *context, int part), const void *context,
                    const std::function<bool()> &between, int gapMs, int threads, BetweenParts meeting)
{
    if (parts <= 0)
        return true;
    const auto run = std::make_shared<PartsRun>(call, context, parts);
    if (const int helpers = helpersFor(parts, threads); helpers > 0)
        partsPool().offer(run, helpers);
    PumpClock clock(PumpClock::First::AfterGap, gapMs);
    const bool beside = meeting == BetweenParts::BesideParts;
    bool go = true;
    for (int p = run->take(); p >= 0; p = run->take()) {
        run->workPart(p);
        if (between && clock.due() && run->partsLeft()) {
            go = beside ? run->callBeside(between) : run->callBetween(between);
            clock.pumped();
            if (!go)
                break;
        }
    }
    // No part is left to take: beside parts that change nothing between() reads, the events go on
    // until the other threads' parts end.
    if (between && beside)
        go = run->waitBeside(between, clock) && go;

    run->finish();
    return go;
}
