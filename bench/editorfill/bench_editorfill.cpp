// Job 10 (files loaded into the tag editor through the job runner, both grids filled, colours,
// panels and status bar renewed at the end) over a generated folder of 10,000 audio files (MP3,
// FLAC, Ogg Vorbis, MP4), against the bare loop of the editor's reads of the same files (ID3v2 then
// ID3v1 for MP3 files), in the same run. Prints the median of several alternating rounds of each.
#include "catalog/job_runner.h"
#include "catalog/process_param.h"
#include "common/bench_fixtures.h"
#include "platform/string_grid.h"
#include "shell/program_jobs.h"
#include "tageditor/editor_rows.h"
#include "tageditor/tag_editor_window.h"
#include "tags/tag_io.h"
#include "tags/tag_library.h"

#include <QApplication>
#include <QFileInfo>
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
    QTemporaryDir tmp(WorkFolderPattern(argc, argv, "editorfill"));
    const QStringList files = CopyFixtureFiles(tmp, count);
    if (files.isEmpty())
        return 1;
    TagLibraryInitialise();
    RegisterProgramJobs();
    frmTagEdit = new TfrmTagEdit;
    JobRunner &runner = JobRunner::instance();

    qint64 sink = 0;
    auto bare = [&] {
        for (const QString &f : files) {
            const QString ext = QLatin1Char('.') + QFileInfo(f).suffix().toLower();
            ClearTagRecord();
            ReadTagsForEditor(f, ext, 2);
            sink += CurrentTags.Artist.size();
            if (ext == QLatin1String(".mp3")) {
                ClearTagRecord();
                ReadTagsForEditor(f, ext, 1);
                sink += CurrentTags.Title.size();
            }
        }
    };
    auto job = [&] {
        ResetToEmptyEditor(frmTagEdit->v1Grid(), frmTagEdit->mainGrid());
        StartProgressJob(QStringLiteral("Scanning Tags..."), QString(), ProgressJobCode::LoadTagEditor, 3);
        ProcessParam.FileList = files;
        if (runner.runTick() != JobRunner::Outcome::Completed || frmTagEdit->mainGrid().rowCount() != count + 1)
            std::fprintf(stderr, "the job did not complete: %d rows\n", frmTagEdit->mainGrid().rowCount());
        sink += frmTagEdit->mainGrid().rowCount();
    };

    bare(); // warm the file cache and the library
    const std::vector<double> ms = InterleavedMediansMs(rounds, {bare, job});
    const double b = ms[0], j = ms[1];
    std::printf("files: %d (mp3, flac, ogg, m4a), rounds: %d, medians\n", count, rounds);
    std::printf("bare editor reads (two per MP3 file): %8.1f ms\n", b);
    std::printf("job 10 into an empty editor:          %8.1f ms  (%.2f x the bare reads)\n", j, j / b);
    std::printf("(sink %lld)\n", static_cast<long long>(sink));
    delete frmTagEdit;
    return 0;
}
