/*
 * Drives the window that builds new file names from tags, along with the jobs that fill, extend
 * and shorten its two lists. The names grid and the tag grid run in parallel: row 0 is the header,
 * and row r of one belongs to row r of the other, so the tests check that both change together.
 * Window tests put rows in with load(), set a template, run Preview and then Rename against a set
 * of paths held in memory. Job tests either call the loading function with their own catalog grids
 * or set ProcessParam and tick the job runner. Runner, hooks and form pointers are global, so what
 * a test installs there has to be taken out again before the objects behind it go.
 */
#include "catalog/job_runner.h"
#include "catalog/progress_window.h"
#include "catalog/process_param.h"
#include "nametools/name_validation.h"
#include "nametools/tag_to_filename_jobs.h"
#include "nametools/tag_to_filename_window.h"
#include "platform/string_grid.h"
#include "platform/grid_search_footer.h"
#include "platform/string_grid_view.h"
#include "settings/setting_binding.h"
#include "formats/catalog_columns.h"
#include "document/catalog_document.h"
#include "document/catalog_hooks.h"
#include "document/catalog_state.h"
#include "support/bounded_child.h"
#include "support/cancel_at_pump.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"
#include "tageditor/track_numbering_window.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "grid_cells.h"
#include "quiet_progress_ui.h"

namespace {

QString fixture(const char *name)
{
    return testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/") + QString::fromLatin1(name));
}

// Preview and Rename see no disk here: the three file system calls work on the set of paths in
// files, so a test can make a name taken by inserting a path. The jobs that read tags do not go
// through that set and need real files in a temporary folder.
class TagToFileNameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The runner, ProcessParam and ProgressCancelled are shared by the whole process, so what
        // an earlier test left is reset before the window is made. The empty pump keeps events
        // from running in the middle of a job unless a test installs a pump of its own.
        JobRunner::instance().setUi(&ui);
        JobRunner::instance().setPump([] {});
        ProcessParam = StructProcessParam();
        ProgressCancelled = false;
        window = new TfrmTagFName;
        frmTagFName = window;
        // Paths are compared character by character, so "/m/a.mp3" and "/m/A.mp3" are two files
        // here, whatever the platform.
        fs.exists = [this](const QString &p) { return files.contains(p); };
        fs.sameFile = [](const QString &a, const QString &b) { return a == b; };
        // Reports success without looking whether the old path is there or the new one is free. A
        // rename onto a taken name would therefore go unnoticed here, and the tests rely on the
        // row statuses to show that the window held it back.
        fs.rename = [this](const QString &from, const QString &to) {
            files.remove(from);
            files.insert(to);
            return FileResult::success();
        };
        // The functions capture the fixture, so the window must be deleted while the fixture still
        // exists; TearDown does that.
        window->fileSystem = fs;
    }
    void TearDown() override
    {
        // The global pointer is cleared first so that it does not name a deleted window. The
        // runner lets go of ui last, while that member still exists; otherwise the singleton would
        // carry its address into the next test.
        frmTagFName = nullptr;
        delete window;
        JobRunner::instance().setUi(nullptr);
        JobRunner::instance().setPump({});
    }

    // Rows of (folder, old name, artist, title) in the window.
    void load(const QList<QStringList> &rows)
    {
        // Data starts at row 1, so n rows need n + 1 grid rows. The folder must end in a slash,
        // because folder and name are simply joined to make the path put into files. QList::value
        // gives an empty string past the end, so a row may leave out artist and title.
        StringGrid &n = window->names();
        StringGrid &t = window->tags();
        n.setRowCount(rows.size() + 1);
        t.setRowCount(rows.size() + 1);
        for (int i = 0; i < rows.size(); ++i) {
            n.setCell(RenameCol::Path, i + 1, rows[i][0]);
            n.setCell(RenameCol::OldName, i + 1, rows[i][1]);
            t.setCell(0, i + 1, rows[i].value(2));
            t.setCell(1, i + 1, rows[i].value(3));
            files.insert(rows[i][0] + rows[i][1]);
        }
    }
    QStringList column(int col) const
    {
        // Starts below the header. A window without files still has one blank row, which comes out
        // as a list of one empty string and not as an empty list.
        QStringList s;
        for (int r = 1; r < window->names().rowCount(); ++r)
            s << window->names().cell(col, r);
        return s;
    }
    void runJob(qint16 code, qint16 source = 0)
    {
        // One tick runs the job to its end, so a test can check the grids right after the call.
        // The code and the source travel in the global ProcessParam; any file list has to be put
        // there before this is called.
        ProcessParam.ProgressJob = code;
        ProcessParam.ProgressJobSource = source;
        JobRunner::instance().runTick();
    }

    QuietUi ui;
    TfrmTagFName *window = nullptr;
    QSet<QString> files;
    RenameFileSystem fs;
};

