#include "catalog/progress_window.h"
#include "formats/read_progress.h"
#include "formats/spreadsheet_file.h"
#include "platform/freed_aside.h"
#include "shell/catalog_grid_fixture.h"
#include "shell/import_catalog_file.h"
#include "views/export_run.h"
#include "views/export_window.h"
#include "views/playlist_import.h"

#include "support/bounded_child.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ExportWindowTest : public CatalogViewFixture {
protected:
    void SetUp() override
    {
        CatalogViewFixture::SetUp();
        CellsChangeLocked = true;
        sg().setRowCount(11);
        for (int r = 1; r <= 10; ++r) {
            sg().setCell(ColArtist, r, QStringLiteral("Artist %1").arg(r));
            sg().setCell(ColTitle, r, QStringLiteral("Title %1").arg(r));
            sg().setCell(ColDuration, r, QStringLiteral("1:0%1").arg(r % 10));
            sg().setCell(ColFileName, r, QStringLiteral("%1.mp3").arg(r));
            sg().setCell(ColFilePath, r, QStringLiteral("/music/"));
        }
        CellsChangeLocked = false;
        TheCatalog()->backupGrid();
        ExportDialog().filterIndex = 5; // PLS
    }
};

} // namespace

TEST_F(ExportWindowTest, RangeFollowsTheSelectionAndSelectedRowsAreWritten)
{
    TfrmExport w;
    view->selectRect(QRect(QPoint(0, 4), QPoint(-1, 4)));
    w.FormShow();
    EXPECT_TRUE(w.rbtnExportAll->isChecked());
    view->selectRect(QRect(QPoint(0, 5), QPoint(-1, 7)));
    w.FormShow();
    EXPECT_TRUE(w.rbtnExportSel->isChecked());

    QTemporaryDir dir;
    const QStringList before = column(sgtmp, ColFileName);
    w.edPath->setText(dir.path() + QStringLiteral("/sel"));
    EXPECT_TRUE(w.btnExportClick());
    EXPECT_EQ(w.edPath->text(), dir.path() + QStringLiteral("/sel")) << "the typed path stays";
    const QByteArray pls = testsupport::readAll(dir.path() + QStringLiteral("/sel.pls"));
    EXPECT_EQ(pls, QByteArray("[playlist]\r\n"
                              "File1=/music/5.mp3\r\nTitle1=Artist 5 - Title 5\r\nLength1=65\r\n"
                              "File2=/music/6.mp3\r\nTitle2=Artist 6 - Title 6\r\nLength2=66\r\n"
                              "File3=/music/7.mp3\r\nTitle3=Artist 7 - Title 7\r\nLength3=67\r\n"
                              "NumberOfEntries=3\r\nVersion=2\r\n"));
    EXPECT_EQ(column(sgtmp, ColFileName), before);
    EXPECT_EQ(sgtmp.rowCount(), 11);

    // All rows; the file exists now: the window asks before replacing it.
    w.rbtnExportAll->setChecked(true);
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("exists already"), Dialogs::No);
    EXPECT_FALSE(w.btnExportClick());
    EXPECT_EQ(testsupport::readAll(dir.path() + QStringLiteral("/sel.pls")), pls);
    dialogs.expectMessage(QStringLiteral("exists already"), Dialogs::Yes);
    EXPECT_TRUE(w.btnExportClick());
    EXPECT_TRUE(testsupport::readAll(dir.path() + QStringLiteral("/sel.pls")).contains("NumberOfEntries=10\r\n"));
}

TEST_F(ExportWindowTest, EmptyPathAndMissingFolderAreReported)
{
    TfrmExport w;
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Please, specify path to file"), Dialogs::Ok);
    EXPECT_FALSE(w.btnExportClick());
    QTemporaryDir dir;
    w.rbtnExportAll->setChecked(true);
    w.edPath->setText(dir.path() + QStringLiteral("/missing/list.pls"));
    dialogs.expectMessage(QStringLiteral("was not written"), Dialogs::Ok);
    EXPECT_FALSE(w.btnExportClick());
}

