#pragma once
// The pauses of the event loop as a user sees them: a short repeating timer notes how late it
// fires, from the moment the watch starts (the command is given) until it stops (the window has
// painted after the last progress window closed). A pause is split between "inside" (a modal
// window such as the progress window was shown at either end of it) and "outside".
//
// Use: start the watch, run the command from the event loop (for example with
// QTimer::singleShot(0, ...)), let it paint, then stop(). With QUAVREL_BENCH_GAPS set, every pause
// of more than 20 ms is printed on stderr. With QUAVREL_BENCH_STACKS=N set, the program thread's stack
// is printed on stderr (between "STACK" and "END", as backtrace_symbols_fd writes it) every 40 ms
// of a pause once it passes N ms: what holds the window, without a profiler. With
// QUAVREL_BENCH_STACKS_ALL set as well, every fifth such sample also prints every other thread's
// stack (between "THREAD ms tid" and "END"): what the window waits for.

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <functional>

class LoopPauseWatch : public QObject {
public:
    explicit LoopPauseWatch(int intervalMs = 5);
    void start();
    void stop();
    // The longest pause, in ms, with the timer's own interval taken off.
    double longestMs() const { return std::max(m_inside, m_outside) / 1e6; }
    double longestInsideMs() const { return m_inside / 1e6; }
    double longestOutsideMs() const { return m_outside / 1e6; }
    // From start() until stop() (until now while it runs): what a child reports after stop() does
    // not count.
    double elapsedMs() const { return (m_stoppedNs >= 0 ? m_stoppedNs : m_clock.nsecsElapsed()) / 1e6; }

private:
    void tick();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_interval = 0, m_last = 0, m_inside = 0, m_outside = 0, m_stoppedNs = -1;
    bool m_lastModal = false;
};

// Runs work from the event loop under a watch and returns once it has ended and the shown windows
// have painted; the pauses are read from watch afterwards. With QUAVREL_BENCH_CPU set, the CPU time
// the window's thread spent on it goes to stderr ("window's thread CPU MS ms").
void RunWatched(LoopPauseWatch &watch, const std::function<void()> &work);

// A user's pause before a command: with QUAVREL_BENCH_IDLE_MS set, the event loop runs idle that
// long (the windows shown, nothing given), as between two commands a user gives; what the allocator
// does with memory left free meanwhile (hands pages back by time, or keeps them) comes before the
// command measured next, as it does for a user. The resident size before and after and the longest
// pause of the event loop meanwhile (what work left running aside costs the window) go to stderr
// ("idle MS ms: resident A -> B MiB, longest pause P ms"). Nothing without it.
void IdleAsAUser();

// The figures a child process of a pause bench prints on one line: its time, its longest pauses
// inside and outside a modal window (ms) and its peak memory growth (KiB, given here in MiB).
struct PauseFigures {
    double ms = 0, inside = 0, outside = 0, peakMiB = 0;
};

// Ends a child process of a pause bench: prints its figures on one line, as MeasureChildPauses
// reads them (the peak memory growth over peakBeforeKb, VmHWM), and exits at once: the program's
// end is not measured.
[[noreturn]] void EndChildWithFigures(const LoopPauseWatch &watch, long peakBeforeKb);

// The medians of runs fresh children of this program started with args; the program ends when a
// child fails.
PauseFigures MeasureChildPauses(const QStringList &args, int runs = 3);
