// The program's quit asked for in the middle of a long step: never inside the step; the steps that
// can stop losing nothing stop, and the quit comes once none is under way; one still under way a
// second later brings a question.
#include "platform/input_hold.h"
#include "platform/long_step.h"
#include "platform/quit_after_step.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Lets the events through once from inside a step, waiting for the next (the quit's look at the
// steps comes from a timer).
void pumpInStep()
{
    const LongStep::Pumping pumping;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

class QuitAfterStepTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The second counts on this clock alone: however slow the machine, nothing is asked unless
        // the test moves it.
        QuitAfterStep::setClock([this] { return now; });
    }
    void TearDown() override
    {
        // A quit left waiting ends here, so that the next test starts without one.
        EXPECT_EQ(dialogs.openMessageCount(), 0);
        while (dialogs.answerOpenMessage()) {}
        testsupport::waitFor([] { return !QuitAfterStep::pending(); });
        QuitAfterStep::setClock({});
        EXPECT_FALSE(QuitAfterStep::pending());
    }

    qint64 now = 0;
    int quits = 0;
    const std::function<void()> quit = [this] { ++quits; };
    testsupport::GtestDialogs dialogs;
};

TEST_F(QuitAfterStepTest, WithoutAStepTheQuitRunsAtOnce)
{
    EXPECT_FALSE(LongStep::underWay());
    QuitAfterStep::request(quit, nullptr);
    EXPECT_EQ(quits, 1);
}

// A step that can stop losing nothing stops, and so does one begun while the quit waits; a hold's
// work that offers Cancel is cancelled. The quit runs once no step is under way (a pump of a step
// outside any hold counts too), and asks nothing.
TEST_F(QuitAfterStepTest, StepsThatCanStopStopAndTheQuitComesAfterThem)
{
    int stops = 0;
    {
        const LongStep step([&] { ++stops; });
        const InputHold hold;
        InputHold::setCancellable(true);
        QuitAfterStep::request(quit, nullptr);
        EXPECT_TRUE(QuitAfterStep::pending());
        EXPECT_EQ(stops, 1);
        EXPECT_TRUE(InputHold::cancelRequested());
        const LongStep begunLater([&] { ++stops; });
        EXPECT_EQ(stops, 2);
        QuitAfterStep::request(quit, nullptr); // a second Exit changes nothing
        for (int i = 0; i < 3; ++i)
            pumpInStep();
        EXPECT_EQ(quits, 0);
    }
    {
        // Back in a pump of another step: still not.
        const LongStep::Pumping pumping;
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        EXPECT_EQ(quits, 0);
    }
    testsupport::waitUntil([&] { return quits > 0; });
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(stops, 2);
    // A step begun after the quit is not stopped for it.
    const LongStep after([&] { ++stops; });
    EXPECT_EQ(stops, 2);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// A step still under way a second after the quit was asked for brings the question, once, asked
// without waiting: Yes quits as soon as the step is over, No keeps the program running.
TEST_F(QuitAfterStepTest, AStepStillUnderWayAfterASecondAsks)
{
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        quits = 0;
        now = 0;
        const qsizetype asked = dialogs.messages().size();
        {
            const InputHold hold; // work that offers no Cancel
            QuitAfterStep::request(quit, nullptr);
            now = QuitAfterStep::QuestionAfterMs - 1;
            pumpInStep();
            pumpInStep();
            EXPECT_EQ(dialogs.messages().size(), asked);
            dialogs.expectMessage(QStringLiteral("Quavrel is still at work. Quit as soon as the work in hand is done?"),
                                  yes ? Dialogs::Yes : Dialogs::No);
            now = QuitAfterStep::QuestionAfterMs;
            while (dialogs.messages().size() == asked)
                pumpInStep();
            ASSERT_EQ(dialogs.messages().size(), asked + 1);
            EXPECT_EQ(dialogs.messages().last().icon, Dialogs::Icon::Question);
            EXPECT_EQ(dialogs.messages().last().buttons, Dialogs::Yes | Dialogs::No);
            ASSERT_EQ(dialogs.openMessageCount(), 1) << "the question stopped the step";
            EXPECT_TRUE(dialogs.answerOpenMessage());
            EXPECT_EQ(QuitAfterStep::pending(), yes);
            if (yes) {
                now += 60000; // asked once
                pumpInStep();
                pumpInStep();
            }
            EXPECT_EQ(quits, 0);
        }
        if (yes)
            testsupport::waitUntil([&] { return quits > 0; });
        testsupport::waitForPostedWork();
        EXPECT_EQ(quits, yes ? 1 : 0);
        EXPECT_EQ(dialogs.messages().size(), asked + 1);
    }
}

