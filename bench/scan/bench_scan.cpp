// Times a New Catalog scan (the window's Scan: folder walk, file collection, tag reading, one
// catalog row per file, status texts and message pumps at the scan's random interval, then the end
// of the scan) over a generated tree of 10,000 audio files in 100 folders, against a bare loop of
// ReadTagsByExtension over the same files. The files are copies of the committed audio fixtures.
// Best of five runs each, alternating which goes first.
//
//   bench_scan [work folder]        (default: a temporary folder)

#include "catalog/new_catalog_window.h"
#include "catalog/folder_scan.h"
#include "platform/string_grid.h"
#include "shell/catalog_commands.h"
#include "shell/catalog_document.h"
#include "shell/catalog_state.h"
#include "tags/tag_io.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 100;

QStringList makeTree(const QString &root)
{
    const QDir fixtures(QStringLiteral(QUAVREL_SOURCE_DIR "/tests/fixtures/audio"));
    QStringList sources;
    for (const QFileInfo &fi : fixtures.entryInfoList(QDir::Files, QDir::Name)) {
        if (fi.size() > 0 && IsAudioFileExt(fi.fileName()))
            sources << fi.filePath();
    }
    if (sources.isEmpty()) {
        std::fprintf(stderr, "no fixtures in %s\n", qPrintable(fixtures.path()));
        std::exit(1);
    }
    QStringList files;
    int n = 0;
    for (int f = 0; f < kFolders; ++f) {
        const QString folder = root + QStringLiteral("Artist %1/Album/").arg(f, 3, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        for (int i = 0; i < kFilesPerFolder; ++i, ++n) {
            const QFileInfo src(sources.at(n % sources.size()));
            const QString path = folder + QStringLiteral("%1 %2").arg(i, 3, 10, QLatin1Char('0')).arg(src.fileName());
            if (!QFile::exists(path))
                QFile::copy(src.filePath(), path);
            files << path;
        }
    }
    return files;
}

double timeBare(const QStringList &files)
{
    QElapsedTimer t;
    t.start();
    for (const QString &f : files)
        ReadTagsByExtension(f);
    return t.nsecsElapsed() / 1e6;
}

double timeScan(TfrmNewCatalog &w, const QString &root, int &rows)
{
    CatalogSaved = true;
    w.lvDirList->clear();
    w.AddFolderToList(root);
    QElapsedTimer t;
    t.start();
    w.btnScanClick();
    w.TimerCompleteTimer();
    const double ms = t.nsecsElapsed() / 1e6;
    rows = TheCatalog()->sg().rowCount() - 1;
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString root = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path()).absolutePath() + QLatin1Char('/');
    QElapsedTimer gen;
    gen.start();
    QStringList files = makeTree(root);
    std::printf("tree: %lld files in %d folders under %s (made in %.0f ms)\n", static_cast<long long>(files.size()),
                kFolders, qPrintable(root), gen.nsecsElapsed() / 1e6);

    // The scan lists the files sorted per folder; the bare loop reads them in the same order.
    FormatFlags.fill(true);
    QStringList folders;
    for (int f = 0; f < kFolders; ++f)
        folders << root + QStringLiteral("Artist %1/Album/").arg(f, 3, 10, QLatin1Char('0'));
    files.clear();
    CollectAudioFiles(folders, files);

    StringGrid sg, sgtmp;
    CatalogDocument::InitCatalogGrid(sg);
    CatalogDocument::InitCatalogGrid(sgtmp);
    BindCatalogDocument(&sg, &sgtmp);
    TfrmNewCatalog w;
    w.show();
    QApplication::processEvents();

    double bare = 1e18, scan = 1e18;
    int rows = 0;
    timeBare(files);   // warm the page cache once
    for (int run = 0; run < 5; ++run) {
        if (run % 2 == 0) {
            bare = std::min(bare, timeBare(files));
            scan = std::min(scan, timeScan(w, root, rows));
        } else {
            scan = std::min(scan, timeScan(w, root, rows));
            bare = std::min(bare, timeBare(files));
        }
    }
    std::printf("bare ReadTagsByExtension loop: %8.1f ms  (%lld files)\n", bare, static_cast<long long>(files.size()));
    std::printf("New Catalog scan:              %8.1f ms  (%d rows)\n", scan, rows);
    std::printf("ratio scan / bare:             %8.2f\n", scan / bare);
    BindCatalogDocument(nullptr, nullptr);
    return 0;
}
