// Reading .xlsx workbooks: our own writer's workbook back, a hand-made workbook with shared strings,
// a range starting at B3, an error cell, numbers and booleans on its active second sheet, rows and
// cells without references placed in order, columns placed into the shown ones, broken workbooks
// refused saying what is wrong, and a shared string that would make more text than an import takes
// refused within bounded memory.

#include "platform/string_grid.h"
#include "formats/spreadsheet_file.h"
#include "formats/import_limits.h"
#include "formats/spreadsheet_reader.h"
#include "formats/xls_damage.h"
#include "formats/zip_damage.h"
#include "support/peak_memory.h"
#include "support/workbook_fixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

namespace {

const QByteArray Workbook = R"(<?xml version="1.0"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
 xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<bookViews><workbookView activeTab="1"/></bookViews>
<sheets><sheet name="One" sheetId="1" r:id="rId1"/><sheet name="Two" sheetId="2" r:id="rId2"/></sheets>
</workbook>)";

const QByteArray Rels = R"(<?xml version="1.0"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Target="/xl/worksheets/second.xml"/>
</Relationships>)";

const QByteArray Shared = R"(<?xml version="1.0"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<si><t>Artist</t></si>
<si><r><t>Miles </t></r><r><t>Davis</t></r><rPh><t>phonetic</t></rPh></si>
</sst>)";

const QByteArray Second = R"(<?xml version="1.0"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="3"><c r="B3" t="s"><v>0</v></c><c r="C3" t="inlineStr"><is><t>Year</t></is></c></row>
<row r="4"><c r="B4" t="s"><v>1</v></c><c r="C4"><v>1959.50</v></c><c r="D4" t="e"><v>#DIV/0!</v></c></row>
<row r="5"><c r="C5" t="b"><v>1</v></c><c r="D5" t="str"><v>x</v></c><c r="XFE9"><v>1</v></c></row>
</sheetData></worksheet>)";

const QByteArray First = R"(<?xml version="1.0"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="inlineStr"><is><t>not this one</t></is></c></row></sheetData></worksheet>)";

} // namespace

TEST(SpreadsheetReader, CellReferences)
{
    const struct {
        const char *ref;
        bool ok;
        int col, row;
    } cases[] = {
        {"A1", true, 0, 0},    {"B3", true, 1, 2},        {"AD5", true, 29, 4}, {"XFD1048576", true, 16383, 1048575},
        {"XFE1", false, 0, 0}, {"A1048577", false, 0, 0}, {"1", false, 0, 0},   {"A", false, 0, 0}};
    for (const auto &c : cases) {
        int col = -1, row = -1;
        EXPECT_EQ(SpreadsheetCellRef(QString::fromLatin1(c.ref), col, row), c.ok) << c.ref;
        if (c.ok) {
            EXPECT_EQ(col, c.col) << c.ref;
            EXPECT_EQ(row, c.row) << c.ref;
        }
    }
}

TEST(SpreadsheetReader, OurOwnWorkbookComesBack)
{
    QTemporaryDir dir;
    StringGrid out;
    out.setColCount(3);
    out.setRowCount(3);
    out.setCell(0, 0, QStringLiteral("Artist"));
    out.setCell(1, 0, QStringLiteral("Rating"));
    out.setCell(0, 1, QStringLiteral("Ástor & <Piazzolla>"));
    out.setCell(1, 1, QStringLiteral("\r\n4"));
    out.setCell(2, 2, QStringLiteral("=A1"));
    SpreadsheetSaveReport report;
    ASSERT_TRUE(SaveToXLS(out, dir.filePath(QStringLiteral("round")), &report));

    StringGrid in;
    in.setColCount(25);
    in.setRowCount(1);
    in.setCell(24, 0, QStringLiteral("kept"));
    const FileResult r = LoadFromXLS(in, report.path);
    ASSERT_TRUE(r) << r.error.toStdString();
    EXPECT_EQ(in.rowCount(), 3);
    EXPECT_EQ(in.totalColCount(), 25);
    EXPECT_EQ(in.cell(0, 1), QStringLiteral("Ástor & <Piazzolla>"));
    EXPECT_EQ(in.cell(1, 1), QStringLiteral("\n4"));
    EXPECT_EQ(in.cell(2, 2), QStringLiteral("=A1"));
    EXPECT_EQ(in.cell(24, 0), QStringLiteral("kept"));
}

