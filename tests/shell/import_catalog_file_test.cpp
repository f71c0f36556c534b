#include "shell/import_catalog_file.h"

#include "formats/csv_file.h"
#include "formats/grid_binary_file.h"
#include "platform/string_grid.h"
#include "formats/access_database.h"
#include "shell/access_import.h"
#include "shell/workbook_import.h"
#include "catalog/progress_window.h"
#include "formats/read_progress.h"
#include "formats/catalog_columns.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "shell/catalog_grid_commands.h"
#include "document/catalog_hooks.h"
#include "document/catalog_state.h"
#include "shell/drop_files.h"
#include "shell/import_export_menus.h"
#include "document/recent_catalogs.h"
#include "shell/selection_statistics.h"
#include "formats/spreadsheet_reader.h"
#include "formats/xls_damage.h"
#include "formats/cell_save_text.h"
#include "formats/import_limits.h"
#include "views/export_run.h"
#include "support/bounded_child.h"
#include "support/peak_memory.h"
#include "support/workbook_fixtures.h"
#include "support/gtest_dialogs.h"
#include "support/import_item_limit.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        catalogHooks() = CatalogHooks();
        dataFileReaders() = DataFileReaders();
        SetRecentMenuHook({});
        RecentFiles = QStringList {QStringLiteral("/m/a.qv"), QStringLiteral("/m/b.qv")};
        CellsChangeLocked = false;
        FilterActive = false;
        CatalogDocument::InitCatalogGrid(sg);
        CatalogDocument::InitCatalogGrid(sgtmp);
        catalogHooks().statusText = [this](int panel, const QString &text) { status[panel] = text; };
        // The previous catalog: two rows, named and saved.
        CellsChangeLocked = true;
        sg.setRowCount(3);
        for (int r = 1; r <= 2; ++r) {
            sg.setCell(ColArtist, r, QStringLiteral("old %1").arg(r));
            sg.setCell(ColFilePath, r, QStringLiteral("/old/"));
        }
        sg.setRowColor(2, Qt::yellow);
        CellsChangeLocked = false;
        doc.backupGrid();
        CatalogFileName = QStringLiteral("/m/old.qv");
        CatalogSaved = true;
    }
    void TearDown() override
    {
        catalogHooks() = CatalogHooks();
        dataFileReaders() = DataFileReaders();
        RecentFiles.clear();
        CatalogFileName.clear();
        FilterActive = false;
    }

    void expectPreviousCatalog()
    {
        EXPECT_EQ(sg.rowCount(), 3);
        EXPECT_EQ(sg.cell(ColArtist, 2), "old 2");
        EXPECT_EQ(sg.rowColor(2), QColor(Qt::yellow));
        EXPECT_EQ(CatalogFileName, "/m/old.qv");
        EXPECT_TRUE(CatalogSaved);
        EXPECT_EQ(sgtmp.cell(ColArtist, 1), "old 1");
    }

    // An import of path that takes no cell: told once with the file, the open catalog kept.
    void expectTakesNothing(const QString &path)
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(ImportTakesNothingText(), Dialogs::Ok);
        EXPECT_FALSE(ImportCatalogFile(doc, path, false));
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_TRUE(dialogs.messages().at(0).text.contains(path));
        EXPECT_EQ(dialogs.messages().at(0).text.count(QStringLiteral("The open catalog is kept.")), 1);
        expectPreviousCatalog();
    }

    // A file made by the writers from a catalog grid of the given rows.
    QString writeImportFile(const QString &name, int rows, bool withPaths = true)
    {
        StringGrid grid;
        CatalogDocument::InitCatalogGrid(grid);
        grid.setRowCount(rows + 1);
        for (int r = 1; r <= rows; ++r) {
            grid.setCell(ColArtist, r, QStringLiteral("Artist, %1").arg(r));
            grid.setCell(ColLyrics, r, QStringLiteral("la\r\nla \"la\"\r\nla"));
            grid.setCell(ColRating, r, QStringLiteral("\r\n%1").arg(r % 5 + 1));
            grid.setCell(ColFileName, r, QStringLiteral("%1.mp3").arg(r));
            if (withPaths)
                grid.setCell(ColFilePath, r, QStringLiteral("/new/"));
        }
        const QString path = dir.filePath(name);
        const bool ok = name.endsWith(QLatin1String(".bin"), Qt::CaseInsensitive)
                            ? bool(BinaryGridFile::SaveToBinFile(grid, path))
                            : bool(CsvFile::SaveToCSV(grid, path));
        EXPECT_TRUE(ok);
        return path;
    }

    // What the progress window showed while an import ran.
    struct ProgressSeen {
        bool imported = false;
        int ticks = 0; // events handled while the window showed
        bool barMoved = false;
        bool cancelPressed = false;
        QString path; // the file the window named
    };
    // Imports path with the progress window shown from the reading's first position on, noting
    // what it shows at each event handled meanwhile and pressing its Cancel at the 20th when
    // pressCancel. The window is gone afterwards.
    ProgressSeen importWithProgress(const QString &path, bool pressCancel)
    {
        SetReadProgressTiming(0, 0);
        TfrmProgress window;
        frmProgress = &window;
        ProgressSeen seen;
        int lastBar = -1;
        QTimer clock;
        QObject::connect(&clock, &QTimer::timeout, &window, [&] {
            if (!window.isVisible())
                return;
            ++seen.ticks;
            seen.barMoved = seen.barMoved || (lastBar >= 0 && window.barPosition() > lastBar);
            lastBar = window.barPosition();
            seen.path = window.lblProgress->text();
            if (pressCancel && seen.ticks == 20) {
                seen.cancelPressed = true;
                QTest::mouseClick(window.btnCancel, Qt::LeftButton);
            }
        });
        clock.start(0);
        seen.imported = ImportCatalogFile(doc, path, false);
        clock.stop();
        EXPECT_FALSE(window.isVisible());
        frmProgress = nullptr;
        SetReadProgressTiming(300, 50);
        return seen;
    }

    // Imports path with the progress window shown from the reading's first position on; at each
    // event handled while it shows, counts() says whether the event counts, and Cancel is pressed at
    // the cancelAt-th that counts. Whether the import took the file, and the events counted.
    std::pair<bool, int> importCountingEvents(const QString &path, int cancelAt, const std::function<bool()> &counts)
    {
        int events = 0;
        QTimer clock;
        QObject::connect(&clock, &QTimer::timeout, frmProgress, [&] {
            if (frmProgress->isVisible() && counts() && ++events == cancelAt)
                QTest::mouseClick(frmProgress->btnCancel, Qt::LeftButton);
        });
        clock.start(0);
        const bool imported = ImportCatalogFile(doc, path, false);
        clock.stop();
        EXPECT_FALSE(frmProgress->isVisible());
        return {imported, events};
    }
    // The open catalog again each time, an import of it cancelled at each of events events: each
    // keeps the catalog and its full copy as they were.
    void expectCancelAtEachEventKeepsTheCatalog(int events, const std::function<bool(int cancelAt)> &import)
    {
        for (int k = 1; k <= events; ++k) {
            SCOPED_TRACE(k);
            TearDown();
            SetUp();
            EXPECT_FALSE(import(k));
            expectPreviousCatalog();
            EXPECT_EQ(sgtmp.rowCount(), 3);
        }
    }

    QTemporaryDir dir;
    StringGrid sg, sgtmp;
    CatalogDocument doc {sg, sgtmp};
    QMap<int, QString> status;
};

} // namespace

