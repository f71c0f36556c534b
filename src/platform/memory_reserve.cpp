#include "platform/memory_reserve.h"

#include <sys/mman.h>

#include <atomic>

namespace {

// The reserve's mapping, or null. A destructor on any thread may give it up.
std::atomic<void *> s_reserve {nullptr};

} // namespace

bool KeepMemoryReserve() noexcept
{
    if (s_reserve.load())
        return true;
    void *taken = ::mmap(nullptr, MemoryReserveBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (taken == MAP_FAILED)
        return false;
    void *none = nullptr;
    if (!s_reserve.compare_exchange_strong(none, taken))
        ::munmap(taken, MemoryReserveBytes);
    return true;
}

void GiveUpMemoryReserve() noexcept
{
    if (void *held = s_reserve.exchange(nullptr))
        ::munmap(held, MemoryReserveBytes);
}

bool MemoryReserveHeld() noexcept
{
    return s_reserve.load() != nullptr;
}
