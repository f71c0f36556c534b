#pragma once

// The program's application object. It takes the memory reserve at the program's start
// (platform/memory_reserve.h), and it is the last line against a failure to get memory that no
// command caught: such a failure that reaches the dispatch of an event is told once, after the event
// (the message says that what was asked was stopped), the event counts as not handled, and the
// program goes on. Every command catches its own failures where it knows what to put back
// (platform/out_of_memory.h); other exceptions pass as they always did. The reserve given up for a
// failure is taken again at the next event the program's loop dispatches at its top level.

#include <QApplication>

class ProgramApplication : public QApplication {
    Q_OBJECT
public:
    ProgramApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

private:
    // Tells the failure after the event, unless a message of it is pending or shown.
    void tellLater();

    int m_depth = 0;
    bool m_telling = false;
};