TEST(ImportDispatch, KindByExtension)
{
    const struct {
        const char *path;
        DataFileKind kind;
    } cases[] = {
        {"/a/list.bin", DataFileKind::Bin},      {"/a/LIST.CSV", DataFileKind::Csv},
        {"/a/b.Xls", DataFileKind::Xls},         {"/a/b.xlsx", DataFileKind::Xls},
        {"/a/b.sql", DataFileKind::Sql},         {"/a/b.MDB", DataFileKind::Sql},
        {"/a/b.m3u", DataFileKind::None},        {"/a/b.qv", DataFileKind::None},
        {"/a/dir.csv/file", DataFileKind::None}, {"/a/noext", DataFileKind::None},
        {"/a/b.csv.txt", DataFileKind::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DataFileKindOf(QString::fromLatin1(c.path)), c.kind) << c.path;
    EXPECT_EQ(DropActionFor(QStringLiteral("/x/a.XLSX")), DropAction::ImportDataFile);
    EXPECT_EQ(DropActionFor(QStringLiteral("/x/a.mdb")), DropAction::ImportDataFile);
}

TEST_F(ImportTest, CsvAndBinaryReplaceTheCatalog)
{
    for (const QString &name : {QStringLiteral("in.csv"), QStringLiteral("IN.BIN")}) {
        SetUp();
        const QString path = writeImportFile(name, 3);
        testsupport::GtestDialogs dialogs;
        ASSERT_TRUE(ImportCatalogFile(doc, path, true)) << qPrintable(name);
        EXPECT_EQ(sg.rowCount(), 4);
        EXPECT_EQ(sg.cell(ColArtist, 1), "Artist, 1");
        EXPECT_EQ(sg.cell(ColLyrics, 3), "la\r\nla \"la\"\r\nla");
        EXPECT_EQ(sg.cell(ColRating, 2), "\r\n3");
        EXPECT_EQ(sg.cellImage(ColRating, 2), 2);
        EXPECT_EQ(sg.cell(ColArtist, 0), "Artist");
        EXPECT_FALSE(sg.rowColor(2).isValid());
        EXPECT_EQ(sg.colCount(), 23);
        EXPECT_TRUE(sg.isHiddenColumn(ColFileDate));
        // AfterImport: unnamed, unsaved, no group, status texts, recent list unchanged, full copy.
        EXPECT_TRUE(CatalogFileName.isEmpty());
        EXPECT_FALSE(CatalogSaved);
        EXPECT_FALSE(FilterActive);
        EXPECT_TRUE(ExplorerStale);
        EXPECT_EQ(status[StatusPanelName], path);
        EXPECT_EQ(status[StatusPanelItems], "Items in database: 3");
        EXPECT_EQ(RecentFiles, (QStringList {"/m/a.qv", "/m/b.qv"}));
        EXPECT_EQ(ImportDialog().fileName, path);
        ASSERT_EQ(sgtmp.rowCount(), sg.rowCount());
        for (int r = 0; r < sg.rowCount(); ++r)
            for (int c = 0; c < CatalogColumnCount; ++c)
                EXPECT_EQ(sgtmp.cell(c, r), sg.cell(c, r));
        TearDown();
    }
}

TEST_F(ImportTest, ImportWhileAGroupIsShownReplacesTheWholeCatalog)
{
    FilterActive = true;
    sg.setCell(ColRowMap, 1, QStringLiteral("2"));
    const QString path = writeImportFile(QStringLiteral("g.csv"), 5);
    testsupport::GtestDialogs dialogs;
    ASSERT_TRUE(ImportCatalogFile(doc, path, false));
    EXPECT_FALSE(FilterActive);
    EXPECT_EQ(sg.rowCount(), 6);
    EXPECT_EQ(sg.cell(ColRowMap, 1), QString());
    EXPECT_EQ(sgtmp.rowCount(), 6);
    EXPECT_EQ(sgtmp.cell(ColArtist, 5), "Artist, 5");
}

// A file that gives a header row and nothing below it would leave an empty catalog: a CSV file of
// its header line alone (or followed by lines of no cell), the program's own CSV and binary files of
// its header row alone or of an empty catalog, a workbook of one row, and a database table without
// rows.
// Each is told once with the file, and the open catalog stays as it was, its name included.
TEST_F(ImportTest, AHeaderRowAloneIsToldAndKeepsTheCatalog)
{
    dataFileReaders().xls = LoadWorkbookForImport;
    dataFileReaders().sql = [](StringGrid &grid, const QString &) {
        grid.setCell(ColArtist, 0, QStringLiteral("Artist"));
        grid.setRowCount(3);
        return FileResult::success();
    };
    dataFileReaders().sqlRecognised = {};
    const QString headerCsv = writeImportFile(QStringLiteral("header.csv"), 0);
    const QString emptyLinesCsv = dir.filePath(QStringLiteral("lines.csv"));
    testsupport::writeAll(emptyLinesCsv, testsupport::readAll(headerCsv) + "\r\n\n\r,,\r\n\"\",\"\"\r\n");
    const QString headerBin = writeImportFile(QStringLiteral("header.bin"), 0);
    // The program's own export of an empty catalog: the header row and the blank row it keeps.
    StringGrid empty;
    CatalogDocument::InitCatalogGrid(empty);
    empty.setRowCount(2);
    const QString emptyBin = dir.filePath(QStringLiteral("empty.bin"));
    ASSERT_TRUE(BinaryGridFile::SaveToBinFile(empty, emptyBin));
    const QString emptyCsv = dir.filePath(QStringLiteral("empty.csv"));
    ASSERT_TRUE(CsvFile::SaveToCSV(empty, emptyCsv));
    const QString xlsx = dir.filePath(QStringLiteral("header.xlsx"));
    ASSERT_TRUE(
        testsupport::writeSheetXlsx(xlsx, R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Artist</t></is></c></row>)"));
    const QString xls = dir.filePath(QStringLiteral("header.xls"));
    ASSERT_TRUE(testsupport::writeXls(xls, {{QStringLiteral("Artist"), QStringLiteral("Title")}}));
    const QString sql = dir.filePath(QStringLiteral("table.mdb"));
    testsupport::writeAll(sql, "db");
    for (const QString &path : {headerCsv, emptyLinesCsv, emptyCsv, headerBin, emptyBin, xlsx, xls, sql}) {
        SCOPED_TRACE(path.toStdString());
        expectTakesNothing(path);
    }
}

// A line of a CSV file that holds no cell (empty, spaces before an empty field, or empty fields
// only) makes no item; the lines between hold theirs.
TEST_F(ImportTest, CsvLinesWithoutACellMakeNoItem)
{
    const QString path = dir.filePath(QStringLiteral("gaps.csv"));
    testsupport::writeAll(path, "Artist,Title\r\n\r\nA,B\n\n\r ,\r\n\"\",\"\"\r\n,C\r\n\r\n\r\n");
    testsupport::GtestDialogs dialogs;
    ASSERT_TRUE(ImportCatalogFile(doc, path, false));
    ASSERT_EQ(sg.rowCount(), 3);
    EXPECT_EQ(sg.cell(ColArtist, 1), "A");
    EXPECT_EQ(sg.cell(ColTitle, 1), "B");
    EXPECT_EQ(sg.cell(ColArtist, 2), QString());
    EXPECT_EQ(sg.cell(ColTitle, 2), "C");
    EXPECT_EQ(status[StatusPanelItems], "Items in database: 2");
}

// A long reading of a CSV file shows the progress window naming the file, whose bar moves while
// the program's events go on. Cancel ends the reading: nothing is told and the catalog stays as it
// was. A reading run to its end closes the window and imports the rows.
TEST_F(ImportTest, ALongCsvReadingShowsProgressAndCancelKeepsTheCatalog)
{
    const QString path = dir.filePath(QStringLiteral("long.csv"));
    testsupport::writeAll(path, "Artist,Title\r\n" + QByteArray("a,b\r\n").repeated(20000));
    for (const bool pressCancel : {true, false}) {
        SCOPED_TRACE(pressCancel);
        SetUp();
        testsupport::GtestDialogs dialogs;
        const ProgressSeen seen = importWithProgress(path, pressCancel);
        EXPECT_GE(seen.ticks, 20);
        EXPECT_TRUE(seen.barMoved);
        EXPECT_EQ(seen.path, path);
        EXPECT_TRUE(dialogs.messages().isEmpty());
        if (pressCancel) {
            EXPECT_TRUE(seen.cancelPressed);
            EXPECT_FALSE(seen.imported);
            expectPreviousCatalog();
        } else {
            EXPECT_TRUE(seen.imported);
            EXPECT_EQ(sg.rowCount(), 20001);
            EXPECT_EQ(sg.cell(ColTitle, 20000), "b");
        }
        TearDown();
    }
}

// The file's bytes are read a piece at a time with the progress window answering: it handles
// events while the rest of the file is still to be read (what is written over the file then is what
// the import takes), and a Cancel at any of those events keeps the catalog as it was. For CSV and
// binary grid files.
TEST_F(ImportTest, TheFileIsReadWithTheWindowAnsweringAndCancelThereKeepsTheCatalog)
{
    for (const QString &name : {QStringLiteral("pieces.csv"), QStringLiteral("pieces.bin")}) {
        SCOPED_TRACE(name.toStdString());
        SetUp();
        const QString path = writeImportFile(name, 20);
        const QByteArray first = testsupport::readAll(path);
        // The same file but for the last row's artist.
        const QByteArray second = QByteArray(first).replace("Artist, 20", "Artist, 99");
        ASSERT_NE(second, first);
        SetReadPieceBytes(512);
        SetReadProgressTiming(0, 0);
        TfrmProgress window;
        frmProgress = &window;
        // Every event counts; the file is written over at the first.
        const auto import = [&](int cancelAt) {
            testsupport::writeAll(path, first);
            int events = 0;
            return importCountingEvents(path, cancelAt, [&] {
                if (++events == 1)
                    testsupport::writeAll(path, second);
                return true;
            });
        };
        testsupport::GtestDialogs dialogs;
        const auto [imported, events] = import(-1);
        ASSERT_TRUE(imported);
        EXPECT_EQ(sg.cell(ColArtist, 1), "Artist, 1");
        EXPECT_EQ(sg.cell(ColArtist, 20), "Artist, 99");
        expectCancelAtEachEventKeepsTheCatalog(events, [&](int k) { return import(k).first; });
        EXPECT_TRUE(dialogs.messages().isEmpty());
        frmProgress = nullptr;
        SetReadPieceBytes(0);
        SetReadProgressTiming(300, 50);
        TearDown();
    }
}

// A list of a few pieces of rows (StringGrid::RowsPerPiece each) is made ready to be taken with the
// progress window answering: once the reading is done, the bar moves again while the rows get their
// full copy, and a Cancel there keeps the catalog and its full copy as they were. Run to its end, the
// catalog takes the rows with their copy.
TEST_F(ImportTest, ManyRowsAreMadeReadyWithTheWindowAnsweringAndCancelThereKeepsTheCatalog)
{
    const int rows = 3 * StringGrid::RowsPerPiece + 100;
    const QString path = dir.filePath(QStringLiteral("many.csv"));
    // The artist and, in the rating's place, three stars.
    testsupport::writeAll(path,
                          "Artist\n" + QByteArray("a" + QByteArray(ColRating, ',') + "\"\r\n3\"\n").repeated(rows));
    SetReadProgressTiming(0, 0);
    TfrmProgress window;
    frmProgress = &window;
    // The ticks of the event loop while the window shows once the bar went back after the reading
    // (the rows being made ready), and Cancel pressed at the tick cancelAt of them.
    const auto import = [&](int cancelAt) {
        int lastBar = -1;
        bool afterReading = false;
        return importCountingEvents(path, cancelAt, [&] {
            afterReading = afterReading || (lastBar >= 0 && window.barPosition() < lastBar);
            lastBar = window.barPosition();
            return afterReading;
        });
    };
    testsupport::GtestDialogs dialogs;
    const auto [imported, ticks] = import(-1);
    ASSERT_TRUE(imported);
    EXPECT_GE(ticks, 5) << "the window answers while the rows are made ready";
    ASSERT_EQ(sg.rowCount(), rows + 1);
    ASSERT_EQ(sgtmp.rowCount(), rows + 1);
    EXPECT_EQ(sgtmp.cell(ColRating, rows), QStringLiteral("\r\n3"));
    EXPECT_EQ(sg.cellImage(ColRating, rows), 2);
    expectCancelAtEachEventKeepsTheCatalog(ticks, [&](int k) { return import(k).first; });
    EXPECT_TRUE(dialogs.messages().isEmpty());
    frmProgress = nullptr;
    SetReadProgressTiming(300, 50);
}

// A CSV file and a workbook of many short rows, more than ten times their bytes would pay for at
// 384 bytes a row: each row holds a cell, an item the user asked for, and is taken. More rows than
// a catalog takes are refused with the count before the catalog changes.
TEST_F(ImportTest, EveryShortRowIsImportedUpToTheRowsACatalogTakes)
{
    constexpr int rows = 200000;
    const QString csv = dir.filePath(QStringLiteral("many.csv"));
    testsupport::writeAll(csv, "Artist\n" + QByteArray("a\n").repeated(rows));
    QByteArray cells = R"(<c r="A1" t="inlineStr"><is><t>Artist</t></is></c>)";
    for (int r = 2; r <= rows + 1; ++r)
        cells += "<c r=\"A" + QByteArray::number(r) + "\"><v>7</v></c>";
    const QString xlsx = dir.filePath(QStringLiteral("many.xlsx"));
    ASSERT_TRUE(testsupport::writeSheetXlsx(xlsx, cells));
    for (const QString &path : {csv, xlsx}) {
        SCOPED_TRACE(path.toStdString());
        SetUp();
        dataFileReaders().xls = LoadWorkbookForImport;
        {
            const testsupport::ScopedImportItemLimit limit(rows - 1);
            testsupport::GtestDialogs dialogs;
            dialogs.expectMessage(ImportTooManyItemsMessage(rows), Dialogs::Ok);
            EXPECT_FALSE(ImportCatalogFile(doc, path, false));
            expectPreviousCatalog();
        }
        testsupport::GtestDialogs dialogs;
        ASSERT_TRUE(ImportCatalogFile(doc, path, false));
        EXPECT_TRUE(dialogs.messages().isEmpty());
        ASSERT_EQ(sg.rowCount(), rows + 1);
        EXPECT_EQ(sg.cell(ColArtist, rows), path == csv ? "a" : "7");
        EXPECT_EQ(sgtmp.rowCount(), rows + 1);
        TearDown();
    }
}

TEST_F(ImportTest, DataRowsWithoutAFilePathAreCounted)
{
    // One imported row of outside data, no File Path: a catalog of one item, not an empty one;
    // the same after one row of a two-row import is removed.
    for (int rows : {1, 2}) {
        SetUp();
        const QString path = writeImportFile(QStringLiteral("nopath%1.csv").arg(rows), rows, false);
        testsupport::GtestDialogs dialogs;
        ASSERT_TRUE(ImportCatalogFile(doc, path, false));
        EXPECT_EQ(status[StatusPanelItems], QStringLiteral("Items in database: %1").arg(rows));
        if (rows == 2) {
            CatalogGridCommands::RemoveCatalogRowSet(sg, sgtmp, {2});
            doc.updateItemCount();
            EXPECT_EQ(status[StatusPanelItems], "Items in database: 1");
        }
        EXPECT_FALSE(CatalogDocument::IsEmptyCatalog(sg));
        EXPECT_TRUE(SelectionStatusText(sg, 1, 1).startsWith(QLatin1String("1 "))) << rows;
        TearDown();
    }
}

TEST_F(ImportTest, CancelAtTheSaveQuestionChangesNothing)
{
    CatalogSaved = false;
    const QString path = writeImportFile(QStringLiteral("c.csv"), 2);
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Save changes"), Dialogs::Cancel);
    EXPECT_FALSE(ImportCatalogFile(doc, path, true));
    EXPECT_EQ(sg.cell(ColArtist, 1), "old 1");
    EXPECT_EQ(CatalogFileName, "/m/old.qv");
    EXPECT_FALSE(CatalogSaved);
}

TEST_F(ImportTest, OtherExtensionsAreIgnoredSilently)
{
    const QString path = dir.filePath(QStringLiteral("list.m3u"));
    testsupport::writeAll(path, "/a.mp3\r\n");
    testsupport::GtestDialogs dialogs; // no dialog at all
    EXPECT_FALSE(ImportCatalogFile(doc, path, true));
    expectPreviousCatalog();
}

// Every refusal of an import, whatever the file's kind and reason, keeps the catalog; its message
// names the file and the reason and says that the open catalog is kept, once, as the refusal of a
// file that gives no cell does (a reason that ends without a full stop gets one before it).
TEST_F(ImportTest, FailedImportKeepsThePreviousCatalog)
{
    const QString damaged = dir.filePath(QStringLiteral("d.bin"));
    QByteArray bytes = testsupport::readAll(writeImportFile(QStringLiteral("good.bin"), 4));
    bytes.chop(10);
    testsupport::writeAll(damaged, bytes);
    const QString wrongKind = dir.filePath(QStringLiteral("text.bin"));
    testsupport::writeAll(wrongKind, "Artist,Title\r\n");
    const QString emptyCsv = dir.filePath(QStringLiteral("e.csv"));
    testsupport::writeAll(emptyCsv, "\xEF\xBB\xBF");
    const QByteArray book = testsupport::readAll(
        testsupport::sourcePath(QStringLiteral("tests/fixtures/xls/catalog.xls")));
    const QString halfXls = dir.filePath(QStringLiteral("half.xls"));
    testsupport::writeAll(halfXls, book.left(book.size() / 2));
    const QString notZip = dir.filePath(QStringLiteral("text.xlsx"));
    testsupport::writeAll(notZip, "PK not a package");
    const QString database = dir.filePath(QStringLiteral("db.mdb"));
    testsupport::writeAll(database, "database");
    dataFileReaders().xls = LoadWorkbookForImport;
    dataFileReaders().sql = [](StringGrid &, const QString &) {
        return FileResult::failure(QStringLiteral("The database file is damaged or cut short: Couldn't parse SQL"));
    };
    dataFileReaders().sqlRecognised = [](const QString &) { return true; };

    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {damaged, QStringLiteral("Stream read error")},
        {wrongKind, QStringLiteral("Invalid stream format")},
        {emptyCsv, QStringLiteral("File is empty")},
        {dir.filePath(QStringLiteral("missing.csv")), QStringLiteral("Cannot open file")},
        {halfXls, XlsDamageMessage({XlsDamage::Kind::BeyondEnd, 8, 4, 0, {}})},
        {notZip, QStringLiteral("The file is no Excel workbook")},
        {database, QStringLiteral("The database file is damaged or cut short: Couldn't parse SQL.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(c.reason, Dialogs::Ok);
        EXPECT_FALSE(ImportCatalogFile(doc, c.path, true));
        ASSERT_EQ(dialogs.messages().size(), 1);
        const QString text = dialogs.messages().at(0).text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Cannot import \"%1\": ").arg(c.path))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral(". The open catalog is kept."))) << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("The open catalog is kept.")), 1) << text.toStdString();
        expectPreviousCatalog();
    }
    EXPECT_EQ(ImportRefusalText(QStringLiteral("/a.xls"), QStringLiteral("Why.")),
              QStringLiteral("Cannot import \"/a.xls\": Why. The open catalog is kept."));
}

