#include "platform/ordered_program_starts.h"

#include "platform/thread_start.h"

#include <cerrno>
#include <deque>
#include <system_error>
#include <thread>

namespace {

// The runs begun and not yet taken, and whether a thread takes them. The thread ends when none is
// left; the next run begun starts another.
struct RunQueue {
    std::mutex mutex;
    std::deque<std::shared_ptr<OrderedProgramStarts>> runs;
    bool serving = false;
};

RunQueue &runQueue()
{
    // Never destroyed: a start may still be in hand on its thread when the program ends.
    static auto *queue = new RunQueue;
    return *queue;
}

} // namespace

void OrderedProgramStarts::serve()
{
    RunQueue &queue = runQueue();
    for (;;) {
        std::shared_ptr<OrderedProgramStarts> next;
        {
            const std::lock_guard lock(queue.mutex);
            if (queue.runs.empty()) {
                queue.serving = false;
                return;
            }
            next = queue.runs.front();
        }
        next->run();
        const std::lock_guard lock(queue.mutex);
        queue.runs.pop_front();
    }
}

std::shared_ptr<OrderedProgramStarts> OrderedProgramStarts::begin(PlatformShell &shell, const QString &program,
                                                                  const QStringList &items, Arguments arguments,
                                                                  PlatformShell::ProgramEndedAtOnce endedAtOnce)
{
    std::shared_ptr<OrderedProgramStarts> run(new OrderedProgramStarts);
    run->m_shell = &shell;
    run->m_program = program;
    run->m_items = items;
    run->m_count = items.size();
    run->m_arguments = std::move(arguments);
    run->m_endedAtOnce = std::move(endedAtOnce);
    RunQueue &queue = runQueue();
    const std::lock_guard lock(queue.mutex);
    queue.runs.push_back(run);
    if (!queue.serving) {
        // No thread for the starts (no memory for its stack): the run ends at once, none started, and
        // says why. No other run was waiting (none is served).
        const auto noThread = [&](int error) {
            queue.runs.pop_back();
            run->m_failure = FileResult::fromErrno(error);
            run->m_done = true;
        };
        try {
            StartThread(serve).detach();
            queue.serving = true;
        } catch (const std::system_error &error) {
            noThread(error.code().value());
        } catch (const std::exception &) {
            noThread(ENOMEM);
        }
    }
    return run;
}

FileResult OrderedProgramStarts::failure() const
{
    const std::lock_guard lock(m_mutex);
    return m_failure;
}

bool OrderedProgramStarts::idle()
{
    RunQueue &queue = runQueue();
    const std::lock_guard lock(queue.mutex);
    return !queue.serving;
}

void OrderedProgramStarts::run()
{
    // No memory for a start (its arguments, the watch of its end) stops the run as a failed start
    // does: on this thread an exception would end the program.
    try {
        startEach();
    } catch (const std::exception &) {
        const std::lock_guard lock(m_mutex);
        m_failure = FileResult::fromErrno(ENOMEM);
    }
    m_items = QStringList(); // a long list is freed here, not on the thread that began the run
    m_done = true;
}

void OrderedProgramStarts::startEach()
{
    // A program that ends at once stops the run; the run may be gone by then.
    const std::weak_ptr<OrderedProgramStarts> self = weak_from_this();
    const PlatformShell::ProgramEndedAtOnce ended = [self, told = m_endedAtOnce](int exitStatus) {
        if (const auto run = self.lock())
            run->m_stop = true;
        if (told)
            told(exitStatus);
    };
    for (const QString &item : std::as_const(m_items)) {
        if (m_stop)
            break;
        const FileResult started = m_shell->startProgram(m_program, m_arguments(item), QString(), ended);
        if (!started.ok) {
            const std::lock_guard lock(m_mutex);
            m_failure = started;
            break;
        }
        ++m_started;
    }
}