// A catalog of three files in two folders, with values in every column the jobs copy.
struct SmallCatalog {
    // Both grids get the same rows, so row r is the same file in either until a test rearranges
    // one. The text cells spell out their own column and row: "c11r2" found in the tag grid proves
    // that the value came from column 11 of row 2. The path, name, duration and size cells are set
    // after that loop, so they hold whichever columns it has covered.
    StringGrid sg, sgtmp;
    SmallCatalog()
    {
        for (StringGrid *g : {&sg, &sgtmp}) {
            g->setColCount(CatalogColumnCount);
            g->setRowCount(4);
            for (int r = 1; r <= 3; ++r) {
                for (int c = ColArtist; c <= ColEncodedBy; ++c)
                    g->setCell(c, r, QStringLiteral("c%1r%2").arg(c).arg(r));
                g->setCell(ColFilePath, r, r == 3 ? QStringLiteral("/b/") : QStringLiteral("/a/"));
                g->setCell(ColFileName, r, QStringLiteral("f%1.mp3").arg(r));
                g->setCell(ColDuration, r, QStringLiteral("1:0%1").arg(r));
                g->setCell(ColFileSize, r, QStringLiteral("1.50 MB"));
                g->setCell(ColBitrate, r, QStringLiteral("128"));
                g->setCell(ColFrequency, r, QStringLiteral("44100"));
            }
        }
    }
};

} // namespace

// One taken name among three must not hold up the others. The first two rows share the base name
// "Art - One" but keep their own extensions, so they do not clash; the third would become "Art -
// Two.mp3", which is put into files beforehand.
TEST_F(TagToFileNameTest, PreviewChecksAndColoursEveryRowAndEnablesRename)
{
    load({{"/m/", "a.mp3", "Art", "One"}, {"/m/", "b.flac", "Art", "One"}, {"/m/", "c.mp3", " Art ", "Two"}});
    files.insert(QStringLiteral("/m/Art - Two.mp3"));
    window->Edit->setEditText(QStringLiteral("%ARTIST - %TITLE"));
    window->mPreViewClick();
    EXPECT_EQ(column(RenameCol::NewName), (QStringList {"Art - One.mp3", "Art - One.flac", "Art - Two.mp3"}));
    // The trimmed value stays in the tag grid.
    EXPECT_EQ(window->tags().cell(0, 3), QStringLiteral("Art"));
    EXPECT_EQ(column(RenameCol::Status), (QStringList {"OK", "OK", "File Already Exist"}));
    // Two rows that can be renamed are enough to enable the command, although the third cannot.
    EXPECT_TRUE(window->btnRename->isEnabled());
    EXPECT_TRUE(window->mRename->isEnabled());
    EXPECT_TRUE(window->btnRename->font().bold());
    EXPECT_TRUE(window->names().rowColor(1).isValid());
    EXPECT_NE(window->names().rowColor(1), window->names().rowColor(3));

    window->mRenameClick();
    EXPECT_EQ(column(RenameCol::Status), (QStringList {"Renamed", "Renamed", "File Already Exist"}));
    EXPECT_TRUE(files.contains(QStringLiteral("/m/Art - One.flac")));
    // A renamed row takes its new name as the old one, so the row goes on describing the file
    // under its present name. The row that was held back keeps "c.mp3".
    EXPECT_EQ(column(RenameCol::OldName), (QStringList {"Art - One.mp3", "Art - One.flac", "c.mp3"}));
}

// A Preview that runs long lets the events through and, once it has run a while, shows the progress
// window with a bar and Cancel; Cancel, while the names are checked or while they are written, leaves
// both grids and the Rename command as they were before the Preview (here, those of an earlier
// Preview). One that ends before then shows no window.
TEST_F(TagToFileNameTest, ALongPreviewShowsItsProgressAndCancelLeavesBothGridsAsTheyWere)
{
    TfrmProgress progressWindow;
    frmProgress = &progressWindow;
    QList<QStringList> rows;
    // The doubled blank inside " Art  1 " matters as well as the outer ones: grid row 2 is made
    // with i = 1, and the last case expects Preview to turn its artist into "Art 1".
    for (int i = 0; i < 40; ++i)
        rows << QStringList {"/m/", QStringLiteral("%1.mp3").arg(i), QStringLiteral(" Art  %1 ").arg(i % 4), "One"};
    load(rows);
    window->Edit->setEditText(QStringLiteral("%TITLE %#[1,1,1]"));
    window->mPreViewClick();
    ASSERT_TRUE(window->btnRename->isEnabled());
    // Another template than the first Preview's, so a cancelled run that left some of its own
    // names behind would differ from the snapshot.
    window->Edit->setEditText(QStringLiteral("%ARTIST - %TITLE"));
    const struct {
        int msPerReading; // of the Preview's clock, each time it is read
        int cancelAtBar;  // Cancel pressed once the bar has come this far; -1: the window never shows
    } cases[] = {{1000, 0}, {1000, 80}, {1, -1}};
    // The first two cases advance the clock a second at each reading, so the progress window comes
    // up; Cancel is pressed as soon as it shows, then again in a new run once the bar is at 80 or
    // more. The last case advances it by 1 ms, too little for the window to appear before the
    // Preview ends.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cancelAtBar);
        // Taken anew for each case, colours included, so a cancelled Preview has to bring back the
        // row colours as well as the text.
        const QStringList names = GridCellsAndColours(window->names()), tags = GridCellsAndColours(window->tags());
        qint64 now = 0;
        // With pieces of 1 the Preview pauses for events far more often than with RowsPerPiece,
        // which gives the timer below its chances even with 40 rows. The false clock makes elapsed
        // time depend on the number of readings and not on the speed of the machine.
        window->setPreviewPieces(1, [&now, &c] { return now += c.msPerReading; });
        bool shown = false, cancelled = false;
        int pumps = 0;
        QString caption;
        QTimer watch;
        // mPreViewClick returns only when the Preview is over, so Cancel has to be pressed from
        // inside it. A timer of interval 0 fires whenever the event loop gets a turn; its count
        // thus shows that the Preview let events through.
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            ++pumps;
            if (!progressWindow.isVisible())
                return;
            shown = true;
            caption = progressWindow.caption();
            // The button is clicked once per run, and only while it is enabled, so the test
            // presses Cancel no differently than a user could.
            if (!cancelled && progressWindow.barPosition() >= c.cancelAtBar && progressWindow.btnCancel->isEnabled()) {
                cancelled = true;
                progressWindow.btnCancel->click();
            }
        });
        watch.start();
        window->mPreViewClick();
        watch.stop();
        EXPECT_GT(pumps, 0);
        EXPECT_EQ(shown, c.cancelAtBar >= 0);
        EXPECT_EQ(cancelled, c.cancelAtBar >= 0);
        EXPECT_FALSE(progressWindow.isVisible());
        // A flag left set would cancel the next piece of work before it began.
        EXPECT_FALSE(ProgressCancelled);
        if (c.cancelAtBar >= 0) {
            EXPECT_EQ(caption, QStringLiteral("Checking the new names..."));
            EXPECT_EQ(GridCellsAndColours(window->names()), names);
            EXPECT_EQ(GridCellsAndColours(window->tags()), tags);
            EXPECT_TRUE(window->btnRename->isEnabled());
        } else {
            EXPECT_EQ(window->names().cell(RenameCol::NewName, 2), QStringLiteral("Art 1 - One.mp3"));
            EXPECT_EQ(window->tags().cell(0, 2), QStringLiteral("Art 1"));
        }
    }
    // The clock refers to variables of the loop, which no longer exist here, so it must be
    // replaced before the window reads the time again.
    window->setPreviewPieces(StringGrid::RowsPerPiece, nullptr);
    frmProgress = nullptr;
}

