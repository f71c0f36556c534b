// Reads the tags and stream values of the realistic library (bench/common/realistic_library.h)
// through ReadTagsByExtension and, in the same run, through a plain TagLib FileRef loop that reads
// the same generic fields and stream values, with a table per kind of file; then the same over a
// flat folder of 10,000 copies of the small fixtures (MP3, FLAC, Ogg Vorbis, MP4 in turn). Prints
// the median of several rounds.
//
//   bench_tagread [work folder]   (the library is kept there between runs)
#include "common/bench_fixtures.h"
#include "common/realistic_library.h"
#include "tags/tag_io.h"
#include "tags/tag_library.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <array>
#include <cstdio>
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

struct Timing {
    double ours = 0, plain = 0;
};

// Median of rounds over files, alternating which reader goes first; perKind gets each kind's medians.
Timing timeBoth(const std::vector<LibraryFile> &files, std::array<Timing, kKinds> *perKind)
{
    std::vector<double> ours, plain;
    std::array<std::vector<double>, kKinds> kindOurs, kindPlain;
    QElapsedTimer t;
    for (int r = 0; r < kRounds; ++r) {
        std::array<double, kKinds> ko{}, kp{};
        for (int pass = 0; pass < 2; ++pass) {
            const bool plainPass = (pass == 0) == (r % 2 == 0);
            double total = 0;
            for (const LibraryFile &f : files) {
                t.start();
                if (plainPass)
                    readPlain(f.path);
                else
                    readOurs(f.path);
                const double ms = t.nsecsElapsed() / 1e6;
                total += ms;
                (plainPass ? kp : ko)[size_t(f.kind)] += ms;
            }
            (plainPass ? plain : ours).push_back(total);
        }
        for (int k = 0; k < kKinds; ++k) {
            kindOurs[size_t(k)].push_back(ko[size_t(k)]);
            kindPlain[size_t(k)].push_back(kp[size_t(k)]);
        }
    }
    if (perKind)
        for (int k = 0; k < kKinds; ++k)
            (*perKind)[size_t(k)] = {Median(kindOurs[size_t(k)]), Median(kindPlain[size_t(k)])};
    return {Median(ours), Median(plain)};
}

void printLine(const char *what, int count, const Timing &t)
{
    std::printf("%-34s %6d files  TagLib %8.1f ms (%6.1f us/file)  ours %8.1f ms (%6.1f us/file)  %.2fx\n", what,
                count, t.plain, t.plain * 1000.0 / count, t.ours, t.ours * 1000.0 / count, t.ours / t.plain);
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
    std::array<int, kKinds> counts{};
    for (const LibraryFile &f : library) {
        bytes += QFileInfo(f.path).size();
        ++counts[size_t(f.kind)];
    }
    std::printf("realistic library: %zu files in %lld folders, %.1f MiB (ready in %.1f s)\n", library.size(),
                static_cast<long long>(RealisticLibraryAlbums(library).size()), bytes / 1048576.0,
                made.nsecsElapsed() / 1e9);

    for (const LibraryFile &f : library) {   // warm the page cache and both code paths once
        readPlain(f.path);
        readOurs(f.path);
    }
    std::array<Timing, kKinds> perKind;
    const Timing whole = timeBoth(library, &perKind);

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
    const Timing fixtures = timeBoth(smallFiles, nullptr);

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
