// Job 6 (adding files to the catalog through the job runner, rows written into the catalog grid)
// over a generated folder of 10,000 audio files (MP3, FLAC, Ogg Vorbis, MP4), against the bare
// loop of ReadTagsByExtension over the same files, in the same run. Prints the median of several
// rounds of each, run alternately, and their ratio.
#include "catalog/job_runner.h"
#include "catalog/process_param.h"
#include "common/bench_fixtures.h"
#include "platform/string_grid.h"
#include "shell/catalog_commands.h"
#include "shell/catalog_document.h"
#include "tags/tag_io.h"
#include "tags/tag_library.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = 10000;
    const int rounds = 5;
    QTemporaryDir tmp(WorkFolderPattern(argc, argv, "addjob"));
    const QStringList files = CopyFixtureFiles(tmp, count);
    if (files.isEmpty())
        return 1;
    TagLibraryInitialise();

    StringGrid sg, sgtmp;
    CatalogDocument::InitCatalogGrid(sg);
    CatalogDocument::InitCatalogGrid(sgtmp);
    BindCatalogDocument(&sg, &sgtmp);
    JobRunner &runner = JobRunner::instance();

    qint64 sink = 0;
    auto bare = [&] {
        for (const QString &f : files) {
            ReadTagsByExtension(f);
            sink += CurrentTags.Artist.size() + CurrentHeaderInfo.DurationSec;
        }
    };
    auto job = [&] {
        CatalogDocument::InitCatalogGrid(sg);
        StartProgressJob(QStringLiteral("Scanning Tags..."), QString(), ProgressJobCode::AddToCatalog);
        ProcessParam.FileList = files;
        ProcessParam.StartRow = 1;
        if (runner.runTick() != JobRunner::Outcome::Completed || sg.rowCount() != count + 1)
            std::fprintf(stderr, "the job did not complete: %d rows\n", sg.rowCount());
        sink += sg.rowCount();
    };

    bare();   // warm the file cache and the library
    std::vector<double> bareMs, jobMs;
    QElapsedTimer timer;
    for (int r = 0; r < rounds; ++r) {
        timer.start();
        bare();
        bareMs.push_back(timer.nsecsElapsed() / 1e6);
        timer.start();
        job();
        jobMs.push_back(timer.nsecsElapsed() / 1e6);
    }
    timer.start();
    BackupGrid();
    const double backupMs = timer.nsecsElapsed() / 1e6;

    const double b = Median(bareMs), j = Median(jobMs);
    std::printf("files: %d (mp3, flac, ogg, m4a), rounds: %d, medians\n", count, rounds);
    std::printf("bare ReadTagsByExtension loop: %8.1f ms\n", b);
    std::printf("job 6 through the runner:      %8.1f ms  (%.2f x the bare loop)\n", j, j / b);
    std::printf("renewing the full copy after:  %8.1f ms\n", backupMs);
    std::printf("(sink %lld)\n", static_cast<long long>(sink));
    BindCatalogDocument(nullptr, nullptr);
    return 0;
}