TEST(SpreadsheetReader, TheActiveSheetsUsedRangeGoesToTheTopLeft)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    ASSERT_TRUE(testsupport::writeZip(path, {{"xl/workbook.xml", Workbook},
                                             {"xl/_rels/workbook.xml.rels", Rels},
                                             {"xl/sharedStrings.xml", Shared},
                                             {"xl/worksheets/sheet1.xml", First},
                                             {"xl/worksheets/second.xml", Second}}));
    StringGrid g;
    g.setColCount(2);
    g.setRowCount(1);
    ASSERT_TRUE(LoadFromXLS(g, path));
    EXPECT_EQ(g.rowCount(), 3);
    EXPECT_EQ(g.totalColCount(), 3);
    const char *expected[3][3] = {{"Artist", "Year", ""}, {"Miles Davis", "1959.5", ""}, {"", "TRUE", "x"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(g.cell(c, r), QString::fromLatin1(expected[r][c])) << c << "," << r;
}

TEST(SpreadsheetReader, RowsAndCellsWithoutReferencesAreReadInOrder)
{
    // References are optional: a row without one is the row after the previous row, a cell without
    // one the column after the previous cell of its row (the first column in a row of its own).
    // References that are there place their cell or row, and the cells and rows without one go on
    // from them.
    const struct {
        const char *name;
        QByteArray rows;
        QList<QStringList> expected; // the grid's rows from the top left
    } cases[] = {
        {"none",
         R"(<row><c t="inlineStr"><is><t>Artist</t></is></c><c t="inlineStr"><is><t>Title</t></is></c></row>)"
         R"(<row><c><v>1</v></c><c><v>2</v></c></row><row/><row><c/><c t="str"><v>3</v></c></row>)",
         {{"Artist", "Title"}, {"1", "2"}, {"", ""}, {"", "3"}}},
        {"mixed",
         R"(<row r="2"><c t="str"><v>a</v></c><c r="D2" t="str"><v>d</v></c><c t="str"><v>e</v></c></row>)"
         R"(<row><c r="B3" t="str"><v>b</v></c><c t="str"><v>c</v></c></row>)"
         R"(<row><c t="str"><v>x</v></c></row><row r="6"><c t="str"><v>y</v></c></row>)",
         {{"a", "", "", "d", "e"},
          {"", "b", "c", "", ""},
          {"x", "", "", "", ""},
          {"", "", "", "", ""},
          {"y", "", "", "", ""}}},
        {"a cell's reference places its row",
         R"(<row><c r="C5"><v>1</v></c></row><row><c><v>2</v></c></row>)",
         {{"", "", "1"}, {"2", "", ""}}},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QLatin1String(c.name) + QStringLiteral(".xlsx"));
        ASSERT_TRUE(testsupport::writeSheetXlsx(path, c.rows));
        StringGrid g;
        g.setColCount(1);
        const FileResult r = LoadFromXLS(g, path);
        ASSERT_TRUE(r) << r.error.toStdString();
        ASSERT_EQ(g.rowCount(), c.expected.size());
        ASSERT_EQ(g.totalColCount(), c.expected.first().size());
        for (int row = 0; row < g.rowCount(); ++row)
            EXPECT_EQ(g.rowCells(row, g.totalColCount()), c.expected[row]) << row;
    }
}

