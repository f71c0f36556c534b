// The catalog views through the real program windows: the groups panel and its view, the explorer
// page, the column chooser and the colour highlighting.

#include "catalog/job_runner.h"
#include "platform/freed_aside.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "platform/text_list_box.h"
#include "player/player_core.h"
#include "player/playlist_model.h"
#include "settings/color_swatch.h"
#include "settings/file_association.h"
#include "settings/settings_ini.h"
#include "settings/settings_loader.h"
#include "settings/tcolor.h"
#include "formats/catalog_columns.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_state.h"
#include "document/cells_change_lock.h"
#include "shell/drop_files.h"
#include "shell/main_window.h"
#include "shell/splash_window.h"
#include "shell/window_factory.h"
#include "support/bounded_child.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"
#include "views/color_highlighting_window.h"
#include "views/columns_window.h"
#include "views/explorer_page.h"
#include "views/export_window.h"
#include "views/group_values.h"
#include "views/groups_panel.h"

#include "views_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class Views : public ProgramWindowsTest {
protected:
    QTemporaryDir dir;

    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Not a first run: the main window some tests show would open the New Catalog window
        // modally a moment later, at the first events let through after it.
        startProgram(true);
        ASSERT_FALSE(HasFatalFailure());
        groups = frmMain->findChild<GroupsPanel *>(QStringLiteral("GroupsPanel"));
        explorer = ExplorerPage::of(frmMain);
        ASSERT_NE(groups, nullptr);
        ASSERT_NE(explorer, nullptr);
        // Artists A, B, A, C over two folders.
        FillCatalog(sg(), {FileRow("/music/Rock/", "1.mp3", {{ColArtist, "A"}}),
                           FileRow("/music/Jazz/", "2.flac", {{ColArtist, "B"}}),
                           FileRow("/music/Rock/", "3.ogg", {{ColArtist, "a"}}),
                           FileRow("/music/Jazz/", "4.mp3", {{ColArtist, "C"}})});
        BackupGrid();
        FilterActive = false;
        CatalogSaved = true;
    }
    StringGrid &sg() { return *frmMain->sg->grid(); }
    void chooseGroup(int g)
    {
        frmMain->ListBoxGr->setCurrentRow(g);
        groups->groupClick();
    }
    void clickValues(const QStringList &values)
    {
        frmMain->ListBox->clearSelection();
        for (int i = 0; i < frmMain->ListBox->count(); ++i)
            if (values.contains(frmMain->ListBox->text(i))) {
                frmMain->ListBox->setCurrentRow(i, QItemSelectionModel::Select);
            }
        groups->valueClick();
    }
    QStringList values() const
    {
        QStringList out;
        for (int i = 0; i < frmMain->ListBox->count(); ++i)
            out << frmMain->ListBox->text(i);
        return out;
    }

    // command lets the events through (a zero timer fires) while the catalog counts as busy, and
    // the catalog is free again when it is done.
    static void lettingEventsThrough(const std::function<void()> &command)
    {
        int ticks = 0, busyTicks = 0;
        QTimer clock;
        QObject::connect(&clock, &QTimer::timeout, [&] {
            ++ticks;
            busyTicks += CatalogDocument::busy() ? 1 : 0;
        });
        clock.start(0);
        command();
        clock.stop();
        EXPECT_GT(ticks, 0);
        EXPECT_EQ(busyTicks, ticks);
        EXPECT_FALSE(CatalogDocument::busy());
    }

    GroupsPanel *groups = nullptr;
    ExplorerPage *explorer = nullptr;
};

} // namespace

TEST_F(Views, AValueClickMakesAViewWithItsRowMap)
{
    chooseGroup(1);
    EXPECT_EQ(values(), (QStringList {"A", "B", "C"}));
    EXPECT_EQ(frmMain->ListBox->toolTip(), QStringLiteral("Items in list: 3"));
    clickValues({"A"});
    EXPECT_TRUE(FilterActive);
    EXPECT_EQ(Column(sg(), ColFileName), (QStringList {"1.mp3", "3.ogg"}));
    EXPECT_EQ(Column(sg(), ColRowMap), (QStringList {"1", "3"}));
    clickValues({"C", "A"});
    EXPECT_EQ(Column(sg(), ColFileName), (QStringList {"1.mp3", "3.ogg", "4.mp3"}));
    EXPECT_EQ(Column(sg(), ColRowMap), (QStringList {"1", "3", "4"}));

    // An edit in the view reaches its full-copy row.
    sg().setCell(ColTitle, 3, QStringLiteral("edited"));
    EXPECT_EQ(frmMain->sgtmp->cell(ColTitle, 4), QStringLiteral("edited"));

    // All Files: the whole catalog again.
    chooseGroup(0);
    EXPECT_FALSE(FilterActive);
    EXPECT_EQ(Column(sg(), ColFileName), (QStringList {"1.mp3", "2.flac", "3.ogg", "4.mp3"}));
}