TEST_F(ImportTest, SpreadsheetAndDatabaseKindsNeedTheirReaders)
{
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    testsupport::writeAll(path, "PK");
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Unsupported file format"), Dialogs::Ok);
        EXPECT_FALSE(ImportCatalogFile(doc, path, true));
        expectPreviousCatalog();
    }
    QString readPath;
    dataFileReaders().xls = [&readPath](StringGrid &grid, const QString &p) {
        readPath = p;
        grid.setRowCount(2);
        grid.setCell(ColArtist, 1, QStringLiteral("from sheet"));
        return FileResult::success();
    };
    testsupport::GtestDialogs dialogs;
    ASSERT_TRUE(ImportCatalogFile(doc, path, true));
    EXPECT_EQ(readPath, path);
    EXPECT_EQ(sg.cell(ColArtist, 1), "from sheet");
    EXPECT_EQ(sg.cell(ColArtist, 0), "Artist");
}

TEST_F(ImportTest, DamagedXlsWorkbookKeepsThePreviousCatalog)
{
    dataFileReaders().xls = LoadFromXLS;
    const QByteArray book = testsupport::readAll(
        testsupport::sourcePath(QStringLiteral("tests/fixtures/xls/catalog.xls")));
    const QString damaged = dir.filePath(QStringLiteral("damaged.xls"));
    testsupport::writeAll(damaged, book.left(book.size() / 2));
    {
        testsupport::GtestDialogs dialogs;
        // Cut in half: the allocation table (sector 8) lies beyond the end of its 4 sectors.
        dialogs.expectMessage(XlsDamageMessage({XlsDamage::Kind::BeyondEnd, 8, 4, 0, {}}), Dialogs::Ok);
        EXPECT_FALSE(ImportCatalogFile(doc, damaged, true));
        expectPreviousCatalog();
    }
    const QString good = dir.filePath(QStringLiteral("good.xls"));
    testsupport::writeAll(good, book);
    testsupport::GtestDialogs dialogs;
    ASSERT_TRUE(ImportCatalogFile(doc, good, true));
    EXPECT_EQ(sg.rowCount(), 3);
}

