// Find and the duplicate finder as the user drives them, over a catalog bound
// to a view.

#include "player/player_hand_over.h"
#include "settings/options_window.h"
#include "shell/main_globals.h"
#include "shell/main_window.h"
#include "settings/settings_ini.h"
#include "settings/settings_loader.h"
#include "settings/settings_sections.h"
#include "shell/catalog_grid_fixture.h"
#include "language/language_blocks.h"
#include "language/language_ini.h"
#include "catalog/process_param.h"
#include "catalog/progress_window.h"
#include "views/duplicate_finder_window.h"
#include "views/find_search.h"
#include "views/find_window.h"
#include "platform/grid_search_footer.h"
#include "platform/platform_shell.h"
#include "platform/string_grid_view.h"

#include "support/bounded_child.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class ToolWindowsTest : public CatalogViewFixture {
protected:
    void SetUp() override
    {
        CatalogViewFixture::SetUp();
        playerHandOver() = PlayerHandOver(); // no player takes files unless a test says so
        const char *rows[][4] = {
            {"Abba", "Waterloo", "/m/1/", "waterloo.mp3"},   {"Queen", "Waterloo Sunset", "/m/2/", "sunset.mp3"},
            {"Waterboys", "Fisherman", "/m/3/", "fish.mp3"}, {"Abba", "Waterloo", "/m/4/", "waterloo.mp3"},
            {"Blur", "Song 2", "/m/5/", "song2.mp3"},
        };
        CellsChangeLocked = true;
        sg().setRowCount(6);
        for (int r = 1; r <= 5; ++r) {
            sg().setCell(ColArtist, r, QString::fromUtf8(rows[r - 1][0]));
            sg().setCell(ColTitle, r, QString::fromUtf8(rows[r - 1][1]));
            sg().setCell(ColFilePath, r, QString::fromUtf8(rows[r - 1][2]));
            sg().setCell(ColFileName, r, QString::fromUtf8(rows[r - 1][3]));
            sg().setCell(ColFileSize, r, QStringLiteral("3.00 MB"));
        }
        CellsChangeLocked = false;
        TheCatalog()->backupGrid();
    }
    void TearDown() override
    {
        playerHandOver() = DefaultPlayerHandOver();
        CatalogViewFixture::TearDown();
    }
    // The catalog of the fixture for the duplicate finder, removed from by the grid's commands.
    DupCatalog dupCatalog()
    {
        DupCatalog c;
        c.sg = &sg();
        c.sgtmp = &sgtmp;
        c.removeRows = [this](QVector<int> rows, int selectRow) { commands->removeRowSet(std::move(rows), selectRow); };
        return c;
    }
};

QString panel(const QLabel *label)
{
    return label->text();
}

} // namespace

TEST_F(ToolWindowsTest, FindListsTheRowsAndKeepsTheHistory)
{
    TfrmFind find;
    find.ComboBox->addItem(QStringLiteral("Blur"));
    find.ComboBox->addItem(QStringLiteral("WATERLOO"));
    find.ComboBox->setEditText(QStringLiteral("waterloo"));
    find.btnFindClick();
    const StringGrid &results = *find.sg->grid();
    // File Name finds rows 1 and 4, Title then row 2.
    ASSERT_EQ(results.rowCount(), 4);
    EXPECT_EQ(results.cell(FindResultCol::CatalogRow, 1), QStringLiteral("1"));
    EXPECT_EQ(results.cell(FindResultCol::CatalogRow, 3), QStringLiteral("2"));
    EXPECT_EQ(results.cell(FindResultCol::FoundAt, 1), QStringLiteral("File Name"));
    EXPECT_EQ(results.cell(FindResultCol::FoundAt, 3), QStringLiteral("Title"));
    EXPECT_EQ(panel(find.StatusPanels[0]), QStringLiteral("Found: 3"));
    EXPECT_EQ(panel(find.StatusPanels[1]), QStringLiteral("/m/1/waterloo.mp3"));
    // The stored spelling moved to the top.
    EXPECT_EQ(find.ComboBox->itemText(0), QStringLiteral("WATERLOO"));
    EXPECT_EQ(find.ComboBox->count(), 2);
    EXPECT_FALSE(find.searching());
    EXPECT_TRUE(find.Panel->isEnabled());

    // With no column ticked the list is emptied.
    for (QCheckBox *box : find.columnBoxes())
        box->setChecked(false);
    find.btnFindClick();
    EXPECT_EQ(FindRun::ResultCount(results), 0);
    EXPECT_EQ(results.rowCount(), 2);
    EXPECT_EQ(panel(find.StatusPanels[0]), QStringLiteral("Found: 0"));
}

