// The CSV import of many short lines through the program's import, on a shown main window holding
// a catalog of 20 items: 150,000 rows of "a,b" (600 KB; first, while the process has not yet
// grown), then 1,000,000 rows of "a,b" under a header line (4 MB), 1,000,000 empty lines (1 MB),
// 200,000 and 500,000 rows such as "Artist 17,Song 123" with CR LF (4.5 and 11.6 MB); and the
// program's own CSV export of a generated catalog of 100,000 rows (BuildBenchCatalog), a reading
// long enough to show the progress window. For each: what the import ends with (the rows of the
// catalog, or the message it gave), the time the command took and the time until the window has
// painted, the longest pause of the event loop inside the progress window and outside it
// (LoopPauseWatch), and the peak memory growth of the same import in a child process, also per
// row imported.
//
//   QT_QPA_PLATFORM=offscreen bench_csvimport [folder]        (default: a temporary folder)
//
// QUAVREL_BENCH_GAPS=1 prints every pause over 20 ms.

#include "catalog/progress_window.h"
#include "common/bench_catalog_grid.h"
#include "common/bench_fixtures.h"
#include "common/import_memory.h"
#include "common/loop_pause_watch.h"
#include "document/catalog_document.h"
#include "document/catalog_state.h"
#include "formats/catalog_columns.h"
#include "formats/csv_file.h"
#include "platform/dialogs.h"
#include "platform/scripted_dialogs.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "settings/options_window.h"
#include "shell/import_catalog_file.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// count lines after the header; a line holding "%d" twice is numbered: the row modulo 1,000, then
// the row ("Artist 17,Song 123").
bool writeLines(const QString &path, const QByteArray &header, const QByteArray &line, int count)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes = header;
    bytes.reserve(header.size() + (line.size() + 8) * qsizetype(count));
    const bool numbered = line.contains("%d");
    char text[80];
    for (int i = 0; i < count; ++i) {
        if (numbered) {
            const int n = std::snprintf(text, sizeof text, line.constData(), i % 1000, i);
            bytes.append(text, n);
        } else {
            bytes += line;
        }
    }
    return file.write(bytes) == bytes.size();
}

// The CSV export of a generated catalog of rows rows.
bool writeExport(const QString &path, int rows)
{
    StringGrid grid;
    BuildBenchCatalog(grid, rows);
    return bool(CsvFile::SaveToCSV(grid, path));
}

// A catalog of 20 items in the main window, named and saved.
void openCatalog(TfrmMain &window)
{
    StringGrid &sg = *window.sg->grid();
    sg.setRowCount(21);
    for (int r = 1; r <= 20; ++r) {
        sg.setCell(ColArtist, r, QStringLiteral("Artist %1").arg(r));
        sg.setCell(ColFileName, r, QStringLiteral("%1.mp3").arg(r));
        sg.setCell(ColFilePath, r, QStringLiteral("/music/"));
    }
    window.catalog->backupGrid();
    window.catalog->updateItemCount();
    CatalogFileName = QStringLiteral("/music/catalog.qv");
    CatalogSaved = true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--import-memory")
        return PrintImportMemory(QString::fromLocal8Bit(argv[2]));
    QTemporaryDir tmp(WorkFolderPattern(argc, argv, "bench_csvimport"));
    const QString folder = tmp.path();
    const struct {
        const char *name;
        const char *what;
        const char *header;
        const char *line;
        int count;
    } files[] = {
        {"taken.csv", "150,000 rows of \"a,b\"", "Artist,Title\n", "a,b\n", 150000},
        {"rows.csv", "1,000,000 rows of \"a,b\"", "Artist,Title\n", "a,b\n", 1000000},
        {"empty.csv", "1,000,000 empty lines", "", "\n", 1000000},
        {"songs.csv", "200,000 rows of \"Artist N,Song N\"", "Artist,Title\r\n", "Artist %d,Song %d\r\n", 200000},
        {"short.csv", "500,000 rows of \"Artist N,Song N\"", "Artist,Title\r\n", "Artist %d,Song %d\r\n", 500000},
        {"export.csv", "the export of a catalog of 100,000 rows", nullptr, nullptr, 100000},
    };

    frmOptions = new TfrmOptions;
    auto *window = new TfrmMain;
    frmMain = window;
    frmProgress = new TfrmProgress(window);
    window->resize(1200, 760);
    window->show();
    QApplication::processEvents();

    for (const auto &f : files) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(f.name);
        if (!(f.line ? writeLines(path, f.header, f.line, f.count) : writeExport(path, f.count))) {
            std::printf("writing %s failed\n", f.name);
            return 1;
        }
        openCatalog(*window);
        QApplication::processEvents();
        ScriptedDialogs dialogs;
        dialogs.expectMessage(QString(), Dialogs::Ok);
        LoopPauseWatch watch;
        bool imported = false;
        QElapsedTimer clock;
        double commandMs = 0;
        RunWatched(watch, [&] {
            clock.start();
            imported = ImportCatalogFile(path, false);
            commandMs = clock.nsecsElapsed() / 1e6;
        });
        const auto memory = MemoryOfChild("--import-memory", path);
        std::printf("%s (%s, %.1f MiB):\n", f.name, f.what, QFileInfo(path).size() / 1048576.0);
        if (imported) {
            std::printf("  imported: %d catalog rows\n", window->sg->grid()->rowCount());
        } else {
            const QString told = dialogs.shown().isEmpty() ? QStringLiteral("nothing told")
                                                           : dialogs.shown().constFirst().message.text;
            std::printf("  not imported (%d catalog rows kept): %s\n", window->sg->grid()->rowCount(),
                        qPrintable(told.simplified()));
        }
        std::printf("  command %.1f ms, %.1f ms until painted; longest pause %.1f ms inside the progress window, %.1f "
                    "ms outside\n",
                    commandMs, watch.elapsedMs(), watch.longestInsideMs(), watch.longestOutsideMs());
        std::printf("  peak memory growth +%.1f MiB, kept +%.1f MiB", memory.first / 1024.0, memory.second / 1024.0);
        if (const int rows = window->sg->grid()->rowCount() - 1; imported && rows > 0)
            std::printf(" (%.0f / %.0f bytes a row)", memory.first * 1024.0 / rows, memory.second * 1024.0 / rows);
        std::printf("\n");
    }
    delete frmProgress;
    frmMain = nullptr;
    delete window;
    delete frmOptions;
    frmOptions = nullptr;
    return 0;
}
