/*
 * Measures how long the event loop is held up, by noting how late a repeating timer fires.
 * RunWatched and IdleAsAUser drive a LoopPauseWatch around work or idle time; a child prints its
 * results with EndChildWithFigures, and MeasureChildPauses parses that line in the parent. Each
 * tick also stores its time in lastTickNs, which an optional sampler thread polls to decide when
 * to signal for stack traces. That state is shared by the whole process, so only one watch should
 * run at a time.
 */
#include "loop_pause_watch.h"

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/bench_fixtures.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <ctime>
#include <dirent.h>
#include <execinfo.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

// The stacks of long pauses (QUAVREL_BENCH_STACKS): the watch notes each tick; a thread of its own
// signals the program thread every 40 ms while no tick came for longer than asked, and the signal's
// handler prints that thread's stack.
std::atomic<long long> lastTickNs {0};
// Set once and never cleared: the first start that finds sampling asked for creates the single
// sampler thread, and later watches reuse it.
std::atomic<bool> sampling {false};
pthread_t programThread;
// QUAVREL_BENCH_STACKS_ALL: every fifth sample, every other thread's stack as well, one thread at a
// time (its lines between "THREAD ms tid" and "END").
std::atomic_flag printing = ATOMIC_FLAG_INIT;
std::atomic<pid_t> samplerTid {0};

// The steady clock is not moved by changes to the system time, so differences between ticks stay
// meaningful.
long long nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The calling thread's CPU time so far, in ms.
double threadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Runs as a signal handler on the thread whose stack is wanted. The frames are captured before the
// wait for printing, so they show where the thread was at the signal; the flag then keeps the
// output of several threads from mixing. At most 64 frames are kept.
void printStack(int)
{
    void *frames[64];
    const int n = backtrace(frames, 64);
    while (printing.test_and_set(std::memory_order_acquire)) {}
    char head[64];
    const long long ms = (nowNs() - lastTickNs.load()) / 1000000;
    const int len = pthread_equal(pthread_self(), programThread)
                        ? std::snprintf(head, sizeof head, "STACK %lld\n", ms)
                        : std::snprintf(head, sizeof head, "THREAD %lld %ld\n", ms, long(gettid()));
    (void)!write(2, head, size_t(len));
    backtrace_symbols_fd(frames, n, 2);
    (void)!write(2, "END\n", 4);
    printing.clear(std::memory_order_release);
}

// Signals every thread of the process but the sampler (QUAVREL_BENCH_STACKS_ALL).
void signalOtherThreads()
{
    DIR *tasks = opendir("/proc/self/task");
    if (!tasks)
        return;
    while (const dirent *entry = readdir(tasks)) {
        const pid_t tid = pid_t(std::atoi(entry->d_name));
        // The process id is also the main thread's id. That thread is left out because the
        // sampling loop signals the program thread itself.
        if (tid > 0 && tid != samplerTid.load() && tid != getpid())
            tgkill(getpid(), tid, SIGUSR2);
    }
    closedir(tasks);
}

// Must be called on the thread to be watched, as it records the caller as programThread. The
// variable is tested before the exchange, so a start without it leaves sampling false.
void startStackSampling()
{
    if (!qEnvironmentVariableIsSet("QUAVREL_BENCH_STACKS") || sampling.exchange(true))
        return;
    void *warm[4];
    backtrace(warm, 4); // loads what backtrace needs before a signal handler calls it
    programThread = pthread_self();
    std::signal(SIGUSR2, printStack);
    // Milliseconds to nanoseconds: a value of 30 becomes 30000000.
    const long long after = qEnvironmentVariableIntValue("QUAVREL_BENCH_STACKS") * 1000000LL;
    const bool all = qEnvironmentVariableIsSet("QUAVREL_BENCH_STACKS_ALL");
    std::thread([after, all] {
        samplerTid = gettid();
        for (long long samples = 0;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            const long long last = lastTickNs.load();
            // Zero means that no watch is running, so nothing is sampled between watches.
            if (last && nowNs() - last > after) {
                pthread_kill(programThread, SIGUSR2);
                // The counter rises only while a pause is being sampled and carries over to the
                // next pause. At 40 ms a sample, the other threads are signalled about every 200
                // ms.
                if (all && samples++ % 5 == 0)
                    signalOtherThreads();
            }
        }
    }).detach();
}

} // namespace

LoopPauseWatch::LoopPauseWatch(int intervalMs) : m_interval(qint64(intervalMs) * 1000000)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
}

