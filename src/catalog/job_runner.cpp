/*
 * Runs one job per call of runTick, from the refusal checks through the job body to closing the
 * window or telling of the error. Bodies are looked up by job code; while one runs, it reports
 * through UpdateProgress, which moves the bar and pumps messages when due. ProgressCancelled is
 * cleared before the body and read after it, so a job must watch the flag and return by itself.
 */
#include "catalog/job_runner.h"

#include "catalog/catalog_add_jobs.h"
#include "catalog/process_param.h"
#include "catalog/row_removal_jobs.h"
#include "platform/dialogs.h"
#include "platform/out_of_memory.h"
#include "document/catalog_busy_scope.h"
#include "document/catalog_document.h"

#include <QCoreApplication>

#include <exception>

JobRunner &JobRunner::instance()
{
    static JobRunner runner;
    return runner;
}

JobRunner::JobRunner()
{
    // The catalog's own jobs; the other features register theirs at the program's start-up.
    RegisterCatalogAddJobs(*this);
    RegisterRowRemovalJobs(*this);
    m_busy = [] { return CatalogDocument::busy(); };
}

void JobRunner::setClock(Clock clock)
{
    m_pumpClock.setSource(std::move(clock));
}

void JobRunner::setPump(Pump pump)
{
    m_pump = std::move(pump);
}

void JobRunner::registerJob(int code, JobBody body)
{
    if (body)
        m_jobs[code] = std::move(body);
    else
        m_jobs.erase(code);
}

bool JobRunner::hasJob(int code) const
{
    return m_jobs.count(code) != 0;
}

bool JobRunner::jobRunning()
{
    return CatalogJobRunning();
}

bool JobRunner::cancelled() const
{
    return ProgressCancelled;
}

bool JobRunner::stopsForMemory()
{
    // Looks at the exception in flight, so it belongs in a catch block. The flag stays set until
    // the next tick, so runTick still learns of a failure the job has caught itself.
    if (CaughtOutOfMemory())
        m_outOfMemory = true;
    return m_outOfMemory;
}

JobRunner::Outcome JobRunner::runTick()
{
    // Tested before any flag is reset: a refused tick must not clear the Cancel of the job that is
    // running.
    if (jobRunning() || (m_busy && m_busy())) {
        if (m_ui)
            m_ui->closeNow();
        return Outcome::Refused;
    }
    ProgressCancelled = false;
    m_outOfMemory = false;
    if (m_ui) {
        m_ui->setCancelEnabled(true);
        m_ui->setMarquee(false);
    }
    const int code = ProcessParam.ProgressJob;
    if (code == ProgressJobCode::Find)
        return Outcome::Find;

    // Codes 0, 2, 7 and codes outside the table run nothing and complete.
    const bool known = code == 1 || (code >= 3 && code <= 6) || (code >= 8 && code <= 19);
    if (known) {
        auto it = m_jobs.find(code);
        if (it != m_jobs.end()) {
            const JobBody body = it->second; // a pump may re-register bodies
            QString error;
            bool failed = false;
            bool outOfMemory = false;
            {
                // Marks a job as running for this block only; it has ended before the window is
                // closed or a message box opens.
                CatalogJobScope running;
                try {
                    body(*this);
                    // Within the same try and scope as the body, so what this work throws fails
                    // the job too.
                    if (m_afterJob && !ProgressCancelled)
                        m_afterJob(code, [this] {
                            pumpWhenDue();
                            return !ProgressCancelled;
                        });
                } catch (...) {
                    failed = true;
                    outOfMemory = stopsForMemory();
                    try {
                        // Thrown again only to read its text; an exception not derived from
                        // std::exception leaves error empty and gets the general message below.
                        throw;
                    } catch (const std::exception &e) {
                        error = QString::fromLocal8Bit(e.what());
                    } catch (...) {
                    }
                }
            }
            // A job that stopped itself for want of memory, its work so far kept, failed as well.
            failed = failed || m_outOfMemory;
            outOfMemory = outOfMemory || m_outOfMemory;
            // What the job freed may still be on its way back: the window closes and the message is
            // told on the memory reserve.
            if (outOfMemory)
                GiveUpMemoryReserve();
            if (failed) {
                // The window closes before the message box opens, so that no progress window
                // stands behind it.
                if (m_ui)
                    m_ui->closeNow();
                QWidget *parent = m_ui ? m_ui->messageParent() : nullptr;
                // A job that ran out of memory has stopped where it was, what it had done kept.
                if (outOfMemory) {
                    TellOutOfMemory(MemoryTask::RunJob, QString(), parent);
                } else {
                    if (error.isEmpty())
                        error = QStringLiteral("The operation failed.");
                    Dialogs::messageBox(error, Dialogs::Icon::Error, Dialogs::Ok, Dialogs::NoButton, parent);
                }
                return Outcome::Failed;
            }
        }
    }

    // Reached only without a failure: a job that was cancelled and also threw counts as Failed.
    if (ProgressCancelled)
        return Outcome::Cancelled;
    if (m_ui) {
        m_ui->setBarPosition(100);
        m_ui->finish();
    }
    return Outcome::Completed;
}

void JobRunner::UpdateProgress(int &percent, int &lastPercent, int index, int total)
{
    // Multiplied in 64 bits: index 30,000,000 times 100 is beyond the range of int. A total of 0
    // gives 0 percent.
    percent = total > 0 ? static_cast<int>(static_cast<qint64>(index) * 100 / total) : 0;
    // The bar is touched only when the whole number changes: of 1,000 items, 10 share each step.
    if (percent != lastPercent) {
        lastPercent = percent;
        if (m_ui)
            m_ui->setBarPosition(percent);
    }
    pumpWhenDue();
}

bool JobRunner::pumpWhenDue()
{
    return m_pumpClock.pumpWhenDue([this] { pumpMessages(); });
}

void JobRunner::pumpMessages()
{
    // Messages handled by a pump may lead back here; the inner call returns at once.
    if (m_pumping)
        return;
    struct Reset {
        bool &flag;
        // Clears the flag even when the pump throws; otherwise no later call would pump again.
        ~Reset() { flag = false; }
    } reset {m_pumping};
    m_pumping = true;
    if (m_pump)
        m_pump();
    else
        InputHold::letEventsThrough();
}

void JobRunner::beginItemCounter()
{
    if (m_ui)
        m_ui->setCaptionHint(m_ui->caption());
}

void JobRunner::itemCounter(int index, int total)
{
    // Shown at 0, 79, 158 and so on, as setting the title for each item would cost time.
    if (!m_ui || index % 79 != 0)
        return;
    // Built from the kept title, not the current caption, or the counters would pile up behind one
    // another. beginItemCounter must have run first.
    m_ui->setCaption(m_ui->captionHint() + QStringLiteral(" [") + QString::number(index) + QLatin1Char('/')
                     + QString::number(total) + QLatin1Char(']'));
}
