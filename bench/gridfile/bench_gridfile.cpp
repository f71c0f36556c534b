// Times GridTextFile::SaveToFile and LoadFromFile on a catalog of 100,000 rows and 25 columns against
// the time to read the same file and decode it into one QString, and measures the peak memory growth
// of a load (in a fresh child process, so the catalog built here does not hide it).
//
//   bench_gridfile [folder]        (default: a temporary folder)

#include "common/bench_catalog_grid.h"
#include "formats/grid_text_file.h"
#include "common/bench_fixtures.h"
#include "platform/string_grid.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Runs in two roles, chosen by the arguments. The normal run builds one catalog in memory, saves
// it repeatedly to the same path, and uses the file left by the last save for the decode baseline,
// the timed loads and the memory measurements, so the saves must come first. A child run builds no
// catalog: it opens the file it is given once and prints two numbers.
constexpr int kRows = 100000;
constexpr int kCols = BenchCatalogColumns;

double medianMs(std::vector<double> v)
{
    // Sorts its own copy, so the caller's run order stays as it was. Five runs give index 5 / 2 =
    // 2, the middle value; an empty vector would be read out of bounds.
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Child modes: measure the peak memory growth of one load or one read-and-decode.
int measureMemory(const QString &mode, const QString &path)
{
    ResetPeakMemory();
    const long before = ProcStatusKb("VmRSS:");
    long after = 0;
    if (mode == QLatin1String("--load-memory")) {
        StringGrid g;
        g.setMultilineCells(true);
        if (!GridTextFile::LoadFromFile(g, path))
            return 1;
        // Read while the grid is still alive, so the figure includes what a loaded catalog keeps
        // in memory.
        after = ProcStatusKb("VmRSS:");
    } else {
        const QString text = ReadAndDecodeUtf16(path);
        after = ProcStatusKb("VmRSS:");
        if (text.isEmpty())
            return 1;
    }
    // The grid or text is already destroyed here, but VmHWM is a high-water mark and does not fall
    // when memory is freed.
    const long peak = ProcStatusKb("VmHWM:");
    std::printf("%ld %ld\n", peak - before, after - before);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A folder alone makes two arguments and falls through to the normal run.
    if (args.size() == 3 && args[1].startsWith(QLatin1String("--")))
        return measureMemory(args[1], args[2]);

    QTemporaryDir tmp;
    const QString folder = args.size() > 1 ? args[1] : tmp.path();
    const QString path = folder + QStringLiteral("/bench.qv");

    std::printf("Building a catalog of %d rows x %d columns...\n", kRows, kCols);
    StringGrid grid;
    BuildBenchCatalog(grid, kRows);

    constexpr int kRuns = 5;
    std::vector<double> save, load, base;
    QElapsedTimer t;
    for (int i = 0; i < kRuns; ++i) {
        t.start();
        const GridTextFile::Result r = GridTextFile::SaveToFile(grid, path, true);
        save.push_back(t.nsecsElapsed() / 1e6);
        if (!r) {
            std::printf("save failed: %s\n", qPrintable(r.error));
            return 1;
        }
    }
    const qint64 size = QFileInfo(path).size();
    for (int i = 0; i < kRuns; ++i) {
        t.start();
        const QString text = ReadAndDecodeUtf16(path);
        base.push_back(t.nsecsElapsed() / 1e6);
        if (text.isEmpty())
            return 1;
    }
    for (int i = 0; i < kRuns; ++i) {
        // A new grid for each run, made before the clock starts and destroyed after it is read, so
        // neither step is timed.
        StringGrid g;
        g.setMultilineCells(true);
        t.start();
        const GridTextFile::Result r = GridTextFile::LoadFromFile(g, path);
        load.push_back(t.nsecsElapsed() / 1e6);
        // Spot check against the source grid: a load cut short would differ in row count or in the
        // last row's cell.
        if (!r || g.cell(20, kRows) != grid.cell(20, kRows) || g.rowCount() != grid.rowCount()) {
            std::printf("load failed or differs\n");
            return 1;
        }
    }

    const auto loadMem = MemoryOfChild("--load-memory", path);
    const auto baseMem = MemoryOfChild("--decode-memory", path);

    const double mb = size / (1024.0 * 1024.0);
    std::printf("file: %.1f MiB (UTF-16LE), %d rows x %d columns\n", mb, kRows, kCols);
    std::printf("median of %d runs:\n", kRuns);
    std::printf("  read + decode to one QString (baseline): %8.1f ms\n", medianMs(base));
    std::printf("  SaveToFile:                              %8.1f ms  (%.2fx baseline)\n", medianMs(save),
                medianMs(save) / medianMs(base));
    std::printf("  LoadFromFile:                            %8.1f ms  (%.2fx baseline)\n", medianMs(load),
                medianMs(load) / medianMs(base));
    std::printf("peak memory growth:\n");
    std::printf("  read + decode (baseline): %7.1f MiB (%.2fx file)\n", baseMem.first / 1024.0,
                baseMem.first / 1024.0 / mb);
    // Growth is in KiB: 512,000 KiB is 500 MiB, which for a 200 MiB file prints as 2.50x.
    std::printf("  LoadFromFile:             %7.1f MiB (%.2fx file); grid kept afterwards %.1f MiB\n",
                loadMem.first / 1024.0, loadMem.first / 1024.0 / mb, loadMem.second / 1024.0);
    return 0;
}
