// The starts of one program for many items: one after the other on a thread of their own, in order
// across runs; Cancel, a failed start and a program that ends at once end a run.
#include "platform/ordered_program_starts.h"
#include "platform/platform_shell.h"
#include "support/test_support.h"
#include "support/thread_starts.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <new>

namespace {

using Call = RecordingShell::Call;

// Waits until no run is in hand, letting events through.
void waitIdle()
{
    testsupport::waitUntil([] { return OrderedProgramStarts::idle(); });
}

QStringList firstArguments(const QList<Call> &calls)
{
    QStringList result;
    for (const Call &c : calls)
        result << (c.arguments.isEmpty() ? QString() : c.arguments.first());
    return result;
}

// Every item's start, with its arguments as they are, one after the other on a thread that is not the
// caller's; a run begun later starts after the earlier one's last start.
TEST(OrderedProgramStarts, StartEveryItemInOrderOffTheCallersThread)
{
    RecordingShell shell;
    shell.setOnStart([](const Call &) { QThread::msleep(2); });
    const QStringList first {QStringLiteral("/music/a b.mp3"), QStringLiteral("-x.mp3"),
                             QStringLiteral("/music/\"q\" 'r'.mp3"), QStringLiteral("/music/line\nbreak.mp3"),
                             QStringLiteral("/music/Müller – ü.flac")};
    const QStringList second {QStringLiteral("/music/z.mp3"), QStringLiteral("/music/y.mp3")};
    const auto arguments = [](const QString &item) { return QStringList {item, QStringLiteral("--enqueue")}; };
    const auto one = OrderedProgramStarts::begin(shell, QStringLiteral("/usr/bin/player"), first, arguments);
    const auto two = OrderedProgramStarts::begin(shell, QStringLiteral("/usr/bin/player"), second, arguments);
    waitIdle();
    ASSERT_TRUE(one->done() && two->done());
    EXPECT_EQ(one->started(), first.size());
    EXPECT_EQ(two->started(), second.size());
    EXPECT_TRUE(one->failure().ok);
    const QList<Call> calls = shell.calls();
    EXPECT_EQ(firstArguments(calls), first + second);
    for (const Call &c : calls) {
        EXPECT_EQ(c.target, QStringLiteral("/usr/bin/player"));
        EXPECT_EQ(c.arguments.size(), 2);
        EXPECT_FALSE(c.onMainThread);
    }
}

// Cancel, a failed start and a program that ends at once each end a run: no later item is started. A
// cancelled run's start in hand goes on; the next run starts after it.
TEST(OrderedProgramStarts, CancelFailureAndAnEndAtOnceEndTheRun)
{
    const QStringList items {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    const auto arguments = [](const QString &item) { return QStringList {item}; };
    {
        RecordingShell shell;
        std::atomic<bool> inHand = false, release = false;
        shell.setOnStart([&](const Call &c) {
            if (c.arguments.first() != QStringLiteral("1"))
                return;
            inHand = true;
            while (!release)
                QThread::msleep(1);
        });
        const auto run = OrderedProgramStarts::begin(shell, QStringLiteral("p"), items, arguments);
        const auto next = OrderedProgramStarts::begin(shell, QStringLiteral("p"), {QStringLiteral("next")}, arguments);
        testsupport::waitUntil([&] { return inHand.load(); });
        run->cancel();
        EXPECT_FALSE(run->done()); // its start in hand has not returned
        release = true;
        waitIdle();
        EXPECT_TRUE(run->done() && next->done());
        EXPECT_EQ(run->started(), 1);
        EXPECT_EQ(firstArguments(shell.calls()), (QStringList {QStringLiteral("1"), QStringLiteral("next")}));
    }
    {
        RecordingShell shell;
        shell.setSucceeds(false);
        shell.setStartFailure(FileResult::fromErrno(ENOEXEC));
        const auto run = OrderedProgramStarts::begin(shell, QStringLiteral("p"), items, arguments);
        waitIdle();
        EXPECT_EQ(shell.calls().size(), 1);
        EXPECT_EQ(run->started(), 0);
        EXPECT_EQ(run->failure().code, ENOEXEC);
    }
    {
        RecordingShell shell;
        shell.setEndsAtOnce(127);
        std::atomic<int> told = 0;
        const auto run = OrderedProgramStarts::begin(shell, QStringLiteral("p"), items, arguments,
                                                     [&](int status) { told += status; });
        waitIdle();
        EXPECT_EQ(shell.calls().size(), 1);
        EXPECT_EQ(run->started(), 1);
        EXPECT_TRUE(run->failure().ok);
        EXPECT_EQ(told, 127);
    }
}

// No thread can be started for the starts (no memory for its stack): the run ends at once, none
// started, saying why; the next run starts as ever. No memory for a start on the starts' thread ends
// its run the same way.
TEST(OrderedProgramStarts, ARunWithoutMemoryForItsThreadOrAStartEndsSayingWhy)
{
    const QStringList items {QStringLiteral("1"), QStringLiteral("2")};
    const auto arguments = [](const QString &item) { return QStringList {item}; };
    RecordingShell shell;
    waitIdle();
    {
        const testsupport::FailedThreadStarts failing(1);
        const auto run = OrderedProgramStarts::begin(shell, QStringLiteral("p"), items, arguments);
        EXPECT_TRUE(run->done());
        EXPECT_EQ(run->started(), 0);
        EXPECT_EQ(run->failure().code, EAGAIN);
        EXPECT_TRUE(OrderedProgramStarts::idle());
    }
    shell.setOnStart([](const Call &c) {
        if (c.arguments.first() == QLatin1String("2"))
            throw std::bad_alloc();
    });
    const auto run = OrderedProgramStarts::begin(shell, QStringLiteral("p"), items, arguments);
    waitIdle();
    EXPECT_TRUE(run->done());
    EXPECT_EQ(run->started(), 1);
    EXPECT_EQ(run->failure().code, ENOMEM);
    EXPECT_EQ(firstArguments(shell.calls()), items);
}

} // namespace
