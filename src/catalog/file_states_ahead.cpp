#include "catalog/file_states_ahead.h"

#include "platform/freed_aside.h"
#include "platform/thread_start.h"
#include "tags/ordered_tag_reader.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Files are handed out in blocks of this many: small enough that the refresh soon has its first
// results, large enough that handing out costs nothing beside the stat calls.
constexpr int kBlock = 64;

// stat() of paths that mostly share their folder: the folder is opened once and each file is
// looked up in it alone, sparing the walk along the whole path for every file. A folder that
// cannot be opened gives what stat() of its files would give: failure.
class FolderHandle {
public:
    FolderHandle() = default;
    FolderHandle(const FolderHandle &) = delete;
    FolderHandle &operator=(const FolderHandle &) = delete;
    ~FolderHandle() { close(); }

    bool stat(const QByteArray &path, struct stat &st)
    {
        const qsizetype slash = path.lastIndexOf('/');
        if (slash < 0)
            return ::stat(path.constData(), &st) == 0;
        const QByteArrayView folder(path.constData(), slash + 1);
        if (!m_open || folder != QByteArrayView(m_folder)) {
            close();
            m_folder = folder.toByteArray();
            m_fd = ::open(m_folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            m_open = true;
        }
        return m_fd >= 0 && ::fstatat(m_fd, path.constData() + slash + 1, &st, 0) == 0;
    }

private:
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        m_open = false;
    }

    QByteArray m_folder;
    int m_fd = -1;
    bool m_open = false;
};

} // namespace

struct FileStatesAhead::Shared {
    std::vector<File> files;
    std::vector<CatalogFileState> states;
    ExactFileDateTexts texts;
    int blocks = 0;

    std::atomic<int> nextBlock {0};
    std::unique_ptr<std::atomic<bool>[]> done;      // per block
    std::unique_ptr<std::exception_ptr[]> failures; // per block: what working it out threw
    std::atomic<bool> stopping {false};
    std::mutex mutex;
    std::condition_variable blockDone;
    std::vector<std::thread> workers;

    // Works out the states of one block with the given time texts (a copy per thread). What it throws
    // (no memory for a path or a text) is kept for the block and thrown by take() on the caller's
    // thread, whichever thread worked it out.
    void fill(int block, const ExactFileDateTexts &dateTexts)
    {
        try {
            const int end = std::min(int(files.size()), (block + 1) * kBlock);
            FolderHandle folder;
            for (int i = block * kBlock; i < end; ++i) {
                struct stat st;
                CatalogFileState &state = states[size_t(i)];
                if (!folder.stat(QFile::encodeName(files[size_t(i)].path), st) || S_ISDIR(st.st_mode))
                    continue;
                state.exists = true;
                state.mtime = qint64(st.st_mtime);
                QString now = dateTexts.text(state.mtime);
                if (!now.isEmpty() && !dateTexts.unchanged(files[size_t(i)].stored, state.mtime, now))
                    state.changedText = std::move(now);
            }
        } catch (...) {
            failures[size_t(block)] = std::current_exception();
        }
        done[size_t(block)].store(true, std::memory_order_release);
        // Taking the lock before notifying: a reader that has just found the block missing is
        // waiting by now, so it cannot miss the notice.
        {
            const std::lock_guard lock(mutex);
        }
        blockDone.notify_all();
    }

    // Takes the next block nobody has taken; false when none is left.
    bool fillNext(const ExactFileDateTexts &dateTexts)
    {
        const int block = nextBlock.fetch_add(1);
        if (block >= blocks)
            return false;
        fill(block, dateTexts);
        return true;
    }

    void work()
    {
        // A worker without memory for its copy of the texts takes no block: the others and the
        // calling thread take them.
        try {
            const ExactFileDateTexts dateTexts = texts;
            while (!stopping.load(std::memory_order_relaxed) && fillNext(dateTexts)) {}
        } catch (...) {
        }
    }
};

FileStatesAhead::FileStatesAhead(std::vector<File> files, int threads) : d(std::make_unique<Shared>())
{
    d->files = std::move(files);
    d->states.resize(d->files.size());
    d->blocks = int((d->files.size() + kBlock - 1) / kBlock);
    d->done = std::make_unique<std::atomic<bool>[]>(size_t(std::max(d->blocks, 1)));
    for (int b = 0; b < d->blocks; ++b)
        d->done[size_t(b)].store(false, std::memory_order_relaxed);
    d->failures = std::make_unique<std::exception_ptr[]>(size_t(std::max(d->blocks, 1)));
    if (threads < 1)
        threads = TagReadThreadCount();
    // The calling thread takes blocks too, as it comes to them, and those of workers that cannot be
    // started (no memory for their stacks). Nothing that can fail comes after the first start.
    const int workers = std::min(threads, d->blocks - 1);
    StartThreadsUpTo(d->workers, size_t(std::max(workers, 0)), [s = d.get()] { s->work(); });
}

FileStatesAhead::~FileStatesAhead()
{
    d->stopping.store(true);
    for (std::thread &t : d->workers)
        t.join();
    // Freed aside (the refresh), millions of paths give their memory back as they go.
    EmptyGivingBack(d->files);
    EmptyGivingBack(d->states);
}

int FileStatesAhead::count() const
{
    return int(d->files.size());
}

int FileStatesAhead::workerCount() const
{
    return int(d->workers.size());
}

const FileStatesAhead::File &FileStatesAhead::file(int i) const
{
    return d->files.at(size_t(i));
}

const CatalogFileState &FileStatesAhead::take(int i)
{
    const size_t block = size_t(i / kBlock);
    while (!d->done[block].load(std::memory_order_acquire)) {
        if (d->fillNext(d->texts))
            continue;
        // Every block is taken: the one needed is being worked on.
        std::unique_lock lock(d->mutex);
        d->blockDone.wait(lock, [&] { return d->done[block].load(std::memory_order_acquire); });
    }
    if (d->failures[block])
        std::rethrow_exception(d->failures[block]);
    return d->states.at(size_t(i));
}