TEST_F(Views, AValueMatchingNothingLeavesOneBlankRow)
{
    chooseGroup(1);
    frmMain->ListBox->addText(QStringLiteral("nobody"));
    clickValues({"nobody"});
    EXPECT_TRUE(FilterActive);
    EXPECT_EQ(sg().rowCount(), 2);
    EXPECT_TRUE(sg().isCellEmpty(ColFileName, 1));
}

// A kind's value list, a value's view and All Files again are made a piece at a time, the events
// let through between the pieces (but no input): the catalog counts as busy meanwhile, and each
// ends as the one-step commands end.
TEST_F(Views, TheGroupsPanelLetsTheEventsThroughBetweenPieces)
{
    const int panelPiece = GroupsPanel::pieceRows, restorePiece = CatalogDocument::pieceRows;
    GroupsPanel::pieceRows = 1;
    CatalogDocument::pieceRows = 1;
    lettingEventsThrough([&] { chooseGroup(1); });
    EXPECT_EQ(values(), (QStringList {"A", "B", "C"}));
    lettingEventsThrough([&] { clickValues({"C", "A"}); });
    EXPECT_EQ(Column(sg(), ColFileName), (QStringList {"1.mp3", "3.ogg", "4.mp3"}));
    EXPECT_EQ(Column(sg(), ColRowMap), (QStringList {"1", "3", "4"}));
    clickValues({"B"}); // one row: one piece
    EXPECT_EQ(Column(sg(), ColFileName), (QStringList {"2.flac"}));
    EXPECT_EQ(Column(sg(), ColRowMap), (QStringList {"2"}));
    lettingEventsThrough([&] { chooseGroup(0); });
    EXPECT_FALSE(FilterActive);
    EXPECT_EQ(sg().rowCount(), 5);
    EXPECT_EQ(Column(sg(), ColFileName), (QStringList {"1.mp3", "2.flac", "3.ogg", "4.mp3"}));
    EXPECT_EQ(Column(sg(), ColArtist), (QStringList {"A", "B", "a", "C"}));
    GroupsPanel::pieceRows = panelPiece;
    CatalogDocument::pieceRows = restorePiece;
}

// Views longer than the rows a step moves (StringGrid::RowsPerStep): All Files to half the rows, the
// other half, and All Files again each change the view's length without moving its rows in one
// step. Every row in its place with its row map and rating image, the full copy untouched.
TEST_F(Views, LongViewsAndAllFilesKeepEveryRowInItsPlace)
{
    const int count = 2 * StringGrid::RowsPerStep + 1000;
    StringGrid &full = *frmMain->sgtmp;
    sg().setRowCount(count + 1);
    for (int r = 1; r <= count; ++r) {
        sg().setCell(ColArtist, r, r % 2 ? QStringLiteral("Odd") : QStringLiteral("Even"));
        sg().setCell(ColFileName, r, QStringLiteral("%1.mp3").arg(r));
        sg().setCell(ColFileSize, r, QStringLiteral("1.00 MB"));
        if (r % 7 == 0)
            sg().setCell(ColRating, r, QStringLiteral("\r\n4"));
    }
    BackupGrid();
    const auto expectView = [&](int parity) {
        ASSERT_EQ(sg().rowCount(), count / 2 + 1);
        for (int i = 1; i < sg().rowCount(); i += 97) {
            const int r = 2 * i - (parity ? 1 : 0);
            ASSERT_EQ(sg().cell(ColFileName, i), QStringLiteral("%1.mp3").arg(r)) << i;
            EXPECT_EQ(sg().cell(ColRowMap, i), QString::number(r));
            EXPECT_EQ(sg().cellImage(ColRating, i), r % 7 == 0 ? 3 : -1) << i;
        }
    };
    const auto expectAll = [&] {
        ASSERT_EQ(sg().rowCount(), count + 1);
        for (int r = 1; r <= count; r += 89) {
            ASSERT_EQ(sg().cell(ColFileName, r), QStringLiteral("%1.mp3").arg(r)) << r;
            EXPECT_EQ(sg().cellImage(ColRating, r), r % 7 == 0 ? 3 : -1) << r;
        }
    };
    chooseGroup(1);
    ASSERT_EQ(values(), (QStringList {"Even", "Odd"}));
    clickValues({"Odd"});
    expectView(1);
    clickValues({"Even"});
    expectView(0);
    chooseGroup(0);
    expectAll();
    chooseGroup(1);
    clickValues({"Odd"});
    expectView(1);
    chooseGroup(0);
    expectAll();
    EXPECT_EQ(full.rowCount(), count + 1);
    EXPECT_EQ(full.cell(ColFileName, count), QStringLiteral("%1.mp3").arg(count));
}

