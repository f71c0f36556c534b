// File > Import of a CSV of many rows over a saved catalog of as many generated rows
// (BuildBenchCatalog), opened by File > Open first, through the program's windows in a fresh child
// process each (as at start-up, the main window shown, the command run from the event loop). Two
// CSV files of 23 columns: the catalog's own export (its texts, 5% long lyrics) and short cells; a
// binary grid file of the most rows it holds (65,534 below its header row) of the generated
// catalog, every row with 4,000 characters of lyrics; and, for reference, an .xlsx workbook of the
// same short cells as the CSV file. For each run: the time until the window has painted and until
// what the import gave up (the old catalog and its full copy) is freed, the longest pause of the
// event loop inside the progress window and outside it until painted (LoopPauseWatch) and from then
// until freed, the peak resident size of the process, and its resident size before the import and
// after it, once freed. Then the same imports cancelled: Cancel clicked on the progress window 0.5 s
// and 2 s after the command (or as soon after as the window takes the click), and the time from
// then until the import has returned, the catalog as it was.
//
// Builds of other commits with this same bench are given as further programs and run alternately
// with this one, round by round, so that all see the same machine:
//
//   bench_importover [folder] [rows] [rounds] [program...]   (default: a temporary folder, 1,000,000
//                                                             rows, 3 rounds, this program alone)
//   bench_importover --run CATALOG FILE ROWS [CANCELMS [IMPORTED]]
//                                    (one child: prints the figures, memory in KiB; IMPORTED: the
//                                    rows FILE holds when not ROWS)
//   bench_importover --write CATALOG CSV SHORTCSV ROWS       (only the files, for a profiler)
//   bench_importover --write-bin BIN                         (only the binary grid file)
//   bench_importover --write-xlsx BOOK ROWS                  (only the workbook)
//   bench_importover --write-huge FOLDER MIB                 (the files of one cell of MIB Mi characters:
//                                                             writeHuge; imported by --run over small.qv,
//                                                             ROWS 100, IMPORTED 6)
//
// With QUAVREL_BENCH_GAPS set, a child also prints every pause of more than 20 ms on stderr; with
// QUAVREL_BENCH_IDLE_MS set, the import comes after a user's pause of that long (IdleAsAUser).
// QUAVREL_BENCH_FILES (e.g. "short.csv,lyrics.bin") names the files to import; all four unless set.

#include "common/bench_catalog_grid.h"
#include "common/bench_fixtures.h"
#include "common/bench_program.h"
#include "common/loop_pause_watch.h"

#include "catalog/progress_window.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "formats/catalog_columns.h"
#include "formats/catalog_file.h"
#include "formats/csv_file.h"
#include "formats/grid_binary_file.h"
#include "formats/spreadsheet_file.h"
#include "platform/dialogs.h"
#include "platform/scripted_dialogs.h"
#include "platform/string_grid.h"
#include "shell/import_catalog_file.h"

#if __has_include("platform/freed_aside.h")
#include "platform/freed_aside.h"
#define BENCH_HAS_FREED_ASIDE 1
#endif

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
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

// Cancel clicked on the progress window cancelAtMs after start() (as soon after as the window is
// shown to take it); answerMs() is the time from then until stop().
class CancelClick {
public:
    explicit CancelClick(int cancelAtMs) : m_at(cancelAtMs)
    {
        m_poll.setInterval(1);
        m_poll.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (!frmProgress || !frmProgress->isVisible() || !frmProgress->btnCancel->isEnabled())
                return;
            m_poll.stop();
            m_clicked = true;
            frmProgress->btnCancel->click();
        });
    }
    void start()
    {
        m_clock.start();
        if (m_at > 0)
            QTimer::singleShot(m_at, Qt::PreciseTimer, &m_poll, [this] { m_poll.start(); });
    }
    void stop()
    {
        m_poll.stop();
        m_stoppedMs = m_clock.nsecsElapsed() / 1e6;
    }
    bool clicked() const { return m_clicked; }
    double answerMs() const { return m_stoppedMs - m_at; }

private:
    int m_at;
    QTimer m_poll;
    QElapsedTimer m_clock;
    bool m_clicked = false;
    double m_stoppedMs = 0;
};

