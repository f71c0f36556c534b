// Reading old binary .xls workbooks: the committed fixture (made by scripts/make-xls-fixture.py), a
// workbook told by its content whatever its name, and damaged or foreign files refused saying what is
// wrong, with the grid left as it was.

#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "formats/csv_file.h"
#include "formats/spreadsheet_reader.h"
#include "formats/xls_binary_reader.h"
#include "formats/xls_workbook.h"
#include "support/peak_memory.h"
#include "support/test_support.h"
#include "support/xls_stream_writer.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>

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
    XlsWorkbook book;
    ASSERT_EQ(book.open(path), XlsWorkbook::Outcome::Read);
    EXPECT_EQ(book.activeSheetName(), QStringLiteral("Shown"));
    // Two booleans, and the error cell (#DIV/0!) passed over.
    QVector<SpreadsheetCell> cells;
    ASSERT_TRUE(ReadXlsBinaryCells(path, cells));
    QStringList special;
    for (const SpreadsheetCell &c : cells)
        if (c.col > 0 && c.row > 0)
            special << QStringLiteral("%1,%2=%3").arg(c.col).arg(c.row).arg(c.text);
    EXPECT_EQ(special, QStringList({QStringLiteral("1,1=TRUE"), QStringLiteral("1,2=FALSE"), QStringLiteral("2,2=7")}));

    StringGrid g;
    ASSERT_TRUE(LoadFromXLS(g, path));
    ASSERT_EQ(g.rowCount(), 3);
    const char *expected[3][3] = {{"Title", "Live", "Score"}, {"So What", "TRUE", ""}, {"Blue in Green", "FALSE", "7"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(g.cell(c, r), QString::fromLatin1(expected[r][c])) << c << "," << r;

    // A workbook with one sheet: that sheet, as before.
    XlsWorkbook one;
    ASSERT_EQ(one.open(fixture()), XlsWorkbook::Outcome::Read);
    EXPECT_EQ(one.activeSheetName(), QStringLiteral("One"));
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
            XlsWorkbook book;
            const bool scanned = book.open(path) == XlsWorkbook::Outcome::Read;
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
    using K = XlsDamage::Kind;
    // Each told with what is wrong: the allocation table (at sector 8) lies in the half cut off.
    const struct {
        const char *name;
        QByteArray data;
        XlsDamage refused;
    } cases[] = {
        {"header-only.xls", book.left(512), {K::TableTooLarge, 0, 0, 1, {}}},
        {"truncated.xls", book.left(book.size() / 2), {K::BeyondEnd, 8, 4, 0, {}}},
        {"scrambled.xls", scrambled, {K::NoWorkbookStream, 0, 0, 0, {}}},
        {"signature-only.xls", book.left(8), {K::HeaderCut, 0, 0, 0, {}}},
        {"text.xls", "not a workbook", {K::NoWorkbookFile, 0, 0, 0, {}}},
        {"empty.xls", QByteArray(), {K::EmptyFile, 0, 0, 0, {}}},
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
        EXPECT_EQ(r.error.toStdString(), XlsDamageMessage(c.refused).toStdString()) << c.name;
        EXPECT_EQ(g.rowCount(), 1) << c.name;
        EXPECT_EQ(g.cell(0, 0), QStringLiteral("before")) << c.name;
    }
}

TEST(XlsBinaryReader, TextsThatOverrunTheirRecordAreRefused)
{
    // Every byte of the workbook set to 0xFF or one more, one at a time: lengths of labels, shared
    // strings, sheet and stream names that claim more than their record holds and records cut short
    // are refused, and no read leaves its buffer (under AddressSanitizer this proves it). Every
    // refused file leaves the grid as it was.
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

    // The first shared string made to claim 65,535 characters: refused with the shared strings.
    const qsizetype sst = book.indexOf(QByteArray("\xFC\x00", 2));
    ASSERT_GT(sst, 0);
    QByteArray longString = book;
    longString[sst + 12] = char(0xFF);
    longString[sst + 13] = char(0xFF);
    ASSERT_TRUE(writeFile(path, longString));
    XlsWorkbook workbook;
    EXPECT_EQ(workbook.open(path), XlsWorkbook::Outcome::Incorrect);
    // Told with where the table begins in the workbook stream (which begins the file's sectors).
    EXPECT_EQ(workbook.damage().kind, XlsDamage::Kind::SharedStrings);
    EXPECT_EQ(workbook.damage().at, sst - 512);
    StringGrid g;
    EXPECT_EQ(LoadFromXLS(g, path).error, workbook.message());
}

namespace {

using testsupport::xlsDouble;
using testsupport::xlsRecord;
using testsupport::xlsString;
using testsupport::xlsU16;
using testsupport::xlsU32;

// The head of a cell record: row, column, cell style.
QByteArray cellAt(int row, int col, int xf = 0)
{
    return xlsU16(quint16(row)) + xlsU16(quint16(col)) + xlsU16(quint16(xf));
}

QByteArray label(int row, int col, QStringView text)
{
    return xlsRecord(0x0204, cellAt(row, col) + xlsString(text));
}

// A formula cell keeping result (8 bytes), its formula a reference to A1.
QByteArray formula(int row, int col, const QByteArray &result, int xf = 0)
{
    return xlsRecord(0x0006,
                     cellAt(row, col, xf) + result + xlsU16(0) + xlsU32(0) + xlsU16(3) + QByteArray("\x44\x00\x00", 3));
}

QByteArray specialResult(quint8 kind, quint8 value = 0)
{
    return QByteArray(1, char(kind)) + '\0' + QByteArray(1, char(value)) + QByteArray(3, '\0') + "\xFF\xFF";
}

QByteArray rk(double value, bool integer)
{
    if (integer)
        return xlsU32(quint32(qint32(value)) << 2 | 2);
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return xlsU32(quint32(bits >> 32) & 0xFFFFFFFC);
}

// A grid of the cells of the workbook, row by row.
QStringList rowsOf(const QVector<SpreadsheetCell> &cells)
{
    QStringList rows;
    for (const SpreadsheetCell &c : cells) {
        while (rows.size() <= c.row)
            rows << QString();
        rows[c.row] += QStringLiteral("%1=%2;").arg(c.col).arg(c.text);
    }
    return rows;
}

// Column B of a formula fixture of tests/fixtures/xls (name without ".xls"), below its header
// "Kind", "Value", checking that column A names the kinds given, row by row.
QStringList formulaResults(const char *name, const QStringList &kinds, const QLocale &locale = QLocale())
{
    QVector<SpreadsheetCell> cells;
    EXPECT_TRUE(ReadXlsBinaryCells(
        testsupport::sourcePath(QStringLiteral("tests/fixtures/xls/") + QLatin1String(name) + ".xls"), cells, locale));
    QStringList read(kinds.size() + 1);
    for (const SpreadsheetCell &cell : std::as_const(cells)) {
        if (cell.row > kinds.size())
            ADD_FAILURE() << "a cell below the formulas: " << cell.row;
        else if (cell.col == 0 && cell.row > 0)
            EXPECT_EQ(cell.text.toStdString(), kinds[cell.row - 1].toStdString());
        else if (cell.col == 1)
            read[cell.row] = cell.text;
    }
    EXPECT_EQ(read.takeFirst(), QStringLiteral("Value"));
    return read;
}

} // namespace

TEST(XlsBinaryReader, EveryKindOfCellAsTheFileKeepsIt)
{
    // Numbers as NUMBER, RK and MULRK records, dates by their cell style (a built-in format, a
    // declared one; a declared format whose number is a built-in date's but whose code shows none,
    // as Gnumeric numbers "£0.00"); texts of LABEL and RSTRING records, a long one going on over
    // CONTINUE records; booleans and errors; the results formulas keep (a number, a text in the
    // STRING record after a shared formula's record, a boolean; an error and the empty text give
    // nothing); the records of a chart inside the sheet passed over; cells beyond the sheet's
    // declared dimensions read.
    const QString longText = QString(20000, QChar(0x0436)) + QStringLiteral("end");
    const QByteArray longLabel = cellAt(7, 1) + xlsString(longText);
    const QByteArray globals = xlsRecord(0x041E, xlsU16(164) + xlsString(u"yyyy-mm-dd hh:mm"))
                               + xlsRecord(0x041E, xlsU16(51) + xlsString(u"£0.00"))
                               + xlsRecord(0x00E0, xlsU16(0) + xlsU16(0) + QByteArray(16, '\0'))
                               + xlsRecord(0x00E0, xlsU16(0) + xlsU16(164) + QByteArray(16, '\0'))
                               + xlsRecord(0x00E0, xlsU16(0) + xlsU16(14) + QByteArray(16, '\0'))
                               + xlsRecord(0x00E0, xlsU16(0) + xlsU16(51) + QByteArray(16, '\0'));
    const QByteArray sheet =
        xlsRecord(0x0200, xlsU32(0) + xlsU32(2) + xlsU16(0) + xlsU16(2) + xlsU16(0)) + label(0, 0, u"Kind")
        + label(0, 1, u"Value") + label(1, 0, u"number") + formula(1, 1, xlsDouble(2.5)) + label(2, 0, u"text")
        + formula(2, 1, specialResult(0)) + xlsRecord(0x04BC, QByteArray(10, '\0'))
        + xlsRecord(0x0207, xlsString(u"from a formula")) + label(3, 0, u"bool") + formula(3, 1, specialResult(1, 1))
        + label(4, 0, u"error") + formula(4, 1, specialResult(2, 7)) + label(5, 0, u"empty")
        + formula(5, 1, specialResult(3)) + label(6, 0, u"money") + xlsRecord(0x0203, cellAt(6, 1, 3) + xlsDouble(0.01))
        + label(7, 0, u"long") + xlsRecord(0x0204, longLabel.left(8223))
        + xlsRecord(0x003C, QByteArray(1, '\1') + longLabel.mid(8223))
        + xlsRecord(0x0203, cellAt(8, 0) + xlsDouble(-0.125)) + xlsRecord(0x027E, cellAt(8, 1) + rk(1959, true))
        + xlsRecord(0x027E, cellAt(8, 2) + rk(0.75, false))
        + xlsRecord(0x00BD, xlsU16(9) + xlsU16(0) + xlsU16(0) + rk(7, true) + xlsU16(2) + rk(36925, true) + xlsU16(1)
                                + rk(36925.25, false) + xlsU16(2))
        + xlsRecord(0x00D6, cellAt(10, 0) + xlsString(u"rich text") + xlsU16(1) + xlsU32(0x00010000))
        + xlsRecord(0x0205, cellAt(10, 1) + QByteArray(2, '\0')) + xlsRecord(0x0205, cellAt(10, 2) + "\x07\x01")
        + xlsRecord(0x0809, xlsU16(0x0600) + xlsU16(0x0020) + QByteArray(12, '\0')) + label(11, 0, u"in a chart")
        + xlsRecord(0x000A, QByteArray()) + label(12, 3, u"beyond");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kinds.xls"));
    ASSERT_TRUE(testsupport::writeXlsStream(path, testsupport::xlsWorkbookStream(globals, sheet)));
    QVector<SpreadsheetCell> cells;
    ASSERT_TRUE(ReadXlsBinaryCells(path, cells, QLocale(QLocale::German, QLocale::Germany)));
    const QStringList expected {
        QStringLiteral("0=Kind;1=Value;"),
        QStringLiteral("0=number;1=2.5;"),
        QStringLiteral("0=text;1=from a formula;"),
        QStringLiteral("0=bool;1=TRUE;"),
        QStringLiteral("0=error;"),
        QStringLiteral("0=empty;"),
        QStringLiteral("0=money;1=0.01;"),
        QStringLiteral("0=long;1=") + longText + u';',
        QStringLiteral("0=-0.125;1=1959;2=0.75;"),
        QStringLiteral("0=7;1=03.02.01;2=03.02.01 06:00:00;"),
        QStringLiteral("0=rich text;1=FALSE;"),
        QString(),
        QStringLiteral("3=beyond;"),
    };
    EXPECT_EQ(rowsOf(cells), expected);
}

TEST(XlsBinaryReader, RkIntegersInHundredths)
{
    // RK numbers hold integers, perhaps in hundredths, as MULRK and RK records: written as numbers
    // are, and in a date style as dates.
    const auto hundredths = [](qint32 n) { return xlsU32(quint32(n) << 2 | 3); };
    const QByteArray globals = xlsRecord(0x00E0, xlsU16(0) + xlsU16(0) + QByteArray(16, '\0'))
                               + xlsRecord(0x00E0, xlsU16(0) + xlsU16(14) + QByteArray(16, '\0'));
    const QByteArray sheet = xlsRecord(0x00BD, xlsU16(0) + xlsU16(0) + xlsU16(0) + hundredths(12345) + xlsU16(0)
                                                   + hundredths(100) + xlsU16(0) + hundredths(-250) + xlsU16(0)
                                                   + hundredths(7) + xlsU16(3))
                             + xlsRecord(0x027E, cellAt(1, 0) + hundredths(-536870912))
                             + xlsRecord(0x027E, cellAt(1, 1, 1) + hundredths(3692525));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hundredths.xls"));
    ASSERT_TRUE(testsupport::writeXlsStream(path, testsupport::xlsWorkbookStream(globals, sheet)));
    QVector<SpreadsheetCell> cells;
    const QLocale german(QLocale::German, QLocale::Germany);
    ASSERT_TRUE(ReadXlsBinaryCells(path, cells, german));
    EXPECT_EQ(rowsOf(cells), QStringList({QStringLiteral("0=123.45;1=1;2=-2.5;3=0.07;"),
                                          QStringLiteral("0=-5368709.12;1=")
                                              + FormatFileDate(QDate(2001, 2, 3), QTime(6, 0), german) + ';'}));
}

TEST(XlsBinaryReader, OldWorkbooksInTheirCodePageAndTheirDateSystem)
{
    // A BIFF5 workbook (Excel 95) written in Windows-1251, dates counted from 1904.
    const QByteArray globals = xlsRecord(0x0042, xlsU16(1251)) + xlsRecord(0x0022, xlsU16(1))
                               + xlsRecord(0x041E, xlsU16(164) + "\x0a" + "dd.mm.yyyy")
                               + xlsRecord(0x00E0, xlsU16(0) + xlsU16(0) + QByteArray(12, '\0'))
                               + xlsRecord(0x00E0, xlsU16(0) + xlsU16(164) + QByteArray(12, '\0'));
    const QByteArray sheet = xlsRecord(0x0204, cellAt(0, 0) + xlsU16(6) + "\xCF\xF0\xE8\xE2\xE5\xF2")
                             + xlsRecord(0x0203, cellAt(0, 1, 1) + xlsDouble(0))
                             + xlsRecord(0x027E, cellAt(0, 2, 1) + rk(366, true))
                             + xlsRecord(0x0204, cellAt(1, 0) + xlsU16(3) + "\x80\x81\xFF");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.xls"));
    ASSERT_TRUE(testsupport::writeXlsStream(path, testsupport::xlsWorkbookStream(globals, sheet, 0x0500),
                                            QStringLiteral("Book")));
    QVector<SpreadsheetCell> cells;
    const QLocale german(QLocale::German, QLocale::Germany);
    ASSERT_TRUE(ReadXlsBinaryCells(path, cells, german));
    // 0 in a date style is 1 January 1904, the system's first day.
    EXPECT_EQ(rowsOf(cells), QStringList({QStringLiteral("0=Привет;1=01.01.04;2=01.01.05;"),
                                          QString::fromUtf8("0=\xD0\x82\xD0\x83\xD1\x8F;")}));
}

TEST(XlsBinaryReader, AWorkbookProtectedWithAPasswordIsRefusedSayingSo)
{
    const QByteArray globals = xlsRecord(0x002F, xlsU16(1) + QByteArray(52, '\x11'));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("locked.xls"));
    ASSERT_TRUE(testsupport::writeXlsStream(path, testsupport::xlsWorkbookStream(globals, label(0, 0, u"secret"))));
    StringGrid g;
    g.setCell(0, 0, QStringLiteral("before"));
    const FileResult r = LoadFromXLS(g, path);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, XlsEncryptedMessage());
    EXPECT_TRUE(r.error.contains(QLatin1String("password"))) << r.error.toStdString();
    EXPECT_EQ(g.cell(0, 0), QStringLiteral("before"));
}

