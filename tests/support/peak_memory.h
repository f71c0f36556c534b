#pragma once

// The process's peak memory, for tests that a reader stays within its bounds whatever its input
// asks for.

#include <QtGlobal>

#include <functional>

namespace testsupport {

// How far this process's peak resident memory rose above its use before f ran, in bytes (0 where it
// did not); -1 where the system does not tell it (or cannot set the peak back), and in the sanitizer
// builds, whose allocator's redzones, quarantine and shadow memory are not the program's own use (f
// still runs).
qint64 peakMemoryGrowth(const std::function<void()> &f);
// False in the sanitizer builds, where peakMemoryGrowth tells nothing.
bool peakMemoryTold();

// The same, with how far the resident memory stays above its use before f once f is done (what f
// made and kept, a grid it filled): a reader that holds nothing but what it keeps peaks little
// above it.
struct MemoryUse {
    qint64 peakGrowth = -1;
    qint64 kept = -1;
};
MemoryUse memoryUse(const std::function<void()> &f);

} // namespace testsupport
