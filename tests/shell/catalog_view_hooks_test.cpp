// The column choice and the count-dependent commands of the main window, through the real windows.

#include "catalog/job_runner.h"
#include "catalog/new_catalog_window.h"
#include "nametools/tag_to_filename_jobs.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "settings/file_association.h"
#include "settings/settings_ini.h"
#include "formats/catalog_columns.h"
#include "document/catalog_document.h"
#include "document/catalog_state.h"
#include "shell/catalog_view_hooks.h"
#include "shell/drop_files.h"
#include "shell/main_window.h"
#include "shell/splash_window.h"
#include "shell/window_factory.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"
#include "tags/tag_records.h"
#include "views/columns_window.h"
#include "views/explorer_page.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The hidden columns of a grid among the 25 catalog columns.
QVector<int> hiddenColumns(const StringGrid &grid)
{
    QVector<int> hidden;
    for (int c = 0; c < CatalogColumnCount; ++c)
        if (grid.isHiddenColumn(c))
            hidden << c;
    return hidden;
}

// The first run's choice: Artist to Genre and Rating to File Size shown.
QVector<int> defaultHidden(std::initializer_list<int> more = {})
{
    QVector<int> hidden;
    // Columns are added in ascending order, as in hiddenColumns(), so the two vectors can be
    // compared directly.
    for (int c = 0; c < CatalogColumnCount; ++c)
        if ((c > 5 && c < 16) || c >= ColFileDate || std::find(more.begin(), more.end(), c) != more.end())
            hidden << c;
    return hidden;
}

// Takes the place of the tag reader during a scan, since the scanned files hold a single byte and
// no tags. The tag record and header info are globals shared by all files, so they are cleared
// first. The title is the file name without its last suffix: "a.mp3" gives "a".
void nameReader(const QString &path)
{
    ClearTagRecord();
    CurrentHeaderInfo = StructHeaderInfo();
    CurrentTags.Title = QFileInfo(path).completeBaseName();
}

// Starts the program's windows for each test and closes them afterwards. start() and stop() can
// also be called in the middle of a test to play a restart: the settings live in the scoped home,
// which lasts as long as the fixture.
class ProgramRun : public ::testing::Test {
protected:
    testsupport::ScopedXdgHome home;
    testsupport::GtestDialogs dialogs;
    QTemporaryDir dir;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Nothing outside the program is run when the file association is registered.
        SetAssociationToolRunner([](const QString &, const QStringList &) {});
        // The job runs inside the drop itself, so its result can be checked as soon as
        // HandleDroppedFiles returns.
        dropHooks().runProgressJob = [] { JobRunner::instance().runTick(); };
        TfrmSplashScr::fadeStepMs = 0;
        start();
    }
    void TearDown() override
    {
        stop();
        dropHooks() = DropHooks();
        SetAssociationToolRunner({});
        // The name is a global and would otherwise carry over into the next test.
        CatalogFileName.clear();
    }
    void start()
    {
        // The settings must exist before the windows are created. stop() goes the other way round
        // and releases them last, after the windows have been closed and destroyed.
        CreateSettingsIni();
        CreateProgramWindows();
        // A failed ASSERT leaves start() alone; the calling function goes on.
        ASSERT_NE(frmMain, nullptr);
        ASSERT_NE(frmColumns, nullptr);
    }
    // The user closes the program: the catalog is settled and the settings are written.
    void stop()
    {
        if (!frmMain)
            return;
        CatalogSaved = true;
        frmMain->close();
        DestroyProgramWindows();
        ReleaseSettingsIni();
    }
    StringGrid &sg() { return *frmMain->sg->grid(); }
    QString file(const QString &rel)
    {
        const QString path = dir.path() + QLatin1Char('/') + rel;
        QDir().mkpath(QFileInfo(path).path());
        // EXPECT is used because ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(testsupport::writeAll(path, QByteArray("x")));
        return path;
    }
};

TEST_F(ProgramRun, TheColumnChoiceHoldsThroughSaveOpenDropScanAndRestart)
{
    // A first start shows the default columns.
    EXPECT_EQ(hiddenColumns(sg()), defaultHidden());

    // The user hides the Year as well.
    frmColumns->clb->item(ColYear)->setCheckState(Qt::Unchecked);
    // The same vector is compared after each step below, since saving, loading, dropping and
    // scanning must all leave the choice as it is.
    const QVector<int> chosen = defaultHidden({ColYear});

    const QString catalog = dir.path() + QStringLiteral("/c.qv");
    ASSERT_TRUE(frmMain->catalog->saveUnder(catalog));
    EXPECT_EQ(hiddenColumns(sg()), chosen) << "after save";

    ASSERT_TRUE(frmMain->catalog->load(catalog));
    EXPECT_EQ(hiddenColumns(sg()), chosen) << "after open";

    HandleDroppedFiles({testsupport::copyInto(testsupport::sourcePath("tests/fixtures/audio/id3v2.mp3"), dir)});
    ASSERT_EQ(CatalogDocument::ItemCount(sg()), 1);
    EXPECT_EQ(hiddenColumns(sg()), chosen) << "after drop";

    frmNewCatalog->scanTagReader = nameReader;
    frmNewCatalog->scanInterval = [] { return 10; };
    file(QStringLiteral("Music/a.mp3"));
    file(QStringLiteral("Music/b.mp3"));
    frmNewCatalog->AddFolderToList(dir.path() + QStringLiteral("/Music"));
    // Marks the dropped item as settled, as stop() does. The scan then replaces the catalog
    // instead of adding to it: two items follow, not three.
    CatalogSaved = true;
    frmNewCatalog->btnScanClick();
    // The completion handler is called directly, so the test does not wait for a timer.
    frmNewCatalog->TimerCompleteTimer();
    ASSERT_EQ(CatalogDocument::ItemCount(sg()), 2);
    EXPECT_EQ(hiddenColumns(sg()), chosen) << "after scan";
    // Saves the scanned catalog, so that the restart has two items to find.
    ASSERT_TRUE(frmMain->catalog->saveUnder(catalog));

    // The next start opens the last catalog with the same choice.
    stop();
    start();
    EXPECT_EQ(CatalogFileName, catalog);
    // The old grid went with its window, so these two items can only come from the saved file.
    EXPECT_EQ(CatalogDocument::ItemCount(sg()), 2);
    EXPECT_EQ(hiddenColumns(sg()), chosen) << "after restart";
    // The last two entries of chosen are left out: the grid hides these highest columns, but the
    // column list does not report them as unticked.
    EXPECT_EQ(UntickedColumns(frmColumns->clb), chosen.mid(0, chosen.size() - 2));
}

