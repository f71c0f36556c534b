#pragma once

// The job runner of the progress window: runs the job stored in ProcessParam in one go, moves the
// bar, lets messages through whenever PumpGapMs have passed since it last did (its PumpClock: the
// window repaints and Cancel answers within a fraction of a second, however long an item or a job
// takes), and ends the job. It works without the window: the window (or a test) hands it a ProgressUi, a
// clock and a pump.

#include "platform/pump_clock.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <map>

class QWidget;

// What the runner and the jobs need of the progress window.
class ProgressUi {
public:
    virtual ~ProgressUi() = default;
    virtual void setBarPosition(int percent) = 0;
    virtual int barPosition() const = 0;
    virtual void setMarquee(bool on) = 0;
    virtual void setCancelEnabled(bool on) = 0;
    virtual void setCaption(const QString &text) = 0;
    virtual QString caption() const = 0;
    // The title kept while the caption shows the item counter.
    virtual void setCaptionHint(const QString &text) = 0;
    virtual QString captionHint() const = 0;
    virtual void setProgressText(const QString &text) = 0;
    // The job is complete: close the window shortly.
    virtual void finish() = 0;
    // A job failed: close the window now.
    virtual void closeNow() = 0;
    // Parent of the jobs' message boxes.
    virtual QWidget *messageParent() = 0;
};

class JobRunner {
public:
    using Clock = PumpClock::Source; // milliseconds of some steady count
    using Pump = std::function<void()>;
    using JobBody = std::function<void(JobRunner &)>;

    enum class Outcome {
        Completed, // the job (or nothing, for an unknown code) ran to its end: bar 100, window closes
        Cancelled, // Cancel was pressed: the window is closed already
        Find,      // code -1: the window is left to Find
        Failed,    // an error escaped the job: reported, window closed
        Refused,   // another job, load or save was running: nothing ran, window closed
    };

    static JobRunner &instance();

    void setUi(ProgressUi *ui) { m_ui = ui; }
    ProgressUi *ui() const { return m_ui; }
    // Null functions put the defaults back (a steady clock, QCoreApplication::processEvents).
    void setClock(Clock clock);
    void setPump(Pump pump);

    // The body run for a job code; an empty body removes it. Codes without a body run nothing.
    void registerJob(int code, JobBody body);
    bool hasJob(int code) const;

    // One tick: clears ProgressCancelled, enables Cancel, leaves marquee mode and runs the job of
    // ProcessParam.ProgressJob; then the common end.
    Outcome runTick();

    // The per-item progress step: the bar follows the integer percentage, and messages are pumped
    // when the last pump lies PumpGapMs or more away (pumpWhenDue).
    void UpdateProgress(int &percent, int &lastPercent, int index, int total);
    // Pumps messages when the last pump lies PumpGapMs or more away: for long work between two
    // progress steps (listing folders, a job's own preparation). True when it pumped.
    bool pumpWhenDue();
    // Pumps messages now (the jobs that pump after every item). Never nests.
    void pumpMessages();

    // Item counter in the title (add jobs): keep the title, then show "title [i/total]" every 79 items.
    void beginItemCounter();
    void itemCounter(int index, int total);

    bool cancelled() const;
    // For a job that catches the failures of its items itself, in its catch block: true when the
    // failure in flight is a want of memory (out_of_memory.h), and then the job is to stop where it
    // is, keeping what it did; the runner tells the user once the job body has ended.
    bool stopsForMemory();
    bool stoppedForMemory() const { return m_outOfMemory; }
    // True while a job body runs (a pump must not start another job, load or save meanwhile).
    static bool jobRunning();

    qint64 lastPumpTime() const { return m_pumpClock.lastPump(); }
    void setLastPumpTime(qint64 ms) { m_pumpClock.pumpedAt(ms); }

    // Something else that must not be interrupted by a job (a catalog load or save); checked
    // before a job starts.
    void setBusyCheck(std::function<bool()> busy) { m_busy = std::move(busy); }

    // Work after each job body that ran to its end without Cancel, still in the job's window: the
    // fonts of the texts the job brought to a view, found ahead of their first paint. between()
    // lets the messages through when due; false once Cancel was pressed.
    using AfterJob = std::function<void(int code, const std::function<bool()> &between)>;
    void setAfterJob(AfterJob after) { m_afterJob = std::move(after); }

private:
    JobRunner();

    ProgressUi *m_ui = nullptr;
    // The first pump is due a gap after the runner is made.
    PumpClock m_pumpClock {PumpClock::First::AfterGap};
    Pump m_pump;
    std::function<bool()> m_busy;
    AfterJob m_afterJob;
    std::map<int, JobBody> m_jobs;
    bool m_pumping = false;
    bool m_outOfMemory = false;
};

// The shared helpers of the jobs, on the runner in force.
inline void UpdateProgress(int &percent, int &lastPercent, int index, int total)
{
    JobRunner::instance().UpdateProgress(percent, lastPercent, index, total);
}
