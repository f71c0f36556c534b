// Times the .xlsx export of a generated 100,000-row catalog and the reading of that workbook back
// against the baselines of the same run: a bare libxlsxwriter loop writing the same strings into a
// workbook with the same options, and a bare QXmlStreamReader pass over the same sheet XML, already
// inflated; and the export's own check of the package it made (read back whole before it takes the
// target's place). Median of five interleaved rounds.
//
//   bench_spreadsheets [folder]        (default: a temporary folder)

#include "common/bench_catalog_grid.h"
#include "common/bench_fixtures.h"
#include "formats/cell_save_text.h"
#include "platform/string_grid.h"
#include "document/catalog_document.h"
#include "shell/import_catalog_file.h"
#include "formats/spreadsheet_file.h"
#include "formats/spreadsheet_reader.h"
#include "formats/workbook_package_check.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <unzip.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kRounds = 5;

struct Cell {
    int row, col;
    std::string text;
};

// The strings the export writes: the saved texts of the shown columns, CR removed, empty cells left out.
std::vector<Cell> exportedStrings(const StringGrid &grid)
{
    std::vector<Cell> cells;
    const QVector<int> columns = SavedColumns(grid);
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int i = 0; i < columns.size(); ++i) {
            QString text = CellSaveText(grid, columns[i], r);
            text.remove(QLatin1Char('\r'));
            if (!text.isEmpty())
                cells.push_back({r, i, text.toStdString()});
        }
    return cells;
}

bool bareWrite(const std::vector<Cell> &cells, const QString &path, const QString &folder)
{
    const QByteArray name = QFile::encodeName(path);
    const QByteArray tmp = QFile::encodeName(folder);
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char *>(tmp.constData());
    lxw_workbook *book = workbook_new_opt(name.constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    for (const Cell &c : cells)
        worksheet_write_string(sheet, lxw_row_t(c.row), lxw_col_t(c.col), c.text.c_str(), nullptr);
    return workbook_close(book) == LXW_NO_ERROR;
}

QByteArray sheetXml(const QString &path)
{
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    QByteArray data;
    if (zip && unzLocateFile(zip, "xl/worksheets/sheet1.xml", 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[1 << 16];
        int n;
        while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            data.append(buffer, n);
        unzCloseCurrentFile(zip);
    }
    if (zip)
        unzClose(zip);
    return data;
}

qint64 bareXmlPass(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    qint64 tokens = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isCharacters())
            tokens += reader.text().size();
        ++tokens;
    }
    return reader.hasError() ? -1 : tokens;
}

[[noreturn]] void failed(const char *what)
{
    std::printf("%s failed\n", what);
    std::exit(1);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir tmp(WorkFolderPattern(argc, argv, "bench_spreadsheets"));
    const QString folder = tmp.path();
    const QString book = folder + QStringLiteral("/bench.xlsx");
    const QString bare = folder + QStringLiteral("/bare.xlsx");

    std::printf("Building a catalog of %d rows...\n", kRows);
    StringGrid catalog;
    BuildBenchCatalog(catalog, kRows);
    catalog.setSaveHiddenCells(false); // exports write the shown columns
    const std::vector<Cell> strings = exportedStrings(catalog);
    if (!SaveToXLS(catalog, book))
        failed("the export");
    const QByteArray xml = sheetXml(book);
    if (xml.isEmpty())
        failed("inflating the sheet");

    // The sheet's rows, as the export's check of its package reads them back.
    const qint64 sheetRows = xml.indexOf("</sheetData>") - xml.indexOf("<sheetData>") - qint64(sizeof "<sheetData>")
                             + 1;
    const QByteArray package = QFile::encodeName(book);

    StringGrid sg, sgtmp;
    CatalogDocument::InitCatalogGrid(sg);
    CatalogDocument doc(sg, sgtmp);
    bool ok = true;
    const std::vector<double> ms = InterleavedMediansMs(
        kRounds, {
                     [&] { ok = bareWrite(strings, bare, folder) && ok; },
                     [&] { ok = bool(SaveToXLS(catalog, book)) && ok; },
                     [&] { ok = bareXmlPass(xml) > 0 && ok; },
                     [&] {
                         StringGrid g;
                         ok = bool(LoadFromXLS(g, book)) && g.rowCount() == catalog.rowCount() && ok;
                     },
                     [&] { ok = ImportCatalogFile(doc, book, false) && ok; },
                     [&] {
                         ok = bool(CheckWorkbookPackage(package, QStringLiteral("xl/worksheets/sheet1.xml"), sheetRows))
                              && ok;
                     },
                 });
    if (!ok)
        failed("a timed run");

    std::printf("workbook: %.1f MiB (sheet XML %.1f MiB), %d rows x %d columns, %zu strings\n",
                QFileInfo(book).size() / 1048576.0, xml.size() / 1048576.0, catalog.rowCount(),
                int(SavedColumns(catalog).size()), strings.size());
    std::printf("median of %d interleaved rounds:\n", kRounds);
    std::printf("  %-46s %8.1f ms\n", "bare libxlsxwriter loop (baseline)", ms[0]);
    std::printf("  %-46s %8.1f ms  (%.2fx baseline)\n", "SaveToXLS", ms[1], ms[1] / ms[0]);
    std::printf("  %-46s %8.1f ms  (%.2f of SaveToXLS)\n", "its package read back (CheckWorkbookPackage)", ms[5],
                ms[5] / ms[1]);
    std::printf("  %-46s %8.1f ms\n", "bare QXmlStreamReader pass (baseline)", ms[2]);
    std::printf("  %-46s %8.1f ms  (%.2fx baseline)\n", "LoadFromXLS", ms[3], ms[3] / ms[2]);
    std::printf("  %-46s %8.1f ms  (%.2fx baseline)\n", "import (ImportCatalogFile, full copy included)", ms[4],
                ms[4] / ms[2]);
    return 0;
}
