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

// The peak of f, with what f leaves held once it is done (what f made and kept, a grid it filled):
// a reader that holds nothing but what it keeps peaks little above it.
struct MemoryUse {
    // False where the system or the allocator does not tell these (the sanitizer builds): the
    // figures below are then 0.
    bool told = false;
    // How far the resident memory rose above its size before f, at its highest during f.
    qint64 peakGrowth = 0;
    // The bytes f left allocated, as the allocator counts them: pages it gave back to the system
    // meanwhile, f's own or others', do not lower it. Below 0 where f freed more than it kept.
    qint64 kept = 0;
    // How far the resident memory stays above its size before f: lowered by every page given back
    // to the system during f (below 0 where more was given back than f kept), for tests that
    // memory goes back to the system.
    qint64 residentKept = 0;
};
MemoryUse memoryUse(const std::function<void()> &f);

} // namespace testsupport
