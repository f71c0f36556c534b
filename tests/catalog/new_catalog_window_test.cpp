/*
 * Drives the New Catalog window through its click, key and timer handlers, without showing it or
 * waiting for real input. A scan runs to its end inside btnScanClick, so the scanPump hook is
 * where a test can look at the window or press a key in mid-scan. The click leaves TimerComplete
 * running, and the tests call its handler themselves to finish the catalog and unlock the window.
 * Grids, saved flag and stop flag are shared with the rest of the program, so the fixture binds
 * and releases them around each test.
 */
#include "catalog/new_catalog_window.h"

#include "platform/string_grid.h"
#include "settings/settings_ini.h"
#include "settings/settings_loader.h"
#include "settings/settings_sections.h"
#include "support/test_support.h"
#include "formats/catalog_columns.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_state.h"
#include "shell/main_window.h"
#include "platform/status_bar_panels.h"
#include "platform/string_grid_view.h"
#include "support/gtest_dialogs.h"
#include "tags/tag_records.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QSystemTrayIcon>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

void nameReader(const QString &path)
{
    ClearTagRecord();
    CurrentHeaderInfo = StructHeaderInfo();
    // Only the title is set, so an artist found in a grid after a scan must be left over from
    // before it.
    CurrentTags.Title = QFileInfo(path).completeBaseName();
}

class NewCatalogWindowTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString root;
    StringGrid sg, sgtmp;
    std::unique_ptr<TfrmNewCatalog> w;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path() + QLatin1Char('/');
        CatalogDocument::InitCatalogGrid(sg);
        CatalogDocument::InitCatalogGrid(sgtmp);
        // The document code gets pointers to these members, so TearDown has to unbind them before
        // the fixture is destroyed.
        BindCatalogDocument(&sg, &sgtmp);
        // An unsaved catalog makes the scan ask a question first, which would need a prepared
        // dialog answer in each scanning test.
        CatalogSaved = true;
        w = std::make_unique<TfrmNewCatalog>();
        w->scanTagReader = nameReader;
        w->scanInterval = [] { return 10; };
    }
    void TearDown() override
    {
        // The window goes first, while the grids it works on are still bound.
        w.reset();
        BindCatalogDocument(nullptr, nullptr);
        ScanStopRequested = false;
    }
    void touch(const QString &rel)
    {
        QDir().mkpath(QFileInfo(root + rel).path());
        QFile f(root + rel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Gives the selected folders in list order, whatever order they were selected in.
    QStringList selectedRows() const
    {
        QStringList out;
        for (int i = 0; i < w->lvDirList->count(); ++i) {
            if (w->lvDirList->item(i)->isSelected())
                out << w->lvDirList->item(i)->text();
        }
        return out;
    }
};

TEST_F(NewCatalogWindowTest, ListTakesTrailingSeparatorKeepsOneItemPerFolderAndCaseMatters)
{
    // The window is not shown, so isVisible would be false in any case; isVisibleTo tells whether
    // the label would appear with it. The label stands in for an empty list.
    EXPECT_TRUE(w->lblDirList->isVisibleTo(w.get()));
    w->AddFolderToList("/x/Music");
    w->AddFolderToList("/x/Music/");
    w->AddFolderToList("/x/music/");
    // The separator is added before comparing, so the first two calls name one folder. "Music" and
    // "music" stay apart.
    EXPECT_EQ(w->listedFolders(), (QStringList {"/x/Music/", "/x/music/"}));
    EXPECT_FALSE(w->lblDirList->isVisibleTo(w.get()));
    EXPECT_FALSE(w->lvDirList->item(0)->icon().isNull());

    // Listing it again selects the item that is there; the items selected before stay selected.
    w->lvDirList->item(1)->setSelected(true);
    w->AddFolderToList("/x/Music");
    EXPECT_EQ(selectedRows(), (QStringList {"/x/Music/", "/x/music/"}));
    EXPECT_TRUE(w->btnListDel->isEnabled());
}

TEST_F(NewCatalogWindowTest, TheFolderBrowserStartsInTheSeamsFolderThenAtTheLastListedOrChosenFolder)
{
    testsupport::GtestDialogs dialogs;
    // Not used yet and nothing listed: no folder of its own, so the dialog seam chooses one.
    dialogs.expectFiles({});
    // The empty answer is a cancelled dialog: nothing is listed, and the start folder is still
    // undecided for the next click.
    w->btnListAddClick();
    EXPECT_EQ(dialogs.fileRequests().last().directory, QString());
    // With folders listed, at the last of them.
    QDir().mkpath(root + "A");
    QDir().mkpath(root + "B");
    w->AddFolderToList(root + "A");
    dialogs.expectFiles({root + "B"});
    w->btnListAddClick();
    // Ends in a separator because it is taken from the list entry, unlike the next start folder,
    // which is the path as it was chosen.
    EXPECT_EQ(dialogs.fileRequests().last().directory, root + "A/");
    // Afterwards where the last choice was made.
    dialogs.expectFiles({});
    w->btnListAddClick();
    // The missing separator shows where this comes from: the last listed entry would read "B/".
    EXPECT_EQ(dialogs.fileRequests().last().directory, root + "B");
    EXPECT_EQ(w->listedFolders(), (QStringList {root + "A/", root + "B/"}));
}

TEST_F(NewCatalogWindowTest, DroppedFilesAddTheirFolderAndFoldersThemselves)
{
    touch("A/song.mp3");
    QDir().mkpath(root + "B");
    // The file stands for its folder A/, and the third entry names A/ again, so three dropped
    // paths leave two items.
    w->WMDropFiles({root + "A/song.mp3", root + "B", root + "A/"});
    EXPECT_EQ(w->listedFolders(), (QStringList {root + "A/", root + "B/"}));
}

TEST_F(NewCatalogWindowTest, RemoveDeletesTheSelectionAndSelectsTheItemBeforeIt)
{
    for (const char *f : {"/a/", "/b/", "/c/", "/d/", "/e/", "/f/"})
        w->AddFolderToList(f);
    // Clears whatever adding the items has selected, so only the three chosen below are removed.
    w->lvDirList->clearSelection();
    for (int i : {2, 3, 5})
        w->lvDirList->item(i)->setSelected(true);
    w->btnListDelClick();
    EXPECT_EQ(w->listedFolders(), (QStringList {"/a/", "/b/", "/e/"}));
    // c, d and f are gone. The item before the first removed one, b, takes the selection, so
    // Remove can be pressed again.
    EXPECT_EQ(selectedRows(), QStringList {"/b/"});

    w->lvDirList->selectAll();
    w->btnListDelClick();
    EXPECT_EQ(w->lvDirList->count(), 0);
    // With nothing left to select, Remove switches off and the label for an empty list returns.
    EXPECT_FALSE(w->btnListDel->isEnabled());
    EXPECT_TRUE(w->lblDirList->isVisibleTo(w.get()));
}

TEST_F(NewCatalogWindowTest, AllDisksSwitchesTheFolderControlsAndRemoveStaysOffWithoutSelection)
{
    w->AddFolderToList("/a/");
    // Needed for the last check: with an item still selected, Remove could rightly come back on
    // when the all-disks option is cleared.
    w->lvDirList->clearSelection();
    w->cbScanComputer->setChecked(true);
    EXPECT_FALSE(w->lvDirList->isEnabled());
    EXPECT_FALSE(w->cbScanSubDirs->isEnabled());
    EXPECT_FALSE(w->btnListAdd->isEnabled());
    w->cbScanComputer->setChecked(false);
    EXPECT_TRUE(w->lvDirList->isEnabled());
    EXPECT_TRUE(w->btnListAdd->isEnabled());
    EXPECT_FALSE(w->btnListDel->isEnabled());
}

TEST_F(NewCatalogWindowTest, ScanFillsTheCatalogAndTheEndRestoresTheWindow)
{
    touch("Music/b.mp3");
    touch("Music/a.mp3");
    touch("Music/Rock/c.ogg");
    touch("Music/Rock/d.wav");
    w->formats.cbWav->setChecked(false);
    w->AddFolderToList(root + "Music");
    // An old value in the full copy, which the scan has to replace along with the visible grid.
    sgtmp.setCell(ColArtist, 1, QStringLiteral("old"));

    bool lockedDuringScan = false;
    w->scanPump = [&] {
        // Each pump overwrites the result, so it tells the state at the last pump; it also stays
        // false if no pump happens at all.
        lockedDuringScan = !w->btnScan->isEnabled() && w->btnStop->isEnabled() && !w->btnClose->isEnabled()
                           && !w->lvDirList->isEnabled() && !w->gbFormats->isEnabled() && w->scanning();
    };
    w->btnScanClick();
    EXPECT_TRUE(lockedDuringScan);
    EXPECT_TRUE(w->TimerComplete->isActive());
    // The row count handed over to the timer handler: the header and three files, as d.wav is
    // switched off.
    EXPECT_EQ(w->completeTag(), 4);
    EXPECT_EQ(w->lblStatus1->text(), QStringLiteral("2 Folders Scanned"));
    EXPECT_EQ(w->TimerComplete->interval(), 500);

    // Called directly, so the test does not wait out the 500 ms. It unlocks the window and must
    // run before the grid is checked.
    w->TimerCompleteTimer();
    EXPECT_FALSE(w->TimerComplete->isActive());
    EXPECT_FALSE(w->scanning());
    EXPECT_TRUE(w->btnScan->isEnabled());
    EXPECT_FALSE(w->btnStop->isEnabled());
    EXPECT_EQ(w->lblStatus2->text(), QStringLiteral("Got Tags from 3 Files"));
    EXPECT_EQ(w->AdvProgressBar->value(), 100);
    ASSERT_EQ(sg.rowCount(), 4);
    EXPECT_EQ(sg.cell(ColFileName, 1), QStringLiteral("a.mp3"));
    EXPECT_EQ(sg.cell(ColFileName, 3), QStringLiteral("c.ogg"));
    EXPECT_EQ(sg.cell(ColFileDate, 0), root + "Music/");
    EXPECT_EQ(sg.cell(ColEditedMark, 0), QStringLiteral("+"));
    EXPECT_EQ(w->listedFolders(), QStringList {root + "Music/"});
    // The full copy holds the new catalog, which is not saved and has no name.
    EXPECT_EQ(sgtmp.rowCount(), 4);
    // The reader sets no artist, so an empty cell proves that the old row was replaced and not
    // just written over in part.
    EXPECT_EQ(sgtmp.cell(ColArtist, 1), QString());
    EXPECT_EQ(sgtmp.cell(ColFileName, 2), QStringLiteral("b.mp3"));
    EXPECT_FALSE(CatalogSaved);
    EXPECT_TRUE(CatalogFileName.isEmpty());
}

TEST_F(NewCatalogWindowTest, EnterDuringTheScanStopsItAndIdleEnterStartsIt)
{
    for (int i = 0; i < 60; ++i)
        touch(QStringLiteral("M/f%1.mp3").arg(i, 2, 10, QLatin1Char('0')));
    w->AddFolderToList(root + "M/");
    int pumps = 0;
    w->scanPump = [&] {
        // Runs inside the outer FormKeyPress call, which returns only when the scan has ended.
        // Comparing with == presses Enter once, not at each later pump.
        if (++pumps == 10)
            w->FormKeyPress(); // Enter while the scan runs presses Stop
    };
    w->FormKeyPress(); // Enter while idle presses Scan
    EXPECT_GE(pumps, 10);
    w->TimerCompleteTimer();
    // Bounds rather than an exact number, since the stop depends on where the pumps fall. A full
    // scan would give 61 rows, the header and 60 files.
    EXPECT_GT(sg.rowCount(), 2);
    EXPECT_LT(sg.rowCount(), 61);
    // Stop keeps the rows read, and the window says how many of the files found they are.
    EXPECT_EQ(w->lblStatus2->text(), QStringLiteral("Stopped: Got Tags from %1 of 60 Files").arg(sg.rowCount() - 1));
}

TEST_F(NewCatalogWindowTest, EmptyListOpensTheFolderBrowserAndScansTheChosenFolder)
{
    touch("Chosen/x.mp3");
    testsupport::GtestDialogs dialogs;
    dialogs.expectFiles({root + "Chosen"});
    w->btnScanClick();
    EXPECT_EQ(w->listedFolders(), QStringList {root + "Chosen/"});
    ASSERT_EQ(dialogs.fileRequests().size(), 1);
    EXPECT_EQ(dialogs.fileRequests().first().caption, QStringLiteral("Specify a path to the folder"));
    // The choice both filled the list and let the same click go on to scan, so the catalog can be
    // finished without a second press.
    w->TimerCompleteTimer();
    EXPECT_EQ(sg.cell(ColFileName, 1), QStringLiteral("x.mp3"));

    // A cancelled browser starts nothing.
    w->lvDirList->clear();
    // The first scan left the catalog unsaved; setting the flag again keeps the save question out
    // of this second click.
    CatalogSaved = true;
    dialogs.expectFiles({});
    w->btnScanClick();
    EXPECT_FALSE(w->scanning());
    EXPECT_FALSE(w->TimerComplete->isActive());
}

TEST_F(NewCatalogWindowTest, CancellingTheSaveQuestionScansNothing)
{
    CatalogSaved = false;
    sg.setCell(ColFileName, 1, QStringLiteral("keep.mp3"));
    w->AddFolderToList(root);
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QString(), Dialogs::Cancel);
    w->btnScanClick();
    EXPECT_FALSE(w->scanning());
    // The question has to come before the grid is cleared, or cancelling would already have cost
    // the old rows.
    EXPECT_EQ(sg.cell(ColFileName, 1), QStringLiteral("keep.mp3"));
}

