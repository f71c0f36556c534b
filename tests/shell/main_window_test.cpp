/*
 * Drives real main windows through construction, showing, minimising to the tray and loading a
 * catalog at the start, and compares grids, menus and status bar with fixed values. The fixture
 * creates the Options window first, then the main window, and publishes both through globals.
 * Showing the window leads to deferred work that afterShowRuns counts, and the tests wait for that
 * count. The splash tests replace the command-line arguments before building the splash, whose
 * constructor loads the catalog. Catalog name, saved flag, recent list and tray probe are
 * process-wide, so tests reset them by hand.
 */
#include <gtest/gtest.h>

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "settings/options_window.h"
#include "settings/settings_ini.h"
#include "document/catalog_document.h"
#include "formats/catalog_columns.h"
#include "formats/catalog_file.h"
#include "document/catalog_state.h"
#include "shell/main_window.h"
#include "document/recent_catalogs.h"
#include "shell/splash_window.h"
#include "shell/startup_catalog.h"
#include "platform/out_of_memory.h"
#include "platform/status_bar_panels.h"
#include "shell/tray_policy.h"
#include "support/bounded_child.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

using testsupport::waitFor;

bool trayYes()
{
    return true;
}
bool trayNo()
{
    return false;
}

// A main window with the Options window's boxes it reads.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frmOptions = new TfrmOptions;
        // The boxes exist and are unchecked before the main window is built, so every test starts
        // with the tray and the update check switched off.
        sysTray = optionBox("cbSysTray");
        autoCheck = optionBox("cbAutoCheckUpdates");
        sysTray->setChecked(false);
        autoCheck->setChecked(false);
        window = std::make_unique<TfrmMain>();
        frmMain = window.get();
    }
    void TearDown() override
    {
        TfrmMain::trayAvailable = &QSystemTrayIcon::isSystemTrayAvailable;
        // The main window reads boxes that belong to the Options window, so it is destroyed first.
        window.reset();
        frmMain = nullptr;
        delete frmOptions;
        frmOptions = nullptr;
    }
    // Returns the named box of the Options window, or makes one with that name if there is none.
    // Either way the Options window owns it, so the pointers in the fixture are valid until
    // frmOptions is deleted.
    static QCheckBox *optionBox(const char *name)
    {
        auto *box = frmOptions->findChild<QCheckBox *>(QString::fromLatin1(name));
        if (!box) {
            box = new QCheckBox(frmOptions);
            box->setObjectName(QString::fromLatin1(name));
        }
        return box;
    }
    // expectedRuns is the total since the window was built, not the runs of this one show. The
    // deferred work runs from the event loop, so the count has to be waited for.
    void showAndSettle(int expectedRuns)
    {
        window->show();
        ASSERT_TRUE(waitFor([&] { return window->afterShowRuns() == expectedRuns; }));
    }

    testsupport::ScopedXdgHome home;
    testsupport::GtestDialogs dialogs;
    QCheckBox *sysTray = nullptr;
    QCheckBox *autoCheck = nullptr;
    std::unique_ptr<TfrmMain> window;
};

// The parameter is the room in MiB that the child process gets. WithParamInterface is added beside
// the fixture because MainWindowTest derives from the plain Test class.
class StartupCatalogWithoutMemory : public MainWindowTest, public ::testing::WithParamInterface<int> {};

} // namespace

TEST(TrayPolicy, MinimiseAction)
{
    // Both conditions are needed for the tray. If either is missing, the window minimises as
    // usual.
    EXPECT_EQ(MinimiseActionFor(true, true), MinimiseAction::ToTray);
    EXPECT_EQ(MinimiseActionFor(true, false), MinimiseAction::Normal);
    EXPECT_EQ(MinimiseActionFor(false, true), MinimiseAction::Normal);
    EXPECT_EQ(MinimiseActionFor(false, false), MinimiseAction::Normal);
}