// Memory that runs out during a Find whose rows found take more than there is (2,000 rows of
// 24,000-character titles, three times the room) is told once the progress window has closed; the
// list found before, its status line and the window's controls are as they were, and a Find works
// after it.
TEST_F(ToolWindowsTest, FindWithoutMemoryEnoughIsToldAndKeepsTheListFoundBefore)
{
    if (!testsupport::inBoundedChild())
        return testsupport::runTestInBoundedChild();
    TfrmProgress progressWindow;
    frmProgress = &progressWindow;
    TfrmFind find;
    find.ComboBox->setEditText(QStringLiteral("waterloo"));
    find.btnFindClick();
    const StringGrid &results = *find.sg->grid();
    ASSERT_EQ(results.rowCount(), 4);

    CellsChangeLocked = true;
    testsupport::fillLongTitles(sg(), 2000, 24000);
    CellsChangeLocked = false;
    find.ComboBox->setEditText(QStringLiteral("xx"));
    bool shown = false;
    QTimer::singleShot(0, &find, [&] { shown = progressWindow.isVisible(); });
    testsupport::boundAddressSpace(testsupport::BoundedRoom);
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("There is not enough memory to search the catalog."), Dialogs::Ok);
        find.btnFindClick();
    }
    EXPECT_TRUE(shown);
    EXPECT_FALSE(progressWindow.isVisible());
    EXPECT_FALSE(find.searching());
    EXPECT_TRUE(find.Panel->isEnabled());
    EXPECT_FALSE(CatalogDocument::busy());
    ASSERT_EQ(results.rowCount(), 4);
    EXPECT_EQ(results.cell(FindResultCol::CatalogRow, 3), QStringLiteral("2"));
    EXPECT_EQ(results.cell(FindResultCol::FoundAt, 3), QStringLiteral("Title"));
    EXPECT_EQ(panel(find.StatusPanels[0]), QStringLiteral("Found: 3"));

    CellsChangeLocked = true;
    sg().setRowCount(3); // two long rows
    CellsChangeLocked = false;
    find.btnFindClick();
    EXPECT_EQ(panel(find.StatusPanels[0]), QStringLiteral("Found: 2"));
    EXPECT_EQ(results.rowCount(), 3);
}

TEST_F(ToolWindowsTest, SortingTheResultsKeepsEachRowsCatalogRow)
{
    TfrmFind find;
    find.ComboBox->setEditText(QStringLiteral("water"));
    find.btnFindClick();
    StringGrid &results = *find.sg->grid();
    ASSERT_EQ(FindRun::ResultCount(results), 4);
    for (int click = 0; click < 2; ++click) {
        Q_EMIT find.sg->horizontalHeader()->sectionClicked(0); // Artist
        for (int r = 1; r < results.rowCount(); ++r) {
            const int row = results.cell(FindResultCol::CatalogRow, r).toInt();
            EXPECT_EQ(results.cell(FindResultCol::Path, r), sg().cell(ColFilePath, row) + sg().cell(ColFileName, row));
            EXPECT_EQ(results.cell(0, r), sg().cell(ColArtist, row));
        }
    }
    EXPECT_EQ(results.cell(0, 1),
              QStringLiteral("Waterboys")); // descending after the second click
}

