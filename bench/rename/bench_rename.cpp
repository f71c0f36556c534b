// The rename window's preview (template expansion with a counter, trimming, then the name checks
// with their existence tests) over 10,000 rows of real files in 100 folders, against the bare loop
// that tests the existence of each row's old and new path once, in the same run. Prints the median
// of several rounds of each, run alternately, and their ratio; then the preview of four titles of
// 10 M characters each, with its peak memory; then the window's Preview over a long list filled as
// Tag To Filename fills it from a catalog selection (1,000,000 rows unless told otherwise), twice.
// Each prints a digest of what the preview wrote (new names, statuses, row colours and the tag
// cells), to compare builds.
//
//   bench_rename [work folder [rows of the long list]]
#include "catalog/job_runner.h"
#include "common/bench_catalog_grid.h"
#include "common/bench_fixtures.h"
#include "common/preview_digest.h"
#if __has_include("nametools/name_preview.h")
#include "nametools/name_preview.h"
#endif
#include "nametools/name_validation.h"
#include "nametools/rename_commands.h"
#include "nametools/tag_to_filename_jobs.h"
#include "nametools/trim_text.h"
#include "platform/string_grid.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The window's Preview with its automatic trim: the new names, their checks and whether any row may
// be renamed. (Built beside a commit before the Preview went a piece at a time, it runs the steps
// the window ran then.)
bool WindowPreview(StringGrid &names, StringGrid &tags, const QString &tpl, const RenameFileSystem &fs,
                   const RenameColors &colors)
{
    PreviewOptions options;
    options.trim = true;
#if __has_include("nametools/name_preview.h")
    return PreviewNewNames(names, tags, tpl, options, fs, colors).renamable;
#else
    options.trimText = [](const QString &t) { return TrimSpaces(t, TrimOptions()); };
    PreviewNewNames(names, tags, tpl, options);
    ValidateNewNames(names, 1, names.rowCount(), fs, colors);
    return AnyRowRenamable(names);
#endif
}