TEST_F(MainWindowTest, FrameComponentsByName)
{
    for (const char *name : {"mFile",
                             "mCreate",
                             "mOpen",
                             "mImpM3U",
                             "mExpWPL",
                             "mExit",
                             "mSelAll",
                             "mFileDel",
                             "mSearchFooter",
                             "mSFShowMatchCase",
                             "mPlaylistEditor",
                             "mGridBrowser",
                             "mCatExplorer",
                             "mWMPPause",
                             "mAIMPAddtoPlaylist",
                             "mIntVolTurnDown",
                             "pIntToAIMP",
                             "mConvAAC",
                             "mLanguage",
                             "mHelpProgram",
                             "mCheckUpdates",
                             "pTrayShow",
                             "pTrayClose",
                             "pToolBarSelTextRight",
                             "pRating5",
                             "pPlRating0",
                             "pEdUndoDiz",
                             "pSelectNone",
                             "pExpViewMarks",
                             "pwaPrewTrack",
                             "pAIMPNext"}) {
        // The search is by type as well as by name, so a component of another type with the right
        // name fails too.
        EXPECT_NE(window->findChild<QAction *>(QString::fromLatin1(name)), nullptr) << name;
    }
    EXPECT_EQ(window->mSFShowMatchCase->text(), QStringLiteral("Show \"Match Case\""));
    EXPECT_EQ(window->mCreate->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(window->mRowsDel->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    EXPECT_EQ(window->mID3Edit->shortcut(), QKeySequence(Qt::ALT | Qt::Key_3));
    EXPECT_EQ(window->mHelpProgram->shortcut(), QKeySequence(Qt::Key_F1));
    // State before any show and without a settings file being created: the grid browser cannot be
    // chosen yet, while the search footer and the player are on.
    EXPECT_FALSE(window->mGridBrowser->isEnabled());
    EXPECT_TRUE(window->mSearchFooter->isChecked());
    EXPECT_TRUE(window->mPlayer->isChecked());

    // The catalog: 25 columns, 23 and 24 hidden, and the full copy.
    StringGrid *sg = window->sg->grid();
    // Hidden columns are included in this total, which is why it is compared with 25 and not 23.
    EXPECT_EQ(sg->totalColCount(), 25);
    EXPECT_TRUE(sg->isHiddenColumn(23));
    EXPECT_TRUE(sg->isHiddenColumn(24));
    EXPECT_EQ(sg->cell(0, 0), QStringLiteral("Artist"));
    // Fatal, because the next line goes through the pointer.
    ASSERT_NE(window->sgtmp, nullptr);
    EXPECT_EQ(window->sgtmp->objectName(), QStringLiteral("sgtmp"));

    // The playlist: header plus one empty row.
    StringGrid *playlist = window->sgPlaylist->grid();
    EXPECT_EQ(playlist->totalColCount(), 4);
    // The header is row 0 and counts as a row.
    EXPECT_EQ(playlist->rowCount(), 2);
    EXPECT_EQ(playlist->cell(1, 0), QStringLiteral("Artist - Title"));
    EXPECT_TRUE(playlist->saveHiddenCells());

    EXPECT_EQ(window->AdvStatusBar->panelCount(), 3);
    // isHidden is used because isVisible would be false for every child of a window that has not
    // been shown. isHidden tells whether the panel itself was hidden.
    EXPECT_TRUE(window->paFitPlayer->isHidden());
    EXPECT_TRUE(window->Panel->isHidden());
}

TEST_F(MainWindowTest, ToolbarCaptionModes)
{
    // Counts the buttons that show text beside their icon. The "tb" prefix leaves out buttons of
    // other names, such as the extension button Qt adds to a toolbar.
    auto shown = [&] {
        int n = 0;
        for (QToolButton *b : window->AdvToolBar->findChildren<QToolButton *>())
            if (b->objectName().startsWith(QLatin1String("tb")) && b->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
                ++n;
        return n;
    };
    // The window starts in the mode that pToolBarSelTextRight sets, so the same 7 comes back at
    // the end. Between them lie no captions at all and all 13.
    EXPECT_EQ(shown(), 7);
    window->pToolBarNoTextClick();
    EXPECT_EQ(shown(), 0);
    EXPECT_TRUE(window->pToolBarNoText->isChecked());
    window->pToolBarShowTextClick();
    EXPECT_EQ(shown(), 13);
    window->pToolBarSelTextRightClick();
    EXPECT_EQ(shown(), 7);
}

TEST_F(MainWindowTest, DeferredWorkOncePerShowFirstShowStepsOncePerRun)
{
    // Connected before the show, because the request is sent by the work that follows it.
    QSignalSpy updateChecks(window.get(), &TfrmMain::automaticUpdateCheckRequested);
    // Options and the editor's menu item are set before the show, since the deferred work reads
    // them when it runs.
    autoCheck->setChecked(true);
    sysTray->setChecked(true);
    TfrmMain::trayAvailable = &trayYes;
    window->mPlaylistEditor->setChecked(true);

    showAndSettle(1);
    EXPECT_EQ(window->firstShowRuns(), 1);
    EXPECT_FALSE(window->TimerAfterShowProcess->isActive());
    EXPECT_FALSE(window->paFitPlayer->isHidden()); // the editor open at the last close is back
    EXPECT_EQ(updateChecks.count(), 1);
    // The timer that runs the deferred work has stopped and nothing it left is still waiting: the
    // work ran once for the show.
    ASSERT_TRUE(testsupport::waitForPostedWork());
    EXPECT_FALSE(window->TimerAfterShowProcess->isActive());
    EXPECT_EQ(window->afterShowRuns(), 1);

    // To the tray and back: the deferred work runs again, the first-show steps do not.
    window->setWindowState(Qt::WindowMinimized);
    // The window hides itself after the state change has been handled, so the test waits instead
    // of checking at once.
    ASSERT_TRUE(waitFor([&] { return window->isHidden(); }));
    window->TrayIconDblClick();
    // The count is a running total: one for the first show and one for the return from the tray.
    ASSERT_TRUE(waitFor([&] { return window->afterShowRuns() == 2; }));
    EXPECT_EQ(window->firstShowRuns(), 1);
    EXPECT_FALSE(window->paFitPlayer->isHidden()); // the editor stays as the user left it
    EXPECT_TRUE(window->mPlaylistEditor->isChecked());
    // The automatic update check belongs to the first-show steps, so the second run adds no
    // request.
    EXPECT_EQ(updateChecks.count(), 1);
}

TEST_F(MainWindowTest, PlaylistEditorStaysClosedWhenItWasClosed)
{
    showAndSettle(1);
    // Nothing checked the editor's menu item beforehand, so the first show leaves its panel
    // closed.
    EXPECT_TRUE(window->paFitPlayer->isHidden());
    // One click handler opens and closes the editor. The panel and the check mark of the menu item
    // must change together, as the next first show relies on that mark.
    window->lblPlaylistClick();
    EXPECT_FALSE(window->paFitPlayer->isHidden());
    EXPECT_TRUE(window->mPlaylistEditor->isChecked());
    window->lblPlaylistClick();
    EXPECT_TRUE(window->paFitPlayer->isHidden());
    EXPECT_FALSE(window->mPlaylistEditor->isChecked());
}

TEST_F(MainWindowTest, PlaylistCurrentRowRestoredAfterShow)
{
    StringGrid *playlist = window->sgPlaylist->grid();
    playlist->setRowCount(4);
    // The playlist keeps its current row as text in column 3 of the header row. With four rows, 1
    // to 3 are entries, so "2" is valid and becomes the current grid row.
    playlist->setCell(3, 0, QStringLiteral("2"));
    showAndSettle(1);
    EXPECT_EQ(window->sgPlaylist->currentGridRow(), 2);
    // A valid colour is how the current row is marked; rows without a mark give an invalid one.
    EXPECT_TRUE(playlist->rowColor(2).isValid());
}

TEST_F(MainWindowTest, StalePlaylistRowSelectsNothing)
{
    StringGrid *playlist = window->sgPlaylist->grid();
    playlist->setRowCount(3);
    // Three rows have the numbers 0 to 2, so row 5 no longer exists.
    playlist->setCell(3, 0, QStringLiteral("5"));
    // Starts without a selection, so whatever is selected afterwards would come from the stored
    // number.
    window->sgPlaylist->clearSelection();
    showAndSettle(1);
    // The outdated number is wiped after the show, and the header row does not get the mark of a
    // current row in its place.
    EXPECT_EQ(playlist->cell(3, 0), QString());
    EXPECT_FALSE(playlist->rowColor(0).isValid());
}

TEST_F(MainWindowTest, MinimiseToTrayAndRestore)
{
    sysTray->setChecked(true);
    TfrmMain::trayAvailable = &trayYes;
    // Maximised instead of normal, so that a restore which merely shows the window again would be
    // noticed.
    window->showMaximized();
    ASSERT_TRUE(waitFor([&] { return window->afterShowRuns() == 1; }));
    window->setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(waitFor([&] { return window->isHidden(); }));
    EXPECT_TRUE(window->TrayIcon->isVisible());
    // The state from before the minimise is what has to be remembered. By the time the window
    // hides, its own state already says minimised.
    EXPECT_EQ(window->TrayRestoreState, Qt::WindowMaximized);

    window->TrayIconDblClick();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->TrayIcon->isVisible());
    // Tests the one flag, since windowState can hold others at the same time, such as the one for
    // the active window.
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
}

TEST_F(MainWindowTest, MinimiseWithoutTrayStaysOnTaskBar)
{
    struct Case {
        const char *what;
        bool option;
        bool (*tray)();
    };
    // Each case lacks exactly one of the two conditions for the tray: first the system tray, then
    // the option.
    const Case cases[] = {{"no system tray", true, &trayNo}, {"option off", false, &trayYes}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        sysTray->setChecked(c.option);
        TfrmMain::trayAvailable = c.tray;
        // The window is still minimised from the case before. Going back to the normal state makes
        // the next minimise a real change.
        window->setWindowState(Qt::WindowNoState);
        window->show();
        window->setWindowState(Qt::WindowMinimized);
        // A minimise to the tray hides the window right after the state change: let that through.
        ASSERT_TRUE(testsupport::waitForPostedWork());
        EXPECT_FALSE(window->isHidden());
        EXPECT_FALSE(window->TrayIcon->isVisible());
    }
}

TEST_F(MainWindowTest, SplashLoadsTheCommandLineCatalog)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("start.qv"));
    StringGrid written;
    // Gives the catalog layout with the header and one empty row, and the cells below fill that
    // row 1.
    CatalogDocument::InitCatalogGrid(written);
    written.setSaveHiddenCells(true);
    written.setCell(1, 1, QStringLiteral("Title One"));
    written.setCell(21, 1, QStringLiteral("/music/"));
    ASSERT_TRUE(WriteCatalogGrid(written, path));

    // Just the first argument is opened. The second names a file that does not exist, and nothing
    // may come of it.
    const QStringList args = {path, QStringLiteral("ignored.qv")};
    // The arguments are passed by address, so the list stays alive until the call with nullptr
    // below takes it back.
    SetStartupArgumentsForTest(&args);
    // No delay between the steps of the fade, so the test does not wait for an animation.
    TfrmSplashScr::fadeStepMs = 0;
    // Emptied first, so that the name found later can only have been set by this load.
    CatalogFileName.clear();
    // The constructor itself loads the catalog into the main window, which is why frmMain must be
    // set and why the grid can be checked straight afterwards.
    auto splash = std::make_unique<TfrmSplashScr>();
    frmSplashScr = splash.get();
    SetStartupArgumentsForTest(nullptr);

    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(window->sg->grid()->cell(1, 1), QStringLiteral("Title One"));
    EXPECT_EQ(CatalogFileName, path);
    EXPECT_EQ(window->AdvStatusBar->panelText(StatusPanelName), path);
    EXPECT_TRUE(window->sg->grid()->cell(24, 1).isEmpty()); // no row marked as edited
    // The second grid is the full copy of the catalog and has to follow the load as well.
    EXPECT_EQ(window->sgtmp->cell(1, 1), QStringLiteral("Title One"));
    EXPECT_TRUE(CatalogSaved);

    // Esc closes the splash; the window stays for the rest of the run.
    QTest::keyClick(splash.get(), Qt::Key_Escape);
    EXPECT_TRUE(splash->isHidden());
    // Cleared before the local pointer deletes the splash, so that the global does not outlive the
    // window.
    frmSplashScr = nullptr;
    CatalogFileName.clear();
}