TEST_F(Views, ExplorerDeleteDuringAViewKeepsTheRowMapRight)
{
    chooseGroup(1);
    clickValues({"A", "C"}); // rows 1, 3 (Rock) and 4 (Jazz)
    frmMain->AdvOfficePager->setCurrentIndex(1);
    explorer->ExplorerShowFolder(QStringLiteral("/music/"));
    // [Jazz], [Rock]: delete Rock from the catalog.
    ASSERT_EQ(frmMain->lvExplorer->count(), 2);
    frmMain->lvExplorer->item(1)->setSelected(true);
    explorer->deleteFromCatalog();
    EXPECT_EQ(Column(sg(), ColFileName), (QStringList {"4.mp3"}));
    EXPECT_EQ(Column(sg(), ColRowMap), (QStringList {"2"}));
    EXPECT_EQ(Column(*frmMain->sgtmp, ColFileName), (QStringList {"2.flac", "4.mp3"}));
    EXPECT_FALSE(CatalogSaved);
    // The collector gives the full-catalog row of the view row.
    explorer->ExplorerShowFolder(QStringLiteral("/music/"));
    frmMain->lvExplorer->item(0)->setSelected(true);
    QStringList list;
    EXPECT_EQ(ExplorerCollectSelection(list, true, false), 1);
    EXPECT_EQ(list, (QStringList {"/music/Jazz/4.mp3|2"}));
    // An item whose rows are gone: the message, and nothing else changes.
    sg().setCell(ColFilePath, 1, QStringLiteral("/elsewhere/"));
    frmMain->lvExplorer->item(0)->setSelected(true);
    dialogs.expectMessage(QStringLiteral("Selected item not found in catalog"), Dialogs::Ok);
    explorer->deleteFromCatalog();
}

TEST_F(Views, ADropWhileAGroupIsShownReturnsToAllFiles)
{
    chooseGroup(1);
    clickValues({"B"});
    ASSERT_TRUE(FilterActive);
    HandleDroppedFiles({testsupport::copyInto(testsupport::sourcePath("tests/fixtures/audio/id3v2.mp3"), dir)});
    EXPECT_FALSE(FilterActive);
    EXPECT_EQ(frmMain->ListBoxGr->currentRow(), 0);
    EXPECT_EQ(CatalogDocument::ItemCount(sg()), 5);
}