TEST_F(TagToFileNameTest, RenameTakesCancelAfterTheFileInHandAndSaysHowManyWereRenamed)
{
    // Cancel pressed while the first of three files is renamed: the other two keep their names and
    // stay to be renamed, and the window says how many of the three were renamed. The next Rename
    // renames them.
    load({{"/m/", "a.mp3", "Art", "One"}, {"/m/", "b.mp3", "Art", "Two"}, {"/m/", "c.mp3", "Art", "Three"}});
    window->Edit->setEditText(QStringLiteral("%ARTIST - %TITLE"));
    window->mPreViewClick();
    ASSERT_EQ(column(RenameCol::Status), (QStringList {"OK", "OK", "OK"}));
    {
        // The block ends the cancelling before the second Rename, which has to run through. Pump 1
        // falls while the first file is in hand: that file is finished, and the two rows behind it
        // stay "OK".
        const testsupport::CancelAtPump cancel(1);
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage("Renaming was cancelled: 1 of 3 files were renamed, the others were not.", Dialogs::Ok);
        window->mRenameClick();
    }
    EXPECT_EQ(column(RenameCol::Status), (QStringList {"Renamed", "OK", "OK"}));
    EXPECT_TRUE(files.contains(QStringLiteral("/m/b.mp3")));
    {
        testsupport::GtestDialogs dialogs;
        // Takes up the rows still marked "OK"; the first, already "Renamed", is left as it is.
        window->mRenameClick();
    }
    EXPECT_EQ(column(RenameCol::Status), (QStringList {"Renamed", "Renamed", "Renamed"}));
    EXPECT_TRUE(files.contains(QStringLiteral("/m/Art - Three.mp3")));
}

TEST_F(TagToFileNameTest, WithoutAutomaticTrimmingValuesKeepTheirBlanks)
{
    load({{"/m/", "a.mp3", " A ", "T"}});
    window->mDelSpacesAuto->setChecked(false);
    window->Edit->setEditText(QStringLiteral("%ARTIST"));
    window->mPreViewClick();
    EXPECT_EQ(window->names().cell(RenameCol::NewName, 1), QStringLiteral(" A .mp3"));
}

TEST_F(TagToFileNameTest, DeleteKeyEmptiesNewNamesAndChecksThoseRowsAgain)
{
    load({{"/m/", "1.mp3", "A", "1"},
          {"/m/", "2.mp3", "A", "2"},
          {"/m/", "3.mp3", "A", "3"},
          {"/m/", "4.mp3", "A", "4"},
          {"/m/", "5.mp3", "A", "5"}});
    window->Edit->setEditText(QStringLiteral("%TITLE x"));
    window->mPreViewClick();
    ASSERT_EQ(column(RenameCol::Status), (QStringList {"OK", "OK", "OK", "OK", "OK"}));
    window->show();
    // The points are column and row, and both corners belong to the selection: columns 0 to 3 of
    // rows 3, 4 and 5.
    TfrmTagFName::selectRect(window->sg, QRect(QPoint(0, 3), QPoint(3, 5)));
    window->setFocusedGrid(window->sg);
    QTest::keyClick(window->sg, Qt::Key_Delete);
    EXPECT_EQ(column(RenameCol::NewName), (QStringList {"1 x.mp3", "2 x.mp3", "", "", ""}));
    // The last of several equal names does not count as a repeat. Rows 3 and 4 each have another
    // empty name below them in the same folder and become "Repeating"; row 5 has none below it,
    // gets past that check and is refused for being empty.
    EXPECT_EQ(column(RenameCol::Status), (QStringList {"OK", "OK", "Repeating", "Repeating", "Invalid Name"}));
    // The file columns keep their text.
    EXPECT_EQ(window->names().cell(RenameCol::OldName, 4), QStringLiteral("4.mp3"));
    // A single-row selection over other columns empties nothing.
    TfrmTagFName::selectRect(window->sg, QRect(QPoint(0, 1), QPoint(2, 1)));
    QTest::keyClick(window->sg, Qt::Key_Delete);
    EXPECT_EQ(window->names().cell(RenameCol::NewName, 1), QStringLiteral("1 x.mp3"));
    window->hide();
}

