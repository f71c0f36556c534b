// Times the catalog document's open (CatalogDocument::load: first-line check, reading, column
// state, full copy, item count) and save (saveUnder: column state, hidden columns, writing, recent
// list) of a generated 100,000-row catalog against GridTextFile::LoadFromFile and SaveToFile of the
// same grid alone, and times BackupGrid and RestoreFullGrid. Then the same open and save through the
// main window (LoadCatalog and the Save command on an offscreen TfrmMain). Best of three runs each.
// Finally the document's open of a 100,000-row and a 500,000-row catalog against reading the file
// and decoding it into one QString, with the peak memory growth of each measured in a child process.
//
//   bench_catalog [folder]        (default: a temporary folder)

#include "common/bench_fixtures.h"
#include "formats/grid_text_file.h"
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "document/catalog_document.h"
#include "document/catalog_commands.h"
#include "document/catalog_state.h"
#include "shell/main_window.h"
#include "settings/options_window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kRows = 100000;

void fill(StringGrid &grid, int rows = kRows)
{
    static const QStringList words = {"love", "night", "blue", "river", "fire", "dream",  "road",   "heart",
                                      "moon", "city",  "rain", "gold",  "wild", "summer", "shadow", "light"};
    QRandomGenerator rng(42);
    auto w = [&](int n) {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out << words[int(rng.bounded(quint32(words.size())))];
        return out.join(u' ');
    };
    CatalogDocument::InitCatalogGrid(grid);
    grid.setRowCount(rows + 1);
    for (int r = 1; r <= rows; ++r) {
        QStringList cells(CatalogColumnCount);
        cells[ColArtist] = w(2);
        cells[ColTitle] = w(3);
        cells[ColAlbum] = w(2);
        cells[ColYear] = QString::number(1960 + r % 60);
        cells[ColTrack] = QString::number(r % 20 + 1);
        cells[ColGenre] = QStringLiteral("Rock");
        if (r % 7 == 0)
            cells[ColComment] = w(6);
        if (r % 10 == 0)
            cells[ColLyrics] = w(8) + QStringLiteral("\r\n") + w(8) + QStringLiteral("\r\n") + w(8);
        if (r % 3 == 0)
            cells[ColRating] = QStringLiteral("\r\n%1").arg(r % 5 + 1);
        cells[ColBitrate] = QStringLiteral("192");
        cells[ColFrequency] = QStringLiteral("44100");
        cells[ColDuration] = QStringLiteral("%1:%2").arg(r % 9).arg(r % 60, 2, 10, QLatin1Char('0'));
        cells[ColFileName] = cells[ColTitle] + QStringLiteral(".mp3");
        cells[ColFilePath] = QStringLiteral("/home/user/Music/%1/%2/").arg(cells[ColArtist], cells[ColAlbum]);
        cells[ColFileSize] = QStringLiteral("%1.%2 MB").arg(r % 12).arg(r % 100, 2, 10, QLatin1Char('0'));
        cells[ColFileDate] = QStringLiteral("3/5/24 2:07:08 PM");
        grid.setRowCells(r, cells);
    }
}

double best(const std::function<void()> &run, const std::function<void()> &prepare = {})
{
    double ms = 1e12;
    for (int i = 0; i < 3; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer t;
        t.start();
        run();
        ms = std::min(ms, t.nsecsElapsed() / 1e6);
    }
    return ms;
}

// Child modes: the peak memory growth of one document open or of one read and decode.
int measureMemory(const QString &mode, const QString &path)
{
    StringGrid sg, sgtmp;
    CatalogDocument catalog(sg, sgtmp);
    CatalogDocument::InitCatalogGrid(sg);
    ResetPeakMemory();
    const long before = ProcStatusKb("VmRSS:");
    long after = 0;
    if (mode == QLatin1String("--open-memory")) {
        if (!catalog.load(path))
            return 1;
        after = ProcStatusKb("VmRSS:");
    } else {
        const QString text = ReadAndDecodeUtf16(path);
        after = ProcStatusKb("VmRSS:");
        if (text.isEmpty())
            return 1;
    }
    std::printf("%ld %ld\n", ProcStatusKb("VmHWM:") - before, after - before);
    return 0;
}