// All Files where there is not memory enough for every row (a catalog of 100,000 rows, one of them
// shown as its artist's group, in a child process whose address space is bounded a little above what
// it holds): told, the group's rows shown as they were with their row map, their group still chosen,
// the full copy whole; a drop of files then adds nothing to the group's rows. Once the memory is
// there, All Files shows every row.
TEST_F(Views, AllFilesWithoutMemoryEnoughKeepsTheGroupShown)
{
    if (!testsupport::inBoundedChild())
        return testsupport::runTestInBoundedChild(dir.path());
    constexpr int count = 100000;
    {
        const CellsChangeLock lock;
        sg().setRowCount(count + 1);
        for (int r = 1; r <= count; ++r) {
            sg().setCell(ColArtist, r, r == 2 ? QStringLiteral("Solo") : QStringLiteral("Many"));
            sg().setCell(ColFileName, r, QStringLiteral("%1.mp3").arg(r));
        }
    }
    BackupGrid();
    chooseGroup(1);
    clickValues({"Solo"});
    ASSERT_TRUE(FilterActive);
    ASSERT_EQ(Column(sg(), ColRowMap), (QStringList {"2"}));
    // The rows the view gave up are held again as a catalog's rows would be: the room is the
    // bound's alone.
    WaitForFreedAside();
    StringGrid held;
    held.copyCellsFrom(*frmMain->sgtmp, CatalogColumnCount);

    testsupport::boundAddressSpace(qint64(2) << 20);
    dialogs.expectMessage(QStringLiteral("There is not enough memory to show every row. The group is still shown."),
                          Dialogs::Ok);
    chooseGroup(0);
    EXPECT_TRUE(FilterActive);
    EXPECT_EQ(frmMain->ListBoxGr->currentRow(), 1);
    EXPECT_EQ(values(), (QStringList {"Many", "Solo"}));
    EXPECT_EQ(Column(sg(), ColFileName), (QStringList {"2.mp3"}));
    EXPECT_EQ(Column(sg(), ColRowMap), (QStringList {"2"}));
    EXPECT_EQ(frmMain->sgtmp->rowCount(), count + 1);
    EXPECT_EQ(frmMain->sgtmp->cell(ColFileName, count), QStringLiteral("%1.mp3").arg(count));

    dialogs.expectMessage(QStringLiteral("There is not enough memory to show every row."), Dialogs::Ok);
    HandleDroppedFiles({QDir(testsupport::boundedChildFolder()).filePath(QStringLiteral("dropped.mp3"))});
    EXPECT_TRUE(FilterActive);
    EXPECT_EQ(Column(sg(), ColFileName), (QStringList {"2.mp3"}));
    EXPECT_EQ(frmMain->sgtmp->rowCount(), count + 1);

    testsupport::liftAddressSpaceBound();
    chooseGroup(0);
    EXPECT_FALSE(FilterActive);
    EXPECT_EQ(sg().rowCount(), count + 1);
    EXPECT_EQ(sg().cell(ColFileName, count), QStringLiteral("%1.mp3").arg(count));
}

TEST_F(Views, TheValueSearch)
{
    chooseGroup(1);
    frmMain->Edit->setText(QStringLiteral("b"));
    EXPECT_EQ(groups->searchIndex(), 1);
    EXPECT_FALSE(frmMain->Edit->property("searchMiss").toBool());
    groups->nextClick(); // no wrap to the top
    EXPECT_EQ(groups->searchIndex(), -1);
    EXPECT_TRUE(frmMain->Edit->property("searchMiss").toBool());
    groups->nextClick();
    EXPECT_EQ(groups->searchIndex(), -1);
    frmMain->Edit->setText(QStringLiteral("zz"));
    EXPECT_TRUE(frmMain->Edit->property("searchMiss").toBool());
    frmMain->Edit->clear();
    EXPECT_FALSE(frmMain->Edit->property("searchMiss").toBool());
    // Enter adds the hit to the selection and shows the view.
    frmMain->ListBox->setRowSelected(0, true);
    frmMain->Edit->setText(QStringLiteral("c"));
    groups->searchKey(Qt::Key_Return);
    EXPECT_EQ(Column(sg(), ColFileName), (QStringList {"1.mp3", "3.ogg", "4.mp3"}));
}

