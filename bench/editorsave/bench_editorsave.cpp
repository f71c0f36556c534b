// Job 5 (the tag editor's selected rows written into their files by kind,
// through the job runner) over 2,000 generated files (MP3 with both ID3 tags,
// FLAC, Ogg Vorbis, MP4), against a bare loop that calls the same writers with
// the same values on a second copy of the same files, in the same run. Every
// round writes a new title, so every file is really rewritten. Prints the
// medians.
#include "catalog/job_runner.h"
#include "catalog/process_param.h"
#include "common/bench_fixtures.h"
#include "platform/scripted_dialogs.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "tageditor/tag_editor_columns.h"
#include "tageditor/tag_editor_save_job.h"
#include "tageditor/tag_editor_window.h"
#include "tags/tag_io.h"
#include "tags/tag_library.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTabBar>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = 2000;
    const int rounds = 5;
    QTemporaryDir tmp(WorkFolderPattern(argc, argv, "editorsave"));
    const QStringList files = CopyFixtureFiles(tmp, count);
    if (files.isEmpty())
        return 1;
    // The bare loop's copies, in a folder of their own.
    const QStringList bareFiles = CopyFilesToSubfolder(tmp, QStringLiteral("bare"), files);
    if (bareFiles.isEmpty())
        return 1;
    TagLibraryInitialise();
    // A failure message of the job is recorded, never shown.
    ScriptedDialogs dialogs([](const QString &) {});
    Dialogs::setResponder(&dialogs);
    frmTagEdit = new TfrmTagEdit;
    TfrmTagEdit &w = *frmTagEdit;
    JobRunner &runner = JobRunner::instance();
    RunFillTagEditor(runner, w, PlainEntries(files), EditorListedPaths(w.mainGrid()));
    StringGrid &v1 = w.v1Grid();
    StringGrid &main = w.mainGrid();
    if (main.rowCount() != count + 1) {
        std::fprintf(stderr, "the editor holds %d rows\n", main.rowCount() - 1);
        return 1;
    }
    w.mRefreshInCatalog->setChecked(false);
    w.AdvTabSet->setCurrentIndex(1);

    const auto setTitles = [&](int round) {
        for (int r = 1; r <= count; ++r) {
            main.setCell(EditCol::Title, r, QStringLiteral("Title %1 of round %2").arg(r).arg(round));
            v1.setCell(V1Col::Title, r, QStringLiteral("V1 %1 r%2").arg(r).arg(round));
        }
    };
    // The bare loop: the writers job 5 calls, with the values it passes, on the
    // second copies.
    EditorSaveOptions options;
    options.refreshInCatalog = false;
    const auto bare = [&] {
        for (int r = 1; r <= count; ++r) {
            const QString kind = main.cell(EditCol::TagsVersion, r);
            const QString file = bareFiles.at(r - 1);
            bool ok = true;
            if (kind == QLatin1String("ID3v1, ID3v2")) {
                StructTags values;
                QString *fields[] = {
                    &values.Artist, &values.Title,     &values.Album,    &values.Year,       &values.Track,
                    &values.Genre,  &values.Comment,   &values.Composer, &values.OrigArtist, &values.Copyright,
                    &values.URL,    &values.EncodedBy, &values.Lyrics,   &values.Pictures,   &values.PictureComments};
                for (int c = 0; c <= EditCol::ImageComment; ++c)
                    *fields[c] = main.cell(c, r);
                Mp3Fields v2 = Mp3Fields::Standard();
                v2.add(Mp3Field::Pictures);
                v2.add(Mp3Field::PictureComments);
                ok = WriteTagsMp3(file, 2, 0, values, v2).ok
                     && WriteTagsMp3(file, 1, 0, EditorV1Values(v1, r), EditorV1Fields()).ok;
            } else {
                ClearTagRecord();
                QString *fields[] = {&CurrentTags.Artist,    &CurrentTags.Title,    &CurrentTags.Album,
                                     &CurrentTags.Year,      &CurrentTags.Track,    &CurrentTags.Genre,
                                     &CurrentTags.Comment,   &CurrentTags.Composer, &CurrentTags.OrigArtist,
                                     &CurrentTags.Copyright, &CurrentTags.URL,      &CurrentTags.EncodedBy,
                                     &CurrentTags.Lyrics};
                for (int c = 0; c <= EditCol::Lyrics; ++c)
                    *fields[c] = main.cell(c, r);
                CurrentTags.Rating = QStringLiteral("-1");
                ok = WriteTagsByExtension(file, 0, 0).ok;
            }
            if (!ok)
                return false;
        }
        return true;
    };
    const auto job = [&] {
        w.sg->selectRect(QRect(QPoint(0, 1), QPoint(EditCol::FilePath, count)));
        StartProgressJob(QStringLiteral("Saving Tags..."), QString(), ProgressJobCode::SaveEditorTags, 0);
        return runner.runTick() == JobRunner::Outcome::Completed && dialogs.shown().isEmpty();
    };

    setTitles(0);
    bare(); // warm the file cache and the library
    std::vector<double> bareMs, jobMs;
    QElapsedTimer timer;
    for (int r = 1; r <= rounds; ++r) {
        setTitles(r);
        timer.start();
        if (!bare()) {
            std::fprintf(stderr, "a bare write failed\n");
            return 1;
        }
        bareMs.push_back(timer.nsecsElapsed() / 1e6);
        timer.start();
        if (!job()) {
            std::fprintf(stderr, "job 5 did not complete\n");
            return 1;
        }
        jobMs.push_back(timer.nsecsElapsed() / 1e6);
    }
    const double b = Median(bareMs), j = Median(jobMs);
    std::printf("files: %d (mp3, flac, ogg, m4a), rounds: %d, medians\n", count, rounds);
    std::printf("the writers called directly: %8.1f ms\n", b);
    std::printf("job 5 through the runner:    %8.1f ms  (%.2f x the direct writes)\n", j, j / b);
    delete frmTagEdit;
    Dialogs::setResponder(nullptr);
    return 0;
}
