// The spreadsheet writer: the name rule, a workbook read back by an independent reader (Python's
// zip module over the sheet's XML), the write through a symbolic link, and writers killed mid-way.

#include "platform/string_grid.h"
#include "formats/read_progress.h"
#include "formats/spreadsheet_file.h"
#include "formats/spreadsheet_reader.h"
#include "support/test_support.h"
#include "support/workbook_fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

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
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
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

// Texts beyond a sheet's cell are cut to it (a surrogate pair across the limit left out whole) and
// counted by column, those of exactly the limit written whole; openpyxl reads what was written.
TEST(SpreadsheetFile, TextsBeyondTheCellLimitAreCutAndCountedByColumn)
{
    QTemporaryDir dir;
    StringGrid grid;
    grid.setColCount(4);
    grid.setRowCount(3);
    const char *header[] = {"Title", "Comment", "Artist", "Album"};
    for (int c = 0; c < 4; ++c)
        grid.setCell(c, 0, QString::fromLatin1(header[c]));
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80");
    grid.setCell(0, 1, QString(40000, u't'));
    grid.setCell(1, 1, QString(SpreadsheetMaxCellText - 1, u'c') + pair);
    grid.setCell(2, 1, QString(SpreadsheetMaxCellText, u'a'));
    grid.setCell(0, 2, QString(SpreadsheetMaxCellText + 1, u'u'));
    grid.setCell(3, 2, QStringLiteral("whole"));
    SpreadsheetSaveReport report;
    ASSERT_TRUE(SaveToXLS(grid, dir.filePath(QStringLiteral("long")), &report));
    EXPECT_EQ(report.path, dir.filePath(QStringLiteral("long.xlsx")));
    EXPECT_EQ(report.cutCells, 3);
    ASSERT_EQ(report.cutColumns.size(), 2);
    EXPECT_EQ(report.cutColumns[0].name, QStringLiteral("Title"));
    EXPECT_EQ(report.cutColumns[0].cells, 2);
    EXPECT_EQ(report.cutColumns[1].name, QStringLiteral("Comment"));
    EXPECT_EQ(report.cutColumns[1].cells, 1);
    EXPECT_EQ(SpreadsheetCutCellsMessage(report),
              QStringLiteral("The workbook \"%1\" is written, but 3 cells in it were cut to the 32,767 characters a "
                             "cell of a sheet holds: Title (2), Comment (1).")
                  .arg(report.path));

    if (!testsupport::openpyxlAvailable())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    const QList<QStringList> rows = testsupport::openpyxlRows(report.path);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1], QStringList({QString(SpreadsheetMaxCellText, u't'), QString(SpreadsheetMaxCellText - 1, u'c'),
                                    QString(SpreadsheetMaxCellText, u'a'), QString()}));
    EXPECT_EQ(rows[2],
              QStringList({QString(SpreadsheetMaxCellText, u'u'), QString(), QString(), QStringLiteral("whole")}));
}

// Nothing cut, nothing told.
TEST(SpreadsheetFile, AWorkbookWithoutCutCellsTellsNothing)
{
    SpreadsheetSaveReport report;
    report.path = QStringLiteral("/out/list.xlsx");
    EXPECT_TRUE(SpreadsheetCutCellsMessage(report).isEmpty());
    report.cutCells = 1;
    report.cutColumns = {{QString(60, u'n'), 1}};
    EXPECT_EQ(SpreadsheetCutCellsMessage(report),
              QStringLiteral("The workbook \"/out/list.xlsx\" is written, but one cell in it was cut to the 32,767 "
                             "characters a cell of a sheet holds: ")
                  + QString(39, u'n') + QChar(0x2026) + QStringLiteral(" (1)."));
}