TEST(XlsBinaryReader, DamagedGlobalRecordsAreToldWithWhereTheyBreak)
{
    using K = XlsDamage::Kind;
    const QByteArray bof = xlsRecord(0x0809, xlsU16(0x0600) + xlsU16(0x0005) + QByteArray(12, '\0'));
    const QByteArray xf = xlsRecord(0x00E0, QByteArray(20, '\0'));
    const QByteArray sheet = label(0, 0, u"a");
    // A BOUNDSHEET placing the sheet at byte 4,000, where the stream holds zero bytes.
    QByteArray misplaced = testsupport::xlsWorkbookStream(xf, sheet);
    const qsizetype boundSheet = misplaced.indexOf(QByteArray("\x85\x00", 2));
    ASSERT_GT(boundSheet, 0);
    misplaced.replace(boundSheet + 4, 4, xlsU32(4000));
    const struct {
        const char *name;
        QByteArray stream;
        XlsDamage refused;
    } cases[] = {
        // A record whose length runs past the stream's end (after its 4 KiB of padding).
        {"globals cut",
         bof + xf + QByteArray("\xE0\x00\xFF\xFF", 4) + QByteArray(100, '\1'),
         {K::GlobalsCut, bof.size() + xf.size(), 0, 0, {}}},
        {"no BOF record", xf + bof, {K::NotBiff, 0, 0, 0, {}}},
        {"BIFF4", xlsRecord(0x0409, xlsU16(0x0400) + xlsU16(0x0005)), {K::NotBiff, 0, 0, 0, {}}},
        {"no sheet", bof + xf + xlsRecord(0x000A, QByteArray()), {K::NoSheet, 0, 0, 0, {}}},
        {"sheet misplaced", misplaced, {K::SheetMissing, 4000, 0, 0, QStringLiteral("Sheet1")}},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("globals.xls"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testsupport::writeXlsStream(path, c.stream));
        StringGrid g;
        g.setCell(0, 0, QStringLiteral("before"));
        const FileResult r = LoadFromXLS(g, path);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error.toStdString(), XlsDamageMessage(c.refused).toStdString());
        EXPECT_EQ(g.cell(0, 0), QStringLiteral("before"));
    }
}