TEST_F(ToolWindowsTest, FindMenusFollowTheResultsAndThePlayers)
{
    TfrmFind find;
    find.AdvPopupMenuSgPopup();
    EXPECT_FALSE(find.pShowinCatalog->isEnabled());
    EXPECT_FALSE(find.players.pAddInt->isEnabled());

    QStringList sent;
    playerHandOver().enqueueInBuiltInPlayer = [&](const QString &files) { sent << files; };
    find.ComboBox->setEditText(QStringLiteral("waterloo"));
    find.btnFindClick();
    find.AdvPopupMenuSgPopup();
    EXPECT_TRUE(find.pShowinCatalog->isEnabled());
    EXPECT_TRUE(find.pExplore->isEnabled());
    EXPECT_TRUE(find.players.pAddInt->isEnabled());
    EXPECT_FALSE(find.players.pPlayInt->isEnabled()) << "its player has no hand-over yet";
    EXPECT_FALSE(find.players.pAddWinamp->isEnabled());
    find.sg->selectRect(QRect(QPoint(0, 1), QPoint(-1, 2)));
    find.players.pAddInt->trigger();
    EXPECT_EQ(sent, QStringList {QStringLiteral("/m/1/waterloo.mp3\r\n/m/4/waterloo.mp3\r\n")});

    // Explore of a file that is not on disk says so.
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("File '/m/1/waterloo.mp3' Not Found"), Dialogs::Ok);
    find.pExploreClick();
}

TEST_F(ToolWindowsTest, DuplicateFinderSearchTicksAndMenus)
{
    TfrmDupFinder dup;
    dup.catalogAccess = [this] { return dupCatalog(); };
    dup.AdvPopupMenuSgPopup();
    EXPECT_FALSE(dup.pSelectAll->isEnabled());
    EXPECT_FALSE(dup.pRemovefromCatalog->isEnabled());
    EXPECT_TRUE(dup.pSearchFooter->isEnabled());
    EXPECT_FALSE(dup.players.pWinamp->isEnabled());
    // The footer item shows and hides the list's search footer; the mark follows the footer.
    dup.pSearchFooter->trigger();
    ASSERT_NE(dup.sg->existingSearchFooter(), nullptr);
    EXPECT_TRUE(dup.sg->existingSearchFooter()->isShown());
    dup.sg->existingSearchFooter()->hide(); // its own close button
    EXPECT_FALSE(dup.pSearchFooter->isChecked());
    dup.pSearchFooter->trigger();
    EXPECT_TRUE(dup.sg->existingSearchFooter()->isShown());
    dup.pSearchFooter->trigger();
    EXPECT_FALSE(dup.sg->existingSearchFooter()->isShown());

    dup.btnSearchClick(); // File Name and File Size: rows 1 and 4
    EXPECT_EQ(panel(dup.StatusPanels[0]), QStringLiteral("Found: 1"));
    StringGrid &list = *dup.sg->grid();
    ASSERT_EQ(list.rowCount(), 3);
    dup.AdvPopupMenuSgPopup();
    EXPECT_TRUE(dup.pSelectAll->isEnabled());
    EXPECT_FALSE(dup.pDeleteFile->isEnabled());

    // A click on the box of row 2, as the view makes it.
    StringGridModel *model = dup.sg->gridModel();
    const QModelIndex box = model->index(1, 0);
    EXPECT_TRUE(model->flags(box) & Qt::ItemIsUserCheckable);
    ASSERT_TRUE(model->setData(box, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(model->data(box, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(list.rowColor(2), DupTickedColor());
    EXPECT_EQ(panel(dup.StatusPanels[0]), QStringLiteral("1 of 2 Items selected"));
    EXPECT_EQ(dup.GetCheckedFiles(), QStringList {QStringLiteral("/m/4/waterloo.mp3")});
    EXPECT_EQ(dup.CountCheckedRows(), 1);
    dup.AdvPopupMenuSgPopup();
    EXPECT_TRUE(dup.pRemovefromCatalog->isEnabled());
    EXPECT_TRUE(dup.pDeleteFile->isEnabled());
    // Copy / Move follows the ticks while the Copy / Move window takes the files, and hands it the
    // one ticked file as its source.
    {
        auto &hook = TfrmDupFinder::copyMoveHook();
        const auto saved = hook;
        hook = nullptr;
        dup.AdvPopupMenuSgPopup();
        EXPECT_FALSE(dup.pCopyMove->isEnabled());
        QStringList sources;
        hook = [&sources](const QString &source) { sources << source; };
        dup.AdvPopupMenuSgPopup();
        EXPECT_TRUE(dup.pCopyMove->isEnabled());
        dup.pCopyMoveClick();
        EXPECT_EQ(sources, QStringList {QStringLiteral("/m/4/waterloo.mp3")});
        hook = saved;
    }

    // Delete asks first; No changes nothing.
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Move the file \"/m/4/waterloo.mp3\" to the trash?"), Dialogs::No);
        dup.pDeleteFileClick();
    }
    EXPECT_EQ(CatalogDocument::ItemCount(sg()), 5);

    dup.pRemovefromCatalogClick();
    EXPECT_EQ(CatalogDocument::ItemCount(sg()), 4);
    EXPECT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.cell(DupCol::CatalogRow, 1), QStringLiteral("1"));
}

