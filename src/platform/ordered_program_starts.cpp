#include "platform/ordered_program_starts.h"

#include <deque>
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
        queue.serving = true;
        std::thread(serve).detach();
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
    m_items = QStringList(); // a long list is freed here, not on the thread that began the run
    m_done = true;
}