// The keyboard in both lists of the groups panel acts as the mouse does; the focus stays in the
// list whose current item moved.
TEST_F(Views, TheKeyboardChoosesGroupsAndValues)
{
    frmMain->resize(900, 600);
    frmMain->show();
    frmMain->activateWindow();
    QListWidget *groupList = frmMain->ListBoxGr;
    TextListBox *valueList = frmMain->ListBox;
    groupList->setFocus();
    QTest::keyClick(groupList, Qt::Key_Down);
    EXPECT_EQ(groups->groupIndex(), 1);
    EXPECT_EQ(values(), (QStringList {"A", "B", "C"}));
    EXPECT_NE(QApplication::focusWidget(), frmMain->Edit);

    QTest::keyClick(valueList, Qt::Key_Down); // the first value
    EXPECT_TRUE(FilterActive);
    EXPECT_EQ(Column(sg(), ColFileName), (QStringList {"1.mp3", "3.ogg"}));
    QTest::keyClick(valueList, Qt::Key_Down);
    EXPECT_EQ(Column(sg(), ColFileName), (QStringList {"2.flac"}));
    QTest::keyClick(valueList, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Column(sg(), ColFileName), (QStringList {"2.flac", "4.mp3"}));
    // Enter shows the view of the selection as a click does.
    BuildGroupView(sg(), *frmMain->sgtmp, {});
    QTest::keyClick(valueList, Qt::Key_Return);
    EXPECT_EQ(Column(sg(), ColFileName), (QStringList {"2.flac", "4.mp3"}));

    // Typing the start of a group's name goes there; Up to All Files shows the whole catalog.
    QTest::keyClicks(groupList, QStringLiteral("F"));
    EXPECT_EQ(groups->groupIndex(), 8);
    EXPECT_EQ(values(), (QStringList {"FLAC", "MP3", "OGG"}));
    QTest::keyClick(groupList, Qt::Key_Home);
    EXPECT_EQ(groups->groupIndex(), 0);
    EXPECT_FALSE(FilterActive);
    EXPECT_EQ(Column(sg(), ColFileName), (QStringList {"1.mp3", "2.flac", "3.ogg", "4.mp3"}));
    // Enter chooses the current group as a click does (values gathered again).
    groupList->setCurrentRow(1);
    EXPECT_EQ(groups->groupIndex(), 0) << "a change made by the program is no click";
    QTest::keyClick(groupList, Qt::Key_Enter);
    EXPECT_EQ(groups->groupIndex(), 1);
    EXPECT_EQ(values(), (QStringList {"A", "B", "C"}));
}

// A catalog just opened has nothing selected: the Export window writes every row.
TEST_F(Views, ExportRightAfterOpeningACatalogWritesEveryRow)
{
    const QString qv = dir.filePath(QStringLiteral("mine.qv"));
    dialogs.expectFiles({qv});
    ASSERT_TRUE(CatalogSaveAs());
    ASSERT_TRUE(LoadCatalog(qv));
    const QString out = dir.filePath(QStringLiteral("all.m3u"));
    bool ran = false;
    QTimer::singleShot(0, frmExport, [&] {
        ran = true;
        EXPECT_TRUE(frmExport->rbtnExportAll->isChecked());
        frmExport->edPath->setText(out);
        EXPECT_TRUE(frmExport->btnExportClick());
    });
    frmMain->mExpM3U->trigger();
    ASSERT_TRUE(ran);
    const QByteArray m3u = testsupport::readAll(out);
    for (const char *name : {"1.mp3", "2.flac", "3.ogg", "4.mp3"})
        EXPECT_TRUE(m3u.contains(name)) << name;

    // Export Selected chosen with nothing selected: said so, and nothing is written.
    const QString pls = dir.filePath(QStringLiteral("sel.pls"));
    QTimer::singleShot(0, frmExport, [&] {
        frmExport->rbtnExportSel->setChecked(true);
        frmExport->edPath->setText(pls);
        dialogs.expectMessage(QStringLiteral("No rows are selected"), Dialogs::Ok);
        EXPECT_FALSE(frmExport->btnExportClick());
        frmExport->reject();
    });
    frmMain->mExpPLS->trigger();
    EXPECT_FALSE(QFileInfo::exists(pls));
}

TEST_F(Views, ColumnChooserOkAgainstCloseAndEscape)
{
    TfrmColumns *w = frmColumns;
    w->syncTicksFromGrid();
    ASSERT_FALSE(sg().isHiddenColumn(ColRating));
    // Close forgets the changed tick.
    w->show();
    w->clb->item(ColRating)->setCheckState(Qt::Unchecked);
    w->btnCloseClick();
    EXPECT_FALSE(sg().isHiddenColumn(ColRating));
    EXPECT_EQ(w->clb->item(ColRating)->checkState(), Qt::Checked);
    // Escape likewise.
    w->show();
    w->clb->item(ColRating)->setCheckState(Qt::Unchecked);
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(sg().isHiddenColumn(ColRating));
    EXPECT_EQ(w->clb->item(ColRating)->checkState(), Qt::Checked);
    // Enter in the list applies.
    w->show();
    w->clb->item(ColRating)->setCheckState(Qt::Unchecked);
    QTest::keyClick(w->clb, Qt::Key_Return);
    EXPECT_TRUE(sg().isHiddenColumn(ColRating));
    EXPECT_FALSE(w->isVisible());
    // OK shows it again with its stars.
    sg().setCell(ColRating, 1, QStringLiteral("\r\n3"));
    w->show();
    w->clb->item(ColRating)->setCheckState(Qt::Checked);
    w->btnOKClick();
    EXPECT_FALSE(sg().isHiddenColumn(ColRating));
    EXPECT_EQ(sg().cellImage(ColRating, 1), 2);
    // Rows are more than a pixel high.
    EXPECT_GE(w->clb->visualItemRect(w->clb->item(0)).height(), w->clb->fontMetrics().height());
}