TEST_F(MainWindowTest, MissingCommandLineCatalogLeavesItUnnamed)
{
    QTemporaryDir dir;
    // The folder exists but the file was never written.
    const QStringList args = {dir.filePath(QStringLiteral("gone.qv"))};
    SetStartupArgumentsForTest(&args);
    TfrmSplashScr::fadeStepMs = 0;
    CatalogFileName.clear();
    auto splash = std::make_unique<TfrmSplashScr>();
    SetStartupArgumentsForTest(nullptr);
    EXPECT_TRUE(CatalogFileName.isEmpty());
    EXPECT_TRUE(window->AdvStatusBar->panelText(StatusPanelName).isEmpty());
    // The failed load must leave the designed empty catalog, not a grid with half its set-up.
    EXPECT_TRUE(CatalogDocument::IsEmptyCatalog(*window->sg->grid()));
}

// A command-line catalog cut short: its whole items, unnamed, and still modified after the first
// show; one with no whole item is refused with the reason, and the catalog stays the empty one.
TEST_F(MainWindowTest, SplashOpensTheWholeItemsOfACatalogCutShortUnnamedAndModified)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("start.qv"));
    StringGrid written;
    CatalogDocument::InitCatalogGrid(written);
    // A header and three items. Each item gets a title and a folder.
    written.setRowCount(4);
    for (int r = 1; r <= 3; ++r) {
        written.setCell(1, r, QStringLiteral("Title %1").arg(r));
        written.setCell(21, r, QStringLiteral("/music/"));
    }
    ASSERT_TRUE(WriteCatalogGrid(written, path));
    const QByteArray whole = testsupport::readAll(path);
    // Taking 5 bytes off the end damages the third item alone, so two whole items are left.
    ASSERT_TRUE(testsupport::writeAll(path, whole.left(whole.size() - 5))); // within the last row

    const QStringList args = {path};
    SetStartupArgumentsForTest(&args);
    TfrmSplashScr::fadeStepMs = 0;
    CatalogFileName.clear();
    // Registered before the splash is built, because the message already appears inside its
    // constructor.
    dialogs.expectMessage(QStringLiteral("it should hold 3 items, but only the first 2 are whole"), Dialogs::Ok);
    auto splash = std::make_unique<TfrmSplashScr>();
    frmSplashScr = splash.get();
    // The header plus the two whole items.
    EXPECT_EQ(window->sg->grid()->rowCount(), 3);
    EXPECT_EQ(window->sg->grid()->cell(1, 2), QStringLiteral("Title 2"));
    EXPECT_TRUE(CatalogFileName.isEmpty());
    EXPECT_TRUE(window->AdvStatusBar->panelText(StatusPanelName).isEmpty());
    showAndSettle(1);
    // The first show must not mark the catalog as saved: what is in the grid is less than what the
    // file promised.
    EXPECT_FALSE(CatalogSaved);

    // Nothing whole: refused, the designed empty catalog.
    ASSERT_TRUE(testsupport::writeAll(path, whole.left(whole.indexOf(QByteArray("1\0,\0\x31\0,\0", 8)))));
    dialogs.expectMessage(QStringLiteral("Cannot open the catalog \"%1\": the file is cut short").arg(path),
                          Dialogs::Ok);
    // The old splash is destroyed first. With the assignment alone, the new one would be built
    // while the old one still existed.
    splash.reset();
    splash = std::make_unique<TfrmSplashScr>();
    frmSplashScr = splash.get();
    SetStartupArgumentsForTest(nullptr);
    EXPECT_TRUE(CatalogFileName.isEmpty());
    EXPECT_TRUE(CatalogDocument::IsEmptyCatalog(*window->sg->grid()));
    frmSplashScr = nullptr;
    // The load of the incomplete catalog left this global flag false, which later tests should not
    // inherit.
    CatalogSaved = true;
}

