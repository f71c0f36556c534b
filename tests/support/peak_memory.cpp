#include "support/peak_memory.h"

#include <QFile>

namespace testsupport {

namespace {

qint64 peakMemoryBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

} // namespace

qint64 peakMemoryGrowth(const std::function<void()> &f)
{
    // Writing 5 to clear_refs sets the peak resident size back to the current one.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    const bool reset = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1 && clear.flush();
    clear.close();
    const qint64 before = peakMemoryBytes();
    f();
    const qint64 after = peakMemoryBytes();
    return reset && before >= 0 && after >= 0 ? after - before : -1;
}

} // namespace testsupport
