#include "platform/allocator.h"

#include <malloc.h>

#include <cstddef>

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

void GiveBackFreedMemory()
{
    switch (AllocatorInForce()) {
    case Allocator::Jemalloc:
        mallctl(PurgeEveryArena, nullptr, nullptr, nullptr, 0);
        return;
    case Allocator::Sanitizer:
        // Its allocator keeps what is freed for itself (a quarantine, its own release by time).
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
