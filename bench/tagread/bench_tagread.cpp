// Reads the tags and stream values of a generated folder of 10,000 audio files (MP3, FLAC, Ogg
// Vorbis, MP4) through ReadTagsByExtension and, in the same run, through a plain TagLib FileRef loop
// that reads the same generic fields and stream values. Prints the median of several rounds.
#include "common/bench_fixtures.h"
#include "tags/tag_io.h"
#include "tags/tag_library.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = 10000;
    const int rounds = 5;
    QTemporaryDir tmp(WorkFolderPattern(argc, argv, "tagread"));
    const QStringList files = CopyFixtureFiles(tmp, count);
    if (files.isEmpty())
        return 1;
    qint64 bytes = 0;
    for (const QString &f : files)
        bytes += QFileInfo(f).size();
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
    const double p = Median(tPlain), o = Median(tOurs);
    std::printf("files: %d (MP3, FLAC, Ogg Vorbis, MP4 in turn), %.1f MiB\n", count, bytes / 1048576.0);
    std::printf("median of %d rounds (warm cache):\n", rounds);
    std::printf("  plain TagLib FileRef loop (baseline): %8.1f ms  (%.1f us/file)\n", p, p * 1000.0 / count);
    std::printf("  ReadTagsByExtension:                  %8.1f ms  (%.1f us/file, %.2fx baseline)\n", o,
                o * 1000.0 / count, o / p);
    std::printf("(checksum %lld)\n", static_cast<long long>(sink));
    return 0;
}
