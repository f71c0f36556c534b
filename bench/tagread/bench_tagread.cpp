// Reads the tags and stream values of the realistic library (bench/common/realistic_library.h)
// through ReadTagsByExtension and, in the same run, through a plain TagLib FileRef loop that reads
// the same generic fields and stream values, with a table per kind of file; then the same over a
// flat folder of 10,000 copies of the small fixtures (MP3, FLAC, Ogg Vorbis, MP4 in turn). Prints
// the median of several rounds. A third loop runs the same FileRef reads over our cached read
// stream: what ReadTagsByExtension costs beyond the library's own parsing, with the same reads.
//
//   bench_tagread [work folder]   (the library is kept there between runs)
#include "common/bench_fixtures.h"
#include "common/realistic_library.h"
#include "tags/cached_read_stream.h"
#include "tags/tag_io.h"
#include "tags/tag_library.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <taglib/fileref.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kRounds = 5;
constexpr int kKinds = int(LibraryKind::Count);

qint64 g_sink = 0;

void readOurs(const QString &f)
{
    ReadTagsByExtension(f);
    g_sink += CurrentTags.Artist.size() + CurrentHeaderInfo.DurationSec;
}

void readPlain(const QString &f)
{
    g_sink += PlainTagLibRead(f);
}

void readPlainOnOurStream(const QString &f)
{
    const QByteArray name = QFile::encodeName(f);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        std::abort();
    CachedReadStream stream(fd, st.st_size, name);
    g_sink += PlainTagLibSum(TagLib::FileRef(&stream, true, TagLib::AudioProperties::Average));
}

enum Reader { Plain, Ours, PlainOnOurStream, Readers };
using ReaderTimes = std::array<double, Readers>;
void (*const kRead[Readers])(const QString &) = {readPlain, readOurs, readPlainOnOurStream};

ReaderTimes medians(const std::array<std::vector<double>, Readers> &runs)
{
    ReaderTimes m {};
    for (int r = 0; r < Readers; ++r)
        m[size_t(r)] = Median(runs[size_t(r)]);
    return m;
}

// Median of rounds over files, each round running the readers in a turned order; perKind gets each
// kind's medians.
ReaderTimes timeAll(const std::vector<LibraryFile> &files, std::array<ReaderTimes, kKinds> *perKind)
{
    std::array<std::vector<double>, Readers> total;
    std::array<std::array<std::vector<double>, Readers>, kKinds> kind;
    QElapsedTimer t;
    for (int round = 0; round < kRounds; ++round) {
        for (int pass = 0; pass < Readers; ++pass) {
            const int r = (pass + round) % Readers;
            std::array<double, kKinds> byKind {};
            double sum = 0;
            for (const LibraryFile &f : files) {
                t.start();
                kRead[r](f.path);
                const double ms = t.nsecsElapsed() / 1e6;
                sum += ms;
                byKind[size_t(f.kind)] += ms;
            }
            total[size_t(r)].push_back(sum);
            for (int k = 0; k < kKinds; ++k)
                kind[size_t(k)][size_t(r)].push_back(byKind[size_t(k)]);
        }
    }
    if (perKind)
        for (int k = 0; k < kKinds; ++k)
            (*perKind)[size_t(k)] = medians(kind[size_t(k)]);
    return medians(total);
}

void printLine(const char *what, int count, const ReaderTimes &t)
{
    std::printf("%-34s %6d files  TagLib %7.1f ms (%5.1f us/file)  ours %7.1f ms (%5.1f us/file)  %.2fx"
                "  | TagLib on our stream %7.1f ms  ours %.2fx of it\n",
                what, count, t[Plain], t[Plain] * 1000.0 / count, t[Ours], t[Ours] * 1000.0 / count, t[Ours] / t[Plain],
                t[PlainOnOurStream], t[Ours] / t[PlainOnOurStream]);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TagLibraryInitialise();

    QElapsedTimer made;
    made.start();
    const std::vector<LibraryFile> library = MakeRealisticLibrary(RealisticLibraryFolder(argc, argv));
    if (library.empty())
        return 1;
    qint64 bytes = 0;
    std::array<int, kKinds> counts {};
    for (const LibraryFile &f : library) {
        bytes += QFileInfo(f.path).size();
        ++counts[size_t(f.kind)];
    }
    std::printf("realistic library: %zu files in %lld folders, %.1f MiB (ready in %.1f s)\n", library.size(),
                static_cast<long long>(RealisticLibraryAlbums(library).size()), bytes / 1048576.0,
                made.nsecsElapsed() / 1e9);

    for (const LibraryFile &f : library) // warm the page cache and every code path once
        for (const auto read : kRead)
            read(f.path);
    std::array<ReaderTimes, kKinds> perKind;
    const ReaderTimes whole = timeAll(library, &perKind);

    const int count = 10000;
    QTemporaryDir tmp(WorkFolderPattern(argc, argv, "tagread"));
    const QStringList small = CopyFixtureFiles(tmp, count);
    if (small.isEmpty())
        return 1;
    std::vector<LibraryFile> smallFiles;
    for (const QString &f : small)
        smallFiles.push_back({f, LibraryKind::PlainMp3});
    for (const LibraryFile &f : smallFiles)
        readOurs(f.path);
    const ReaderTimes fixtures = timeAll(smallFiles, nullptr);

    std::printf("median of %d rounds (warm cache), ReadTagsByExtension against a plain TagLib FileRef loop:\n",
                kRounds);
    printLine("realistic library", int(library.size()), whole);
    for (int k = 0; k < kKinds; ++k)
        if (counts[size_t(k)] > 0)
            printLine((QByteArray("  ") + LibraryKindName(LibraryKind(k))).constData(), counts[size_t(k)],
                      perKind[size_t(k)]);
    printLine("small fixtures (MP3/FLAC/Ogg/MP4)", count, fixtures);
    std::printf("(checksum %lld)\n", static_cast<long long>(g_sink));
    return 0;
}
