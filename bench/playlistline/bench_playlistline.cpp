// One playlist entry of tens of megabytes (an M3U path line, a PLS File1 value, a WPL media
// path, generated at run time), and a .qvp whose one row has a title of twice as many characters:
// the player's playlist editor opens the M3U, the PLS and the player's own files into a shown
// playlist grid, and the catalog's Import Playlist takes the M3U, PLS and WPL by Skip Scanning and
// by Scan Tags (the playlist job with the real tag reader), beside reading the same file and
// decoding it into one QString. Each piece of work runs in a fresh child process with a progress
// window at hand, from the event loop, and reports its time, the longest pause of the event loop
// (how late a short timer fires, from the command until the window has painted) inside the
// progress window and outside it, and its peak memory growth. Median of three children each.
// Then the editor opens a .qvp of 1,000,000 ordinary rows ("Artist 17 - Song 123", "3:25",
// "/music/Artist 17/Album 3/05 Song 123.mp3"), whose pause after the progress window closes is the
// taking over of its rows, the numbering and the repaint. Last, playlists of 10,000 entries of about
// 4,000 characters each (40 MB: M3U path lines without information lines, a PLS with short titles,
// the player's own file with short titles), opened in the editor and imported.
//
//   bench_playlistline [folder] [MiB] [FILE...]  (default: a temporary folder, 50 MiB, every file)
//   bench_playlistline --write FOLDER [MiB]      (writes the files into FOLDER and ends)
//   bench_playlistline --run WORK FILE           (one child: prints ms, inside ms, outside ms, peak KiB)
//
// With QUAVREL_BENCH_GAPS set, a child also prints every pause of more than 20 ms on stderr.

#include "common/bench_fixtures.h"
#include "common/loop_pause_watch.h"

#include "catalog/progress_window.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "formats/playlist_entry.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "player/player_core.h"
#include "player/playlist_editor.h"
#include "formats/catalog_columns.h"
#include "formats/player_playlist_file.h"
#include "formats/pls_playlist.h"
#include "formats/wpl_playlist.h"
#include "platform/fileops.h"
#include "player/playlist_model.h"
#include "views/playlist_import.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

struct Pauses {
    double ms = 0, inside = 0, outside = 0;
};

// One piece of work in this process, from the event loop under a watch: false when it did not do
// what it should.
bool runWork(const QString &work, const QString &file, Pauses &pauses)
{
    TfrmProgress progress;
    frmProgress = &progress;
    LoopPauseWatch watch;
    bool ok = false;
    const auto watched = [&](const std::function<void()> &job) {
        RunWatched(watch, job);
        pauses = {watch.elapsedMs(), watch.longestInsideMs(), watch.longestOutsideMs()};
    };
    if (work == QLatin1String("decode")) {
        watched([&] {
            QByteArray data;
            ok = bool(ReadPlaylistFile(file, &data)) && !PlaylistText(data).isEmpty();
        });
    } else if (work == QLatin1String("editor")) {
        StringGridView view;
        view.resize(600, 400);
        view.grid()->setColCount(PlaylistColumn::Count);
        NewPlaylist(*view.grid());
        view.grid()->hideColumn(PlaylistColumn::Path);
        view.show();
        QCoreApplication::processEvents();
        PlayerCore core(view.grid(), nullptr);
        PlaylistEditor editor(&core, &view);
        watched([&] { ok = editor.OpenFile(file); });
        const StringGrid &g = *view.grid();
        ok = ok && g.rowCount() >= 2
             && (g.rowCount() > 2
                 || std::max(g.cellView(PlaylistColumn::Path, 1).size(), g.cellView(PlaylistColumn::Title, 1).size())
                        > 1000);
    } else {
        StringGrid sg, sgtmp;
        CatalogDocument::InitCatalogGrid(sg);
        BindCatalogDocument(&sg, &sgtmp);
        const PlaylistImportMode mode = work == QLatin1String("scan") ? PlaylistImportMode::ScanTags
                                                                      : PlaylistImportMode::SkipScanning;
        watched([&] {
            const PlaylistImportResult result = ImportPlaylistIntoCatalog(*TheCatalog(), file, mode, false, {}, {});
            ok = result.kind == PlaylistImportResult::Imported && sg.rowCount() >= 2;
        });
        BindCatalogDocument(nullptr, nullptr);
    }
    frmProgress = nullptr;
    return ok;
}

