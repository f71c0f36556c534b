// Times sorting a generated 100,000-row catalog by File Name, File Size and Duration through the
// header-click path of an offscreen main window (the header's click signal: sort styles, stable
// sort of whole rows, the full copy following, view reset, selection kept, statistics renewed),
// beside a bare std::stable_sort of (key, row) pairs of the same column made from the same cells in
// the same run. Then Select All with its statistics. Rows are shuffled (untimed) before each run;
// median of five runs.
//
//   bench_gridsort [folder]
//
// With a folder, it also leaves there what the grid looks like: the main window sorted by File Size
// (sorted.png), the print settings dialog with its preview (print_options.png) and the first 300
// rows printed to a PDF file (catalog.pdf).

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "settings/options_window.h"
#include "formats/catalog_columns.h"
#include "document/catalog_document.h"
#include "shell/catalog_print.h"
#include "shell/main_window.h"
#include "shell/selection_statistics.h"
#include "shell/print_settings_dialog.h"
#include "platform/status_bar_panels.h"

#include <QAction>
#include <QApplication>
#include <QCollator>
#include <QCollatorSortKey>
#include <QElapsedTimer>
#include <QDir>
#include <QHeaderView>
#include <QPrinter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>
#include <vector>

namespace {

constexpr int kRows = 100000;

// Rows of random names, numbers and times, as a scan writes them.
void fill(StringGrid &grid)
{
    static const char *const first[] = {"Amber", "blue", "City", "dawn", "Echo", "fire", "Gold", "harbour"};
    QRandomGenerator rng(7);
    auto name = [&](const char *kind) {
        return QStringLiteral("%1 %2 %3")
            .arg(QLatin1String(first[rng.bounded(8)]), QLatin1String(kind))
            .arg(rng.bounded(5000));
    };
    grid.setRowCount(kRows + 1);
    for (int r = 1; r <= kRows; ++r) {
        QStringList cells(CatalogColumnCount);
        cells[ColArtist] = name("band");
        cells[ColTitle] = name("song");
        cells[ColAlbum] = name("album");
        cells[ColYear] = QString::number(1960 + r % 60);
        cells[ColTrack] = QString::number(r % 20 + 1);
        if (r % 3 == 0)
            cells[ColRating] = QStringLiteral("\r\n%1").arg(r % 5 + 1);
        cells[ColBitrate] = QString::number(64 + 32 * int(rng.bounded(8)));
        cells[ColFrequency] = QStringLiteral("44100");
        const int seconds = int(rng.bounded(900));
        cells[ColDuration] = QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
        cells[ColFileName] = cells[ColTitle] + QStringLiteral(" %1.mp3").arg(r);
        cells[ColFilePath] = QStringLiteral("/home/user/Music/%1/%2/").arg(cells[ColArtist], cells[ColAlbum]);
        const int hundredths = int(rng.bounded(2000));
        cells[ColFileSize] =
            QStringLiteral("%1.%2 MB").arg(hundredths / 100).arg(hundredths % 100, 2, 10, QLatin1Char('0'));
        grid.setRowCells(r, cells);
    }
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double timed(const std::function<void()> &run, const std::function<void()> &prepare)
{
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        prepare();
        QElapsedTimer t;
        t.start();
        run();
        runs.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return median(runs);
}

// The baselines: (key, row) pairs of one column, then std::stable_sort.
template<typename Key, typename Make>
void bareSort(const StringGrid &grid, int column, Make make)
{
    std::vector<std::pair<Key, int>> pairs;
    pairs.reserve(size_t(grid.rowCount()));
    for (int r = 1; r < grid.rowCount(); ++r)
        pairs.emplace_back(make(grid.cellView(column, r)), r);
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    volatile int sink = pairs.front().second;
    (void)sink;
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless a display is there (the pictures can be taken under Xvfb).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir tmp;
    qputenv("XDG_CONFIG_HOME", (tmp.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (tmp.path() + QStringLiteral("/data")).toLocal8Bit());
    QApplication app(argc, argv);

    frmOptions = new TfrmOptions;
    auto *window = new TfrmMain;
    frmMain = window;
    window->resize(1200, 800);
    window->show();
    StringGrid &sg = *window->sg->grid();
    fill(sg);
    window->catalog->backupGrid();
    window->catalog->updateItemCount();
    QApplication::processEvents();

    QRandomGenerator rng(99);
    QVector<int> shuffle(kRows);
    auto prepare = [&] {
        std::iota(shuffle.begin(), shuffle.end(), 1);
        std::shuffle(shuffle.begin(), shuffle.end(), rng);
        sg.permuteRows(1, shuffle);
        window->sgtmp->permuteRows(1, shuffle);
        QApplication::processEvents();
    };
    QHeaderView *header = window->sg->horizontalHeader();
    auto click = [&](int column) {
        const int section = window->sg->gridModel()->modelColumn(column);
        return [header, section] { Q_EMIT header->sectionClicked(section); };
    };

    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::printf("catalog of %d rows, median of 5 runs\n", kRows);
    struct Case {
        const char *name;
        int column;
        std::function<void()> baseline;
    } cases[] = {
        {"File Name", ColFileName,
         [&] {
             bareSort<QCollatorSortKey>(sg, ColFileName, [&](QStringView t) { return collator.sortKey(t.toString()); });
         }},
        {"File Size", ColFileSize,
         [&] { bareSort<double>(sg, ColFileSize, [](QStringView t) { return t.chopped(3).toDouble(); }); }},
        {"Duration", ColDuration,
         [&] {
             bareSort<int>(sg, ColDuration, [](QStringView t) {
                 const qsizetype colon = t.indexOf(u':');
                 return t.first(colon).toInt() * 60 + t.sliced(colon + 1).toInt();
             });
         }},
    };
    for (const Case &c : cases) {
        const double base = timed(c.baseline, prepare);
        const double path = timed(click(c.column), prepare);
        std::printf("  sort by %-10s  stable_sort of (key,row) %8.1f ms   header click %8.1f ms   ratio %.2f\n", c.name,
                    base, path, path / base);
    }

    const double selectAll = timed([&] { window->mSelAll->trigger(); },
                                   [&] {
                                       window->sg->clearSelection();
                                       QApplication::processEvents();
                                   });
    std::printf("  Select All with statistics %8.1f ms: %s\n", selectAll,
                qPrintable(window->AdvStatusBar->panelText(StatusPanelSelection)));

    if (argc > 1) {
        const QDir out(QString::fromLocal8Bit(argv[1]));
        window->sg->clearSelection();
        window->sg->scrollToTop();
        if (window->sg->horizontalHeader()->sortIndicatorSection() == window->sg->gridModel()->modelColumn(ColFileSize))
            click(ColFileName)();
        click(ColFileSize)();
        window->sg->selectRect(QRect(QPoint(ColArtist, 3), QPoint(ColFileSize, 7)));
        window->sg->horizontalScrollBar()->setValue(window->sg->horizontalScrollBar()->maximum());
        QApplication::processEvents();
        window->grab().save(out.filePath(QStringLiteral("sorted.png")));
        PrintSettings settings;
        settings.landscape = true;
        PrintSettingsDialog dialog(sg, settings, window);
        dialog.show();
        QApplication::processEvents();
        dialog.grab().save(out.filePath(QStringLiteral("print_options.png")));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out.filePath(QStringLiteral("catalog.pdf")));
        const int pages = PrintCatalogGrid(sg, settings, printer, 300);
        std::printf("  pictures in %s (%d printed pages)\n", qPrintable(out.path()), pages);
    }

    window->hide();
    frmMain = nullptr;
    delete window;
    delete frmOptions;
    frmOptions = nullptr;
    return 0;
}