TEST(XlsBinaryReader, MoreSharedStringsThanAMillion)
{
    // A table of more than 1,048,576 strings, which freexl gave up on (Gnumeric's workbook of 65,535
    // rows of 23 columns holds 1.4 million): 1,100,000 strings, cells taking the first and the last.
    constexpr quint32 count = 1100000;
    QByteArray table = xlsU32(count) + xlsU32(count);
    QByteArray globals;
    for (quint32 i = 0; i < count; ++i) {
        const QByteArray text = QByteArray::number(i, 36);
        const QByteArray item = xlsU16(quint16(text.size())) + '\0' + text;
        if (table.size() + item.size() > 8224) {
            globals += xlsRecord(globals.isEmpty() ? 0x00FC : 0x003C, table);
            table.clear();
        }
        table += item;
    }
    globals += xlsRecord(globals.isEmpty() ? 0x00FC : 0x003C, table);
    const QByteArray sheet = xlsRecord(0x00FD, cellAt(0, 0) + xlsU32(0))
                             + xlsRecord(0x00FD, cellAt(1, 0) + xlsU32(count - 1));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("strings.xls"));
    ASSERT_TRUE(testsupport::writeXlsStream(path, testsupport::xlsWorkbookStream(globals, sheet)));
    StringGrid g;
    const FileResult r = LoadFromXLS(g, path);
    ASSERT_TRUE(r) << r.error.toStdString();
    ASSERT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.cell(0, 0), QStringLiteral("0"));
    EXPECT_EQ(g.cell(0, 1), QString::number(count - 1, 36));
}

