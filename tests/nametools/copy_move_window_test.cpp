/*
 * Runs the copy/move window on real files in a temporary folder, with a live main window whose
 * catalog lists them. The fixture tests write files, load them as selected catalog rows, queue the
 * dialog answers and then call startCopyMove, where true copies and false moves. Afterwards they
 * compare the files on disk with the rows in sg and in its full copy sgtmp. CatalogSaved and
 * ExplorerStale are globals, so a test sets them just before the call whose effect it checks. The
 * last test needs no window: it gives hand-built grids to MovedCatalogRows.
 */
#include "catalog/job_runner.h"
#include "catalog/progress_window.h"
#include "nametools/copy_move_job.h"
#include "nametools/copy_move_window.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "formats/catalog_columns.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_state.h"
#include "shell/main_window.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"
#include "views/duplicate_finder_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>
#include <memory>

using testsupport::readAll;
using testsupport::writeAll;

namespace {

class CopyMoveWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        main = std::make_unique<TfrmMain>();
        // The global is set before the copy/move window is built, so code reached through frmMain
        // meets this test's main window.
        frmMain = main.get();
        window = std::make_unique<TfrmCopyMove>(main.get());
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the window was built on main and goes first. The global is
        // cleared so that it does not keep pointing at a destroyed window.
        window.reset();
        main.reset();
        frmMain = nullptr;
    }
    QString path(const QString &relative) const { return dir.path() + u'/' + relative; }
    QString make(const QString &relative, const QByteArray &bytes)
    {
        const QString p = path(relative);
        // Writing a file does not create its folders, so the missing parents are made first.
        QDir().mkpath(QFileInfo(p).path());
        EXPECT_TRUE(writeAll(p, bytes));
        return p;
    }
    // The catalog holds these files (in sg and sgtmp), all selected.
    void catalogOf(const QStringList &files)
    {
        StringGrid &sg = TheCatalog()->sg();
        // Data rows start at 1, so two files need a row count of 3.
        sg.setRowCount(int(files.size()) + 1);
        for (int r = 1; r <= files.size(); ++r) {
            const QString &f = files.at(r - 1);
            // The path is cut after its last slash: "/t/m/x.mp3" becomes "/t/m/" and "x.mp3".
            // Joining both cells gives the full path again, which catalogFiles relies on.
            sg.setCell(ColFilePath, r, f.left(f.lastIndexOf(u'/') + 1));
            sg.setCell(ColFileName, r, f.mid(f.lastIndexOf(u'/') + 1));
        }
        // Must come after the cells are filled, since sgtmp takes its rows from sg here.
        TheCatalog()->backupGrid();
        // x is the column and y the row. QRect built from two points includes both corners, so
        // rows 1 to files.size() are selected.
        main->sg->selectRect(QRect(QPoint(0, 1), QPoint(3, int(files.size()))));
    }
    QStringList catalogFiles() const
    {
        QStringList out;
        const StringGrid &sg = TheCatalog()->sg();
        for (int r = 1; r < sg.rowCount(); ++r)
            out << sg.cell(ColFilePath, r) + sg.cell(ColFileName, r);
        return out;
    }

    // Declared ahead of main and window, so it is in force before SetUp builds them and until they
    // are gone.
    testsupport::ScopedXdgHome home;
    testsupport::GtestDialogs dialogs;
    QTemporaryDir dir;
    std::unique_ptr<TfrmMain> main;
    std::unique_ptr<TfrmCopyMove> window;
};

} // namespace