// A command-line catalog another tool wrote without width lines is whole: an older layout of one
// item is upgraded with the offer to save, and the catalog is named after its file.
TEST_F(MainWindowTest, SplashOpensACatalogWithoutWidthLinesWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tool.qv"));
    // The first line gives 24 columns and 2 rows, and each following line is column, row and
    // value. The header cells read H0 to H23, and each cell of the one item holds its own column
    // number, so a moved column can be recognised by its value.
    QByteArray bytes("24,2\r\n");
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 24; ++c)
            bytes += QStringLiteral("%1,%2,%3\r\n")
                         .arg(c)
                         .arg(r)
                         .arg(r == 0 ? QStringLiteral("H%1").arg(c) : QString::number(c))
                         .toLatin1();
    ASSERT_TRUE(testsupport::writeAll(path, bytes));

    const QStringList args = {path};
    SetStartupArgumentsForTest(&args);
    TfrmSplashScr::fadeStepMs = 0;
    CatalogFileName.clear();
    // Answering No keeps the upgraded catalog in memory and leaves the file alone.
    dialogs.expectMessage(QStringLiteral("Catalog updated to new version. Save it now?"), Dialogs::No);
    auto splash = std::make_unique<TfrmSplashScr>();
    frmSplashScr = splash.get();
    SetStartupArgumentsForTest(nullptr);
    const StringGrid &grid = *window->sg->grid();
    EXPECT_EQ(grid.rowCount(), 2);
    // The upgrade adds one column to the 24 of the file.
    EXPECT_EQ(grid.totalColCount(), 25);
    EXPECT_EQ(grid.cell(16, 0), QStringLiteral("Rating"));
    // The new column went in at 16, so the value written in old column 16 is now in 17. Column 0
    // lies before that point and keeps its value.
    EXPECT_EQ(grid.cell(17, 1), QStringLiteral("16"));
    EXPECT_EQ(grid.cell(0, 1), QStringLiteral("0"));
    EXPECT_EQ(CatalogFileName, path);
    EXPECT_EQ(window->AdvStatusBar->panelText(StatusPanelName), path);
    showAndSettle(1);
    EXPECT_TRUE(CatalogSaved);
    // Byte for byte the same, as the offer to save was declined.
    EXPECT_EQ(testsupport::readAll(path), bytes);
    frmSplashScr = nullptr;
    CatalogFileName.clear();
}