// A workbook whose one long shared string is used by many cells would make more text than an
// import takes: refused with the reason, in bounded memory, and the catalog stays as it was.
TEST_F(ImportTest, AWorkbookThatMakesTooMuchTextKeepsThePreviousCatalog)
{
    dataFileReaders().xls = LoadFromXLS;
    const QString xlsx = dir.filePath(QStringLiteral("shared.xlsx"));
    ASSERT_TRUE(testsupport::writeSharedTextXlsx(xlsx, 1000000, 2000));
    const QString xls = dir.filePath(QStringLiteral("shared.xls"));
    ASSERT_TRUE(testsupport::writeSharedTextXls(xls, 16000, 320, 256));
    for (const QString &path : {xlsx, xls}) {
        SCOPED_TRACE(path.toStdString());
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(ImportTextTooLargeMessage(), Dialogs::Ok);
        bool imported = true;
        const qint64 grown = testsupport::peakMemoryGrowth([&] { imported = ImportCatalogFile(doc, path, true); });
        EXPECT_FALSE(imported);
        EXPECT_TRUE(grown >= 0 || !testsupport::peakMemoryTold());
        EXPECT_LT(grown, qint64(128) << 20);
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_TRUE(dialogs.messages().at(0).text.contains(path));
        expectPreviousCatalog();
    }
}

