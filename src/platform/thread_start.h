#pragma once

// The program's own threads are started through StartThread. A thread that cannot be started (no
// memory for its stack: std::system_error of EAGAIN) ends or hangs nothing: each place that starts
// threads works with those it could start, or does the work on the calling thread. The tests make a
// start fail where they want it (FailThreadStartsFrom) to show it.

#include <cstddef>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

// Throws std::system_error of EAGAIN, as a start without memory for the thread's stack does, where
// FailThreadStartsFrom asks for it; else nothing. Called before every start of a thread of ours
// (StartThread, and std::async with its own thread).
void CheckThreadStart();

// A thread that runs f; throws what std::thread throws when it cannot be started (or CheckThreadStart).
template<typename F>
std::thread StartThread(F &&f)
{
    CheckThreadStart();
    return std::thread(std::forward<F>(f));
}

// Starts threads that each run a copy of f until threads holds count of them or one cannot be
// started (no memory for its stack, or for the list); those started stay in threads, to be joined.
// Never throws: the caller works with the threads it got, or without any.
template<typename F>
void StartThreadsUpTo(std::vector<std::thread> &threads, std::size_t count, const F &f) noexcept
{
    try {
        // Room first: a thread started could not be put in the list, and would end the program.
        threads.reserve(count);
        while (threads.size() < count)
            threads.push_back(StartThread(f));
    } catch (const std::exception &) {
    }
}

// For tests: the nth start of a thread from now on (1: the next one) and every one after it fail as
// a start without memory for the thread's stack does; 0 lets every start go again.
void FailThreadStartsFrom(int nth);
