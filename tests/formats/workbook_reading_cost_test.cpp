// What reading a workbook costs is bounded by what it reads: elements nested too deep and old
// binary sheets that declare more cells than their file could hold are refused before they cost
// memory; a sheet is read as a stream, so that reading holds little beyond the grid it fills, and
// cells of columns the caller does not keep are not stored; a sheet unpacks to any size when its
// rows hold cells, and what unpacks to no cell is bounded by the file; a long reading tells its
// progress and stops at the user's Cancel.

#include "platform/string_grid.h"
#include "formats/import_limits.h"
#include "formats/read_progress.h"
#include "formats/spreadsheet_reader.h"
#include "support/import_item_limit.h"
#include "support/peak_memory.h"
#include "support/test_support.h"
#include "support/workbook_fixtures.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using testsupport::CostlyWorkbook;

constexpr qint64 MiB = qint64(1) << 20;

// A grid of the catalog's width holding one cell, as the import's grid does before a reading.
void prepare(StringGrid &g)
{
    g.setColCount(25);
    g.setRowCount(1);
    g.setCell(0, 0, QStringLiteral("before"));
}

void expectUnchanged(const StringGrid &g)
{
    EXPECT_EQ(g.rowCount(), 1);
    EXPECT_EQ(g.totalColCount(), 25);
    EXPECT_EQ(g.cell(0, 0), QStringLiteral("before"));
}

// An .xls workbook with a number in each of the given cells (row, column).
QString writeXlsCells(const QTemporaryDir &dir, const QString &name, const QList<QPair<int, int>> &cells)
{
    const QString path = dir.filePath(name);
    QStringList args {path};
    for (const auto &[row, col] : cells)
        args << QString::number(row) << QString::number(col);
    testsupport::runPython(QStringLiteral(R"(import sys, xlwt
book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("One")
at = [int(a) for a in sys.argv[2:]]
for i in range(0, len(at), 2):
    sheet.write(at[i], at[i + 1], i + 1)
book.save(sys.argv[1])
)"),
                           args);
    return path;
}

// Restores the default watch and timing of readings.
struct ProgressWatchScope {
    explicit ProgressWatchScope(const ReadProgressWatch &watch)
    {
        SetReadProgressWatch(watch);
        SetReadProgressTiming(0, 0);
    }
    ~ProgressWatchScope()
    {
        SetReadProgressWatch({});
        SetReadProgressTiming(300, 50);
    }
};

// A one-sheet .xlsx workbook whose sheet data is rows.
QString writeSheet(const QTemporaryDir &dir, const QString &name, const QByteArray &rows)
{
    const QString path = dir.filePath(name);
    EXPECT_TRUE(testsupport::writeSheetXlsx(path, rows));
    return path;
}

} // namespace

TEST(WorkbookReadingCost, NoRowIsMadeBelowTheLastCellThatIsKept)
{
    // A 1 KB workbook with cells at A1 and XFD1048576 used to make 1,048,576 rows for the catalog's
    // 25 columns; an .xls with cells at A1 and Z65536 65,536. The cells right of the columns kept
    // still place the range (its first row and column), but make no row. Two kept cells a million
    // rows apart in a file this small ask for more rows than an import of it takes.
    QTemporaryDir dir;
    const QByteArray corner = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>first</t></is></c></row>)";
    const struct {
        QString path;
        int keptColumns;
        int rows;     // 0: refused
        QString last; // the text of the last row's first cell
    } cases[] = {
        {writeSheet(dir, QStringLiteral("corners.xlsx"),
                    corner + R"(<row r="1048576"><c r="XFD1048576"><v>2</v></c></row>)"),
         25, 1, QStringLiteral("first")},
        {writeSheet(dir, QStringLiteral("middle.xlsx"),
                    corner
                        + R"(<row r="3"><c r="B3"><v>7</v></c><c r="AA3"><v>8</v></c></row>)"
                          R"(<row r="1048576"><c r="XFD1048576"><v>2</v></c></row>)"),
         25, 3, QString()},
        {writeXlsCells(dir, QStringLiteral("corners.xls"), {{0, 0}, {65535, 25}}), 25, 1, QStringLiteral("1")},
        {writeXlsCells(dir, QStringLiteral("middle.xls"), {{0, 0}, {9, 24}, {65535, 25}}), 25, 10, QString()},
        {writeSheet(dir, QStringLiteral("kept.xlsx"),
                    corner + R"(<row r="1048576"><c r="Y1048576"><v>2</v></c></row>)"),
         25, 0, QString()},
        {dir.filePath(QStringLiteral("corners.xlsx")), -1, 0, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString() + " " + std::to_string(c.keptColumns));
        StringGrid g;
        prepare(g);
        const FileResult r = LoadFromXLSColumns(g, c.path, c.keptColumns);
        if (c.rows == 0) {
            EXPECT_FALSE(r);
            EXPECT_EQ(r.error, ImportTooManyBlankRowsMessage(1048576, QFileInfo(c.path).size()));
            expectUnchanged(g);
            continue;
        }
        ASSERT_TRUE(r) << r.error.toStdString();
        EXPECT_EQ(g.rowCount(), c.rows);
        EXPECT_EQ(g.totalColCount(), 25);
        if (!c.last.isEmpty()) {
            EXPECT_EQ(g.cell(0, c.rows - 1), c.last);
        }
    }
}