// A workbook of LibreOffice's whose sheet fails its checksum, packed with the zip64 extension: the
// refusal names the part and the damage, and the catalog stays; the same workbook whole imports.
TEST_F(ImportTest, ADamagedWorkbookIsToldWhatIsWrongAndKeepsThePreviousCatalog)
{
    dataFileReaders().xls = LoadFromXLS;
    const QString libreOffice = testsupport::sourcePath(QStringLiteral("tests/fixtures/xlsx/libreoffice.xlsx"));
    const QString whole = dir.filePath(QStringLiteral("whole.xlsx"));
    ASSERT_TRUE(testsupport::repackZip(libreOffice, whole, testsupport::ZipRepacking::Zip64));
    const QString damaged = dir.filePath(QStringLiteral("damaged.xlsx"));
    ASSERT_TRUE(QFile::copy(whole, damaged));
    ASSERT_TRUE(testsupport::spoilZip(damaged, QStringLiteral("xl/worksheets/sheet1.xml"), QStringLiteral("checksum")));
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Cannot import \"%1\": The part \"xl/worksheets/sheet1.xml\" of the "
                                             "workbook fails its checksum: its bytes are damaged.")
                                  .arg(damaged),
                              Dialogs::Ok);
        EXPECT_FALSE(ImportCatalogFile(doc, damaged, true));
        expectPreviousCatalog();
    }
    testsupport::GtestDialogs dialogs;
    ASSERT_TRUE(ImportCatalogFile(doc, whole, true));
    EXPECT_EQ(sg.rowCount(), 161);
    EXPECT_EQ(sg.cell(ColArtist, 0), QStringLiteral("Artist"));
}

