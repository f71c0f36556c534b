#pragma once

// A program started once per item of a list (a player handed one file a start), one start after the
// other in the list's order, on a thread of their own: the thread that begins the run never waits for
// that thread, it asks the run how far it got. Runs go one at a time in the order they were begun: a
// run's first start comes after the last start of every run begun before it, a cancelled one
// included, since a player takes the files it is handed in the order their starts come.

#include "platform/platform_shell.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class OrderedProgramStarts : public std::enable_shared_from_this<OrderedProgramStarts> {
public:
    // The arguments of one item's start.
    using Arguments = std::function<QStringList(const QString &item)>;

    // Begins starting program through shell once per item, with arguments(item) (called on the
    // starting thread). endedAtOnce is handed to every start (PlatformShell::startProgram); a start
    // that fails, or a program that ends at once, ends the run: the later items are not started.
    static std::shared_ptr<OrderedProgramStarts> begin(PlatformShell &shell, const QString &program,
                                                       const QStringList &items, Arguments arguments,
                                                       PlatformShell::ProgramEndedAtOnce endedAtOnce = {});

    // No start is begun after the one in hand (which ends on its own thread).
    void cancel() { m_stop = true; }
    // Every start of the run has returned, or the run stopped (failed, cancelled, a program ended at
    // once) and the start in hand has returned.
    bool done() const { return m_done; }
    // The programs started so far, of count().
    qsizetype started() const { return m_started; }
    qsizetype count() const { return m_count; }
    // The start that failed and ended the run (ok: none did).
    FileResult failure() const;

    // No run is waiting or in hand (for tests: the shell a run uses may go).
    static bool idle();

private:
    OrderedProgramStarts() = default;
    // The thread's loop: the runs one after the other, until none is waiting.
    static void serve();
    void run();
    void startEach();

    PlatformShell *m_shell = nullptr;
    QString m_program;
    QStringList m_items; // read and freed on the starting thread
    qsizetype m_count = 0;
    Arguments m_arguments;
    PlatformShell::ProgramEndedAtOnce m_endedAtOnce;
    std::atomic<bool> m_stop = false, m_done = false;
    std::atomic<qsizetype> m_started = 0;
    mutable std::mutex m_mutex; // m_failure
    FileResult m_failure;
};