TEST(WorkbookReadingCost, RowsHoldingAKeptCellAreTakenAndBlankRowsAreBoundedByTheFile)
{
    // "Artist" in A1, a number in column Z of each of the 200,000 rows below and one in B200002,
    // in a few hundred KB: for the catalog's 25 columns (A to Y) the rows between hold no kept cell,
    // blank rows far more than the file pays for, refused with the reason. Read whole, each row
    // holds a cell, a row the user asked for, and is taken whatever the file's size.
    constexpr int rows = 200000;
    QByteArray cells = R"(<c r="A1" t="inlineStr"><is><t>Artist</t></is></c>)";
    for (int r = 2; r <= rows + 1; ++r)
        cells += "<c r=\"Z" + QByteArray::number(r) + "\"><v>1</v></c>";
    cells += "<c r=\"B" + QByteArray::number(rows + 2) + "\"><v>2</v></c>";
    QTemporaryDir dir;
    const QString path = writeSheet(dir, QStringLiteral("far.xlsx"), cells);
    StringGrid g;
    prepare(g);
    const FileResult refused = LoadFromXLSColumns(g, path, 25);
    EXPECT_FALSE(refused);
    // What the sheet inflates to counts as read.
    const qint64 sheetBytes = cells.size() + qsizetype(std::strlen("<worksheet><sheetData></sheetData></worksheet>"));
    EXPECT_EQ(refused.error, ImportTooManyBlankRowsMessage(rows + 2, sheetBytes));
    expectUnchanged(g);
    const FileResult read = LoadFromXLSColumns(g, path, -1);
    ASSERT_TRUE(read) << read.error.toStdString();
    EXPECT_EQ(g.rowCount(), rows + 2);
    EXPECT_EQ(g.cell(25, rows), QStringLiteral("1"));
    EXPECT_EQ(g.cell(1, rows + 1), QStringLiteral("2"));
}

TEST(WorkbookReadingCost, ASheetUnpackingFarBeyondItsFileIsReadWhenItsRowsHoldCells)
{
    // A header row and 1,100,000 rows of one shared text, without references: 36 MB of sheet in a
    // file of some 50 KB, more than 64 times the file, each row a row the user asked for. Taken
    // whole, beyond the sheet's 1,048,576 rows too, holding little beyond the grid; refused with
    // the reason when the catalog takes fewer rows.
    constexpr int rows = 1100000;
    const QByteArray sheet = R"(<row><c t="inlineStr"><is><t>Artist</t></is></c></row>)"
                             + QByteArray(R"(<row><c t="s"><v>0</v></c></row>)").repeated(rows);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("song.xlsx"));
    ASSERT_TRUE(testsupport::writeSheetXlsx(path, sheet, "<si><t>Song</t></si>"));
    ASSERT_LT(QFileInfo(path).size() * 64, qint64(sheet.size()));
    {
        const testsupport::ScopedImportItemLimit limit(rows - 1);
        StringGrid g;
        prepare(g);
        const FileResult r = LoadFromXLSColumns(g, path, 25);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error, ImportTooManyItemsMessage(rows));
        expectUnchanged(g);
    }
    auto g = std::make_unique<StringGrid>();
    prepare(*g);
    FileResult r;
    const testsupport::MemoryUse use = testsupport::memoryUse([&] { r = LoadFromXLSColumns(*g, path, 25); });
    ASSERT_TRUE(r) << r.error.toStdString();
    EXPECT_EQ(g->rowCount(), rows + 1);
    EXPECT_EQ(g->cell(0, 0), QStringLiteral("Artist"));
    EXPECT_EQ(g->cell(0, rows), QStringLiteral("Song"));
    EXPECT_TRUE(use.told || !testsupport::peakMemoryTold());
    if (use.told) {
        EXPECT_LT(use.peakGrowth, use.kept + 24 * MiB) << use.kept;
    }
}

