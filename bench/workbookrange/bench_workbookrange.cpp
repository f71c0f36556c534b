// The import of workbooks whose used range is far larger than their cells, made here with
// libxlsxwriter: cells at A1 and XFD1048576 (about 1 KB); "Artist" in A1 and a number at column XFD
// in each of 1,000,000 rows (about 5 MB); and, for comparison, a number in column A of each of
// 1,000,000 rows (an import that makes a million rows); and small workbooks (some 11 KB, written
// with minizip) whose one cell below the header holds 7 MB or 9 MiB of inline text, references
// "&amp;" that the XML reader takes in one token. Each is imported once through ImportCatalogFile
// with the progress window in place, as the program runs it: the time, the rows the catalog ends
// with, the longest time no event was handled (the window frozen; a reading shows its progress
// window after 300 ms) and the time from the last event handled while the progress window showed
// to the import's end, and the peak memory growth of the import in a child process.
//
//   QT_QPA_PLATFORM=offscreen bench_workbookrange [folder]        (default: a temporary folder)

#include "catalog/progress_window.h"
#include "common/bench_fixtures.h"
#include "common/import_memory.h"
#include "common/workbook_parts.h"
#include "document/catalog_document.h"
#include "formats/read_progress.h"
#include "platform/dialogs.h"
#include "platform/scripted_dialogs.h"
#include "platform/string_grid.h"
#include "shell/import_catalog_file.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>

namespace {

enum class Book { Corners, LastColumnRows, FirstColumnRows, LongCell7, LongCell9 };

// A workbook of one sheet, written with minizip: "Artist" in A1 and in A2 an inline text of bytes
// bytes of references "&amp;" (a fifth as many characters, in one token of the XML reader).
bool writeLongCell(const QString &path, qint64 bytes)
{
    const QByteArray piece = QByteArray("&amp;").repeated(1 << 18);
    qint64 left = -1;
    return WriteOneSheetWorkbook(path, [&]() -> QByteArray {
        if (left < 0) {
            left = bytes / 5 * 5;
            return R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Artist</t></is></c></row>)"
                   R"(<row r="2"><c r="A2" t="inlineStr"><is><t>)";
        }
        if (left == 0)
            return QByteArray();
        const qint64 n = std::min<qint64>(left, piece.size());
        left -= n;
        return left == 0 ? piece.first(n) + "</t></is></c></row>" : piece.first(n);
    });
}

bool writeBook(const QString &path, Book kind, const QString &folder)
{
    if (kind == Book::LongCell7 || kind == Book::LongCell9)
        return writeLongCell(path, kind == Book::LongCell7 ? 7000000 : qint64(9) << 20);
    const QByteArray name = QFile::encodeName(path);
    const QByteArray tmp = QFile::encodeName(folder);
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char *>(tmp.constData());
    lxw_workbook *book = workbook_new_opt(name.constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    worksheet_write_string(sheet, 0, 0, "Artist", nullptr);
    switch (kind) {
    case Book::Corners:
        worksheet_write_number(sheet, 1048575, 16383, 2, nullptr);
        break;
    case Book::LastColumnRows:
        for (lxw_row_t r = 1; r < 1000000; ++r)
            worksheet_write_number(sheet, r, 16383, r % 10, nullptr);
        break;
    case Book::FirstColumnRows:
        for (lxw_row_t r = 1; r < 1000000; ++r)
            worksheet_write_number(sheet, r, 0, r % 10, nullptr);
        break;
    case Book::LongCell7:
    case Book::LongCell9:
        break;
    }
    return workbook_close(book) == LXW_NO_ERROR;
}

struct Run {
    double ms = 0;
    qint64 longestGap = 0;   // ms without an event handled
    qint64 afterWindow = -1; // ms from the last event handled while the progress window showed to the end
    int rows = 0;
    bool imported = false;
};

Run importOnce(const QString &path)
{
    StringGrid sg, sgtmp;
    CatalogDocument::InitCatalogGrid(sg);
    CatalogDocument doc(sg, sgtmp);
    ScriptedDialogs dialogs;
    dialogs.expectMessage(QString(), Dialogs::Ok);
    TfrmProgress window;
    frmProgress = &window;
    Run run;
    QElapsedTimer clock;
    qint64 last = 0, lastInWindow = -1;
    const auto tick = [&] {
        const qint64 now = clock.elapsed();
        run.longestGap = std::max(run.longestGap, now - last);
        last = now;
        if (window.isVisible())
            lastInWindow = now;
    };
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, tick);
    timer.start(0);
    clock.start();
    run.imported = ImportCatalogFile(doc, path, false);
    tick();
    run.ms = clock.nsecsElapsed() / 1e6;
    if (lastInWindow >= 0)
        run.afterWindow = last - lastInWindow;
    frmProgress = nullptr;
    run.rows = sg.rowCount();
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--import-memory")
        return PrintImportMemory(QString::fromLocal8Bit(argv[2]));
    QTemporaryDir tmp(WorkFolderPattern(argc, argv, "bench_workbookrange"));
    const QString folder = tmp.path();
    const struct {
        Book kind;
        const char *name;
        const char *what;
    } books[] = {{Book::Corners, "corners.xlsx", "cells at A1 and XFD1048576"},
                 {Book::LastColumnRows, "lastcol.xlsx", "A1, and XFD in each of 1,000,000 rows"},
                 {Book::FirstColumnRows, "firstcol.xlsx", "A1, and A in each of 1,000,000 rows"},
                 {Book::LongCell7, "longcell7.xlsx", "A1, and 7 MB of inline text (&amp;) in A2"},
                 {Book::LongCell9, "longcell9.xlsx", "A1, and 9 MiB of inline text (&amp;) in A2"}};
    for (const auto &b : books) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(b.name);
        if (!writeBook(path, b.kind, folder)) {
            std::printf("writing %s failed\n", b.name);
            return 1;
        }
        const Run run = importOnce(path);
        const auto memory = MemoryOfChild("--import-memory", path);
        std::printf("%s (%s, %.1f KiB):\n", b.name, b.what, QFileInfo(path).size() / 1024.0);
        std::printf("  import %s: %.1f ms, %d catalog rows\n", run.imported ? "done" : "refused", run.ms, run.rows);
        std::printf("  longest time without events: %lld ms", run.longestGap);
        if (run.afterWindow >= 0)
            std::printf(", of which after the progress window closed: %lld ms\n", run.afterWindow);
        else
            std::printf(" (no progress window shown)\n");
        std::printf("  peak memory growth +%.1f MiB, kept +%.1f MiB\n", memory.first / 1024.0, memory.second / 1024.0);
    }
    return 0;
}
