#pragma once

#include "catalog/job_runner.h"
#include "catalog/process_param.h"

namespace testsupport {

// Cancel pressed at the nth time a job lets the events through (the job runner's pump), every
// reading of the runner's clock a pump gap after the one before, so that each pump point of a job
// lets them through. For as long as the object lives; then the runner has its own clock and pump
// again and Cancel is no longer pressed.
class CancelAtPump {
public:
    explicit CancelAtPump(int nth) : m_nth(nth)
    {
        JobRunner::instance().setClock([this] { return m_now += PumpGapMs; });
        JobRunner::instance().setPump([this] {
            if (++m_pumps == m_nth)
                ProgressCancelled = true;
        });
    }
    ~CancelAtPump()
    {
        JobRunner::instance().setClock(nullptr);
        JobRunner::instance().setPump(nullptr);
        ProgressCancelled = false;
    }
    CancelAtPump(const CancelAtPump &) = delete;
    CancelAtPump &operator=(const CancelAtPump &) = delete;

    // The count starts again (for the next job).
    void restart() { m_pumps = 0; }

private:
    int m_nth;
    int m_pumps = 0;
    qint64 m_now = 0;
};

} // namespace testsupport
