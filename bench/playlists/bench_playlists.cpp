// Times, on a generated 100,000-row catalog (median of five runs each), the export as M3U, PLS and
// WPL playlists (lines built, written as one file) beside saving the same catalog as a grid text
// file, and the import of that M3U with Skip Scanning into the catalog (read, resolved, rows written,
// the full copy renewed) beside loading the grid text file, in the same run.
//
//   bench_playlists [folder]
//
// The files are written into a temporary folder under the given folder (else the system's).

#include "common/bench_catalog_grid.h"
#include "common/bench_fixtures.h"

#include "formats/grid_text_file.h"
#include "platform/string_grid.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "views/export_run.h"
#include "views/playlist_import.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir dir(WorkFolderPattern(argc, argv, "playlists"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "no work folder\n");
        return 1;
    }
    StringGrid catalog;
    BuildBenchCatalog(catalog, 100000);
    const QString gridFile = dir.filePath(QStringLiteral("catalog.qv"));
    const double save = MedianMsOfRuns(5, [&] { return GridTextFile::SaveToFile(catalog, gridFile, true).ok; });
    std::printf("catalog of %d rows; grid text file save %8.1f ms (%.1f MiB)\n", catalog.rowCount() - 1, save,
                QFileInfo(gridFile).size() / 1048576.0);
    const struct {
        const char *name;
        int format;
    } formats[] = {{"M3U", 4}, {"PLS", 5}, {"WPL", 9}};
    for (const auto &f : formats) {
        const QString file = ExportFileName(dir.filePath(QStringLiteral("list")), f.format);
        const double ms = MedianMsOfRuns(5, [&] { return ExportGridToFile(catalog, file, f.format).ok; });
        std::printf("export %s %8.1f ms (%.1f MiB)   ratio to the save %.2f\n", f.name, ms,
                    QFileInfo(file).size() / 1048576.0, ms / save);
    }

    // The import of the M3U, beside loading the grid text file.
    StringGrid loaded;
    const double load = MedianMsOfRuns(5, [&] { return GridTextFile::LoadFromFile(loaded, gridFile).ok; });
    StringGrid sg, sgtmp;
    CatalogDocument::InitCatalogGrid(sg);
    BindCatalogDocument(&sg, &sgtmp);
    const QString m3u = ExportFileName(dir.filePath(QStringLiteral("list")), 4);
    const double import = MedianMsOfRuns(5, [&] {
        return ImportPlaylistIntoCatalog(*TheCatalog(), m3u, PlaylistImportMode::SkipScanning, false, {}, {}).kind
               == PlaylistImportResult::Imported;
    });
    std::printf("grid text file load %8.1f ms; M3U import, Skip Scanning %8.1f ms (%d rows)   ratio to the load %.2f\n",
                load, import, sg.rowCount() - 1, import / load);
    BindCatalogDocument(nullptr, nullptr);
    return 0;
}