TEST(MainWindowRecent, OpenButtonArrowFollowsTheSaveRecentOption)
{
    testsupport::ScopedXdgHome home;
    testsupport::GtestDialogs dialogs;
    CreateSettingsIni();
    // The path is the key in the Recent section and the value stays empty.
    SettingsIni->WriteString(QStringLiteral("Recent"), QStringLiteral("/music/a.qv"), QString());
    SettingsIni->WriteString(QStringLiteral("Recent"), QStringLiteral("/music/b.qv"), QString());
    for (bool saveRecent : {false, true}) {
        SCOPED_TRACE(saveRecent);
        // The list is global. Clearing it makes its size show what this window alone has read.
        RecentFiles.clear();
        SettingsIni->WriteBool(QStringLiteral("General"), QStringLiteral("SaveRecent"), saveRecent);
        // Built after the option is written, because the menu is set up during construction. It is
        // destroyed at the end of each round, before the option changes.
        TfrmMain window;
        // Without a menu the Open button has no arrow. The option must switch the button, the
        // submenu, its entries and the list together.
        EXPECT_EQ(window.tbOpen->menu() != nullptr, saveRecent);
        EXPECT_EQ(window.mRecent->menuAction()->isVisible(), saveRecent);
        EXPECT_EQ(window.mRecent->actions().size(), saveRecent ? 2 : 0);
        EXPECT_EQ(RecentFiles.size(), saveRecent ? 2 : 0);
    }
    RecentFiles.clear();
    ReleaseSettingsIni();
}