// Memory that runs out during a Find of duplicates (the list's rows made on the pool's threads, its
// progress window shown) is told once the window has closed; the list, its ticks and the status
// line stay as they were, and a Find works after it.
TEST_F(ToolWindowsTest, DuplicateFinderFindWithoutMemoryEnoughIsToldAndKeepsTheList)
{
    if (!testsupport::inBoundedChild())
        return testsupport::runTestInBoundedChild();
    TfrmProgress progressWindow;
    frmProgress = &progressWindow;
    TfrmDupFinder dup;
    dup.catalogAccess = [this] { return dupCatalog(); };
    dup.btnSearchClick(); // File Name and File Size: rows 1 and 4
    StringGrid &list = *dup.sg->grid();
    ASSERT_EQ(list.rowCount(), 3);
    dup.list().setTicked(2, true);
    dup.UpdateStatusBar();
    const QString status = panel(dup.StatusPanels[0]);

    // 2,000 rows of one file name and size, each of a title of 24,000 characters: the list's rows
    // would take some 92 MiB, three times the room.
    CellsChangeLocked = true;
    testsupport::fillLongTitles(sg(), 2000, 24000);
    for (int r = 1; r < sg().rowCount(); ++r) {
        sg().loadCell(ColFileName, r, u"same.mp3");
        sg().loadCell(ColFileSize, r, u"3.00 MB");
    }
    CellsChangeLocked = false;
    qint64 now = 0;
    dup.setSearchPieces(1, [&now] { return now += 1000; }); // the window shows at the first pump
    bool shown = false;
    QTimer::singleShot(0, &dup, [&] { shown = progressWindow.isVisible(); });
    testsupport::boundAddressSpace(testsupport::BoundedRoom);
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("There is not enough memory to find the duplicates."), Dialogs::Ok);
        dup.btnSearchClick();
    }
    EXPECT_TRUE(shown);
    EXPECT_FALSE(progressWindow.isVisible());
    EXPECT_FALSE(dup.working());
    EXPECT_FALSE(CatalogDocument::busy());
    EXPECT_EQ(panel(dup.StatusPanels[0]), status);
    ASSERT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.cell(DupCol::CatalogRow, 2), QStringLiteral("4"));
    EXPECT_TRUE(dup.list().isTicked(2));

    CellsChangeLocked = true;
    sg().setRowCount(4); // three rows of one name and size
    CellsChangeLocked = false;
    dup.setSearchPieces(StringGrid::RowsPerPiece, {});
    dup.btnSearchClick();
    EXPECT_EQ(panel(dup.StatusPanels[0]), QStringLiteral("Found: 2"));
    EXPECT_EQ(list.rowCount(), 4);
}

