// A thread that cannot be started (no memory for its stack) is a failure to get memory like any
// other; work aside of the calling thread is then done on it.
#include "platform/out_of_memory.h"
#include "platform/work_aside.h"
#include "support/thread_starts.h"

#include <gtest/gtest.h>

#include <system_error>
#include <thread>

TEST(ThreadStart, AStartMadeToFailFailsAsAStartWithoutMemoryForItsStack)
{
    const testsupport::FailedThreadStarts failing(2);
    StartThread([] {}).join();
    try {
        StartThread([] {}).join();
        ADD_FAILURE() << "the second start went";
    } catch (const std::system_error &error) {
        EXPECT_EQ(error.code(), std::errc::resource_unavailable_try_again);
        EXPECT_TRUE(IsOutOfMemory(std::current_exception()));
    }
    EXPECT_THROW(StartThread([] {}).join(), std::system_error) << "and every later one";
}

TEST(ThreadStart, WorkAsideWithoutAThreadIsDoneOnTheCallingThread)
{
    const std::thread::id caller = std::this_thread::get_id();
    for (int failFrom : {0, 1}) {
        SCOPED_TRACE(failFrom);
        const testsupport::FailedThreadStarts failing(failFrom);
        const std::thread::id doneOn = WorkAside([] { return std::this_thread::get_id(); }, [] {});
        EXPECT_EQ(doneOn == caller, failFrom == 1);
    }
}