int runChild(const QString &catalog, const QString &file, int rows, int cancelAtMs, int importedRows)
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
    CancelClick cancel(cancelAtMs);
    bool imported = false;
    RunWatched(watch, [&] {
        cancel.start();
        imported = ImportCatalogFile(file, false);
        cancel.stop();
    });
    const double ms = watch.elapsedMs();
    settleWatched(settle);
    const double freedMs = ms + settle.elapsedMs();
    const long peak = ProcStatusKb("VmHWM:");
    const long after = settledResidentKb();
    // A Cancel keeps the catalog; an import that ended before the click took the file's rows.
    const int expected = imported ? importedRows : rows;
    if ((!imported && !cancel.clicked()) || doc->sg().rowCount() != expected + 1
        || doc->sgtmp().rowCount() != expected + 1) {
        std::fprintf(stderr, "the import %s with %d rows and a full copy of %d\n",
                     imported           ? "ended"
                     : cancel.clicked() ? "was cancelled"
                                        : "failed",
                     doc->sg().rowCount() - 1, doc->sgtmp().rowCount() - 1);
        return 1;
    }
    // The answer: -1 when the import ended before the click.
    std::printf("%.1f %.1f %.1f %.1f %.1f %ld %ld %ld %.1f\n", ms, freedMs, watch.longestInsideMs(),
                watch.longestOutsideMs(), settle.longestMs(), peak, before, after,
                cancelAtMs > 0 && !imported ? cancel.answerMs()
                : cancelAtMs > 0            ? -1.0
                                            : 0.0);
    std::fflush(stdout);
    std::_Exit(0);
}

// A short cell of the short-cells files: "a17", "b17"... and a rating digit.
QString shortCell(int c, int r)
{
    return c == ColRating ? QString(QChar(u'1' + r % 5)) : QChar(u'a' + c) + QString::number(r % 1000);
}

constexpr int ShortColumns = 23;