TEST(WorkbookReadingCost, WhatUnpacksToNoCellIsBoundedByTheFile)
{
    // Small files whose XML unpacks to some 5 MB that makes no cell the reading keeps, more than
    // MaxImportUnpackedBytes of them (set to 4 MiB here, 32 MiB for a file this small), or to one
    // run of 12 MB: refused with the reason, the grid unchanged, within little memory. Cells right
    // of the columns kept are read when every column is kept.
    const testsupport::ScopedImportUnpackedLimit unpacked(4 * MiB);
    const QByteArray first = R"(<row><c t="str"><v>a</v></c></row>)";
    const struct {
        const char *name;
        QByteArray rows;
        QByteArray shared;
        int keptColumns;
        QString reason;
    } cases[] = {
        {"spaces", QByteArray(QByteArray(1000, ' ') + first).repeated(6000), {}, -1, {}},
        {"empty rows", first + QByteArray("<row/>").repeated(1000000), {}, -1, {}},
        {"empty cells",
         R"(<row><c t="str"><v>a</v></c>)" + QByteArray("<c/>").repeated(1200000) + "</row>",
         {},
         -1,
         {}},
        {"one cell again and again",
         first + R"(<row r="2">)" + QByteArray(R"(<c r="B2"><v>1</v></c>)").repeated(250000) + "</row>",
         {},
         -1,
         {}},
        {"cells right of the columns kept",
         QByteArray(R"(<row><c t="str"><v>a</v></c><c t="inlineStr"><is><t>)" + QByteArray(100, 'b')
                    + "</t></is></c></row>")
             .repeated(40000),
         {},
         1,
         {}},
        {"shared texts no cell takes",
         R"(<row><c t="s"><v>0</v></c></row>)",
         "<si><t>Artist</t></si>" + QByteArray("<si><t>x</t></si>").repeated(320000),
         -1,
         {}},
        {"a comment", first + "<!--" + QByteArray(12000000, 'c') + "-->" + first, {}, -1, ImportXmlRunTooLongMessage()},
        {"a cell",
         first + R"(<row><c t="str"><v>)" + QByteArray(12000000, 'c') + "</v></c></row>",
         {},
         -1,
         ImportXmlRunTooLongMessage()},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QLatin1String(c.name) + QStringLiteral(".xlsx"));
        ASSERT_TRUE(testsupport::writeSheetXlsx(path, c.rows, c.shared));
        const qint64 size = QFileInfo(path).size();
        ASSERT_LT(size, 256 * 1024);
        StringGrid g;
        prepare(g);
        FileResult r;
        const qint64 grown = testsupport::peakMemoryGrowth([&] { r = LoadFromXLSColumns(g, path, c.keptColumns); });
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error, c.reason.isEmpty() ? ImportUnpacksToNothingMessage(size) : c.reason);
        EXPECT_TRUE(grown >= 0 || !testsupport::peakMemoryTold());
        // The run of 12 MB peaks near 60 MiB on a quiet machine; the resident count also moves with
        // when the allocator's own threads give pages back, by some MiB on a busy one (64.6 seen).
        EXPECT_LT(grown, 80 * MiB);
        expectUnchanged(g);
        if (c.keptColumns >= 0) {
            StringGrid whole;
            const FileResult read = LoadFromXLS(whole, path);
            ASSERT_TRUE(read) << read.error.toStdString();
            EXPECT_EQ(whole.rowCount(), 40000);
            EXPECT_EQ(whole.cell(1, 39999), QString(100, QLatin1Char('b')));
        }
    }
    EXPECT_TRUE(ImportUnpacksToNothingMessage(50000).contains(QLatin1String("4,194,304 characters")));
    EXPECT_TRUE(ImportXmlRunTooLongMessage().contains(QLatin1String("8,388,608 bytes")));
}