TEST(SpreadsheetReader, BrokenWorkbooksAreRefusedSayingWhatIsWrong)
{
    QTemporaryDir dir;
    const QString notZip = dir.filePath(QStringLiteral("text.xlsx"));
    {
        QFile f(notZip);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no workbook");
    }
    const QString noSheet = dir.filePath(QStringLiteral("nosheet.xlsx"));
    ASSERT_TRUE(testsupport::writeZip(noSheet, {{"xl/workbook.xml", Workbook}, {"xl/_rels/workbook.xml.rels", Rels}}));
    const QString brokenXml = dir.filePath(QStringLiteral("broken.xlsx"));
    ASSERT_TRUE(testsupport::writeZip(
        brokenXml, {{"xl/workbook.xml", Workbook},
                    {"xl/_rels/workbook.xml.rels", Rels},
                    {"xl/worksheets/second.xml", "<worksheet><sheetData><row><c r=\"A1\"><v>1</v></row>"}}));
    const QString badShared = dir.filePath(QStringLiteral("shared.xlsx"));
    ASSERT_TRUE(testsupport::writeZip(
        badShared,
        {{"xl/workbook.xml", Workbook}, {"xl/_rels/workbook.xml.rels", Rels}, {"xl/worksheets/second.xml", Second}}));
    const QString fewShared = dir.filePath(QStringLiteral("fewshared.xlsx"));
    ASSERT_TRUE(testsupport::writeZip(fewShared, {{"xl/workbook.xml", Workbook},
                                                  {"xl/_rels/workbook.xml.rels", Rels},
                                                  {"xl/sharedStrings.xml", "<sst><si><t>only</t></si></sst>"},
                                                  {"xl/worksheets/second.xml", Second}}));
    const QString noRelation = dir.filePath(QStringLiteral("norelation.xlsx"));
    ASSERT_TRUE(testsupport::writeZip(noRelation, {{"xl/workbook.xml", Workbook},
                                                   {"xl/_rels/workbook.xml.rels", "<Relationships/>"},
                                                   {"xl/worksheets/second.xml", Second}}));
    const QString noSheets = dir.filePath(QStringLiteral("nosheets.xlsx"));
    ASSERT_TRUE(testsupport::writeZip(noSheets, {{"xl/workbook.xml", "<workbook><sheets/></workbook>"},
                                                 {"xl/_rels/workbook.xml.rels", Rels},
                                                 {"xl/worksheets/second.xml", Second}}));
    const QString emptyFile = dir.filePath(QStringLiteral("empty.xlsx"));
    ASSERT_TRUE(QFile(emptyFile).open(QIODevice::WriteOnly));
    // (Shared strings that inflate to 40 MB from a file of some 50 KB, no cell taking them, are a
    // workbook: WorkbookReadingCost.WhatUnpacksToNoCellIsBoundedByTheFile gives their reason.)
    const QString second = QStringLiteral("xl/worksheets/second.xml"), shared = QStringLiteral("xl/sharedStrings.xml");
    const auto part = [](ZipDamage::Kind kind, const QString &name, qint64 held = 0, qint64 declared = 0) {
        return ZipDamageMessage({kind, held, declared, {}}, name);
    };
    const auto file = [](XlsDamage::Kind kind) { return XlsDamageMessage({kind, 0, 0, 0, {}}); };
    const struct {
        QString path;
        QString refused;
    } cases[] = {
        {notZip, file(XlsDamage::Kind::NoWorkbookFile)},
        {emptyFile, file(XlsDamage::Kind::EmptyFile)},
        {noSheet, part(ZipDamage::Kind::Missing, second)},
        {brokenXml, part(ZipDamage::Kind::Malformed, second)},
        {badShared, part(ZipDamage::Kind::Missing, shared)},
        {fewShared, part(ZipDamage::Kind::NoSharedText, shared, 1, 2)},
        {noRelation, part(ZipDamage::Kind::NoSheetPart, QStringLiteral("xl/_rels/workbook.xml.rels"))},
        {noSheets, part(ZipDamage::Kind::NoSheet, QStringLiteral("xl/workbook.xml"))},
    };
    for (const auto &[path, refused] : cases) {
        StringGrid g;
        g.setColCount(1);
        g.setRowCount(1);
        g.setCell(0, 0, QStringLiteral("before"));
        const FileResult r = LoadFromXLS(g, path);
        EXPECT_FALSE(r) << path.toStdString();
        EXPECT_EQ(r.error.toStdString(), refused.toStdString()) << path.toStdString();
        EXPECT_EQ(g.cell(0, 0), QStringLiteral("before"));
    }
    // A file that cannot be read says why, in the system's words.
    const QString missing = dir.filePath(QStringLiteral("missing.xlsx"));
    QFile missingFile(missing);
    ASSERT_FALSE(missingFile.open(QIODevice::ReadOnly));
    StringGrid g;
    EXPECT_EQ(LoadFromXLS(g, missing).error,
              XlsDamageMessage({XlsDamage::Kind::Unreadable, 0, 0, 0, missingFile.errorString()}));
}

