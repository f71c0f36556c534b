#include "common/bench_fixtures.h"

#include <QDir>
#include <QFile>

#include <taglib/fileref.h>
#include <taglib/tag.h>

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

qint64 PlainTagLibRead(const QString &path)
{
    TagLib::FileRef ref(QFile::encodeName(path).constData(), true, TagLib::AudioProperties::Average);
    if (ref.isNull())
        return 0;
    const TagLib::Tag *t = ref.tag();
    const QString artist = QString::fromUtf8(t->artist().toCString(true));
    const QString title = QString::fromUtf8(t->title().toCString(true));
    const QString album = QString::fromUtf8(t->album().toCString(true));
    const QString comment = QString::fromUtf8(t->comment().toCString(true));
    const QString genre = QString::fromUtf8(t->genre().toCString(true));
    qint64 sum = artist.size() + title.size() + album.size() + comment.size() + genre.size() + t->year() + t->track();
    if (const TagLib::AudioProperties *p = ref.audioProperties())
        sum += p->bitrate() + p->sampleRate() + p->lengthInMilliseconds();
    return sum;
}
