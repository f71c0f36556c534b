// Reading old binary .xls workbooks through freexl: the committed fixture (made by
// scripts/make-xls-fixture.py), a workbook told by its content whatever its name, and damaged or
// foreign files refused with the grid left as it was.

#include "platform/string_grid.h"
#include "formats/spreadsheet_reader.h"
#include "formats/xls_binary_reader.h"
#include "formats/xls_biff_scan.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString fixture()
{
    return testsupport::sourcePath(QStringLiteral("tests/fixtures/xls/catalog.xls"));
}

QByteArray fixtureBytes()
{
    QFile f(fixture());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace

TEST(XlsBinaryReader, TheFirstSheetsUsedRangeGoesToTheTopLeft)
{
    QTemporaryDir dir;
    // Told by its signature: the same workbook under an .xlsx name reads the same.
    for (const QString &name : {QStringLiteral("book.xls"), QStringLiteral("book.xlsx")}) {
        const QString path = dir.filePath(name);
        ASSERT_TRUE(writeFile(path, fixtureBytes()));
        StringGrid g;
        g.setColCount(2);
        g.setRowCount(1);
        ASSERT_TRUE(LoadFromXLS(g, path)) << name.toStdString();
        EXPECT_EQ(g.rowCount(), 3);
        EXPECT_EQ(g.totalColCount(), 5);
        const char *expected[3][4] = {{"Artist", "Year", "Rating", "Flag"},
                                      {"Miles Davis", "1959.5", "4", "TRUE"},
                                      {"Björk – Homogenic", "1997", "0.25", "FALSE"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(g.cell(c, r), QString::fromUtf8(expected[r][c])) << c << "," << r;
        EXPECT_EQ(g.cell(4, 0), QStringLiteral("Added"));
        EXPECT_FALSE(g.cell(4, 1).isEmpty());
    }
}

TEST(XlsBinaryReader, TheActiveSheetWithBooleansAndErrorCells)
{
    const QString path = testsupport::sourcePath(QStringLiteral("tests/fixtures/xls/active-sheet.xls"));
    XlsBiffFacts facts;
    ASSERT_TRUE(ScanXlsBiff(path, facts));
    EXPECT_EQ(facts.activeSheet, QStringLiteral("Shown"));
    EXPECT_EQ(facts.specialCells.size(), 3);
    EXPECT_TRUE(facts.specialCells.value(XlsCellKey(1, 2), QStringLiteral("?")).isNull());

    StringGrid g;
    ASSERT_TRUE(LoadFromXLS(g, path));
    ASSERT_EQ(g.rowCount(), 3);
    const char *expected[3][3] = {{"Title", "Live", "Score"}, {"So What", "TRUE", ""}, {"Blue in Green", "FALSE", "7"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(g.cell(c, r), QString::fromLatin1(expected[r][c])) << c << "," << r;

    // A workbook with one sheet: that sheet, as before.
    ASSERT_TRUE(ScanXlsBiff(fixture(), facts));
    EXPECT_EQ(facts.activeSheet, QStringLiteral("One"));
}

TEST(XlsBinaryReader, TheScanSurvivesDamagedCompoundFiles)
{
    // Every cut and a run of scrambled bytes at every 256th offset: the scan answers, and a read it
    // refuses leaves the grid as it was.
    const QByteArray book = testsupport::readAll(
        testsupport::sourcePath(QStringLiteral("tests/fixtures/xls/active-sheet.xls")));
    ASSERT_FALSE(book.isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("d.xls"));
    int refused = 0;
    for (qsizetype at = 0; at < book.size(); at += 256) {
        for (int kind = 0; kind < 2; ++kind) {
            SCOPED_TRACE(testing::Message() << (kind == 0 ? "cut at " : "scrambled at ") << at);
            QByteArray damaged = kind == 0 ? book.left(at) : book;
            if (kind == 1)
                for (qsizetype i = at; i < std::min(book.size(), at + 64); ++i)
                    damaged[i] = char(0xFF - i);
            ASSERT_TRUE(writeFile(path, damaged));
            XlsBiffFacts facts;
            const bool scanned = ScanXlsBiff(path, facts);
            StringGrid g;
            g.setColCount(1);
            g.setRowCount(1);
            g.setCell(0, 0, QStringLiteral("kept"));
            if (!LoadFromXLS(g, path)) {
                ++refused;
                EXPECT_EQ(g.rowCount(), 1);
                EXPECT_EQ(g.cell(0, 0), QStringLiteral("kept"));
            }
            if (kind == 0 && at == 0) {
                EXPECT_FALSE(scanned) << "an empty file is no workbook";
                EXPECT_EQ(refused, 1);
            }
        }
    }
    EXPECT_GT(refused, 1);
}

TEST(XlsBinaryReader, DatesAsTheFileDateColumnWritesThem)
{
    QVector<SpreadsheetCell> cells;
    ASSERT_TRUE(ReadXlsBinaryCells(fixture(), cells, QLocale(QLocale::German, QLocale::Germany)));
    QStringList added;
    for (const SpreadsheetCell &c : cells)
        if (c.col == 5 && c.row > 2)
            added << c.text;
    // A date alone at midnight; a date and its long time otherwise.
    EXPECT_EQ(added, QStringList({QStringLiteral("03.02.01"), QStringLiteral("03.02.01 04:05:07")}));
}

TEST(XlsBinaryReader, DamagedOrForeignFilesAreRefused)
{
    QTemporaryDir dir;
    const QByteArray book = fixtureBytes();
    ASSERT_TRUE(book.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)));
    QByteArray scrambled = book;
    for (qsizetype i = 512; i < scrambled.size(); ++i)
        scrambled[i] = char(0xFF);
    const struct {
        const char *name;
        QByteArray data;
    } cases[] = {
        {"header-only.xls", book.left(512)}, {"truncated.xls", book.left(book.size() / 2)},
        {"scrambled.xls", scrambled},        {"signature-only.xls", book.left(8)},
        {"text.xls", "not a workbook"},      {"empty.xls", QByteArray()},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(writeFile(path, c.data));
        StringGrid g;
        g.setColCount(1);
        g.setRowCount(1);
        g.setCell(0, 0, QStringLiteral("before"));
        const FileResult r = LoadFromXLS(g, path);
        EXPECT_FALSE(r) << c.name;
        EXPECT_EQ(r.error, QStringLiteral("Incorrect XLS file")) << c.name;
        EXPECT_EQ(g.rowCount(), 1) << c.name;
        EXPECT_EQ(g.cell(0, 0), QStringLiteral("before")) << c.name;
    }
}

TEST(XlsBinaryReader, TextsThatOverrunTheirRecordNeverReachTheLibrary)
{
    // Every byte of the workbook set to 0xFF or one more, one at a time: lengths of labels, shared
    // strings, sheet and stream names that claim more than their record holds, records cut short and
    // cells outside their sheet are refused before freexl reads them (under AddressSanitizer this
    // proves that no read leaves a buffer). Every refused file leaves the grid as it was.
    const QByteArray book = fixtureBytes();
    ASSERT_FALSE(book.isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.xls"));
    int refused = 0;
    for (qsizetype at = 512; at < book.size(); ++at) {
        // Runs of 16 or more zero bytes are padding that no reader looks at.
        qsizetype zerosFrom = at, zerosTo = at;
        while (zerosFrom > 0 && book[zerosFrom - 1] == 0)
            --zerosFrom;
        while (zerosTo < book.size() && book[zerosTo] == 0)
            ++zerosTo;
        if (book[at] == 0 && zerosTo - zerosFrom >= 16)
            continue;
        for (const quint8 value : {quint8(0xFF), quint8(quint8(book[at]) + 1)}) {
            if (char(value) == book[at])
                continue;
            QByteArray damaged = book;
            damaged[at] = char(value);
            ASSERT_TRUE(writeFile(path, damaged));
            StringGrid g;
            g.setCell(0, 0, QStringLiteral("before"));
            if (!LoadFromXLS(g, path)) {
                ++refused;
                EXPECT_EQ(g.cell(0, 0), QStringLiteral("before"));
            }
        }
    }
    EXPECT_GT(refused, 0);

    // The first shared string made to claim 65,535 characters: refused by the scan itself.
    const qsizetype sst = book.indexOf(QByteArray("\xFC\x00", 2));
    ASSERT_GT(sst, 0);
    QByteArray longString = book;
    longString[sst + 12] = char(0xFF);
    longString[sst + 13] = char(0xFF);
    ASSERT_TRUE(writeFile(path, longString));
    XlsBiffFacts facts;
    EXPECT_FALSE(ScanXlsBiff(path, facts));
    StringGrid g;
    EXPECT_EQ(LoadFromXLS(g, path).error, QStringLiteral("Incorrect XLS file"));
}
