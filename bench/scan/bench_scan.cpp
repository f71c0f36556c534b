// Times a New Catalog scan (the window's Scan: folder walk, file collection, tag reading on the
// worker threads, one catalog row per file, status texts and message pumps at the scan's random
// interval, then the end of the scan) over the realistic library (bench/common/realistic_library.h),
// against a bare single-threaded TagLib FileRef loop and a bare loop of ReadTagsByExtension over the
// same files; then the same over a tree of 10,000 copies of the small fixtures in 100 folders, and
// over a tree of 2,000 damaged files that the tag library reads only in part (MP3 files with frames
// of no size before the others, FLAC files whose STREAMINFO block declares too short a size), which
// our own readers read on.
// Best of five runs each, alternating which goes first. Run it under `taskset -c 0,1` for two cores.
//
//   bench_scan [work folder]        (default: a temporary folder; the library is kept there)

#include "catalog/new_catalog_window.h"
#include "catalog/folder_scan.h"
#include "common/bench_fixtures.h"
#include "common/realistic_library.h"
#include "platform/string_grid.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_state.h"
#include "tags/ordered_tag_reader.h"
#include "tags/tag_io.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>
#include <QThread>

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

// A 2.3 frame.
QByteArray frame(const char *id, const QByteArray &data)
{
    const quint32 n = quint32(data.size());
    return QByteArray(id, 4) + char(n >> 24) + char(n >> 16) + char(n >> 8) + char(n) + QByteArray(2, '\0') + data;
}

QByteArray text(const char *s)
{
    return QByteArray(1, '\0') + QByteArray(s);
}