TEST_F(TagToFileNameTest, PasteChangesNewNamesOnlyAndChecksAgain)
{
    load({{"/m/", "1.mp3"}, {"/m/", "2.mp3"}});
    // The selected cell lies in the folder column, yet the two clipboard lines go to the new names
    // from that row down. The line break at the end of the text starts no third row. As with
    // Delete, the upper of the two equal names is the "Repeating" one.
    TfrmTagFName::selectRect(window->sg, QRect(QPoint(0, 1), QPoint(0, 1)));
    window->setFocusedGrid(window->sg);
    QApplication::clipboard()->setText(QStringLiteral("x.mp3\r\nx.mp3\r\n"));
    window->mPasteClick();
    EXPECT_EQ(column(RenameCol::Path), (QStringList {"/m/", "/m/"}));
    EXPECT_EQ(column(RenameCol::NewName), (QStringList {"x.mp3", "x.mp3"}));
    EXPECT_EQ(column(RenameCol::Status), (QStringList {"Repeating", "OK"}));
}

TEST_F(TagToFileNameTest, HandEditGivesItsOwnStatus)
{
    load({{"/m/", "1.mp3"}, {"/m/", "2.mp3"}});
    window->names().setCell(RenameCol::NewName, 1, QStringLiteral("same.mp3"));
    window->names().setCell(RenameCol::NewName, 2, QStringLiteral("same.mp3"));
    // The cells are written directly, so the test has to supply what an edit in the grid would
    // have left: the name from before it, here one that differs from both names tried.
    window->NameBeforeEdit = QStringLiteral("old.mp3");
    // The check after a hand edit also looks upwards: row 2 is "Repeating" because of row 1,
    // whereas the check of the whole list would pass the last of two equal names. A name of its
    // own is marked "By Hand" and not "OK".
    window->sgEditingDone(2);
    EXPECT_EQ(window->names().cell(RenameCol::Status, 2), QStringLiteral("Repeating"));
    window->names().setCell(RenameCol::NewName, 2, QStringLiteral("mine.mp3"));
    window->sgEditingDone(2);
    EXPECT_EQ(window->names().cell(RenameCol::Status, 2), QStringLiteral("By Hand"));
}

TEST_F(TagToFileNameTest, GridsFollowTheLoadedShowPathAndShowTags)
{
    ASSERT_FALSE(window->names().isHiddenColumn(RenameCol::Path));
    // Sets the menu items by form and control name, as loaded settings do. The check boxes and the
    // grids have to follow the items, and further down the item and the grid have to follow the
    // check box, so neither control may be changed without the other.
    SetControlChecked(QStringLiteral("frmTagFName"), QStringLiteral("mShowPath"), false);
    SetControlChecked(QStringLiteral("frmTagFName"), QStringLiteral("mShowTags"), true);
    EXPECT_TRUE(window->names().isHiddenColumn(RenameCol::Path));
    EXPECT_FALSE(window->cbShowFilePath->isChecked());
    EXPECT_TRUE(window->cbShowTags->isChecked());
    // isHidden is asked because the window itself is not shown: isVisible would be false for its
    // children whatever the setting.
    EXPECT_FALSE(window->sgTmp->isHidden());
    window->cbShowFilePath->setChecked(true);
    EXPECT_TRUE(window->mShowPath->isChecked());
    EXPECT_FALSE(window->names().isHiddenColumn(RenameCol::Path));
}