TEST(WorkbookReadingCost, TheRowsOfTheRangeBlankOnesIncludedAreBoundedByTheCatalogsRows)
{
    // Cells in rows 1, 2 and 20: two rows holding an item below the first, within a limit of 10,
    // but 19 rows of the catalog below the header.
    QTemporaryDir dir;
    const QString path = writeSheet(dir, QStringLiteral("rows.xlsx"),
                                    R"(<row r="1"><c r="A1"><v>1</v></c></row><row r="2"><c r="A2"><v>2</v></c></row>)"
                                    R"(<row r="20"><c r="A20"><v>3</v></c></row>)");
    {
        const testsupport::ScopedImportItemLimit limit(10);
        StringGrid g;
        prepare(g);
        const FileResult r = LoadFromXLSColumns(g, path, 25);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error, ImportTooManySheetRowsMessage(19));
        EXPECT_TRUE(r.error.contains(QLatin1String("19 rows below its first, more than the 10")))
            << r.error.toStdString();
        expectUnchanged(g);
    }
    const testsupport::ScopedImportItemLimit limit(19);
    StringGrid g;
    prepare(g);
    ASSERT_TRUE(LoadFromXLSColumns(g, path, 25));
    EXPECT_EQ(g.rowCount(), 20);
    EXPECT_EQ(g.cell(0, 19), QStringLiteral("3"));
}

