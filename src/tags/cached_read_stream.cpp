/*
 * Serves the tag library's many small reads from a few windows of the file held in memory. Both
 * readBlock and readAt go through bytesAt, which asks find for a window holding the whole range
 * and, on a miss, has load fill one through ReadFileAt. Only readBlock and seek move m_pos. Even a
 * hit changes m_uses, so one stream must not be used by two threads at once without a lock.
 */
#include "tags/cached_read_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

using TagLib::ByteVector;

namespace {

constexpr qint64 kPage = 4096;

} // namespace

qint64 ReadFileAt(int fd, qint64 offset, char *buffer, qint64 length)
{
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd, buffer + done, size_t(length - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file and a negative count an error other than EINTR; both end the
        // loop, and the caller sees only a short count.
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

CachedReadStream::CachedReadStream(int fd, qint64 size, QByteArray name)
    : m_fd(fd)
    , m_size(size)
    , m_name(std::move(name))
{
}

CachedReadStream::~CachedReadStream()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

ByteVector CachedReadStream::readBlock(unsigned long length)
{
    if (!isOpen() || length == 0)
        return ByteVector();
    // The library's own stream cuts a long read to the file's length and then to a 32-bit count.
    if (length > static_cast<unsigned long>(m_size))
        length = static_cast<unsigned long>(m_size);
    ByteVector v = bytesAt(m_pos, qint64(static_cast<unsigned int>(length)));
    m_pos += v.size();
    return v;
}

void CachedReadStream::seek(long offset, Position p)
{
    // An offset from the end is normally negative: -128 in a file of 1000 bytes gives position
    // 872.
    const qint64 base = p == Beginning ? 0 : p == Current ? m_pos : m_size;
    const qint64 target = base + offset;
    if (target >= 0)
        m_pos = target;
}

qint64 CachedReadStream::readAt(qint64 offset, char *buffer, qint64 length)
{
    const ByteVector v = bytesAt(offset, length);
    if (!v.isEmpty())
        std::memcpy(buffer, v.data(), v.size());
    return v.size();
}

ByteVector CachedReadStream::bytesAt(qint64 offset, qint64 length)
{
    if (m_fd < 0 || offset < 0 || length <= 0 || offset >= m_size)
        return ByteVector();
    length = std::min(length, m_size - offset);
    const Window *w = find(offset, length);
    if (!w) {
        // A small read brings in the window around it: from the page it starts in, or the last
        // window's worth of the file near its end (tags and frames there are looked for backwards).
        qint64 start = offset, count = length;
        if (length < kWindow) {
            // In a file of 100000 bytes, 10 bytes at 5000 load 4096 to 12288; 10 bytes at 99990
            // load the last 8192 bytes, from 91808.
            start = offset - offset % kPage;
            if (start + kWindow > m_size)
                start = std::max<qint64>(0, m_size - kWindow);
            // A read starting late in its page can pass the window's end, so the window grows:
            // 8000 bytes at 8000 load 4096 to 16000.
            count = std::min(m_size, std::max(start + kWindow, offset + length)) - start;
        }
        w = &load(start, count);
    }
    const qint64 at = offset - w->start;
    // The window is short when the read failed or the file shrank after opening, so it may not
    // reach offset at all.
    const qint64 available = qint64(w->bytes.size()) - at;
    if (available <= 0)
        return ByteVector();
    return w->bytes.mid(unsigned(at), unsigned(std::min(length, available)));
}

const CachedReadStream::Window *CachedReadStream::find(qint64 offset, qint64 length)
{
    for (Window &w : m_windows)
        if (!w.bytes.isEmpty() && offset >= w.start && offset + length <= w.start + qint64(w.bytes.size())) {
            w.lastUse = ++m_uses;
            return &w;
        }
    return nullptr;
}

CachedReadStream::Window &CachedReadStream::load(qint64 start, qint64 length)
{
    Window *slot = &m_windows[0];
    // An empty slot is taken first, otherwise the one used longest ago. The reference returned
    // holds these bytes only until a later load reuses the slot.
    for (Window &w : m_windows)
        if (w.bytes.isEmpty() || w.lastUse < slot->lastUse) {
            slot = &w;
            if (w.bytes.isEmpty())
                break;
        }
    ByteVector bytes(unsigned(length), '\0');
    const qint64 done = ReadFileAt(m_fd, start, bytes.data(), length);
    if (done < length)
        bytes.resize(unsigned(done));
    slot->start = start;
    slot->bytes = bytes;
    slot->lastUse = ++m_uses;
    return *slot;
}