TEST_F(NewCatalogWindowTest, SettingsKeepFoldersOptionsAndTypesBetweenRuns)
{
    // Points the settings at a temporary home, so the user's own file is neither read nor changed.
    testsupport::ScopedXdgHome home;
    CreateSettingsIni();
    for (int i = 0; i < 12; ++i)
        w->AddFolderToList(QStringLiteral("/m/%1/").arg(i));
    w->cbScanSubDirs->setChecked(false);
    w->cbScanComputer->setChecked(true);
    w->formats.cbOgg->setChecked(false);
    SaveBindings(SettingsSections::NewCatalog());
    // At most ten folders are stored. Of /m/0/ to /m/11/ the first ten stay, so the last loaded
    // item is /m/9/.
    EXPECT_EQ(SettingsIni->ReadInteger("NewCatalog", "PathsCount", 0), 10);

    w.reset(); // the next run's window is the only one of that name
    TfrmNewCatalog fresh;
    LoadBindings(SettingsSections::NewCatalog());
    ASSERT_EQ(fresh.lvDirList->count(), 10);
    EXPECT_EQ(fresh.lvDirList->item(9)->text(), QStringLiteral("/m/9/"));
    EXPECT_FALSE(fresh.lvDirList->item(0)->icon().isNull());
    EXPECT_FALSE(fresh.cbScanSubDirs->isChecked());
    // The folder controls follow "Scan all hard drives" as loaded.
    EXPECT_TRUE(fresh.cbScanComputer->isChecked());
    // The state of the controls is not loaded by itself; it has to follow from the check box being
    // set during loading.
    EXPECT_FALSE(fresh.lvDirList->isEnabled());
    EXPECT_FALSE(fresh.formats.cbOgg->isChecked());
    // A type that was left alone stays on, so loading changes only what was switched off.
    EXPECT_TRUE(fresh.formats.cbWv->isChecked());
    ReleaseSettingsIni();
}