TEST_F(ExportWindowTest, NothingSelectedExportsAllRowsOrSaysSo)
{
    // After a load or an import nothing is selected: All is preset and writes every row.
    TfrmExport w;
    view->clearSelection();
    w.FormShow();
    EXPECT_TRUE(w.rbtnExportAll->isChecked());
    QTemporaryDir dir;
    w.edPath->setText(dir.path() + QStringLiteral("/all.pls"));
    EXPECT_TRUE(w.btnExportClick());
    EXPECT_TRUE(testsupport::readAll(dir.path() + QStringLiteral("/all.pls")).contains("NumberOfEntries=10\r\n"));

    // Selected chosen all the same: said so, nothing written, the window stays open.
    w.setResult(QDialog::Rejected);
    testsupport::GtestDialogs dialogs;
    w.rbtnExportSel->setChecked(true);
    w.edPath->setText(dir.path() + QStringLiteral("/sel.pls"));
    dialogs.expectMessage(QStringLiteral("No rows are selected"), Dialogs::Ok);
    EXPECT_FALSE(w.btnExportClick());
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/sel.pls")));
    EXPECT_NE(w.result(), QDialog::Accepted);
}

TEST_F(ExportWindowTest, TheReplaceQuestionComesOnceAfterBrowsing)
{
    TfrmExport w;
    QTemporaryDir dir;
    const QString existing = dir.path() + QStringLiteral("/list.pls");
    testsupport::writeAll(existing, "old");
    testsupport::GtestDialogs dialogs;
    // The file dialog asked already: the window does not ask again.
    dialogs.expectFiles({existing}, ExportDialogFilters().at(4));
    w.btnPathClick();
    EXPECT_EQ(w.edPath->text(), existing);
    w.rbtnExportAll->setChecked(true);
    EXPECT_TRUE(w.btnExportClick());
    EXPECT_TRUE(testsupport::readAll(existing).startsWith("[playlist]"));
    // A typed path, or the same one at the next export, is asked about.
    dialogs.expectMessage(QStringLiteral("exists already"), Dialogs::No);
    EXPECT_FALSE(w.btnExportClick());
    // Browsing to a name that gets its extension appended: that file was not asked about.
    testsupport::writeAll(dir.path() + QStringLiteral("/bare.pls"), "old");
    dialogs.expectFiles({dir.path() + QStringLiteral("/bare")}, ExportDialogFilters().at(4));
    w.btnPathClick();
    dialogs.expectMessage(QStringLiteral("exists already"), Dialogs::No);
    EXPECT_FALSE(w.btnExportClick());
    EXPECT_EQ(testsupport::readAll(dir.path() + QStringLiteral("/bare.pls")), QByteArray("old"));
}

TEST_F(ExportWindowTest, LineBreaksInTitlesAndPathsAddNoEntry)
{
    // A title that would add a line of its own and an entry pointing off the disk, and a file name
    // holding a line feed.
    CellsChangeLocked = true;
    sg().setRowCount(4);
    sg().setCell(ColTitle, 1, QStringLiteral("Title 1\r\n#EXTINF:1,x\r\nhttp://example.invalid/x.mp3"));
    sg().setCell(ColFileName, 2, QStringLiteral("two\nFile3=/etc/passwd.mp3"));
    sg().setCell(ColFileName, 3, QStringLiteral("three\r.mp3"));
    CellsChangeLocked = false;
    TheCatalog()->backupGrid();
    QTemporaryDir dir;
    testsupport::GtestDialogs dialogs;
    TfrmExport w;
    for (const int format : {4, 5, 9}) {
        SCOPED_TRACE(format);
        ExportDialog().filterIndex = format;
        const QString file = ExportFileName(dir.path() + QStringLiteral("/list"), format);
        w.edPath->setText(file);
        w.rbtnExportAll->setChecked(true);
        const qsizetype shown = dialogs.messages().size();
        dialogs.expectMessage(QStringLiteral("2 files were left out"), Dialogs::Ok);
        EXPECT_TRUE(w.btnExportClick());
        ASSERT_EQ(dialogs.messages().size(), shown + 1) << "one message";
        EXPECT_TRUE(dialogs.messages().last().text.contains(QString::fromUtf8("two\u21B5File3=/etc/passwd.mp3")));
        // Read back: the one entry written, with its title on one line.
        const PlaylistImportRead read = ReadPlaylistForImport(file);
        ASSERT_TRUE(read.ok);
        ASSERT_EQ(read.entries.size(), 1);
        EXPECT_TRUE(read.entries.entry(0).endsWith(QStringLiteral("1.mp3")));
        if (format != 9) {
            EXPECT_EQ(read.entries.title(0, QString()).toString(),
                      QStringLiteral("Artist 1 - Title 1  #EXTINF:1,x  http://example.invalid/x.mp3"));
        }
    }
}

