// File > Export of a generated catalog of 200,000 rows (BuildBenchCatalog, its rated rows showing
// their stars) in every format (the
// binary grid file of its first 65,535 rows, the most it holds), all rows, and CSV of the selected
// rows (all of them selected: the rows are first copied into a grid of their own), through the
// Export window's Export button. The program's windows are made as
// at start-up (a settings store of their own in a private home), the main window shows the catalog,
// and the export runs from the event loop. Each export runs in a fresh child process, which reports
// its time, the longest pause of the event loop (how late a 5 ms timer fires) while a modal window
// (the progress window) is shown and outside one, until the main window has painted after the
// export, and its peak memory growth over the catalog. Median of three children each.
//
//   bench_exportpauses [folder] [rows]             (default: a temporary folder, 200000 rows)
//   bench_exportpauses --run FORMAT SELECTED FILE ROWS
//                                                  (one child: prints ms, inside, outside, peak KiB)
//
// With QUAVREL_BENCH_GAPS set, a child also prints every pause of more than 20 ms on stderr;
// QUAVREL_BENCH_FORMATS (e.g. "xlsx,csv") runs only the formats it names; QUAVREL_BENCH_FIRST (a
// format's number, e.g. 8 for XML) has each child export all rows in that format first, unmeasured;
// QUAVREL_BENCH_IDLE_MS has the export come after a user's pause of that long (IdleAsAUser).

#include "common/bench_catalog_grid.h"
#include "common/bench_fixtures.h"
#include "common/bench_program.h"
#include "common/loop_pause_watch.h"

#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "formats/catalog_columns.h"
#include "platform/dialogs.h"
#include "platform/scripted_dialogs.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "shell/import_catalog_file.h"
#include "shell/main_window.h"
#include "views/export_run.h"
#include "views/export_window.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

int runChild(int format, bool selected, const QString &file, int rows)
{
    QTemporaryDir home;
    UseBenchHome(home);
    if (!(StartBenchProgram() && frmExport)) {
        std::fprintf(stderr, "the program's windows were not made\n");
        return 1;
    }
    CatalogDocument *doc = TheCatalog();
    if (!doc)
        return 1;
    BuildBenchCatalog(doc->sg(), rows);
    // The stars of the rated rows, as the catalog view shows them (the web page writes them as pictures).
    for (int r = 1; r <= rows; ++r)
        if (const QStringView rating = doc->sg().cellView(ColRating, r); !rating.isEmpty())
            doc->sg().setCellImage(ColRating, r, rating.back().digitValue() - 1);
    doc->backupGrid();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // Another export first, not measured (QUAVREL_BENCH_FIRST): the one measured meets what it left.
    if (const int first = qEnvironmentVariableIntValue("QUAVREL_BENCH_FIRST"); first > 0) {
        const QString firstFile = ExportFileName(file + QStringLiteral("-first"), first);
        ExportDialog().filterIndex = first;
        frmExport->edPath->setText(firstFile);
        frmExport->rbtnExportAll->setChecked(true);
        ScriptedDialogs dialogs;
        if (!frmExport->btnExportClick()) {
            std::fprintf(stderr, "the first export failed\n");
            return 1;
        }
        QFile::remove(firstFile);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    QFile::remove(file);
    ExportDialog().filterIndex = format;
    frmExport->edPath->setText(file);
    if (selected) {
        frmMain->sg->selectRect(QRect(QPoint(0, 1), QPoint(-1, rows)));
        frmExport->rbtnExportSel->setChecked(true);
    } else {
        frmExport->rbtnExportAll->setChecked(true);
    }
    ScriptedDialogs dialogs; // an unexpected message fails the export below
    IdleAsAUser();
    ResetPeakMemory();
    const long before = ProcStatusKb("VmHWM:");
    LoopPauseWatch watch;
    bool written = false;
    RunWatched(watch, [&] { written = frmExport->btnExportClick(); });
    if (!written || !dialogs.shown().isEmpty() || QFileInfo(file).size() == 0) {
        std::fprintf(stderr, "the export of %s failed%s\n", qPrintable(file),
                     dialogs.shown().isEmpty()
                         ? ""
                         : qPrintable(QStringLiteral(": ") + dialogs.shown().constFirst().message.text));
        return 1;
    }
    EndChildWithFigures(watch, before);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 6 && std::strcmp(argv[1], "--run") == 0) {
        QApplication app(argc, argv);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        return runChild(std::atoi(argv[2]), std::atoi(argv[3]) != 0, QString::fromLocal8Bit(argv[4]),
                        std::atoi(argv[5]));
    }
    QApplication app(argc, argv);
    QTemporaryDir dir(WorkFolderPattern(argc, argv, "exportpauses"));
    const int rows = argc > 2 ? std::atoi(argv[2]) : 200000;
    if (!dir.isValid() || rows <= 0) {
        std::fprintf(stderr, "no work folder\n");
        return 1;
    }
    std::printf("File > Export of a catalog of %d rows; median of 3 fresh processes each\n", rows);
    std::printf("%-14s %8s %10s %14s %14s %10s %10s\n", "format", "rows", "time ms", "pause inside", "pause outside",
                "peak MiB", "file MiB");
    const struct {
        const char *name;
        int format;
        bool selected;
    } formats[] = {{"xlsx", 7, false}, {"csv", 2, false}, {"csv, selected", 2, true}, {"bin", 1, false},
                   {"html", 3, false}, {"m3u", 4, false}, {"pls", 5, false},          {"txt", 6, false},
                   {"xml", 8, false},  {"wpl", 9, false}};
    const QStringList only = qEnvironmentVariable("QUAVREL_BENCH_FORMATS").split(u',', Qt::SkipEmptyParts);
    for (const auto &f : formats) {
        if (!only.isEmpty() && !only.contains(QString::fromLatin1(f.name)))
            continue;
        const int exported = f.format == 1 ? std::min(rows, 65534) : rows;
        const QString file = ExportFileName(dir.filePath(QStringLiteral("export")), f.format);
        const PauseFigures p = MeasureChildPauses({QStringLiteral("--run"), QString::number(f.format),
                                                   QString::number(f.selected), file, QString::number(exported)});
        std::printf("%-14s %8d %10.1f %14.1f %14.1f %10.1f %10.1f\n", f.name, exported, p.ms, p.inside, p.outside,
                    p.peakMiB, QFileInfo(file).size() / 1048576.0);
        std::fflush(stdout);
    }
    return 0;
}
