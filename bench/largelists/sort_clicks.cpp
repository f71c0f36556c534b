/*
 * Measures sorting by header click in child processes and tabulates the results in a parent. The
 * two halves share nothing but the column list on the command line and the text lines the child
 * prints, so the order of fields in the child's printf and the indexes in the parent's parser must
 * change together. The parent runs its programs one after the other, keys each line by column and
 * click, and compares the row orders by their hashes.
 */
#include "sort_clicks.h"

#include "common/bench_fixtures.h"
#include "common/bench_program.h"
#include "common/loop_pause_watch.h"

#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "formats/catalog_columns.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "shell/main_window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <vector>

namespace {

// Takes a catalog column number, so 17 gives "Bitrate"; a number outside the table gives "?".
const char *columnName(int column)
{
    static const char *const names[] = {"Artist",    "Title",      "Album",     "Year",      "Track",
                                        "Genre",     "Comment",    "Composer",  "Orig. Art", "Copyright",
                                        "URL",       "Encoded by", "Lyrics",    "Image",     "Image Comm",
                                        "User Fld",  "Rating",     "Bitrate",   "Frequency", "Duration",
                                        "File Name", "File Path",  "File Size", "File Date", "Edited"};
    return column >= 0 && column < int(std::size(names)) ? names[column] : "?";
}

// The order of the rows, as a hash of one column of every row.
quint64 orderHash(const StringGrid &grid)
{
    // Multiplying after each row makes the result depend on position, so two rows with different
    // names that change places alter it, while rows with equal names can swap unnoticed. The seed
    // of 0 keeps hashes comparable between processes.
    quint64 h = 1469598103934665603ull;
    for (int r = 1; r < grid.rowCount(); ++r) {
        const QStringView t = grid.cellView(ColFileName, r);
        h = (h ^ qHash(t, 0)) * 1099511628211ull;
    }
    return h;
}

// Empty entries are dropped and text that is no number becomes column 0: "1,,17" gives 1 and 17.
std::vector<int> columnsOf(const QString &list)
{
    std::vector<int> columns;
    for (const QString &c : list.split(u',', Qt::SkipEmptyParts))
        columns.push_back(c.toInt());
    return columns;
}

} // namespace

int RunSortChild(int rows, const QString &columns)
{
    QTemporaryDir home;
    UseBenchHome(home);
    if (!StartBenchProgram()) {
        std::fprintf(stderr, "the program's windows were not made\n");
        return 1;
    }
    LoadSavedBenchCatalog(rows);
    CatalogDocument *doc = TheCatalog();
    StringGridView *view = frmMain->sg;
    if (!doc || doc->sg().rowCount() != rows + 1) {
        std::fprintf(stderr, "no catalog of %d rows\n", rows);
        return 1;
    }
    QHeaderView *header = view->horizontalHeader();
    for (const int column : columnsOf(columns)) {
        // The header counts shown sections, not catalog columns, hence the mapping; a skipped
        // column prints no line and the parent shows zeros for it.
        const int section = view->gridModel()->modelColumn(column);
        if (section < 0) {
            std::fprintf(stderr, "column %d is not shown\n", column);
            continue;
        }
        for (int click = 0; click < 2; ++click) {
            ResetPeakMemory();
            // Read after the reset, so that growth counts from this click and not from an earlier,
            // higher peak.
            const long before = ProcStatusKb("VmHWM:");
            LoopPauseWatch watch;
            RunWatched(watch, [&] { Q_EMIT header->sectionClicked(section); });
            const double ms = watch.elapsedMs();
            // Taken before the hashing, which walks every row of both grids and is no part of the
            // sort.
            const long peak = ProcStatusKb("VmHWM:") - before;
            const quint64 order = orderHash(doc->sg()), copyOrder = orderHash(doc->sgtmp());
            std::printf("%d %d %.1f %.1f %.1f %ld %llx %llx\n", column, click, ms, watch.longestInsideMs(),
                        watch.longestOutsideMs(), peak, (unsigned long long)order, (unsigned long long)copyOrder);
            std::fflush(stdout);
        }
    }
    // _Exit does not flush stdio, so each line above is flushed as it is printed.
    std::_Exit(0);
}

int RunSortBench(const QString &baseline, int rows, const QString &columns)
{
    struct Figures {
        double ms = 0, pause = 0;
        long peakKb = 0;
        QString order, copyOrder;
    };
    // Figures by (column, click), for the baseline (0) and this build (1).
    std::map<std::pair<int, int>, Figures> figures[2];
    const QString programs[2] = {baseline, QCoreApplication::applicationFilePath()};
    for (int p = 0; p < 2; ++p) {
        if (programs[p].isEmpty())
            continue;
        QElapsedTimer t;
        t.start();
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(programs[p], {QStringLiteral("--sort-child"), QString::number(rows), columns});
        // No time limit, as a sort of millions of rows may outlast the default of 30 seconds.
        child.waitForFinished(-1);
        if (child.exitCode() != 0) {
            std::fprintf(stderr, "%s failed\n", qPrintable(programs[p]));
            return 1;
        }
        for (const QString &line :
             QString::fromLatin1(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList f = line.split(u' ');
            // Anything on stdout that isn't a line of eight fields is passed over.
            if (f.size() != 8)
                continue;
            Figures &to = figures[p][{f[0].toInt(), f[1].toInt()}];
            // The line "17 0 812.4 35.0 60.2 2048 a1 a1" becomes, under key (17, 0), 812.4 ms, a
            // pause of 60.2 ms (the longer of inside and outside) and a peak of 2048 KiB, printed
            // as 2 MiB.
            to = {f[2].toDouble(), std::max(f[3].toDouble(), f[4].toDouble()), f[5].toLong(), f[6], f[7]};
        }
        std::fprintf(stderr, "%s: %.0f s\n", p == 0 ? "baseline" : "this build", t.elapsed() / 1000.0);
    }
    std::printf("Header clicks on a catalog of %d rows (first click ascending, second back), baseline | this build\n",
                rows);
    std::printf("%-10s %-5s %9s %9s %9s | %9s %9s %9s  %s\n", "column", "click", "time ms", "pause ms", "peak MiB",
                "time ms", "pause ms", "peak MiB", "order");
    for (const int column : columnsOf(columns))
        for (int click = 0; click < 2; ++click) {
            const auto key = std::make_pair(column, click);
            // Indexing the map creates zeroed figures where none were read, so without a baseline
            // the left half prints zeros.
            const Figures &a = figures[0][key];
            const Figures &b = figures[1][key];
            // Without a baseline only this build's catalog and full copy are compared. With one, a
            // different order from the baseline's is reported first, and the copy is looked at
            // only when the orders agree.
            const char *order = programs[0].isEmpty()    ? (b.order == b.copyOrder ? "copy in step" : "COPY DIFFERS")
                                : a.order != b.order     ? "DIFFERS"
                                : b.order != b.copyOrder ? "COPY DIFFERS"
                                                         : "same";
            std::printf("%-10s %-5s %9.0f %9.0f %9.0f | %9.0f %9.0f %9.0f  %s\n", columnName(column),
                        click == 0 ? "asc" : "back", a.ms, a.pause, a.peakKb / 1024.0, b.ms, b.pause, b.peakKb / 1024.0,
                        order);
        }
    return 0;
}
