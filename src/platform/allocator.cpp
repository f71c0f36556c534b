#include "platform/allocator.h"

#include <malloc.h>

#include <cstddef>
#include <cstdint>
#include <string>

// jemalloc's control call, present only in the programs linked with it.
extern "C" int mallctl(const char *name, void *oldValue, size_t *oldLength, void *newValue, size_t newLength)
    __attribute__((weak));
// The sanitizer builds run on the sanitizer's allocator.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUAVREL_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QUAVREL_SANITIZER_ALLOCATOR 1
#endif
#endif

// jemalloc's settings, read at its first allocation: pages freed go back to the system on threads of
// its own (left to the threads that allocate, the window's thread gives back what other threads freed,
// and paused up to three seconds for it after a groups panel's values). The rest is jemalloc's own,
// chosen by every job a user gives, each after a user's pause, beside glibc's allocator
// (bench/allocator): pages left free go back over ten seconds, so the program shrinks while the user
// pauses. Pages kept a minute (through the pause) made the groups panel no faster on a quiet machine,
// and pages given back at once left a player's playlist of long entries no smaller (jemalloc's size
// classes hold it). glibc's allocator gives a replaced catalog's memory back only by malloc_trim,
// whose walk of the heap holds the window's thread's allocations meanwhile (over a second after a
// catalog of a million rows).
extern "C" const char *malloc_conf;
const char *malloc_conf = "background_thread:true";

namespace {

// The index jemalloc's control names give to every arena at once.
constexpr const char *PurgeEveryArena = "arena.4096.purge";

// Gives back what jemalloc holds freed. A purge asked while one of jemalloc's own threads is purging an
// arena leaves that arena to it (it takes the purge for done, though its pages are still being given
// back): its threads are stopped first, which lets each end the purge in hand, and started again after.
void purgeJemalloc()
{
    mallctl("thread.tcache.flush", nullptr, nullptr, nullptr, 0);
    bool wasOn = false, off = false;
    size_t length = sizeof(wasOn);
    const bool stopped = mallctl("background_thread", &wasOn, &length, &off, sizeof(off)) == 0 && wasOn;
    mallctl(PurgeEveryArena, nullptr, nullptr, nullptr, 0);
    if (stopped) {
        bool on = true;
        mallctl("background_thread", nullptr, nullptr, &on, sizeof(on));
    }
}

// jemalloc makes an arena (its own memory for a thread's blocks) when a thread first needs one, up
// to its count; one made when the address space has run out leaves the thread without an arena,
// and its next allocation crashes instead of failing. So every arena is made at the start, where
// memory is there: later threads share them, and running out of memory then is told as any other
// failure. The thread's own arena is given back to it after.
void makeEveryArena()
{
    unsigned count = 0, own = 0;
    size_t length = sizeof(count);
    if (mallctl("arenas.narenas", &count, &length, nullptr, 0) != 0)
        return;
    length = sizeof(own);
    if (mallctl("thread.arena", &own, &length, nullptr, 0) != 0)
        return;
    for (unsigned i = 0; i < count; ++i)
        mallctl("thread.arena", nullptr, nullptr, &i, sizeof(i));
    mallctl("thread.arena", nullptr, nullptr, &own, sizeof(own));
}

[[maybe_unused]] const bool everyArenaMade = [] {
    if (mallctl)
        makeEveryArena();
    return true;
}();

} // namespace

Allocator AllocatorInForce()
{
    if (mallctl)
        return Allocator::Jemalloc;
#ifdef QUAVREL_SANITIZER_ALLOCATOR
    return Allocator::Sanitizer;
#else
    return Allocator::Glibc;
#endif
}

bool AllocatorGivesBackAside()
{
    bool on = false;
    size_t length = sizeof(on);
    return mallctl && mallctl("background_thread", &on, &length, nullptr, 0) == 0 && on;
}

qsizetype LargestPackedBlock()
{
    static const qsizetype largest = [] {
        if (!mallctl)
            return qsizetype(0);
        unsigned bins = 0;
        size_t length = sizeof(bins);
        if (mallctl("arenas.nbins", &bins, &length, nullptr, 0) != 0 || bins == 0)
            return qsizetype(0);
        const std::string name = "arenas.bin." + std::to_string(bins - 1) + ".size";
        size_t size = 0;
        length = sizeof(size);
        if (mallctl(name.c_str(), &size, &length, nullptr, 0) != 0)
            return qsizetype(0);
        return qsizetype(size);
    }();
    return largest;
}

long long AllocatedBytes()
{
    switch (AllocatorInForce()) {
    case Allocator::Jemalloc: {
        // jemalloc's figures are those of its last "epoch": advancing it gathers them anew.
        uint64_t epoch = 1;
        size_t length = sizeof(epoch);
        mallctl("epoch", &epoch, &length, &epoch, length);
        size_t allocated = 0;
        length = sizeof(allocated);
        if (mallctl("stats.allocated", &allocated, &length, nullptr, 0) != 0)
            return -1;
        return static_cast<long long>(allocated);
    }
    case Allocator::Sanitizer:
        return -1;
    case Allocator::Glibc: {
        // Every arena's blocks in use, and the blocks of their own mapping.
        const struct mallinfo2 info = mallinfo2();
        return static_cast<long long>(info.uordblks + info.hblkhd);
    }
    }
    return -1;
}

void GiveBackFreedMemory()
{
    switch (AllocatorInForce()) {
    case Allocator::Jemalloc:
        purgeJemalloc();
        return;
    case Allocator::Sanitizer:
        // Its allocator keeps what is freed for itself (a quarantine, its own release by time).
        return;
    case Allocator::Glibc:
        malloc_trim(0);
        return;
    }
}

void GiveBackLargeBlockFreed()
{
    if (AllocatorInForce() == Allocator::Glibc)
        malloc_trim(0);
}

void MergeFreedMemory()
{
    // glibc merges the main heap's small freed blocks at every mallopt() call; M_KEEP is a setting
    // it no longer uses, so the call changes nothing else. The others keep no such blocks.
    if (AllocatorInForce() == Allocator::Glibc)
        mallopt(M_KEEP, 0);
}
