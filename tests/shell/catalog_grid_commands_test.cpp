/*
 * Checks the commands on the catalog grid: status text for a selection, Remove Items, Delete File,
 * Copy, Explore and File Properties. Tests fill the grid sg, copy it to sgtmp with BackupGrid,
 * make a selection or set a current cell, run a command and compare what is left in the grids, the
 * panels, the clipboard and the recorded shell calls. In a group view sg holds part of the rows
 * and its ColRowMap column leads back to the rows of sgtmp, so removals are checked in both grids.
 * Long jobs are cut into small pieces by static settings, with a zero-interval timer proving that
 * events run in between; those settings outlive a test and have to be put back.
 */
#include "catalog_grid_fixture.h"

#include "platform/platform_shell.h"
#include "platform/pump_clock.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "formats/catalog_columns.h"
#include "language/catalog_column_captions.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "shell/catalog_grid_commands.h"
#include "shell/clipboard_copy.h"
#include "document/catalog_hooks.h"
#include "document/catalog_state.h"
#include "catalog/progress_window.h"
#include "shell/file_properties_dialog.h"
#include "shell/selection_statistics.h"
#include "support/bounded_child.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QItemSelectionModel>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <map>

namespace {

// Cells are kept as text, just as the grid holds them, so that a test can also give decimal
// commas, empty cells and values that do not read as numbers.
struct Row {
    QString size, bitrate, duration;
};

// Row r of the grid gets title "t<r>" and file "f<r>.mp3", counted from 1 under the header, so a
// title left after a removal tells which original row it was.
class CatalogGridFixture : public CatalogViewFixture {
protected:
    // Rows titled "t1".. with sizes, bitrates and durations; sgtmp follows.
    void fill(const QVector<Row> &rows)
    {
        // The flag is up just while the cells are written. BackupGrid has to come after the last
        // cell, or sgtmp would keep the rows from before and the comparisons of the two grids
        // would fail.
        CellsChangeLocked = true;
        sg().setRowCount(1 + rows.size());
        for (int i = 0; i < rows.size(); ++i) {
            const int r = i + 1;
            sg().setCell(ColTitle, r, QStringLiteral("t%1").arg(r));
            sg().setCell(ColFileName, r, QStringLiteral("f%1.mp3").arg(r));
            sg().setCell(ColFilePath, r, QStringLiteral("/music/"));
            sg().setCell(ColFileSize, r, rows[i].size);
            sg().setCell(ColBitrate, r, rows[i].bitrate);
            sg().setCell(ColDuration, r, rows[i].duration);
        }
        CellsChangeLocked = false;
        BackupGrid();
    }
    void fillTitles(int count)
    {
        fill(QVector<Row>(count, Row {QStringLiteral("1.00 MB"), QStringLiteral("128"), QStringLiteral("1:00")}));
    }
    // Both ends are inclusive and row 0 is the header, so select(2, 4) takes the second to fourth
    // catalog rows. With no columns given the rectangle runs from 0 to -1, which QRect itself
    // counts as zero columns wide; the meaning comes from selectRect.
    void select(int top, int bottom, int left = 0, int right = -1)
    {
        view->selectRect(QRect(QPoint(left, top), QPoint(right, bottom)));
    }
    QStringList titles(const StringGrid &g) const { return column(g, ColTitle); }
};

// Rows 2 to 4 add up to round figures: 1.50 + 2.25 + 0.25 = 4.00 MB, 210 + 240 + 45 = 495 seconds,
// (128 + 192 + 256) / 3 = 192 kbps. Row 1 is far larger, so a range that starts one row early
// changes all three.
const QVector<Row> ThreeOfFour = {
    {QStringLiteral("9.00 MB"), QStringLiteral("320"), QStringLiteral("9:00")},
    {QStringLiteral("1.50 MB"), QStringLiteral("128"), QStringLiteral("3:30")},
    {QStringLiteral("2.25 MB"), QStringLiteral("192"), QStringLiteral("4:00")},
    {QStringLiteral("0.25 MB"), QStringLiteral("256"), QStringLiteral("0:45")},
};

// ---------------------------------------------------------------------------------------------
// Statistics

TEST(SelectionStatistics, LengthTexts)
{
    // Hours are not padded, minutes and seconds take two digits: 3725 = 1 * 3600 + 2 * 60 + 5
    // gives 1:02:05. The 495 seconds are the total of the last three rows of ThreeOfFour.
    const struct {
        qint64 seconds;
        const char *text;
    } cases[] = {{0, "0:00:00"}, {59, "0:00:59"}, {3725, "1:02:05"}, {36000, "10:00:00"}, {495, "0:08:15"}};
    for (const auto &c : cases)
        EXPECT_EQ(TotalLengthText(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST_F(CatalogGridFixture, StatisticsOfSeveralRowsAndOfOneRowInTwoLocales)
{
    fill(ThreeOfFour);
    EXPECT_EQ(SelectionStatusText(sg(), 2, 4),
              QStringLiteral("3 items selected (4.00 MB selected, 0:08:15 total length, 192 kbps in average)"));
    // One row has its own wording: the duration cell as it stands, without an hours part, and the
    // bitrate without "in average".
    EXPECT_EQ(SelectionStatusText(sg(), 2, 2),
              QStringLiteral("1 item selected (1.50 MB selected, 3:30 length, 128 kbps)"));

    // The default locale governs both reading the size cells and writing the total: 1,50 + 2,25
    // gives 3,75. The other figures are 210 + 240 = 450 seconds, or 0:07:30, and (128 + 192) / 2 =
    // 160.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    fill({{QStringLiteral("1,50 MB"), QStringLiteral("128"), QStringLiteral("3:30")},
          {QStringLiteral("2,25 MB"), QStringLiteral("192"), QStringLiteral("4:00")}});
    EXPECT_EQ(SelectionStatusText(sg(), 1, 2),
              QStringLiteral("2 items selected (3,75 MB selected, 0:07:30 total length, 160 kbps in average)"));
    EXPECT_EQ(SelectionStatusText(sg(), 1, 1),
              QStringLiteral("1 item selected (1,50 MB selected, 3:30 length, 128 kbps)"));
}

TEST_F(CatalogGridFixture, StatisticsOfEmptyCatalogEmptySizeAndUnreadableCells)
{
    // Nothing has been filled in yet, so neither row 1 nor a range of -1 may count as an item.
    EXPECT_EQ(SelectionStatusText(sg(), 1, 1), QStringLiteral("0 items selected"));
    EXPECT_EQ(SelectionStatusText(sg(), -1, -1), QStringLiteral("0 items selected"));

    fill({{QString(), QStringLiteral("128"), QStringLiteral("3:30")},
          {QStringLiteral("big MB"), QStringLiteral("fast"), QStringLiteral("x:10")},
          {QStringLiteral("2.00 MB"), QStringLiteral("100"), QStringLiteral("1:y")}});
    // An empty size cell drops the whole bracketed part, and the count then keeps the plural word
    // even for one row.
    EXPECT_EQ(SelectionStatusText(sg(), 1, 1), QStringLiteral("1 items selected"));
    // Imported rows: what does not read counts 0, the row still counts.
    const SelectionTotals t = SumSelection(sg(), 2, 3);
    EXPECT_EQ(t.rows, 2);
    EXPECT_FLOAT_EQ(t.sizeMB, 2.0f);
    EXPECT_EQ(t.bitrateSum, 100);
    // Each part of a duration is read by itself: "x:10" still gives its 10 seconds and "1:y" its
    // 60. The average divides by both rows, so 100 / 2 = 50 although one bitrate did not read.
    EXPECT_EQ(t.seconds, 10 + 60);
    EXPECT_EQ(SelectionStatusText(sg(), 2, 3),
              QStringLiteral("2 items selected (2.00 MB selected, 0:01:10 total length, 50 kbps in average)"));
}

TEST_F(CatalogGridFixture, SelectAllSelectsEveryCellAndWritesPanel1)
{
    fill(ThreeOfFour);
    commands->selectAll();
    const QRect sel = view->selectionRect();
    EXPECT_EQ(sel.top(), 1);
    EXPECT_EQ(sel.bottom(), 4);
    // The edges of the selection go through modelColumn before they are compared with the grid's
    // own column numbers.
    EXPECT_EQ(view->gridModel()->modelColumn(sel.left()), 0);
    EXPECT_EQ(view->gridModel()->modelColumn(sel.right()), view->gridModel()->columnCount() - 1);
    EXPECT_EQ(panels[StatusPanelSelection],
              QStringLiteral("4 items selected (13.00 MB selected, 0:17:15 total length, 224 kbps in average)"));
}

// A long selection is summed a piece at a time between events: the count at once, the whole text
// (the one a single pass gives) once the events have run; a cell or the selection changed before
// the last piece starts the sums again.
TEST_F(CatalogGridFixture, LongSelectionStatisticsAreSummedBetweenEvents)
{
    // The piece size is static and shared with the tests that run later, so the old value is kept
    // and restored at the end.
    const int pieceRows = CatalogGridCommands::statisticsPieceRows;
    CatalogGridCommands::statisticsPieceRows = 2;
    fill(ThreeOfFour);
    // The limit of 100 rounds makes sums that never finish fail the next expectation instead of
    // hanging the test.
    const auto settle = [this] {
        for (int i = 0; i < 100 && commands->statisticsPending(); ++i)
            QCoreApplication::processEvents();
    };
    // This connection lets the plain select calls below drive the statistics; it is cut again
    // before the piece size is restored.
    const QMetaObject::Connection shown = QObject::connect(view->selectionModel(),
                                                           &QItemSelectionModel::selectionChanged, commands.get(),
                                                           [this] { commands->selectionChanged(); });
    select(1, 4);
    EXPECT_EQ(panels[StatusPanelSelection], QStringLiteral("4 items selected"));
    EXPECT_TRUE(commands->statisticsPending());
    settle();
    EXPECT_EQ(panels[StatusPanelSelection], SelectionStatusText(sg(), 1, 4));
    EXPECT_EQ(panels[StatusPanelSelection],
              QStringLiteral("4 items selected (13.00 MB selected, 0:17:15 total length, 224 kbps in average)"));

    select(2, 4);
    // Row 4 goes from 0.25 to 1.25 MB while the sums are pending, so the total has to be 1.50 +
    // 2.25 + 1.25 = 5.00. A sum that kept the old cell would show 4.00.
    sg().setCell(ColFileSize, 4, QStringLiteral("1.25 MB"));
    settle();
    EXPECT_EQ(panels[StatusPanelSelection],
              QStringLiteral("3 items selected (5.00 MB selected, 0:08:15 total length, 192 kbps in average)"));

    // The second selection comes before any event has run, so the pending sums for four rows must
    // not reach the panel after those for three.
    select(1, 4);
    select(1, 3);
    settle();
    EXPECT_EQ(panels[StatusPanelSelection], SelectionStatusText(sg(), 1, 3));
    QObject::disconnect(shown);
    CatalogGridCommands::statisticsPieceRows = pieceRows;
}

// ---------------------------------------------------------------------------------------------
// Remove Items

TEST_F(CatalogGridFixture, RemoveAllRowsLeavesHeaderAndOneBlankRowInBothGrids)
{
    fillTitles(5);
    // This header cell holds a path and not a caption. Removing all rows has to leave it alone,
    // while the mark set in row 3 must not survive in the blank row.
    sg().setCell(ColFileDate, 0, QStringLiteral("/music/"));
    sg().setCell(ColEditedMark, 3, QStringLiteral("+"));
    select(1, 5);
    commands->removeItems();
    EXPECT_EQ(sg().rowCount(), 2);
    EXPECT_EQ(sgtmp.rowCount(), 2);
    for (int c = 0; c < FullCopyColumnCount; ++c)
        EXPECT_TRUE(sg().isCellEmpty(c, 1)) << c;
    EXPECT_EQ(sg().cell(ColTitle, 0), CatalogColumnCaption(ColTitle));
    EXPECT_EQ(sg().cell(ColFileDate, 0), QStringLiteral("/music/"));
    EXPECT_FALSE(CatalogSaved);
    EXPECT_EQ(panels[StatusPanelSelection], QStringLiteral("0 items selected"));
}

TEST_F(CatalogGridFixture, RemoveARangeFromBothGrids)
{
    fillTitles(6);
    select(2, 4);
    commands->removeItems();
    EXPECT_EQ(titles(sg()), (QStringList {"t1", "t5", "t6"}));
    EXPECT_EQ(titles(sgtmp), (QStringList {"t1", "t5", "t6"}));
    EXPECT_EQ(view->selectionRect().top(), 2); // the selection stays where the rows were
    EXPECT_FALSE(CatalogSaved);
}

TEST_F(CatalogGridFixture, RemoveInAGroupViewGoesByTheRowMap)
{
    fillTitles(6);
    // View rows 1, 2 and 3 stand for full rows 2, 4 and 6. Removing the first two takes t2 and t4
    // out of sgtmp, and the map of t6 drops from 6 to 4 because two rows above it are gone.
    showGroup({2, 4, 6});
    select(1, 2);
    commands->removeItems();
    EXPECT_EQ(titles(sg()), (QStringList {"t6"}));
    EXPECT_EQ(sg().cell(ColRowMap, 1), QStringLiteral("4"));
    EXPECT_EQ(titles(sgtmp), (QStringList {"t1", "t3", "t5", "t6"}));
}

TEST_F(CatalogGridFixture, RemoveOnAHeaderOnlyGridKeepsTheHeader)
{
    sg().setCell(ColFileDate, 0, QStringLiteral("/music/"));
    sg().setCell(ColEditedMark, 0, QStringLiteral("+"));
    // With the header alone there is no row to remove; the command still has to bring both grids
    // back to a header and one blank row.
    sg().setRowCount(1);
    commands->removeItems();
    EXPECT_EQ(sg().rowCount(), 2);
    EXPECT_EQ(sg().cell(ColArtist, 0), CatalogColumnCaption(ColArtist));
    EXPECT_EQ(sg().cell(ColFileDate, 0), QStringLiteral("/music/"));
    EXPECT_EQ(sg().cell(ColEditedMark, 0), QStringLiteral("+"));
    EXPECT_EQ(sgtmp.rowCount(), 2);
}

TEST_F(CatalogGridFixture, ALongRemovalLetsEventsThroughAndLeavesTheCatalogAsOneStepWould)
{
    // A catalog of a few pieces of rows (StringGrid::RowsPerPiece): Remove Items of every row but the
    // last, of the first row, of the middle half, and (Delete File's way) of every third row of a
    // group view of the even rows. The events go on between the pieces while the catalog is busy (a
    // Remove Items meanwhile is refused); afterwards both grids, the row map, the selection and the
    // counts are those of the rows left.
    const int count = 2 * StringGrid::RowsPerPiece + 10;
    struct Case {
        int top, bottom; // a selection for Remove Items; 0: every third row of the group view
    };
    const Case cases[] = {{1, count - 1}, {1, 1}, {count / 4, count / 4 + count / 2 - 1}, {0, 0}};
    // An interval of 0 lets events through at each chance, so the busy phase is seen however fast
    // the machine is. The setting is static and goes back to PumpGapMs after the loop.
    CatalogGridCommands::setRemovalEventInterval(0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.top);
        FilterActive = false;
        fillTitles(count);
        QStringList fullLeft, viewLeft, mapLeft;
        QVector<int> groupRows, viewRows;
        if (c.top == 0) {
            for (int r = 2; r <= count; r += 2)
                groupRows << r;
            showGroup(groupRows);
            // Works out the expected result row by row: t runs over the full rows, v over the view
            // rows, which are the even t. For t = 6, v is 3, so the row goes; t8 is then kept as v
            // = 4 and its map becomes 8 - 1 = 7.
            int removedBefore = 0;
            for (int t = 1, v = 1; t <= count; ++t) {
                const bool inGroup = t % 2 == 0;
                const bool removed = inGroup && v % 3 == 0;
                if (removed) {
                    viewRows << v;
                    ++removedBefore;
                } else {
                    fullLeft << QStringLiteral("t%1").arg(t);
                    if (inGroup) {
                        viewLeft << QStringLiteral("t%1").arg(t);
                        mapLeft << QString::number(t - removedBefore);
                    }
                }
                v += inGroup;
            }
        } else {
            for (int r = 1; r <= count; ++r)
                if (r < c.top || r > c.bottom)
                    fullLeft << QStringLiteral("t%1").arg(r);
            viewLeft = fullLeft;
            select(c.top, c.bottom);
        }
        int during = 0, busy = 0;
        QTimer timer;
        // Runs inside the removal whenever events are let through. The nested removeItems has to
        // be refused, or a row too many would be missing below; the nested select also shows that
        // the removal sets the final selection itself.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            ++during;
            if (CatalogDocument::busy()) {
                ++busy;
                select(1, 1);
                commands->removeItems();
            }
        });
        timer.start(0);
        if (c.top == 0)
            CatalogGridCommands::RemoveCatalogRowSet(sg(), sgtmp, viewRows);
        else
            commands->removeItems();
        timer.stop();
        EXPECT_GE(busy, 1);
        EXPECT_FALSE(CatalogDocument::busy());
        EXPECT_EQ(titles(sgtmp), fullLeft);
        EXPECT_EQ(titles(sg()), viewLeft);
        if (c.top == 0) {
            EXPECT_EQ(column(sg(), ColRowMap), mapLeft);
            // The checks that follow are about the selection, the panel and the saved flag after
            // removeItems, so the direct call ends here.
            continue;
        }
        EXPECT_EQ(sgtmp.rowCount(), sg().rowCount());
        // The selection stays at the first removed row, held to the last row that exists. After
        // the first case one row is left, so both sides of the minimum are 1.
        EXPECT_EQ(view->selectionRect().top(), std::min(c.top, sg().rowCount() - 1));
        EXPECT_EQ(view->currentGridRow(), std::min(c.top, sg().rowCount() - 1));
        EXPECT_EQ(panels[StatusPanelItems], QStringLiteral("Items in database: %1").arg(fullLeft.size()));
        EXPECT_FALSE(CatalogSaved);
        // Set again so that the next case proves its own removal clears the flag.
        CatalogSaved = true;
    }
    CatalogGridCommands::setRemovalEventInterval(PumpGapMs);
}