TEST(MainWindowStartup, NewCatalogOnceWhenTheOptionAsksForIt)
{
    testsupport::ScopedXdgHome home;
    testsupport::GtestDialogs dialogs;
    CreateSettingsIni();
    SettingsIni->WriteString(QStringLiteral("NewCatalog"), QStringLiteral("ScanSubDirs"), QStringLiteral("1"));
    // Of the two values tried, 2 is the one that asks for a new catalog; 1 must never trigger it.
    for (int option : {1, 2}) {
        SCOPED_TRACE(option);
        SettingsIni->WriteInteger(QStringLiteral("General"), QStringLiteral("OnStartup"), option);
        TfrmMain window;
        // Watches the menu action itself, connected before the show that may trigger it.
        QSignalSpy created(window.mCreate, &QAction::triggered);
        window.show();
        ASSERT_TRUE(waitFor([&] { return window.afterShowRuns() == 1; }));
        // The deferred work starts New Catalog right after itself.
        ASSERT_TRUE(testsupport::waitForPostedWork());
        EXPECT_EQ(created.count(), option == 2 ? 1 : 0);
        EXPECT_EQ(window.startedWithNewCatalog, option == 2);
        // A second show runs the deferred work again and takes the total to 2, but the number of
        // new catalogs must stay as it was.
        window.hide();
        window.show();
        ASSERT_TRUE(waitFor([&] { return window.afterShowRuns() == 2; }));
        ASSERT_TRUE(testsupport::waitForPostedWork());
        EXPECT_EQ(created.count(), option == 2 ? 1 : 0);
    }
    ReleaseSettingsIni();
}

