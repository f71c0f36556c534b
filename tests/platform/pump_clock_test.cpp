#include "platform/pump_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct PumpCase {
    const char *name;
    PumpClock::First first;
    std::vector<qint64> checks; // the clock at each pump point, in milliseconds
    std::vector<bool> pumps;    // whether each pumped
};

} // namespace

TEST(PumpClockTest, PumpsOnceTheGapHasGoneBy)
{
    EXPECT_EQ(PumpGapMs, 50);
    const PumpCase cases[] = {
        {"due at once", PumpClock::First::Now, {1000, 1001, 1049, 1050, 1099, 1100}, {1, 0, 0, 1, 0, 1}},
        {"a gap after it was made", PumpClock::First::AfterGap, {1000, 1049, 1050, 1060, 1100}, {0, 0, 1, 0, 1}},
        {"a long item", PumpClock::First::Now, {0, 5000, 5001, 5050}, {1, 1, 0, 1}},
        {"a clock put back", PumpClock::First::Now, {1000, 990, 950, 949}, {1, 0, 1, 0}},
    };
    for (const PumpCase &c : cases) {
        SCOPED_TRACE(c.name);
        qint64 clock = c.checks.front();
        PumpClock pumps(c.first);
        pumps.setSource([&clock] { return clock; });
        if (c.first == PumpClock::First::AfterGap)
            pumps.pumped(); // made at the first time of the table
        std::vector<bool> got;
        for (const qint64 t : c.checks) {
            clock = t;
            got.push_back(pumps.pumpWhenDue([] {}));
        }
        EXPECT_EQ(got, c.pumps);
    }
}

TEST(PumpClockTest, DueAndPumpedApart)
{
    qint64 clock = 200;
    PumpClock pumps;
    pumps.setSource([&clock] { return clock; });
    EXPECT_TRUE(pumps.due());
    pumps.pumped();
    EXPECT_EQ(pumps.lastPump(), 200);
    clock = 249;
    EXPECT_FALSE(pumps.due());
    EXPECT_FALSE(pumps.pumpDue());
    pumps.makeDue();
    EXPECT_TRUE(pumps.pumpDue());
    EXPECT_EQ(pumps.lastPump(), 249);
    clock = 299;
    EXPECT_TRUE(pumps.due());
    EXPECT_FALSE(pumps.dueAt(298));

    // Its own gap (the readers' tests pump at every point), and the steady count put back.
    PumpClock everyPoint(PumpClock::First::AfterGap, 0);
    EXPECT_TRUE(everyPoint.due());
    everyPoint.setSource({});
    const qint64 before = PumpClock::steadyMs();
    EXPECT_GE(everyPoint.now(), before);
}
