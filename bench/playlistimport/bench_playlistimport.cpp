// Import Playlist, Scan Tags, of an M3U of many ordinary entries (200,000 lines such as
// "/music/library/artist 001/album 001/track-0000001-some-title.mp3", about 13 MB, generated at
// run time): once with none of the files there, once with a few real audio files among them; and
// of an M3U of 300,000 short relative entries such as "Artist 12/Album 3/01 Song.mp3" (8.8 MB),
// none of them there, whose rows take far more than ten times the file. The
// program's windows are made as at start-up (a settings store of their own in a private home), the
// main window is shown, and the Import Playlist window's Import runs from the event loop, with the
// progress windows of the reading and of the playlist job. Each import runs in a fresh child
// process, which reports its time, the longest pause of the event loop (how late a 5 ms timer
// fires) while a progress window is shown and outside one, until the main window has painted after
// the last progress window closed, and its peak memory growth, also per row. Beside it, reading
// the file and decoding it into one QString. Median of three children each. The import runs once
// over the start-up catalog and once over a saved catalog of 100,000 generated rows, which the
// import keeps until the playlist's rows are complete (the memory is measured from the catalog
// loaded on). A child whose import is refused or makes other rows says so on stderr and reports
// its figures all the same.
//
//   bench_playlistimport [folder] [entries]        (default: a temporary folder, 200000 entries)
//   bench_playlistimport --run WORK FILE ROWS      (one child: prints ms, inside, outside, peak KiB)
//
// With QUAVREL_BENCH_GAPS set, a child also prints every pause of more than 20 ms on stderr.

#include "common/bench_catalog_grid.h"
#include "common/bench_fixtures.h"
#include "common/bench_program.h"
#include "common/loop_pause_watch.h"

#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_state.h"
#include "document/cells_change_lock.h"
#include "formats/playlist_entry.h"
#include "platform/dialogs.h"
#include "platform/scripted_dialogs.h"
#include "platform/string_grid.h"
#include "shell/main_window.h"
#include "views/import_playlist_window.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The rows of the saved catalog the "import-over" work replaces.
constexpr int SavedCatalogRows = 100000;

// One piece of work in this process; false when it did not do what it should.
bool runWork(const QString &work, const QString &file, int rows, double &ms, double &inside, double &outside)
{
    LoopPauseWatch watch;
    if (work == QLatin1String("decode")) {
        bool ok = false;
        RunWatched(watch, [&] {
            QByteArray data;
            ok = bool(ReadPlaylistFile(file, &data));
            ok = ok && !PlaylistText(data).isEmpty();
        });
        ms = watch.elapsedMs();
        inside = watch.longestInsideMs();
        outside = watch.longestOutsideMs();
        return ok;
    }
    frmImportPlaylist->edPath->setText(file);
    frmImportPlaylist->rbtnScanTags->setChecked(true);
    // A refusal is told in a message box, answered here (an import that goes through shows none).
    ScriptedDialogs dialogs([](const QString &) {});
    dialogs.expectMessage(QString(), Dialogs::Ok);
    bool imported = false;
    RunWatched(watch, [&] { imported = frmImportPlaylist->btnImportClick(); });
    ms = watch.elapsedMs();
    inside = watch.longestInsideMs();
    outside = watch.longestOutsideMs();
    CatalogDocument *doc = TheCatalog();
    if (!imported || !doc || doc->sg().rowCount() != rows + 1 || doc->sgtmp().rowCount() != rows + 1)
        std::fprintf(stderr, "import of %s: %s, %d rows\n", qPrintable(file), imported ? "done" : "refused",
                     doc ? doc->sg().rowCount() : -1);
    return doc != nullptr;
}

