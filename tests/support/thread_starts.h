#pragma once

// Tests of work on threads where a thread cannot be started (no memory for its stack).

#include "platform/thread_start.h"

#include <QFile>

#include <cstddef>
#include <system_error>
#include <thread>

#include <pthread.h>

namespace testsupport {

// While alive, the nth start of a thread of the program's own from now on (1: the next one) and
// every one after it fail as a start without memory for the thread's stack does.
class FailedThreadStarts {
public:
    explicit FailedThreadStarts(int nth) { FailThreadStartsFrom(nth); }
    ~FailedThreadStarts() { FailThreadStartsFrom(0); }
    FailedThreadStarts(const FailedThreadStarts &) = delete;
    FailedThreadStarts &operator=(const FailedThreadStarts &) = delete;
};

// The threads this process runs now (the kernel's count: a thread that has ended counts no more,
// joined or not); -1 where it cannot be read.
inline int processThreadCount()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    }
    return -1;
}

// Every thread started from now on, ours or a library's, asks for a stack of a gibibyte: under an
// address space bounded with less room (boundAddressSpace) none can be started, as where memory has
// run out. False when the default could not be set.
inline bool noRoomForThreadStacks()
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    const bool set = pthread_attr_setstacksize(&attributes, std::size_t(1) << 30) == 0
                     && pthread_setattr_default_np(&attributes) == 0;
    pthread_attr_destroy(&attributes);
    return set;
}

// Whether a thread can be started now (it ends and is joined at once).
inline bool threadCanStart()
{
    try {
        std::thread([] {}).join();
        return true;
    } catch (const std::system_error &) {
        return false;
    }
}

} // namespace testsupport