// ---------------------------------------------------------------------------------------------
// Delete File

class DeleteFileTest : public CatalogGridFixture {
protected:
    // Gives the four rows real files in a temporary folder. The paths are written after
    // fillTitles, so BackupGrid has to run once more to bring them into sgtmp, and CatalogSaved is
    // set last so that a test can tell whether a command cleared it.
    void SetUp() override
    {
        CatalogGridFixture::SetUp();
        fillTitles(4);
        for (int r = 1; r <= 4; ++r) {
            sg().setCell(ColFilePath, r, dir.path() + QLatin1Char('/'));
            testsupport::writeAll(dir.filePath(sg().cell(ColFileName, r)), "audio");
        }
        BackupGrid();
        CatalogSaved = true;
    }
    QString path(int row) { return dir.filePath(QStringLiteral("f%1.mp3").arg(row)); }

    QTemporaryDir dir;
    // The commands are handed neither the shell nor the dialogs; as members, both live through the
    // whole test.
    RecordingShell shell;
    testsupport::GtestDialogs dialogs;
};

TEST_F(DeleteFileTest, OneFileGoesToTheTrashAfterTheQuestion)
{
    select(2, 2);
    dialogs.expectMessage(QStringLiteral("Move the file \"") + path(2) + QStringLiteral("\" to the trash?"),
                          Dialogs::Yes);
    commands->deleteFiles();
    EXPECT_EQ(shell.targetsOf(RecordingShell::Call::MoveToTrash), QStringList {path(2)});
    EXPECT_EQ(titles(sg()), (QStringList {"t1", "t3", "t4"}));
    EXPECT_EQ(titles(sgtmp), (QStringList {"t1", "t3", "t4"}));
    EXPECT_FALSE(CatalogSaved);
    ASSERT_EQ(dialogs.messages().size(), 1);
    // No is the default button, so pressing Enter without reading does not move a file to the
    // trash.
    EXPECT_EQ(dialogs.messages().first().defaultButton, Dialogs::No);
}

