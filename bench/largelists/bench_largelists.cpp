// Lists of a million rows and more, up to the catalog's row limit (4,999,999) and one over it,
// through the program's windows as a user meets them, over a saved catalog of 100,000 generated
// rows: File > Import of a CSV of one-letter lines (and File > Open of the catalog it makes, saved,
// over the saved catalog), Import Playlist of an .m3u, .pls or .wpl (Skip Scanning and Scan Tags, none of the
// files there) and the player's Open of an .m3u or .pls. Each
// piece of work runs in a fresh child process that makes the program's windows as at start-up,
// shows the main window and runs the command from the event loop; it reports the time until the
// window has painted, the longest pause of the event loop (how late a 5 ms timer fires) inside the
// progress window and outside it, and its peak memory growth. A child whose work ends other than
// it should (a refusal where rows were due, other rows) says so on stderr.
//
//   bench_largelists [folder] [name[:work]]     (default: a temporary folder and every case; else the
//                                                cases whose file name holds name, only work of them)
//   bench_largelists --run WORK FILE ROWS       (one child: prints ms, inside, outside, peak KiB)
//   bench_largelists --sorts [BASELINE [ROWS [COLUMNS]]]  (header-click sorts: sort_clicks.h)
//
// With QUAVREL_BENCH_GAPS set, a child also prints every pause of more than 20 ms on stderr; with
// QUAVREL_BENCH_IDLE_MS set, its work comes after a user's pause of that long (IdleAsAUser).

#include "common/bench_fixtures.h"
#include "common/bench_program.h"
#include "common/loop_pause_watch.h"
#include "sort_clicks.h"

#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "platform/dialogs.h"
#include "platform/scripted_dialogs.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "player/playlist_editor.h"
#include "shell/import_catalog_file.h"
#include "shell/main_window.h"
#include "views/import_playlist_window.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

constexpr int SavedCatalogRows = 100000;

// One piece of work; rows is what the catalog or the playlist should hold afterwards (0: refused,
// the catalog kept). False when the program's windows are missing.
bool runWork(const QString &work, const QString &file, int rows, LoopPauseWatch &watch)
{
    ScriptedDialogs dialogs([](const QString &) {});
    dialogs.expectMessage(QString(), Dialogs::Ok);
    CatalogDocument *doc = TheCatalog();
    if (!doc || !frmMain)
        return false;
    int got = -1;
    if (work == QLatin1String("csv")) {
        RunWatched(watch, [&] { ImportCatalogFile(file, false); });
        got = doc->sg().rowCount() - 1;
        if (doc->sgtmp().rowCount() != doc->sg().rowCount())
            std::fprintf(stderr, "the full copy holds %d rows\n", doc->sgtmp().rowCount() - 1);
    } else if (work == QLatin1String("scan") || work == QLatin1String("skip")) {
        if (!frmImportPlaylist)
            return false;
        frmImportPlaylist->edPath->setText(file);
        (work == QLatin1String("scan") ? frmImportPlaylist->rbtnScanTags : frmImportPlaylist->rbtnSkip)
            ->setChecked(true);
        RunWatched(watch, [&] { frmImportPlaylist->btnImportClick(); });
        got = doc->sg().rowCount() - 1;
        if (doc->sgtmp().rowCount() != doc->sg().rowCount())
            std::fprintf(stderr, "the full copy holds %d rows\n", doc->sgtmp().rowCount() - 1);
    } else if (work == QLatin1String("open")) {
        // The catalog the CSV makes, saved by the work "save" before, opened over the saved catalog.
        RunWatched(watch, [&] { doc->load(file + QStringLiteral(".qv")); });
        got = doc->sg().rowCount() - 1;
    } else if (work == QLatin1String("player")) {
        auto *editor = frmMain->findChild<PlaylistEditor *>(QStringLiteral("playlistEditor"));
        if (!editor)
            return false;
        RunWatched(watch, [&] { editor->OpenFile(file); });
        got = frmMain->sgPlaylist->grid()->rowCount() - 1;
        if (rows == 0 && got == 1)
            got = 0; // the start-up playlist kept
    }
    const int kept = work == QLatin1String("player") ? 0 : SavedCatalogRows;
    if (got != (rows > 0 ? rows : kept))
        std::fprintf(stderr, "%s of %s: %d rows, %d expected\n", qPrintable(work), qPrintable(file), got,
                     rows > 0 ? rows : kept);
    return true;
}

int runChild(const QString &work, const QString &file, int rows)
{
    QTemporaryDir home;
    UseBenchHome(home);
    if (!StartBenchProgram()) {
        std::fprintf(stderr, "the program's windows were not made\n");
        return 1;
    }
    if (work == QLatin1String("save")) {
        // Not measured: the catalog the CSV makes, saved for the work "open".
        ImportCatalogFile(file, false);
        const bool saved = TheCatalog() && TheCatalog()->writeTo(file + QStringLiteral(".qv"));
        std::printf("0 0 0 0\n");
        std::fflush(stdout);
        std::_Exit(saved ? 0 : 1);
    }
    if (work != QLatin1String("player"))
        LoadSavedBenchCatalog(SavedCatalogRows);
    IdleAsAUser();
    ResetPeakMemory();
    const long before = ProcStatusKb("VmHWM:");
    LoopPauseWatch watch;
    if (!runWork(work, file, rows, watch))
        return 1;
    EndChildWithFigures(watch, before);
}

