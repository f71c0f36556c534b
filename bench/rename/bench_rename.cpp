// The rename window's preview (template expansion with a counter, trimming, then the name checks
// with their existence tests) over 10,000 rows of real files in 100 folders, against the bare loop
// that tests the existence of each row's old and new path once, in the same run. Prints the median
// of several rounds of each, run alternately, and their ratio; then the preview of four titles of
// 10 M characters each, with its peak memory.
#include "common/bench_fixtures.h"
#include "nametools/name_validation.h"
#include "nametools/rename_commands.h"
#include "nametools/trim_text.h"
#include "platform/string_grid.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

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
    PreviewOptions options;
    options.trim = true;
    options.trimText = [](const QString &t) { return TrimSpaces(t, TrimOptions()); };

    qint64 sink = 0;
    auto preview = [&] {
        PreviewNewNames(names, tags, tpl, options);
        ValidateNewNames(names, 1, names.rowCount(), fs, colors);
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
    return sink == 42 ? 2 : 0;
}
