// File > Import of a CSV of many rows over a saved catalog of as many generated rows
// (BuildBenchCatalog), opened by File > Open first, through the program's windows in a fresh child
// process each (as at start-up, the main window shown, the command run from the event loop). Two
// CSV files of 23 columns: the catalog's own export (its texts, 5% long lyrics) and short cells. For
// each run: the time until the window has painted and until what the import gave up (the old
// catalog and its full copy) is freed, the longest pause of the event loop inside the progress
// window and outside it until painted (LoopPauseWatch) and from then until freed, the peak resident
// size of the process, and its resident size before the import and after it, once freed.
//
// Builds of other commits with this same bench (given as further programs) are run alternately
// with this one, round by round, so that all see the same machine:
//
//   bench_importover [folder] [rows] [rounds] [program...]   (default: a temporary folder, 1,000,000
//                                                             rows, 3 rounds, this program alone)
//   bench_importover --run CATALOG FILE ROWS [IMPORTED]      (one child: prints the figures, memory in
//                                                             KiB; FILE any data file the import takes,
//                                                             of IMPORTED rows, ROWS unless given)
//   bench_importover --write CATALOG CSV SHORTCSV ROWS       (only the files, for a profiler)
//
// With QUAVREL_BENCH_GAPS set, a child also prints every pause of more than 20 ms on stderr; with
// QUAVREL_BENCH_IDLE_MS set, the import comes after a user's pause of that long (IdleAsAUser).

#include "common/bench_catalog_grid.h"
#include "common/bench_fixtures.h"
#include "common/bench_program.h"
#include "common/loop_pause_watch.h"

#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "formats/catalog_columns.h"
#include "formats/catalog_file.h"
#include "formats/csv_file.h"
#include "platform/dialogs.h"
#include "platform/scripted_dialogs.h"
#include "platform/string_grid.h"
#include "shell/import_catalog_file.h"

#if __has_include("platform/freed_aside.h")
#include "platform/freed_aside.h"
#define BENCH_HAS_FREED_ASIDE 1
#endif

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QEventLoop>

#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// Runs the event loop under watch until what was handed over to be freed aside is freed (at once
// for a program that frees nothing aside).
void settleWatched(LoopPauseWatch &watch)
{
    std::atomic<bool> freed = false;
    std::thread waiter([&freed] {
#ifdef BENCH_HAS_FREED_ASIDE
        WaitForFreedAside();
#endif
        freed = true;
    });
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (freed)
            loop.quit();
    });
    watch.start();
    poll.start(1);
    loop.exec();
    watch.stop();
    waiter.join();
}

// The resident size a moment after.
long settledResidentKb()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    return ProcStatusKb("VmRSS:");
}

int runChild(const QString &catalog, const QString &file, int rows, int imported)
{
    QTemporaryDir home;
    UseBenchHome(home);
    ScriptedDialogs dialogs([](const QString &) {});
    dialogs.expectMessage(QString(), Dialogs::Ok);
    CatalogDocument *doc = StartBenchProgram() ? TheCatalog() : nullptr;
    if (!doc || !doc->load(catalog) || doc->sg().rowCount() != rows + 1) {
        std::fprintf(stderr, "the saved catalog was not opened\n");
        return 1;
    }
    LoopPauseWatch settle;
    settleWatched(settle);
    IdleAsAUser();
    const long before = settledResidentKb();
    ResetPeakMemory();
    LoopPauseWatch watch;
    bool taken = false;
    RunWatched(watch, [&] { taken = ImportCatalogFile(file, false); });
    const double ms = watch.elapsedMs();
    settleWatched(settle);
    const double freedMs = ms + settle.elapsedMs();
    const long peak = ProcStatusKb("VmHWM:");
    const long after = settledResidentKb();
    if (!taken || doc->sg().rowCount() != imported + 1 || doc->sgtmp().rowCount() != imported + 1) {
        std::fprintf(stderr, "the import ended with %d rows and a full copy of %d\n", doc->sg().rowCount() - 1,
                     doc->sgtmp().rowCount() - 1);
        return 1;
    }
    std::printf("%.1f %.1f %.1f %.1f %.1f %ld %ld %ld\n", ms, freedMs, watch.longestInsideMs(),
                watch.longestOutsideMs(), settle.longestMs(), peak, before, after);
    std::fflush(stdout);
    std::_Exit(0);
}