// A command-line catalog of 100,000 rows at the start, in a child process whose address space is
// bounded a little above what it holds, the room stepped from too small for its reading, through
// rooms where its rows are read but not their full copy, to rooms where it opens: told as File > Open
// tells it, with the empty catalog and its full copy, unnamed and no name in the status bar; not told,
// the catalog whole with its full copy, named.
TEST_P(StartupCatalogWithoutMemory, IsToldAndNamesNoCatalogThatIsNotOpen)
{
    constexpr int rows = 100000;
    // The same test body runs twice. The parent process writes the file, starts this test again in
    // a child and returns; the child skips this block and does the loading.
    if (!testsupport::inBoundedChild()) {
        QTemporaryDir dir;
        StringGrid written;
        CatalogDocument::InitCatalogGrid(written);
        // One row more than the items, for the header.
        written.setRowCount(rows + 1);
        for (int r = 1; r <= rows; ++r)
            written.loadCell(ColArtist, r, QStringLiteral("a%1").arg(r));
        ASSERT_TRUE(WriteCatalogGrid(written, dir.filePath(QStringLiteral("start.qv"))));
        return testsupport::runTestInBoundedChild(dir.path());
    }
    const QString path = QDir(testsupport::boundedChildFolder()).filePath(QStringLiteral("start.qv"));
    // Chosen before the memory is limited, so that the room is spent on the load alone. The path
    // from the command line wins over opening the last catalog.
    const StartupCatalogChoice choice = ChooseStartupCatalog({path}, StartupOpenLastCatalog,
                                                             QString::fromLatin1(NoRecentCatalog));
    ASSERT_EQ(choice.catalogName, path);
    CatalogFileName.clear();
    // Whether a message appears depends on the room. An unexpected one must therefore not fail the
    // test by itself; the recorded messages are checked below instead.
    dialogs.setFailureHandler([](const QString &) {});
    // Turns MiB into bytes: 8 << 20 is 8,388,608. The value is widened before the shift so that
    // the calculation is done in 64 bits.
    testsupport::boundAddressSpace(qint64(GetParam()) << 20);
    const bool opened = window->LoadStartupCatalog(choice);
    const QList<Dialogs::MessageRequest> told = dialogs.messages();
    const StringGrid &sg = *window->sg->grid();
    const StringGrid &sgtmp = *window->sgtmp;
    // Holds whether the load succeeded or not: the full copy must never be left at another size
    // than the grid. It is fatal because the rows are compared next.
    ASSERT_EQ(sgtmp.rowCount(), sg.rowCount());
    // Compares the header, the first item and the last row. In the empty catalog the last row is
    // row 1 again.
    for (int r : {0, 1, sg.rowCount() - 1})
        EXPECT_EQ(sgtmp.rowCells(r, 25), sg.rowCells(r, 25)) << r;
    // Both outcomes are accepted, since the room at which the load starts to succeed depends on
    // the system. What is checked is that each outcome is complete in itself.
    if (opened) {
        EXPECT_TRUE(told.isEmpty());
        EXPECT_EQ(CatalogFileName, path);
        EXPECT_EQ(window->AdvStatusBar->panelText(StatusPanelName), path);
        EXPECT_EQ(sg.rowCount(), rows + 1);
        EXPECT_EQ(sgtmp.cell(ColArtist, rows), QStringLiteral("a%1").arg(rows));
        return;
    }
    // Exactly one message: the failure is told once, even if memory ran out while the full copy
    // was being made.
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first().text, OutOfMemoryText(MemoryTask::OpenAtStart, path));
    EXPECT_TRUE(CatalogFileName.isEmpty());
    EXPECT_TRUE(window->AdvStatusBar->panelText(StatusPanelName).isEmpty());
    // The rows already read must be gone again, with the header texts back in place and nothing
    // left to save.
    EXPECT_TRUE(CatalogDocument::IsEmptyCatalog(sg));
    EXPECT_EQ(sg.cell(ColArtist, 0), QStringLiteral("Artist"));
    EXPECT_TRUE(CatalogSaved);
}

// Nine rooms from too small to large enough. The suffix turns 8 into "8MiB"; gtest allows only
// letters, digits and underscores in such names.
INSTANTIATE_TEST_SUITE_P(Rooms, StartupCatalogWithoutMemory, ::testing::Values(8, 12, 16, 20, 24, 28, 32, 40, 48),
                         [](const ::testing::TestParamInfo<int> &info) { return std::to_string(info.param) + "MiB"; });
