// Reads the tags and stream values of a generated folder of 10,000 audio files (MP3, FLAC, Ogg
// Vorbis, MP4) through ReadTagsByExtension and, in the same run, through a plain TagLib FileRef loop
// that reads the same generic fields and stream values. Prints the median of several rounds.
#include "tags/tag_io.h"
#include "tags/tag_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = 10000;
    const int rounds = 5;
    const QStringList sources = {QStringLiteral("both.mp3"), QStringLiteral("tagged.flac"),
                                 QStringLiteral("tagged.ogg"), QStringLiteral("tagged.m4a")};
    QTemporaryDir tmp(argc > 1 ? QString::fromLocal8Bit(argv[1]) + QStringLiteral("/tagread-XXXXXX")
                               : QDir::tempPath() + QStringLiteral("/tagread-XXXXXX"));
    if (!tmp.isValid()) {
        std::fprintf(stderr, "cannot create the work folder\n");
        return 1;
    }
    QStringList files;
    qint64 bytes = 0;
    for (int i = 0; i < count; ++i) {
        const QString src = QStringLiteral(QUAVREL_FIXTURE_DIR "/") + sources[i % sources.size()];
        const QString dst = tmp.filePath(QStringLiteral("f%1%2").arg(i, 5, 10, QLatin1Char('0'))
                                             .arg(src.mid(src.lastIndexOf(QLatin1Char('.')))));
        if (!QFile::copy(src, dst)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(src));
            return 1;
        }
        bytes += QFileInfo(dst).size();
        files.append(dst);
    }
    TagLibraryInitialise();

    qint64 sink = 0;
    auto ours = [&] {
        for (const QString &f : files) {
            ReadTagsByExtension(f);
            sink += CurrentTags.Artist.size() + CurrentHeaderInfo.DurationSec;
        }
    };
    auto plain = [&] {
        for (const QString &f : files) {
            TagLib::FileRef ref(QFile::encodeName(f).constData(), true, TagLib::AudioProperties::Average);
            if (ref.isNull())
                continue;
            const TagLib::Tag *t = ref.tag();
            const QString artist = QString::fromUtf8(t->artist().toCString(true));
            const QString title = QString::fromUtf8(t->title().toCString(true));
            const QString album = QString::fromUtf8(t->album().toCString(true));
            const QString comment = QString::fromUtf8(t->comment().toCString(true));
            const QString genre = QString::fromUtf8(t->genre().toCString(true));
            sink += artist.size() + title.size() + album.size() + comment.size() + genre.size() + t->year()
                    + t->track();
            if (const TagLib::AudioProperties *p = ref.audioProperties())
                sink += p->bitrate() + p->sampleRate() + p->lengthInMilliseconds();
        }
    };
    // Warm the page cache and both code paths once.
    plain();
    ours();
    std::vector<double> tOurs, tPlain;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        plain();
        tPlain.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        ours();
        tOurs.push_back(t.nsecsElapsed() / 1e6);
    }
    const double p = median(tPlain), o = median(tOurs);
    std::printf("files: %d (MP3, FLAC, Ogg Vorbis, MP4 in turn), %.1f MiB\n", count, bytes / 1048576.0);
    std::printf("median of %d rounds (warm cache):\n", rounds);
    std::printf("  plain TagLib FileRef loop (baseline): %8.1f ms  (%.1f us/file)\n", p, p * 1000.0 / count);
    std::printf("  ReadTagsByExtension:                  %8.1f ms  (%.1f us/file, %.2fx baseline)\n", o,
                o * 1000.0 / count, o / p);
    std::printf("(checksum %lld)\n", static_cast<long long>(sink));
    return 0;
}
