/*
 * Tests the window that adds files, from the chosen target and source to the job that OK starts.
 * The fixture binds two grids as the catalog and replaces the job starter with a recorder, so most
 * tests read the job, start row and file list without running anything. The last test removes the
 * recorder and lets the real job fill the grids through a progress window. Target, hooks and
 * catalog binding are global, so they are set and cleared around each test.
 */
#include "catalog/add_items_window.h"

#include "catalog/folder_scan.h"
#include "catalog/process_param.h"
#include "catalog/progress_window.h"
#include "document/add_file_row.h"
#include "tags/tag_records.h"
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_hooks.h"
#include "document/catalog_state.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct StartedJob {
    AddItemsJob job;
    int startRow = 0;
    QStringList files;
};

class AddItemsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString root;
    // While a group is shown, sg holds the group's rows and sgtmp the whole catalog; otherwise
    // sgtmp is the full copy that a finished job renews.
    StringGrid sg, sgtmp;
    std::unique_ptr<TfrmAddItems> w;
    QList<StartedJob> started;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path() + QLatin1Char('/');
        CatalogDocument::InitCatalogGrid(sg);
        CatalogDocument::InitCatalogGrid(sgtmp);
        BindCatalogDocument(&sg, &sgtmp);
        w = std::make_unique<TfrmAddItems>();
        SetAddItemsJobStarter([this](const AddItemsJob &job, int row, const QStringList &files) {
            started << StartedJob {job, row, files};
        });
        AddItemsTarget = QStringLiteral("0");
    }
    void TearDown() override
    {
        // The recorder captures this fixture, so it must be gone before the fixture is. The window
        // is destroyed while the grids are still bound.
        SetAddItemsJobStarter({});
        catalogHooks().selection = {};
        w.reset();
        BindCatalogDocument(nullptr, nullptr);
        AddItemsTarget = QStringLiteral("0");
    }
    void touch(const QString &rel)
    {
        QDir().mkpath(QFileInfo(root + rel).path());
        QFile f(root + rel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    void fillCatalog(int rows)
    {
        // Row 0 is the heading, so 8 files need 9 rows and lie in rows 1 to 8.
        sg.setRowCount(rows + 1);
        for (int r = 1; r <= rows; ++r)
            sg.setCell(ColFileName, r, QStringLiteral("f%1.mp3").arg(r));
    }
    void checkOnly(std::initializer_list<QCheckBox *> boxes)
    {
        // Clearing every box first keeps defaults and earlier cases from adding formats to the
        // test.
        for (QCheckBox *b : w->formats.all())
            b->setChecked(false);
        for (QCheckBox *b : boxes)
            b->setChecked(true);
    }
};

TEST(AddItemsLogic, JobPerTarget)
{
    struct Case {
        const char *target;
        qint16 job;
        qint16 source;
        bool flag;
        bool catalog;
    };
    // The unknown target "x" gets the same job as "3", which pins the fallback.
    const Case cases[] = {{"0", 6, 0, false, true},
                          {"1", 10, 3, true, false},
                          {"2", 13, 1, true, false},
                          {"3", 14, 1, true, false},
                          {"x", 14, 1, true, false}};
    for (const Case &c : cases) {
        const AddItemsJob j = AddItemsJobFor(QString::fromLatin1(c.target));
        EXPECT_EQ(j.job, c.job) << c.target;
        EXPECT_EQ(j.source, c.source) << c.target;
        EXPECT_EQ(j.flag, c.flag) << c.target;
        EXPECT_EQ(j.catalog, c.catalog) << c.target;
    }
}

TEST_F(AddItemsTest, InsertionRow)
{
    EXPECT_EQ(AddItemsInsertionRow(sg, false, 0), 1); // empty catalog: the blank row 1
    // In an empty catalog, a selection ending in blank row 1 still gives 1, not 2.
    EXPECT_EQ(AddItemsInsertionRow(sg, true, 1), 1);
    fillCatalog(1);
    EXPECT_EQ(AddItemsInsertionRow(sg, false, 1), 2); // one file, add to the end
    fillCatalog(8);
    EXPECT_EQ(AddItemsInsertionRow(sg, true, 5), 6); // rows 3 to 5 selected
    EXPECT_EQ(AddItemsInsertionRow(sg, false, 5), 9);
}

TEST_F(AddItemsTest, FilesModeShowsMultipleFilesAndAddsTheChosenFilesWhateverTheBoxes)
{
    testsupport::GtestDialogs dialogs;
    const QStringList chosen = {root + "a.ogg", root + "b.wav", root + "c.txt"};
    dialogs.expectFiles(chosen);
    w->setMode(0);
    w->FormShow();
    EXPECT_EQ(w->edPath->text(), QStringLiteral("<Multiple files>"));
    EXPECT_FALSE(w->TimerClose->isActive());
    EXPECT_TRUE(w->imgAddFiles->isVisibleTo(w.get()));
    EXPECT_FALSE(w->imgAddFolder->isVisibleTo(w.get()));

    fillCatalog(8);
    // QRect includes both corners, so this selects rows 3 to 5 and the job must start at row 6.
    catalogHooks().selection = [] { return QRect(QPoint(0, 3), QPoint(24, 5)); };
    w->rbAddInSelected->setChecked(true);
    // None of the chosen files is an mp3, yet all three must be passed on: the boxes do not filter
    // files picked by hand.
    checkOnly({w->formats.cbMp3});
    w->btnOKClick();
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].job.job, ProgressJobCode::AddToCatalog);
    EXPECT_EQ(started[0].startRow, 6);
    EXPECT_EQ(started[0].files, chosen);

    // One file: its name; a typed text only seeds the next Browse.
    dialogs.expectFiles({root + "one.mp3"});
    w->FormShow();
    EXPECT_EQ(w->edPath->text(), root + "one.mp3");
    w->edPath->setText(root + "typed/");
    dialogs.expectFiles({});
    w->btnBrowseClick();
    EXPECT_EQ(dialogs.fileRequests().last().directory, root + "typed/");
    EXPECT_EQ(w->edPath->text(), root + "typed/");
    // The cancelled Browse left the earlier choice in place, so OK sends one.mp3 although the
    // field shows the typed folder.
    w->btnOKClick();
    EXPECT_EQ(started.last().files, QStringList {root + "one.mp3"});
}