// Cells longer than a sheet's cell are cut to it, and the user is told how many in which columns,
// for all rows and for a selection; cells of exactly the limit are written whole without a word.
TEST_F(ExportWindowTest, CellsCutToTheSheetsLimitAreTold)
{
    CellsChangeLocked = true;
    sg().setCell(ColTitle, 2, QString(40000, u't'));
    sg().setCell(ColComment, 3, QString(33000, u'c'));
    sg().setCell(ColArtist, 4, QString(SpreadsheetMaxCellText, u'a'));
    CellsChangeLocked = false;
    TheCatalog()->backupGrid();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cut.xlsx"));
    ASSERT_TRUE(testsupport::writeAll(file, "old"));
    ExportDialog().filterIndex = 7;
    TfrmExport w;
    w.edPath->setText(file);
    testsupport::GtestDialogs dialogs;
    const struct {
        const char *what;
        QRect selection;
        QString told; // empty: nothing
    } cases[] = {
        {"all rows", QRect(),
         QStringLiteral("2 cells in it were cut to the 32,767 characters a cell of a sheet holds: "
                        "Title (1), Comment (1).")},
        {"a selection", QRect(QPoint(0, 3), QPoint(-1, 5)),
         QStringLiteral("one cell in it was cut to the 32,767 characters a cell of a sheet holds: Comment (1).")},
        {"cells of the limit", QRect(QPoint(0, 4), QPoint(-1, 5)), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        view->selectRect(c.selection);
        w.FormShow();
        const qsizetype shown = dialogs.messages().size();
        dialogs.expectMessage(QStringLiteral("exists already"), Dialogs::Yes);
        if (!c.told.isEmpty())
            dialogs.expectMessage(QStringLiteral("The workbook \"%1\" is written, but ").arg(file) + c.told,
                                  Dialogs::Ok);
        EXPECT_TRUE(w.btnExportClick());
        EXPECT_EQ(dialogs.messages().size(), shown + (c.told.isEmpty() ? 1 : 2));
    }
}

// A target the export cannot write (a read-only file, a folder that does not exist) is named once
// in the message, with the reason, in every format.
TEST_F(ExportWindowTest, ARefusedTargetIsNamedOnce)
{
    QTemporaryDir dir;
    testsupport::GtestDialogs dialogs;
    TfrmExport w;
    w.rbtnExportAll->setChecked(true);
    for (int format = 1; format <= 9; ++format) {
        ExportDialog().filterIndex = format;
        const QString kept = ExportFileName(dir.path() + QStringLiteral("/kept"), format);
        ASSERT_TRUE(testsupport::writeAll(kept, "old"));
        ASSERT_TRUE(QFile::setPermissions(kept, QFile::ReadOwner));
        const QString missing = ExportFileName(dir.path() + QStringLiteral("/missing/list"), format);
        for (const QString &file : {kept, missing}) {
            SCOPED_TRACE(file.toStdString());
            w.edPath->setText(file);
            if (file == kept)
                dialogs.expectMessage(QStringLiteral("exists already"), Dialogs::Yes);
            dialogs.expectMessage(QStringLiteral("was not written"), Dialogs::Ok);
            EXPECT_FALSE(w.btnExportClick());
            const QString text = dialogs.messages().last().text;
            EXPECT_EQ(text.count(file), 1) << text.toStdString();
            EXPECT_EQ(text.count(QFileInfo(file).fileName()), 1) << text.toStdString();
        }
        EXPECT_EQ(testsupport::readAll(kept), QByteArray("old"));
    }
}

namespace {

struct ExportRun {
    bool written = false;
    int ticks = 0;        // the times the export let events through with the progress window shown
    bool pressed = false; // Cancel was pressed
    std::map<std::string, std::string> whilePacking; // the folder before a held packing went on
};

} // namespace

// Every format, all rows or the selected ones, over an existing file (and an older web page's
// pictures) or none, and the web page in a folder not made yet: the export shows the progress window
// and lets events through as it goes, and a Cancel at any of those times leaves the folder exactly as
// it was and says so. The workbook's packing is held once so that the Cancel comes while it runs: the
// folder is as it was at once, and stays so once the packing went on alone.
TEST_F(ExportWindowTest, EveryFormatShowsItsProgressAndCancelLeavesTheFolderAsItWas)
{
    // Rated rows: the web page writes their stars as pictures.
    CellsChangeLocked = true;
    for (int r = 2; r <= 10; r += 2)
        sg().setCellImage(ColRating, r, r % 3 + 1);
    CellsChangeLocked = false;
    SetReadProgressTiming(0, 0);
    TfrmProgress window;
    frmProgress = &window;
    TfrmExport w;
    testsupport::GtestDialogs dialogs;
    const struct {
        int format;
        bool selected;
        const char *folder = ""; // the folders, not made yet, the file goes into
    } cases[] = {{1, false}, {2, false}, {2, true},  {3, false}, {3, false, "/out/deeper"}, {4, false}, {5, false},
                 {6, false}, {7, false}, {8, false}, {9, true}};
    for (const auto &c : cases) {
        for (const bool existing : {true, false}) {
            if (existing && *c.folder)
                continue;
            SCOPED_TRACE(testing::Message()
                         << "format " << c.format << (c.selected ? ", selected rows" : "")
                         << (existing ? ", over an old file" : ", new file") << (*c.folder ? " in " : "") << c.folder);
            QTemporaryDir dir;
            ExportDialog().filterIndex = c.format;
            const QString file = ExportFileName(dir.path() + QLatin1String(c.folder) + QStringLiteral("/list"),
                                                c.format);
            auto prepare = [&] {
                QDir(dir.path()).removeRecursively();
                QDir().mkpath(dir.path());
                if (existing) {
                    testsupport::writeAll(file, "the old file\n");
                    QDir(dir.path()).mkdir(QStringLiteral("images"));
                    testsupport::writeAll(dir.path() + QStringLiteral("/images/img0.jpg"), "an old picture");
                }
                return testsupport::folderContents(dir.path());
            };
            // Cancel at the tick cancelAt, or (holdPacking) once the workbook's packing waits.
            auto run = [&](int cancelAt, bool holdPacking = false) {
                ExportRun seen;
                HoldWorkbookPackings(holdPacking);
                QTimer clock;
                QObject::connect(&clock, &QTimer::timeout, &window, [&] {
                    if (!window.isVisible())
                        return;
                    const bool now = holdPacking ? WorkbookPackingsHeld() > 0 && !seen.pressed
                                                 : ++seen.ticks == cancelAt;
                    // Once the files are being put in place, Cancel is no longer offered.
                    if (now && window.btnCancel->isEnabled()) {
                        seen.pressed = true;
                        window.btnCancel->click();
                    }
                });
                clock.start(0);
                w.edPath->setText(file);
                if (c.selected) {
                    view->selectRect(QRect(QPoint(0, 1), QPoint(-1, 10)));
                    w.rbtnExportSel->setChecked(true);
                } else {
                    w.rbtnExportAll->setChecked(true);
                }
                if (existing)
                    dialogs.expectMessage(QStringLiteral("exists already"), Dialogs::Yes);
                dialogs.expectMessage(QStringLiteral("The export was cancelled"), Dialogs::Ok);
                seen.written = w.btnExportClick();
                if (seen.written)
                    dialogs.clearExpectations();
                clock.stop();
                EXPECT_FALSE(window.isVisible());
                if (holdPacking) {
                    seen.whilePacking = testsupport::folderContents(dir.path());
                    HoldWorkbookPackings(false);
                }
                WaitForWorkbookClosings();
                return seen;
            };
            auto expectLeftAsItWas = [&](const ExportRun &cancelled, const std::map<std::string, std::string> &before) {
                EXPECT_FALSE(cancelled.written);
                const QString told = dialogs.messages().last().text;
                EXPECT_TRUE(told.contains(existing ? QStringLiteral("was left as it was") : QStringLiteral("not made")))
                    << told.toStdString();
                EXPECT_EQ(testsupport::folderContents(dir.path()), before);
            };

            const auto before = prepare();
            const ExportRun whole = run(0);
            ASSERT_TRUE(whole.written);
            EXPECT_GE(whole.ticks, 10) << "events let through as the rows are written";
            EXPECT_NE(testsupport::readAll(file), QByteArray("the old file\n"));
            if (c.format == 3) {
                EXPECT_TRUE(QFileInfo::exists(QFileInfo(file).path() + QStringLiteral("/images/img4.jpg")));
            }

            for (int k = 1; k <= whole.ticks; ++k) {
                SCOPED_TRACE(testing::Message() << "Cancel at " << k << " of " << whole.ticks);
                prepare();
                const ExportRun cancelled = run(k);
                // The workbook's packing may end the moment Cancel is pressed: the file is whole then.
                if (!cancelled.pressed || (c.format == 7 && cancelled.written)) {
                    EXPECT_TRUE(cancelled.written);
                    continue;
                }
                expectLeftAsItWas(cancelled, before);
            }
            if (c.format == 7) {
                SCOPED_TRACE("Cancel while the workbook is packed");
                prepare();
                const ExportRun held = run(0, true);
                ASSERT_TRUE(held.pressed);
                expectLeftAsItWas(held, before);
                EXPECT_EQ(held.whilePacking, before);
            }
        }
    }
    frmProgress = nullptr;
    SetReadProgressTiming(300, 50);
}

// A selection the binary grid file or the workbook cannot hold is refused from its count, before its
// rows are copied, with the writer's own text.
TEST_F(ExportWindowTest, ASelectionPastWhatTheFormatHoldsIsRefusedBeforeItIsCopied)
{
    EXPECT_TRUE(ExportRowsRefusal(1, 65535).isEmpty());
    EXPECT_TRUE(ExportRowsRefusal(1, 65536).contains(QStringLiteral("65,535 rows")));
    EXPECT_TRUE(ExportRowsRefusal(7, SpreadsheetMaxRows).isEmpty());
    EXPECT_TRUE(ExportRowsRefusal(7, SpreadsheetMaxRows + 1).contains(QStringLiteral("1,048,576 items")));
    for (const int format : {2, 3, 4, 5, 6, 8, 9})
        EXPECT_TRUE(ExportRowsRefusal(format, 10'000'000).isEmpty()) << format;

    CellsChangeLocked = true;
    sg().setRowCount(65537);
    CellsChangeLocked = false;
    TheCatalog()->backupGrid();
    TfrmExport w;
    view->selectRect(QRect(QPoint(0, 1), QPoint(-1, 65536)));
    w.FormShow();
    ASSERT_TRUE(w.rbtnExportSel->isChecked());
    ExportDialog().filterIndex = 1;
    QTemporaryDir dir;
    w.edPath->setText(dir.path() + QStringLiteral("/all"));
    const qint64 handedOver = FreedAsideHandOvers();
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("cannot hold"), Dialogs::Ok);
    EXPECT_FALSE(w.btnExportClick());
    EXPECT_EQ(FreedAsideHandOvers(), handedOver) << "no copy of the selection was made and freed";
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// An export of a catalog holding a cell of 48 Mi characters (three times the room), in a child
// process whose address space is bounded a little above what it holds: the message, the file it was
// to replace as it was and nothing left beside it; once the cell is short, the export writes it.
TEST_F(ExportWindowTest, AnExportWithoutMemoryEnoughIsToldAndLeavesTheFile)
{
    if (!testsupport::inBoundedChild()) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(testsupport::writeAll(dir.filePath(QStringLiteral("list.csv")), "older export\r\n"));
        return testsupport::runTestInBoundedChild(dir.path());
    }
    const QString folder = testsupport::boundedChildFolder();
    const QString file = QDir(folder).filePath(QStringLiteral("list.csv"));
    const auto before = testsupport::folderContents(folder);
    testsupport::fillCellInPlace(sg(), ColFileSize, 2, qsizetype(48) << 20);
    TheCatalog()->backupGrid();
    ExportDialog().filterIndex = 2; // CSV
    TfrmExport w;
    w.rbtnExportAll->setChecked(true);
    w.edPath->setText(file);
    testsupport::boundAddressSpace(testsupport::BoundedRoom);
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("exists already"), Dialogs::Yes);
        dialogs.expectMessage(QStringLiteral("There is not enough memory to export to"), Dialogs::Ok);
        EXPECT_FALSE(w.btnExportClick());
    }
    EXPECT_EQ(testsupport::folderContents(folder), before);
    EXPECT_EQ(sg().cellView(ColFileSize, 2).size(), qsizetype(48) << 20);
    // The row given up in both grids (its text is shared between them), then written short.
    sg().resetRows(2, 3);
    sgtmp.resetRows(2, 3);
    sg().setCell(ColFileSize, 2, QStringLiteral("short"));
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("exists already"), Dialogs::Yes);
    EXPECT_TRUE(w.btnExportClick());
    EXPECT_TRUE(testsupport::readAll(file).contains("Artist 10"));
}