TEST_F(DeleteFileTest, SeveralFilesWithOneMissingRemoveEveryRow)
{
    // With f3 gone from the disk the question still counts three files, the shell is asked for
    // two, and all three rows leave the catalog.
    QFile::remove(path(3));
    select(2, 4);
    dialogs.expectMessage(QStringLiteral("Move the 3 selected files to the trash?"), Dialogs::Yes);
    commands->deleteFiles();
    EXPECT_EQ(shell.targetsOf(RecordingShell::Call::MoveToTrash), (QStringList {path(2), path(4)}));
    EXPECT_EQ(titles(sg()), QStringList {"t1"});
    EXPECT_EQ(titles(sgtmp), QStringList {"t1"});
}

TEST_F(DeleteFileTest, ATrashFailureKeepsItsRowAndIsListed)
{
    // The error hits both files. They are named in one message, one line each, and since no row
    // was removed the catalog still counts as saved.
    shell.setTrashError(QStringLiteral("Permission denied"));
    select(1, 2);
    dialogs.expectMessage(QStringLiteral("Move the 2 selected files"), Dialogs::Yes);
    dialogs.expectMessage(path(1) + QStringLiteral(": Permission denied\n") + path(2)
                              + QStringLiteral(": Permission denied"),
                          Dialogs::Ok);
    commands->deleteFiles();
    EXPECT_EQ(titles(sg()), (QStringList {"t1", "t2", "t3", "t4"}));
    EXPECT_TRUE(QFile::exists(path(1)));
    EXPECT_TRUE(CatalogSaved);
}

