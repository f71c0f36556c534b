// The catalog's work on threads where a thread cannot be started (no memory for its stack) or a
// worker runs out of memory: the work is done with the threads that started, or the failure comes
// out on the caller's thread; no thread is left unjoined and nothing ends the program. Each test
// runs in a child process of its own (a thread left unjoined, or an exception on a worker, would end
// it) whose threads kept for parts of long work are not made yet.
#include "catalog/file_states_ahead.h"
#include "catalog/parallel_for.h"
#include "support/bounded_child.h"
#include "support/test_support.h"
#include "support/thread_starts.h"
#include "tags/ordered_tag_reader.h"
#include "tags/tag_records.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>
#include <set>
#include <thread>
#include <vector>

namespace {

// The threads wanted, and the start from which on starts fail (1: none starts).
struct FailedStart {
    int threads;
    int failFrom;
};
const FailedStart FailedStarts[] = {{4, 1}, {4, 2}, {4, 3}, {3, 3}};

// Files under dir: a third of them are missing.
std::vector<FileStatesAhead::File> someFiles(const QTemporaryDir &dir, int count)
{
    std::vector<FileStatesAhead::File> files;
    for (int i = 0; i < count; ++i) {
        const QString path = dir.path() + QStringLiteral("/f%1.mp3").arg(i);
        if (i % 3 != 0) {
            EXPECT_TRUE(testsupport::writeAll(path, "x"));
        }
        files.push_back({path, QString()});
    }
    return files;
}

void expectStatesOf(FileStatesAhead &states)
{
    for (int i = 0; i < states.count(); ++i)
        ASSERT_EQ(states.take(i).exists, i % 3 != 0) << i;
}

} // namespace

// The files are read by the workers that could be started, or on the caller's thread when none
// could: every file's result comes in order, a reader's failure with the file it belongs to.
TEST(WorkersWithoutThreads, TheTagReaderReadsWithTheThreadsThatStarted)
{
    if (!testsupport::inBoundedChild())
        return testsupport::runTestInBoundedChild();
    QStringList paths;
    for (int i = 0; i < 500; ++i)
        paths << QStringLiteral("file %1").arg(i);
    const auto reader = [](const QString &path) {
        CurrentTags = StructTags();
        if (path == QLatin1String("file 77"))
            throw std::bad_alloc();
        CurrentTags.Title = path;
    };
    const int before = testsupport::processThreadCount();
    for (const FailedStart &c : FailedStarts) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads wanted, starts failing from " << c.failFrom);
        {
            const testsupport::FailedThreadStarts failing(c.failFrom);
            OrderedTagReader reads(paths, c.threads, reader);
            EXPECT_EQ(reads.threadCount(), std::max(1, c.failFrom - 1));
            for (int i = 0; i < paths.size(); ++i) {
                if (i == 77)
                    EXPECT_THROW(reads.take(i), std::bad_alloc);
                else
                    ASSERT_EQ(reads.take(i).tags.Title, paths[i]);
            }
        }
        EXPECT_EQ(testsupport::processThreadCount(), before) << "every worker joined";
    }
}

TEST(WorkersWithoutThreads, TheFileStatesAreWorkedOutWithTheThreadsThatStarted)
{
    if (!testsupport::inBoundedChild())
        return testsupport::runTestInBoundedChild();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<FileStatesAhead::File> files = someFiles(dir, 1000);
    const int before = testsupport::processThreadCount();
    for (const FailedStart &c : FailedStarts) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads wanted, starts failing from " << c.failFrom);
        {
            const testsupport::FailedThreadStarts failing(c.failFrom);
            FileStatesAhead states(files, c.threads);
            EXPECT_EQ(states.workerCount(), c.failFrom - 1);
            expectStatesOf(states);
        }
        EXPECT_EQ(testsupport::processThreadCount(), before) << "every worker joined";
    }
}

