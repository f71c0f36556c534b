// Job 4 (the file name to tag window's grids written into their files through the job runner) over
// 2,000 generated files (MP3, FLAC, Ogg Vorbis, MP4), against a bare loop that calls the same
// writers with the same values on a second copy of the same files, in the same run. Every round
// writes new titles, so every file is really rewritten. Prints the medians.
#include "catalog/job_runner.h"
#include "catalog/process_param.h"
#include "common/bench_fixtures.h"
#include "nametools/filename_to_tag_jobs.h"
#include "nametools/filename_to_tag_window.h"
#include "platform/scripted_dialogs.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "tageditor/tag_editor_save_job.h"
#include "tags/audio_format.h"
#include "tags/mp3_tag_writer.h"
#include "tags/tag_io.h"
#include "tags/tag_library.h"
#include "platform/file_extension.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = 2000;
    const int rounds = 5;
    QTemporaryDir tmp(WorkFolderPattern(argc, argv, "fnametag"));
    const QStringList files = CopyFixtureFiles(tmp, count);
    if (files.isEmpty())
        return 1;
    const QStringList bareFiles = CopyFilesToSubfolder(tmp, QStringLiteral("bare"), files);
    if (bareFiles.isEmpty())
        return 1;
    TagLibraryInitialise();
    // A failure message of the job is recorded, never shown.
    ScriptedDialogs dialogs([](const QString &) {});
    Dialogs::setResponder(&dialogs);
    frmFNameTag = new TfrmFNameTag;
    TfrmFNameTag &w = *frmFNameTag;
    JobRunner &runner = JobRunner::instance();
    RunAddToFileNameToTag(runner, w.v1(), w.v2(), files, {true, true});
    StringGrid &sg1 = w.v1();
    StringGrid &sg2 = w.v2();
    if (sg1.rowCount() != count + 1) {
        std::fprintf(stderr, "the window holds %d rows\n", sg1.rowCount() - 1);
        return 1;
    }
    w.mRefreshInCatalog->setChecked(false);
    w.mDelSpacesAuto->setChecked(false);

    const auto setTitles = [&](int round) {
        for (int r = 1; r <= count; ++r) {
            sg2.setCell(FNameCol::V2First + 1, r, QStringLiteral("Title %1 of round %2").arg(r).arg(round));
            sg1.setCell(FNameCol::V1First + 1, r, QStringLiteral("V1 %1 r%2").arg(r).arg(round));
        }
    };
    const Mp3Fields v2Fields {Mp3Field::Artist,     Mp3Field::Title,     Mp3Field::Album,   Mp3Field::Year,
                              Mp3Field::Track,      Mp3Field::Genre,     Mp3Field::Comment, Mp3Field::Composer,
                              Mp3Field::OrigArtist, Mp3Field::Copyright, Mp3Field::URL,     Mp3Field::EncodedBy};
    // The bare loop: the writers job 4 calls, with the values it passes, on the second copies.
    const auto bare = [&] {
        for (int r = 1; r <= count; ++r) {
            const QString file = bareFiles.at(r - 1);
            const QString ext = LowerExtension(file);
            StructTags v2;
            QString *f2[] = {&v2.Artist,  &v2.Title,    &v2.Album,      &v2.Year,      &v2.Track, &v2.Genre,
                             &v2.Comment, &v2.Composer, &v2.OrigArtist, &v2.Copyright, &v2.URL,   &v2.EncodedBy};
            for (int c = 0; c < 12; ++c)
                *f2[c] = sg2.cell(FNameCol::V2First + c, r);
            TagWriteResult ok;
            if (ext == QLatin1String(".mp3")) {
                // Both ID3 tags in one replacement of the file, as the job writes them.
                StructTags v1;
                QString *f1[] = {&v1.Artist, &v1.Title, &v1.Album, &v1.Year, &v1.Track, &v1.Genre, &v1.Comment};
                for (int c = 0; c < 7; ++c)
                    *f1[c] = sg1.cell(FNameCol::V1First + c, r);
                ok = WriteTagsMp3Both(file, v2, v2Fields, v1, EditorV1Fields());
            } else {
                ClearTagRecord();
                ReadTagsAsStored(file, ext, 0);
                QString *t[] = {&CurrentTags.Artist,    &CurrentTags.Title,    &CurrentTags.Album,
                                &CurrentTags.Year,      &CurrentTags.Track,    &CurrentTags.Genre,
                                &CurrentTags.Comment,   &CurrentTags.Composer, &CurrentTags.OrigArtist,
                                &CurrentTags.Copyright, &CurrentTags.URL,      &CurrentTags.EncodedBy};
                for (int c = 0; c < 12; ++c)
                    *t[c] = *f2[c];
                CurrentTags.Rating = QStringLiteral("-1");
                ok = WriteTagsByExtension(file, 2, 0);
            }
            if (!ok.ok) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(file), qPrintable(ok.error));
                return false;
            }
        }
        return true;
    };
    const auto job = [&] {
        StartProgressJob(QStringLiteral("Saving Tags..."), QString(), ProgressJobCode::ApplyFileNameTags, 0);
        return runner.runTick() == JobRunner::Outcome::Completed && dialogs.shown().isEmpty();
    };

    setTitles(0);
    bare(); // warm the file cache and the library
    // Each round sets new titles first (a few milliseconds beside seconds of writing), so every
    // file is really rewritten by both.
    int round = 0;
    const std::vector<double> ms = InterleavedMediansMs(rounds, {[&] {
                                                                     setTitles(++round);
                                                                     if (!bare()) {
                                                                         std::fprintf(stderr, "a bare write failed\n");
                                                                         std::exit(1);
                                                                     }
                                                                 },
                                                                 [&] {
                                                                     if (!job()) {
                                                                         std::fprintf(stderr,
                                                                                      "job 4 did not complete\n");
                                                                         std::exit(1);
                                                                     }
                                                                 }});
    const double b = ms[0], j = ms[1];
    std::printf("files: %d (mp3, flac, ogg, m4a), rounds: %d, medians\n", count, rounds);
    std::printf("the writers called directly: %8.1f ms\n", b);
    std::printf("job 4 through the runner:    %8.1f ms  (%.2f x the direct writes)\n", j, j / b);
    delete frmFNameTag;
    frmFNameTag = nullptr;
    Dialogs::setResponder(nullptr);
    return 0;
}
