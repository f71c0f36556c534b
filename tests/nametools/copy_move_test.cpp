#include "catalog/job_runner.h"
#include "catalog/process_param.h"
#include "nametools/copy_move_job.h"
#include "nametools/copy_move_run.h"
#include "nametools/copy_move_targets.h"
#include "platform/fileops.h"
#include "support/gtest_dialogs.h"
#include "quiet_progress_ui.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <gtest/gtest.h>

using testsupport::readAll;
using testsupport::writeAll;

// ---- Where the files land ----

struct KeptCase {
    const char *name;
    QStringList sources;
    QStringList expected;
};

class KeptFolders : public ::testing::TestWithParam<KeptCase> {};

TEST_P(KeptFolders, PlacesBelowTheDestination)
{
    EXPECT_EQ(KeptFolderPaths(GetParam().sources), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, KeptFolders,
    ::testing::Values(
        KeptCase {"SharedFolder", {"/music/Rock/A/1.mp3", "/music/Rock/B/2.mp3"}, {"A/1.mp3", "B/2.mp3"}},
        KeptCase {"NoSharedFolderBelowRoot", {"/Music/x.mp3", "/Music2/y.mp3"}, {"Music/x.mp3", "Music2/y.mp3"}},
        KeptCase {"SameFolder", {"/m/a/x.mp3", "/m/a/y.mp3"}, {"x.mp3", "y.mp3"}},
        KeptCase {"SharedPrefixIsNoFolder", {"/m/abc/x.mp3", "/m/abd/y.mp3"}, {"abc/x.mp3", "abd/y.mp3"}},
        KeptCase {"OneDeeperThanOther", {"/m/a/x.mp3", "/m/a/b/y.mp3"}, {"x.mp3", "b/y.mp3"}},
        KeptCase {"SingleFileKeepsWholePath", {"/Music/Rock/1.mp3"}, {"Music/Rock/1.mp3"}},
        KeptCase {"FoldersDifferInCase", {"/Music/a.mp3", "/music/b.mp3"}, {"Music/a.mp3", "music/b.mp3"}},
        KeptCase {"WindowsOneDrive", {"C:/Music/A/x.mp3", "C:/Music/B/y.mp3"}, {"A/x.mp3", "B/y.mp3"}},
        KeptCase {"WindowsSingleFile", {"C:/Music/A/x.mp3"}, {"Music/A/x.mp3"}},
        KeptCase {"WindowsTwoDrives", {"C:/Music/x.mp3", "E:/Music/y.mp3"}, {"[C]Music/x.mp3", "[E]Music/y.mp3"}},
        KeptCase {"DriveLettersDifferInCase", {"C:/a/x.mp3", "c:/a/y.mp3"}, {"[C]a/x.mp3", "[c]a/y.mp3"}},
        KeptCase {"WindowsBesideLinux", {"C:/a/x.mp3", "/a/y.mp3"}, {"[C]a/x.mp3", "a/y.mp3"}}),
    [](const ::testing::TestParamInfo<KeptCase> &info) { return std::string(info.param.name); });

TEST(CopyMoveTargets, FlatPlacesAndTargetsStayInsideTheDestination)
{
    EXPECT_EQ(FlatPaths({"/a/b/x.mp3", "/y.mp3"}), (QStringList {"x.mp3", "y.mp3"}));
    EXPECT_EQ(WithClosingSlash("/out"), "/out/");
    EXPECT_EQ(WithClosingSlash("/out/"), "/out/");
    EXPECT_EQ(TargetBelow("/out", "a/x.mp3"), "/out/a/x.mp3");
    EXPECT_EQ(TargetBelow("/out/", "a/../x.mp3"), "/out/x.mp3");
    EXPECT_EQ(TargetBelow("/out/", "../etc/x.mp3"), "");
    EXPECT_EQ(TargetBelow("/out/", "a/../../x.mp3"), "");
    EXPECT_EQ(TargetBelow("/out/", ".."), "");
    EXPECT_EQ(TargetBelow("/out/", "."), "");
    EXPECT_EQ(TargetBelow("/", "x.mp3"), "/x.mp3");
}

// ---- Copying and moving on disk ----

namespace {

class CopyMoveDisk : public ::testing::Test {
protected:
    void TearDown() override
    {
        fileops::faults::setRenameError(0);
        fileops::faults::setCopyFailAfter(-1);
    }
    QString path(const QString &relative) const { return dir.path() + u'/' + relative; }
    QString make(const QString &relative, const QByteArray &bytes)
    {
        const QString p = path(relative);
        QDir().mkpath(QFileInfo(p).path());
        EXPECT_TRUE(writeAll(p, bytes));
        return p;
    }
    // Runs the list with scripted overwrite answers.
    CopyMoveReport run(bool copy, const QVector<CopyMoveItem> &items, QList<OverwriteAnswer> answers = {})
    {
        CopyMoveRun r(copy);
        r.askOverwrite = [&answers, this](const QString &target) {
            asked << target;
            return answers.isEmpty() ? OverwriteAnswer::No : answers.takeFirst();
        };
        r.afterFile = [this](int index, int total, const QString &) {
            steps << QStringLiteral("%1/%2").arg(index).arg(total);
            return true;
        };
        return r.run(items);
    }
    QTemporaryDir dir;
    QStringList asked, steps;
};

} // namespace

TEST_F(CopyMoveDisk, SourceOntoItselfIsReportedAndUntouched)
{
    const QString a = make("a/x.mp3", "original");
    for (bool copy : {true, false}) {
        const CopyMoveReport r = run(copy, {{a, a}});
        EXPECT_TRUE(r.done.isEmpty());
        ASSERT_EQ(r.problems.size(), 1);
        EXPECT_TRUE(r.problems.first().startsWith(a));
        EXPECT_EQ(readAll(a), "original");
        EXPECT_TRUE(asked.isEmpty());
    }
    // Through another name of the same folder.
    const CopyMoveReport r = run(true, {{a, path("a/../a/x.mp3")}});
    EXPECT_EQ(r.problems.size(), 1);
    EXPECT_EQ(readAll(a), "original");
}

TEST_F(CopyMoveDisk, OverwriteAnswers)
{
    const QString s1 = make("src/1.mp3", "new1"), s2 = make("src/2.mp3", "new2"), s3 = make("src/3.mp3", "new3");
    const QString t1 = make("out/1.mp3", "old1"), t2 = make("out/2.mp3", "old2"), t3 = make("out/3.mp3", "old3");
    const QVector<CopyMoveItem> items {{s1, t1}, {s2, t2}, {s3, t3}};

    // No keeps the target; Yes replaces it.
    CopyMoveReport r = run(true, items, {OverwriteAnswer::No, OverwriteAnswer::Yes, OverwriteAnswer::No});
    EXPECT_EQ(readAll(t1), "old1");
    EXPECT_EQ(readAll(t2), "new2");
    EXPECT_EQ(readAll(t3), "old3");
    EXPECT_EQ(r.done, QStringList {s2});
    EXPECT_EQ(r.skipped, (QStringList {s1, s3}));
    EXPECT_EQ(asked.size(), 3);

    // Yes to All: asked once, every later target replaced.
    asked.clear();
    writeAll(t2, "old2");
    r = run(true, items, {OverwriteAnswer::YesToAll});
    EXPECT_EQ(asked, QStringList {t1});
    EXPECT_EQ(readAll(t1), "new1");
    EXPECT_EQ(readAll(t2), "new2");
    EXPECT_EQ(readAll(t3), "new3");
    EXPECT_EQ(r.done.size(), 3);

    // Cancel: that file stays, nothing after it is handled.
    asked.clear();
    steps.clear();
    for (const QString &t : {t1, t2, t3})
        writeAll(t, "old");
    r = run(false, items, {OverwriteAnswer::Yes, OverwriteAnswer::Cancel});
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.done, QStringList {s1});
    EXPECT_FALSE(QFileInfo::exists(s1));
    EXPECT_EQ(readAll(t1), "new1");
    EXPECT_EQ(readAll(s2), "new2");
    EXPECT_EQ(readAll(t2), "old");
    EXPECT_EQ(readAll(t3), "old");
    EXPECT_EQ(steps, (QStringList {"0/3", "1/3"}));
}