TEST_F(Views, ColourHighlightingFollowsTheSwitchAndTheViews)
{
    TfrmFilter *w = frmFilter;
    w->cbColor->setChecked(true);
    w->cbColorClick();
    const QColor mp3 = TColors::toQColor(w->shMp3->brushColor());
    const QColor fla = TColors::toQColor(w->shFla->brushColor());
    EXPECT_EQ(sg().rowColor(1), mp3);
    EXPECT_EQ(sg().rowColor(2), fla);
    // A view is coloured as it is built.
    chooseGroup(1);
    clickValues({"B"});
    EXPECT_EQ(sg().rowColor(1), fla);
    // A swatch changed in the dialog colours again.
    dialogs.expectColor(QColor(0x10, 0x20, 0x30));
    w->swatchClick(w->shFla);
    EXPECT_EQ(sg().rowColor(1), QColor(0x10, 0x20, 0x30));
    // Unticking clears every row.
    w->cbColor->setChecked(false);
    w->cbColorClick();
    EXPECT_FALSE(sg().rowColor(1).isValid());
    // With the switch off, a view stays uncoloured.
    chooseGroup(0);
    EXPECT_FALSE(sg().rowColor(2).isValid());
    // A switch ticked by the settings loading colours the catalog at the loading's end.
    w->cbColor->setChecked(true);
    ASSERT_TRUE(SettingsLoaderHooks().showRatingImages);
    SettingsLoaderHooks().showRatingImages();
    EXPECT_EQ(sg().rowColor(2), QColor(0x10, 0x20, 0x30)); // the FLAC colour chosen above
}

// A long catalog is coloured a piece at a time, the events let through between the pieces (but no
// input): the catalog counts as busy meanwhile, and the rows end as one pass colours them.
TEST_F(Views, ColourHighlightingLetsTheEventsThroughBetweenPieces)
{
    TfrmFilter *w = frmFilter;
    const int pieceRows = TfrmFilter::pieceRows;
    TfrmFilter::pieceRows = 1;
    lettingEventsThrough([&] {
        w->cbColor->setChecked(true);
        w->cbColorClick();
    });
    EXPECT_EQ(sg().rowColor(1), TColors::toQColor(w->shMp3->brushColor()));
    EXPECT_EQ(sg().rowColor(2), TColors::toQColor(w->shFla->brushColor()));
    w->cbColor->setChecked(false);
    w->cbColorClick();
    TfrmFilter::pieceRows = pieceRows;
}

TEST_F(Views, GotoCatalogRowScrollsTheRowIntoTheMiddle)
{
    frmMain->resize(900, 600);
    frmMain->show();
    StringGrid &g = sg();
    g.setRowCount(301);
    for (int r = 1; r <= 300; ++r) {
        g.setCell(ColFilePath, r, QStringLiteral("/m/"));
        g.setCell(ColFileName, r, QString::number(r) + QStringLiteral(".mp3"));
    }
    BackupGrid();
    QCoreApplication::processEvents();
    GotoCatalogRow(200, false, false);
    EXPECT_EQ(frmMain->sg->currentGridRow(), 200);
    const int top = frmMain->sg->rowAt(0) + 1; // grid row of the first shown data row
    EXPECT_LT(top, 200);
    EXPECT_GT(top, 150);
    GotoCatalogRow(301, false, false); // outside the grid: nothing
    EXPECT_EQ(frmMain->sg->currentGridRow(), 200);
    // Shown in the explorer when that page is active.
    frmMain->AdvOfficePager->setCurrentIndex(1);
    GotoCatalogRow(7, true, false);
    EXPECT_EQ(frmMain->cbAddress->currentText(), QStringLiteral("/m/"));
    ASSERT_GE(frmMain->lvExplorer->currentRow(), 0);
    EXPECT_EQ(frmMain->lvExplorer->currentItem()->text(), QStringLiteral("7.mp3"));
}