TEST(XlsBinaryReader, WorkbooksOfGnumericAndLibreOfficeAreReadWhole)
{
    // Made by scripts/make-xls-writer-fixtures.py, each beside the cells it imports to: Gnumeric's
    // shared strings of many scripts over several CONTINUE records, and with characters beyond
    // U+FFFF in strings it broke across records (counted as Gnumeric counts them); LibreOffice's
    // cells of 9,000 to 32,767 characters, each over several records; Gnumeric's workbook of an old
    // stream "Book" (code page 1252, a long cell over CONTINUE records) before its stream "Workbook",
    // read from "Workbook"; Gnumeric's "MS Excel 5.0/95" cells of 3,000 characters, going on from
    // their LABEL records in CONTINUE records.
    // Gnumeric's BIFF8 and both-stream workbooks of formulas giving 4,111 and 8,403 16-bit
    // characters, cut into records wherever 8,224 bytes end (a character going on in the next
    // record, no byte of flags between), both beside the texts the formulas give.
    const std::pair<const char *, const char *> books[] = {
        {"gnumeric-scripts", "gnumeric-scripts"},
        {"gnumeric-emoji", "gnumeric-emoji"},
        {"libreoffice-long", "libreoffice-long"},
        {"gnumeric-both", "gnumeric-both"},
        {"gnumeric-long-biff5", "gnumeric-long-biff5"},
        {"gnumeric-long-results", "gnumeric-long-results"},
        {"gnumeric-long-results-both", "gnumeric-long-results"},
    };
    for (const auto &[name, cells] : books) {
        SCOPED_TRACE(name);
        const QString base = testsupport::sourcePath(QStringLiteral("tests/fixtures/xls/") + QLatin1String(name));
        StringGrid expected, read;
        for (StringGrid *g : {&expected, &read})
            g->setColCount(25);
        ASSERT_TRUE(CsvFile::LoadFromCSV(
            expected, testsupport::sourcePath(QStringLiteral("tests/fixtures/xls/") + QLatin1String(cells) + ".csv")));
        const FileResult r = LoadFromXLS(read, base + QStringLiteral(".xls"));
        ASSERT_TRUE(r) << r.error.toStdString();
        ASSERT_GT(expected.rowCount(), 3);
        ASSERT_EQ(read.rowCount(), expected.rowCount());
        qsizetype longest = 0;
        for (int row = 0; row < expected.rowCount(); ++row)
            for (int col = 0; col < 25; ++col) {
                EXPECT_EQ(read.cell(col, row), expected.cell(col, row)) << col << "," << row;
                longest = std::max(longest, expected.cell(col, row).size());
            }
        if (QLatin1String(name) == QLatin1String("libreoffice-long")) {
            EXPECT_EQ(longest, 32767);
        }
        if (QLatin1String(cells) == QLatin1String("gnumeric-long-results")) {
            EXPECT_EQ(longest, 8403);
        }
    }
}

