/*
 * Keeps one program-wide record of whether input is held, shared by nested InputHold objects
 * through a depth count. The outermost hold resets the record and its end clears it; work in
 * between calls letEventsThrough() now and then, which is also what brings up the progress window.
 * Cancelling is only a flag, which the work has to ask for with cancelRequested().
 */
#include "platform/input_hold.h"

#include "platform/pump_clock.h"
#include "platform/memory_reserve.h"

#include <QCoreApplication>

namespace {

// Plain fields without a lock, so holds belong on one thread.
struct HoldState {
    int depth = 0;
    quint64 serial = 0;
    qint64 startMs = 0;
    QString text;
    bool ownProgress = false;
    bool progressShown = false;
    bool cancellable = false;
    bool cancelRequested = false;
};

HoldState &state()
{
    static HoldState s;
    return s;
}

qint64 nowMs()
{
    const InputHold::Hooks &h = InputHold::hooks();
    return h.clock ? h.clock() : PumpClock::steadyMs();
}

} // namespace

InputHold::Hooks &InputHold::hooks()
{
    static Hooks h;
    return h;
}

InputHold::InputHold(const QString &text, Progress progress) : m_outermost(state().depth == 0)
{
    HoldState &s = state();
    ++s.depth;
    // A nested hold only counts: its text and progress choice are ignored, and the serial and
    // start time stay those of the outermost.
    if (!m_outermost)
        return;
    ++s.serial;
    s.startMs = nowMs();
    s.text = text;
    s.ownProgress = progress == Progress::OwnWindow;
    s.progressShown = false;
    s.cancellable = false;
    s.cancelRequested = false;
    if (hooks().installFilter)
        hooks().installFilter();
}

InputHold::~InputHold()
{
    HoldState &s = state();
    --s.depth;
    if (!m_outermost)
        return;
    // An exception leaving a destructor would end the program, hence the wrapper around the hook.
    if (s.progressShown && hooks().hideProgress)
        EndWithoutThrowing(hooks().hideProgress);
    s.progressShown = false;
    s.cancellable = false;
    s.cancelRequested = false;
}

bool InputHold::held()
{
    return state().depth > 0;
}

quint64 InputHold::serial()
{
    return state().serial;
}

void InputHold::letEventsThrough()
{
    if (!QCoreApplication::instance())
        return;
    HoldState &s = state();
    const bool filtered = s.depth > 0 && hooks().filterInstalled && hooks().filterInstalled();
    if (filtered && !s.progressShown && !s.ownProgress && hooks().showProgress && nowMs() - s.startMs >= LongHoldMs) {
        // Set before the hook runs, so that events handled inside it cannot show the window a
        // second time.
        s.progressShown = true;
        hooks().showProgress(s.text, s.cancellable);
    }
    const LongStep::Pumping pumping;
    // With the filter in place, input events may be delivered for it to deal with; without it they
    // are left waiting in the queue.
    QCoreApplication::processEvents(filtered ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

void InputHold::setCancellable(bool on)
{
    HoldState &s = state();
    if (s.depth == 0 || s.cancellable == on)
        return;
    s.cancellable = on;
    // A window not yet shown gets the flag from showProgress() instead.
    if (s.progressShown && hooks().setCancellable)
        hooks().setCancellable(on);
}

bool InputHold::cancelRequested()
{
    return state().depth > 0 && state().cancelRequested;
}

void InputHold::requestCancel()
{
    HoldState &s = state();
    // Ignored unless the hold can be cancelled; once set, it stays until the outermost hold ends.
    if (s.depth > 0 && s.cancellable)
        s.cancelRequested = true;
}
