#include "shell/program_application.h"

#include "platform/out_of_memory.h"

#include <exception>

ProgramApplication::ProgramApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    KeepMemoryReserve();
}

bool ProgramApplication::notify(QObject *receiver, QEvent *event)
{
    // The reserve, given up for a failure, taken again once the program is back at its loop's top.
    if (m_depth == 0 && !m_telling && !MemoryReserveHeld())
        KeepMemoryReserve();
    struct Depth {
        int &depth;
        explicit Depth(int &d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(m_depth);
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (!IsOutOfMemory(std::current_exception()))
            throw;
    }
    tellLater();
    return false;
}

void ProgramApplication::tellLater()
{
    // What follows gets the reserve's memory: the message's own, the repaints before it.
    GiveUpMemoryReserve();
    if (m_telling)
        return;
    m_telling = true;
    try {
        QMetaObject::invokeMethod(
            this,
            [this] {
                struct Told {
                    bool &telling;
                    ~Told() { telling = false; }
                } told {m_telling};
                TellOutOfMemory(MemoryTask::FinishCommand, QString(), activeWindow());
            },
            Qt::QueuedConnection);
    } catch (...) {
        // No memory even to post it: the next failure tries again.
        m_telling = false;
    }
}