TEST(XlsBinaryReader, SizesAndCountsBeyondWhatTheFileHoldsCostNothing)
{
    // A shared-string table that declares four billion strings, and a workbook stream declared at
    // 200 MB in a file of a few kilobytes: refused as damaged, the reading holding no more than the
    // file asks for.
    const QByteArray table = xlsRecord(0x00FC, xlsU32(0xFFFFFFFF) + xlsU32(0xFFFFFFFF) + xlsString(u"one"));
    QTemporaryDir dir;
    const QString strings = dir.filePath(QStringLiteral("strings.xls"));
    ASSERT_TRUE(testsupport::writeXlsStream(strings, testsupport::xlsWorkbookStream(table, label(0, 0, u"a"))));
    const QString stream = dir.filePath(QStringLiteral("stream.xls"));
    ASSERT_TRUE(testsupport::writeXlsStream(stream, testsupport::xlsWorkbookStream(QByteArray(), label(0, 0, u"a"))));
    QByteArray file = testsupport::readAll(stream);
    // The stream's directory entry: after the header and the stream's 4 KiB, the second entry.
    const qsizetype size = 512 + 4096 + 128 + 0x78;
    ASSERT_GT(file.size(), size + 4);
    file.replace(size, 4, xlsU32(200u << 20));
    ASSERT_TRUE(writeFile(stream, file));
    // Told as what they are: the table of shared strings (after the BOF record) and the stream's size.
    const struct {
        QString path;
        XlsDamage refused;
    } cases[] = {
        {strings, {XlsDamage::Kind::SharedStrings, 20, 0, 0, {}}},
        {stream, {XlsDamage::Kind::StreamBeyondFile, 0, QFileInfo(stream).size(), 200 << 20, {}}},
    };
    for (const auto &[path, refused] : cases) {
        SCOPED_TRACE(path.toStdString());
        StringGrid g;
        FileResult r;
        const qint64 grown = testsupport::peakMemoryGrowth([&] { r = LoadFromXLS(g, path); });
        EXPECT_EQ(r.error, XlsDamageMessage(refused));
        EXPECT_TRUE(grown >= 0 || !testsupport::peakMemoryTold());
        EXPECT_LT(grown, qint64(16) << 20);
    }
}