TEST_F(DeleteFileTest, AnsweringNoTouchesNothing)
{
    select(1, 4);
    dialogs.expectMessage(QStringLiteral("Move the 4 selected files"), Dialogs::No);
    commands->deleteFiles();
    // After No the shell must not have been called at all, not merely without success.
    EXPECT_TRUE(shell.calls().isEmpty());
    EXPECT_EQ(sg().rowCount(), 5);
    EXPECT_TRUE(CatalogSaved);
}

TEST_F(DeleteFileTest, ALongSelectionLetsTheEventsThroughBeforeAndAfterTheQuestion)
{
    // Thousands of rows, the files of the first four there: with the events let through at every
    // look, they go through while the selection is gone through before the question and after it
    // (the catalog busy then); every row leaves the catalog and the full copy.
    const int count = 3000;
    fillTitles(count);
    // fillTitles has put "/music/" back in the path cells, so they are pointed at the temporary
    // folder again. Just f1 to f4 exist there; the other 2996 rows are missing files, whose rows
    // go without a shell call.
    for (int r = 1; r <= count; ++r)
        sg().setCell(ColFilePath, r, dir.path() + QLatin1Char('/'));
    BackupGrid();
    select(1, count);
    dialogs.expectMessage(QStringLiteral("Move the 3000 selected files to the trash?"), Dialogs::Yes);
    int before = 0, after = 0;
    QTimer timer;
    // The list of messages stays empty until the question is put, which tells the pass before it
    // from the pass after it.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (CatalogDocument::busy())
            ++(dialogs.messages().isEmpty() ? before : after);
    });
    timer.start(0);
    CatalogGridCommands::setRemovalEventInterval(0);
    commands->deleteFiles();
    CatalogGridCommands::setRemovalEventInterval(PumpGapMs);
    timer.stop();
    EXPECT_GE(before, 1);
    EXPECT_GE(after, 1);
    EXPECT_EQ(shell.targetsOf(RecordingShell::Call::MoveToTrash), (QStringList {path(1), path(2), path(3), path(4)}));
    EXPECT_EQ(sg().rowCount(), 2);
    EXPECT_TRUE(titles(sgtmp).isEmpty());
    EXPECT_FALSE(CatalogSaved);
}

