#include "formats/catalog_columns.h"
#include "formats/m3u_playlist.h"
#include "formats/pls_playlist.h"
#include "formats/wpl_playlist.h"
#include "platform/program_version.h"
#include "formats/progress_part.h"
#include "formats/read_progress.h"
#include "platform/string_grid.h"
#include "document/catalog_document.h"
#include "views/export_run.h"

#include "support/playlist_rows.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void fill(StringGrid &g, std::initializer_list<testsupport::PlaylistRow> rows)
{
    CatalogDocument::InitCatalogGrid(g);
    testsupport::SetPlaylistRows(g, rows);
}

} // namespace

TEST(ExportRun, ExtensionRule)
{
    struct Case {
        const char *path;
        int format;
        const char *file;
    } cases[] = {
        {"/l/a", 4, "/l/a.m3u"},          {"/l/a.M3U", 4, "/l/a.M3U"},   {"/l/a.HTM", 3, "/l/a.HTM"},
        {"/l/a.txt", 3, "/l/a.txt.html"}, {"/l/a.html", 3, "/l/a.html"}, {"/l/a", 1, "/l/a.bin"},
        {"/l/a.csv", 2, "/l/a.csv"},      {"/l/a", 5, "/l/a.pls"},       {"/l/a.txt", 6, "/l/a.txt"},
        {"/l/a.xls", 7, "/l/a.xlsx"},     {"/l/a.XLS", 7, "/l/a.XLSx"},  {"/l/a.xlsx", 7, "/l/a.xlsx"},
        {"/l/a.csv", 7, "/l/a.csv.xlsx"}, {"/l/a", 8, "/l/a.xml"},       {"/l/a.wpl", 9, "/l/a.wpl"},
        {"/l.d/a", 9, "/l.d/a.wpl"},      {"/l/a.any", 10, "/l/a.any"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExportFileName(QString::fromUtf8(c.path), c.format), QString::fromUtf8(c.file))
            << c.path << " " << c.format;
}

TEST(ExportRun, SelectionGridTakesTheRowsAndHiddenColumns)
{
    StringGrid sg;
    fill(sg, {{"A", "1", "", "1:00", "1.mp3", "/m/"},
              {"B", "2", "", "1:00", "2.mp3", "/m/"},
              {"C", "3", "", "1:00", "3.mp3", "/m/"},
              {"D", "4", "", "1:00", "4.mp3", "/m/"}});
    sg.hideColumn(ColArtist); // a column a playlist reads, hidden in the view
    sg.hideColumn(ColDuration);
    StringGrid out;
    SelectionExportGrid(sg, 2, 3, out);
    ASSERT_EQ(out.rowCount(), 3);
    EXPECT_EQ(out.cell(ColArtist, 1), QStringLiteral("B"));
    EXPECT_EQ(out.cell(ColArtist, 2), QStringLiteral("C"));
    EXPECT_TRUE(out.isHiddenColumn(ColArtist));
    EXPECT_TRUE(out.isHiddenColumn(ColDuration));
    EXPECT_TRUE(out.isHiddenColumn(ColFileDate));
    EXPECT_FALSE(out.isHiddenColumn(ColTitle));
    EXPECT_EQ(out.cell(ColFileName, 0), sg.cell(ColFileName, 0));
    EXPECT_EQ(PlaylistBytes(PlsLines(out)), QByteArray("[playlist]\r\nFile1=/m/2.mp3\r\nTitle1=B - 2\r\nLength1=60\r\n"
                                                       "File2=/m/3.mp3\r\nTitle2=C - 3\r\nLength2=60\r\n"
                                                       "NumberOfEntries=2\r\nVersion=2\r\n"));
}

// The selection's rows share their texts with the catalog's (a long cell is not copied in one
// step), also the rows of a group view, whose row map is left out.
TEST(ExportRun, SelectionGridSharesTheRowsTexts)
{
    StringGrid full;
    fill(full, {{"A", "1", "", "1:00", "1.mp3", "/m/"},
                {"B", "2", "", "1:00", "2.mp3", "/m/"},
                {"C", "3", "", "1:00", "3.mp3", "/m/"}});
    full.setCell(ColTitle, 1, QString(5000, u't'));
    StringGrid view;
    CatalogDocument::InitCatalogGrid(view);
    view.setRowCount(3);
    const int shown[] = {1, 3};
    view.setRowsFrom(full, shown, 2, 1, CatalogColumnCount, CatalogColumnCount);
    ASSERT_EQ(view.cell(CatalogColumnCount, 2), QStringLiteral("3"));
    for (const StringGrid *sg : {&full, &view}) {
        StringGrid out;
        ASSERT_TRUE(SelectionExportGrid(*sg, 1, 2, out));
        ASSERT_EQ(out.rowCount(), 3);
        for (int r = 1; r <= 2; ++r) {
            EXPECT_EQ(out.rowCells(r, CatalogColumnCount + 1), sg->rowCells(r, CatalogColumnCount) << QString());
            EXPECT_EQ(out.cellView(ColTitle, r).data(), sg->cellView(ColTitle, r).data()) << r;
        }
    }
}

// A long selection's rows are made a piece at a time with the progress told between the pieces: a
// Cancel stops before they are all made.
TEST(ExportRun, ALongSelectionIsMadeInPiecesAndCancelStopsThem)
{
    StringGrid sg;
    CatalogDocument::InitCatalogGrid(sg);
    const int rows = 2 * StringGrid::RowsPerPiece + 10;
    sg.setRowCount(rows + 1);
    ReadProgressWatch watch;
    watch.started = [](const QString &) {};
    watch.step = [](int) { return false; }; // the user's Cancel at the first look
    SetReadProgressWatch(watch);
    SetReadProgressTiming(0, 0);
    {
        ReadProgress progress(QStringLiteral("export.csv"));
        StringGrid out;
        EXPECT_FALSE(SelectionExportGrid(sg, 1, rows, out, ProgressPart(&progress)));
        EXPECT_LT(out.rowCount(), rows + 1);
    }
    SetReadProgressWatch({});
    SetReadProgressTiming(300, PumpGapMs);
}

TEST(ExportRun, WritesFilesAndReportsAMissingFolder)
{
    QTemporaryDir dir;
    StringGrid g;
    fill(g, {{"A", "1", "", "1:00", "1.mp3", "/m/"}});
    const QString missing = dir.path() + QStringLiteral("/no/such/folder/a.m3u");
    EXPECT_FALSE(ExportGridToFile(g, missing, 4).ok);
    EXPECT_FALSE(QFileInfo::exists(missing));
    for (int format : {1, 2, 3, 4, 5, 6, 7, 8, 9}) {
        const QString file = ExportFileName(dir.path() + QStringLiteral("/out"), format);
        EXPECT_TRUE(ExportGridToFile(g, file, format).ok) << format;
        EXPECT_TRUE(QFileInfo(file).size() > 0) << format;
    }
    // All Files writes nothing.
    EXPECT_TRUE(ExportGridToFile(g, dir.path() + QStringLiteral("/none"), 10).ok);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/none")));
}

// A playlist is written as its lines are made, none of them held (a list of millions of lines took
// hundreds of MiB, grown and freed in long steps): the file is the bytes of the lines each writer
// gives one at a time.
TEST(ExportRun, APlaylistIsWrittenAsItsLinesAreMade)
{
    QTemporaryDir dir;
    StringGrid g;
    fill(g, {{"A", "1", "", "1:00", "1.mp3", "/m/"}, {"B", "2", "", "2:00", "2.mp3", "/m/"}});
    g.setCell(ColRating, 2, QStringLiteral("\u2605 3"));
    const QString base = dir.path() + QStringLiteral("/out");
    const struct {
        int format;
        QByteArray bytes;
    } cases[] = {
        {4, PlaylistBytes(M3uLines(g, ExportFileName(base, 4)))},
        {5, PlaylistBytes(PlsLines(g))},
        {9, PlaylistBytes(WplLines(g, ExportFileName(base, 9), ProgramVersion()))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        const QString file = ExportFileName(base, c.format);
        ASSERT_TRUE(ExportGridToFile(g, file, c.format).ok);
        EXPECT_EQ(testsupport::readAll(file), c.bytes);
        int lines = 0;
        const PlaylistLineSink count = [&lines](QStringView) { ++lines; };
        if (c.format == 4)
            WriteM3uLines(g, file, count);
        else if (c.format == 5)
            WritePlsLines(g, count);
        else
            WriteWplLines(g, file, ProgramVersion(), count);
        EXPECT_EQ(lines, c.bytes.count("\r\n"));
    }
}

TEST(ExportRun, AReadOnlyTargetIsKeptByEveryFormat)
{
    // Every export format meets an existing read-only file the same way: refused with the text a save
    // gives for it, the file byte for byte as it was and still read-only; the superuser too.
    QTemporaryDir dir;
    StringGrid g;
    fill(g, {{"A", "1", "", "1:00", "1.mp3", "/m/"}});
    const QByteArray before("the user's own file\r\n");
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    for (int format : {1, 2, 3, 4, 5, 6, 7, 8, 9}) {
        SCOPED_TRACE(format);
        const QString file = ExportFileName(dir.path() + QStringLiteral("/kept"), format);
        ASSERT_TRUE(testsupport::writeAll(file, before));
        ASSERT_TRUE(QFile::setPermissions(file, readOnly));
        const FileResult r = ExportGridToFile(g, file, format);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, QStringLiteral("The existing file is not writable")) << r.error.toStdString();
        EXPECT_EQ(testsupport::readAll(file), before);
        // The owner's, group's and others' bits (not this user's, which the superuser has all of).
        EXPECT_EQ(QFile::permissions(file) & QFile::Permissions(0x7077), readOnly);
        // Nothing is left beside it (a temporary file, the web page's pictures).
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList {QFileInfo(file).fileName()});
        QFile::setPermissions(file, readOnly | QFile::WriteOwner);
        QFile::remove(file);
    }
}
