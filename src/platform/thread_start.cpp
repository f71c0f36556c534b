/*
 * Counts down shared atomics to make thread starts throw on demand.
 */
#include "platform/thread_start.h"

#include <atomic>
#include <cerrno>
#include <system_error>

namespace {

std::atomic<bool> g_failing {false};
std::atomic<int> g_startsLeft {0}; // the starts that still go before they fail

} // namespace

void CheckThreadStart()
{
    // After nth = 3 the count is 2: starts reading 2 and 1 pass, the one reading 0 throws.
    if (g_failing.load(std::memory_order_relaxed) && g_startsLeft.fetch_sub(1) <= 0)
        throw std::system_error(EAGAIN, std::generic_category(), "thread start");
}

void FailThreadStartsFrom(int nth)
{
    g_startsLeft.store(nth - 1);
    g_failing.store(nth > 0);
}
