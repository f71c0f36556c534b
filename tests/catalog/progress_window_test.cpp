/*
 * Drives the modal progress window together with the job runner that feeds it. StartProgressJob
 * fills the global job record and resets the window, exec() then lets the window's timer start the
 * job, and the job reports back through the runner until the window closes. The tests cover the
 * normal end, a cancel before and during the job, a job that throws, and a real add job. Runner,
 * record and cancel flag are global, so the fixture sets them up and clears them around each test.
 */
#include "catalog/job_runner.h"
#include "catalog/process_param.h"
#include "catalog/progress_window.h"
#include "platform/string_grid.h"
#include "document/add_file_row.h"
#include "formats/catalog_columns.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"
#include "tags/tag_records.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

constexpr qint16 TestJob = ProgressJobCode::SaveEditorTags;

class ProgressWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        JobRunner::instance().setUi(&w);
        // The record outlives a test, so a row or file list left by an earlier one would otherwise
        // reach this job.
        ProcessParam = StructProcessParam();
        // A window that never closes must not hang the test.
        failsafe.setSingleShot(true);
        failsafe.setInterval(testsupport::WaitLimitMilliseconds);
        QObject::connect(&failsafe, &QTimer::timeout, &w, [this] {
            ADD_FAILURE() << "the window did not close";
            w.CloseProgress();
        });
    }
    void TearDown() override
    {
        // The registered bodies capture locals of their test by reference and must not stay
        // callable after it.
        JobRunner::instance().registerJob(TestJob, {});
        // The runner is shared, while w dies with the fixture right after this.
        JobRunner::instance().setUi(nullptr);
        ProgressCancelled = false;
    }
    // Blocks in the window's own event loop, so whatever should happen meanwhile has to be queued
    // or registered before the call. The failsafe runs only for that time.
    int execWindow()
    {
        failsafe.start();
        const int result = w.exec();
        failsafe.stop();
        return result;
    }

    TfrmProgress w;
    QTimer failsafe;
};

TEST_F(ProgressWindow, StartProgressJobSetsRecordAndTexts)
{
    // StartRow is not an argument of StartProgressJob and has to survive it, unlike the bar, which
    // goes from 70 back to 0.
    ProcessParam.StartRow = 42;
    w.ProgressBar->setValue(70);
    StartProgressJob(QStringLiteral("Scanning Tags..."), QStringLiteral("/music/a.mp3"), TestJob, 2, true);
    EXPECT_EQ(ProcessParam.ProgressJob, TestJob);
    EXPECT_EQ(ProcessParam.ProgressJobSource, 2);
    EXPECT_TRUE(ProcessParam.JobFlag);
    EXPECT_EQ(ProcessParam.StartRow, 42);
    EXPECT_EQ(w.ProgressBar->value(), 0);
    EXPECT_EQ(w.lblCaption->text(), QStringLiteral("Scanning Tags..."));
    EXPECT_EQ(w.lblProgress->text(), QStringLiteral("/music/a.mp3"));
}

TEST_F(ProgressWindow, AJobWithoutBodyCompletesAndTheWindowClosesItself)
{
    StartProgressJob(QStringLiteral("x"), QString(), 7);
    execWindow();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.ProgressBar->value(), 100);
}

TEST_F(ProgressWindow, CannotBeClosedFromItsCaptionOrWithEscape)
{
    ProcessParam.ProgressJob = ProgressJobCode::Find; // the window stays until closed
    w.show();
    // The runner's tick after the show has run the job, which leaves the window open.
    ASSERT_TRUE(testsupport::waitFor([this] { return !w.TimerShow->isActive(); }));
    EXPECT_TRUE(w.isVisible());
    // A refused close event makes close() return false. Escape takes another route, through the
    // dialog's reject, so it is tried separately.
    EXPECT_FALSE(w.close());
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    w.CloseProgress();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ProgressWindow, CancelBeforeTheFirstTickDropsTheJob)
{
    int runs = 0;
    JobRunner::instance().registerJob(TestJob, [&](JobRunner &) { ++runs; });
    StartProgressJob(QStringLiteral("x"), QString(), TestJob);
    // Queued before exec() starts, so the click is delivered inside the modal loop, ahead of the
    // tick that would run the job.
    QTimer::singleShot(0, &w, [this] { w.btnCancel->click(); });
    execWindow();
    // Closed with no tick left to come: the job can no longer run.
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.TimerShow->isActive());
    // Lets work that is already queued run first; otherwise runs could be 0 merely because the job
    // had not had its turn.
    ASSERT_TRUE(testsupport::waitForPostedWork());
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(ProgressCancelled);
}

