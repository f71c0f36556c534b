#pragma once

// Long work on the program's thread that holds the catalog busy lets the events through when they
// are due (PumpClock), but no input: the windows repaint and timers run, while no click or key
// starts another command meanwhile.

#include "platform/pump_clock.h"

#include <QCoreApplication>

class InputlessPump {
public:
    explicit InputlessPump(PumpClock::First first = PumpClock::First::Now, int gapMs = PumpGapMs)
        : m_clock(first, gapMs)
    {
    }
    void operator()()
    {
        m_clock.pumpWhenDue([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    }

private:
    PumpClock m_clock;
};
