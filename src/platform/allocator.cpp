#include "platform/allocator.h"

#include <malloc.h>

#include <cstddef>

// jemalloc's control call and the sanitizers' release of freed memory, present only in the programs
// that have them.
extern "C" int mallctl(const char *name, void *oldValue, size_t *oldLength, void *newValue, size_t newLength)
    __attribute__((weak));
extern "C" void __sanitizer_purge_allocator() __attribute__((weak));

// jemalloc's settings, read at its first allocation: pages freed go back to the system on threads of
// its own (left to the threads that allocate, a user interface's allocation could give back what
// another thread freed, in one step).
extern "C" const char *malloc_conf;
const char *malloc_conf = "background_thread:true";

namespace {

// The index jemalloc's control names give to every arena at once.
constexpr const char *PurgeEveryArena = "arena.4096.purge";

} // namespace

Allocator AllocatorInForce()
{
    if (mallctl)
        return Allocator::Jemalloc;
    if (__sanitizer_purge_allocator)
        return Allocator::Sanitizer;
    return Allocator::Glibc;
}

bool AllocatorGivesBackAside()
{
    bool on = false;
    size_t length = sizeof(on);
    return mallctl && mallctl("background_thread", &on, &length, nullptr, 0) == 0 && on;
}

void GiveBackFreedMemory()
{
    switch (AllocatorInForce()) {
    case Allocator::Jemalloc:
        mallctl(PurgeEveryArena, nullptr, nullptr, nullptr, 0);
        return;
    case Allocator::Sanitizer:
        __sanitizer_purge_allocator();
        return;
    case Allocator::Glibc:
        malloc_trim(0);
        return;
    }
}

void MergeFreedMemory()
{
    // glibc merges the main heap's small freed blocks at every mallopt() call; M_KEEP is a setting
    // it no longer uses, so the call changes nothing else. The others keep no such blocks.
    if (AllocatorInForce() == Allocator::Glibc)
        mallopt(M_KEEP, 0);
}
