#include "support/peak_memory.h"

#include "platform/allocator.h"
#include "platform/freed_aside.h"

#include <QFile>

#include <algorithm>

namespace testsupport {

namespace {

// A line of /proc/self/status in bytes ("VmHWM:" the peak resident size, "VmRSS:" the current one).
qint64 statusBytes(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const qsizetype keyLength = qsizetype(qstrlen(key));
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(keyLength).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

qint64 peakMemoryBytes()
{
    return statusBytes("VmHWM:");
}

} // namespace

bool peakMemoryTold()
{
    return AllocatorInForce() != Allocator::Sanitizer;
}

qint64 peakMemoryGrowth(const std::function<void()> &f)
{
    // Memory an earlier piece of work handed over to be freed aside is freed first: its release
    // must not overlap what f is measured by.
    WaitForFreedAside();
    // Writing 5 to clear_refs sets the peak resident size back to the current one.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    const bool reset = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1 && clear.flush();
    clear.close();
    const qint64 before = peakMemoryBytes();
    f();
    const qint64 after = peakMemoryBytes();
    if (!reset || before < 0 || after < 0 || !peakMemoryTold())
        return -1;
    // The kernel's resident counts are kept apart per processor and summed now and then, and pages
    // it takes back of itself (file pages under memory pressure) leave the peak as it was: a peak
    // read after f may lie a little below the size read before it. f's peak was at least that.
    return std::max<qint64>(after - before, 0);
}

MemoryUse memoryUse(const std::function<void()> &f)
{
    // Memory freed before f but still resident would be taken up again by f without counting, and
    // its release during f would count against what f keeps: hand it back first.
    WaitForFreedAside();
    GiveBackFreedMemory();
    const qint64 residentBefore = statusBytes("VmRSS:");
    const qint64 allocatedBefore = AllocatedBytes();
    const qint64 peakGrowth = peakMemoryGrowth(f);
    // What f handed over to be freed aside is no longer kept, whenever that thread gets to it.
    WaitForFreedAside();
    const qint64 allocatedAfter = AllocatedBytes();
    const qint64 residentAfter = statusBytes("VmRSS:");
    MemoryUse use;
    if (peakGrowth < 0 || residentBefore < 0 || residentAfter < 0 || allocatedBefore < 0 || allocatedAfter < 0)
        return use;
    use.told = true;
    use.peakGrowth = peakGrowth;
    use.kept = allocatedAfter - allocatedBefore;
    use.residentKept = residentAfter - residentBefore;
    return use;
}

} // namespace testsupport