// File > Export of a catalog with the columns shown by default, then File > Import of that file:
// every shown column comes back into its own column, rows still name their files, hidden columns
// are empty (the export leaves them out). The same for a CSV export and an .xls workbook of the
// same cells.
TEST_F(ImportTest, ExportThenImportWithHiddenColumnsBringsEveryCellBack)
{
    enum Kind { Export, XlsOfTheSameCells };
    const struct {
        const char *name;
        Kind kind;
        int format; // the Export dialog's format
        const char *lineBreak;
    } cases[] = {
        {"export.xlsx", Export, 7, "\n"},
        {"export.csv", Export, 2, "\r\n"},
        {"cells.xls", XlsOfTheSameCells, 0, "\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        dataFileReaders().xls = LoadFromXLS;
        // The columns the program shows at first: Artist to Genre, Rating to File Size (the
        // column chooser's unticked ones hidden).
        QVector<int> unticked;
        for (int col = ColComment; col <= ColUserField; ++col)
            unticked << col;
        catalogHooks().untickedColumns = [unticked] { return unticked; };
        CellsChangeLocked = true;
        for (int col : unticked)
            sg.hideColumn(col);
        ASSERT_EQ(sg.colCount(), 13);
        sg.setRowCount(4);
        for (int r = 1; r < 4; ++r) {
            for (int col = 0; col < ColFileDate; ++col)
                sg.setCell(col, r, QStringLiteral("r%1 c%2").arg(r).arg(col));
            sg.setCell(ColArtist, r, QStringLiteral("two\r\nlines %1").arg(r));
            sg.setCell(ColRating, r, QStringLiteral("\r\n%1").arg(r + 1));
            sg.setCell(ColFileName, r, QStringLiteral("%1.mp3").arg(r));
            sg.setCell(ColFilePath, r, QStringLiteral("/music/%1/").arg(r));
            sg.setCell(ColFileDate, r, QStringLiteral("01.02.2003 04:05:06"));
        }
        CellsChangeLocked = false;
        StringGrid original;
        CatalogDocument::InitCatalogGrid(original);
        original.setRowCount(sg.rowCount());
        for (int r = 0; r < sg.rowCount(); ++r)
            original.setRowCells(r, sg.rowCells(r, CatalogColumnCount));

        const QString path = dir.filePath(QLatin1String(c.name));
        if (c.kind == Export) {
            ASSERT_TRUE(ExportGridToFile(sg, path, c.format));
        } else {
            // What the export writes: the saved texts of the shown columns, without CR.
            QList<QStringList> rows;
            for (int r = 0; r < sg.rowCount(); ++r) {
                QStringList cells;
                for (int col : SavedColumns(sg))
                    cells << CellSaveText(sg, col, r).remove(QLatin1Char('\r'));
                rows << cells;
            }
            ASSERT_TRUE(testsupport::writeXls(path, rows));
        }
        testsupport::GtestDialogs dialogs;
        ASSERT_TRUE(ImportCatalogFile(doc, path, false));
        ASSERT_EQ(sg.rowCount(), original.rowCount());
        EXPECT_EQ(sg.colCount(), 13);
        for (int r = 0; r < sg.rowCount(); ++r) {
            for (int col = 0; col < CatalogColumnCount; ++col) {
                // The header row keeps every caption; a hidden column of a data row was not written.
                QString expected = r == 0 || !sg.isHiddenColumn(col) ? original.cell(col, r) : QString();
                if (r == 0 && col >= ColFileDate)
                    expected.clear(); // an imported catalog has no scanned folder
                expected.replace(QLatin1String("\r\n"), QLatin1String(c.lineBreak));
                EXPECT_EQ(sg.cell(col, r), expected) << "column " << col << ", row " << r;
            }
            if (r > 0) {
                EXPECT_EQ(sg.cellImage(ColRating, r), r) << r;
            }
        }
        EXPECT_EQ(sgtmp.cell(ColFilePath, 3), "/music/3/");
        EXPECT_EQ(status[StatusPanelItems], "Items in database: 3");
        TearDown();
    }
}

TEST_F(ImportTest, OpenCommandHandsDataFilesOnWithoutAskingTwice)
{
    InstallImportHooks();
    catalogHooks().statusText = [this](int panel, const QString &text) { status[panel] = text; };
    BindCatalogDocument(&sg, &sgtmp);
    CatalogSaved = false;
    const QString path = writeImportFile(QStringLiteral("open.CSV"), 2);
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Save changes"), Dialogs::No);
        dialogs.expectFiles({path});
        doc.open();
    }
    EXPECT_EQ(sg.cell(ColArtist, 2), "Artist, 2");
    BindCatalogDocument(nullptr, nullptr);
}

// A text named .sql is no database: refused before the save question, from the Import menu and
// from a drop.
TEST_F(ImportTest, ASqlTextIsRefusedBeforeTheSaveQuestion)
{
    dataFileReaders().sql = LoadFromMDBSQL;
    dataFileReaders().sqlRecognised = IsAccessDatabase;
    BindCatalogDocument(&sg, &sgtmp);
    CatalogSaved = false;
    const QString path = dir.filePath(QStringLiteral("dump.sql"));
    testsupport::writeAll(path, "CREATE TABLE t (a TEXT);\n");
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Unsupported file format"), Dialogs::Ok);
    EXPECT_FALSE(ImportCatalogFile(doc, path, true));
    dialogs.expectMessage(QStringLiteral("Unsupported file format"), Dialogs::Ok);
    HandleDroppedFiles({path});
    EXPECT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(sg.cell(ColArtist, 2), "old 2");
    EXPECT_EQ(CatalogFileName, "/m/old.qv");
    EXPECT_FALSE(CatalogSaved);
    BindCatalogDocument(nullptr, nullptr);
}