TEST_F(AddItemsTest, CancelledFirstDialogClosesTheWindow)
{
    testsupport::GtestDialogs dialogs;
    w->setMode(1);
    w->edPath->setText(root + "kept/");
    dialogs.expectFiles({});
    w->FormShow();
    // The window closes through a timer after a cancelled first dialog, so the test checks that
    // the timer runs.
    EXPECT_TRUE(w->TimerClose->isActive());
    EXPECT_EQ(w->edPath->text(), root + "kept/");
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(AddItemsTest, FolderModeCollectsPerTarget)
{
    touch("M/a.mp3");
    touch("M/sub/b.wav");
    touch("M/sub/c.m4a");
    touch("M/sub/deeper/d.aac");
    struct Case {
        const char *target;
        std::initializer_list<QCheckBox *> boxes;
        QStringList expected;
    };
    // The AAC box means different things per target: for "0" it takes both c.m4a and d.aac, for
    // "3" only d.aac. Target "3" also ignores the ticked WAV box. Target "1" finds nothing here,
    // but its job still starts with an empty list.
    const Case cases[] = {
        {"0", {w->formats.cbMp3, w->formats.cbAac}, {"M/a.mp3", "M/sub/c.m4a", "M/sub/deeper/d.aac"}},
        {"1", {w->formats.cbWav}, {}},
        {"2", {w->formats.cbWav}, {"M/sub/b.wav"}},
        {"3", {w->formats.cbAac, w->formats.cbWav}, {"M/sub/deeper/d.aac"}},
    };
    for (const Case &c : cases) {
        // The recorder lives through all cases, so without this started[0] would belong to the
        // first one.
        started.clear();
        AddItemsTarget = QString::fromLatin1(c.target);
        w->setMode(1);
        w->edPath->setText(root + "M");
        checkOnly(c.boxes);
        w->btnOKClick();
        ASSERT_EQ(started.size(), 1) << c.target;
        QStringList expected;
        for (const QString &e : c.expected)
            expected << root + e;
        EXPECT_EQ(started[0].files, expected) << c.target;
        EXPECT_EQ(started[0].job.job, AddItemsJobFor(AddItemsTarget).job);
    }
}

TEST_F(AddItemsTest, EmptiedPathIsRefusedNeverReadAsTheWholeDisk)
{
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Specify a path to the folder"), Dialogs::Ok);
    w->setMode(1);
    w->edPath->setText(QStringLiteral("  "));
    w->btnOKClick();
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(AddItemsTest, FolderBrowserGivesAFolderWithTrailingSeparator)
{
    testsupport::GtestDialogs dialogs;
    w->setMode(1);
    // The placeholder is not a folder, so the dialog must open with an empty start directory
    // instead of this text.
    w->edPath->setText(QStringLiteral("<Multiple files>"));
    dialogs.expectFiles({root + "Music"});
    w->FormShow();
    EXPECT_EQ(dialogs.fileRequests().last().directory, QString());
    EXPECT_EQ(w->edPath->text(), root + "Music/");
    EXPECT_TRUE(w->imgAddFolder->isVisibleTo(w.get()));
    // A cancelled Browse keeps the path and the window.
    dialogs.expectFiles({});
    w->btnBrowseClick();
    EXPECT_EQ(w->edPath->text(), root + "Music/");
    EXPECT_FALSE(w->TimerClose->isActive());
}

TEST_F(AddItemsTest, GroupShownIsLeftForAllFilesBeforeCatalogRowsAreAdded)
{
    fillCatalog(3);
    // The group shows 3 files and the whole catalog has 5. A start row taken from the group would
    // be 4; leaving the group first brings all 5 files back into sg and gives 6.
    sgtmp.setRowCount(6);
    for (int r = 1; r <= 5; ++r)
        sgtmp.setCell(ColFileName, r, QStringLiteral("g%1.mp3").arg(r));
    FilterActive = true;
    touch("M/a.mp3");
    w->setMode(1);
    w->edPath->setText(root + "M/");
    w->btnOKClick();
    EXPECT_FALSE(FilterActive);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].startRow, 6); // after the last row of the whole catalog
    EXPECT_EQ(sg.rowCount(), 6);
}