TEST(WorkbookReadingCost, SharedTextsBeyondWhatMayBeHeldAreReadAgainForTheCellsThatTakeThem)
{
    // 30 shared texts of a million characters taken by cells and 15 taken by none (90 MB held,
    // more than an import of this 60 KB file holds before its sheet says what it takes): each cell
    // gets its text whole.
    QByteArray shared = "<si><t>Artist</t></si>", rows = R"(<row><c t="s"><v>0</v></c></row>)";
    for (int i = 1; i <= 45; ++i) {
        shared += "<si><t>" + QByteArray::number(i) + QByteArray(1000000, 'x') + "</t></si>";
        if (i <= 30)
            rows += R"(<row><c t="s"><v>)" + QByteArray::number(i) + "</v></c></row>";
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.xlsx"));
    ASSERT_TRUE(testsupport::writeSheetXlsx(path, rows, shared));
    ASSERT_GT(qint64(2) * 45000000, ImportAllowance(QFileInfo(path).size()));
    StringGrid g;
    prepare(g);
    const FileResult r = LoadFromXLSColumns(g, path, 25);
    ASSERT_TRUE(r) << r.error.toStdString();
    ASSERT_EQ(g.rowCount(), 31);
    EXPECT_EQ(g.cell(0, 0), QStringLiteral("Artist"));
    for (int i = 1; i <= 30; ++i)
        EXPECT_EQ(g.cell(0, i), QString::number(i) + QString(1000000, QLatin1Char('x'))) << i;
}

TEST(WorkbookReadingCost, WorkbooksThatAskForFarMoreThanTheyHoldAreRefusedBeforeTheyCostMemory)
{
    // An 8 KB workbook nesting one element a million deep and a cell of 100,000 attributes.
    QTemporaryDir dir;
    const QString deep = dir.filePath(QStringLiteral("deep.xlsx"));
    ASSERT_TRUE(testsupport::writeCostlyWorkbook(deep, CostlyWorkbook::DeepNesting));
    // One cell of 100,000 attributes: Qt's XML reader checks each against every other, minutes
    // inside one step.
    const QString attributes = dir.filePath(QStringLiteral("attributes.xlsx"));
    QByteArray cell = "<worksheet><sheetData><row><c r=\"A1\"";
    for (int i = 0; i < 100000; ++i)
        cell += " a" + QByteArray::number(i) + "=\"\"";
    ASSERT_TRUE(testsupport::writeZip(
        attributes, {{"xl/workbook.xml", R"(<workbook><sheets><sheet name="One" r:id="rId1"
             xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"/></sheets></workbook>)"},
                     {"xl/_rels/workbook.xml.rels",
                      R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)"},
                     {"xl/worksheets/sheet1.xml", cell + "><v>1</v></c></row></sheetData></worksheet>"}}));
    const struct {
        QString path;
        QString reason;
    } cases[] = {{deep, ImportXmlTooDeepMessage()}, {attributes, ImportXmlTooManyAttributesMessage()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        StringGrid g;
        prepare(g);
        FileResult r;
        const qint64 grown = testsupport::peakMemoryGrowth([&] { r = LoadFromXLS(g, c.path); });
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error, c.reason);
        EXPECT_TRUE(grown >= 0 || !testsupport::peakMemoryTold());
        EXPECT_LT(grown, 16 * MiB);
        expectUnchanged(g);
    }

    // A 6 KB .xls whose two cells at A1 and IV65536 declare a table of 16.7 million cells: only its
    // cells are read, those right of the catalog's columns left out, in little memory.
    const QString sparse = writeXlsCells(dir, QStringLiteral("sparse.xls"), {{0, 0}, {65535, 255}});
    ASSERT_LT(QFileInfo(sparse).size(), 64 * 1024);
    {
        StringGrid g;
        FileResult r;
        const qint64 grown = testsupport::peakMemoryGrowth([&] { r = LoadFromXLS(g, sparse); });
        ASSERT_TRUE(r) << r.error.toStdString();
        EXPECT_FALSE(g.cell(0, 0).isEmpty());
        EXPECT_LT(grown, 16 * MiB);
    }
    // Nesting within the limit, and a sparse sheet whose table is within what its file may unpack,
    // are read.
    const QString nested = dir.filePath(QStringLiteral("nested.xlsx"));
    const QByteArray deepText = QByteArray("<b>").repeated(200) + "deep" + QByteArray("</b>").repeated(200);
    ASSERT_TRUE(testsupport::writeZip(
        nested, {{"xl/workbook.xml", R"(<workbook><sheets><sheet name="One" r:id="rId1"
             xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"/></sheets></workbook>)"},
                 {"xl/_rels/workbook.xml.rels",
                  R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)"},
                 {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row><c r=\"A1\" t=\"inlineStr\"><is><t>"
                                                  + deepText + "</t></is></c></row></sheetData></worksheet>"}}));
    StringGrid g;
    const FileResult r = LoadFromXLS(g, nested);
    ASSERT_TRUE(r) << r.error.toStdString();
    EXPECT_EQ(g.cell(0, 0), QStringLiteral("deep"));
    StringGrid x;
    const FileResult rx = LoadFromXLS(x, writeXlsCells(dir, QStringLiteral("some.xls"), {{0, 0}, {999, 25}}));
    ASSERT_TRUE(rx) << rx.error.toStdString();
    EXPECT_EQ(x.rowCount(), 1000);
    EXPECT_EQ(x.cell(25, 999), QStringLiteral("3"));
}

TEST(WorkbookReadingCost, ReadingHoldsLittleBeyondTheGridItFills)
{
    // 250,000 inline texts of 100 characters (43 MB inflated): the grid holds them once, and
    // reading them holds neither the inflated sheet nor a copy of the cells beside it. A value at
    // column XFD in each of a million rows under "Artist" in A1 (51 MB inflated), read for the
    // catalog's 25 columns: the range is 16,384 columns wide, the cells right of them are not
    // stored, and no row is made below "Artist". 8 million empty cells (32 MB inflated) cost
    // nothing. Each within 10 times what it reads, and little above what the grid keeps.
    QTemporaryDir dir;
    const struct {
        CostlyWorkbook kind;
        const char *name;
        int keptColumns;
        int rows;
    } cases[] = {{CostlyWorkbook::InlineTexts, "inline.xlsx", -1, 250000},
                 {CostlyWorkbook::LastColumnRows, "lastcol.xlsx", 25, 1},
                 {CostlyWorkbook::EmptyCells, "empty.xlsx", 25, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QLatin1String(c.name));
        ASSERT_TRUE(testsupport::writeCostlyWorkbook(path, c.kind));
        const qint64 read = QFileInfo(path).size() + testsupport::inflatedSize(path);
        auto g = std::make_unique<StringGrid>();
        prepare(*g);
        FileResult r;
        const testsupport::MemoryUse use = testsupport::memoryUse(
            [&] { r = LoadFromXLSColumns(*g, path, c.keptColumns); });
        ASSERT_TRUE(r) << r.error.toStdString();
        EXPECT_EQ(g->rowCount(), c.rows);
        EXPECT_TRUE(use.told || !testsupport::peakMemoryTold());
        if (use.told) {
            EXPECT_LT(use.peakGrowth, 10 * read);
            EXPECT_LT(use.peakGrowth, use.kept + 24 * MiB) << use.kept;
        }
        if (c.kind == CostlyWorkbook::InlineTexts) {
            EXPECT_EQ(g->cell(0, 0), QStringLiteral("00000001") + QString(92, QLatin1Char('x')));
            EXPECT_EQ(g->cell(0, 249999), QStringLiteral("00250000") + QString(92, QLatin1Char('x')));
        } else if (c.kind == CostlyWorkbook::LastColumnRows) {
            // Only "Artist" is kept: no row below it, no column right of the catalog's.
            EXPECT_EQ(g->cell(0, 0), QStringLiteral("Artist"));
            EXPECT_EQ(g->totalColCount(), 25);
        } else {
            EXPECT_EQ(g->cell(0, 0), QStringLiteral("before"));
        }
    }
    // Read with every column kept, the last column's cells are stored.
    StringGrid all;
    ASSERT_TRUE(LoadFromXLS(all, dir.filePath(QStringLiteral("lastcol.xlsx"))));
    EXPECT_EQ(all.cell(16383, 1), QStringLiteral("2"));
    EXPECT_EQ(all.cell(16383, 999999), QStringLiteral("0"));
}

TEST(WorkbookReadingCost, ALongReadingTellsItsProgressAndStopsAtCancel)
{
    // Started once, stepped with a percentage that only grows, told when it is over; a watch that
    // answers false (the user's Cancel) stops the reading: a failure without a text, the grid as
    // it was. The same for an old binary workbook, and for a small workbook whose one cell holds
    // megabytes of text (one token of the XML reader, stepped as its bytes come).
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("empty.xlsx"));
    ASSERT_TRUE(testsupport::writeCostlyWorkbook(xlsx, CostlyWorkbook::EmptyCells));
    const QString xls = dir.filePath(QStringLiteral("rows.xls"));
    ASSERT_TRUE(testsupport::writeSharedTextXls(xls, 10, 2000, 4));
    const QString longCell = writeSheet(dir, QStringLiteral("long.xlsx"),
                                        R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Artist</t></is></c></row>)"
                                        R"(<row r="2"><c r="A2" t="inlineStr"><is><t>)"
                                            + QByteArray("&amp;").repeated(1 << 20) + "</t></is></c></row>");
    for (const QString &path : {xlsx, xls, longCell}) {
        SCOPED_TRACE(path.toStdString());
        QStringList started;
        QList<int> steps;
        int finished = 0;
        int cancelAt = -1;
        ReadProgressWatch watch;
        watch.started = [&](const QString &p) { started << p; };
        watch.step = [&](int percent) {
            steps << percent;
            return steps.size() != cancelAt;
        };
        watch.finished = [&] { ++finished; };
        const ProgressWatchScope scope(watch);

        StringGrid g;
        prepare(g);
        ASSERT_TRUE(LoadFromXLS(g, path));
        EXPECT_EQ(started, QStringList {path});
        EXPECT_EQ(finished, 1);
        EXPECT_GT(steps.size(), 100);
        EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
        EXPECT_GE(steps.last(), 45); // a sheet without a value is read once
        EXPECT_LE(steps.last(), 100);

        steps.clear();
        finished = 0;
        cancelAt = 5;
        StringGrid cancelled;
        prepare(cancelled);
        const FileResult r = LoadFromXLS(cancelled, path);
        EXPECT_FALSE(r);
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        EXPECT_EQ(steps.size(), 5);
        EXPECT_EQ(finished, 1);
        expectUnchanged(cancelled);
    }
}