// A workbook whose sheet may pass 4 GiB is packed with the zip64 extension: such a package is read
// back by our import and by openpyxl. A smaller one is packed without it, as before.
TEST(SpreadsheetFile, AWorkbookPackedWithZip64IsReadBack)
{
    QTemporaryDir dir;
    StringGrid grid;
    grid.setColCount(2);
    grid.setRowCount(3);
    const char *cells[3][2] = {{"Artist", "Title"}, {"A & B", "One"}, {"C", "Two"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            grid.setCell(c, r, QString::fromLatin1(cells[r][c]));
    const auto localExtra = [](const QString &path) {
        const QByteArray bytes = testsupport::readAll(path);
        return bytes.size() > 30 ? quint8(bytes[28]) | quint8(bytes[29]) << 8 : -1;
    };
    const QString plain = dir.filePath(QStringLiteral("plain.xlsx")),
                  zip64 = dir.filePath(QStringLiteral("zip64.xlsx"));
    ASSERT_TRUE(SaveToXLS(grid, plain));
    SetWorkbookZip64From(1);
    const FileResult written = SaveToXLS(grid, zip64);
    SetWorkbookZip64From(0);
    ASSERT_TRUE(written) << written.error.toStdString();
    EXPECT_EQ(localExtra(plain), 0);
    EXPECT_GT(localExtra(zip64), 0) << "the first part's local header holds the zip64 extension";

    StringGrid back;
    back.setColCount(2);
    const FileResult read = LoadFromXLS(back, zip64);
    ASSERT_TRUE(read) << read.error.toStdString();
    ASSERT_EQ(back.rowCount(), 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(back.cell(c, r), grid.cell(c, r));
    if (!testsupport::openpyxlAvailable())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    EXPECT_EQ(testsupport::openpyxlRows(zip64), testsupport::openpyxlRows(plain));
    EXPECT_EQ(testsupport::openpyxlRows(zip64).value(1), QStringList({QStringLiteral("A & B"), QStringLiteral("One")}));
}

// Over a symbolic link the workbook goes into the linked file, which keeps its mode; the link stays.
TEST(SpreadsheetFile, AWorkbookIsWrittenThroughASymbolicLink)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("lists"));
    const QString linked = dir.filePath(QStringLiteral("lists/catalog.xlsx"));
    const QString link = dir.filePath(QStringLiteral("catalog.xlsx"));
    ASSERT_TRUE(testsupport::writeAll(linked, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(linked).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(linked, link));
    StringGrid grid;
    grid.setColCount(1);
    grid.setRowCount(2);
    grid.setCell(0, 1, QStringLiteral("Through the link"));

    const FileResult r = SaveToXLS(grid, link);
    ASSERT_TRUE(r) << r.error.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), linked);
    EXPECT_TRUE(testsupport::readAll(linked).startsWith("PK"));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(linked).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    const auto contents = testsupport::folderContents(dir.path());
    EXPECT_EQ(contents.size(), 3u); // the link, the folder and the linked file
}

namespace {

// Where a killed writer stops: while it adds the rows, while its packing waits, while the package
// is copied into place.
const char *const KillPoints[] = {"rows", "packing", "copy"};

} // namespace

// The writer side: runs only when started by the test below. It exports a workbook and stops for
// good at the point named, saying "ready" on its output.
TEST(SpreadsheetFile, KilledWriter)
{
    const QStringList args = qEnvironmentVariable("QUAVREL_KILL_WORKBOOK").split(QLatin1Char('|'));
    if (args.size() != 2)
        GTEST_SKIP() << "started by AKilledExportLeavesNothingBehind";
    const QString point = args[0];
    StringGrid grid;
    grid.setColCount(4);
    grid.setRowCount(3000);
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.colCount(); ++c)
            grid.setCell(c, r, QStringLiteral("Cell %1 of row %2").arg(c).arg(r));
    HoldWorkbookPackings(point == QLatin1String("packing"));
    SetReadProgressTiming(0, 0);
    ReadProgressWatch watch;
    watch.step = [&point](int percent) {
        const bool there = point == QLatin1String("rows")      ? percent >= 10 && percent < 30
                           : point == QLatin1String("packing") ? WorkbookPackingsHeld() > 0
                                                               : percent == 100;
        if (there) {
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
            for (;;)
                ::pause();
        }
        return true;
    };
    SetReadProgressWatch(watch);
    ReadProgress progress(args[1]);
    SaveToXLS(grid, args[1], nullptr, ProgressPart(&progress));
    ADD_FAILURE() << "the export ended without reaching " << point.toStdString();
}

// A writer killed mid-way leaves the target folder as it was, and nothing in the temporary folder
// either.
TEST(SpreadsheetFile, AKilledExportLeavesNothingBehind)
{
    for (const char *point : KillPoints) {
        SCOPED_TRACE(point);
        QTemporaryDir dir, temp, runtime;
        const QString target = dir.filePath(QStringLiteral("list.xlsx"));
        ASSERT_TRUE(testsupport::writeAll(target, "the old file"));
        const auto before = testsupport::folderContents(dir.path());

        QProcess writer;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUAVREL_KILL_WORKBOOK"), QString::fromLatin1(point) + u'|' + target);
        env.insert(QStringLiteral("TMPDIR"), temp.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path()); // else Qt makes one in TMPDIR
        writer.setProcessEnvironment(env);
        writer.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=SpreadsheetFile.KilledWriter")});
        ASSERT_TRUE(writer.waitForStarted(-1));
        QByteArray said;
        while (!said.contains("ready\n") && writer.state() == QProcess::Running && writer.waitForReadyRead(-1))
            said += writer.readAllStandardOutput();
        ASSERT_TRUE(said.contains("ready\n")) << said.toStdString();
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(-1));

        EXPECT_EQ(testsupport::folderContents(dir.path()), before);
        const auto left = testsupport::folderContents(temp.path());
        EXPECT_TRUE(left.empty()) << left.begin()->first;
    }
}
