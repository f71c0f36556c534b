// The Media Player's Queue file (Media Player Controls > Add to Playlist) given a selection of FILES
// catalog rows, which starts the Media Player's program once per file, through the program's windows
// as a user meets them. Each run is a fresh child process that makes the program's windows as at
// start-up and a catalog of ROWS generated rows (BuildBenchCatalog), the first FILES of which name
// files that exist (empty, in the work folder); the Media Player's program is /bin/true. It selects
// those rows, gives the command from the event loop and reports the time until the command has
// returned (every program started) and the window has painted, the longest pause of the event loop
// (how late a 5 ms timer fires) inside a modal window (the progress window) and outside one, and its
// peak memory growth.
//
//   bench_playerqueue [folder [files[,files...] [rows]]]   (default: a temporary folder, 100 and 1,000
//                                                          files, a catalog of as many rows)
//   bench_playerqueue --run FILES ROWS FOLDER             (one child: prints ms, inside, outside,
//                                                          peak KiB)
//
// Build it against another commit by copying bench/playerqueue into a scratch checkout of it.

#include "common/bench_fixtures.h"
#include "common/bench_program.h"
#include "common/loop_pause_watch.h"

#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "formats/catalog_columns.h"
#include "platform/scripted_dialogs.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "settings/options_window.h"
#include "shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int runChild(int files, int rows, const QString &folder)
{
    QTemporaryDir home;
    UseBenchHome(home);
    if (!StartBenchProgram() || !frmMain || !frmOptions || !TheCatalog()) {
        std::fprintf(stderr, "the program's windows were not made\n");
        return 1;
    }
    ScriptedDialogs dialogs([](const QString &what) { std::fprintf(stderr, "%s\n", qPrintable(what)); });
    LoadSavedBenchCatalog(std::max(rows, files));
    StringGrid &sg = TheCatalog()->sg();
    const QString dir = QDir(folder).filePath(QStringLiteral("queued"));
    QDir().mkpath(dir);
    for (int r = 1; r <= files; ++r) {
        const QString name = QStringLiteral("%1 track.mp3").arg(r, 5, 10, QLatin1Char('0'));
        QFile f(QDir(dir).filePath(name));
        if (!f.exists() && !f.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot make %s\n", qPrintable(f.fileName()));
            return 1;
        }
        sg.setCell(ColFilePath, r, dir + QLatin1Char('/'));
        sg.setCell(ColFileName, r, name);
    }
    frmOptions->edWMP->setText(QStringLiteral("/bin/true"));
    frmMain->sg->selectRect(QRect(QPoint(0, 1), QPoint(-1, files)));
    frmMain->repaint();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    ResetPeakMemory();
    const long before = ProcStatusKb("VmHWM:");
    LoopPauseWatch watch;
    RunWatched(watch, [] { frmMain->mWMPQueueFile->trigger(); });
    EndChildWithFigures(watch, before);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    if (argc == 5 && std::strcmp(argv[1], "--run") == 0)
        return runChild(std::atoi(argv[2]), std::atoi(argv[3]), QString::fromLocal8Bit(argv[4]));
    QTemporaryDir temporary(WorkFolderPattern(argc, argv, "playerqueue"));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "no work folder\n");
        return 1;
    }
    QList<int> counts {100, 1000};
    if (argc > 2) {
        counts.clear();
        for (const QByteArray &n : QByteArray(argv[2]).split(','))
            counts << n.toInt();
    }
    const int rows = argc > 3 ? std::atoi(argv[3]) : 0;
    std::printf("Media Player Queue file, /bin/true started once per file, one fresh process each (median of 3)\n");
    std::printf("%8s %10s %10s %14s %14s %10s\n", "files", "rows", "time ms", "pause inside", "pause outside",
                "peak MiB");
    for (const int files : counts) {
        const int catalogRows = std::max(rows, files);
        const PauseFigures f = MeasureChildPauses(
            {QStringLiteral("--run"), QString::number(files), QString::number(catalogRows), folder}, 3);
        std::printf("%8d %10d %10.0f %14.1f %14.1f %10.1f\n", files, catalogRows, f.ms, f.inside, f.outside, f.peakMiB);
        std::fflush(stdout);
    }
    return 0;
}
