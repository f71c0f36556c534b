// Remove Items and File > Open over another catalog, on catalogs of one-letter rows up to the
// catalog's row limit (4,999,999), through the program's windows as a user meets them. Each piece of
// work runs in a fresh child process that makes the program's windows as at start-up and opens a
// saved catalog (not measured); it then removes a selection of rows with Remove Items, or opens
// another saved catalog over it, from the event loop, and reports the time until the window has
// painted, the longest pause of the event loop (how late a 5 ms timer fires) inside a modal window and
// outside it, and its peak memory growth. The saved catalogs (the catalog a CSV of rows lines "a"
// makes) are made once in the folder and kept there for the next run.
//
//   bench_removeopen [folder [case]]          (default: a temporary folder and every case; else the
//                                              cases whose name work:rows:over: holds case)
//   bench_removeopen --run WORK ROWS OTHER FOLDER
//                                             (one child: prints ms, inside, outside, peak KiB)
//
// WORK: save (makes FOLDER/ROWS.qv), open (opens FOLDER/ROWS.qv over FOLDER/OTHER.qv), or a Remove
// Items of the catalog FOLDER/ROWS.qv: butlast (every row but the last), first (the first row), half
// (the middle half of the rows), all (every row), group (in a group view of every second row, every
// row of it but the last). With QUAVREL_BENCH_GAPS set, a child also prints
// every pause of more than 20 ms on stderr.

#include "common/bench_fixtures.h"
#include "common/bench_program.h"
#include "common/loop_pause_watch.h"

#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_state.h"
#include "formats/catalog_columns.h"
#include "platform/dialogs.h"
#include "platform/scripted_dialogs.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "shell/import_catalog_file.h"
#include "shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