// The open of catalogs of rows rows against the raw read and decode of their file.
void openAgainstRawRead(const QString &folder, int rows)
{
    const QString path = folder + QStringLiteral("/open%1.qv").arg(rows);
    {
        StringGrid source;
        fill(source, rows);
        source.setSaveHiddenCells(true);
        GridTextFile::SaveToFile(source, path, true);
    }
    const double raw = best([&] { (void)ReadAndDecodeUtf16(path).size(); });
    double open = 0;
    {
        StringGrid sg, sgtmp;
        CatalogDocument catalog(sg, sgtmp);
        CatalogDocument::InitCatalogGrid(sg);
        open = best([&] { catalog.load(path); });
    }
    const auto openMem = MemoryOfChild("--open-memory", path);
    const auto rawMem = MemoryOfChild("--decode-memory", path);
    const double mb = QFileInfo(path).size() / 1048576.0;
    std::printf("catalog of %d rows, %.1f MiB file:\n", rows, mb);
    std::printf("  read + decode: %8.1f ms, peak +%.1f MiB (%.2fx file)\n", raw, rawMem.first / 1024.0,
                rawMem.first / 1024.0 / mb);
    std::printf("  document open: %8.1f ms (%.2fx read + decode), peak +%.1f MiB (%.2fx file), kept %.1f MiB\n", open,
                open / raw, openMem.first / 1024.0, openMem.first / 1024.0 / mb, openMem.second / 1024.0);
    QFile::remove(path);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir tmp;
    // The main window reads and writes its settings and data folder here, not in the user's home.
    QDir(tmp.path()).mkpath(QStringLiteral("config"));
    QDir(tmp.path()).mkpath(QStringLiteral("data"));
    qputenv("XDG_CONFIG_HOME", (tmp.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (tmp.path() + QStringLiteral("/data")).toLocal8Bit());
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]).startsWith("--"))
        return measureMemory(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    const QString bare = folder + QStringLiteral("/bare.qv");
    const QString doc = folder + QStringLiteral("/document.qv");

    StringGrid source;
    fill(source);
    source.setSaveHiddenCells(true);
    GridTextFile::SaveToFile(source, bare, true);

    // The bare format: a grid saved and loaded by the grid text file alone.
    StringGrid plain;
    const double bareLoad = best([&] { GridTextFile::LoadFromFile(plain, bare); }, [&] { plain.clear(); });
    plain.setSaveHiddenCells(true);
    const double bareSave = best([&] { GridTextFile::SaveToFile(plain, bare, true); });

    // The document on the grids the main window has.
    StringGrid sg, sgtmp;
    CatalogDocument catalog(sg, sgtmp);
    CatalogDocument::InitCatalogGrid(sg);
    const double docLoad = best([&] { catalog.load(bare); });
    const double docSave = best([&] { catalog.saveUnder(doc); }, [] { CatalogSaved = false; });
    const double backup = best([&] { catalog.backupGrid(); });
    const double restore = best([&] { catalog.restoreFullGrid(); });

    // The same through the main window.
    double winLoad = 0, winSave = 0;
    {
        frmOptions = new TfrmOptions;
        TfrmMain window;
        frmMain = &window;
        const QString winFile = folder + QStringLiteral("/window.qv");
        QFile::copy(bare, winFile);
        winLoad = best([&] { LoadCatalog(winFile); });
        winSave = best([&] { CatalogSave(); }, [] { CatalogSaved = false; });
        frmMain = nullptr;
        delete frmOptions;
        frmOptions = nullptr;
    }

    const bool same = QFileInfo(bare).size() == QFileInfo(doc).size();
    std::printf("catalog of %d rows, %.1f MB file%s\n", kRows, QFileInfo(bare).size() / 1048576.0,
                same ? "" : " (document file differs in size!)");
    std::printf("open:  document %8.1f ms   bare grid text file %8.1f ms   ratio %.2f\n", docLoad, bareLoad,
                docLoad / bareLoad);
    std::printf("save:  document %8.1f ms   bare grid text file %8.1f ms   ratio %.2f\n", docSave, bareSave,
                docSave / bareSave);
    std::printf("BackupGrid %.1f ms   RestoreFullGrid %.1f ms\n", backup, restore);
    std::printf("main window (offscreen): LoadCatalog %8.1f ms (ratio %.2f)   Save %8.1f ms (ratio %.2f)\n", winLoad,
                winLoad / bareLoad, winSave, winSave / bareSave);
    for (int rows : {100000, 500000})
        openAgainstRawRead(folder, rows);
    return 0;
}