// An MP3 fixture behind a 2.3 tag whose first frames have no size, and tagged.flac with its
// STREAMINFO size declared as 18 instead of 34.
QByteArray damagedBytes(int n)
{
    const QString dir = QStringLiteral(QUAVREL_SOURCE_DIR "/tests/fixtures/audio/");
    const auto read = [&dir](const char *name) {
        QFile f(dir + QLatin1String(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    if (n % 2 == 1) {
        QByteArray b = read("tagged.flac");
        if (b.size() > 8)
            b[7] = char(18);
        return b;
    }
    const QByteArray body = frame("TENC", {}) + frame("TIT2", text("Damaged Title")) + frame("WXXX", {})
                            + frame("TPE1", text("Damaged Artist")) + frame("TCOP", {})
                            + frame("TALB", text("Damaged Album")) + frame("TRCK", text("7"));
    const quint32 size = quint32(body.size() + 256);
    QByteArray tag = QByteArray("ID3\x03\0\0", 6);
    for (int shift : {21, 14, 7, 0})
        tag += char((size >> shift) & 0x7F);
    return tag + body + QByteArray(256, '\0') + read("plain.mp3");
}

QStringList makeDamagedTree(const QString &root)
{
    QStringList files;
    for (int f = 0, n = 0; f < 20; ++f) {
        const QString folder = root + QStringLiteral("Damaged %1/").arg(f, 2, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        for (int i = 0; i < kFilesPerFolder; ++i, ++n) {
            const QString path = folder
                                 + QStringLiteral("%1.%2")
                                       .arg(i, 3, 10, QLatin1Char('0'))
                                       .arg(n % 2 ? QStringLiteral("flac") : QStringLiteral("mp3"));
            QFile out(path);
            if (!out.exists() && out.open(QIODevice::WriteOnly))
                out.write(damagedBytes(n));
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

qint64 g_sink = 0;

// The plain TagLib loop: generic fields and stream values, one thread.
double timeTagLib(const QStringList &files)
{
    QElapsedTimer t;
    t.start();
    for (const QString &f : files)
        g_sink += PlainTagLibRead(f);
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

struct Figures {
    double tagLib = 1e18, bare = 1e18, scan = 1e18;
    int rows = 0;
};

// Best of five runs of each over the files under root, alternating the order.
Figures timeAll(TfrmNewCatalog &w, const QString &root, const QStringList &files)
{
    Figures f;
    timeTagLib(files); // warm the page cache once
    timeBare(files);
    for (int run = 0; run < 5; ++run) {
        if (run % 2 == 0) {
            f.tagLib = std::min(f.tagLib, timeTagLib(files));
            f.bare = std::min(f.bare, timeBare(files));
            f.scan = std::min(f.scan, timeScan(w, root, f.rows));
        } else {
            f.scan = std::min(f.scan, timeScan(w, root, f.rows));
            f.bare = std::min(f.bare, timeBare(files));
            f.tagLib = std::min(f.tagLib, timeTagLib(files));
        }
    }
    return f;
}

void print(const char *what, const Figures &f, qsizetype files)
{
    std::printf("%s: %lld files\n", what, static_cast<long long>(files));
    std::printf("  bare TagLib FileRef loop, 1 thread:    %8.1f ms\n", f.tagLib);
    std::printf("  bare ReadTagsByExtension loop:         %8.1f ms  (%.2f x TagLib)\n", f.bare, f.bare / f.tagLib);
    std::printf("  New Catalog scan (%d reading threads): %8.1f ms  (%.2f x TagLib, %.2f x bare loop; %d rows)\n",
                TagReadThreadCount(), f.scan, f.scan / f.tagLib, f.scan / f.bare, f.rows);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString work = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path()).absolutePath();
    FormatFlags.fill(true);

    StringGrid sg, sgtmp;
    CatalogDocument::InitCatalogGrid(sg);
    CatalogDocument::InitCatalogGrid(sgtmp);
    BindCatalogDocument(&sg, &sgtmp);
    TfrmNewCatalog w;
    w.show();
    QApplication::processEvents();

    // The realistic library: the scan lists its files album by album; the loops read them in that order.
    const std::vector<LibraryFile> library = MakeRealisticLibrary(work + QStringLiteral("/quavrel-realistic-library"));
    if (library.empty())
        return 1;
    const QString libraryRoot = work + QStringLiteral("/quavrel-realistic-library/music/");
    QStringList libraryFiles;
    CollectAudioFiles(RealisticLibraryAlbums(library), libraryFiles);
    const Figures real = timeAll(w, libraryRoot, libraryFiles);

    // The small fixtures.
    const QString root = work + QStringLiteral("/scan-fixtures/");
    QStringList files = makeTree(root);
    QStringList folders;
    for (int f = 0; f < kFolders; ++f)
        folders << root + QStringLiteral("Artist %1/Album/").arg(f, 3, 10, QLatin1Char('0'));
    files.clear();
    CollectAudioFiles(folders, files);
    const Figures small = timeAll(w, root, files);

    // Damaged tags, read on by our own readers.
    const QString damagedRoot = work + QStringLiteral("/scan-damaged/");
    makeDamagedTree(damagedRoot);
    QStringList damagedFolders;
    for (int f = 0; f < 20; ++f)
        damagedFolders << damagedRoot + QStringLiteral("Damaged %1/").arg(f, 2, 10, QLatin1Char('0'));
    QStringList damagedFiles;
    CollectAudioFiles(damagedFolders, damagedFiles);
    const Figures damaged = timeAll(w, damagedRoot, damagedFiles);
    int titled = 0;
    for (int r = 1; r < TheCatalog()->sg().rowCount(); ++r)
        titled += TheCatalog()->sg().isCellEmpty(1, r) ? 0 : 1;

    std::printf("best of 5 runs, %d cores usable\n", QThread::idealThreadCount());
    print("realistic library", real, libraryFiles.size());
    print("small fixtures in 100 folders", small, files.size());
    print("damaged tags in 20 folders", damaged, damagedFiles.size());
    std::printf("  (%d of its rows show a title)\n", titled);
    std::printf("(checksum %lld)\n", static_cast<long long>(g_sink));
    BindCatalogDocument(nullptr, nullptr);
    return 0;
}