TEST_F(ProgramRun, AFirstStartRegistersTheCatalogFilesAsTheTickedBoxSays)
{
    // The start that counts here is the one in SetUp(), made with a fresh home.
    EXPECT_EQ(CatalogAssociationOwnerNow(), CatalogAssociationOwner::Program);
}

// The tag-to-name and name-to-tag windows load the explorer's selection while that page is shown,
// each file with the catalog row it was listed by; on the grid page they take the grid's selection.
TEST_F(ProgramRun, RenameWindowsTakeTheExplorerSelectionOnItsPage)
{
    sg().setRowCount(4);
    const char *rows[][2] = {{"/m/a/", "1.mp3"}, {"/m/b/", "2.mp3"}, {"/m/a/", "3.ogg"}};
    for (int r = 1; r <= 3; ++r) {
        sg().setCell(ColFilePath, r, QString::fromLatin1(rows[r - 1][0]));
        sg().setCell(ColFileName, r, QString::fromLatin1(rows[r - 1][1]));
    }
    frmMain->catalog->backupGrid();
    QVector<CatalogFileEntry> entries;
    // The grid page is shown at this point, so the explorer declines and leaves the list empty.
    EXPECT_FALSE(ExplorerPageEntries(entries));
    EXPECT_TRUE(entries.isEmpty());

    frmMain->AdvOfficePager->setCurrentIndex(1);
    ExplorerPage::of(frmMain)->ExplorerShowFolder(QStringLiteral("/m/"));
    // Three files in two folders give two items, [a] and [b].
    ASSERT_EQ(frmMain->lvExplorer->count(), 2);
    frmMain->lvExplorer->item(0)->setSelected(true); // [a]
    ASSERT_TRUE(ExplorerPageEntries(entries));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].path, QStringLiteral("/m/a/1.mp3"));
    EXPECT_EQ(entries[0].row, 1);
    EXPECT_EQ(entries[1].path, QStringLiteral("/m/a/3.ogg"));
    // The row is that of the catalog, not the place in the selection: 3.ogg is the second entry
    // but stands in row 3, because row 2 belongs to folder b.
    EXPECT_EQ(entries[1].row, 3);
    // Although it is handed the grid, this call follows the page shown and gives the explorer's
    // two files.
    EXPECT_EQ(SelectedCatalogEntries(sg()).size(), 2);

    // The grid page: the grid's selected rows.
    frmMain->AdvOfficePager->setCurrentIndex(0);
    // Rows 2 and 3 are taken. The test has not cleared the selection of [a], yet it no longer
    // counts.
    frmMain->sg->selectRect(QRect(QPoint(0, 2), QPoint(ColFileName, 3)));
    entries = SelectedCatalogEntries(sg());
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].path, QStringLiteral("/m/b/2.mp3"));
    EXPECT_EQ(entries[1].path, QStringLiteral("/m/a/3.ogg"));
}

TEST(CountCommands, FollowTheItemCountAndEveryPartRunsInTurn)
{
    testsupport::ScopedXdgHome home;
    testsupport::GtestDialogs dialogs;
    QTemporaryDir dir;
    TfrmMain w;
    QList<int> seen;
    // An extra part at the end of the list records each count it is given.
    w.itemCountParts << [&seen](int count) { seen << count; };
    const QList<QToolButton *> commands = {w.atbSGCopy, w.atbSGRemove, w.atbSgDeleteFile, w.atbSgCopyMoveFiles,
                                           w.atbSgExplore};

    w.catalog->updateItemCount();
    for (QToolButton *b : commands)
        EXPECT_FALSE(b->isEnabled()) << qPrintable(b->objectName());

    dropHooks().runProgressJob = [] { JobRunner::instance().runTick(); };
    HandleDroppedFiles({testsupport::copyInto(testsupport::sourcePath("tests/fixtures/audio/id3v2.mp3"), dir)});
    // There is no fixture to restore the hooks here, so it is done right after the drop.
    dropHooks() = DropHooks();
    for (QToolButton *b : commands)
        EXPECT_TRUE(b->isEnabled()) << qPrintable(b->objectName());
    ASSERT_FALSE(seen.isEmpty());
    // The ends of the record are checked and not its length, since a drop may report more than one
    // count.
    EXPECT_EQ(seen.first(), 0);
    EXPECT_EQ(seen.last(), 1);

    // Back to an empty catalog.
    CatalogSaved = true;
    ASSERT_TRUE(w.catalog->newEmpty());
    for (QToolButton *b : commands)
        EXPECT_FALSE(b->isEnabled()) << qPrintable(b->objectName());
    CatalogFileName.clear();
}

} // namespace