// The saved catalog and the two CSV files: the catalog's own export (its texts, 5% long lyrics) and
// 23 short cells a row ("a17", "b17"... and a rating digit).
bool writeFiles(const QString &catalog, const QString &exported, const QString &shortCells, int rows)
{
    {
        StringGrid grid;
        BuildBenchCatalog(grid, rows);
        if (!WriteCatalogGrid(grid, catalog) || !CsvFile::SaveToCSV(grid, exported))
            return false;
    }
    QFile file(shortCells);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    constexpr int columns = 23;
    QByteArray text = BenchCatalogHeader().mid(0, columns).join(u',').toUtf8() + "\r\n";
    for (int r = 1; r <= rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                text += ',';
            if (c == ColRating)
                text += char('1' + r % 5);
            else
                text += char('a' + c) + QByteArray::number(r % 1000);
        }
        text += "\r\n";
        if (text.size() > (1 << 24) || r == rows) {
            if (file.write(text) != text.size())
                return false;
            text.clear();
        }
    }
    return true;
}

struct Figures {
    std::vector<double> ms, freed, inside, outside, freeing, peak, before, after;
};

bool runOnce(const QString &program, const QStringList &args, Figures &f)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    p.waitForFinished(-1);
    const QStringList v = QString::fromLatin1(p.readAllStandardOutput()).simplified().split(u' ');
    if (p.exitCode() != 0 || v.size() != 8)
        return false;
    f.ms.push_back(v[0].toDouble());
    f.freed.push_back(v[1].toDouble());
    f.inside.push_back(v[2].toDouble());
    f.outside.push_back(v[3].toDouble());
    f.freeing.push_back(v[4].toDouble());
    f.peak.push_back(v[5].toDouble() / 1024);
    f.before.push_back(v[6].toDouble() / 1024);
    f.after.push_back(v[7].toDouble() / 1024);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Off screen unless a platform is asked for; counts written as in English.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QStringList given = QCoreApplication::arguments().mid(1);
    if (given.size() == 5 && given[0] == QLatin1String("--write"))
        return writeFiles(given[1], given[2], given[3], given[4].toInt()) ? 0 : 1;
    if ((given.size() == 4 || given.size() == 5) && given[0] == QLatin1String("--run"))
        return runChild(given[1], given[2], given[3].toInt(), given.value(4, given[3]).toInt());
    QTemporaryDir dir(WorkFolderPattern(argc, argv, "importover"));
    const int rows = argc > 2 ? std::atoi(argv[2]) : 1000000;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
    QStringList programs {QCoreApplication::applicationFilePath()};
    for (int i = 4; i < argc; ++i)
        programs << QString::fromLocal8Bit(argv[i]);
    if (!dir.isValid() || rows < 1 || rounds < 1) {
        std::fprintf(stderr, "usage: bench_importover [folder] [rows] [rounds] [program...]\n");
        return 1;
    }
    const QString catalog = dir.filePath(QStringLiteral("saved.qv"));
    const QString exported = dir.filePath(QStringLiteral("export.csv"));
    const QString shortCells = dir.filePath(QStringLiteral("short.csv"));
    if (!writeFiles(catalog, exported, shortCells, rows)) {
        std::fprintf(stderr, "cannot write the saved catalog or the CSV files\n");
        return 1;
    }
    std::printf("File > Import of a CSV of %d rows over a saved catalog of %d rows (%.1f MiB), opened first; one "
                "fresh process each, %d rounds, the programs alternated\n",
                rows, rows, QFileInfo(catalog).size() / 1048576.0, rounds);
    for (const QString &csv : {exported, shortCells}) {
        std::printf("%s (%.1f MiB)\n", qPrintable(QFileInfo(csv).fileName()), QFileInfo(csv).size() / 1048576.0);
        std::vector<Figures> figures(size_t(programs.size()));
        const QStringList args {QStringLiteral("--run"), catalog, csv, QString::number(rows)};
        for (int round = 0; round < rounds; ++round)
            for (qsizetype p = 0; p < programs.size(); ++p)
                if (!runOnce(programs[p], args, figures[size_t(p)])) {
                    std::fprintf(stderr, "a child of %s failed\n", qPrintable(programs[p]));
                    return 1;
                }
        std::printf("%-44s %8s %8s %8s %8s %8s %9s %10s %9s\n", "program", "time ms", "freed ms", "inside", "outside",
                    "freeing", "peak MiB", "before MiB", "after MiB");
        for (qsizetype p = 0; p < programs.size(); ++p) {
            const Figures &f = figures[size_t(p)];
            std::printf("%-44s %8.0f %8.0f %8.1f %8.1f %8.1f %9.0f %10.0f %9.0f\n", qPrintable(programs[p].right(44)),
                        Median(f.ms), Median(f.freed), Median(f.inside), Median(f.outside), Median(f.freeing),
                        Median(f.peak), Median(f.before), Median(f.after));
            std::printf("  times:");
            for (size_t i = 0; i < f.ms.size(); ++i)
                std::printf(" %.0f (%.0f)", f.ms[i], f.freed[i]);
            std::printf("\n");
        }
        std::fflush(stdout);
    }
    return 0;
}
