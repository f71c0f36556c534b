#pragma once

// Long work on the program's thread lets the events through now and then, so that the windows
// repaint and Cancel or Stop answers within a fraction of a second, however long an item takes. It
// decides by the time gone since it last did, never by a count of items: an item may take a
// microsecond or a second. Every such loop keeps one PumpClock and asks it at its pump points
// (per item, per block: a check is one reading of a steady clock, cheap enough for that, though not
// for a loop over characters).

#include <QtGlobal>

#include <chrono>
#include <functional>
#include <utility>

// The longest time long work keeps the events waiting, in milliseconds.
inline constexpr int PumpGapMs = 50;

class PumpClock {
public:
    using Source = std::function<qint64()>; // milliseconds of some steady count
    // When the first pump is due: at once, or a gap after the clock was made.
    enum class First { Now, AfterGap };

    explicit PumpClock(First first = First::Now, int gapMs = PumpGapMs) : m_gap(gapMs)
    {
        if (first == First::AfterGap)
            pumped();
    }

    // A steady count: a change of the system's clock neither holds the pumps back nor hurries them.
    static qint64 steadyMs()
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

    // A null source puts the steady count back (tests hand in their own).
    void setSource(Source source) { m_source = std::move(source); }
    qint64 now() const { return m_source ? m_source() : steadyMs(); }

    // The gap or more lies between t and the last pump (a clock put back by a gap counts too).
    bool dueAt(qint64 t) const { return !m_pumped || qAbs(t - m_last) >= m_gap; }
    bool due() const { return dueAt(now()); }
    // A pump is made at t, or now.
    void pumpedAt(qint64 t)
    {
        m_last = t;
        m_pumped = true;
    }
    void pumped() { pumpedAt(now()); }
    // True when a pump is due, which then counts as made now (one reading of the clock).
    bool pumpDue()
    {
        const qint64 t = now();
        if (!dueAt(t))
            return false;
        pumpedAt(t);
        return true;
    }
    // Calls pump when it is due; true when it did.
    template<typename Pump>
    bool pumpWhenDue(Pump &&pump)
    {
        if (!pumpDue())
            return false;
        std::forward<Pump>(pump)();
        return true;
    }
    // The next check is due whatever the time.
    void makeDue() { m_pumped = false; }

    qint64 lastPump() const { return m_last; }
    int gap() const { return m_gap; }

private:
    Source m_source;
    qint64 m_last = 0;
    int m_gap;
    bool m_pumped = false;
};
