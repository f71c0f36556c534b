/*
 * Backs stdio streams with nameless scratch files through glibc's fopencookie, so that writes,
 * seeks and closes pass through callbacks here. Opening a stream makes a descriptor and a Cookie,
 * and for a set also an entry in the shared State. stdio then calls the callbacks when it flushes
 * or refills its buffer, and they report errors and file growth to that State under its mutex.
 * Closing a stream clears its entry's pointer but keeps the entry, so numbers and sizes stay valid
 * afterwards.
 */
#include "platform/scratch_streams.h"

#include "platform/scratch_file.h"
#include "platform/temp_folder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<qint64> s_failAfter {-1};
std::atomic<qint64> s_writtenSinceFault {0};

// A stream's buffer: the library writes its parts a few kilobytes at a time.
constexpr size_t StreamBuffer = size_t(64) << 10;

} // namespace

// Held by the set and by the cookie of each of its open streams. The mutex guards files and
// firstError; failed is atomic so that it can be read without the lock.
struct ScratchStreams::State {
    struct File {
        FILE *stream = nullptr; // while open
        qint64 size = 0;
    };
    mutable std::mutex mutex;
    std::vector<File> files;
    int firstError = 0;
    std::atomic<bool> failed {false};

    void fail(int error)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        // Later errors are often consequences of the first, so they do not replace it.
        if (firstError == 0)
            firstError = error;
        failed = true;
    }
};

namespace {

// What the stdio stream of one file calls.
struct Cookie {
    std::shared_ptr<ScratchStreams::State> state; // null outside a set
    int index = -1;
    int fd = -1;
    off64_t position = 0;
    off64_t end = 0;