TEST(XlsBinaryReader, FormulaResultsAsEachWriterKeepsThem)
{
    // Made by scripts/make-xls-writer-fixtures.py from one sheet of formulas (its README lists
    // them): LibreOffice's and Gnumeric's workbooks keep every result, Gnumeric's "MS Excel 5.0/95"
    // one its texts as 8-bit STRING records, the text of 10,000 characters over CONTINUE records
    // (Gnumeric's BIFF8 one without the byte of flags the format puts first in them). LibreOffice's
    // workbook saved from python3-xlwt's keeps 0 and no STRING record for the text formulas (none of
    // their values: nothing is given), and the comparisons' booleans as the numbers 1 and 0 (shown
    // as the booleans they are); xlwt keeps the empty text as every formula's result.
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const QString date = FormatFileDate(QDate(2020, 1, 1), QTime(0, 0), locale);
    const QString longText = QStringLiteral("ab").repeated(5000);
    const QStringList kinds {"sum",  "product", "date", "joined", "true",   "error",
                             "text", "empty",   "zero", "false",  "choice", "long"};
    const QStringList kept {"3", "0.3", date, "abcd", "TRUE", "", "SUM", "", "0", "FALSE", "big", longText};
    const struct {
        const char *name;
        QStringList values;
    } cases[] = {
        {"libreoffice-formulas", kept},
        {"gnumeric-formulas", kept},
        {"gnumeric-formulas-biff5", kept},
        {"libreoffice-resaved-formulas", {"3", "0.3", date, "", "TRUE", "", "", "", "0", "FALSE", "", ""}},
        {"xlwt-formulas", QStringList(kinds.size(), QString())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList read = formulaResults(c.name, kinds, locale);
        for (qsizetype i = 0; i < kinds.size(); ++i)
            EXPECT_EQ(read[i], c.values[i]) << kinds[i].toStdString();
    }
}

TEST(XlsBinaryReader, TimesAloneInBothDateSystems)
{
    // A number in a format that shows only a time gives the time of day alone in both date systems,
    // one in a duration's format the elapsed time; dates and dates with their times are counted from
    // each system's day 0, a number below one in a date format a time alone in the 1900 system
    // (whose day 0 is no day) and 1 January 1904 in the 1904 one. Built-in format 21 (h:mm:ss),
    // declared "[h]:mm:ss", 14 (a date) and 22 (a date and its time).
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const QDate zero(1899, 12, 30);
    const QByteArray globals = xlsRecord(0x041E, xlsU16(164) + xlsString(u"[h]:mm:ss"))
                               + xlsRecord(0x00E0, xlsU16(0) + xlsU16(21) + QByteArray(16, '\0'))
                               + xlsRecord(0x00E0, xlsU16(0) + xlsU16(164) + QByteArray(16, '\0'))
                               + xlsRecord(0x00E0, xlsU16(0) + xlsU16(14) + QByteArray(16, '\0'))
                               + xlsRecord(0x00E0, xlsU16(0) + xlsU16(22) + QByteArray(16, '\0'));
    const struct {
        double serial;
        int xf;
        QString in1900, in1904;
    } cases[] = {
        {0.5732638888888889, 0, FormatFileDate(zero, QTime(13, 45, 30), locale),
         FormatFileDate(zero, QTime(13, 45, 30), locale)},
        {0.5, 2, FormatFileDate(zero, QTime(12, 0), locale), FormatFileDate(QDate(1904, 1, 1), QTime(12, 0), locale)},
        {0, 3, FormatFileDate(zero, QTime(0, 0), locale), FormatFileDate(QDate(1904, 1, 1), QTime(0, 0), locale)},
        {1.25, 1, QStringLiteral("30:00:00"), QStringLiteral("30:00:00")},
        {2.1041666666, 1, QStringLiteral("50:30:00"), QStringLiteral("50:30:00")},
        {0.99999537037037, 0, FormatFileDate(zero, QTime(23, 59, 59), locale),
         FormatFileDate(zero, QTime(23, 59, 59), locale)},
        {1.25, 3, FormatFileDate(QDate(1900, 1, 1), QTime(6, 0), locale),
         FormatFileDate(QDate(1904, 1, 2), QTime(6, 0), locale)},
        {43831, 2, FormatFileDate(QDate(2020, 1, 1), QTime(0, 0), locale),
         FormatFileDate(QDate(2024, 1, 2), QTime(0, 0), locale)},
    };
    for (const bool date1904 : {false, true}) {
        SCOPED_TRACE(date1904 ? "1904" : "1900");
        QByteArray sheet;
        QStringList expected;
        for (int row = 0; row < int(std::size(cases)); ++row) {
            sheet += xlsRecord(0x0203, cellAt(row, 0, cases[row].xf) + xlsDouble(cases[row].serial));
            expected << QStringLiteral("0=%1;").arg(date1904 ? cases[row].in1904 : cases[row].in1900);
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("times.xls"));
        ASSERT_TRUE(testsupport::writeXlsStream(
            path, testsupport::xlsWorkbookStream(globals + xlsRecord(0x0022, xlsU16(date1904)), sheet)));
        QVector<SpreadsheetCell> cells;
        ASSERT_TRUE(ReadXlsBinaryCells(path, cells, locale));
        EXPECT_EQ(rowsOf(cells), expected);
    }
    // The workbooks of LibreOffice and Gnumeric counting from 1904: SpreadsheetDates tests them with
    // the other writers' (PinnedLocale.The1904WorkbooksOfEveryWriter).
}

TEST(XlsBinaryReader, ADamagedSheetIsRefusedSayingWhereItIsDamaged)
{
    // The sheet's records after its BOF record (20 bytes): a label of 20 bytes, then the damage at
    // byte 40 of the sheet. Every refusal names the sheet and the place, and
    // leaves the grid as it was.
    const QByteArray first = label(0, 0, u"seventh");
    ASSERT_EQ(first.size(), 20);
    QByteArray beyond = label(1, 0, u"abc");
    beyond[4 + 6] = char(200); // a count of 200 characters in a record of 3
    const QByteArray shared = xlsRecord(0x00FC, xlsU32(1) + xlsU32(1) + xlsString(u"one"));
    const struct {
        const char *what;
        QByteArray globals, sheet;
        QString message;
    } cases[] = {
        {"a number record of 10 bytes",
         {},
         first + xlsRecord(0x0203, cellAt(1, 0) + QByteArray(4, '\0')),
         QStringLiteral("The sheet \"Sheet1\" of the workbook is damaged: a record is cut short at byte 40 of the "
                        "sheet.")},
        {"a record running past the stream",
         {},
         first + xlsU16(0x0204) + xlsU16(8000) + cellAt(1, 0),
         QStringLiteral("The sheet \"Sheet1\" of the workbook is damaged: a record is cut short at byte 40 of the "
                        "sheet.")},
        {"a label's text beyond its record",
         {},
         first + beyond,
         QStringLiteral("The sheet \"Sheet1\" of the workbook is damaged: the text of the cell at byte 40 of the "
                        "sheet runs past its record.")},
        {"a shared text beyond the table", shared, first + xlsRecord(0x00FD, cellAt(1, 0) + xlsU32(1)),
         QStringLiteral("The sheet \"Sheet1\" of the workbook is damaged: the cell at byte 40 of the sheet takes a "
                        "shared text beyond the 1 the workbook holds.")},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("damaged.xls"));
        ASSERT_TRUE(testsupport::writeXlsStream(path, testsupport::xlsWorkbookStream(c.globals, c.sheet)));
        StringGrid g;
        g.setCell(0, 0, QStringLiteral("before"));
        const FileResult r = LoadFromXLS(g, path);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error, c.message);
        EXPECT_EQ(g.cell(0, 0), QStringLiteral("before"));
    }
}

