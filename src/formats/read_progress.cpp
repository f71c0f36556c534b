/*
 * Thins a reader's frequent position reports into occasional calls of one shared watch. A
 * ReadProgress stays silent until its start delay has passed, then steps the watch whenever its
 * clock is due. A refused step latches, so later positions return false without asking again.
 */
#include "formats/read_progress.h"

#include "platform/memory_reserve.h"

namespace {

ReadProgressWatch &watchInForce()
{
    static ReadProgressWatch watch;
    return watch;
}

int s_startAfterMs = 300;
int s_stepEveryMs = PumpGapMs;
constexpr qint64 DefaultPieceBytes = qint64(1) << 20;
qint64 s_pieceBytes = DefaultPieceBytes;

} // namespace

void SetReadProgressWatch(const ReadProgressWatch &watch)
{
    watchInForce() = watch;
}

const ReadProgressWatch &CurrentReadProgressWatch()
{
    return watchInForce();
}

void SetReadProgressTiming(int startAfterMs, int stepEveryMs)
{
    s_startAfterMs = std::max(startAfterMs, 0);
    // Handed to the clock when a ReadProgress is constructed, whereas the start delay is looked up
    // at each position.
    s_stepEveryMs = std::max(stepEveryMs, 0);
}

qint64 ReadPieceBytes()
{
    return s_pieceBytes;
}

void SetReadPieceBytes(qint64 bytes)
{
    s_pieceBytes = bytes > 0 ? bytes : DefaultPieceBytes;
}

ReadProgress::ReadProgress(const QString &path)
    : m_path(path)
    , m_begun(PumpClock::steadyMs())
    , m_stepClock(PumpClock::First::Now, s_stepEveryMs)
{
}

ReadProgress::~ReadProgress()
{
    // A reading too short to be shown never called started, so it must not call finished.
    if (m_started && watchInForce().finished)
        EndWithoutThrowing(watchInForce().finished);
}

void ReadProgress::endCancel()
{
    if (!m_cancellable)
        return;
    m_cancellable = false;
    if (m_started && watchInForce().cancellable)
        watchInForce().cancellable(false);
}

bool ReadProgress::at(qint64 done, qint64 total)
{
    if (m_cancelled)
        return false;
    const ReadProgressWatch &watch = watchInForce();
    if (!watch.step)
        return true;
    const qint64 now = m_stepClock.now();
    if (!m_started) {
        if (now - m_begun < s_startAfterMs && !(watch.shown && watch.shown()))
            return true;
        m_started = true;
        if (watch.started)
            watch.started(m_path);
        // An endCancel() before the start told the watch nothing, so it is passed on here.
        if (!m_cancellable && watch.cancellable)
            watch.cancellable(false);
    } else if (!m_stepClock.dueAt(now)) {
        return true;
    }
    m_stepClock.pumpedAt(now);
    const int percent = total > 0 ? int(std::clamp<qint64>(done * 100 / total, 0, 100)) : 0;
    // After endCancel() a refusal is ignored and the work runs on.
    m_cancelled = !watch.step(percent) && m_cancellable;
    return !m_cancelled;
}