TEST_F(CopyMoveWindowTest, ComponentsAndButtonsFollowTheDestination)
{
    for (const char *name : {"lblCaption", "lblCaptionExt", "lblCSource", "edSource", "lblCDest", "edDest", "btnBrowse",
                             "cbFolderHierarchy", "btnCopy", "btnMove", "btnCancel"})
        EXPECT_NE(window->findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(window->size(), QSize(392, 268));
    EXPECT_FALSE(window->edSource->isEnabled());
    EXPECT_TRUE(window->cbFolderHierarchy->isChecked());
    EXPECT_EQ(window->cbFolderHierarchy->text(), "Keep folder hierarchy ");
    // The field is emptied explicitly, so the check does not depend on the text the window opens
    // with.
    window->edDest->setText(QString());
    EXPECT_FALSE(window->btnCopy->isEnabled());
    EXPECT_FALSE(window->btnMove->isEnabled());
    window->edDest->setText("/");
    EXPECT_TRUE(window->btnCopy->isEnabled());
    EXPECT_TRUE(window->btnMove->isEnabled());
}

TEST_F(CopyMoveWindowTest, BrowseAddsTheClosingSlash)
{
    dialogs.expectFiles({path("out")});
    window->btnBrowse->click();
    EXPECT_EQ(window->edDest->text(), path("out") + u'/');
    // An empty answer, as from a cancelled dialog, must leave the destination chosen before.
    dialogs.expectFiles({});
    window->btnBrowse->click();
    EXPECT_EQ(window->edDest->text(), path("out") + u'/');
}

TEST_F(CopyMoveWindowTest, MissingDestinationIsAskedForAgainUntilNo)
{
    const QString a = make("music/a.mp3", "a");
    catalogOf({a});
    // A plain file stands where a parent folder is needed, so creating blocker/out fails. Each Yes
    // therefore leads back to the question, and only No ends the loop with false.
    make("blocker", "a file");
    window->edDest->setText(path("blocker/out"));
    const QString question = "The specified folder does not exist. Do you want to create it?";
    dialogs.expectMessage(question, Dialogs::Yes);
    dialogs.expectMessage(question, Dialogs::Yes);
    dialogs.expectMessage(question, Dialogs::No);
    EXPECT_FALSE(window->startCopyMove(true));
    EXPECT_EQ(dialogs.messages().first().caption, "Copy / Move Files");

    // Yes makes the folder, and the copy follows.
    window->edDest->setText(path("new/out"));
    dialogs.expectMessage(question, Dialogs::Yes);
    EXPECT_TRUE(window->startCopyMove(true));
    // A single file keeps its whole path.
    EXPECT_EQ(readAll(path("new/out") + a), "a");
    // A copy leaves the row on the source file; only a move rewrites or removes rows.
    EXPECT_EQ(catalogFiles(), QStringList {a});
}

TEST_F(CopyMoveWindowTest, FlatMoveRemovesOnlyTheRowsOfMovedFiles)
{
    const QString moved = make("m/A/x.mp3", "x"), kept = make("m/B/y.mp3", "y");
    const QString missing = path("m/C/gone.mp3");
    // A file of the same name already in the target brings up the overwrite question for y.mp3,
    // answered No below.
    make("out/y.mp3", "old");
    // Row 3 names a file that was never created, and rows 1 and 4 name the same one. Moving x.mp3
    // once must drop both of its rows, leaving rows 2 and 3.
    catalogOf({moved, kept, missing, moved});
    window->edDest->setText(path("out"));
    window->cbFolderHierarchy->setChecked(false);
    // Starts as true so that the false at the end can only come from the move.
    CatalogSaved = true;
    dialogs.expectMessage("Overwrite it?", Dialogs::No);
    EXPECT_TRUE(window->startCopyMove(false));
    EXPECT_EQ(readAll(path("out/x.mp3")), "x");
    EXPECT_EQ(readAll(path("out/y.mp3")), "old");
    EXPECT_EQ(readAll(kept), "y");
    EXPECT_EQ(catalogFiles(), (QStringList {kept, missing}));
    // The full copy loses the same rows: two files plus row 0 make 3.
    EXPECT_EQ(TheCatalog()->sgtmp().rowCount(), 3);
    EXPECT_FALSE(CatalogSaved);
}

// The rows follow the files to their new folders (a file not moved keeps its row as it was).
TEST_F(CopyMoveWindowTest, MoveKeepingFoldersFollowsTheFilesAndMarksTheExplorer)
{
    const QString a = make("m/A/x.mp3", "x"), b = make("m/B/y.mp3", "y");
    const QString missing = path("m/C/gone.mp3");
    catalogOf({a, b, missing});
    // The marks are read before the move, to show later that it left them alone.
    QStringList marks;
    for (int r = 1; r <= 3; ++r)
        marks << TheCatalog()->sg().cell(ColEditedMark, r);
    // The folder exists beforehand, so no question about creating it is expected.
    QDir().mkpath(path("out"));
    window->edDest->setText(path("out/"));
    ExplorerStale = false;
    CatalogSaved = true;
    EXPECT_TRUE(window->startCopyMove(false));
    EXPECT_EQ(readAll(path("out/A/x.mp3")), "x");
    EXPECT_EQ(readAll(path("out/B/y.mp3")), "y");
    EXPECT_FALSE(QFileInfo::exists(a));
    // Of m/A/x.mp3 only A/x.mp3 is carried over, m being the folder all three listed files lie
    // under.
    const QStringList now {path("out/A/x.mp3"), path("out/B/y.mp3"), missing};
    EXPECT_EQ(catalogFiles(), now);
    const StringGrid &full = TheCatalog()->sgtmp();
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(full.cell(ColFilePath, r) + full.cell(ColFileName, r), now[r - 1]);
        EXPECT_EQ(TheCatalog()->sg().cell(ColEditedMark, r), marks[r - 1]); // the move marks no row
    }
    EXPECT_FALSE(CatalogSaved);
    EXPECT_TRUE(ExplorerStale);
}

