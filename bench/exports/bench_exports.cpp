// Times the web page, XML and fixed-width text exports of a generated 100,000-row catalog with
// rating stars and colour highlighting against the baseline of the same run: the same cell texts
// joined by tabs, written in one QSaveFile write. The runs are interleaved (baseline, web page, XML,
// text, then again) so that each sees the same machine state; median of five rounds each.
//
//   bench_exports [folder [html|html-new|xml|text]]   (default: a temporary folder; a name times
//                                                      that export alone, for a profiler)
//
// The web page is timed twice: written over the page of the round before (the usual case of exporting
// again, where the picture files are already there) and into a new folder each round.

#include "common/bench_catalog_grid.h"
#include "common/bench_fixtures.h"
#include "formats/cell_save_text.h"
#include "platform/string_grid.h"
#include "formats/export_html.h"
#include "formats/export_xml_text.h"
#include "platform/grid_cell_look.h"
#include "platform/rating_images.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kRounds = 5;

bool writeTabbed(const StringGrid &grid, const QString &path)
{
    const QVector<int> columns = SavedColumns(grid);
    QString text;
    for (int r = 0; r < grid.rowCount(); ++r) {
        for (int i = 0; i < columns.size(); ++i) {
            if (i)
                text += QLatin1Char('\t');
            text += grid.cellView(columns.at(i), r);
        }
        text += QLatin1String("\r\n");
    }
    const QByteArray bytes = text.toUtf8();
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();

    std::printf("Building a catalog of %d rows with ratings and colours...\n", kRows);
    StringGrid grid;
    BuildBenchCatalog(grid, kRows);
    grid.setSaveHiddenCells(false);
    const QColor colours[] = {QColor(0xFF, 0xE0, 0xE0), QColor(0xE0, 0xF0, 0xFF), QColor(0xE0, 0xFF, 0xE0)};
    int rated = 0;
    for (int r = 1; r < grid.rowCount(); ++r) {
        const QStringView rating = grid.cellView(16, r);
        if (!rating.isEmpty()) {
            grid.setCellImage(16, r, rating.back().digitValue() - 1);
            ++rated;
        }
        if (r % 4 != 0)
            grid.setRowColor(r, colours[r % 3]);
    }
    const GridCellLookFn look = PlainCellLook(grid);
    const QVector<QImage> stars = RatingStarImages();

    const auto base = CheckedRun("baseline", [&] { return writeTabbed(grid, folder + QStringLiteral("/bench.tsv")); });
    const auto html = CheckedRun(
        "web page", [&] { return bool(SaveToHTML(grid, folder + QStringLiteral("/bench.html"), look, stars)); });
    // The same into a folder of its own each round: every picture name is new there.
    int freshFolders = 0;
    const auto freshHtml = CheckedRun("web page, new folder", [&] {
        const QString sub = folder + QStringLiteral("/new%1").arg(++freshFolders);
        return QDir().mkpath(sub) && bool(SaveToHTML(grid, sub + QStringLiteral("/bench.html"), look, stars));
    });
    const auto xml = CheckedRun("XML", [&] {
        return bool(
            SaveToXML(grid, folder + QStringLiteral("/bench.xml"), QStringLiteral("Catalog"), QStringLiteral("Item")));
    });
    const auto txt = CheckedRun(
        "text", [&] { return bool(SaveToASCII(grid, folder + QStringLiteral("/bench.txt"), true, look)); });
    if (argc > 2) {
        const QByteArray only(argv[2]);
        const auto &run = only == "html" ? html : only == "html-new" ? freshHtml : only == "xml" ? xml : txt;
        for (int i = 0; i < kRounds; ++i)
            run();
        return 0;
    }
    const std::vector<double> ms = InterleavedMediansMs(kRounds, {base, html, freshHtml, xml, txt});

    std::printf("%d rows x %d columns, %d rated rows\n", grid.rowCount(), grid.colCount(), rated);
    std::printf("  %-40s %8.1f ms\n", "tab-joined texts, one write (baseline)", ms[0]);
    const char *const names[] = {"web page (with star JPEGs)", "web page into a new folder", "XML", "fixed-width text"};
    for (int i = 1; i <= 4; ++i)
        std::printf("  %-40s %8.1f ms  (%.2fx baseline)\n", names[i - 1], ms[i], ms[i] / ms[0]);
    return 0;
}