int runChild(const QString &work, const QString &file, int rows)
{
    QTemporaryDir home;
    UseBenchHome(home);
    if (!QFileInfo::exists(file)) {
        std::fprintf(stderr, "no file %s\n", qPrintable(file));
        return 1;
    }
    if (work != QLatin1String("decode") && !(StartBenchProgram() && frmImportPlaylist)) {
        std::fprintf(stderr, "the program's windows were not made\n");
        return 1;
    }
    if (work == QLatin1String("import-over"))
        LoadSavedBenchCatalog(SavedCatalogRows);
    ResetPeakMemory();
    const long before = ProcStatusKb("VmHWM:");
    double ms = 0, inside = 0, outside = 0;
    if (!runWork(work, file, rows, ms, inside, outside))
        return 1;
    std::printf("%.1f %.1f %.1f %ld\n", ms, inside, outside, ProcStatusKb("VmHWM:") - before);
    std::fflush(stdout);
    // The program's end is not measured.
    std::_Exit(0);
}

// An M3U of entries ordinary paths of files that are not there; with real, every entries / real-th
// entry is one of those files instead.
bool writePlaylist(const QString &file, int entries, const QStringList &real)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray text = "#EXTM3U\n";
    const int every = real.isEmpty() ? 0 : entries / int(real.size());
    char line[160];
    for (int i = 0; i < entries; ++i) {
        if (every > 0 && i % every == every / 2 && i / every < real.size()) {
            text += QFile::encodeName(real.at(i / every)) + '\n';
            continue;
        }
        std::snprintf(line, sizeof line, "/music/library/artist %03d/album %03d/track-%07d-some-title.mp3\n",
                      i / 1000 % 1000, i / 10 % 1000, i + 1);
        text += line;
    }
    return f.write(text) == text.size();
}

// An M3U of entries short relative paths ("Artist 12/Album 3/01 Song.mp3") of files that are not
// there.
bool writeRelativePlaylist(const QString &file, int entries)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray text = "#EXTM3U\n";
    char line[80];
    for (int i = 0; i < entries; ++i)
        text += QByteArray(line, std::snprintf(line, sizeof line, "Artist %d/Album %d/%02d Song.mp3\n", i / 120,
                                               i / 12 % 10, i % 12 + 1));
    return f.write(text) == text.size();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 5 && std::strcmp(argv[1], "--run") == 0) {
        QApplication app(argc, argv);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        return runChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]));
    }
    QApplication app(argc, argv);
    QTemporaryDir dir(WorkFolderPattern(argc, argv, "playlistimport"));
    const int entries = argc > 2 ? std::atoi(argv[2]) : 200000;
    if (!dir.isValid() || entries <= 0) {
        std::fprintf(stderr, "no work folder\n");
        return 1;
    }
    const QStringList real = CopyFixtureFiles(dir, 20);
    if (real.isEmpty())
        return 1;
    const struct {
        const char *name;
        QStringList real;
        int entries;
    } lists[] = {{"missing.m3u", {}, entries}, {"mixed.m3u", real, entries}, {"relative.m3u", {}, 300000}};
    std::printf("Import Playlist, Scan Tags, of %d entries (relative.m3u: 300,000 short relative entries); median "
                "of 3 fresh processes each\n",
                entries);
    std::printf("%-12s %-24s %10s %14s %14s %10s %8s %8s\n", "file", "work", "time ms", "pause inside", "pause outside",
                "peak MiB", "x file", "B/row");
    for (const auto &l : lists) {
        const QString file = dir.filePath(QString::fromLatin1(l.name));
        const bool relative = std::strcmp(l.name, "relative.m3u") == 0;
        if (!(relative ? writeRelativePlaylist(file, l.entries) : writePlaylist(file, l.entries, l.real))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        const double fileMiB = QFileInfo(file).size() / 1048576.0;
        const struct {
            const char *work, *label;
        } works[] = {{"decode", "read + decode (baseline)"},
                     {"import", "Import, Scan Tags"},
                     {"import-over", "the same, over 100,000"}};
        for (const auto &w : works) {
            const PauseFigures f = MeasureChildPauses(
                {QStringLiteral("--run"), QString::fromLatin1(w.work), file, QString::number(l.entries)});
            std::printf("%-12s %-24s %10.1f %14.1f %14.1f %10.1f %8.2f %8.0f\n", l.name, w.label, f.ms, f.inside,
                        f.outside, f.peakMiB, f.peakMiB / fileMiB, f.peakMiB * 1048576.0 / l.entries);
            std::fflush(stdout);
        }
    }
    return 0;
}
