#include "platform/long_step.h"

#include "platform/memory_reserve.h"

#include <algorithm>
#include <vector>

namespace {

struct Steps {
    std::vector<LongStep *> stoppable;
    int alive = 0;
    int pumping = 0;
    bool stopping = false;
    std::function<void(bool)> watcher;
};

Steps &steps()
{
    static Steps s;
    return s;
}

void tellWatcher(bool anyLives)
{
    // (A copy: the watcher may be replaced meanwhile.)
    if (const std::function<void(bool)> watcher = steps().watcher)
        watcher(anyLives);
}

} // namespace

LongStep::LongStep(std::function<void()> stopForQuit) : m_stop(std::move(stopForQuit))
{
    Steps &s = steps();
    if (m_stop)
        s.stoppable.push_back(this);
    if (++s.alive == 1)
        tellWatcher(true);
    if (s.stopping)
        this->stopForQuit();
}

LongStep::~LongStep()
{
    Steps &s = steps();
    if (m_stop)
        s.stoppable.erase(std::remove(s.stoppable.begin(), s.stoppable.end(), this), s.stoppable.end());
    if (--s.alive == 0)
        EndWithoutThrowing([] { tellWatcher(false); });
}

bool LongStep::underWay()
{
    return steps().alive > 0 || steps().pumping > 0;
}

bool LongStep::anyLives()
{
    return steps().alive > 0;
}

void LongStep::stopsForQuit(bool on)
{
    Steps &s = steps();
    s.stopping = on;
    if (!on)
        return;
    // (A copy: a stop may end a step, or begin one.)
    const std::vector<LongStep *> stoppable = s.stoppable;
    for (LongStep *step : stoppable)
        if (std::find(s.stoppable.begin(), s.stoppable.end(), step) != s.stoppable.end())
            step->stopForQuit();
}

void LongStep::stopForQuit()
{
    if (m_stopped || !m_stop)
        return;
    m_stopped = true;
    m_stop();
}

LongStep::Pumping::Pumping()
{
    ++steps().pumping;
}

LongStep::Pumping::~Pumping()
{
    --steps().pumping;
}

void LongStep::setWatcher(std::function<void(bool anyLives)> watcher)
{
    steps().watcher = std::move(watcher);
}