TEST_F(DeleteFileTest, InAGroupViewTheFullCopyRowsGoAndTheMapIsRenumbered)
{
    // View row 1 is full row 2. Once it is gone, t4 moves up in sgtmp and its map changes from 4
    // to 3.
    showGroup({2, 4});
    select(1, 1);
    // A part of the message is enough here, as the file name is not what this test is about.
    dialogs.expectMessage(QStringLiteral("to the trash?"), Dialogs::Yes);
    commands->deleteFiles();
    EXPECT_EQ(titles(sg()), QStringList {"t4"});
    EXPECT_EQ(sg().cell(ColRowMap, 1), QStringLiteral("3"));
    EXPECT_EQ(titles(sgtmp), (QStringList {"t1", "t3", "t4"}));
}

// ---------------------------------------------------------------------------------------------
// Copy, Explore, File Properties

TEST(CatalogClipboard, TabSeparatedWithSpreadsheetQuoting)
{
    StringGrid g;
    g.setColCount(4);
    g.setRowCount(3);
    g.hideColumn(2);
    g.setCell(0, 1, QStringLiteral("plain"));
    g.setCell(1, 1, QStringLiteral("two\r\nlines"));
    g.setCell(2, 1, QStringLiteral("hidden"));
    g.setCell(3, 1, QStringLiteral("say \"hi\""));
    g.setCell(0, 2, QStringLiteral("a\tb"));
    // The hidden column is left out together with its tab. A cell with a tab, a line break or a
    // quote is put in quotes, with inner quotes doubled. The empty cells of row 2 still leave
    // their two tabs, so the columns line up when pasted.
    EXPECT_EQ(CatalogGridCommands::ClipboardText(g, QRect(QPoint(0, 1), QPoint(3, 2))),
              QStringLiteral("plain\t\"two\r\nlines\"\t\"say \"\"hi\"\"\"\n\"a\tb\"\t\t"));
}