// A file of count lines, each line(i) (without its line break), after head and before tail.
bool writeList(const QString &path, const QByteArray &head, int count, const std::function<QByteArray(int)> &line,
               const QByteArray &tail = {})
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray text = head;
    for (int i = 0; i < count; ++i) {
        text += line(i);
        text += '\n';
        if (text.size() > (1 << 24)) {
            if (f.write(text) != text.size())
                return false;
            text.clear();
        }
    }
    text += tail;
    return f.write(text) == text.size();
}

QByteArray letter(int)
{
    return QByteArrayLiteral("a");
}

QByteArray absolutePath(int i)
{
    // 40 bytes and the line break.
    return QByteArray("/music/artist ") + QByteArray::number(100000 + i % 900000) + "/album/"
           + QByteArray::number(1000000 + i) + "-song.mp3";
}

} // namespace

int main(int argc, char **argv)
{
    BenchApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--sort-child") == 0)
        return RunSortChild(std::atoi(argv[2]), QString::fromLatin1(argv[3]));
    if (argc >= 2 && std::strcmp(argv[1], "--sorts") == 0)
        return RunSortBench(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString(),
                            argc > 3 ? std::atoi(argv[3]) : 4999999,
                            argc > 4 ? QString::fromLatin1(argv[4]) : QStringLiteral("1,0,3,4,5,16,17,18,19,20,22"));
    if (argc == 5 && std::strcmp(argv[1], "--run") == 0)
        return runChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]));
    QTemporaryDir dir(WorkFolderPattern(argc, argv, "largelists"));
    // "name" or "name:work": the cases whose name holds name, and of those only work.
    const QList<QByteArray> filter = (argc > 2 ? QByteArray(argv[2]) : QByteArray()).split(':');
    if (!dir.isValid()) {
        std::fprintf(stderr, "no work folder\n");
        return 1;
    }
    constexpr int Limit = 4999999;
    const auto pls = [](int i) { return "File" + QByteArray::number(i + 1) + "=a"; };
    const auto plsTail = [](int count) { return "NumberOfEntries=" + QByteArray::number(count) + "\nVersion=2\n"; };
    const auto wpl = [](int i) {
        return "<media src=\"m" + QByteArray::number(i % 10) + ".mp3\"/>"; // 25 bytes
    };
    const QByteArray wplHead = "<?wpl version=\"1.0\"?>\n<smil><body><seq>\n";
    const QByteArray wplTail = "</seq></body></smil>\n";
    const struct {
        const char *name;
        QByteArray head;
        int count;
        std::function<QByteArray(int)> line;
        QByteArray tail;
        QStringList works;
        int rows; // rows expected, 0 for a refusal
    } cases[] = {
        {"1m.csv", "Artist\n", 1000000, letter, {}, {"csv"}, 1000000},
        {"limit.csv", "Artist\n", Limit, letter, {}, {"csv", "open"}, Limit},
        {"over.csv", "Artist\n", Limit + 1, letter, {}, {"csv"}, 0},
        {"1m.m3u", {}, 1000000, letter, {}, {"skip", "scan", "player"}, 1000000},
        {"limit.m3u", {}, Limit, letter, {}, {"skip", "scan", "player"}, Limit},
        {"over.m3u", {}, Limit + 1, letter, {}, {"skip", "player"}, 0},
        {"1m.pls", "[playlist]\n", 1000000, pls, plsTail(1000000), {"skip", "player"}, 1000000},
        {"limit.pls", "[playlist]\n", Limit, pls, plsTail(Limit), {"skip", "scan", "player"}, Limit},
        {"over.pls", "[playlist]\n", Limit + 1, pls, plsTail(Limit + 1), {"player"}, 0},
        {"absolute.m3u", {}, 1000000, absolutePath, {}, {"skip", "scan"}, 1000000},
        {"2m.wpl", wplHead, 2000000, wpl, wplTail, {"skip", "scan"}, 2000000},
    };
    std::printf("Lists up to the catalog's limit over a saved catalog of %d rows (the player: its start-up "
                "playlist); one fresh process each\n",
                SavedCatalogRows);
    std::printf("%-14s %-8s %10s %8s %14s %14s %10s\n", "file", "work", "rows", "time ms", "pause inside",
                "pause outside", "peak MiB");
    for (const auto &c : cases) {
        if (!QByteArray(c.name).contains(filter.first()))
            continue;
        const QString file = dir.filePath(QString::fromLatin1(c.name));
        if (!writeList(file, c.head, c.count, c.line, c.tail)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        for (const QString &work : c.works) {
            if (filter.size() > 1 && work.toLatin1() != filter.at(1))
                continue;
            if (work == QLatin1String("open"))
                MeasureChildPauses({QStringLiteral("--run"), QStringLiteral("save"), file, QString::number(c.rows)}, 1);
            const PauseFigures f = MeasureChildPauses({QStringLiteral("--run"), work, file, QString::number(c.rows)},
                                                      1);
            std::printf("%-14s %-8s %10d %8.0f %14.1f %14.1f %10.1f\n", c.name, qPrintable(work), c.rows, f.ms,
                        f.inside, f.outside, f.peakMiB);
            std::fflush(stdout);
        }
        QFile::remove(file);
        QFile::remove(file + QStringLiteral(".qv"));
    }
    return 0;
}
