// bench_paintthreads [rounds [threads]]: in a child process of its own for each, Qt's painting threads
// made on demand (as Qt does) and kept from the start (KeepPaintThreads; threads of them, 0: as the
// program keeps), the two taking turns: the time the
// keeping takes and the address space and memory it adds, then large paints that Qt splits over those
// threads (a blend over every line, a conversion, a smooth scaling), each the median of its repeats.

#include "platform/paint_threads.h"

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

qint64 statusKiB(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

template<typename Work>
double medianMs(int repeats, const Work &work)
{
    std::vector<double> times;
    for (int r = 0; r < repeats; ++r) {
        QElapsedTimer clock;
        clock.start();
        work();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// One child: keep (or not), then paint; one line of figures.
int child(bool keep, int threads)
{
    const qint64 sizeBefore = statusKiB("VmSize:"), rssBefore = statusKiB("VmRSS:");
    QElapsedTimer clock;
    clock.start();
    const int made = keep ? KeepPaintThreads(threads) : 0;
    const double keptMs = double(clock.nsecsElapsed()) / 1e6;
    const qint64 sizeAdded = statusKiB("VmSize:") - sizeBefore, rssAdded = statusKiB("VmRSS:") - rssBefore;

    QImage image(3000, 2000, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    int alpha = 10;
    const double blend = medianMs(9, [&] {
        QPainter painter(&image);
        painter.fillRect(image.rect(), QColor(0, 0, 255, alpha++));
    });
    const double convert = medianMs(9, [&] { (void)image.convertToFormat(QImage::Format_RGB888); });
    const double scale = medianMs(9, [&] {
        (void)image.scaled(image.width() / 3, image.height() / 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    });
    std::printf("%d %.2f %lld %lld %.2f %.2f %.2f %d\n", made, keptMs, sizeAdded, rssAdded, blend, convert, scale,
                QThreadPool::globalInstance()->maxThreadCount());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc > 3 && qstrcmp(argv[1], "--child") == 0)
        return child(qstrcmp(argv[2], "kept") == 0, atoi(argv[3]));
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const QString threads = QString::fromLatin1(argc > 2 ? argv[2] : "0");
    std::map<QString, std::vector<std::vector<double>>> figures;
    for (int r = 0; r < rounds; ++r) {
        for (const QString &kind : {QStringLiteral("on demand"), QStringLiteral("kept")}) {
            QProcess run;
            run.start(
                QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), kind == QLatin1String("kept") ? kind : QStringLiteral("none"), threads});
            run.waitForFinished(-1);
            const QList<QByteArray> fields = run.readAllStandardOutput().trimmed().split(' ');
            std::vector<double> values;
            for (const QByteArray &f : fields)
                values.push_back(f.toDouble());
            if (values.size() == 8)
                figures[kind].push_back(values);
        }
    }
    std::printf("%-10s %5s %9s %12s %10s %10s %10s %10s\n", "threads", "made", "keep ms", "VmSize KiB", "RSS KiB",
                "blend ms", "convert ms", "scale ms");
    for (const auto &[kind, rows] : figures) {
        std::vector<double> median;
        for (size_t c = 0; c < 7; ++c) {
            std::vector<double> column;
            for (const auto &row : rows)
                column.push_back(row[c]);
            std::sort(column.begin(), column.end());
            median.push_back(column[column.size() / 2]);
        }
        std::printf("%-10s %5.0f %9.2f %12.0f %10.0f %10.2f %10.2f %10.2f\n", qPrintable(kind), median[0], median[1],
                    median[2], median[3], median[4], median[5], median[6]);
    }
    return 0;
}