// Clears the earlier results, so a watch can be used again. The value -1 in m_stoppedNs makes
// elapsedMs read the running clock.
void LoopPauseWatch::start()
{
    m_inside = m_outside = 0;
    m_stoppedNs = -1;
    m_clock.start();
    m_last = 0;
    m_lastModal = QApplication::activeModalWidget() != nullptr;
    m_timer.start();
    lastTickNs = nowNs();
    startStackSampling();
}

// The extra tick counts the stretch since the last timeout, which could be the longest pause.
// lastTickNs is zeroed afterwards because tick sets it.
void LoopPauseWatch::stop()
{
    tick();
    m_timer.stop();
    m_stoppedNs = m_clock.nsecsElapsed();
    lastTickNs = 0;
}

void LoopPauseWatch::tick()
{
    const qint64 t = m_clock.nsecsElapsed();
    const bool modal = QApplication::activeModalWidget() != nullptr;
    // With a 5 ms interval, ticks at 100 ms and 147 ms give a gap of 42 ms. An early tick would
    // come out negative and counts as 0.
    const qint64 gap = std::max<qint64>(0, t - m_last - m_interval);
    if (qEnvironmentVariableIsSet("QUAVREL_BENCH_GAPS") && gap > 20000000)
        std::fprintf(stderr, "pause %.1f ms ending at %.1f ms%s\n", gap / 1e6, t / 1e6,
                     modal || m_lastModal ? " (inside a modal window)" : "");
    // Picks the total to update by reference. A modal window at either end of the gap is enough to
    // count it as inside.
    qint64 &longest = modal || m_lastModal ? m_inside : m_outside;
    longest = std::max(longest, gap);
    m_last = t;
    m_lastModal = modal;
    lastTickNs = nowNs();
}

// The lambdas capture by reference, which holds because exec does not return until the inner one
// quits the loop. The work runs inside the loop, so the time it blocks shows up as a late tick.
void RunWatched(LoopPauseWatch &watch, const std::function<void()> &work)
{
    QEventLoop loop;
    const double cpuBefore = threadCpuMs();
    watch.start();
    QTimer::singleShot(0, &loop, [&] {
        work();
        // Let every shown window paint what the work left, then a last tick of the watch.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->repaint();
        QTimer::singleShot(0, &loop, [&] { loop.quit(); });
    });
    loop.exec();
    QCoreApplication::processEvents();
    watch.stop();
    if (qEnvironmentVariableIsSet("QUAVREL_BENCH_CPU"))
        std::fprintf(stderr, "window's thread CPU %.1f ms\n", threadCpuMs() - cpuBefore);
}

void IdleAsAUser()
{
    const int ms = qEnvironmentVariableIntValue("QUAVREL_BENCH_IDLE_MS");
    // An unset, non-numeric, zero or negative value skips the idle time.
    if (ms <= 0)
        return;
    const long before = ProcStatusKb("VmRSS:");
    LoopPauseWatch watch;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    watch.start();
    loop.exec();
    watch.stop();
    std::fprintf(stderr, "idle %d ms: resident %.1f -> %.1f MiB, longest pause %.1f ms\n", ms, before / 1024.0,
                 ProcStatusKb("VmRSS:") / 1024.0, watch.longestMs());
}

void EndChildWithFigures(const LoopPauseWatch &watch, long peakBeforeKb)
{
    std::printf("%.1f %.1f %.1f %ld\n", watch.elapsedMs(), watch.longestInsideMs(), watch.longestOutsideMs(),
                ProcStatusKb("VmHWM:") - peakBeforeKb);
    // _Exit does not flush stdio buffers, so without this the figures could be lost on their way
    // into the parent's pipe.
    std::fflush(stdout);
    std::_Exit(0);
}

// Each run is a new process, so no memory or cached state of one run is carried in the next. The
// four medians are taken separately and may come from different runs. At least one run is needed.
PauseFigures MeasureChildPauses(const QStringList &args, int runs)
{
    std::vector<double> ms, inside, outside, peak;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel); // its failures and gaps
        p.start(QCoreApplication::applicationFilePath(), args);
        p.waitForFinished(-1);
        // Removing the final newline and doubled spaces leaves exactly four fields for a
        // well-formed line; another count ends the program, as does a nonzero exit code.
        const QStringList f = QString::fromLatin1(p.readAllStandardOutput()).simplified().split(u' ');
        if (p.exitCode() != 0 || f.size() != 4)
            std::exit(1);
        ms.push_back(f[0].toDouble());
        inside.push_back(f[1].toDouble());
        outside.push_back(f[2].toDouble());
        peak.push_back(f[3].toDouble() / 1024.0);
    }
    return {Median(ms), Median(inside), Median(outside), Median(peak)};
}