TEST_F(CopyMoveDisk, FailedReplaceLeavesTheOldTargetWhole)
{
    const QString s = make("src/x.mp3", QByteArray(300000, 'n'));
    const QString t = make("out/x.mp3", QByteArray(1000, 'o'));
    fileops::faults::setCopyFailAfter(100000);
    for (bool copy : {true, false}) {
        const CopyMoveReport r = run(copy, {{s, t}}, {OverwriteAnswer::Yes});
        EXPECT_TRUE(r.done.isEmpty());
        ASSERT_EQ(r.problems.size(), 1);
        EXPECT_EQ(readAll(t), QByteArray(1000, 'o'));
        EXPECT_EQ(readAll(s), QByteArray(300000, 'n'));
        // No temporary file is left beside the target.
        EXPECT_EQ(QDir(path("out")).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
    fileops::faults::setCopyFailAfter(-1);
    const CopyMoveReport r = run(false, {{s, t}}, {OverwriteAnswer::Yes});
    EXPECT_EQ(r.done, QStringList {s});
    EXPECT_EQ(readAll(t), QByteArray(300000, 'n'));
    EXPECT_FALSE(QFileInfo::exists(s));
}

TEST_F(CopyMoveDisk, MoveAcrossFileSystems)
{
    const QString s = make("src/x.mp3", "moved bytes");
    fileops::faults::setRenameError(EXDEV);
    CopyMoveReport r = run(false, {{s, path("out/deep/x.mp3")}});
    EXPECT_EQ(r.done, QStringList {s});
    EXPECT_FALSE(QFileInfo::exists(s));
    EXPECT_EQ(readAll(path("out/deep/x.mp3")), "moved bytes");

    // A copy that breaks off on the way leaves the source where it was and no target.
    const QString s2 = make("src/y.mp3", QByteArray(200000, 'y'));
    fileops::faults::setCopyFailAfter(1000);
    r = run(false, {{s2, path("out/y.mp3")}});
    EXPECT_EQ(r.problems.size(), 1);
    EXPECT_EQ(readAll(s2), QByteArray(200000, 'y'));
    EXPECT_FALSE(QFileInfo::exists(path("out/y.mp3")));
}

TEST_F(CopyMoveDisk, RefusedMissingAndUncreatableAreListed)
{
    const QString s = make("src/x.mp3", "x");
    make("blocker", "a file where a folder should be");
    const CopyMoveReport r = run(true, {{s, QString()},
                                        {path("src/gone.mp3"), path("out/gone.mp3")},
                                        {s, path("blocker/sub/x.mp3")},
                                        {s, path("out/x.mp3")}});
    EXPECT_EQ(r.done, QStringList {s});
    ASSERT_EQ(r.problems.size(), 3);
    EXPECT_TRUE(r.problems.at(0).contains("outside the destination"));
    EXPECT_TRUE(r.problems.at(1).contains("does not exist"));
    EXPECT_TRUE(r.problems.at(2).contains("could not be created"));
    const QString text = CopyMoveProblemsText(r, true);
    EXPECT_TRUE(text.startsWith("These files could not be copied:\n\n"));
    EXPECT_TRUE(text.contains(path("src/gone.mp3")));
    EXPECT_EQ(steps.size(), 4);
}

TEST(CopyMoveProblems, LongListIsCut)
{
    CopyMoveReport r;
    for (int i = 0; i < 20; ++i)
        r.problems << QStringLiteral("/f/%1: failed").arg(i);
    const QString text = CopyMoveProblemsText(r, false);
    EXPECT_TRUE(text.contains("/f/14: failed"));
    EXPECT_FALSE(text.contains("/f/15: failed"));
    EXPECT_TRUE(text.endsWith("... and 5 more"));
    EXPECT_TRUE(CopyMoveProblemsText(CopyMoveReport(), true).isEmpty());
}

// ---- Job 9 ----

namespace {

class CopyMoveJob : public CopyMoveDisk {
protected:
    void SetUp() override
    {
        JobRunner::instance().setUi(&ui);
        JobRunner::instance().setPump([] {});
        saved = copyMoveSelectionSource();
        copyMoveSelectionSource() = [this] { return selection; };
    }
    void TearDown() override
    {
        copyMoveSelectionSource() = saved;
        JobRunner::instance().setUi(nullptr);
        JobRunner::instance().setPump({});
        CopyMoveDisk::TearDown();
    }
    JobRunner::Outcome runJob(bool copy, qint16 source, const QString &dest)
    {
        StartProgressJob(QStringLiteral("Copy / Move Files"), QString(), ProgressJobCode::CopyMoveKeepFolders, source);
        ProcessParam.CopyMode = copy;
        ProcessParam.DestFolder = dest;
        return JobRunner::instance().runTick();
    }
    QuietUi ui;
    CopyMoveSelection selection;
    std::function<CopyMoveSelection()> saved;
};

} // namespace

TEST_F(CopyMoveJob, KeepsFoldersAndDropsRepeatedAndMissingGridRows)
{
    const QString a = make("music/A/1.mp3", "1"), b = make("music/B/2.mp3", "2");
    selection.from = CopyMoveSelection::From::CatalogGrid;
    selection.paths = {a, path("music/A/gone.mp3"), b, a};
    selection.rows = {1, 2, 3, 4};
    testsupport::GtestDialogs dialogs;
    EXPECT_EQ(runJob(true, CopyMoveSource::KeepFolders, path("out")), JobRunner::Outcome::Completed);
    EXPECT_EQ(readAll(path("out/A/1.mp3")), "1");
    EXPECT_EQ(readAll(path("out/B/2.mp3")), "2");
    EXPECT_EQ(LastCopyMoveJob().report.done, (QStringList {a, b}));
    EXPECT_EQ(ui.texts.mid(ui.texts.size() - 2), (QStringList {"1.mp3", "2.mp3"}));
    EXPECT_EQ(ui.bars.first(), 0);
    EXPECT_EQ(ui.bars.last(), 100);
}

TEST_F(CopyMoveJob, FlatMoveAsksWithYesToAllAndListsFailures)
{
    const QString a = make("m/A/x.mp3", "a"), b = make("m/B/y.mp3", "b"), c = make("m/C/z.mp3", "c");
    make("out/x.mp3", "old");
    make("out/z.mp3/inside", "a folder where z.mp3 should go");
    selection.from = CopyMoveSelection::From::DuplicateFinder;
    // The plain way leaves missing files out without a word.
    selection.paths = {a, path("m/C/gone.mp3"), b, c};
    selection.rows = {-1, -1, -1, -1};
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage("File already exist: \n" + path("out/x.mp3") + "\nOverwrite it?", Dialogs::No);
    dialogs.expectMessage("These files could not be moved:\n\n" + c + ": a folder has the target's name", Dialogs::Ok);
    EXPECT_EQ(runJob(false, CopyMoveSource::Flat, path("out/")), JobRunner::Outcome::Completed);
    EXPECT_FALSE(dialogs.messages().last().text.contains("gone.mp3"));
    ASSERT_GE(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().first().buttons, Dialogs::Yes | Dialogs::YesToAll | Dialogs::No | Dialogs::Cancel);
    EXPECT_EQ(dialogs.messages().first().caption, "Overwrite file?");
    EXPECT_EQ(readAll(path("out/x.mp3")), "old");
    EXPECT_EQ(readAll(a), "a");
    EXPECT_EQ(readAll(path("out/y.mp3")), "b");
    EXPECT_FALSE(QFileInfo::exists(b));
    EXPECT_EQ(LastCopyMoveJob().report.done, QStringList {b});
}

TEST_F(CopyMoveJob, ALongSelectionLetsTheEventsThroughAsItIsGatheredAndCancelThereHandlesNothing)
{
    // Thousands of catalog rows (their files among them): the events go through while the files
    // are gathered, before any is copied; Cancel there copies nothing and tells nothing.
    const QString a = make("music/A/1.mp3", "1");
    selection.from = CopyMoveSelection::From::CatalogGrid;
    for (int i = 0; i < 3000; ++i) {
        selection.paths << (i == 2500 ? a : path(QStringLiteral("music/gone/%1.mp3").arg(i)));
        selection.rows << i + 1;
    }
    qint64 now = 0;
    int pumps = 0;
    JobRunner::instance().setClock([&now] { return now += PumpGapMs; });
    JobRunner::instance().setPump([&] {
        if (++pumps == 1)
            ProgressCancelled = true;
    });
    testsupport::GtestDialogs dialogs;
    runJob(true, CopyMoveSource::KeepFolders, path("out"));
    JobRunner::instance().setClock({});
    EXPECT_GE(pumps, 1);
    EXPECT_FALSE(QFileInfo::exists(path("out/A/1.mp3")));
    EXPECT_TRUE(LastCopyMoveJob().report.done.isEmpty());
    EXPECT_TRUE(LastCopyMoveJob().report.cancelled);
}

TEST_F(CopyMoveJob, CancelInTheQuestionStopsTheJob)
{
    const QString a = make("m/x.mp3", "a"), b = make("m/y.mp3", "b");
    make("out/x.mp3", "old");
    selection.from = CopyMoveSelection::From::Explorer;
    selection.paths = {a, b};
    selection.rows = {1, 2};
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage("Overwrite it?", Dialogs::Cancel);
    dialogs.expectMessage("Copying was cancelled: 0 of 2 files were copied, the others were not.", Dialogs::Ok);
    EXPECT_EQ(runJob(true, CopyMoveSource::KeepFolders, path("out")), JobRunner::Outcome::Cancelled);
    EXPECT_EQ(dialogs.messages().first().buttons, Dialogs::Yes | Dialogs::No | Dialogs::Cancel);
    EXPECT_EQ(ui.closed, 1);
    EXPECT_FALSE(QFileInfo::exists(path("out/y.mp3")));
    EXPECT_EQ(readAll(path("out/x.mp3")), "old");
    EXPECT_NE(ui.bars.last(), 100);
}

TEST_F(CopyMoveJob, CancelSaysHowManyOfTheFilesWereHandledWhenFilesWereLeft)
{
    // Cancel pressed during the first of three moves: the job says how many it moved. Pressed
    // during the last copy it leaves nothing undone and says nothing.
    const QString a = make("m/x.mp3", "a"), b = make("m/y.mp3", "b"), c = make("m/z.mp3", "c");
    selection.from = CopyMoveSelection::From::Explorer;
    selection.paths = {a, b, c};
    selection.rows = {1, 2, 3};
    QString cancelOnce; // Cancel is pressed once this file is there
    JobRunner::instance().setPump([&cancelOnce] {
        if (QFileInfo::exists(cancelOnce))
            ProgressCancelled = true;
    });
    cancelOnce = path("moved/x.mp3");
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage("Moving was cancelled: 1 of 3 files were moved, the others were not.", Dialogs::Ok);
        EXPECT_EQ(runJob(false, CopyMoveSource::KeepFolders, path("moved")), JobRunner::Outcome::Cancelled);
    }
    EXPECT_EQ(LastCopyMoveJob().report.done, QStringList {a});
    EXPECT_EQ(readAll(b), "b");
    selection.paths = {b, c};
    cancelOnce = path("copied/z.mp3");
    {
        testsupport::GtestDialogs dialogs;
        EXPECT_EQ(runJob(true, CopyMoveSource::KeepFolders, path("copied")), JobRunner::Outcome::Cancelled);
    }
    EXPECT_EQ(LastCopyMoveJob().report.done, (QStringList {b, c}));
    JobRunner::instance().setPump([] {});
    ProgressCancelled = false;
}