// A long search lets the events through: the progress window shows with its Cancel, the catalog
// counts as busy, and a second Find does nothing meanwhile. Cancel leaves the window as it was
// before the Find: the list, its ticks and the status line.
TEST_F(ToolWindowsTest, DuplicateFinderSearchLetsEventsThroughAndCancelKeepsTheWindow)
{
    TfrmProgress progressWindow;
    frmProgress = &progressWindow;
    TfrmDupFinder dup;
    dup.catalogAccess = [this] {
        DupCatalog c;
        c.sg = &sg();
        c.sgtmp = &sgtmp;
        return c;
    };
    dup.btnSearchClick(); // File Name and File Size: rows 1 and 4
    StringGrid &list = *dup.sg->grid();
    ASSERT_EQ(list.rowCount(), 3);
    dup.list().setTicked(2, true);
    dup.UpdateStatusBar();
    const QString status = panel(dup.StatusPanels[0]);
    ASSERT_EQ(status, QStringLiteral("1 of 2 Items selected"));

    // Every look at the clock finds the gap gone by; a piece is one row.
    qint64 now = 0;
    dup.setSearchPieces(1, [&now] { return now += 1000; });
    dup.cbArtist->setChecked(true);
    int pumps = 0;
    bool busy = false, shown = false, searching = false;
    QString during;
    std::function<void()> watch = [&] {
        if (++pumps == 1) {
            busy = CatalogDocument::busy();
            searching = dup.working();
            during = panel(dup.StatusPanels[0]);
            dup.btnSearchClick(); // a second Find inside the first
        }
        if (pumps == 3) {
            shown = progressWindow.isVisible();
            progressWindow.btnCancel->click();
            return;
        }
        QTimer::singleShot(0, &dup, watch);
    };
    QTimer::singleShot(0, &dup, watch);
    dup.btnSearchClick();
    EXPECT_GE(pumps, 3);
    EXPECT_TRUE(busy);
    EXPECT_TRUE(searching);
    EXPECT_EQ(during, QStringLiteral("Searching, please wait..."));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(progressWindow.isVisible());
    EXPECT_FALSE(dup.working());
    EXPECT_FALSE(CatalogDocument::busy());
    EXPECT_FALSE(ProgressCancelled);
    EXPECT_EQ(panel(dup.StatusPanels[0]), status);
    ASSERT_EQ(list.rowCount(), 3);
    EXPECT_TRUE(dup.list().isTicked(2));
    EXPECT_EQ(list.rowColor(2), DupTickedColor());
    EXPECT_EQ(dup.GetCheckedFiles(), QStringList {QStringLiteral("/m/4/waterloo.mp3")});

    // Run to its end, the same search lists the Abba rows.
    dup.btnSearchClick();
    EXPECT_EQ(panel(dup.StatusPanels[0]), QStringLiteral("Found: 1"));
    EXPECT_EQ(dup.CountCheckedRows(), 0);
    frmProgress = nullptr;
}

