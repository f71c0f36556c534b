// The built-in player's Add Folder over a generated tree of 10,000 MP3 files, beside the tag
// reader over the same files in the same run; RefreshPlaylist and the status text on 10,000 rows;
// and the external players' list (BuildExtM3U) for 1,000 files against a 100,000-row catalog,
// beside a plain loop reading the same cells once. Medians of several rounds.
//
//   bench_player
#include "common/bench_fixtures.h"
#include "platform/string_grid.h"
#include "player/external_handover.h"
#include "player/player_core.h"
#include "player/playlist_editing.h"
#include "player/playlist_editor.h"
#include "player/playlist_model.h"
#include "formats/catalog_columns.h"
#include "tags/tag_io.h"
#include "tags/tag_records.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kFiles = 10'000;
constexpr int kRounds = 3;
// Takes a value from the timed loops and ends up in the exit code, so the compiler cannot drop
// their reads as unused.
qint64 g_sink = 0;

// Run at the start of each Add Folder round, so that files are added to an emptied list and the
// row check there can hold.
void freshPlaylist(StringGrid &g)
{
    g.setColCount(4);
    NewPlaylist(g);
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication is constructed, which is when Qt picks its platform plugin; no
    // display is then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString source = QStringLiteral(QUAVREL_FIXTURE_DIR "/plain.mp3");
    for (int i = 0; i < kFiles; ++i) {
        // File 1234 goes to d1/e2: ten top folders of ten subfolders each, 100 files in each
        // subfolder.
        const QString folder = dir.filePath(QStringLiteral("d%1/e%2").arg(i / 1000).arg(i / 100 % 10));
        // The folder changes only at every hundredth file, so it is made once, just before its
        // first copy.
        if (i % 100 == 0)
            QDir().mkpath(folder);
        QFile::copy(source, folder + QStringLiteral("/t%1.mp3").arg(i));
    }
    std::printf("%d MP3 files in %d folders\n", kFiles, kFiles / 100);

    // Listed once outside the timing: the tag reader's figure leaves out the folder walk, while
    // Add Folder's rounds each include it.
    const QStringList files = PlaylistEditor::PlayableFilesBelow(dir.path());
    StringGrid playlist;
    PlayerCore core(&playlist, nullptr);
    const double addFolder = MedianMsOfRuns(kRounds, [&] {
        freshPlaylist(playlist);
        core.AddFilesToPlaylist(PlaylistEditor::PlayableFilesBelow(dir.path()));
        // The header row plus one row per file.
        return playlist.rowCount() == kFiles + 1;
    });
    const double tagRead = MedianMsOfRuns(kRounds, [&] {
        for (const QString &f : files) {
            ReadTagsByExtension(f);
            g_sink += CurrentHeaderInfo.DurationSec;
        }
        return true;
    });
    std::printf("Add Folder        %8.1f ms\ntag reader        %8.1f ms\nratio             %8.2f\n", addFolder, tagRead,
                addFolder / tagRead);
    // Works on the rows that the last Add Folder round left in the grid.
    const double refresh = MedianMsOfRuns(kRounds, [&] {
        RefreshPlaylist(playlist);
        return true;
    });
    const double status = MedianMsOfRuns(kRounds, [&] {
        g_sink += PlaylistStatusText(playlist, 1, kFiles, QStringLiteral("%d/%d items selected (%s/%s)")).size();
        return true;
    });
    std::printf("RefreshPlaylist   %8.1f ms (10,000 rows)\nstatus text       %8.1f ms (10,000 rows)\n", refresh,
                status);

    // BuildExtM3U: 1,000 files (every 100th row, in other letter case) against 100,000 rows.
    StringGrid sgtmp;
    sgtmp.setColCount(FullCopyColumnCount);
    // Row 0 is the header, so the data rows run from 1 to 100,000.
    sgtmp.setRowCount(100'001);
    for (int r = 1; r <= 100'000; ++r) {
        sgtmp.setCell(ColArtist, r, QStringLiteral("Artist %1").arg(r % 977));
        sgtmp.setCell(ColTitle, r, QStringLiteral("Title %1").arg(r));
        // Seconds are padded to two digits: row 65 gives "3:05".
        sgtmp.setCell(ColDuration, r, QStringLiteral("3:%1").arg(r % 60, 2, 10, QChar(u'0')));
        sgtmp.setCell(ColFilePath, r, QStringLiteral("/Music/Folder %1/").arg(r / 10));
        sgtmp.setCell(ColFileName, r, QStringLiteral("Track %1.mp3").arg(r));
    }
    QStringList handed;
    // Row 100 is handed over as "/MUSIC/FOLDER 10/TRACK 100.MP3", which equals its cells only when
    // case is ignored.
    for (int r = 100; r <= 100'000; r += 100)
        handed << (sgtmp.cell(ColFilePath, r) + sgtmp.cell(ColFileName, r)).toUpper();
    const double ext = MedianMsOfRuns(kRounds, [&] {
        QStringList lines;
        BuildExtM3U(handed, lines, &sgtmp, nullptr);
        // Two lines for each of the 1,000 files.
        return lines.size() == 2000;
    });
    const double plain = MedianMsOfRuns(kRounds, [&] {
        for (int r = 1; r <= 100'000; ++r)
            g_sink += sgtmp.cell(ColFilePath, r).size() + sgtmp.cell(ColFileName, r).size()
                      + sgtmp.cell(ColArtist, r).size() + sgtmp.cell(ColTitle, r).size()
                      + sgtmp.cell(ColDuration, r).size();
        return true;
    });
    std::printf(
        "BuildExtM3U       %8.1f ms (1,000 files, 100,000 rows)\nplain cell loop   %8.1f ms\nratio             %8.2f\n",
        ext, plain, ext / plain);
    // The sum of sizes and durations is not expected to be -1, so the program normally exits with
    // 0.
    return g_sink == -1;
}