namespace {

QString catalogPath(const QString &folder, int rows)
{
    return QDir(folder).filePath(QStringLiteral("%1.qv").arg(rows));
}

// The catalog a CSV of rows lines "a" makes, saved to FOLDER/ROWS.qv.
bool saveCatalog(const QString &folder, int rows)
{
    const QString csv = QDir(folder).filePath(QStringLiteral("%1.csv").arg(rows));
    {
        QFile f(csv);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        QByteArray text = "Artist\n";
        for (int i = 0; i < rows; ++i) {
            text += "a\n";
            if (text.size() > (1 << 24)) {
                f.write(text);
                text.clear();
            }
        }
        if (f.write(text) != text.size())
            return false;
    }
    ImportCatalogFile(csv, false);
    QFile::remove(csv);
    return TheCatalog() && TheCatalog()->sg().rowCount() == rows + 1
           && TheCatalog()->writeTo(catalogPath(folder, rows));
}

// Opens a saved catalog before the measured work, and lets the window take it in.
bool openFirst(const QString &path, int rows)
{
    CatalogDocument *doc = TheCatalog();
    if (!doc || !doc->load(path) || doc->sg().rowCount() != rows + 1)
        return false;
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return true;
}

int runChild(const QString &work, int rows, int other, const QString &folder)
{
    QTemporaryDir home;
    UseBenchHome(home);
    if (!StartBenchProgram() || !frmMain) {
        std::fprintf(stderr, "the program's windows were not made\n");
        return 1;
    }
    ScriptedDialogs dialogs([](const QString &) {});
    dialogs.expectMessage(QString(), Dialogs::Ok);
    if (work == QLatin1String("save")) {
        const bool saved = saveCatalog(folder, rows);
        std::printf("0 0 0 0\n");
        std::fflush(stdout);
        std::_Exit(saved ? 0 : 1);
    }
    CatalogDocument *doc = TheCatalog();
    const bool opening = work == QLatin1String("open");
    if (!openFirst(catalogPath(folder, opening ? other : rows), opening ? other : rows)) {
        std::fprintf(stderr, "the catalog to begin with was not opened\n");
        return 1;
    }
    ResetPeakMemory();
    const long before = ProcStatusKb("VmHWM:");
    LoopPauseWatch watch;
    int expected = rows;
    if (opening) {
        RunWatched(watch, [&] { doc->load(catalogPath(folder, rows)); });
    } else {
        if (work == QLatin1String("group")) {
            // A group view of every second row (its row map in column 25), as the group panel shows one.
            QVector<int> shown;
            for (int r = 2; r <= rows; r += 2)
                shown << r;
            StringGrid &sg = doc->sg();
            sg.beginUpdate();
            sg.setRowCount(1 + int(shown.size()));
            sg.setRowsFrom(doc->sgtmp(), shown.constData(), int(shown.size()), 1, CatalogColumnCount, ColRowMap);
            sg.endUpdate();
            FilterActive = true;
            rows = int(shown.size());
        }
        int top = 1, bottom = rows;
        if (work == QLatin1String("butlast") || work == QLatin1String("group"))
            bottom = rows - 1;
        else if (work == QLatin1String("first"))
            bottom = 1;
        else if (work == QLatin1String("half"))
            top = rows / 4, bottom = rows / 4 + rows / 2 - 1;
        expected = std::max(rows - (bottom - top + 1), 1);
        // The selection is painted before the watch starts (a user's selection paints as it is made).
        frmMain->sg->selectRect(QRect(QPoint(0, top), QPoint(-1, bottom)));
        frmMain->repaint();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        RunWatched(watch, [&] { frmMain->mRowsDel->trigger(); });
    }
    const int got = doc->sg().rowCount() - 1;
    if (got != expected || (!FilterActive && doc->sgtmp().rowCount() != doc->sg().rowCount()))
        std::fprintf(stderr, "%s of %d rows: %d rows, %d expected; the full copy %d\n", qPrintable(work), rows, got,
                     expected, doc->sgtmp().rowCount() - 1);
    EndChildWithFigures(watch, before);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    if (argc == 6 && std::strcmp(argv[1], "--run") == 0)
        return runChild(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                        QString::fromLocal8Bit(argv[5]));
    QTemporaryDir temporary(WorkFolderPattern(argc, argv, "removeopen"));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    const QByteArray filter = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "no work folder\n");
        return 1;
    }
    constexpr int Limit = 4999999;
    const struct {
        const char *work;
        int rows, other;
    } cases[] = {
        {"butlast", 200000, 0},   {"first", 200000, 0},    {"butlast", 500000, 0},   {"first", 500000, 0},
        {"butlast", 1000000, 0},  {"butlast", 2000000, 0}, {"butlast", Limit, 0},    {"first", Limit, 0},
        {"half", Limit, 0},       {"all", Limit, 0},       {"open", 200000, 20},     {"open", 500000, 20},
        {"open", Limit, 1000000}, {"open", Limit, 20},     {"open", Limit, 2000000}, {"open", Limit, Limit},
        {"group", 200000, 0},     {"group", Limit, 0},
    };
    std::printf("Remove Items and File > Open over another catalog, one fresh process each\n");
    std::printf("%-8s %10s %10s %8s %14s %14s %10s\n", "work", "rows", "over", "time ms", "pause inside",
                "pause outside", "peak MiB");
    for (const auto &c : cases) {
        const QByteArray name = QByteArray(c.work) + ':' + QByteArray::number(c.rows) + ':'
                                + QByteArray::number(c.other) + ':';
        if (!name.contains(filter))
            continue;
        for (int rows : {c.rows, c.other}) {
            if (rows > 0 && !QFileInfo::exists(catalogPath(folder, rows)))
                MeasureChildPauses({QStringLiteral("--run"), QStringLiteral("save"), QString::number(rows),
                                    QStringLiteral("0"), folder},
                                   1);
        }
        const PauseFigures f = MeasureChildPauses({QStringLiteral("--run"), QString::fromLatin1(c.work),
                                                   QString::number(c.rows), QString::number(c.other), folder},
                                                  1);
        std::printf("%-8s %10d %10d %8.0f %14.1f %14.1f %10.1f\n", c.work, c.rows, c.other, f.ms, f.inside, f.outside,
                    f.peakMiB);
        std::fflush(stdout);
    }
    return 0;
}
