#include "platform/freed_aside.h"

#include "platform/thread_start.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace {

// What is handed over, and the thread that frees it (made at the first hand-over).
class FreedAside {
public:
    ~FreedAside()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    // Hands object to the thread; where the thread cannot be started or the object queued (no
    // memory for either), it is freed here at once.
    void add(std::shared_ptr<void> object)
    {
        {
            std::lock_guard lock(m_mutex);
            try {
                if (!m_thread.joinable())
                    m_thread = StartThread([this] { run(); });
                m_queue.push_back(std::move(object));
            } catch (const std::exception &) {
            }
        }
        m_wake.notify_all();
    }

    void wait()
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_queue.empty() && !m_freeing; });
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            std::shared_ptr<void> object = std::move(m_queue.front());
            m_queue.pop_front();
            m_freeing = true;
            lock.unlock();
            object.reset();
            // Its small freed blocks merged here, not by the next large allocation elsewhere.
            MergeFreedMemory();
            lock.lock();
            m_freeing = false;
            m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    std::deque<std::shared_ptr<void>> m_queue;
    std::thread m_thread;
    bool m_freeing = false;
    bool m_stop = false;
};

FreedAside &freedAside()
{
    static FreedAside freed;
    return freed;
}

std::atomic<qint64> handOvers {0};

} // namespace

void FreeAside(std::shared_ptr<void> object)
{
    if (!object)
        return;
    ++handOvers;
    freedAside().add(std::move(object));
}

qint64 FreedAsideHandOvers()
{
    return handOvers;
}

void WaitForFreedAside()
{
    freedAside().wait();
}