// A copy of empty cells (one empty cell of a tool window's grid, or of the catalog) empties the
// clipboard: a Paste after it brings back nothing older.
TEST(ClipboardCopy, EmptyCellsEmptyTheClipboard)
{
    StringGrid g;
    g.setColCount(2);
    g.setRowCount(2);
    g.setCell(0, 1, QStringLiteral("full"));
    for (const GridClipboardText::Style style : {ToolClipboardStyle, CatalogGridCommands::ClipboardStyle}) {
        QApplication::clipboard()->setText(QStringLiteral("older"));
        // Takes column 1 of row 1, which is empty; its neighbour holds "full", so a copy of the
        // wrong column would show. The copy counts as done even though there is no text.
        GridClipboardText text(g, {1}, 1, 1, style);
        EXPECT_TRUE(CopyToClipboard(text)) << style.quoted;
        EXPECT_EQ(QApplication::clipboard()->text(), QString()) << style.quoted;
    }
}

TEST_F(CatalogGridFixture, CopyPutsTheSelectionOnTheClipboard)
{
    fillTitles(2);
    // One column gives no tabs, and the last row has no line break after it.
    select(1, 2, ColTitle, ColTitle);
    commands->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("t1\nt2"));
}

// A long selection is copied a piece at a time in the progress window, which lets the events
// through: the same text; its Cancel leaves the clipboard as it was.
TEST_F(CatalogGridFixture, LongCopyRunsInTheProgressWindowAndCancelKeepsTheClipboard)
{
    const ClipboardCopyPace before = clipboardCopyPace;
    // With 2 as the first value, seven rows are enough to go the long way. The pace is a global,
    // put back at the end.
    clipboardCopyPace = {2, 0, StringGrid::CharsPerPiece};
    fillTitles(7);
    sg().setCell(ColComment, 3, QStringLiteral("say \"hi\""));
    select(1, 7, ColArtist, ColComment);
    // Made in a single pass as the yardstick for the text put together in pieces.
    const QString whole = CatalogGridCommands::ClipboardText(sg(), view->selectionRect());
    TfrmProgress window;
    // The global points at a local window, so it has to be cleared before the test returns and the
    // window is destroyed.
    frmProgress = &window;
    for (const bool cancel : {false, true}) {
        QApplication::clipboard()->setText(QStringLiteral("kept"));
        int shown = 0;
        QTimer clock;
        QObject::connect(&clock, &QTimer::timeout, &window, [&] {
            // Ticks can also come while the window is not up; those must neither count as shown
            // nor click a button.
            if (!window.isVisible())
                return;
            ++shown;
            EXPECT_TRUE(CatalogDocument::busy());
            if (cancel)
                QTest::mouseClick(window.btnCancel, Qt::LeftButton);
        });
        clock.start(0);
        // copy returns false after a Cancel. The clipboard is set to "kept" anew for each pass,
        // since the first pass replaces it.
        EXPECT_EQ(commands->copy(), !cancel);
        clock.stop();
        EXPECT_GT(shown, 0) << cancel;
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(QApplication::clipboard()->text(), cancel ? QStringLiteral("kept") : whole) << cancel;
    }
    EXPECT_FALSE(CatalogDocument::busy());
    frmProgress = nullptr;
    clipboardCopyPace = before;
}

