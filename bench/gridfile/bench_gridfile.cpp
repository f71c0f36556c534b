// Times GridTextFile::SaveToFile and LoadFromFile on a catalog of 100,000 rows and 25 columns against
// the time to read the same file and decode it into one QString, and measures the peak memory growth
// of a load (in a fresh child process, so the catalog built here does not hide it).
//
//   bench_gridfile [folder]        (default: a temporary folder)

#include "platform/grid_text_file.h"
#include "common/bench_fixtures.h"
#include "platform/string_grid.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kCols = 25;

QString pick(QRandomGenerator &rng, const QStringList &list)
{
    return list[static_cast<int>(rng.bounded(static_cast<quint32>(list.size())))];
}

QString words(QRandomGenerator &rng, const QStringList &list, int minWords, int maxWords)
{
    const int n = minWords + static_cast<int>(rng.bounded(static_cast<quint32>(maxWords - minWords + 1)));
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << pick(rng, list);
    QString s = out.join(u' ');
    s[0] = s[0].toUpper();
    return s;
}

void buildCatalog(StringGrid &g)
{
    const QStringList vocab = {"love", "night", "river", "golden", "heart", "street", "dream", "fire", "blue",
                               "city", "lights", "morning", "shadow", "rain", "summer", "highway", "echo",
                               "silver", "wild", "ocean", "Mädchen", "café", "noche", "corazón", "sky"};
    const QStringList genres = {"Rock", "Pop", "Jazz", "Blues", "Electronic", "Classical", "Hip-Hop", "Folk"};
    const QStringList exts = {"mp3", "mp3", "mp3", "flac", "ogg", "m4a", "wma"};
    QRandomGenerator rng(20240607);
    g.setColCount(kCols);
    g.setRowCount(kRows + 1);
    const QStringList header = {"Artist", "Title", "Album", "Year", "Track", "Genre", "Comment", "Composer",
                                "Orig. Artist", "Copyright", "URL", "Encoded by", "Lyrics", "Image",
                                "Image Comment", "User Field", "Rating", "Bitrate", "Frequency", "Duration",
                                "File Name", "File Path", "File Size", "/home/user/Music/", "+"};
    g.beginUpdate();
    g.setRowCells(0, header);
    for (int r = 1; r <= kRows; ++r) {
        const QString artist = words(rng, vocab, 1, 3);
        const QString album = words(rng, vocab, 1, 4);
        const QString title = words(rng, vocab, 1, 5);
        const int track = 1 + static_cast<int>(rng.bounded(14u));
        const QString ext = pick(rng, exts);
        QStringList row(kCols);
        row[0] = artist;
        row[1] = title;
        row[2] = album;
        row[3] = QString::number(1960 + rng.bounded(64u));
        row[4] = QString::number(track);
        row[5] = pick(rng, genres);
        if (rng.bounded(4u) == 0)
            row[6] = words(rng, vocab, 2, 8);
        if (rng.bounded(3u) == 0)
            row[7] = words(rng, vocab, 1, 3);
        if (rng.bounded(20u) == 0)
            row[10] = QStringLiteral("https://example.org/") + pick(rng, vocab);
        if (rng.bounded(3u) == 0)
            row[11] = QStringLiteral("LAME 3.100");
        if (rng.bounded(20u) == 0) { // lyrics: 10 to 40 lines
            QStringList lines;
            const int n = 10 + static_cast<int>(rng.bounded(31u));
            for (int i = 0; i < n; ++i)
                lines << words(rng, vocab, 3, 8);
            row[12] = lines.join(QStringLiteral("\r\n"));
        }
        if (rng.bounded(5u) == 0)
            row[13] = QStringLiteral("Front Cover (image/jpeg)");
        if (rng.bounded(10u) < 6)
            row[16] = QStringLiteral("\r\n") + QString::number(1 + rng.bounded(5u));
        row[17] = QString::number(128 + 32 * rng.bounded(7u));
        row[18] = rng.bounded(4u) ? QStringLiteral("44100") : QStringLiteral("48000");
        row[19] = QStringLiteral("%1:%2").arg(2 + rng.bounded(5u)).arg(rng.bounded(60u), 2, 10, QLatin1Char('0'));
        row[20] = QStringLiteral("%1 - %2 - %3.%4").arg(track, 2, 10, QLatin1Char('0')).arg(artist, title, ext);
        row[21] = QStringLiteral("/home/user/Music/%1/%2/").arg(artist, album);
        row[22] = QStringLiteral("%1.%2 MB").arg(2 + rng.bounded(9u)).arg(rng.bounded(100u), 2, 10, QLatin1Char('0'));
        row[23] = QStringLiteral("%1/%2/20%3 %4:%5:%6 PM")
                      .arg(1 + rng.bounded(12u)).arg(1 + rng.bounded(28u)).arg(10 + rng.bounded(15u))
                      .arg(1 + rng.bounded(12u)).arg(rng.bounded(60u), 2, 10, QLatin1Char('0'))
                      .arg(rng.bounded(60u), 2, 10, QLatin1Char('0'));
        g.setRowCells(r, row);
    }
    g.endUpdate();
    g.squeeze();
    g.hideColumn(23);
    g.hideColumn(24);
    g.setSaveHiddenCells(true);
    g.setMultilineCells(true);
}