TEST(XlsBinaryReader, TextFormulasAreNeverShownAsNumbers)
{
    // Made by scripts/make-xls-writer-fixtures.py (its text-formulas group) from one sheet of
    // formulas: LibreOffice's .xls of its .ods keeps 0 and no STRING record for every text result
    // (an array formula's, shared formulas', references to a text cell of the sheet and of another
    // sheet, IF and IFERROR) and the booleans as 1 and 0 (in a boolean's cell style); its .xls of the
    // flat sheet works them out (texts in STRING records, but an array formula's still 0);
    // Gnumeric's keeps every result. Where the file keeps no text the cell is empty, never a
    // number the writer did not mean; numbers (references to numbers, an empty cell, shared formulas
    // of numbers) stay numbers.
    const QStringList kinds {
        "array",          "array",           "array",          "shared",    "shared",      "shared",
        "shared",         "shared",          "shared",         "reference", "other sheet", "if",
        "iferror",        "if without else", "comparison",     "sum",       "zero",        "number reference",
        "shared numbers", "shared numbers",  "empty reference"};
    const QStringList numbers {"FALSE", "TRUE", "3", "0", "0", "0", "0", "0"};
    const QStringList worked {"s1", "s2", "s3", "s4", "s5", "s6", "twenty-two", "other text", "no", "caught"};
    const struct {
        const char *name;
        QStringList values;
    } cases[] = {
        {"libreoffice-text-formulas", QStringList(13, QString()) + numbers},
        {"libreoffice-worked-text-formulas", QStringList(3, QString()) + worked + numbers},
        {"gnumeric-text-formulas", QStringList {"t1", "t2", "t3"} + worked + numbers},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.values.size(), kinds.size());
        const QStringList read = formulaResults(c.name, kinds);
        for (qsizetype i = 0; i < kinds.size(); ++i)
            EXPECT_EQ(read[i].toStdString(), c.values[i].toStdString()) << i << " " << kinds[i].toStdString();
    }
}

TEST(XlsBinaryReader, AFormulasTextCutInsideACharacterWithoutFlagsGoesOn)
{
    // Gnumeric's STRING record of a long result: the bytes of the text cut into records of 8,224
    // bytes wherever they end, so that a 16-bit character begins in one record and ends in the
    // next, with no byte of flags between; cut at every place the first record may end, and over
    // three records. A LABEL's text goes on after a byte of flags as the format says: a character
    // broken by its record's end is still damage.
    const auto wideText = [](int count) {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QChar(0x3041 + i % 80);
        return text;
    };
    const auto stringRecord = [](const QString &text, QVector<qsizetype> cuts) {
        const QByteArray bytes = xlsU16(quint16(text.size())) + '\x01'
                                 + QByteArray(reinterpret_cast<const char *>(text.utf16()), 2 * text.size());
        QByteArray records;
        qsizetype from = 0;
        cuts.append(bytes.size());
        for (const qsizetype cut : std::as_const(cuts)) {
            records += xlsRecord(from == 0 ? 0x0207 : 0x003C, bytes.mid(from, cut - from));
            from = cut;
        }
        return records;
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("flagless.xls"));
    const QString text = wideText(8403);
    for (const QVector<qsizetype> &cuts : {QVector<qsizetype> {8224}, QVector<qsizetype> {8224, 16448},
                                           QVector<qsizetype> {9}, QVector<qsizetype> {4, 8}}) {
        SCOPED_TRACE(cuts.first());
        const QByteArray sheet = label(0, 0, u"long") + formula(0, 1, specialResult(0)) + stringRecord(text, cuts)
                                 + label(1, 0, u"after");
        ASSERT_TRUE(testsupport::writeXlsStream(path, testsupport::xlsWorkbookStream(QByteArray(), sheet)));
        QVector<SpreadsheetCell> cells;
        ASSERT_TRUE(ReadXlsBinaryCells(path, cells));
        EXPECT_EQ(rowsOf(cells), QStringList({QStringLiteral("0=long;1=") + text + u';', QStringLiteral("0=after;")}));
    }
    // Gnumeric's smallest: 4,111 characters, the last one's second byte alone in the next record.
    const QString cut = QString(4111, QChar(0xE9));
    const QByteArray sheet = formula(0, 0, specialResult(0)) + stringRecord(cut, {8224});
    ASSERT_TRUE(testsupport::writeXlsStream(path, testsupport::xlsWorkbookStream(QByteArray(), sheet)));
    QVector<SpreadsheetCell> cells;
    ASSERT_TRUE(ReadXlsBinaryCells(path, cells));
    EXPECT_EQ(rowsOf(cells), QStringList({QStringLiteral("0=") + cut + u';'}));

    // A LABEL whose character is broken by its record's end, a byte of flags after it.
    const QByteArray labelBytes = cellAt(0, 0) + xlsU16(3) + '\x01' + QByteArray("a\0b\0c\0", 6);
    const QByteArray broken = xlsRecord(0x0204, labelBytes.left(12)) + xlsRecord(0x003C, '\x01' + labelBytes.mid(12));
    ASSERT_TRUE(testsupport::writeXlsStream(path, testsupport::xlsWorkbookStream(QByteArray(), broken)));
    StringGrid g;
    EXPECT_EQ(LoadFromXLS(g, path).error,
              XlsSheetDamageMessage(XlsSheetDamage::TextBeyondRecord, QStringLiteral("Sheet1"), 20));
}