// A worker that runs out of memory working out the states of its files: the failure is thrown to
// the caller when it takes one of those files; the other files' states are there.
TEST(WorkersWithoutThreads, AWorkersWantOfMemoryReachesTheCallerOfTheFileStates)
{
    if (!testsupport::inBoundedChild())
        return testsupport::runTestInBoundedChild();
    if (QThread::idealThreadCount() < 2)
        GTEST_SKIP() << "one processor: no worker beside the calling thread";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The first block of files is ordinary; every later file has a path longer than the room left
    // (one text, shared by all), whose bytes for the system cannot be made.
    std::vector<FileStatesAhead::File> files = someFiles(dir, 64);
    const QString huge = dir.path() + QLatin1Char('/') + QString(qsizetype(48) << 20, QLatin1Char('x'));
    for (int i = 0; i < 64 * 20; ++i)
        files.push_back({huge, QString()});
    testsupport::boundAddressSpace(qint64(64) << 20);
    const int before = testsupport::processThreadCount();
    {
        FileStatesAhead states(std::move(files), 2);
        ASSERT_GT(states.workerCount(), 0);
        // The workers work out every file before the caller takes one, and end.
        testsupport::waitUntil([&] { return testsupport::processThreadCount() <= before; });
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ(states.take(i).exists, i % 3 != 0) << i;
        for (int i = 64; i < states.count(); i += 64)
            EXPECT_THROW(states.take(i), std::bad_alloc) << i;
    }
    // A smaller list after it.
    FileStatesAhead again(someFiles(dir, 200), 2);
    expectStatesOf(again);
}

TEST(WorkersWithoutThreads, ParallelForWorksWithTheThreadsThatStarted)
{
    if (!testsupport::inBoundedChild())
        return testsupport::runTestInBoundedChild();
    // The threads kept for parts of long work are made at the first run: the second cannot start.
    const testsupport::FailedThreadStarts failing(2);
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::vector<int> done(1000, 0);
    ParallelFor(int(done.size()), 4, [&](int i) {
        ++done[size_t(i)];
        const std::lock_guard lock(mutex);
        threads.insert(std::this_thread::get_id());
    });
    EXPECT_EQ(std::count(done.begin(), done.end(), 1), qsizetype(done.size()));
    EXPECT_LE(threads.size(), size_t(2));
}

// A piece that throws on another thread than the caller's: the exception comes out of ParallelFor
// once the pieces begun have ended.
TEST(WorkersWithoutThreads, APiecesWantOfMemoryOnAnotherThreadReachesTheCallerOfParallelFor)
{
    if (!testsupport::inBoundedChild())
        return testsupport::runTestInBoundedChild();
    if (QThread::idealThreadCount() < 2)
        GTEST_SKIP() << "one processor: every piece runs on the calling thread";
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> thrown = false;
    EXPECT_THROW(ParallelFor(100, 2,
                             [&](int) {
                                 if (std::this_thread::get_id() != caller) {
                                     thrown = true;
                                     throw std::bad_alloc();
                                 }
                                 // The caller's first piece lasts until another thread's has thrown.
                                 while (!thrown)
                                     std::this_thread::yield();
                             }),
                 std::bad_alloc);
    // The next run works.
    std::atomic<int> after = 0;
    ParallelFor(100, 2, [&](int) { ++after; });
    EXPECT_EQ(after.load(), 100);
}

// Where no thread can be started at all, for want of memory for its stack (the address space
// bounded): the tag reader and the file states work on the caller's thread.
TEST(WorkersWithoutThreads, WithNoRoomForAThreadsStackTheWorkIsDoneOnTheCallersThread)
{
    if (!testsupport::inBoundedChild())
        return testsupport::runTestInBoundedChild();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<FileStatesAhead::File> files = someFiles(dir, 1000);
    QStringList paths;
    for (const FileStatesAhead::File &f : files)
        paths << f.path;
    testsupport::boundAddressSpace(qint64(256) << 20);
    ASSERT_TRUE(testsupport::noRoomForThreadStacks());
    EXPECT_FALSE(testsupport::threadCanStart());
    FileStatesAhead states(files, 4);
    EXPECT_EQ(states.workerCount(), 0);
    expectStatesOf(states);
    OrderedTagReader reads(paths, 4, [](const QString &path) {
        CurrentTags = StructTags();
        CurrentTags.Title = path;
    });
    EXPECT_EQ(reads.threadCount(), 1);
    for (int i = 0; i < paths.size(); ++i)
        ASSERT_EQ(reads.take(i).tags.Title, paths[i]);
}