double medianMs(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Child modes: measure the peak memory growth of one load or one read-and-decode.
int measureMemory(const QString &mode, const QString &path)
{
    ResetPeakMemory();
    const long before = ProcStatusKb("VmRSS:");
    long after = 0;
    if (mode == QLatin1String("--load-memory")) {
        StringGrid g;
        g.setMultilineCells(true);
        if (!GridTextFile::LoadFromFile(g, path))
            return 1;
        after = ProcStatusKb("VmRSS:");
    } else {
        const QString text = ReadAndDecodeUtf16(path);
        after = ProcStatusKb("VmRSS:");
        if (text.isEmpty())
            return 1;
    }
    const long peak = ProcStatusKb("VmHWM:");
    std::printf("%ld %ld\n", peak - before, after - before);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1].startsWith(QLatin1String("--")))
        return measureMemory(args[1], args[2]);

    QTemporaryDir tmp;
    const QString folder = args.size() > 1 ? args[1] : tmp.path();
    const QString path = folder + QStringLiteral("/bench.qv");

    std::printf("Building a catalog of %d rows x %d columns...\n", kRows, kCols);
    StringGrid grid;
    buildCatalog(grid);

    constexpr int kRuns = 5;
    std::vector<double> save, load, base;
    QElapsedTimer t;
    for (int i = 0; i < kRuns; ++i) {
        t.start();
        const GridTextFile::Result r = GridTextFile::SaveToFile(grid, path, true);
        save.push_back(t.nsecsElapsed() / 1e6);
        if (!r) {
            std::printf("save failed: %s\n", qPrintable(r.error));
            return 1;
        }
    }
    const qint64 size = QFileInfo(path).size();
    for (int i = 0; i < kRuns; ++i) {
        t.start();
        const QString text = ReadAndDecodeUtf16(path);
        base.push_back(t.nsecsElapsed() / 1e6);
        if (text.isEmpty())
            return 1;
    }
    for (int i = 0; i < kRuns; ++i) {
        StringGrid g;
        g.setMultilineCells(true);
        t.start();
        const GridTextFile::Result r = GridTextFile::LoadFromFile(g, path);
        load.push_back(t.nsecsElapsed() / 1e6);
        if (!r || g.cell(20, kRows) != grid.cell(20, kRows) || g.rowCount() != grid.rowCount()) {
            std::printf("load failed or differs\n");
            return 1;
        }
    }

    const auto loadMem = MemoryOfChild("--load-memory", path);
    const auto baseMem = MemoryOfChild("--decode-memory", path);

    const double mb = size / (1024.0 * 1024.0);
    std::printf("file: %.1f MiB (UTF-16LE), %d rows x %d columns\n", mb, kRows, kCols);
    std::printf("median of %d runs:\n", kRuns);
    std::printf("  read + decode to one QString (baseline): %8.1f ms\n", medianMs(base));
    std::printf("  SaveToFile:                              %8.1f ms  (%.2fx baseline)\n", medianMs(save),
                medianMs(save) / medianMs(base));
    std::printf("  LoadFromFile:                            %8.1f ms  (%.2fx baseline)\n", medianMs(load),
                medianMs(load) / medianMs(base));
    std::printf("peak memory growth:\n");
    std::printf("  read + decode (baseline): %7.1f MiB (%.2fx file)\n", baseMem.first / 1024.0,
                baseMem.first / 1024.0 / mb);
    std::printf("  LoadFromFile:             %7.1f MiB (%.2fx file); grid kept afterwards %.1f MiB\n",
                loadMem.first / 1024.0, loadMem.first / 1024.0 / mb, loadMem.second / 1024.0);
    return 0;
}
