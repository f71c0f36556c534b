// Times the CSV and binary grid file writers and the catalog import of their files against the
// baselines of the same run: writing the same bytes in one QSaveFile write, and reading the same file
// and decoding it to one QString. The four runs of a format are interleaved (each round runs every
// one once), so that a baseline and what is compared with it see the same machine state; median of
// five rounds each.
//
// CSV: a generated catalog of 100,000 rows. Binary grid file: the same catalog cut to 65,535 rows,
// the most the format holds (its cell numbers are 16-bit).
//
//   bench_importexport [folder [csv-export|csv-import|bin-export|bin-import]]
//        (default: a temporary folder; a name times that step alone, for a profiler)

#include "common/bench_catalog_grid.h"
#include "common/bench_fixtures.h"
#include "formats/csv_file.h"
#include "formats/grid_binary_file.h"
#include "platform/string_grid.h"
#include "document/catalog_document.h"
#include "document/catalog_state.h"
#include "shell/import_catalog_file.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kRounds = 5;

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void line(const char *what, double ms, double base)
{
    std::printf("  %-44s %8.1f ms  (%.2fx baseline)\n", what, ms, ms / base);
}

// Times one format; with only set ("export" or "import"), runs that step alone.
void formatRuns(const char *name, StringGrid &catalog, const QString &path,
                const std::function<bool(const StringGrid &, const QString &)> &write,
                const std::function<QString(const QByteArray &)> &decode, const QByteArray &only)
{
    if (!write(catalog, path)) {
        std::printf("writing %s failed\n", name);
        std::exit(1);
    }
    const QByteArray bytes = fileBytes(path);
    const QString copy = path + QStringLiteral(".copy");
    StringGrid sg, sgtmp;
    CatalogDocument::InitCatalogGrid(sg);
    CatalogDocument doc(sg, sgtmp);
    const std::vector<std::function<void()>> steps = {
        CheckedRun("baseline write", [&] { return writeBytes(copy, bytes); }),
        CheckedRun("export", [&] { return write(catalog, path); }),
        CheckedRun("baseline read", [&] { return !decode(fileBytes(path)).isEmpty(); }),
        CheckedRun("import", [&] { return ImportCatalogFile(doc, path, false); }),
    };
    if (!only.isEmpty()) {
        for (int i = 0; i < kRounds; ++i)
            steps[only == "export" ? 1 : 3]();
        return;
    }
    const std::vector<double> ms = InterleavedMediansMs(kRounds, steps);

    std::printf("%s: %.1f MiB, %d rows x %d columns\n", name, bytes.size() / 1048576.0, catalog.rowCount(),
                catalog.colCount());
    std::printf("  %-44s %8.1f ms\n", "write the same bytes in one call (baseline)", ms[0]);
    line("export", ms[1], ms[0]);
    std::printf("  %-44s %8.1f ms\n", "read + decode to one QString (baseline)", ms[2]);
    line("import (ImportCatalogFile, full copy included)", ms[3], ms[2]);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();

    std::printf("Building a catalog of %d rows...\n", kRows);
    StringGrid catalog;
    BuildBenchCatalog(catalog, kRows);
    catalog.setSaveHiddenCells(false); // exports write the shown columns
    const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    const auto part = [&](const char *format) {
        return only.startsWith(format) && only.contains('-') ? only.mid(only.indexOf('-') + 1) : QByteArray();
    };
    const bool all = only.isEmpty();

    if (all || only.startsWith("csv"))
        formatRuns(
            "CSV", catalog, folder + QStringLiteral("/bench.csv"),
            [](const StringGrid &g, const QString &p) { return bool(CsvFile::SaveToCSV(g, p)); },
            [](const QByteArray &b) { return QString::fromUtf8(b); }, part("csv"));
    if (!all && !only.startsWith("bin"))
        return 0;

    catalog.setRowCount(BinaryGridFile::MaxRowsOrColumns);
    formatRuns(
        "Binary grid file", catalog, folder + QStringLiteral("/bench.bin"),
        [](const StringGrid &g, const QString &p) { return bool(BinaryGridFile::SaveToBinFile(g, p)); },
        [](const QByteArray &b) { return QString::fromUtf8(b); }, part("bin"));
    return 0;
}
