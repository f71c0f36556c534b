#include "player/track_sequencer.h"

#include "platform/string_grid.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// A playlist of n entries with paths, current row cur ("" = none).
void playlist(StringGrid &g, int n, const QString &cur = QString())
{
    g.setColCount(4);
    g.setRowCount(std::max(n, 1) + 1);
    for (int r = 1; r <= n; ++r)
        g.setCell(3, r, QStringLiteral("/m/%1.mp3").arg(r));
    g.setCell(3, 0, cur);
}

// A generator that hands out the given numbers in turn (then zeros).
TrackSequencer::Random scripted(std::deque<quint32> values)
{
    auto q = std::make_shared<std::deque<quint32>>(std::move(values));
    return [q] {
        if (q->empty())
            return quint32(0);
        const quint32 v = q->front();
        q->pop_front();
        return v;
    };
}

TEST(TrackSequencer, InOrderTable)
{
    const struct {
        int n;
        const char *cur;
        bool repeat;
        int next; // NextTrackRow
        int stepNext;
        int stepPrev;
    } cases[] = {
        {1, "1", false, -1, 1, 1},
        {1, "1", true, 1, 1, 1},
        {3, "3", false, -1, 1, 2},
        {3, "3", true, 1, 1, 2},
        {3, "1", false, 2, 2, 3},
        {3, "", false, 2, 2, 3}, // no current row counts as row 1
        {3, "x", false, 2, 2, 3},
        {3, "2", false, 3, 3, 1},
        {3, "7", false, -1, 1, 3}, // beyond the end: Next wraps,
                                   // Previous gives the last row
        {3, "7", true, 1, 1, 3},
        {3, "0", false, 2, 2, 3},
        {3, "-2", false, 2, 2, 3},
    };
    for (const auto &c : cases) {
        StringGrid g;
        playlist(g, c.n, QString::fromLatin1(c.cur));
        TrackSequencer s(scripted({}));
        EXPECT_EQ(s.NextTrackRow(g, false, c.repeat), c.next) << c.n << " cur " << c.cur;
        EXPECT_EQ(s.StepTrackRow(g, false, false), c.stepNext) << c.n << " cur " << c.cur;
        EXPECT_EQ(s.StepTrackRow(g, true, false), c.stepPrev) << c.n << " cur " << c.cur;
    }
}

TEST(TrackSequencer, OneEntryWithoutPathAndEmptyPlaylist)
{
    StringGrid one;
    playlist(one, 1);
    one.setCell(3, 1, QString());
    TrackSequencer s(scripted({}));
    EXPECT_EQ(s.NextTrackRow(one, false, true), -1);
    EXPECT_EQ(s.StepTrackRow(one, false, false), -1);
    EXPECT_EQ(s.StepTrackRow(one, true, true), -1);
    StringGrid none;
    none.setColCount(4);
    none.setRowCount(1);
    EXPECT_EQ(s.NextTrackRow(none, true, true), -1);
    EXPECT_EQ(s.StepTrackRow(none, false, true), -1);
}

TEST(TrackSequencer, ShuffleNeverRepeatsTheCurrentRow)
{
    StringGrid g;
    playlist(g, 2, QStringLiteral("1"));
    // 0 mod 2 + 1 = 1 is the current row and is drawn again.
    TrackSequencer s(scripted({0, 1, 4, 7, 2, 3}));
    EXPECT_EQ(s.NextTrackRow(g, true, false), 2);
    EXPECT_EQ(s.NextTrackRow(g, true, false), 2);
    EXPECT_EQ(s.StepTrackRow(g, false, true), 2);
}

TEST(TrackSequencer, ShuffleHistoryWalksBackAndForth)
{
    StringGrid g;
    playlist(g, 10, QStringLiteral("1"));
    // Draws give 5, 8, 3 (x mod 10 + 1).
    TrackSequencer s(scripted({4, 7, 2}));
    EXPECT_EQ(s.NextTrackRow(g, true, false), 5);
    EXPECT_EQ(s.NextTrackRow(g, true, false), 8);
    EXPECT_EQ(s.NextTrackRow(g, true, false), 3);
    EXPECT_EQ(s.ShuffleHistoryPos, 3);
    EXPECT_EQ(s.StepTrackRow(g, true, true), 8);
    EXPECT_EQ(s.StepTrackRow(g, true, true), 5);
    EXPECT_EQ(s.StepTrackRow(g, false, true), 8);
    EXPECT_EQ(s.StepTrackRow(g, false, true), 3);
    // Past the stored rows: a new draw fills the next slot.
    s.setRandom(scripted({8}));
    EXPECT_EQ(s.StepTrackRow(g, false, true), 9);
    EXPECT_EQ(s.ShuffleHistory[4], 9);
    // Back to slot 0, which is empty: the last row.
    s.ShuffleHistoryPos = 1;
    EXPECT_EQ(s.StepTrackRow(g, true, true), 10);
    EXPECT_EQ(s.ShuffleHistoryPos, 0);
}

TEST(TrackSequencer, PreviousAtTheFirstSlotDrawsIntoSlotZero)
{
    StringGrid g;
    playlist(g, 10, QStringLiteral("4"));
    TrackSequencer s(scripted({6}));
    EXPECT_EQ(s.StepTrackRow(g, true, true), 7);
    EXPECT_EQ(s.ShuffleHistory[0], 7);
    EXPECT_EQ(s.ShuffleHistoryPos, 0);
}

TEST(TrackSequencer, HistoryKeepsTheLastTwentyRows)
{
    StringGrid g;
    playlist(g, 50, QStringLiteral("50"));
    std::deque<quint32> draws;
    for (quint32 i = 0; i < 21; ++i)
        draws.push_back(i); // rows 1 to 21
    TrackSequencer s(scripted(draws));
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(s.NextTrackRow(g, true, false), i + 1);
    EXPECT_EQ(s.ShuffleHistoryPos, 19);
    for (int slot = 0; slot < 20; ++slot)
        EXPECT_EQ(s.ShuffleHistory[slot], slot + 2) << slot; // row 1 dropped
    // Next at the last slot slides the window again.
    s.setRandom(scripted({29}));
    EXPECT_EQ(s.StepTrackRow(g, false, true), 30);
    EXPECT_EQ(s.ShuffleHistory[19], 30);
    EXPECT_EQ(s.ShuffleHistory[0], 3);
}

} // namespace