// Remove and Delete let the events through as Find does: the progress window shows with its bar,
// the catalog counts as busy, and a second Find, Remove or Delete does nothing meanwhile. Cancel
// before the catalog changes leaves the catalog and the list as they were; once the catalog
// changes Cancel is disabled. Cancel while the files go to the trash ends the moves: the rows of
// the files moved leave the catalog, and the message says how many.
TEST_F(ToolWindowsTest, DuplicateFinderRemoveAndDeleteLetEventsThroughAndCancel)
{
    TfrmProgress progressWindow;
    frmProgress = &progressWindow;
    RecordingShell shell;
    PlatformShell *const shellBefore = &platformShell();
    setPlatformShell(&shell);
    QTemporaryDir dir;
    CellsChangeLocked = true;
    for (int r = 1; r <= 5; ++r) {
        const QString folder = dir.path() + QStringLiteral("/%1/").arg(r);
        QDir().mkpath(folder);
        ASSERT_TRUE(testsupport::writeAll(folder + QStringLiteral("a.mp3"), "data"));
        sg().setCell(ColFilePath, r, folder);
        sg().setCell(ColFileName, r, QStringLiteral("a.mp3"));
    }
    CellsChangeLocked = false;
    TheCatalog()->backupGrid();
    const auto files = [this] { return column(sg(), ColFilePath); };
    const QStringList allFiles = files();

    TfrmDupFinder dup;
    dup.catalogAccess = [this] { return dupCatalog(); };
    dup.btnSearchClick();
    StringGrid &list = *dup.sg->grid();
    ASSERT_EQ(list.rowCount(), 6);
    dup.pSelectAllClick();
    const QStringList listBefore = column(list, DupCol::CatalogRow);

    // Every look at the clock finds the gap gone by; a piece is one row.
    qint64 now = 0;
    dup.setSearchPieces(1, [&now] { return now += 1000; });
    struct Seen {
        int pumps = 0;
        bool busy = false, working = false, shown = false, cancelDisabled = false;
    } seen;
    // At each pump: what it finds; at the first, a second command of each kind; Cancel at pump
    // cancelAt.
    int generation = 0;
    std::function<void()> watch;
    const auto watchPumps = [&](int cancelAt) {
        seen = Seen();
        watch = [&, cancelAt, mine = ++generation] {
            if (mine != generation)
                return;
            if (++seen.pumps == 1) {
                seen.busy = CatalogDocument::busy();
                seen.working = dup.working();
                dup.btnSearchClick();
                dup.pRemovefromCatalogClick();
                dup.pDeleteFileClick();
            }
            seen.shown = seen.shown || progressWindow.isVisible();
            seen.cancelDisabled = seen.cancelDisabled
                                  || (progressWindow.isVisible() && !progressWindow.btnCancel->isEnabled());
            if (seen.pumps == cancelAt || seen.cancelDisabled)
                progressWindow.btnCancel->click();
            QTimer::singleShot(0, &dup, watch);
        };
        QTimer::singleShot(0, &dup, watch);
    };

    watchPumps(2);
    dup.pRemovefromCatalogClick();
    EXPECT_TRUE(seen.busy);
    EXPECT_TRUE(seen.working);
    EXPECT_TRUE(seen.shown);
    EXPECT_FALSE(seen.cancelDisabled);
    EXPECT_FALSE(progressWindow.isVisible());
    EXPECT_FALSE(dup.working());
    EXPECT_FALSE(CatalogDocument::busy());
    EXPECT_FALSE(ProgressCancelled);
    EXPECT_EQ(files(), allFiles);
    EXPECT_EQ(column(list, DupCol::CatalogRow), listBefore);
    EXPECT_EQ(dup.CountCheckedRows(), 5);

    // Untick row 1; the rest goes, Cancel disabled once the catalog changes (a click on it then
    // does nothing).
    dup.list().setTicked(1, false);
    watchPumps(0);
    dup.pRemovefromCatalogClick();
    EXPECT_TRUE(seen.cancelDisabled);
    EXPECT_FALSE(progressWindow.isVisible());
    EXPECT_EQ(files(), allFiles.mid(0, 1));
    EXPECT_EQ(column(list, DupCol::CatalogRow), QStringList {QStringLiteral("1")});
    EXPECT_EQ(sgtmp.rowCount(), 2);

    // Delete: the same four rows again, Cancel after the second file moved.
    commands->selectAll();
    commands->removeItems();
    CellsChangeLocked = true;
    sg().setRowCount(5);
    for (int r = 1; r <= 4; ++r) {
        sg().setCell(ColFilePath, r, allFiles[r]);
        sg().setCell(ColFileName, r, QStringLiteral("a.mp3"));
    }
    CellsChangeLocked = false;
    TheCatalog()->backupGrid();
    dup.setSearchPieces(StringGrid::RowsPerPiece, {});
    dup.btnSearchClick();
    dup.pSelectAllClick();
    dup.setSearchPieces(1, [&now] { return now += 1000; });
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Move the 4 ticked files to the trash?"), Dialogs::Yes);
    dialogs.expectMessage(QStringLiteral("Moving to the trash was cancelled: 2 of 4 files were moved to the trash"),
                          Dialogs::Ok);
    watchPumps(2);
    dup.pDeleteFileClick();
    EXPECT_EQ(seen.pumps, 2);
    EXPECT_EQ(shell.targetsOf(RecordingShell::Call::MoveToTrash),
              (QStringList {allFiles[1] + QStringLiteral("a.mp3"), allFiles[2] + QStringLiteral("a.mp3")}));
    EXPECT_EQ(files(), allFiles.mid(3, 2));
    EXPECT_EQ(dup.CountCheckedRows(), 2);
    EXPECT_EQ(dup.GetCheckedFiles(),
              (QStringList {allFiles[3] + QStringLiteral("a.mp3"), allFiles[4] + QStringLiteral("a.mp3")}));
    EXPECT_EQ(column(list, DupCol::CatalogRow), (QStringList {QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_FALSE(CatalogDocument::busy());
    setPlatformShell(shellBefore);
    frmProgress = nullptr;
}

TEST(ToolWindowSettings, FindAndDupFinderSectionsLoadAndSave)
{
    testsupport::ScopedXdgHome home;
    CreateSettingsIni();
    {
        TfrmFind find;
        TfrmDupFinder dup;
        LoadBindings(SettingsSections::Find());
        LoadBindings(SettingsSections::DupFinder());
        // Defaults.
        EXPECT_TRUE(find.cbFileName->isChecked());
        EXPECT_TRUE(find.cbComment->isChecked());
        EXPECT_FALSE(find.cbSongText->isChecked());
        EXPECT_FALSE(find.cbWholeWords->isChecked());
        EXPECT_TRUE(dup.cbFileName->isChecked());
        EXPECT_FALSE(dup.cbArtist->isChecked());
        EXPECT_TRUE(dup.cbCaseSensitive->isChecked());
        // Twelve searches, then close.
        for (int i = 0; i < 12; ++i) {
            find.ComboBox->setEditText(QStringLiteral("term %1").arg(i));
            find.btnFindClick();
        }
        find.cbWholeWords->setChecked(true);
        dup.cbArtist->setChecked(true);
        SaveBindings(SettingsSections::Find());
        SaveBindings(SettingsSections::DupFinder());
    }
    {
        TfrmFind find;
        TfrmDupFinder dup;
        LoadBindings(SettingsSections::Find());
        LoadBindings(SettingsSections::DupFinder());
        EXPECT_TRUE(find.cbWholeWords->isChecked());
        EXPECT_TRUE(dup.cbArtist->isChecked());
        ASSERT_EQ(find.ComboBox->count(), 10);
        EXPECT_EQ(find.ComboBox->itemText(0), QStringLiteral("term 11"));
        EXPECT_EQ(find.ComboBox->itemText(9), QStringLiteral("term 2"));
    }
    ReleaseSettingsIni();
}

TEST(DuplicateFinderPlayer, BorrowsThePlayerPanelWhileShown)
{
    testsupport::ScopedXdgHome xdg;
    testsupport::GtestDialogs dialogs;
    InitMainGlobals();
    frmMain = new TfrmMain;
    frmOptions = new TfrmOptions(frmMain);
    auto *dup = new TfrmDupFinder(frmMain);
    QWidget *origin = frmMain->paPlayer->parentWidget();
    frmOptions->chPlAlwaysPlayer->setChecked(true);
    dup->show();
    EXPECT_EQ(frmMain->paPlayer->parentWidget(), dup);
    dup->hide();
    EXPECT_EQ(frmMain->paPlayer->parentWidget(), origin);
    frmOptions->chPlAlwaysPlayer->setChecked(false);
    dup->show();
    EXPECT_EQ(frmMain->paPlayer->parentWidget(), origin);
    dup->hide();
    delete frmMain;
    frmMain = nullptr;
    frmOptions = nullptr;
}

// A language switch gives Find, the duplicate finder and every grid's search footer (made before
// or after the switch) the texts of the new language.
TEST(ToolWindowsLanguage, SwitchReachesFindDuplicatesAndFooters)
{
    testsupport::ScopedXdgHome xdg;
    testsupport::GtestDialogs dialogs;
    QTemporaryDir dir;
    const QString lng = dir.filePath("Deutsch.lng");
    QFile f(lng);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Find]\n1=Suchen\n[DuplicateFinder]\n1=Doppelte suchen\n"
            "[SearchFooter]\n1=Weiter\n2=Zurueck\n3=Markieren\n4=Gross/klein\n5=Naechster Treffer\n8=Schliessen\n");
    f.close();
    InitMainGlobals();
    frmMain = new TfrmMain;
    auto *find = new TfrmFind(frmMain);
    auto *dup = new TfrmDupFinder(frmMain);
    GridSearchFooter *before = dup->sg->searchFooter();
    EXPECT_EQ(before->btnFindNext->text(), "Find next");

    ApplyLanguage(lng);
    EXPECT_EQ(find->windowTitle(), "Suchen");
    EXPECT_EQ(dup->windowTitle(), "Doppelte suchen");
    for (GridSearchFooter *footer : {before, frmMain->sg->searchFooter(), find->sg->searchFooter()}) {
        EXPECT_EQ(footer->btnFindNext->text(), "Weiter");
        EXPECT_EQ(footer->btnFindPrev->text(), "Zurueck");
        EXPECT_EQ(footer->btnHighlight->text(), "Markieren");
        EXPECT_EQ(footer->cbMatchCase->text(), "Gross/klein");
        EXPECT_EQ(footer->btnFindNext->toolTip(), "Naechster Treffer");
        EXPECT_EQ(footer->btnHighlight->toolTip(), "Highlight occurences");
        EXPECT_EQ(footer->btnClose->toolTip(), "Schliessen");
    }

    ApplyLanguage(QString());
    EXPECT_EQ(find->windowTitle(), "Find");
    EXPECT_EQ(before->btnFindNext->text(), "Find next");
    delete frmMain;
    frmMain = nullptr;
    // Windows gone: a later switch passes them over.
    ApplyLanguage(QString());
}