TEST(XlsBinaryReader, ADamagedFormulaResultCostsItsCellAlone)
{
    // STRING records that declare more than they hold, hold nothing or only their count, in BIFF8
    // and BIFF5: the formula's cell is empty, as a result the file does not tell; the cells before
    // and after it are read and the workbook is taken.
    const struct {
        const char *what;
        quint16 version;
        QByteArray string;
    } cases[] = {
        {"BIFF8: 100 characters declared, 3 held", 0x0600, xlsU16(100) + QByteArray("\0abc", 4)},
        {"BIFF8: empty", 0x0600, QByteArray()},
        {"BIFF8: its count alone", 0x0600, xlsU16(5)},
        {"BIFF8: a 16-bit text cut inside a character", 0x0600, xlsU16(2) + QByteArray("\x01a\0b", 4)},
        {"BIFF5: 100 characters declared, 3 held", 0x0500, xlsU16(100) + QByteArray("abc")},
        {"BIFF5: empty", 0x0500, QByteArray()},
        {"BIFF5: its count alone", 0x0500, xlsU16(5)},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("string.xls"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray text = c.version == 0x0600 ? xlsString(u"before") : xlsU16(6) + QByteArray("before");
        const QByteArray sheet = xlsRecord(0x0204, cellAt(0, 0) + text) + formula(1, 0, specialResult(0))
                                 + xlsRecord(0x0207, c.string) + formula(2, 0, xlsDouble(7))
                                 + formula(3, 0, specialResult(0))
                                 + xlsRecord(0x0207, c.version == 0x0600 ? xlsString(u"after")
                                                                         : xlsU16(5) + QByteArray("after"));
        ASSERT_TRUE(
            testsupport::writeXlsStream(path, testsupport::xlsWorkbookStream(QByteArray(), sheet, c.version),
                                        c.version == 0x0600 ? QStringLiteral("Workbook") : QStringLiteral("Book")));
        StringGrid g;
        const FileResult r = LoadFromXLS(g, path);
        ASSERT_TRUE(r) << r.error.toStdString();
        ASSERT_EQ(g.rowCount(), 4);
        EXPECT_EQ(g.cell(0, 0), QStringLiteral("before"));
        EXPECT_EQ(g.cell(0, 1), QString());
        EXPECT_EQ(g.cell(0, 2), QStringLiteral("7"));
        EXPECT_EQ(g.cell(0, 3), QStringLiteral("after"));
    }
}

TEST(XlsBinaryReader, FormulasThatLeadEverywhereAreFollowedOnlySoFar)
{
    // Eight names, each a CHOOSE of the next name 300 times, and a formula keeping 0 that takes the
    // first: followed whole, they would cost 300^8 readings of a name. The reading ends (the
    // formula's kind unknown: no cell) and the other cells are read.
    QByteArray globals;
    for (int name = 1; name <= 8; ++name) {
        QByteArray tokens = QByteArray("\x1E\x01\x00", 3); // 1
        for (int part = 0; part < 3; ++part) {
            tokens += QByteArray("\x1E\x01\x00", 3);
            for (int i = 0; i < 100; ++i)
                tokens += '\x43' + xlsU16(quint16(name + 1)) + xlsU16(0); // the next name
            tokens += '\x42' + QByteArray(1, char(101)) + xlsU16(100);    // CHOOSE of 101 arguments
        }
        tokens += '\x42' + QByteArray(1, char(4)) + xlsU16(100);
        globals += xlsRecord(0x0018, xlsU16(0) + '\0' + '\1' + xlsU16(quint16(tokens.size())) + QByteArray(8, '\0')
                                         + '\0' + char('A' + name) + tokens);
    }
    const QByteArray takesName = cellAt(0, 1) + xlsDouble(0) + xlsU16(0) + xlsU32(0) + xlsU16(5) + '\x43' + xlsU16(1)
                                 + xlsU16(0);
    const QByteArray sheet = label(0, 0, u"name") + xlsRecord(0x0006, takesName) + label(1, 0, u"after");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("names.xls"));
    ASSERT_TRUE(testsupport::writeXlsStream(path, testsupport::xlsWorkbookStream(globals, sheet)));
    QVector<SpreadsheetCell> cells;
    ASSERT_TRUE(ReadXlsBinaryCells(path, cells));
    EXPECT_EQ(rowsOf(cells), QStringList({QStringLiteral("0=name;"), QStringLiteral("0=after;")}));
}