// The saved catalog and the two CSV files: the catalog's own export (its texts, 5% long lyrics) and
// 23 short cells a row.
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
    QByteArray text = BenchCatalogHeader().mid(0, ShortColumns).join(u',').toUtf8() + "\r\n";
    for (int r = 1; r <= rows; ++r) {
        for (int c = 0; c < ShortColumns; ++c) {
            if (c > 0)
                text += ',';
            text += shortCell(c, r).toLatin1();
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

// The workbook of the same short cells, the reference: File > Import of an .xlsx shows its
// progress and takes Cancel from its start.
bool writeXlsx(const QString &path, int rows)
{
    StringGrid grid;
    grid.setColCount(ShortColumns);
    grid.setRowCount(rows + 1);
    grid.beginUpdate();
    grid.setRowCells(0, BenchCatalogHeader().mid(0, ShortColumns));
    for (int r = 1; r <= rows; ++r)
        for (int c = 0; c < ShortColumns; ++c)
            grid.setCell(c, r, shortCell(c, r));
    grid.endUpdate();
    return bool(SaveToXLS(grid, path));
}

// The binary grid file: the generated catalog of the most rows the format holds (its header row
// one of them), every row with 4,000 characters of lyrics.
constexpr int BinRows = BinaryGridFile::MaxRowsOrColumns - 1;

bool writeBin(const QString &path)
{
    StringGrid grid;
    BuildBenchCatalog(grid, BinRows);
    const QString lyrics = QStringLiteral("la la la, the words of a song\r\n").repeated(4000 / 31);
    for (int r = 1; r <= BinRows; ++r)
        grid.setCell(ColLyrics, r, lyrics + QString::number(r));
    return bool(BinaryGridFile::SaveToBinFile(grid, path));
}

// The files of one huge cell, in folder: catalog.qv, a catalog of 6 generated rows whose third row's
// title (a column shown) is mib Mi characters of a song's lines (CR LF between them); the same rows as a binary grid
// file, whose cell is written as 8-bit text when it is ASCII (huge.bin), as UTF-8 (huge-utf8.bin:
// accented letters) or as UTF-16 (huge-wide.bin: CJK), and as CSV (huge.csv); and small.qv, the
// catalog of 100 rows they are imported over.
bool writeHuge(const QString &folder, int mib)
{
    const qsizetype chars = qsizetype(mib) << 20;
    const auto huge = [chars](const QString &line) {
        QString text = line.repeated(chars / line.size() + 1);
        text.truncate(chars);
        return text;
    };
    const QDir dir(folder);
    StringGrid small;
    BuildBenchCatalog(small, 100);
    if (!WriteCatalogGrid(small, dir.filePath(QStringLiteral("small.qv"))))
        return false;
    StringGrid grid;
    BuildBenchCatalog(grid, 6);
    const struct {
        const char *name;
        QString line;
    } kinds[] = {{"huge.bin", QStringLiteral("la la la, the words of a song\r\n")},
                 {"huge-utf8.bin", QStringLiteral("là là là, les paroles d'une chanson\r\n")},
                 {"huge-wide.bin", QStringLiteral("歌の言葉、ラララ\r\n")}};
    for (const auto &kind : kinds) {
        grid.setCell(ColTitle, 3, huge(kind.line));
        if (!BinaryGridFile::SaveToBinFile(grid, dir.filePath(QLatin1String(kind.name))))
            return false;
    }
    grid.setCell(ColTitle, 3, huge(kinds[0].line));
    return WriteCatalogGrid(grid, dir.filePath(QStringLiteral("catalog.qv")))
           && CsvFile::SaveToCSV(grid, dir.filePath(QStringLiteral("huge.csv")));
}

struct Figures {
    std::vector<double> ms, freed, inside, outside, freeing, peak, before, after, answer;
};

bool runOnce(const QString &program, const QStringList &args, Figures &f)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    p.waitForFinished(-1);
    const QStringList v = QString::fromLatin1(p.readAllStandardOutput()).simplified().split(u' ');
    if (p.exitCode() != 0 || v.size() != 9)
        return false;
    f.ms.push_back(v[0].toDouble());
    f.freed.push_back(v[1].toDouble());
    f.inside.push_back(v[2].toDouble());
    f.outside.push_back(v[3].toDouble());
    f.freeing.push_back(v[4].toDouble());
    f.peak.push_back(v[5].toDouble() / 1024);
    f.before.push_back(v[6].toDouble() / 1024);
    f.after.push_back(v[7].toDouble() / 1024);
    f.answer.push_back(v[8].toDouble());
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
    if (given.size() == 2 && given[0] == QLatin1String("--write-bin"))
        return writeBin(given[1]) ? 0 : 1;
    if (given.size() == 3 && given[0] == QLatin1String("--write-huge"))
        return QDir().mkpath(given[1]) && writeHuge(given[1], given[2].toInt()) ? 0 : 1;
    if (given.size() == 3 && given[0] == QLatin1String("--write-xlsx"))
        return writeXlsx(given[1], given[2].toInt()) ? 0 : 1;
    if (given.size() >= 4 && given.size() <= 6 && given[0] == QLatin1String("--run"))
        return runChild(given[1], given[2], given[3].toInt(), given.value(4).toInt(),
                        given.size() > 5 ? given[5].toInt() : given[3].toInt());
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
    const QString bin = dir.filePath(QStringLiteral("lyrics.bin"));
    const QString book = dir.filePath(QStringLiteral("short.xlsx"));
    if (!writeFiles(catalog, exported, shortCells, rows) || !writeBin(bin) || !writeXlsx(book, rows)) {
        std::fprintf(stderr, "cannot write the saved catalog or the files to import\n");
        return 1;
    }
    std::printf("File > Import over a saved catalog of %d rows (%.1f MiB), opened first; one fresh process each, %d "
                "rounds, the programs alternated\n",
                rows, QFileInfo(catalog).size() / 1048576.0, rounds);
    const QStringList chosen = qEnvironmentVariable("QUAVREL_BENCH_FILES").split(u',', Qt::SkipEmptyParts);
    for (const QString &file : {exported, shortCells, bin, book}) {
        if (!chosen.isEmpty() && !chosen.contains(QFileInfo(file).fileName()))
            continue;
        const int imported = file == bin ? BinRows : rows;
        std::printf("%s (%.1f MiB, %d rows)\n", qPrintable(QFileInfo(file).fileName()),
                    QFileInfo(file).size() / 1048576.0, imported);
        for (const int cancelAt : {0, 500, 2000}) {
            std::vector<Figures> figures(size_t(programs.size()));
            const QStringList args {
                QStringLiteral("--run"),  catalog, file, QString::number(rows), QString::number(cancelAt),
                QString::number(imported)};
            for (int round = 0; round < rounds; ++round)
                for (qsizetype p = 0; p < programs.size(); ++p)
                    if (!runOnce(programs[p], args, figures[size_t(p)])) {
                        std::fprintf(stderr, "a child of %s failed\n", qPrintable(programs[p]));
                        return 1;
                    }
            if (cancelAt > 0)
                std::printf("  Cancel clicked %d ms after the command\n", cancelAt);
            std::printf("%-44s %8s %8s %8s %8s %8s %9s %10s %9s %9s\n", "program", "time ms", "freed ms", "inside",
                        "outside", "freeing", "peak MiB", "before MiB", "after MiB", "answer ms");
            for (qsizetype p = 0; p < programs.size(); ++p) {
                const Figures &f = figures[size_t(p)];
                std::printf("%-44s %8.0f %8.0f %8.1f %8.1f %8.1f %9.0f %10.0f %9.0f %9.0f\n",
                            qPrintable(programs[p].right(44)), Median(f.ms), Median(f.freed), Median(f.inside),
                            Median(f.outside), Median(f.freeing), Median(f.peak), Median(f.before), Median(f.after),
                            Median(f.answer));
                std::printf("  times (freed) inside / outside [answer]:");
                for (size_t i = 0; i < f.ms.size(); ++i)
                    std::printf(" %.0f (%.0f) %.0f / %.0f [%.0f]", f.ms[i], f.freed[i], f.inside[i], f.outside[i],
                                f.answer[i]);
                std::printf("\n");
            }
            std::fflush(stdout);
        }
    }
    return 0;
}