TEST_F(Views, UpdateDriveCommandsEnablesUpForSeveralDrives)
{
    frmMain->atbExpUp->setEnabled(false);
    UpdateDriveCommands();
    EXPECT_FALSE(frmMain->atbExpUp->isEnabled());
    sg().setCell(ColFilePath, 2, QStringLiteral("D:/old/"));
    UpdateDriveCommands();
    EXPECT_TRUE(frmMain->atbExpUp->isEnabled());
}

// The player popup's Find in catalog: the playing file's row becomes current, and on the explorer
// page its folder is shown with the file selected; another letter case is not found.
TEST_F(Views, PlayerFindInCatalogShowsTheFileInTheExplorer)
{
    frmMain->resize(900, 600);
    frmMain->show();
    ASSERT_TRUE(playerCore);
    StringGrid *list = playerCore->playlist();
    list->setRowCount(2);
    list->setCell(PlaylistColumn::Path, 1, QStringLiteral("/music/Jazz/4.mp3"));
    list->setCell(PlaylistColumn::Path, 0, QStringLiteral("1"));
    QAction *find = frmMain->AdvPMPlayer->findChild<QAction *>(QStringLiteral("pPlFindInCatalog"));
    ASSERT_TRUE(find);
    frmMain->AdvOfficePager->setCurrentIndex(1);
    QCoreApplication::processEvents();
    find->trigger();
    EXPECT_EQ(frmMain->sg->currentGridRow(), 4);
    EXPECT_EQ(frmMain->cbAddress->currentText(), QStringLiteral("/music/Jazz/"));
    ASSERT_NE(frmMain->lvExplorer->currentItem(), nullptr);
    EXPECT_EQ(frmMain->lvExplorer->currentItem()->text(), QStringLiteral("4.mp3"));

    // On the grid page only the grid moves.
    frmMain->AdvOfficePager->setCurrentIndex(0);
    list->setCell(PlaylistColumn::Path, 1, QStringLiteral("/music/Rock/1.mp3"));
    find->trigger();
    EXPECT_EQ(frmMain->sg->currentGridRow(), 1);
    EXPECT_EQ(frmMain->cbAddress->currentText(), QStringLiteral("/music/Jazz/"));

    list->setCell(PlaylistColumn::Path, 1, QStringLiteral("/music/rock/1.mp3"));
    dialogs.expectMessage("Not Found", Dialogs::Ok);
    find->trigger();
    EXPECT_EQ(frmMain->sg->currentGridRow(), 1);
}

// A kind of group whose values need more memory than there is (2,000 artists of 24,000 characters
// each, three times the room): the user is told, the kind chosen before stays chosen with its values,
// and a click on one of them shows its rows.
TEST_F(Views, AGroupKindWithoutMemoryEnoughForItsValuesIsToldAndKeepsTheKindBefore)
{
    if (!testsupport::inBoundedChild())
        return testsupport::runTestInBoundedChild();
    CellsChangeLocked = true;
    sg().setRowCount(1);
    sg().setRowCount(2001);
    for (int r = 1; r <= 2000; ++r) {
        testsupport::fillCellInPlace(sg(), ColArtist, r, 24000, char16_t(0x4E00 + r));
        sg().loadCell(ColFilePath, r, u"/music/Rock/");
        sg().loadCell(ColFileName, r, QStringLiteral("%1.mp3").arg(r));
        sg().loadCell(ColFileSize, r, u"1.00 MB");
    }
    CellsChangeLocked = false;
    BackupGrid();
    chooseGroup(int(CatalogGroup::Formats));
    ASSERT_EQ(values(), QStringList {QStringLiteral("MP3")});
    testsupport::boundAddressSpace(testsupport::BoundedRoom);
    {
        testsupport::GtestDialogs told;
        told.expectMessage(QStringLiteral("There is not enough memory to list the values of the group."), Dialogs::Ok);
        chooseGroup(int(CatalogGroup::Artists));
    }
    EXPECT_EQ(frmMain->ListBoxGr->currentRow(), int(CatalogGroup::Formats));
    EXPECT_EQ(groups->groupIndex(), int(CatalogGroup::Formats));
    EXPECT_EQ(values(), QStringList {QStringLiteral("MP3")});
    EXPECT_FALSE(CatalogDocument::busy());
    clickValues({QStringLiteral("MP3")});
    EXPECT_TRUE(FilterActive);
    EXPECT_EQ(sg().rowCount(), 2001);
}