int runChild(const QString &work, const QString &file)
{
    ResetPeakMemory();
    const long before = ProcStatusKb("VmHWM:");
    Pauses pauses;
    if (!runWork(work, file, pauses)) {
        std::fprintf(stderr, "%s of %s failed\n", qPrintable(work), qPrintable(file));
        return 1;
    }
    std::printf("%.1f %.1f %.1f %ld\n", pauses.ms, pauses.inside, pauses.outside, ProcStatusKb("VmHWM:") - before);
    return 0;
}

// The player's own playlist file of one row, as the editor saves it.
bool writeOwnPlaylist(const QString &file, const QString &title, const QString &path)
{
    StringGrid playlist;
    playlist.setColCount(PlaylistColumn::Count);
    NewPlaylist(playlist);
    playlist.setCell(PlaylistColumn::Number, 1, PlaylistNumberText(1));
    playlist.setCell(PlaylistColumn::Title, 1, title);
    playlist.setCell(PlaylistColumn::Length, 1, QStringLiteral("0:00"));
    playlist.setCell(PlaylistColumn::Path, 1, path);
    return bool(SavePlayerPlaylist(playlist, file));
}

// The player's own playlist file of rows ordinary rows, as the editor saves it.
bool writeManyRows(const QString &file, int rows)
{
    StringGrid playlist;
    playlist.setColCount(PlaylistColumn::Count);
    NewPlaylist(playlist);
    playlist.setRowCount(rows + 1);
    for (int r = 1; r <= rows; ++r) {
        const QString artist = QStringLiteral("Artist %1").arg(r % 1000), song = QStringLiteral("Song %1").arg(r);
        playlist.setCell(PlaylistColumn::Number, r, PlaylistNumberText(r));
        playlist.setCell(PlaylistColumn::Title, r, artist + QStringLiteral(" - ") + song);
        playlist.setCell(PlaylistColumn::Length, r, QStringLiteral("3:25"));
        playlist.setCell(
            PlaylistColumn::Path, r,
            QStringLiteral("/music/%1/Album %2/%3 %4.mp3").arg(artist).arg(r % 7).arg(r % 12 + 1).arg(song));
    }
    return bool(SavePlayerPlaylist(playlist, file));
}

// Writes a playlist of count entries of about chars characters each, different paths in one folder:
// an M3U of path lines alone (each title the file's name), a PLS and the player's own file with
// short titles.
bool writeLongEntries(PlaylistKind kind, const QString &file, int count, qsizetype chars)
{
    QList<PlaylistFileRow> rows;
    for (int i = 1; i <= count; ++i) {
        const QString start = QStringLiteral("/music/%1 ").arg(i, 5, 10, QLatin1Char('0'));
        rows.append({QStringLiteral("Artist %1 - Song %2").arg(i % 100).arg(i), QStringLiteral("3:25"),
                     start + QString(std::max<qsizetype>(chars - start.size() - 4, 1), u'x') + QStringLiteral(".mp3")});
    }
    switch (kind) {
    case PlaylistKind::M3u: {
        QStringList lines;
        for (const PlaylistFileRow &row : rows)
            lines << row.path;
        return bool(WritePlaylist(lines, file));
    }
    case PlaylistKind::Pls:
        return bool(fileops::saveWholeFile(file, WritePls(rows)));
    case PlaylistKind::Other: {
        StringGrid playlist;
        playlist.setColCount(PlaylistColumn::Count);
        NewPlaylist(playlist);
        playlist.setRowCount(count + 1);
        for (int r = 1; r <= count; ++r) {
            playlist.setCell(PlaylistColumn::Number, r, PlaylistNumberText(r));
            playlist.setCell(PlaylistColumn::Title, r, rows[r - 1].title);
            playlist.setCell(PlaylistColumn::Length, r, rows[r - 1].length);
            playlist.setCell(PlaylistColumn::Path, r, rows[r - 1].path);
        }
        return bool(SavePlayerPlaylist(playlist, file));
    }
    case PlaylistKind::Wpl:
        break;
    }
    return false;
}

// Writes a playlist of one entry of chars characters through the program's own writers: an M3U of
// its path line alone (no information line: its title is the file's name), a PLS without a title,
// a WPL, and the player's own file (kind Other) as the editor saves it.
bool writeOneEntry(PlaylistKind kind, const QString &file, qsizetype chars)
{
    const QString folder = QStringLiteral("/m/"), name = QString(chars, u'x') + QStringLiteral(".mp3");
    const QString path = folder + name;
    switch (kind) {
    case PlaylistKind::M3u:
        return bool(WritePlaylist({path}, file));
    case PlaylistKind::Pls:
        return bool(fileops::saveWholeFile(file, WritePls({{QString(), QStringLiteral("0:00"), path}})));
    case PlaylistKind::Wpl: {
        StringGrid catalog;
        CatalogDocument::InitCatalogGrid(catalog);
        catalog.setCell(ColFilePath, 1, folder);
        catalog.setCell(ColFileName, 1, name);
        return bool(WritePlaylist(WplLines(catalog, file, QStringLiteral("bench")), file));
    }
    case PlaylistKind::Other:
        return writeOwnPlaylist(file, TitleFromFileName(path), path);
    }
    return false;
}

} // namespace