// The step goes on while the question is up: it lets the events through from inside itself and does
// its work as before, and the question stays until the user answers it. A second quit meanwhile asks
// nothing more.
TEST_F(QuitAfterStepTest, TheStepGoesOnWhileTheQuestionIsUp)
{
    const InputHold hold;
    QuitAfterStep::request(quit, nullptr);
    dialogs.expectMessage(QStringLiteral("Quit as soon as the work in hand is done?"), Dialogs::No);
    now = QuitAfterStep::QuestionAfterMs;
    // The step: a unit of work, then the events let through.
    int units = 0, unitsAsked = 0;
    const auto unit = [&] {
        ++units;
        InputHold::letEventsThrough();
        if (dialogs.openMessageCount() > 0)
            ++unitsAsked;
    };
    while (dialogs.messages().isEmpty())
        unit();
    ASSERT_EQ(dialogs.openMessageCount(), 1) << "the question was asked inside the step and stopped it";
    EXPECT_FALSE(dialogs.shown().last().waited);
    // The user takes a while to answer: the step does a hundred units meanwhile, and a second Exit.
    unitsAsked = 0;
    for (int i = 0; i < 100; ++i) {
        unit();
        if (i == 50)
            QuitAfterStep::request(quit, nullptr);
    }
    EXPECT_EQ(unitsAsked, 100);
    EXPECT_EQ(dialogs.openMessageCount(), 1);
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(QuitAfterStep::pending());
    EXPECT_TRUE(dialogs.answerOpenMessage());
    EXPECT_FALSE(QuitAfterStep::pending());
    for (int i = 0; i < 10; ++i)
        unit();
    EXPECT_EQ(quits, 0);
}

// A step that ends before the user answers leaves the question up: nothing quits while it waits; Yes
// then quits at once, No keeps the program running.
TEST_F(QuitAfterStepTest, AStepOverBeforeTheAnswerLeavesTheQuestionUp)
{
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        quits = 0;
        now = 0;
        dialogs.expectMessage(QStringLiteral("Quit as soon as the work in hand is done?"),
                              yes ? Dialogs::Yes : Dialogs::No);
        {
            const InputHold hold;
            QuitAfterStep::request(quit, nullptr);
            now = QuitAfterStep::QuestionAfterMs;
            while (dialogs.openMessageCount() == 0 && dialogs.pendingCount() > 0)
                pumpInStep();
            ASSERT_EQ(dialogs.openMessageCount(), 1);
        }
        // The quit's look at the steps comes from its timer: let it look a few times.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        EXPECT_EQ(quits, 0);
        EXPECT_TRUE(QuitAfterStep::pending());
        EXPECT_TRUE(dialogs.answerOpenMessage());
        if (yes)
            testsupport::waitUntil([&] { return quits > 0; });
        testsupport::waitForPostedWork();
        EXPECT_EQ(quits, yes ? 1 : 0);
        EXPECT_FALSE(QuitAfterStep::pending());
    }
}

// The tray's watcher hears when the first step begins and when the last one ends, nothing between.
TEST(LongStep, TheWatcherHearsTheFirstAndTheLast)
{
    QList<bool> heard;
    LongStep::setWatcher([&](bool any) { heard << any; });
    {
        const LongStep outer;
        const InputHold hold;
        {
            const LongStep inner;
        }
        EXPECT_TRUE(LongStep::anyLives());
    }
    LongStep::setWatcher({});
    EXPECT_FALSE(LongStep::anyLives());
    EXPECT_EQ(heard, (QList<bool> {true, false}));
}

} // namespace
