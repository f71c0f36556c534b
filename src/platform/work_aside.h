#pragma once

// Long work that needs nothing of the program's thread (a sort of texts copied out of the catalog)
// runs on a thread of its own while the program's thread calls between() every few milliseconds:
// a caller on the user interface's thread lets the events through there.

#include "platform/thread_start.h"

#include <chrono>
#include <future>
#include <system_error>
#include <type_traits>
#include <utility>

// Runs work() on a thread of its own, calling between() on this thread until it is done; returns
// what work() returns (and throws what it throws). Where no thread can be started (no memory for its
// stack), work() runs on this thread.
template<typename Work, typename Between>
auto WorkAside(Work &&work, Between &&between)
{
    std::future<std::invoke_result_t<Work &>> done;
    try {
        CheckThreadStart();
        done = std::async(std::launch::async, [&work] { return work(); });
    } catch (const std::system_error &) {
        return work();
    }
    while (done.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        between();
    return done.get();
}
