#pragma once

// Long passes over independent items (rows of a grid, entries of a list) split into a few parts that
// run on threads at once. Such passes mostly wait for memory, so a few threads pay even for short
// work per item.

#include <QThread>

#include <algorithm>

// The number of parts count items are worked in: one per perPart items (at least one part), at most
// maxParts and at most the machine's threads.
inline int PartsFor(qsizetype count, qsizetype perPart, int maxParts = 4)
{
    const qsizetype wanted = std::max<qsizetype>(count / std::max<qsizetype>(perPart, 1), 1);
    return int(std::min<qsizetype>(wanted, std::clamp(QThread::idealThreadCount(), 1, std::max(maxParts, 1))));
}

// Runs call(context, part) for every part from 0 to parts - 1 on the calling thread and the threads
// of a pool kept for it, and returns when all are done (work_in_parts.cpp).
void RunPartsOnPool(int parts, void (*call)(const void *context, int part), const void *context);

// Runs work(part) for every part from 0 to parts - 1 at once and returns when all are done. The
// calling thread takes parts itself until none is left, then waits only for the parts other threads
// are working on: a thread slow to be given the processor on a busy machine holds up no part it has
// not begun. A part must write only what belongs to it; it may run on any thread, the calling one
// included, and after any other part.
template<typename Work>
void RunParts(int parts, const Work &work)
{
    RunPartsOnPool(
        parts, [](const void *context, int part) { (*static_cast<const Work *>(context))(part); }, &work);
}

// Runs work(from, to, part) for parts consecutive pieces of [0, count) at once (RunParts). A part
// must write only what belongs to its own items.
template<typename Work>
void WorkInParts(qsizetype count, int parts, const Work &work)
{
    parts = int(std::clamp<qsizetype>(parts, 1, std::max<qsizetype>(count, 1)));
    const auto bound = [&](int p) { return qsizetype(count * qint64(p) / parts); };
    RunParts(parts, [&](int p) { work(bound(p), bound(p + 1), p); });
}