TEST(SpreadsheetReader, ColumnsGoToTheShownColumnsThenTheHiddenOnes)
{
    // Column j of the range goes where a CSV file's field j goes: the shown columns in display
    // order, then the hidden ones; a wider range gets shown columns added.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cols.xlsx"));
    StringGrid out;
    out.setColCount(6);
    out.setRowCount(2);
    for (int c = 0; c < 6; ++c) {
        out.setCell(c, 0, QStringLiteral("h%1").arg(c));
        out.setCell(c, 1, QStringLiteral("v%1").arg(c));
    }
    ASSERT_TRUE(SaveToXLS(out, path));
    StringGrid in;
    in.setColCount(5);
    in.hideColumn(1);
    in.hideColumn(3);
    const FileResult r = LoadFromXLS(in, path);
    ASSERT_TRUE(r) << r.error.toStdString();
    EXPECT_EQ(in.totalColCount(), 6);
    const int expected[] = {0, 2, 4, 1, 3, 5}; // grid column of each workbook column
    for (int j = 0; j < 6; ++j) {
        EXPECT_EQ(in.cell(expected[j], 0), QStringLiteral("h%1").arg(j)) << j;
        EXPECT_EQ(in.cell(expected[j], 1), QStringLiteral("v%1").arg(j)) << j;
    }
    EXPECT_FALSE(in.isHiddenColumn(5));
}

TEST(SpreadsheetReader, ALongSharedStringInManyCellsIsRefusedWithinBoundedMemory)
{
    // One shared string in many cells, more than a billion characters if every cell got its own
    // copy: .xlsx cells keep the string's index and .xls cells share its one decoded text, and the
    // cells are counted before any is placed. The workbook is refused, the grid is as it was, and
    // reading it took a few megabytes. The same string in a few cells is read, each cell whole.
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("shared.xlsx"));
    const QString xlsxFew = dir.filePath(QStringLiteral("few.xlsx"));
    // 12 KB: a million characters in 2,000 cells.
    ASSERT_TRUE(testsupport::writeSharedTextXlsx(xlsx, 1000000, 2000));
    ASSERT_TRUE(testsupport::writeSharedTextXlsx(xlsxFew, 1000000, 20));
    ASSERT_LT(QFileInfo(xlsx).size(), 64 * 1024);
    // 1.2 MB: 16,000 characters in 81,920 cells.
    const QString xls = dir.filePath(QStringLiteral("shared.xls"));
    const QString xlsFew = dir.filePath(QStringLiteral("few.xls"));
    ASSERT_TRUE(testsupport::writeSharedTextXls(xls, 16000, 320, 256));
    ASSERT_TRUE(testsupport::writeSharedTextXls(xlsFew, 16000, 10, 2));
    const struct {
        QString refused, read;
        int length, rows;
    } cases[] = {{xlsx, xlsxFew, 1000000, 20}, {xls, xlsFew, 16000, 10}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refused.toStdString());
        StringGrid g;
        g.setColCount(1);
        g.setRowCount(1);
        g.setCell(0, 0, QStringLiteral("before"));
        FileResult r;
        const qint64 grown = testsupport::peakMemoryGrowth([&] { r = LoadFromXLS(g, c.refused); });
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error, ImportTextTooLargeMessage());
        EXPECT_TRUE(r.error.contains(QLatin1String("1,073,741,824 characters"))) << r.error.toStdString();
        EXPECT_EQ(g.rowCount(), 1);
        EXPECT_EQ(g.cell(0, 0), QStringLiteral("before"));
        EXPECT_TRUE(grown >= 0 || !testsupport::peakMemoryTold());
        EXPECT_LT(grown, qint64(128) << 20);

        StringGrid read;
        ASSERT_TRUE(LoadFromXLS(read, c.read));
        EXPECT_EQ(read.rowCount(), c.rows);
        EXPECT_EQ(read.cell(0, c.rows - 1), QString(c.length, QLatin1Char('x')));
    }
}