// A selection of few rows whose cells are long goes the long selection's way too: made in the
// progress window, which lets the events through (its long pieces written on a thread of their
// own), the same text.
TEST_F(CatalogGridFixture, ACopyOfLongCellsRunsInTheProgressWindow)
{
    const ClipboardCopyPace before = clipboardCopyPace;
    // Three rows are far below 4096, so the length of the cells has to decide: the title of row 2
    // has 22 * 10 = 220 characters, well over 64.
    clipboardCopyPace = {4096, 0, 64};
    fillTitles(3);
    sg().setCell(ColTitle, 2, QStringLiteral("a long title\t\"quoted\"\n").repeated(10));
    select(1, 3, ColArtist, ColComment);
    const QString whole = CatalogGridCommands::ClipboardText(sg(), view->selectionRect());
    TfrmProgress window;
    frmProgress = &window;
    int shown = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, &window, [&] { shown += window.isVisible() ? 1 : 0; });
    clock.start(0);
    EXPECT_TRUE(commands->copy());
    clock.stop();
    EXPECT_GT(shown, 0);
    EXPECT_EQ(QApplication::clipboard()->text(), whole);
    frmProgress = nullptr;
    clipboardCopyPace = before;
}

TEST_F(CatalogGridFixture, ExploreShowsTheFileOrSaysItIsMissing)
{
    QTemporaryDir dir;
    fillTitles(2);
    // Row 1 gets a real file, while row 2 keeps "/music/f2.mp3" and serves as the missing one.
    sg().setCell(ColFilePath, 1, dir.path() + QLatin1Char('/'));
    testsupport::writeAll(dir.filePath(QStringLiteral("f1.mp3")), "x");
    RecordingShell shell;
    testsupport::GtestDialogs dialogs;
    // Set so that the test can see explore clear it.
    DragFromCatalog = true;
    view->setCurrentGridCell(0, 1);
    commands->explore();
    EXPECT_EQ(shell.targetsOf(RecordingShell::Call::ShowInFileManager), QStringList {dir.filePath("f1.mp3")});
    EXPECT_FALSE(DragFromCatalog);

    view->setCurrentGridCell(0, 2);
    dialogs.expectMessage(QStringLiteral("File '/music/f2.mp3' Not Found"), Dialogs::Ok);
    commands->explore();
    // Still one call: a missing file is reported without asking the shell.
    EXPECT_EQ(shell.targetsOf(RecordingShell::Call::ShowInFileManager).size(), 1);

    // Neither a file manager nor the desktop's opener showed it: said, with the reason.
    shell.setSucceeds(false);
    view->setCurrentGridCell(0, 1);
    dialogs.expectMessage(QStringLiteral("The file %1 could not be shown in a file manager: no file manager is set up.")
                              .arg(dir.filePath("f1.mp3")),
                          Dialogs::Ok);
    commands->explore();
    EXPECT_EQ(shell.targetsOf(RecordingShell::Call::ShowInFileManager).size(), 2);
    // No expected message is left over, so both were really shown.
    EXPECT_EQ(dialogs.pendingCount(), 0);
}

