#pragma once

// Long work on the program's thread that holds the catalog busy lets the events through when they
// are due (PumpClock), but no input: the windows repaint and timers run, while no click or key
// starts another command meanwhile. Inside an InputHold (the catalog's busy scopes hold one) the
// hold's filter keeps the input out, and the progress window shows once the hold has lasted a while
// (InputHold::letEventsThrough); outside one the input waits until the work is done.

#include "platform/input_hold.h"
#include "platform/pump_clock.h"

class InputlessPump {
public:
    explicit InputlessPump(PumpClock::First first = PumpClock::First::Now, int gapMs = PumpGapMs)
        : m_clock(first, gapMs)
    {
    }
    void operator()()
    {
        m_clock.pumpWhenDue([] { InputHold::letEventsThrough(); });
    }

private:
    PumpClock m_clock;
};