// Uses no fixture, because here the main window supplies both grids and receives the title and
// tray texts.
TEST(NewCatalogWithMainWindow, TitleAndTrayShowThePercentageAndTheCatalogIsTheMainWindows)
{
    testsupport::ScopedXdgHome home;
    QTemporaryDir dir;
    for (int i = 0; i < 30; ++i) {
        QFile f(dir.filePath(QStringLiteral("s%1.mp3").arg(i, 2, 10, QLatin1Char('0'))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    auto main = std::make_unique<TfrmMain>();
    // The scan window finds the main window through this global, so it is set before the scan
    // window is created.
    frmMain = main.get();
    const QString normalTitle = frmMain->windowTitle();
    CatalogSaved = true;
    {
        TfrmNewCatalog w;
        w.scanTagReader = nameReader;
        w.scanInterval = [] { return 10; };
        QStringList titles, hints;
        w.scanPump = [&] {
            titles << frmMain->windowTitle();
            hints << frmMain->TrayIcon->toolTip();
        };
        w.AddFolderToList(dir.path());
        w.btnScanClick();
        EXPECT_TRUE(titles.contains(QStringLiteral("37% Scan complete - Quavrel"))); // 11 * 101 / 30
        EXPECT_TRUE(hints.contains(QStringLiteral("Quavrel - 37% Scan complete")));
        // The click has read the tags but the catalog is not finished, so the count panel is still
        // empty; it shows 30 only after the timer handler.
        EXPECT_EQ(frmMain->AdvStatusBar->panelText(0), QString());
        w.TimerCompleteTimer();
    }
    // The scan closes with an empty title, which must bring back the main window's normal one
    // rather than leave it blank.
    EXPECT_EQ(frmMain->windowTitle(), normalTitle);
    EXPECT_EQ(frmMain->TrayIcon->toolTip(), QStringLiteral("Quavrel"));
    EXPECT_EQ(frmMain->sg->grid()->rowCount(), 31);
    EXPECT_EQ(frmMain->sgtmp->rowCount(), 31);
    EXPECT_TRUE(frmMain->AdvStatusBar->panelText(0).contains(QStringLiteral("30")));
    main.reset();
    // Cleared after the window is destroyed, so that later tests do not find a pointer to it.
    frmMain = nullptr;
}

} // namespace