    void failed(int error)
    {
        if (state)
            state->fail(error);
    }
    void grown()
    {
        if (!state)
            return;
        const std::lock_guard<std::mutex> lock(state->mutex);
        // Counts only what stdio has handed over: bytes still in the stream's buffer show up after
        // a flush or the close.
        state->files[size_t(index)].size = end;
    }
};

// How many of size bytes the fault lets be written (all when none is set).
size_t allowedByFault(size_t size)
{
    const qint64 limit = s_failAfter.load();
    if (limit < 0)
        return size;
    // The count grows by the size asked for, not by what is let through, and is shared by all
    // streams. With a limit of 100 and 80 counted, a write of 50 gets 20; the count is then 130,
    // so the next write gets 0.
    const qint64 before = s_writtenSinceFault.fetch_add(qint64(size));
    return size_t(std::clamp<qint64>(limit - before, 0, qint64(size)));
}

ssize_t cookieWrite(void *c, const char *buffer, size_t size)
{
    auto *cookie = static_cast<Cookie *>(c);
    const size_t allowed = allowedByFault(size);
    size_t done = 0;
    while (done < allowed) {
        const ssize_t n = ::pwrite(cookie->fd, buffer + done, allowed - done, cookie->position + off64_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as a full disk too; retrying it could loop forever.
        if (n <= 0) {
            cookie->failed(n < 0 ? errno : ENOSPC);
            break;
        }
        done += size_t(n);
    }
    // Only for a cut made by the fault: after a real error done is below allowed, and that error
    // is already recorded.
    if (done == allowed && allowed < size)
        cookie->failed(ENOSPC);
    cookie->position += off64_t(done);
    // Rewriting earlier bytes after a seek leaves the size alone: with end at 100, 20 bytes
    // written at 50 move position to 70 only.
    if (cookie->position > cookie->end) {
        cookie->end = cookie->position;
        cookie->grown();
    }
    // Fewer bytes than asked marks the stream failed (ferror).
    return ssize_t(done);
}

ssize_t cookieRead(void *c, char *buffer, size_t size)
{
    auto *cookie = static_cast<Cookie *>(c);
    ssize_t n;
    do
        n = ::pread(cookie->fd, buffer, size, cookie->position);
    while (n < 0 && errno == EINTR);
    if (n > 0)
        cookie->position += n;
    return n;
}

int cookieSeek(void *c, off64_t *offset, int whence)
{
    auto *cookie = static_cast<Cookie *>(c);
    off64_t base = 0;
    if (whence == SEEK_CUR)
        base = cookie->position;
    else if (whence == SEEK_END)
        base = cookie->end;
    else if (whence != SEEK_SET)
        return -1;
    if (base + *offset < 0)
        return -1;
    cookie->position = base + *offset;
    *offset = cookie->position;
    return 0;
}

int cookieClose(void *c)
{
    auto *cookie = static_cast<Cookie *>(c);
    const int closed = ::close(cookie->fd);
    if (cookie->state) {
        // Takes the mutex, so a stream of the set must not be closed by a thread that holds it.
        const std::lock_guard<std::mutex> lock(cookie->state->mutex);
        cookie->state->files[size_t(cookie->index)].stream = nullptr;
    }
    delete cookie;
    return closed;
}

// A stream onto a new file in folder; state (may be null) learns of it as file number index.
FILE *openStream(const QString &folder, const std::shared_ptr<ScratchStreams::State> &state)
{
    const int fd = OpenScratchDescriptor(folder);
    if (fd < 0) {
        // Saved because the calls before the return may change errno, which the caller is to read.
        const int error = errno;
        if (state)
            state->fail(error);
        errno = error;
        return nullptr;
    }
    auto *cookie = new Cookie;
    cookie->state = state;
    cookie->fd = fd;
    FILE *stream = ::fopencookie(cookie, "w+", {cookieRead, cookieWrite, cookieSeek, cookieClose});
    if (!stream) {
        // When fopencookie fails no stream owns the cookie and cookieClose will not run, so both
        // are released here.
        const int error = errno;
        ::close(fd);
        delete cookie;
        if (state)
            state->fail(error);
        errno = error;
        return nullptr;
    }
    std::setvbuf(stream, nullptr, _IOFBF, StreamBuffer);
    if (state) {
        const std::lock_guard<std::mutex> lock(state->mutex);
        // Set before the caller gets the stream, thus before any write can reach grown(), which
        // needs a valid index.
        cookie->index = int(state->files.size());
        state->files.push_back({stream, 0});
    }
    return stream;
}

} // namespace

ScratchStreams::ScratchStreams(const QString &folder) : m_folder(folder), m_state(std::make_shared<State>()) {}

ScratchStreams::~ScratchStreams()
{
    closeAll();
}

FILE *ScratchStreams::open()
{
    return openStream(m_folder, m_state);
}

FILE *ScratchStreams::openAlone(const QString &folder)
{
    return openStream(folder, nullptr);
}

int ScratchStreams::indexOf(FILE *stream) const
{
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    for (size_t i = 0; i < m_state->files.size(); ++i)
        if (stream && m_state->files[i].stream == stream)
            return int(i);
    return -1;
}

int ScratchStreams::count() const
{
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    return int(m_state->files.size());
}

qint64 ScratchStreams::size(int index) const
{
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    return index >= 0 && size_t(index) < m_state->files.size() ? m_state->files[size_t(index)].size : -1;
}

void ScratchStreams::closeAll()
{
    // Closes one stream per round with the mutex released, because fclose flushes and closes
    // through callbacks that lock it. The search starts afresh each time; cookieClose has nulled
    // the last pointer, so the loop ends.
    for (;;) {
        FILE *open = nullptr;
        {
            const std::lock_guard<std::mutex> lock(m_state->mutex);
            for (const State::File &file : m_state->files)
                if (file.stream) {
                    open = file.stream;
                    break;
                }
        }
        if (!open)
            return;
        std::fclose(open); // its close forgets it
    }
}

FileResult ScratchStreams::failure() const
{
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->firstError == 0 ? FileResult::success() : TempFolderFailure(m_folder, m_state->firstError);
}

bool ScratchStreams::failed() const
{
    return m_state->failed;
}

void ScratchStreams::setWriteFailAfter(qint64 bytes)
{
    s_writtenSinceFault = 0;
    s_failAfter = bytes;
}