// Service > Search Footer (Ctrl+F) shows and hides the footer of the grid that has the focus; the
// item follows the footer as the menu opens.
TEST_F(TagToFileNameTest, SearchFooterOnTheFocusedGrid)
{
    ASSERT_TRUE(window->mFind);
    EXPECT_TRUE(window->mFind->isCheckable());
    EXPECT_EQ(window->mFind->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    window->mFind->trigger();
    ASSERT_TRUE(window->sg->existingSearchFooter());
    EXPECT_FALSE(window->sg->existingSearchFooter()->isHidden());
    window->mFind->trigger();
    EXPECT_TRUE(window->sg->existingSearchFooter()->isHidden());
    // The tag grid, once it had the focus.
    window->mShowTags->setChecked(true);
    // A window that is not shown gets no keyboard focus, so the event is sent by hand to make the
    // tag grid the focused one.
    QFocusEvent focus(QEvent::FocusIn);
    QApplication::sendEvent(window->sgTmp, &focus);
    window->mFind->trigger();
    ASSERT_TRUE(window->sgTmp->existingSearchFooter());
    EXPECT_FALSE(window->sgTmp->existingSearchFooter()->isHidden());
    // Puts the item out of step with the footer, which stays open: setChecked does not emit
    // triggered. Opening the menu must then set the item right again.
    window->mFind->setChecked(false);
    QMenu *service = window->findChild<QMenu *>(QStringLiteral("mService"));
    ASSERT_TRUE(service);
    Q_EMIT service->aboutToShow();
    EXPECT_TRUE(window->mFind->isChecked());
}

TEST_F(TagToFileNameTest, PlaceholderLabelsAndTemplateButtons)
{
    window->Edit->setEditText(QStringLiteral("%ARTIST"));
    // The caret is put at the end because the label inserts its placeholder there, with " - "
    // between it and the text before.
    window->Edit->lineEdit()->end(false);
    QTest::mouseClick(window->lblTitle, Qt::LeftButton);
    EXPECT_EQ(window->Edit->currentText(), QStringLiteral("%ARTIST - %TITLE"));
    window->btnAddTemplateClick();
    window->Edit->setEditText(QStringLiteral("%artist - %title"));
    // Templates that differ only in letter case count as one, so the list stays at one entry.
    window->btnAddTemplateClick();
    EXPECT_EQ(window->Edit->count(), 1);
    window->Edit->setEditText(QStringLiteral("%YEAR"));
    window->btnAddTemplateClick();
    window->Edit->setEditText(QStringLiteral("%ARTIST - %TITLE"));
    // Removes the template that stands in the edit field; of the two in the list, "%YEAR" remains
    // and is shown.
    window->btnDelTemplateClick();
    EXPECT_EQ(window->Edit->count(), 1);
    EXPECT_EQ(window->Edit->currentText(), QStringLiteral("%YEAR"));
    // ID3v1 alone holds no composer.
    window->mReadID3v1->setChecked(true);
    EXPECT_FALSE(window->lblComposer->isEnabled());
    // The menu item for one reading and the check box for the other work on the same choice:
    // picking ID3v2 here undoes the ID3v1 picked above, and the composer can be used again.
    window->cbReadID3v2->setChecked(true);
    EXPECT_TRUE(window->lblComposer->isEnabled());
}

TEST_F(TagToFileNameTest, LetterCaseOfNamesFollowsIncludeExtension)
{
    load({{"/m/", "a.mp3", "Art", "One"}});
    window->names().setCell(RenameCol::NewName, 1, QStringLiteral("abc def.mp3"));
    TfrmTagFName::selectRect(window->sg, QRect(QPoint(1, 1), QPoint(1, 1)));
    window->setFocusedGrid(window->sg);
    // Without the extension option the part after the dot keeps its case, giving "ABC DEF.mp3".
    // With it, the first-word rule treats the extension separately, which is why the next result
    // ends in ".Mp3". The command also checks the row again, so a status appears without a
    // Preview.
    window->CaseCommand(NameCase::Upper);
    EXPECT_EQ(window->names().cell(RenameCol::NewName, 1), QStringLiteral("ABC DEF.mp3"));
    EXPECT_EQ(window->names().cell(RenameCol::Status, 1), QStringLiteral("OK"));
    window->mApplyToExt->setChecked(true);
    window->CaseCommand(NameCase::FirstWord);
    EXPECT_EQ(window->names().cell(RenameCol::NewName, 1), QStringLiteral("Abc def.Mp3"));
    // lower case acts on the tag grid unless the new names are selected.
    TfrmTagFName::selectRect(window->sg, QRect(QPoint(2, 1), QPoint(3, 1)));
    TfrmTagFName::selectRect(window->sgTmp, QRect(QPoint(0, 1), QPoint(1, 1)));
    window->setFocusedGrid(window->sg);
    window->CaseCommand(NameCase::Lower);
    EXPECT_EQ(window->names().cell(RenameCol::NewName, 1), QStringLiteral("Abc def.Mp3"));
    EXPECT_EQ(window->tags().cell(0, 1), QStringLiteral("art"));
}

TEST_F(TagToFileNameTest, ClosingEmptiesBothGrids)
{
    load({{"/m/", "a.mp3", "Art", "One"}});
    window->mPreViewClick();
    // Qt sends a hide event only to a window that was shown, so show() has to come first.
    // Afterwards the grids hold the header and one blank row, hence a row count of 2.
    window->show();
    window->hide();
    EXPECT_EQ(window->names().rowCount(), 2);
    EXPECT_TRUE(window->names().isCellEmpty(RenameCol::NewName, 1));
    EXPECT_TRUE(window->names().isCellEmpty(RenameCol::Status, 1));
    EXPECT_TRUE(window->tags().isCellEmpty(0, 1));
    EXPECT_FALSE(window->btnRename->isEnabled());
}

// ---------------------------------------------------------------- jobs

TEST_F(TagToFileNameTest, Job12CopiesTheCatalogWithoutReading)
{
    SmallCatalog cat;
    // The empty last argument asks for no reading of the files, so the values can come only from
    // the catalog; its made-up paths need not exist. The catalog row is noted beside each name,
    // and the new names start out empty.
    RunLoadTagToFileName(JobRunner::instance(), window->names(), window->tags(), cat.sg, cat.sgtmp, false,
                         CatalogSelectionEntries(cat.sg, 2, 3), {});
    EXPECT_EQ(column(RenameCol::Path), (QStringList {"/a/", "/b/"}));
    EXPECT_EQ(column(RenameCol::OldName), (QStringList {"f2.mp3", "f3.mp3"}));
    EXPECT_EQ(column(RenameCol::CatalogRow), (QStringList {"2", "3"}));
    EXPECT_EQ(column(RenameCol::NewName), (QStringList {"", ""}));
    EXPECT_EQ(window->tags().cell(11, 1), QStringLiteral("c11r2"));
    EXPECT_EQ(window->tags().cell(12, 2), QStringLiteral("1:03"));
    EXPECT_EQ(window->tags().cell(13, 2), QStringLiteral("1.50 MB"));
    EXPECT_EQ(window->tags().rowCount(), 3);
    EXPECT_EQ(ui.bar, 100);
}

// A long selection is gathered and listed letting the events through at every row (the job's pump),
// and a Cancel there keeps the rows listed before it.
TEST_F(TagToFileNameTest, Job12LetsTheEventsThroughAtEveryRowAndStopsAtCancel)
{
    SmallCatalog cat;
    int pumps = 0;
    qint64 now = 0;
    JobRunner &runner = JobRunner::instance();
    // Each reading moves the clock on by a full pump gap, so a pump is due whenever the runner
    // asks: gathering three rows gives exactly three.
    runner.setClock([&now] { return now += PumpGapMs; });
    runner.setPump([&pumps] { ++pumps; });
    const QVector<CatalogFileEntry> entries = CatalogSelectionEntries(cat.sg, 1, 3,
                                                                      [&runner] { runner.pumpWhenDue(); });
    EXPECT_EQ(pumps, 3);
    pumps = 0;
    RunLoadTagToFileName(runner, window->names(), window->tags(), cat.sg, cat.sgtmp, false, entries, {});
    runner.setClock(nullptr);
    runner.setPump(nullptr);
    EXPECT_GE(pumps, 3);
    EXPECT_EQ(column(RenameCol::OldName), (QStringList {"f1.mp3", "f2.mp3", "f3.mp3"}));
    {
        // The count from the complete run tells which pump is the last row's, so the test need not
        // know how many pumps a row takes. A Cancel there leaves rows 1 and 2, and the list is
        // started afresh, not added to the earlier one.
        const testsupport::CancelAtPump cancel(pumps); // the last row's
        RunLoadTagToFileName(runner, window->names(), window->tags(), cat.sg, cat.sgtmp, false, entries, {});
    }
    EXPECT_EQ(column(RenameCol::OldName), (QStringList {"f1.mp3", "f2.mp3"}));
    EXPECT_EQ(window->tags().cell(0, 2), QStringLiteral("c0r2"));
}

TEST_F(TagToFileNameTest, Job12FindsEntriesByPathAndSkipsWhatTheCatalogLacks)
{
    SmallCatalog cat;
    // A group view showing sgtmp rows 3 and 1.
    cat.sg.setRowCount(3);
    cat.sg.setRowCells(1, cat.sgtmp.rowCells(3, CatalogColumnCount));
    // The view shows catalog rows in another order, and this column leads from a view row back to
    // its row in sgtmp: view row 1 is row 3 there, view row 2 is row 1.
    cat.sg.setCell(ColRowMap, 1, QStringLiteral("3"));
    cat.sg.setRowCells(2, cat.sgtmp.rowCells(1, CatalogColumnCount));
    cat.sg.setCell(ColRowMap, 2, QStringLiteral("1"));
    const QVector<CatalogFileEntry> entries {{QStringLiteral("/a/f2.mp3"), 2}, // explorer: sgtmp row 2, not shown
                                             {QStringLiteral("/b/f3.mp3"), 3}, // explorer: shown as view row 1
                                             {QStringLiteral("/x/gone.mp3"), 1}};
    // The path decides, not the row number given with it: "/x/gone.mp3" names row 1, which exists,
    // and is still left out. The noted row is the view row where there is one, so f3 gets 1; f2 is
    // not in the view and keeps its sgtmp row 2.
    RunLoadTagToFileName(JobRunner::instance(), window->names(), window->tags(), cat.sg, cat.sgtmp, true, entries, {});
    EXPECT_EQ(column(RenameCol::OldName), (QStringList {"f2.mp3", "f3.mp3"}));
    EXPECT_EQ(column(RenameCol::CatalogRow), (QStringList {"2", "1"}));
    EXPECT_EQ(window->tags().cell(0, 2), QStringLiteral("c0r3"));
}

TEST_F(TagToFileNameTest, Job12ReadsFilesWhenAskedAndMarksMissingOnes)
{
    QTemporaryDir dir;
    const QString ogg = testsupport::copyInto(fixture("tagged.ogg"), dir);
    SmallCatalog cat;
    // Row 1 now leads to a real file, while row 2 keeps its made-up path and must be listed as not
    // found, with no catalog values filled in for it.
    cat.sg.setCell(ColFilePath, 1, dir.path() + u'/');
    cat.sg.setCell(ColFileName, 1, QStringLiteral("tagged.ogg"));
    // The first flag asks for the ID3v1 reading and the second for the ID3v2 one. The same file
    // therefore shows no composer here and "Ogg Composer" in the next run. The size is also taken
    // from the file, replacing the catalog's "1.50 MB".
    RunLoadTagToFileName(JobRunner::instance(), window->names(), window->tags(), cat.sg, cat.sgtmp, false,
                         CatalogSelectionEntries(cat.sg, 1, 2), {true, false});
    EXPECT_EQ(window->tags().cell(0, 1), QStringLiteral("Ogg Artist"));
    EXPECT_TRUE(window->tags().isCellEmpty(7, 1)); // ID3v1 reading: no composer
    EXPECT_FALSE(window->tags().cell(13, 1).contains(QStringLiteral("MB")));
    EXPECT_FALSE(window->tags().isCellEmpty(14, 1));
    EXPECT_EQ(window->names().cell(RenameCol::Status, 2), QStringLiteral("File Not Found"));
    EXPECT_TRUE(window->tags().isCellEmpty(0, 2));
    EXPECT_TRUE(ui.texts.contains(ogg));
    RunLoadTagToFileName(JobRunner::instance(), window->names(), window->tags(), cat.sg, cat.sgtmp, false,
                         CatalogSelectionEntries(cat.sg, 1, 1), {false, true});
    EXPECT_EQ(window->tags().cell(7, 1), QStringLiteral("Ogg Composer"));
    RunLoadTagToFileName(JobRunner::instance(), window->names(), window->tags(), cat.sg, cat.sgtmp, false, {}, {});
    EXPECT_EQ(window->names().rowCount(), 2);
}

TEST_F(TagToFileNameTest, Job12RunsOnTheProgramsCatalogSelection)
{
    SmallCatalog cat;
    CatalogDocument doc(cat.sg, cat.sgtmp);
    catalogHooks().selection = [] { return QRect(QPoint(0, 1), QPoint(3, 2)); };
    runJob(ProgressJobCode::LoadTagToFileName);
    // The hook is global and would hand this selection to later tests.
    catalogHooks().selection = nullptr;
    EXPECT_EQ(column(RenameCol::OldName), (QStringList {"f1.mp3", "f2.mp3"}));
}

// Memory that runs out while job 12 lists a selection whose tags take more than there is (2,000
// rows of 24,000-character titles copied from the catalog, three times the room): the job stops and
// tells it, both lists are as they were with their views in step, and a selection is listed after it.
TEST_F(TagToFileNameTest, Job12WithoutMemoryEnoughIsToldAndLeavesBothListsAsTheyWere)
{
    // The memory bound applies to a whole process, so the test body runs in a child and the other
    // tests keep their room.
    if (!testsupport::inBoundedChild())
        return testsupport::runTestInBoundedChild();
    load({{QStringLiteral("/a/"), QStringLiteral("old.mp3"), QStringLiteral("A"), QStringLiteral("T")}});
    StringGrid sg, sgtmp;
    sg.setColCount(CatalogColumnCount);
    // At two bytes a character, 2,000 titles of 24,000 characters come to about 96 MB.
    testsupport::fillLongTitles(sg, 2000, 24000);
    for (int r = 1; r < sg.rowCount(); ++r) {
        sg.loadCell(ColFilePath, r, u"/m/");
        sg.loadCell(ColFileName, r, QStringLiteral("%1.mp3").arg(r));
    }
    CatalogDocument doc(sg, sgtmp);
    int bottom = 2000;
    // Refers to bottom, so the same hook serves the selection that is too large and, once bottom
    // is 3, the small one.
    catalogHooks().selection = [&bottom] { return QRect(QPoint(0, 1), QPoint(3, bottom)); };
    // The model leaves out the header row, hence the - 1. A job stopped halfway through resizing
    // could leave the model or the vertical header with the wrong number of rows even though the
    // grid itself was put back.
    const auto inStep = [](const StringGridView *view) {
        return view->model()->rowCount() == view->grid()->rowCount() - 1
               && view->verticalHeader()->count() == view->model()->rowCount();
    };
    // Set after the catalog is built, so that it is the job's own copying that runs out of room
    // and not the preparation.
    testsupport::boundAddressSpace(testsupport::BoundedRoom);
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("There is not enough memory to go on: the work was stopped."),
                              Dialogs::Ok);
        runJob(ProgressJobCode::LoadTagToFileName);
    }
    EXPECT_EQ(column(RenameCol::OldName), QStringList {QStringLiteral("old.mp3")});
    EXPECT_EQ(window->tags().rowCount(), 2);
    EXPECT_EQ(window->tags().cell(1, 1), QStringLiteral("T"));
    EXPECT_TRUE(inStep(window->sg));
    EXPECT_TRUE(inStep(window->sgTmp));

    bottom = 3;
    // Runs under the same bound, so it also shows that the stopped job left enough memory and a
    // runner that still takes work.
    runJob(ProgressJobCode::LoadTagToFileName);
    catalogHooks().selection = nullptr;
    EXPECT_EQ(column(RenameCol::OldName), (QStringList {"1.mp3", "2.mp3", "3.mp3"}));
    EXPECT_EQ(window->tags().cell(0, 3), QStringLiteral("long 3"));
    EXPECT_TRUE(inStep(window->sg));
    EXPECT_TRUE(inStep(window->sgTmp));
}

