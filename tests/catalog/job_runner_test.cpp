/*
 * Tests the job runner's tick, which runs the body registered for the code in ProcessParam and
 * reports an outcome, and its progress calls, which let window messages through once enough time
 * has passed. Time moves only when a test or `step` moves it, so pumps fall on known items. The
 * runner is a single shared instance and many bodies capture locals of a test, so they must be
 * removed before the next one. The dispatch fixture does this in TearDown, while tests on the
 * plain fixture do it in their last line.
 */
#include "job_fakes.h"

#include "support/gtest_dialogs.h"

#include <algorithm>
#include <stdexcept>

namespace {

class JobRunnerDispatch : public JobRunnerTest {
protected:
    void TearDown() override
    {
        // Registering an empty function removes the body, whose captured locals are gone once the
        // test has returned.
        runner().registerJob(ProgressJobCode::SaveEditorTags, {});
        runner().registerJob(ProgressJobCode::AddPicture, {});
        JobRunnerTest::TearDown();
    }
};

TEST_F(JobRunnerDispatch, CodesWithoutJobCompleteAndFindIsLeftAlone)
{
    for (int code : {0, 2, 7, 20, -5, 15}) {
        SCOPED_TRACE(code);
        ui = FakeProgressUi();
        ProcessParam.ProgressJob = static_cast<qint16>(code);
        // Each value starts as the opposite of what the tick should leave, so the checks below
        // can't pass by accident. A cancel left over from an earlier job must not stop this one.
        ProgressCancelled = true;
        ui.cancelEnabled = false;
        ui.marquee = true;
        EXPECT_EQ(runner().runTick(), JobRunner::Outcome::Completed);
        EXPECT_FALSE(ProgressCancelled);
        EXPECT_TRUE(ui.cancelEnabled);
        EXPECT_FALSE(ui.marquee);
        EXPECT_EQ(ui.bar, 100);
        EXPECT_EQ(ui.finished, 1);
    }

    ui = FakeProgressUi();
    ui.cancelEnabled = false;
    // Find gets the reset at the start but not the common end: the bar stays at 0 and the window
    // is not finished, and the outcome tells the caller which case it was.
    ProcessParam.ProgressJob = ProgressJobCode::Find;
    EXPECT_EQ(runner().runTick(), JobRunner::Outcome::Find);
    EXPECT_TRUE(ui.cancelEnabled);
    EXPECT_EQ(ui.bar, 0);
    EXPECT_EQ(ui.finished, 0);
}

TEST_F(JobRunnerDispatch, RunsTheRegisteredBodyOfTheCode)
{
    QVector<int> ran;
    runner().registerJob(ProgressJobCode::SaveEditorTags, [&](JobRunner &) { ran << 5; });
    runner().registerJob(ProgressJobCode::AddPicture, [&](JobRunner &) { ran << 15; });
    // Run in the reverse order of registration, so the recorded 15, 5 shows that the code alone
    // selects the body.
    ProcessParam.ProgressJob = ProgressJobCode::AddPicture;
    EXPECT_EQ(runner().runTick(), JobRunner::Outcome::Completed);
    ProcessParam.ProgressJob = ProgressJobCode::SaveEditorTags;
    EXPECT_EQ(runner().runTick(), JobRunner::Outcome::Completed);
    EXPECT_EQ(ran, (QVector<int> {15, 5}));
    // This test registers none of the six codes below, so the runner must already hold their jobs.
    EXPECT_TRUE(runner().hasJob(ProgressJobCode::AddToCatalog));
    EXPECT_TRUE(runner().hasJob(ProgressJobCode::DropFiles));
    EXPECT_TRUE(runner().hasJob(ProgressJobCode::ImportPlaylistFiles));
    EXPECT_TRUE(runner().hasJob(ProgressJobCode::RemoveCatalogRows));
    EXPECT_TRUE(runner().hasJob(ProgressJobCode::RemoveTagToFileNameRows));
    EXPECT_TRUE(runner().hasJob(ProgressJobCode::RemoveFileNameToTagRows));
}

TEST_F(JobRunnerDispatch, CancelledJobGetsNoCommonEnd)
{
    runner().registerJob(ProgressJobCode::SaveEditorTags, [](JobRunner &r) {
        int percent = 0, last = 0;
        r.UpdateProgress(percent, last, 0, 4);
        // The flag is set inside the body because one set before the tick has no effect, as the
        // first test shows.
        ProgressCancelled = true;
    });
    ProcessParam.ProgressJob = ProgressJobCode::SaveEditorTags;
    EXPECT_EQ(runner().runTick(), JobRunner::Outcome::Cancelled);
    EXPECT_NE(ui.bar, 100);
    EXPECT_EQ(ui.finished, 0);
}

TEST_F(JobRunnerDispatch, AnEscapedErrorIsReportedAndClosesTheWindow)
{
    testsupport::GtestDialogs dialogs;
    // The message shown must carry the text of the exception.
    dialogs.expectMessage(QStringLiteral("disk gone"), Dialogs::Ok);
    runner().registerJob(ProgressJobCode::SaveEditorTags, [](JobRunner &r) {
        if (r.ui()) {
            r.ui()->setCancelEnabled(false); // like jobs 18 and 19
            r.ui()->setBarPosition(40);
        }
        throw std::runtime_error("disk gone");
    });
    ProcessParam.ProgressJob = ProgressJobCode::SaveEditorTags;
    EXPECT_EQ(runner().runTick(), JobRunner::Outcome::Failed);
    EXPECT_EQ(ui.closedNow, 1);
    // The bar stays where the job left it: a failed job is closed with closeNow() and gets neither
    // the 100 % nor finish() of a completed one.
    EXPECT_EQ(ui.bar, 40);
    EXPECT_EQ(ui.finished, 0);
    // The running mark must be cleared on the way out of an exception too, or later ticks would be
    // refused.
    EXPECT_FALSE(JobRunner::jobRunning());
}

TEST_F(JobRunnerDispatch, APumpNeverStartsASecondJob)
{
    int inner = -1;
    runner().registerJob(ProgressJobCode::SaveEditorTags, [&](JobRunner &r) {
        EXPECT_TRUE(JobRunner::jobRunning());
        // The nested call stands for a tick that arrives while the job pumps messages. It is
        // refused without disturbing the outer job, which still completes.
        inner = static_cast<int>(r.runTick());
    });
    ProcessParam.ProgressJob = ProgressJobCode::SaveEditorTags;
    EXPECT_EQ(runner().runTick(), JobRunner::Outcome::Completed);
    EXPECT_EQ(inner, static_cast<int>(JobRunner::Outcome::Refused));

    runner().setBusyCheck([] { return true; }); // a catalog load is running
    // A fresh fake, so that the one closeNow() counted below belongs to this refusal.
    ui = FakeProgressUi();
    EXPECT_EQ(runner().runTick(), JobRunner::Outcome::Refused);
    EXPECT_EQ(ui.closedNow, 1);
    // No TearDown removes the busy check, so leaving it here would make every later tick refuse.
    runner().setBusyCheck({});
}

TEST_F(JobRunnerTest, UpdateProgressMovesTheBarOnChangesAndPumpsOnceTheGapHasPassed)
{
    const qint64 gap = PumpGapMs;
    ASSERT_LE(gap, 100);               // the window answers within a fraction of a second
    runner().setLastPumpTime(clockMs); // just pumped
    // The caller owns both values: percent is worked out on each call, and last holds what the bar
    // shows, so the bar is set only when they differ.
    int percent = 0, last = 0;
    // 3 items: 0 %, 33 %, 66 %
    runner().UpdateProgress(percent, last, 0, 3);
    EXPECT_EQ(percent, 0);
    EXPECT_TRUE(ui.barHistory.isEmpty()); // unchanged: the bar is not touched
    runner().UpdateProgress(percent, last, 1, 3);
    runner().UpdateProgress(percent, last, 2, 3);
    EXPECT_EQ(ui.barHistory, (QVector<int> {33, 66}));
    EXPECT_EQ(last, 66);
    EXPECT_EQ(pumps, 0);

    // One millisecond short of the gap gives no pump, and the exact gap does. The pump then
    // records its time, so the next call at the same moment does not pump again.
    clockMs += gap - 1;
    runner().UpdateProgress(percent, last, 2, 3);
    EXPECT_EQ(pumps, 0);
    clockMs += 1;
    runner().UpdateProgress(percent, last, 2, 3);
    EXPECT_EQ(pumps, 1);
    EXPECT_EQ(runner().lastPumpTime(), clockMs);
    runner().UpdateProgress(percent, last, 2, 3);
    EXPECT_EQ(pumps, 1);

    // A second job within the gap: its first item does not pump.
    clockMs += gap / 2;
    // The new job has counters of its own, but the time of the last pump belongs to the runner and
    // carries over.
    int p2 = 0, l2 = 0;
    runner().UpdateProgress(p2, l2, 0, 1);
    EXPECT_EQ(pumps, 1);
    // The rest of the gap and not a second half, because an odd gap would lose a millisecond: 75
    // splits into 37 and 38.
    clockMs += gap - gap / 2;
    runner().UpdateProgress(p2, l2, 0, 1);
    EXPECT_EQ(pumps, 2);

    // A clock set back counts by the size of the difference.
    clockMs -= 5000;
    runner().UpdateProgress(p2, l2, 0, 1);
    EXPECT_EQ(pumps, 3);
}

TEST_F(JobRunnerTest, AJobLetsMessagesThroughByTheTimeItsItemsTookNotByTheirCount)
{
    // Items of 30 ms, then items of a second, then work between two items: messages wait no
    // longer than the gap and one item, whatever the count of items.
    const qint64 gap = PumpGapMs;
    // Measured by the test itself from pump to pump, apart from the time the runner keeps.
    qint64 lastPumpAt = clockMs, longestWait = 0;
    onPump = [&] {
        longestWait = std::max(longestWait, clockMs - lastPumpAt);
        lastPumpAt = clockMs;
    };
    runner().setLastPumpTime(clockMs);
    runner().registerJob(ProgressJobCode::SaveEditorTags, [&](JobRunner &r) {
        int percent = 0, last = 0;
        for (int i = 0; i < 40; ++i) {
            clockMs += i < 30 ? 30 : 1000; // the item's work
            r.UpdateProgress(percent, last, i, 40);
        }
        // Work outside the item loop calls pumpWhenDue() directly. The first call pumps and says
        // so, and the second finds that a new gap has only just begun.
        clockMs += 2 * gap; // a preparation of its own
        EXPECT_TRUE(r.pumpWhenDue());
        EXPECT_FALSE(r.pumpWhenDue());
    });
    ProcessParam.ProgressJob = ProgressJobCode::SaveEditorTags;
    EXPECT_EQ(runner().runTick(), JobRunner::Outcome::Completed);
    // The worst case is a check just short of the gap followed by an item of a full second, since
    // nothing can pump in the middle of an item.
    EXPECT_LE(longestWait, gap + 1000);
    EXPECT_GE(pumps, 15 + 10 + 1); // every second item of 30 ms, every item of a second, and the last
    runner().registerJob(ProgressJobCode::SaveEditorTags, {});
}

TEST_F(JobRunnerTest, CancelTakesEffectAtTheNextPump)
{
    step = 20; // every reading is 20 ms later: a pump every third item
    onPump = [this] {
        // The fake pump raises the count before it calls this, so 2 means the second pump is the
        // one now running.
        if (pumps == 2)
            ProgressCancelled = true; // the click served by the second pump
    };
    runner().setLastPumpTime(clockMs);
    int done = 0;
    runner().registerJob(ProgressJobCode::SaveEditorTags, [&](JobRunner &r) {
        int percent = 0, last = 0;
        for (int i = 0; i < 100; ++i) {
            ++done;
            r.UpdateProgress(percent, last, i, 100);
            if (r.cancelled())
                break;
        }
    });
    ProcessParam.ProgressJob = ProgressJobCode::SaveEditorTags;
    EXPECT_EQ(runner().runTick(), JobRunner::Outcome::Cancelled);
    // The pumps fall on items 3 and 6. The sixth item's own cancelled() check already sees the
    // click, so the loop ends there and not at 100.
    EXPECT_EQ(done, 6);
    EXPECT_EQ(ui.finished, 0);
    runner().registerJob(ProgressJobCode::SaveEditorTags, {});
}

TEST_F(JobRunnerTest, PumpsDoNotNest)
{
    int depth = 0, maxDepth = 0;
    onPump = [&] {
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        // A message handler may ask for a pump while one is running. That inner call must return
        // without pumping, or this callback would call itself without end.
        runner().pumpMessages();
        --depth;
    };
    runner().pumpMessages();
    EXPECT_EQ(pumps, 1);
    EXPECT_EQ(maxDepth, 1);
}

TEST_F(JobRunnerTest, ItemCounterEverySeventyNineItems)
{
    ui.setCaption(QStringLiteral("Scanning Tags..."));
    // Setting the base caption was recorded too, so the list is cleared to leave only the
    // counter's captions.
    ui.captions.clear();
    // The caption at this moment becomes the base text. Each count is added to that base and not
    // to the previous caption, so the brackets do not pile up.
    runner().beginItemCounter();
    // The indexes shown are multiples of 79: 0, 79 and 158. The next would be 237, beyond the last
    // index of 199.
    for (int i = 0; i < 200; ++i)
        runner().itemCounter(i, 200);
    EXPECT_EQ(ui.captions,
              (QStringList {QStringLiteral("Scanning Tags... [0/200]"), QStringLiteral("Scanning Tags... [79/200]"),
                            QStringLiteral("Scanning Tags... [158/200]")}));
}

} // namespace