TEST(ImportExportMenus, DialogIndexes)
{
    ExportCommand(ExportWpl);
    EXPECT_EQ(ExportDialog().filterIndex, 9);
    ImportPlaylistCommand(7);
    EXPECT_EQ(ImportDialog().filterIndex, 7);

    testsupport::GtestDialogs dialogs;
    dialogs.expectFiles({}, QString());
    EXPECT_FALSE(RunImportDialog(5));
    ASSERT_EQ(dialogs.fileRequests().size(), 1);
    EXPECT_EQ(dialogs.fileRequests().at(0).selectedFilter, "Excel Book [*.xls] (*.xls *.xlsx)");
    EXPECT_TRUE(dialogs.fileRequests().at(0).filter.contains(QLatin1String("SQL-File [*.sql] (*.sql *.mdb)")));
    EXPECT_EQ(dialogs.fileRequests().at(0).caption, "Import");
}

// Workbooks that ask for far more than they hold are refused with the reason, within bounded
// memory, and the catalog stays as it was.
TEST_F(ImportTest, AWorkbookTooCostlyToReadKeepsThePreviousCatalog)
{
    dataFileReaders().xls = LoadWorkbookForImport;
    const QString deep = dir.filePath(QStringLiteral("deep.xlsx"));
    ASSERT_TRUE(testsupport::writeCostlyWorkbook(deep, testsupport::CostlyWorkbook::DeepNesting));
    SCOPED_TRACE(deep.toStdString());
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(ImportXmlTooDeepMessage(), Dialogs::Ok);
    bool imported = true;
    const qint64 grown = testsupport::peakMemoryGrowth([&] { imported = ImportCatalogFile(doc, deep, true); });
    EXPECT_FALSE(imported);
    EXPECT_TRUE(grown >= 0 || !testsupport::peakMemoryTold());
    EXPECT_LT(grown, qint64(16) << 20);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().at(0).text.contains(deep));
    expectPreviousCatalog();
}

// A long reading of a workbook shows the progress window, whose bar moves while the program's
// events go on; Cancel ends the reading, nothing is told and the catalog stays as it was. A reading
// run to its end closes the window; the sheet holds no value, which the user is told.
TEST_F(ImportTest, ALongWorkbookReadingShowsProgressAndCancelKeepsTheCatalog)
{
    dataFileReaders().xls = LoadWorkbookForImport;
    const QString path = dir.filePath(QStringLiteral("empty.xlsx"));
    ASSERT_TRUE(testsupport::writeCostlyWorkbook(path, testsupport::CostlyWorkbook::EmptyCells));
    for (const bool pressCancel : {true, false}) {
        SCOPED_TRACE(pressCancel);
        testsupport::GtestDialogs dialogs;
        if (!pressCancel)
            dialogs.expectMessage(ImportTakesNothingText(), Dialogs::Ok);
        const ProgressSeen seen = importWithProgress(path, pressCancel);
        EXPECT_GE(seen.ticks, 20);
        EXPECT_TRUE(seen.barMoved || pressCancel);
        EXPECT_EQ(seen.path, path);
        EXPECT_FALSE(seen.imported);
        expectPreviousCatalog();
        if (pressCancel) {
            EXPECT_TRUE(seen.cancelPressed);
            EXPECT_TRUE(dialogs.messages().isEmpty());
        } else {
            // The sheet holds no value: the user is told, and the catalog stays.
            ASSERT_EQ(dialogs.messages().size(), 1);
            EXPECT_TRUE(dialogs.messages().at(0).text.contains(ImportTakesNothingText()));
        }
    }
}

// A value at column XFD in each of a million rows under "Artist" in A1: the catalog takes its 25
// columns only, so the import stores no cell right of them and makes no row below "Artist": the
// file gives a header row alone, which is told, the open catalog kept, and the import costs little.
TEST_F(ImportTest, AWorkbookWithAValueAtItsLastColumnInEveryRowMakesNoRowForThem)
{
    dataFileReaders().xls = LoadWorkbookForImport;
    const QString path = dir.filePath(QStringLiteral("lastcol.xlsx"));
    ASSERT_TRUE(testsupport::writeCostlyWorkbook(path, testsupport::CostlyWorkbook::LastColumnRows));
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(ImportTakesNothingText(), Dialogs::Ok);
    bool imported = true;
    const qint64 grown = testsupport::peakMemoryGrowth([&] { imported = ImportCatalogFile(doc, path, false); });
    EXPECT_FALSE(imported);
    ASSERT_EQ(dialogs.messages().size(), 1);
    expectPreviousCatalog();
    EXPECT_TRUE(grown >= 0 || !testsupport::peakMemoryTold());
    EXPECT_LT(grown, qint64(32) << 20);
}

// Files read without error from which no cell can be taken: cells in rows a sheet cannot have (row
// 0, a negative row, a row past 1,048,576) or in columns right of its last (XFD) only, an .xls
// sheet and a CSV file without any. Each is told once with the file and the reason, and the open catalog stays as it
// was, its name and saved state included.
TEST_F(ImportTest, AFileFromWhichNoCellCanBeTakenIsToldAndKeepsTheCatalog)
{
    dataFileReaders().xls = LoadWorkbookForImport;
    const auto sheet = [this](const char *name, const QByteArray &rows) {
        const QString path = dir.filePath(QLatin1String(name));
        EXPECT_TRUE(testsupport::writeSheetXlsx(path, rows));
        return path;
    };
    const QString xls = dir.filePath(QStringLiteral("empty.xls"));
    ASSERT_TRUE(testsupport::writeXls(xls, {}));
    const QString csv = dir.filePath(QStringLiteral("empty.csv"));
    testsupport::writeAll(csv, QByteArray());
    const QStringList paths {
        sheet("rows.xlsx", R"(<row><c r="A0"><v>1</v></c><c r="A-3"><v>2</v></c><c r="B2000000"><v>3</v></c></row>)"),
        sheet("columns.xlsx", R"(<row r="1"><c r="XFE1"><v>1</v></c></row><row r="5"><c r="AAAA5"><v>2</v></c></row>)"),
        xls,
        csv,
    };
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        expectTakesNothing(path);
    }
}

