#pragma once

// A reserve of memory the program holds from its start for what must follow a failure to get memory
// (platform/out_of_memory.h): the progress window closed as the failure unwinds, the message told,
// the windows repainted, while the failed command's own memory is still being freed (aside, on a
// thread of its own). It is given up where memory has run out and taken again once that was told.

#include <cstddef>
#include <exception>
#include <utility>

// The reserve: address space mapped for writing and never touched (no page of it is used), which
// counts against the process's address-space limit and against the system's commit limit as the
// program's memory does. Given up, it goes back to the system, where the allocator maps what it
// needs (memory freed back into the allocator would serve only blocks of its own kind).
inline constexpr std::size_t MemoryReserveBytes = std::size_t(16) << 20;
// Takes the reserve when it is not held and memory allows; true when it is held.
bool KeepMemoryReserve() noexcept;
// Gives the reserve back to the allocator for what follows a failure to get memory.
void GiveUpMemoryReserve() noexcept;
// True when the reserve is held.
bool MemoryReserveHeld() noexcept;

// The work of a destructor that ends what its object began (closes a window, ends a bracket of
// changes, lets a hold go, hands memory aside): while an exception unwinds the stack, memory may have
// run out, so the reserve is given up first; and nothing the work throws leaves the destructor (a
// destructor that throws ends the program): what the work could not do is left undone.
template<typename Work>
void EndWithoutThrowing(Work &&work) noexcept
{
    if (std::uncaught_exceptions() > 0)
        GiveUpMemoryReserve();
    try {
        std::forward<Work>(work)();
    } catch (...) {
    }
}