TEST_F(TagToFileNameTest, Job13AppendsNewFilesOnly)
{
    QTemporaryDir dir;
    const QString a = testsupport::copyInto(fixture("id3v1.mp3"), dir, QStringLiteral("a.mp3"));
    const QString b = testsupport::copyInto(fixture("tagged.flac"), dir, QStringLiteral("b.flac"));
    window->mReadID3v1->setChecked(true);
    ProcessParam.FileList = QStringList {a};
    runJob(ProgressJobCode::AddToTagToFileName, 1);
    // The file takes the place of the blank row and does not land below it. Having come from
    // outside the catalog, it has no catalog row.
    EXPECT_EQ(column(RenameCol::OldName), (QStringList {"a.mp3"}));
    EXPECT_EQ(window->tags().cell(0, 1), QStringLiteral("V1 Artist"));
    EXPECT_TRUE(window->names().isCellEmpty(RenameCol::CatalogRow, 1));
    // A known file among others is skipped silently; another spelling is another file.
    const QString upper = testsupport::copyInto(fixture("id3v1.mp3"), dir, QStringLiteral("A.mp3"));
    ProcessParam.FileList = QStringList {a, b, upper};
    runJob(ProgressJobCode::AddToTagToFileName, 1);
    EXPECT_EQ(column(RenameCol::OldName), (QStringList {"a.mp3", "b.flac", "A.mp3"}));
    EXPECT_EQ(column(RenameCol::Path).at(1), dir.path() + u'/');
    // A single known file: the message, nothing added.
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("File Already Exist in List"), Dialogs::Ok);
    ProcessParam.FileList = QStringList {b};
    runJob(ProgressJobCode::AddToTagToFileName, 1);
    // Still the header and three files: the refused file added no row.
    EXPECT_EQ(window->names().rowCount(), 4);
    // Nothing given: an empty window keeps its blank row.
    window->clearGrids();
    ProcessParam.FileList.clear();
    runJob(ProgressJobCode::AddToTagToFileName, 1);
    EXPECT_EQ(window->names().rowCount(), 2);
}

