#include "tags/ordered_tag_reader.h"

#include "platform/thread_start.h"
#include "tags/tag_io.h"
#include "tags/tag_library.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

std::atomic<int> g_threadOverride {0};

// How far the workers may run ahead of the consumer, in files per thread:
// enough to ride over a slow file, little enough that the waiting records stay
// small.
constexpr int kAheadPerThread = 16;

} // namespace

int TagReadThreadCount()
{
    const int set = g_threadOverride.load();
    if (set > 0)
        return set;
    return std::max(1, QThread::idealThreadCount());
}

void SetTagReadThreadCount(int threads)
{
    g_threadOverride.store(std::max(0, threads));
}

struct OrderedTagReader::Shared {
    QStringList paths;
    Reader reader;
    TagOptions::ReadSettings settings;
    int threads = 1;
    int window = 1;
    int wakeRoom = 1; // free slots that wake a worker waiting for room

    std::mutex mutex;
    std::condition_variable workReady;   // a slot came free, or stop
    std::condition_variable resultReady; // a result arrived
    int next = 0;                        // the next file a worker claims
    int taken = 0;                       // results the consumer has taken
    bool stopping = false;
    int idleWorkers = 0;              // workers waiting for a free slot
    int awaited = -1;                 // the file the consumer waits for, -1 when it does not wait
    std::vector<FileTagRead> waiting; // ring of window results, file i in slot i % window
    std::vector<char> ready;
    std::vector<std::thread> workers;

    // Whatever the reader throws goes with the file's result to the consumer; a worker never ends
    // by an exception (the copies of the records share their texts, and ask no memory).
    void readOne(const QString &path, FileTagRead &out) const
    {
        try {
            if (reader)
                reader(path);
            else
                ReadTagsByExtension(path);
        } catch (...) {
            out.error = std::current_exception();
        }
        out.tags = CurrentTags;
        out.header = CurrentHeaderInfo;
    }

    void work()
    {
        const TagOptions::PinnedReadSettings pin(settings);
        for (;;) {
            int i;
            {
                std::unique_lock lock(mutex);
                ++idleWorkers;
                workReady.wait(lock, [&] { return stopping || next >= paths.size() || next < taken + window; });
                --idleWorkers;
                if (stopping || next >= paths.size())
                    return;
                i = next++;
            }
            FileTagRead result;
            readOne(paths.at(i), result);
            bool wake;
            {
                std::lock_guard lock(mutex);
                if (stopping)
                    return;
                waiting[size_t(i % window)] = std::move(result);
                ready[size_t(i % window)] = 1;
                wake = awaited == i; // the consumer sleeps only on the file it needs next
            }
            if (wake)
                resultReady.notify_one();
        }
    }
};

OrderedTagReader::OrderedTagReader(QStringList paths, int threads, Reader reader) : d(std::make_unique<Shared>())
{
    d->paths = std::move(paths);
    d->reader = std::move(reader);
    d->settings = TagOptions::CurrentReadSettings();
    if (threads < 1)
        threads = TagReadThreadCount();
    d->threads = std::clamp(threads, 1, std::max(1, int(d->paths.size())));
    if (d->threads == 1)
        return;
    TagLibraryInitialise();
    d->window = d->threads * kAheadPerThread;
    d->wakeRoom = std::max(1, d->window / 4);
    d->waiting.resize(size_t(d->window));
    d->ready.assign(size_t(d->window), 0);
    // As many workers as can be started (each needs memory for its stack): the files of one that
    // cannot be started are read by the others; without any, take() reads them on the caller's
    // thread, one at a time. Nothing that can fail comes after the first start.
    StartThreadsUpTo(d->workers, size_t(d->threads), [s = d.get()] { s->work(); });
    d->threads = std::max(1, int(d->workers.size()));
}

OrderedTagReader::~OrderedTagReader()
{
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    d->workReady.notify_all();
    for (std::thread &t : d->workers)
        t.join();
}

int OrderedTagReader::count() const
{
    return int(d->paths.size());
}

int OrderedTagReader::threadCount() const
{
    return d->threads;
}

FileTagRead OrderedTagReader::take(int i)
{
    FileTagRead result;
    if (d->workers.empty()) {
        const TagOptions::PinnedReadSettings pin(d->settings);
        d->readOne(d->paths.at(i), result);
    } else {
        bool wake;
        {
            std::unique_lock lock(d->mutex);
            const size_t slot = size_t(i % d->window);
            if (!d->ready[slot]) {
                // Workers held back below (file i not claimed yet) must run before we wait on it.
                if (d->idleWorkers > 0)
                    d->workReady.notify_all();
                d->awaited = i;
                d->resultReady.wait(lock, [&] { return d->ready[slot] != 0; });
                d->awaited = -1;
            }
            result = std::move(d->waiting[slot]);
            d->ready[slot] = 0;
            d->taken = i + 1;
            // Workers that are ahead are woken once a quarter of the window is free again, not for
            // every slot: each wake is a system call on this thread.
            wake = d->idleWorkers > 0 && d->taken + d->window - d->next >= d->wakeRoom;
        }
        if (wake)
            d->workReady.notify_one();
    }
    if (result.error)
        std::rethrow_exception(result.error);
    return result;
}
