// The spreadsheet writer: the name rule, and a workbook read back by an independent reader (Python's
// zip module over the sheet's XML).

#include "platform/string_grid.h"
#include "formats/spreadsheet_file.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The XML of the first sheet of a workbook, read by Python's zip module.
QString sheetXml(const QString &workbook)
{
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, zipfile; "
                            "sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml').decode())"),
             workbook});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(SpreadsheetFile, TheNameRule)
{
    const struct {
        const char *asked, *written;
    } cases[] = {{"/out/cat.xls", "/out/cat.xlsx"},     {"/out/cat.XLS", "/out/cat.XLSx"},
                 {"/out/cat.xlsx", "/out/cat.xlsx"},    {"/out/cat.XLSX", "/out/cat.XLSX"},
                 {"/out/cat.csv", "/out/cat.csv.xlsx"}, {"/out/cat", "/out/cat.xlsx"},
                 {"/out/cat.xl", "/out/cat.xl.xlsx"}};
    for (const auto &c : cases)
        EXPECT_EQ(SpreadsheetFileName(QString::fromLatin1(c.asked)), QString::fromLatin1(c.written)) << c.asked;
}

TEST(SpreadsheetFile, AWorkbookHoldsTheSavedTextsAsStrings)
{
    if (QProcess::execute(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral("import zipfile")}) != 0)
        GTEST_SKIP() << "python3 is needed to read the workbook back";
    QTemporaryDir dir;
    StringGrid grid;
    grid.setColCount(4);
    grid.setRowCount(3);
    const char *cells[3][4] = {{"Artist", "Title", "Rating", "Hidden"},
                               {"Ben & Jerry", "<Live> \"Take 2\"", "\r\n5", "x"},
                               {"=1+1", "Ästor Piazzolla", "", "y"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            grid.setCell(c, r, QString::fromUtf8(cells[r][c]));
    grid.hideColumn(3);
    // An old file of the name stays until the new one is complete, then is replaced.
    const QString target = dir.filePath(QStringLiteral("catalog.xlsx"));
    ASSERT_TRUE(testsupport::writeAll(target, "old"));

    SpreadsheetSaveReport report;
    const FileResult r = SaveToXLS(grid, dir.filePath(QStringLiteral("catalog.xls")), &report);
    ASSERT_TRUE(r) << r.error.toStdString();
    EXPECT_EQ(report.path, target);
    EXPECT_EQ(report.cutCells, 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("catalog.xlsx")});
    const QString xml = sheetXml(target);
    ASSERT_FALSE(xml.isEmpty());
    for (const char *text : {"Artist", "Ben &amp; Jerry", "&lt;Live&gt; \"Take 2\"", "=1+1", "Ästor Piazzolla"})
        EXPECT_TRUE(xml.contains(QString::fromUtf8(text))) << text;
    // The rating cell is LF and the digit; a text beginning with "=" is no formula; hidden columns
    // are not written.
    EXPECT_TRUE(xml.contains(QStringLiteral("\n5</t>"))) << xml.toStdString();
    EXPECT_FALSE(xml.contains(QStringLiteral("<f>")));
    EXPECT_FALSE(xml.contains(QStringLiteral(">x</t>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<dimension ref=\"A1:C3\"/>"))) << xml.left(600).toStdString();
}

TEST(SpreadsheetFile, TextsBeyondTheCellLimitAreCutAndCounted)
{
    if (QProcess::execute(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral("import zipfile")}) != 0)
        GTEST_SKIP() << "python3 is needed to read the workbook back";
    QTemporaryDir dir;
    StringGrid grid;
    grid.setColCount(2);
    grid.setRowCount(2);
    grid.setCell(0, 1, QString(SpreadsheetMaxCellText + 10, QLatin1Char('a')));
    grid.setCell(1, 1, QString(SpreadsheetMaxCellText, QLatin1Char('b')));
    SpreadsheetSaveReport report;
    ASSERT_TRUE(SaveToXLS(grid, dir.filePath(QStringLiteral("long")), &report));
    EXPECT_EQ(report.path, dir.filePath(QStringLiteral("long.xlsx")));
    EXPECT_EQ(report.cutCells, 1);
    const QString xml = sheetXml(report.path);
    EXPECT_TRUE(xml.contains(QString(SpreadsheetMaxCellText, QLatin1Char('a')) + QStringLiteral("</t>")));
    EXPECT_FALSE(xml.contains(QString(SpreadsheetMaxCellText + 1, QLatin1Char('a'))));
}