TEST_F(TagToFileNameTest, Job18RemovesTheSelectedRowsOfEitherGrid)
{
    load({{"/m/", "1.mp3", "A1"}, {"/m/", "2.mp3", "A2"}, {"/m/", "3.mp3", "A3"}, {"/m/", "4.mp3", "A4"}});
    TfrmTagFName::selectRect(window->sg, QRect(QPoint(1, 2), QPoint(1, 3)));
    // Tells the job whose selection counts: 1 for the names grid, 0 for the tag grid. Either way
    // the rows leave both grids, so after rows 2 and 3 are gone "4.mp3" and "A4" stand together in
    // row 2.
    window->sgTag = 1;
    runJob(ProgressJobCode::RemoveTagToFileNameRows);
    EXPECT_EQ(column(RenameCol::OldName), (QStringList {"1.mp3", "4.mp3"}));
    EXPECT_EQ(window->tags().cell(0, 2), QStringLiteral("A4"));
    TfrmTagFName::selectRect(window->sgTmp, QRect(QPoint(0, 1), QPoint(0, 1)));
    window->sgTag = 0;
    runJob(ProgressJobCode::RemoveTagToFileNameRows);
    EXPECT_EQ(column(RenameCol::OldName), (QStringList {"4.mp3"}));
    EXPECT_EQ(window->tags().cell(0, 1), QStringLiteral("A4"));
    // The tag grid's own Remove Items, down to the blank row.
    TfrmTagFName::selectRect(window->sgTmp, QRect(QPoint(0, 1), QPoint(0, 1)));
    // Removing the last file must leave a blank row in both grids; that state is what
    // isEmptyWindow reports.
    window->pDelRowID3Click();
    EXPECT_EQ(window->names().rowCount(), 2);
    EXPECT_EQ(window->tags().rowCount(), 2);
    EXPECT_TRUE(window->isEmptyWindow());
}