TEST_F(ProgressWindow, CancelIsServedAtTheJobsNextPump)
{
    int items = 0;
    JobRunner::instance().registerJob(TestJob, [&](JobRunner &r) {
        // The bound ends the loop even if the cancel is never seen; items would then be 1000. With
        // i counting from 0, the pump at i == 3 comes after the fourth increment.
        for (int i = 0; i < 1000; ++i) {
            ++items;
            if (i == 3)
                QTimer::singleShot(0, &w, [this] { w.btnCancel->click(); });
            r.pumpMessages();
            if (r.cancelled())
                break;
        }
    });
    StartProgressJob(QStringLiteral("x"), QString(), TestJob);
    execWindow();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(items, 4); // the click posted at item 3 is served by that item's pump
    EXPECT_NE(w.ProgressBar->value(), 100);
}

TEST_F(ProgressWindow, AFailedJobWithCancelDisabledStillClosesAndDoesNotRunAgain)
{
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("grid gone"), Dialogs::Ok);
    int runs = 0;
    JobRunner::instance().registerJob(TestJob, [&](JobRunner &r) {
        ++runs;
        // The job throws with Cancel disabled and the bar in marquee mode, so the window has to
        // close without help from the user.
        r.ui()->setCancelEnabled(false);
        r.ui()->setMarquee(true);
        throw std::runtime_error("grid gone");
    });
    StartProgressJob(QStringLiteral("x"), QString(), TestJob);
    execWindow();
    EXPECT_FALSE(w.isVisible());
    // Closed with no tick left to come: the job cannot run again.
    EXPECT_FALSE(w.TimerShow->isActive());
    ASSERT_TRUE(testsupport::waitForPostedWork());
    EXPECT_EQ(runs, 1);
}

TEST_F(ProgressWindow, Job6RunsInTheModalWindowAndTheCallReturnsAfterIt)
{
    QTemporaryDir tmp;
    StringGrid sg, sgtmp;
    CatalogDocument::InitCatalogGrid(sg);
    CatalogDocument::InitCatalogGrid(sgtmp);
    // The job is started by its code alone and gets no grid from the caller, so the grids are
    // bound beforehand.
    BindCatalogDocument(&sg, &sgtmp);
    SetCatalogTagReader([](const QString &path) {
        CurrentTags = StructTags();
        CurrentTags.Title = QFileInfo(path).completeBaseName();
    });
    QStringList files;
    for (int i = 0; i < 200; ++i) {
        files << tmp.filePath(QStringLiteral("f%1.mp3").arg(i, 3, 10, QLatin1Char('0')));
        testsupport::writeAll(files.last(), QByteArray("x"));
    }
    StartProgressJob(QStringLiteral("Scanning Tags..."), QString(), ProgressJobCode::AddToCatalog);
    // Setting these after StartProgressJob is in time, since the job first runs inside
    // execWindow().
    ProcessParam.FileList = files;
    ProcessParam.StartRow = 1;
    execWindow();
    SetCatalogTagReader({});
    // The grids are locals of this test, so the binding must not outlast them.
    BindCatalogDocument(nullptr, nullptr);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.ProgressBar->value(), 100);
    // The counter text is not renewed for each file: the last one shown says 158, although all 200
    // rows are written.
    EXPECT_EQ(w.lblCaption->text(), QStringLiteral("Scanning Tags... [158/200]"));
    ASSERT_EQ(sg.rowCount(), 201);
    // Row 0 is the header and file numbers start at 0, so row 200 holds f199.
    EXPECT_EQ(sg.cell(ColTitle, 200), QStringLiteral("f199"));
}

TEST_F(ProgressWindow, MarqueeModeAndTheItemCounterHint)
{
    w.setMarquee(true);
    EXPECT_TRUE(w.isMarquee());
    w.setMarquee(false);
    EXPECT_FALSE(w.isMarquee());
    w.setCaption(QStringLiteral("Scanning Tags..."));
    JobRunner::instance().beginItemCounter();
    JobRunner::instance().itemCounter(158, 400);
    EXPECT_EQ(w.lblCaption->text(), QStringLiteral("Scanning Tags... [158/400]"));
}

} // namespace
