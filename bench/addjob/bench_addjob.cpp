// Job 6 (adding files to the catalog through the job runner, rows written into the catalog grid)
// over the realistic library (bench/common/realistic_library.h) and over a folder of 10,000 copies
// of the small fixtures (MP3, FLAC, Ogg Vorbis, MP4), against a bare single-threaded TagLib FileRef
// loop and the bare loop of ReadTagsByExtension over the same files, in the same run. Prints the
// median of several rounds of each, run in turn, and their ratios.
#include "catalog/job_runner.h"
#include "catalog/process_param.h"
#include "common/bench_fixtures.h"
#include "common/realistic_library.h"
#include "platform/string_grid.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "tags/ordered_tag_reader.h"
#include "tags/tag_io.h"
#include "tags/tag_library.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

qint64 g_sink = 0;

struct Figures {
    double tagLib = 0, bare = 0, job = 0, backup = 0;
};

Figures timeJob(StringGrid &sg, const QStringList &files, int rounds)
{
    JobRunner &runner = JobRunner::instance();
    auto tagLib = [&] {
        for (const QString &f : files)
            g_sink += PlainTagLibRead(f);
    };
    auto bare = [&] {
        for (const QString &f : files) {
            ReadTagsByExtension(f);
            g_sink += CurrentTags.Artist.size() + CurrentHeaderInfo.DurationSec;
        }
    };
    auto job = [&] {
        CatalogDocument::InitCatalogGrid(sg);
        StartProgressJob(QStringLiteral("Scanning Tags..."), QString(), ProgressJobCode::AddToCatalog);
        ProcessParam.FileList = files;
        ProcessParam.StartRow = 1;
        if (runner.runTick() != JobRunner::Outcome::Completed || sg.rowCount() != files.size() + 1)
            std::fprintf(stderr, "the job did not complete: %d rows\n", sg.rowCount());
        g_sink += sg.rowCount();
    };

    tagLib(); // warm the file cache and the library
    bare();
    const std::vector<double> ms = InterleavedMediansMs(rounds, {tagLib, bare, job});
    QElapsedTimer timer;
    timer.start();
    BackupGrid();
    const double backupMs = timer.nsecsElapsed() / 1e6;
    return {ms[0], ms[1], ms[2], backupMs};
}

void print(const char *what, qsizetype count, const Figures &f)
{
    std::printf("%s: %lld files\n", what, static_cast<long long>(count));
    std::printf("  bare TagLib FileRef loop, 1 thread: %8.1f ms\n", f.tagLib);
    std::printf("  bare ReadTagsByExtension loop:      %8.1f ms  (%.2f x TagLib)\n", f.bare, f.bare / f.tagLib);
    std::printf("  job 6 (%d reading threads):          %8.1f ms  (%.2f x TagLib, %.2f x the bare loop)\n",
                TagReadThreadCount(), f.job, f.job / f.tagLib, f.job / f.bare);
    std::printf("  renewing the full copy after:       %8.1f ms\n", f.backup);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = 10000;
    const int rounds = 5;
    TagLibraryInitialise();
    const std::vector<LibraryFile> library = MakeRealisticLibrary(RealisticLibraryFolder(argc, argv));
    if (library.empty())
        return 1;
    QStringList libraryFiles;
    for (const LibraryFile &f : library)
        libraryFiles << f.path;
    QTemporaryDir tmp(WorkFolderPattern(argc, argv, "addjob"));
    const QStringList files = CopyFixtureFiles(tmp, count);
    if (files.isEmpty())
        return 1;

    StringGrid sg, sgtmp;
    CatalogDocument::InitCatalogGrid(sg);
    CatalogDocument::InitCatalogGrid(sgtmp);
    BindCatalogDocument(&sg, &sgtmp);
    const Figures real = timeJob(sg, libraryFiles, rounds);
    const Figures small = timeJob(sg, files, rounds);
    std::printf("medians of %d rounds\n", rounds);
    print("realistic library", libraryFiles.size(), real);
    print("small fixtures (mp3, flac, ogg, m4a)", files.size(), small);
    std::printf("(sink %lld)\n", static_cast<long long>(g_sink));
    BindCatalogDocument(nullptr, nullptr);
    return 0;
}