TEST_F(AddItemsTest, OkRunsJobSixInTheProgressWindowAndRenewsTheFullCopy)
{
    // Created in reverse, so the expected order a, b shows that the files are sorted by name.
    touch("M/b.mp3");
    touch("M/a.mp3");
    fillCatalog(2);
    SetAddItemsJobStarter({});
    SetCatalogTagReader([](const QString &path) {
        ClearTagRecord();
        CurrentHeaderInfo = StructHeaderInfo();
        CurrentTags.Title = QFileInfo(path).fileName();
    });
    TfrmProgress progress;
    frmProgress = &progress;
    JobRunner::instance().setUi(&progress);
    QTimer failsafe;
    failsafe.setSingleShot(true);
    // The click on OK returns only when the job's window has closed. Should that never happen,
    // this timer records a failure and closes it, so the test run does not hang.
    QObject::connect(&failsafe, &QTimer::timeout, &progress, [&] {
        ADD_FAILURE() << "the progress window did not close";
        progress.CloseProgress();
    });
    failsafe.start(testsupport::WaitLimitMilliseconds);

    w->setMode(1);
    w->edPath->setText(root + "M");
    checkOnly({w->formats.cbMp3});
    w->btnOKClick();
    failsafe.stop();
    // Both pointers refer to the local progress window and must be cleared before it is destroyed.
    JobRunner::instance().setUi(nullptr);
    frmProgress = nullptr;
    SetCatalogTagReader({});

    EXPECT_EQ(ProcessParam.ProgressJob, ProgressJobCode::AddToCatalog);
    EXPECT_EQ(ProcessParam.StartRow, 3);
    // The heading, 2 old files and 2 new ones make 5 rows; sgtmp must match, or the full copy was
    // not renewed.
    ASSERT_EQ(sg.rowCount(), 5);
    EXPECT_EQ(sg.cell(ColTitle, 3), QStringLiteral("a.mp3"));
    EXPECT_EQ(sg.cell(ColTitle, 4), QStringLiteral("b.mp3"));
    EXPECT_EQ(sgtmp.rowCount(), 5);
    EXPECT_EQ(sgtmp.cell(ColFileName, 4), QStringLiteral("b.mp3"));
}

} // namespace