TEST_F(CatalogGridFixture, FilePropertiesAskTheFileManagerFirst)
{
    QTemporaryDir dir;
    fillTitles(1);
    sg().setCell(ColFilePath, 1, dir.path() + QLatin1Char('/'));
    testsupport::writeAll(dir.filePath(QStringLiteral("f1.mp3")), "12345");
    RecordingShell shell;
    shell.setPropertiesShown(true);
    view->setCurrentGridCell(0, 1);
    commands->fileProperties();
    EXPECT_EQ(shell.targetsOf(RecordingShell::Call::ShowItemProperties), QStringList {dir.filePath("f1.mp3")});

    // Without a file manager that offers it, the program's own window opens.
    shell.setPropertiesShown(false);
    commands->fileProperties();
    // The command does not hand back its window, so it is looked up among the top-level widgets.
    FilePropertiesDialog *own = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<FilePropertiesDialog *>(w))
            own = d;
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->isVisible());
    // Deleted here so that no later test finds it among the top-level widgets.
    delete own;

    const auto lines = FilePropertiesLines(dir.filePath(QStringLiteral("f1.mp3")));
    // value gives an empty pair past the end, so a list that is too short fails the expectation
    // instead of stopping the program. The 5 bytes are the "12345" written above.
    EXPECT_EQ(lines.value(0).second, QStringLiteral("f1.mp3"));
    EXPECT_TRUE(lines.value(2).second.contains(QStringLiteral("5 bytes")));
}

} // namespace

// Select All and Copy of more text than there is memory for (2,000 titles of 24,000 characters,
// some 92 MiB, three times the room), in a child process whose address space is bounded a little
// above what it holds: the message, the clipboard and the catalog as they were; a Copy of two cells
// after it works.
TEST_F(CatalogGridFixture, CopyWithoutMemoryEnoughIsToldAndKeepsTheClipboard)
{
    // The parent run starts the child, takes over its result and returns; everything below runs in
    // the child alone.
    if (!testsupport::inBoundedChild())
        return testsupport::runTestInBoundedChild();
    testsupport::fillLongTitles(sg(), 2000, 24000);
    BackupGrid();
    CatalogSaved = true;
    const ClipboardCopyPace pace = clipboardCopyPace;
    clipboardCopyPace = {256, 0,
                         StringGrid::CharsPerPiece}; // the long selection's way: in pieces, in the progress window
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    select(1, 2000);
    // The bound comes after the grid, its copy and the clipboard text are in place, so that it is
    // the copying that runs out of room.
    testsupport::boundAddressSpace(testsupport::BoundedRoom);
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("There is not enough memory to copy the selection"), Dialogs::Ok);
        EXPECT_FALSE(commands->copy());
    }
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
    // Stops here if rows were lost, because the next lines read row 2000; 2001 is the header and
    // 2000 rows.
    ASSERT_EQ(sg().rowCount(), 2001);
    EXPECT_EQ(sg().cell(ColArtist, 2000), QStringLiteral("long 2000"));
    EXPECT_EQ(sg().cellView(ColTitle, 2000).size(), 24000);
    EXPECT_TRUE(CatalogSaved);
    // Still under the same bound: this works only if the failed copy gave back its memory and left
    // the command ready for use.
    select(2, 3, ColArtist, ColArtist);
    EXPECT_TRUE(commands->copy());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("long 2\nlong 3"));
    clipboardCopyPace = pace;
}