TEST_F(CopyMoveWindowTest, WithTheDuplicateFinderOpenTheCatalogIsUntouched)
{
    const QString a = make("m/x.mp3", "x");
    catalogOf({a});
    frmDupFinder = new TfrmDupFinder(main.get());
    frmDupFinder->show();
    // The selection source is shared by the whole program, so it is kept here and put back after
    // the call for later tests.
    auto saved = copyMoveSelectionSource();
    copyMoveSelectionSource() = [a] {
        CopyMoveSelection s;
        s.from = CopyMoveSelection::From::DuplicateFinder;
        s.paths = {a};
        // -1 means that the path has no catalog row.
        s.rows = {-1};
        return s;
    };
    QDir().mkpath(path("out"));
    window->edDest->setText(path("out"));
    window->cbFolderHierarchy->setChecked(false);
    ExplorerStale = false;
    EXPECT_TRUE(window->startCopyMove(false));
    copyMoveSelectionSource() = saved;
    // The finder was built on main, so it goes before TearDown destroys main, and its global is
    // cleared with it.
    delete frmDupFinder;
    frmDupFinder = nullptr;
    EXPECT_EQ(readAll(path("out/x.mp3")), "x");
    // The file has moved on disk, yet the row keeps the old path.
    EXPECT_EQ(catalogFiles(), QStringList {a});
    EXPECT_FALSE(ExplorerStale);
}

TEST_F(CopyMoveWindowTest, RelativeDestinationIsRefused)
{
    window->edDest->setText("music/out");
    dialogs.expectMessage("full folder path", Dialogs::Ok);
    EXPECT_FALSE(window->startCopyMove(true));
}

TEST(MovedCatalogRows, FoundAgainThroughTheirRememberedRows)
{
    // sgtmp holds /f/0.mp3 ... /f/4.mp3; a group view shows sgtmp rows 2, 4 and 5.
    StringGrid sg, sgtmp;
    sgtmp.setColCount(CatalogColumnCount);
    sgtmp.setRowCount(6);
    for (int r = 1; r <= 5; ++r) {
        sgtmp.setCell(ColFilePath, r, QStringLiteral("/f/"));
        sgtmp.setCell(ColFileName, r, QStringLiteral("%1.mp3").arg(r - 1));
    }
    sg.setColCount(CatalogColumnCount);
    sg.setRowCount(4);
    const int shown[] = {2, 4, 5};
    for (int i = 0; i < 3; ++i) {
        sg.setRowCells(i + 1, sgtmp.rowCells(shown[i], CatalogColumnCount));
        // Each view row remembers its sgtmp row as text: 1 holds "2", 2 holds "4" and 3 holds "5".
        sg.setCell(ColRowMap, i + 1, QString::number(shown[i]));
    }
    CopyMoveSelection explorer;
    explorer.from = CopyMoveSelection::From::Explorer;
    explorer.paths = {"/f/1.mp3", "/f/3.mp3", "/f/4.mp3"};
    explorer.rows = {2, 4, 5}; // rows of the full copy
    // The moved paths have sgtmp rows 2 and 5, which the remembered numbers turn into view rows 1
    // and 3.
    EXPECT_EQ(MovedCatalogRows(explorer, {"/f/1.mp3", "/f/4.mp3"}, sg, sgtmp, true), (QVector<int> {1, 3}));

    CopyMoveSelection grid;
    grid.from = CopyMoveSelection::From::CatalogGrid;
    grid.paths = {"/f/1.mp3", "/f/3.mp3"};
    grid.rows = {1, 2}; // rows of the view
    // Rows from the catalog grid are view rows already: /f/3.mp3 is the second path, so its row 2
    // is returned unmapped.
    EXPECT_EQ(MovedCatalogRows(grid, {"/f/3.mp3"}, sg, sgtmp, true), QVector<int> {2});

    // Same paths and rows as before; only the origin differs, and that alone must give an empty
    // result.
    CopyMoveSelection dup = grid;
    dup.from = CopyMoveSelection::From::DuplicateFinder;
    EXPECT_TRUE(MovedCatalogRows(dup, {"/f/3.mp3"}, sg, sgtmp, true).isEmpty());
}