TEST_F(ImportTest, TheFirstScreensFontsAreFoundBeforeTheRowsAreTakenAndAStopThereKeepsTheCatalog)
{
    const QString path = writeImportFile(QStringLiteral("in.csv"), 3);
    for (const bool stop : {false, true}) {
        SetUp();
        int asked = 0;
        bool catalogUntouched = false;
        catalogHooks().findFontsForRows = [&](const StringGrid &rows, const std::function<bool()> &between) {
            ++asked;
            // The rows read, in the catalog's columns, while the catalog still holds its own.
            EXPECT_EQ(rows.cell(ColArtist, 1), "Artist, 1");
            EXPECT_EQ(rows.cell(ColArtist, 0), "Artist");
            catalogUntouched = sg.cell(ColArtist, 1) == "old 1";
            return between() && !stop;
        };
        testsupport::GtestDialogs dialogs;
        EXPECT_EQ(ImportCatalogFile(doc, path, false), !stop);
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(catalogUntouched);
        EXPECT_TRUE(dialogs.messages().isEmpty());
        if (stop)
            expectPreviousCatalog();
        else
            EXPECT_EQ(sg.cell(ColArtist, 3), "Artist, 3");
        TearDown();
    }
}

// Every kind of data file, one there is not memory enough to import (2,000 texts of 24,000
// characters, or of 32,767 where a sheet's cell holds no more: some 92 to 125 MiB of text, three
// times the room or more), in a child process whose address space is bounded a little above what it
// holds: the message, the open catalog as it was; a small file of the kind imports after it.
namespace {

struct ImportWithoutMemoryCase {
    const char *name;
    const char *extension;
    // Writes a file of the kind: rows texts of length characters.
    std::function<bool(const QString &path, int rows, int length)> write;
};

bool writeLongTitles(const QString &path, int rows, int length,
                     const std::function<FileResult(const StringGrid &, const QString &)> &save)
{
    StringGrid grid;
    CatalogDocument::InitCatalogGrid(grid);
    testsupport::fillLongTitles(grid, rows, length);
    return bool(save(grid, path));
}

const ImportWithoutMemoryCase importWithoutMemoryCases[] = {
    {"Csv", ".csv",
     [](const QString &path, int rows, int length) {
         return writeLongTitles(path, rows, length,
                                [](const StringGrid &g, const QString &p) { return CsvFile::SaveToCSV(g, p); });
     }},
    {"BinaryGrid", ".bin",
     [](const QString &path, int rows, int length) {
         return writeLongTitles(path, rows, length, [](const StringGrid &g, const QString &p) {
             return BinaryGridFile::SaveToBinFile(g, p);
         });
     }},
    {"Xlsx", ".xlsx",
     [](const QString &path, int rows, int length) {
         return testsupport::writeSharedTextXlsx(path, std::min(length, 32767), rows);
     }},
    {"Xls", ".xls",
     [](const QString &path, int rows, int length) {
         return testsupport::writeSharedTextXls(path, std::min(length, 32767), rows, 1);
     }},
};

class ImportWithoutMemory : public ImportTest, public ::testing::WithParamInterface<ImportWithoutMemoryCase> {};

} // namespace

TEST_P(ImportWithoutMemory, IsToldAndKeepsTheOpenCatalog)
{
    const ImportWithoutMemoryCase &c = GetParam();
    const QString large = QStringLiteral("large") + QLatin1String(c.extension);
    const QString small = QStringLiteral("small") + QLatin1String(c.extension);
    if (!testsupport::inBoundedChild()) {
        if (QLatin1String(c.extension) == QLatin1String(".xls") && testsupport::python3().isEmpty())
            GTEST_SKIP() << "no python3 to write the .xls workbook";
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(c.write(dir.filePath(large), 2000, 24000));
        ASSERT_TRUE(c.write(dir.filePath(small), 3, 10));
        return testsupport::runTestInBoundedChild(dir.path());
    }
    dataFileReaders().xls = LoadWorkbookForImport;
    const QDir dir(testsupport::boundedChildFolder());
    testsupport::boundAddressSpace(testsupport::BoundedRoom);
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("There is not enough memory to import"), Dialogs::Ok);
        EXPECT_FALSE(ImportCatalogFile(doc, dir.filePath(large), false));
    }
    expectPreviousCatalog();
    ASSERT_TRUE(ImportCatalogFile(doc, dir.filePath(small), false));
    EXPECT_NE(sg.cell(ColArtist, 1), QStringLiteral("old 1"));
    EXPECT_TRUE(CatalogFileName.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ImportWithoutMemory, ::testing::ValuesIn(importWithoutMemoryCases),
                         [](const ::testing::TestParamInfo<ImportWithoutMemoryCase> &info) {
                             return std::string(info.param.name);
                         });

// Memory that runs out for good while a long CSV import makes its rows ready, its progress window
// shown: the window closes as the failure unwinds (nothing it does may throw then), the user is told,
// the open catalog stays, and a small import works after it.
TEST_F(ImportTest, MemoryRunningOutForGoodInsideTheProgressWindowIsToldAndKeepsTheCatalog)
{
    const QString large = QStringLiteral("long.csv"), small = QStringLiteral("small.csv");
    if (!testsupport::inBoundedChild()) {
        testsupport::writeAll(dir.filePath(large), "Artist,Title\r\n" + QByteArray("a,b\r\n").repeated(20000));
        writeImportFile(small, 3);
        return testsupport::runTestInBoundedChild(dir.path());
    }
    const QDir folder(testsupport::boundedChildFolder());
    SetReadProgressTiming(0, 0);
    TfrmProgress window;
    frmProgress = &window;
    bool shown = false;
    testsupport::MemoryEater eater;
    catalogHooks().findFontsForRows = [&](const StringGrid &, const std::function<bool()> &) {
        shown = window.isVisible();
        eater.eatAll();
        return !std::vector<char>(4096).empty(); // the next allocation fails
    };
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("There is not enough memory to import"), Dialogs::Ok);
    testsupport::boundAddressSpace(testsupport::BoundedRoom);
    EXPECT_FALSE(ImportCatalogFile(doc, folder.filePath(large), false));
    eater.release();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(window.isVisible());
    expectPreviousCatalog();
    catalogHooks().findFontsForRows = {};
    EXPECT_TRUE(ImportCatalogFile(doc, folder.filePath(small), false));
    EXPECT_EQ(sg.cell(ColArtist, 3), "Artist, 3");
    frmProgress = nullptr;
    SetReadProgressTiming(300, 50);
}
