// One catalog with odd cells written in every format that can be read back, read back into a grid
// of its own and compared cell by cell.

#include <gtest/gtest.h>

#include "formats/catalog_columns.h"
#include "formats/catalog_file.h"
#include "formats/csv_file.h"
#include "formats/grid_binary_file.h"
#include "formats/grid_text_file.h"
#include "formats/spreadsheet_file.h"
#include "formats/spreadsheet_reader.h"
#include "platform/string_grid.h"

#include <QTemporaryDir>

#include <functional>

namespace {

// The catalog's layout: 25 columns, the last two hidden, cells that keep their line breaks.
void CatalogLayout(StringGrid &grid)
{
    grid.setColCount(CatalogColumnCount);
    grid.hideColumn(ColFileDate);
    grid.hideColumn(ColEditedMark);
    grid.setMultilineCells(true);
}

// A header row of captions and rows of odd cells.
void FillOddCatalog(StringGrid &grid)
{
    CatalogLayout(grid);
    grid.setRowCount(7);
    for (int c = 0; c < CatalogColumnCount; ++c)
        grid.setCell(c, 0, QStringLiteral("Column %1").arg(c));
    const QStringList rows[] = {
        {QStringLiteral("Artist"), QStringLiteral("Title"), QStringLiteral("Album"), QStringLiteral("1999")},
        // Lyrics with the program's line breaks, a comment with quotes, commas and semicolons.
        {QStringLiteral("Quote \"Q\""), QStringLiteral("a, b; c"), QString(), QString(), QStringLiteral("2/13"),
         QString(), QStringLiteral("say \"hi\", then \"bye\""), QString(), QString(), QString(), QString(), QString(),
         QStringLiteral("line one\r\nline two\r\n\r\nline four")},
        // Non-Latin text: Cyrillic, Japanese, Greek, a character outside the basic plane.
        {QStringLiteral("Кино"), QStringLiteral("ドラえもん"), QStringLiteral("Ωμέγα"), QString(), QString(),
         QStringLiteral("J-Pop \U0001F3B5")},
        {}, // an empty row between full ones
        {QStringLiteral(" leading and trailing "), QString(), QString(), QString(), QString(), QString(),
         QStringLiteral("tab\there")},
        {QStringLiteral("Last")},
    };
    int r = 1;
    for (const QStringList &cells : rows) {
        for (int c = 0; c < cells.size(); ++c)
            grid.setCell(c, r, cells[c]);
        ++r;
    }
    grid.setCell(ColFileName, 6, QStringLiteral("06 Last.mp3"));
    grid.setCell(ColFilePath, 6, QStringLiteral("/music/Ünïcödé/"));
    grid.setCell(ColFileDate, 6, QStringLiteral("14.12.2026 15:35:02"));
    grid.setCell(ColEditedMark, 6, QStringLiteral("+"));
    grid.setCell(ColFileDate, 0, QStringLiteral("/music/"));
    grid.setCell(ColEditedMark, 0, QStringLiteral("+"));
}

struct Format {
    const char *name;
    const char *suffix;
    std::function<bool(StringGrid &, const QString &)> save;
    std::function<bool(StringGrid &, const QString &)> load;
    // CSV readers skip the blanks before a field, and the writer leaves such a field unquoted.
    bool keepsLeadingBlanks = true;
    // A workbook's cells break lines with LF alone: the writer drops the CR.
    const char *lineBreak = "\r\n";
    // The catalog file keeps the hidden columns too (file date, edited mark; in the header row the
    // scanned folder and the sub-folder mark); the others write the columns shown.
    int lastColumn = ColFileSize;
    // A CSV line that holds no cell makes no row.
    bool keepsEmptyRows = true;
};

const Format Formats[] = {
    {"catalog file", "qv", [](StringGrid &g, const QString &p) { return WriteCatalogGrid(g, p); },
     [](StringGrid &g, const QString &p) { return ReadCatalogGrid(g, p); }, true, "\r\n", ColEditedMark},
    {"workbook", "xlsx", [](const StringGrid &g, const QString &p) { return bool(SaveToXLS(g, p)); },
     [](StringGrid &g, const QString &p) { return bool(LoadFromXLS(g, p)); }, true, "\n"},
    {"grid text, UTF-16", "txt",
     [](const StringGrid &g, const QString &p) { return bool(GridTextFile::SaveToFile(g, p, true)); },
     [](StringGrid &g, const QString &p) { return bool(GridTextFile::LoadFromFile(g, p)); }},
    {"grid text, UTF-8", "txt",
     [](const StringGrid &g, const QString &p) { return bool(GridTextFile::SaveToFile(g, p, false)); },
     [](StringGrid &g, const QString &p) { return bool(GridTextFile::LoadFromFile(g, p)); }},
    {"binary grid", "grd",
     [](const StringGrid &g, const QString &p) { return bool(BinaryGridFile::SaveToBinFile(g, p)); },
     [](StringGrid &g, const QString &p) { return bool(BinaryGridFile::LoadFromBinFile(g, p)); }},
    {"CSV, UTF-8 with mark", "csv",
     [](const StringGrid &g, const QString &p) { return bool(CsvFile::SaveToCSV(g, p, true)); },
     [](StringGrid &g, const QString &p) { return bool(CsvFile::LoadFromCSV(g, p)); }, false, "\r\n", ColFileSize,
     false},
    {"CSV, 8-bit", "csv", [](const StringGrid &g, const QString &p) { return bool(CsvFile::SaveToCSV(g, p, false)); },
     [](StringGrid &g, const QString &p) { return bool(CsvFile::LoadFromCSV(g, p)); }, false, "\r\n", ColFileSize,
     false},
};

} // namespace

TEST(FormatRoundTrip, EveryFormatBringsTheCatalogBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    StringGrid written;
    FillOddCatalog(written);
    for (const Format &f : Formats) {
        SCOPED_TRACE(f.name);
        const QString path = dir.filePath(QStringLiteral("catalog.") + QLatin1String(f.suffix));
        ASSERT_TRUE(f.save(written, path));
        StringGrid read;
        CatalogLayout(read);
        ASSERT_TRUE(f.load(read, path));
        // The rows written that come back.
        QVector<int> rows;
        for (int r = 0; r < written.rowCount(); ++r) {
            bool holdsCell = f.keepsEmptyRows || r == 0;
            for (int c = 0; c <= f.lastColumn && !holdsCell; ++c)
                holdsCell = !written.isCellEmpty(c, r);
            if (holdsCell)
                rows << r;
        }
        ASSERT_EQ(read.rowCount(), rows.size());
        ASSERT_GE(read.colCount(), ColFileSize + 1);
        for (int at = 0; at < rows.size(); ++at)
            for (int c = 0; c <= f.lastColumn; ++c) {
                const int r = rows.at(at);
                QString expected = written.cell(c, r);
                expected.replace(QLatin1String("\r\n"), QLatin1String(f.lineBreak));
                while (!f.keepsLeadingBlanks && expected.startsWith(QLatin1Char(' ')))
                    expected.remove(0, 1);
                EXPECT_EQ(read.cell(c, at), expected) << "column " << c << ", row " << r;
            }
    }
}