// The Preview over rows rows of the generated catalog, loaded as job 12 loads a selection (the
// catalog's values copied; the files do not exist), with the window's default template.
void PreviewLongList(int rows, const RenameFileSystem &fs, const RenameColors &colors)
{
    StringGrid catalog, names, tags;
    BuildBenchCatalog(catalog, rows);
    names.setColCount(RenameCol::Shown + 1);
    names.hideColumn(RenameCol::CatalogRow);
    tags.setColCount(RenameTagCol::Count);
    {
        const QVector<CatalogFileEntry> entries = CatalogSelectionEntries(catalog, 1, rows);
        RunLoadTagToFileName(JobRunner::instance(), names, tags, catalog, catalog, false, entries, {});
    }
    // (The catalog stays, as in the program: the memory the preview takes is fresh memory.)
    const QString tpl = QStringLiteral("%ARTIST - %TITLE");
    std::printf("the window's Preview of %d rows (\"%s\", trimmed):\n", names.rowCount() - 1, qPrintable(tpl));
    // As if the files were there, their new names free: an old name begins with the track's digits, a
    // new one with the artist's letters. Every row's status then rests on the rows after it.
    RenameFileSystem there = fs;
    there.exists = [](const QString &path) {
        const qsizetype slash = path.lastIndexOf(u'/');
        return slash + 1 < path.size() && path.at(slash + 1).isDigit();
    };
    const struct {
        const char *name;
        const RenameFileSystem &fs;
    } runs[] = {{"files missing", fs}, {"again", fs}, {"files there", there}};
    for (const auto &run : runs) {
        ResetPeakMemory();
        const long before = ProcStatusKb("VmHWM:");
        QElapsedTimer clock;
        clock.start();
        const bool renamable = WindowPreview(names, tags, tpl, run.fs, colors);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        std::printf("  %-13s %7.0f ms, peak memory growth %7.1f MiB, digest %016llx%s\n", run.name, ms,
                    double(ProcStatusKb("VmHWM:") - before) / 1024,
                    static_cast<unsigned long long>(PreviewDigest(names, tags)), renamable ? " (renamable)" : "");
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int folders = 100, perFolder = 100, rounds = 7;
    const int count = folders * perFolder;
    QTemporaryDir tmp(WorkFolderPattern(argc, argv, "rename"));
    if (!tmp.isValid()) {
        std::fprintf(stderr, "no work folder\n");
        return 1;
    }
    StringGrid names, tags;
    names.setColCount(RenameCol::Shown + 1);
    tags.setColCount(RenameTagCol::Count);
    names.setRowCount(count + 1);
    tags.setRowCount(count + 1);
    int row = 1;
    for (int f = 0; f < folders; ++f) {
        const QString folder = tmp.path() + QStringLiteral("/Artist %1/").arg(f, 3, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        for (int i = 0; i < perFolder; ++i, ++row) {
            const QString name = QStringLiteral("%1 - track.mp3").arg(i, 2, 10, QLatin1Char('0'));
            QFile file(folder + name);
            if (!file.open(QIODevice::WriteOnly)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(folder + name));
                return 1;
            }
            names.setCell(RenameCol::Path, row, folder);
            names.setCell(RenameCol::OldName, row, name);
            const QString values[] = {QStringLiteral(" Artist %1 ").arg(f),
                                      QStringLiteral("Title  %1").arg(i),
                                      QStringLiteral("Album"),
                                      QStringLiteral("2001"),
                                      QString::number(i + 1),
                                      QStringLiteral("Rock"),
                                      QString(),
                                      QString(),
                                      QString(),
                                      QString(),
                                      QString(),
                                      QString(),
                                      QStringLiteral("3:45"),
                                      QStringLiteral("4.10"),
                                      QStringLiteral("192"),
                                      QStringLiteral("44100")};
            for (int c = 0; c < RenameTagCol::Count; ++c)
                tags.setCell(c, row, values[c]);
        }
    }
    const QString tpl = QStringLiteral("%#[1,1,1] %ARTIST - %TITLE (%DURATION)");
    const RenameFileSystem fs = RenameFileSystem::real();
    const RenameColors colors {true, QColor(0xCC, 0xFF, 0xCC), QColor(0xFF, 0xCC, 0x99)};
    qint64 sink = 0;
    auto preview = [&] {
        WindowPreview(names, tags, tpl, fs, colors);
        sink += names.cellView(RenameCol::Status, count).size();
    };
    auto bare = [&] {
        for (int r = 1; r <= count; ++r)
            sink += fs.exists(OldPathOfRow(names, r)) + fs.exists(NewPathOfRow(names, r));
    };

    preview(); // warm the caches; gives the new names the bare loop tests
    const std::vector<double> ms = InterleavedMediansMs(rounds, {bare, preview});
    const double b = ms[0], p = ms[1];
    std::printf("rows: %d in %d folders, template \"%s\"\n", count, folders, qPrintable(tpl));
    std::printf("median of %d rounds:\n", rounds);
    std::printf("  existence of old and new path (baseline): %8.1f ms\n", b);
    std::printf("  preview + validation:                     %8.1f ms  (%.2fx baseline)\n", p, p / b);
    std::printf("  statuses: row 1 \"%s\"\n", qPrintable(names.cell(RenameCol::Status, 1)));
    std::printf("  digest %016llx\n", static_cast<unsigned long long>(PreviewDigest(names, tags)));

    // Four rows whose titles are 10 M characters each: the new names are far past what a file
    // system takes, and the preview says so without working through the whole names again.
    const int longRows = 4;
    const qsizetype longSize = 10'000'000;
    names.setRowCount(longRows + 1);
    tags.setRowCount(longRows + 1);
    for (int r = 1; r <= longRows; ++r)
        tags.setCell(1, r, QString(longSize, QChar(u'a' + r)));
    ResetPeakMemory();
    const long before = ProcStatusKb("VmRSS:");
    const double longMs = MedianMsOfRuns(3, [&] {
        preview();
        return names.cell(RenameCol::Status, 1) == RenameStatus::NameTooLong();
    });
    const double peakMiB = double(ProcStatusKb("VmHWM:") - before) / 1024;
    const double textMiB = double(longRows * longSize * 2) / (1024 * 1024);
    std::printf("%d titles of %lld characters (%.0f MiB of text):\n", longRows, static_cast<long long>(longSize),
                textMiB);
    std::printf("  preview + validation:                     %8.1f ms\n", longMs);
    std::printf("  peak memory growth:                       %8.1f MiB (%.2fx the text)\n", peakMiB, peakMiB / textMiB);
    std::printf("  statuses: row 1 \"%s\"\n", qPrintable(names.cell(RenameCol::Status, 1)));
    std::printf("  digest %016llx\n", static_cast<unsigned long long>(PreviewDigest(names, tags)));
    std::fflush(stdout);

    const int listRows = argc > 2 ? std::atoi(argv[2]) : 1000000;
    if (listRows > 0)
        PreviewLongList(listRows, fs, colors);
    return sink == 42 ? 2 : 0;
}