TEST_F(TagToFileNameTest, CounterTokenFromTheNumberingWindowGoesAtTheEnd)
{
    TfrmTagTrackNum numbering;
    frmTagTrackNum = &numbering;
    numbering.edBeginNum->setValue(5);
    numbering.edStep->setValue(10);
    numbering.cbZeroAdd->setChecked(false);
    window->Edit->setEditText(QStringLiteral("%ARTIST"));
    // "%ARTIST" has seven characters, so 7 is the position behind the last one.
    window->Edit->lineEdit()->setCursorPosition(7);
    // Queued before the click because mCounterClick waits for the numbering window; the timer
    // presses OK from inside that wait. Start 5, step 10 and no added zeros become the token
    // "%#[5,10,0]".
    QTimer::singleShot(0, [&numbering] { numbering.btnOKClick(); });
    window->mCounterClick();
    EXPECT_EQ(window->Edit->currentText(), QStringLiteral("%ARTIST - %#[5,10,0]"));
    // Closed: the next showing numbers the tag editor again.
    EXPECT_FALSE(numbering.cbOthRun->isChecked());
    EXPECT_FALSE(numbering.counterTarget);
    // The numbering window is local to this test, so the global pointer must be cleared before it
    // goes.
    frmTagTrackNum = nullptr;
}
