// The rename window's preview (template expansion with a counter, trimming, then the name checks
// with their existence tests) over 10,000 rows of real files in 100 folders, against the bare loop
// that tests the existence of each row's old and new path once, in the same run. Prints the median
// of several rounds of each, run alternately, and their ratio.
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
    return sink == 42 ? 2 : 0;
}
