// The window's thread while memory freed aside goes back to the system: a catalog file read (or a
// generated catalog of ROWS rows, BuildBenchCatalog) on the program thread, then its rows handed to
// the freeing thread with their memory given back (FreeRowsAside with FreedRowsMemory::GivenBack, as
// a command that replaces the catalog leaves them), while the event loop goes on and allocates every
// 5 ms as a repaint does (three hundred small texts and a block of 64 KiB, freed again). It reports
// the time until everything is freed and given back and the longest pause of the event loop
// meanwhile (LoopPauseWatch; on one line as the pause benches' children do: ms, inside, outside, peak
// KiB), and on stderr the longest of those allocations and the resident size before and after. On
// jemalloc the freeing thread gives the pages back a run at a time; glibc's malloc_trim walks the
// whole heap with the allocator held, and the window's thread's allocations wait for it.
//
//   bench_allocator [FILE | ROWS]   (default 1,000,000 generated rows; QUAVREL_BENCH_IDLE_MS: a user's
//                                   pause first)

#include "common/bench_catalog_grid.h"
#include "common/bench_fixtures.h"
#include "common/loop_pause_watch.h"

#include "formats/catalog_file.h"
#include "platform/freed_aside.h"
#include "platform/string_grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString given = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    StringGrid grid;
    if (QFileInfo::exists(given)) {
        if (!ReadCatalogGrid(grid, given)) {
            std::fprintf(stderr, "cannot read %s\n", argv[1]);
            return 1;
        }
    } else {
        bool number = given.isEmpty();
        const int rows = number ? 1000000 : given.toInt(&number);
        if (!number || rows < 1) {
            std::fprintf(stderr, "no catalog file or row count: %s\n", argv[1]);
            return 1;
        }
        BuildBenchCatalog(grid, rows);
    }
    const int rows = grid.rowCount() - 1;
    IdleAsAUser();
    const long residentBefore = ProcStatusKb("VmRSS:");
    ResetPeakMemory();
    const long before = ProcStatusKb("VmHWM:");
    double longestAllocationMs = 0;
    QTimer repaint;
    repaint.setInterval(5);
    QObject::connect(&repaint, &QTimer::timeout, [&] {
        QElapsedTimer clock;
        clock.start();
        {
            std::vector<QString> texts;
            texts.reserve(300);
            for (int i = 0; i < 300; ++i)
                texts.push_back(QString::number(i).repeated(1 + i % 40));
            const QByteArray block(65536, 'x');
        }
        longestAllocationMs = std::max(longestAllocationMs, clock.nsecsElapsed() / 1e6);
    });
    LoopPauseWatch watch;
    RunWatched(watch, [&] {
        repaint.start();
        FreeRowsAside(grid.releaseRows(), FreedRowsMemory::GivenBack);
        // The event loop goes on until the freeing thread has ended (told from a thread of its own).
        QEventLoop loop;
        std::thread waiter([&loop] {
            WaitForFreedAside();
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        waiter.join();
        repaint.stop();
    });
    std::fprintf(stderr,
                 "%d rows given back: the window thread's longest allocation %.1f ms, resident %.0f -> %.0f MiB\n",
                 rows, longestAllocationMs, residentBefore / 1024.0, ProcStatusKb("VmRSS:") / 1024.0);
    EndChildWithFigures(watch, before);
}