namespace {

struct FileKind {
    const char *name;
    PlaylistKind kind;
};
const FileKind Files[] = {
    {"line.m3u", PlaylistKind::M3u},    {"line.pls", PlaylistKind::Pls},    {"line.wpl", PlaylistKind::Wpl},
    {"line.qvp", PlaylistKind::Other},  {"title.qvp", PlaylistKind::Other}, {"rows.qvp", PlaylistKind::Other},
    {"entries.m3u", PlaylistKind::M3u}, {"entries.pls", PlaylistKind::Pls}, {"entries.qvp", PlaylistKind::Other}};
constexpr int LongEntries = 10000;
constexpr qsizetype LongEntryChars = 4000;

bool writeFile(const FileKind &k, const QString &file, qsizetype mib)
{
    if (std::strcmp(k.name, "title.qvp") == 0)
        return writeOwnPlaylist(file, QString(mib << 21, u't'), QStringLiteral("/m/a.mp3"));
    if (std::strcmp(k.name, "rows.qvp") == 0)
        return writeManyRows(file, 1000000);
    if (std::strncmp(k.name, "entries.", 8) == 0)
        return writeLongEntries(k.kind, file, LongEntries, LongEntryChars);
    return writeOneEntry(k.kind, file, mib << 20);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    if (argc == 4 && std::strcmp(argv[1], "--run") == 0)
        return runChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc >= 3 && std::strcmp(argv[1], "--write") == 0) {
        const qsizetype mib = argc > 3 ? QByteArray(argv[3]).toLongLong() : 50;
        const QDir folder(QString::fromLocal8Bit(argv[2]));
        for (const FileKind &k : Files) {
            if (mib <= 0 || !writeFile(k, folder.filePath(QString::fromLatin1(k.name)), mib)) {
                std::fprintf(stderr, "cannot write %s\n", k.name);
                return 1;
            }
        }
        return 0;
    }

    QTemporaryDir dir(WorkFolderPattern(argc, argv, "playlistline"));
    const qsizetype mib = argc > 2 ? QByteArray(argv[2]).toLongLong() : 50;
    if (!dir.isValid() || mib <= 0) {
        std::fprintf(stderr, "no work folder\n");
        return 1;
    }
    QStringList only; // the files named after the size; none: every file
    for (int i = 3; i < argc; ++i)
        only << QString::fromLocal8Bit(argv[i]);
    std::printf("one entry of %lld MiB (title.qvp: a title of %lld Mi characters); entries.*: %d entries of %lld "
                "characters; median of 3 fresh processes each\n",
                (long long)mib, (long long)mib * 2, LongEntries, (long long)LongEntryChars);
    std::printf("%-11s %-28s %10s %14s %14s %10s %8s\n", "file", "work", "time ms", "pause inside", "pause outside",
                "peak MiB", "x file");
    for (const FileKind &k : Files) {
        if (!only.isEmpty() && !only.contains(QString::fromLatin1(k.name)))
            continue;
        const QString file = dir.filePath(QString::fromLatin1(k.name));
        if (!writeFile(k, file, mib)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        const double fileMiB = QFileInfo(file).size() / 1048576.0;
        const struct {
            const char *work, *label;
        } works[] = {{"decode", "read + decode (baseline)"},
                     {"editor", "playlist editor Open"},
                     {"skip", "Import, Skip Scanning"},
                     {"scan", "Import, Scan Tags"}};
        for (const auto &w : works) {
            const bool editor = std::strcmp(w.work, "editor") == 0;
            const bool decode = std::strcmp(w.work, "decode") == 0;
            if ((k.kind == PlaylistKind::Wpl && editor) || (k.kind == PlaylistKind::Other && !editor && !decode))
                continue; // the editor opens no WPL; the import takes no file of the editor's own
            const PauseFigures f = MeasureChildPauses({QStringLiteral("--run"), QString::fromLatin1(w.work), file});
            std::printf("%-11s %-28s %10.1f %14.1f %14.1f %10.1f %8.2f\n", k.name, w.label, f.ms, f.inside, f.outside,
                        f.peakMiB, f.peakMiB / fileMiB);
        }
        QFile::remove(file);
    }
    return 0;
}