TEST(SpreadsheetReader, FormulaCellsGiveTheResultsTheyKeep)
{
    // Formula cells as LibreOffice writes them: each keeps its result in <v> by its type (a number, a
    // text "str", a boolean "b", an error "e"); an error, the empty text and a formula without a kept
    // result give nothing.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("formulas.xlsx"));
    ASSERT_TRUE(testsupport::writeSheetXlsx(path, R"(
<row r="1"><c r="A1" t="inlineStr"><is><t>Value</t></is></c></row>
<row r="2"><c r="A2" t="n"><f aca="false">1+2</f><v>3</v></c></row>
<row r="3"><c r="A3" t="n"><f aca="false">0.1*3</f><v>0.3</v></c></row>
<row r="4"><c r="A4" t="str"><f aca="false">&quot;ab&quot;&amp;&quot;cd&quot;</f><v>abcd</v></c></row>
<row r="5"><c r="A5" t="b"><f aca="false">TRUE()</f><v>1</v></c></row>
<row r="6"><c r="A6" t="e"><f aca="false">1/0</f><v>#DIV/0!</v></c></row>
<row r="7"><c r="A7" t="str"><f aca="false">&quot;&quot;</f><v></v></c></row>
<row r="8"><c r="A8"><f>1-1</f></c></row>
<row r="9"><c r="A9" t="b"><f aca="false">1&gt;2</f><v>0</v></c></row>)"));
    StringGrid g;
    g.setColCount(1);
    ASSERT_TRUE(LoadFromXLS(g, path));
    const QStringList expected {"Value", "3", "0.3", "abcd", "TRUE", "", "", "", "FALSE"};
    ASSERT_EQ(g.rowCount(), expected.size());
    for (int r = 0; r < g.rowCount(); ++r)
        EXPECT_EQ(g.cell(0, r), expected[r]) << r;
}

TEST(SpreadsheetReader, NumbersAreWrittenAsTheCLocaleWritesThem)
{
    // Numbers of few decimals are written by a short way of their own: every number comes out as
    // QLocale::c() writes it with 15 significant digits (ties of the 16th digit rounded away from
    // zero, -0 as 0, exponents beyond 15 digits and below 0.0001), into a text reused.
    std::vector<double> numbers {0.0, -0.0, 1e15, 1e16, 123456789012345.0, 999999999999999.0, 1e-4, 1e-5};
    for (const double more : {0.0001234, 0.00012345678901234, 1e300, -1e-300, 5e-324, 0.1, 0.3, 0.1 + 0.2})
        numbers.push_back(more);
    for (const double more : {999999999999999.9, 0.5, -0.25, 12345.678, -1959.5, 36925.170219907409})
        numbers.push_back(more);
    for (const double more : {1042596047089565.0, 99999999999999.99, 1.7976931348623157e308, double(NAN)})
        numbers.push_back(more);
    numbers.push_back(INFINITY);
    numbers.push_back(-INFINITY);
    std::mt19937_64 random(102);
    for (int i = 0; i < 40000; ++i) {
        const quint64 bits = random();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        numbers.push_back(any);
        numbers.push_back(double(qint64(random() % 2000000000) - 1000000000) / std::pow(10.0, double(random() % 12)));
        numbers.push_back(double(qint64(random() >> (random() % 64))));
        numbers.push_back(double(qint64(random() % 100000000000000000LL)) / std::pow(10.0, double(random() % 18)));
        numbers.push_back(std::ldexp(double(random() % 1000000), -int(random() % 40)));
    }
    QString reused;
    for (const double number : numbers) {
        const QString expected = QLocale::c().toString(number, 'g', 15);
        ASSERT_EQ(SpreadsheetNumberText(number), expected) << number;
        SpreadsheetNumberTextTo(number, reused);
        ASSERT_EQ(reused, expected) << number;
    }
    // Integers in tenths to ten-thousandths (an old workbook's RK numbers are in hundredths), written
    // from their digits.
    for (int i = 0; i < 40000; ++i) {
        const qint64 n = (qint64(random() % 2000000000000000LL) - 999999999999999LL) >> (random() % 50);
        const int decimals = int(random() % 5);
        SpreadsheetDecimalTextTo(n, decimals, reused);
        ASSERT_EQ(reused, QLocale::c().toString(double(n) / std::pow(10.0, decimals), 'g', 15)) << n << " " << decimals;
    }
}
