#include "common/bench_fixtures.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QString WorkFolderPattern(int argc, char **argv, const char *bench)
{
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    return base + QLatin1Char('/') + QString::fromLatin1(bench) + QStringLiteral("-XXXXXX");
}

QStringList CopyFixtureFiles(const QTemporaryDir &folder, int count)
{
    if (!folder.isValid()) {
        std::fprintf(stderr, "cannot create the work folder\n");
        return {};
    }
    const QStringList sources = {QStringLiteral("both.mp3"), QStringLiteral("tagged.flac"),
                                 QStringLiteral("tagged.ogg"), QStringLiteral("tagged.m4a")};
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString src = QStringLiteral(QUAVREL_FIXTURE_DIR "/") + sources[i % sources.size()];
        const QString dst = folder.filePath(QStringLiteral("f%1%2").arg(i, 5, 10, QLatin1Char('0'))
                                                .arg(src.mid(src.lastIndexOf(QLatin1Char('.')))));
        if (!QFile::copy(src, dst)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(src));
            return {};
        }
        files.append(dst);
    }
    return files;
}
