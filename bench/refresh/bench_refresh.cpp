// Times the catalog refresh (all options) in one run, each measure beside its baseline in
// interleaved rounds (median of each):
//   - a generated 20,000-row catalog (200 folders of 100 files) whose files are all unchanged, beside
//     a plain loop that stats each file and makes its time text with the same function;
//   - a search pass that adds 1,000 new audio files (MP3, FLAC and Ogg Vorbis copies) in 100 new
//     folders (the catalog is put back between runs, untimed), beside a loop that reads the same
//     files' tags with ReadTagsByExtension.
//
//   bench_refresh [work folder [picture folder]]
//
// With a picture folder it also leaves there the Update Catalog window before, during and after a
// run (refresh_before.png, refresh_during.png, refresh_after.png).

#include "common/bench_fixtures.h"

#include "catalog/catalog_refresh.h"
#include "catalog/refresh_window.h"
#include "platform/scripted_dialogs.h"
#include "platform/string_grid.h"
#include "document/add_file_row.h"
#include "formats/catalog_columns.h"
#include "document/catalog_document.h"
#include "document/catalog_state.h"
#include "formats/exact_file_date.h"
#include "tags/tag_io.h"
#include "tags/tag_records.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr int kFolders = 200, kFilesPerFolder = 100, kNewFolders = 100, kNewPerFolder = 10;
constexpr qint64 kTime = 1700000000;
constexpr int kRounds = 9;

class QuietUi : public RefreshUi {
public:
    void setStatus(const QString &) override {}
    void setBar(int) override {}
    void pump() override {}
    bool stopRequested() const override { return false; }
    bool confirmRemoval(const QString &) override { return false; }
};

void setTime(const QString &path)
{
    timespec t[2];
    t[0].tv_sec = t[1].tv_sec = time_t(kTime);
    t[0].tv_nsec = t[1].tv_nsec = 0;
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), t, 0);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir work(WorkFolderPattern(argc, argv, "refresh"));
    const QString root = work.path() + QStringLiteral("/music/");

    // The catalog's files: empty files (the unchanged run reads no tags), one row each.
    StringGrid sg, sgtmp;
    CatalogDocument::InitCatalogGrid(sg);
    CatalogDocument::InitCatalogGrid(sgtmp);
    CatalogDocument doc(sg, sgtmp);
    sg.setRowCount(1 + kFolders * kFilesPerFolder);
    QStringList paths;
    int row = 1;
    for (int f = 0; f < kFolders; ++f) {
        const QString folder = root + QStringLiteral("artist %1/album/").arg(f, 3, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        for (int i = 0; i < kFilesPerFolder; ++i, ++row) {
            const QString name = QStringLiteral("%1 track.mp3").arg(i, 2, 10, QLatin1Char('0'));
            QFile(folder + name).open(QIODevice::WriteOnly);
            setTime(folder + name);
            paths << folder + name;
            sg.setCell(ColFileName, row, name);
            sg.setCell(ColFilePath, row, folder);
            sg.setCell(ColTitle, row, name);
            sg.setCell(ColFileDate, row, FileDateTextOf(folder + name));
        }
    }
    sg.setCell(ColFileDate, 0, root);
    sg.setCell(ColEditedMark, 0, QStringLiteral("+"));
    doc.backupGrid();
    StringGrid saved;
    saved.copyCellsFrom(sg, FullCopyColumnCount);
    std::printf("catalog of %d rows in %d folders\n", int(paths.size()), kFolders);

    QuietUi ui;
    RefreshCounts counts;
    const auto unchangedRun = CheckedRun("unchanged refresh", [&] {
        CatalogRefresh refresh(doc, ui);
        counts = refresh.run(RefreshOptions());
        return counts == RefreshCounts();
    });
    const auto plainRun = CheckedRun("stat + time text loop", [&] {
        int n = 0;
        for (const QString &p : paths) {
            struct stat st;
            if (::stat(QFile::encodeName(p).constData(), &st) == 0 && !ExactFileDateText(st.st_mtime).isEmpty())
                ++n;
        }
        return n == paths.size();
    });
    const std::vector<double> first = InterleavedMediansMs(kRounds, {unchangedRun, plainRun});
    std::printf("unchanged catalog, all options:  refresh %8.1f ms   stat + time text %8.1f ms   ratio %.2f\n",
                first[0], first[1], first[0] / first[1]);

    // 1,000 new audio files in 100 new folders, of the types the search takes.
    QTemporaryDir fixtures(WorkFolderPattern(argc, argv, "refresh-fixtures"));
    const QStringList sources = CopyFixtureFiles(fixtures, 3);
    if (sources.size() != 3)
        return 1;
    QStringList fresh;
    for (int f = 0; f < kNewFolders; ++f) {
        const QString folder = root + QStringLiteral("new %1/").arg(f, 3, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        for (int i = 0; i < kNewPerFolder; ++i) {
            const QString src = sources[(f + i) % sources.size()];
            const QString dst = folder + QStringLiteral("n%1").arg(i) + src.mid(src.lastIndexOf(u'.'));
            QFile::copy(src, dst);
            fresh << dst;
        }
    }
    for (const QString &p : fresh)
        if (!CatalogRefresh::searchExtensions().contains(p.mid(p.lastIndexOf(u'.')).toLower()))
            return 1;
    const auto putBack = [&] {
        sg.copyCellsFrom(saved, FullCopyColumnCount);
        doc.backupGrid();
    };
    const auto searchRun = CheckedRun("refresh with a search pass", [&] {
        CatalogRefresh refresh(doc, ui);
        counts = refresh.run(RefreshOptions());
        return counts.added == fresh.size() && counts.deleted == 0 && counts.updated == 0;
    });
    const auto readsRun = CheckedRun("tag reads", [&] {
        for (const QString &p : fresh)
            ReadTagsByExtension(p);
        return true;
    });
    RefreshOptions searchOnly;
    searchOnly.update = searchOnly.remove = false;
    const auto searchOnlyRun = CheckedRun("refresh with the search alone", [&] {
        CatalogRefresh refresh(doc, ui);
        counts = refresh.run(searchOnly);
        return counts.added == fresh.size() && counts.deleted == 0 && counts.updated == 0;
    });
    const std::vector<double> second = InterleavedMediansMs(kRounds,
                                                            {putBack, searchOnlyRun, readsRun, putBack, searchRun});
    std::printf("search pass adding %d files:    refresh %8.1f ms   tag reads alone  %8.1f ms   ratio %.2f\n",
                int(fresh.size()), second[1], second[2], second[1] / second[2]);
    std::printf("  the same with all options:    refresh %8.1f ms                              ratio %.2f\n", second[4],
                second[4] / second[2]);

    // The window before, during and after a run.
    if (argc > 2) {
        const QString out = QString::fromLocal8Bit(argv[2]);
        putBack();
        CatalogDocument::setCurrent(&doc);
        ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Operation completed successfully"), 1);
        TfrmRefresh window;
        window.show();
        window.grab().save(out + QStringLiteral("/refresh_before.png"));
        int seen = 0;
        SetCatalogTagReader([&](const QString &path) {
            ReadTagsByExtension(path);
            if (++seen == 400)
                window.grab().save(out + QStringLiteral("/refresh_during.png"));
        });
        window.btnStart->click();
        SetCatalogTagReader({});
        window.grab().save(out + QStringLiteral("/refresh_after.png"));
    }
    return 0;
}
