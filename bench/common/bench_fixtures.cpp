/*
 * Times pieces of work, prepares audio files for them and measures memory through /proc. Both
 * timing loops reduce their samples with Median; MedianMsOfRuns checks each run itself, while
 * InterleavedMediansMs takes work without a result and leaves failure to CheckedRun. For a peak
 * figure, ResetPeakMemory comes before the work and ProcStatusKb after it. MemoryOfChild instead
 * takes its figures from a new process.
 */
#include "common/bench_fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>

#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

// Sorts its own copy, so the caller's order is kept. With an even count it takes the upper of the
// two middle values: 1, 2, 3, 4 gives 3. The vector must not be empty.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Needs at least one run, since Median reads an element. Only the call to work lies between start
// and the reading of the clock.
double MedianMsOfRuns(int runs, const std::function<bool()> &work)
{
    std::vector<double> times;
    QElapsedTimer t;
    for (int i = 0; i < runs; ++i) {
        t.start();
        if (!work()) {
            std::printf("a run failed\n");
            std::exit(1);
        }
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    return Median(std::move(times));
}

// The returned function copies run but keeps only the pointer what, so that text must live as long
// as the function; a string literal does.
std::function<void()> CheckedRun(const char *what, const std::function<bool()> &run)
{
    return [what, run] {
        if (!run()) {
            std::fprintf(stderr, "%s failed\n", what);
            std::exit(1);
        }
    };
}

// Both times and the result follow the order of work, so result i belongs to work[i]. At least one
// round is needed, or Median would get empty vectors.
std::vector<double> InterleavedMediansMs(int rounds, const std::vector<std::function<void()>> &work)
{
    std::vector<std::vector<double>> times(work.size());
    QElapsedTimer t;
    for (int r = 0; r < rounds; ++r)
        for (size_t i = 0; i < work.size(); ++i) {
            t.start();
            work[i]();
            times[i].push_back(t.nsecsElapsed() / 1e6);
        }
    std::vector<double> medians;
    for (std::vector<double> &v : times)
        medians.push_back(Median(std::move(v)));
    return medians;
}

// QTemporaryDir replaces the six X characters with a unique ending, so repeated runs get separate
// folders.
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
        // QUAVREL_FIXTURE_DIR must be a string literal, as it is joined to the slash at compile
        // time. The remainder cycles through the four sources: i = 5 picks index 1, the FLAC file,
        // and yields f00005.flac.
        const QString src = QStringLiteral(QUAVREL_FIXTURE_DIR "/") + sources[i % sources.size()];
        const QString dst = folder.filePath(
            QStringLiteral("f%1%2").arg(i, 5, 10, QLatin1Char('0')).arg(src.mid(src.lastIndexOf(QLatin1Char('.')))));
        // QFile::copy does not overwrite, so a name already present in the folder counts as a
        // failure.
        if (!QFile::copy(src, dst)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(src));
            return {};
        }
        files.append(dst);
    }
    return files;
}

// Only the file name is kept, so two inputs with the same name from different folders would
// collide and end in the empty list.
QStringList CopyFilesToSubfolder(const QTemporaryDir &folder, const QString &name, const QStringList &files)
{
    const QString sub = QDir(folder.path()).filePath(name);
    QDir().mkpath(sub);
    QStringList copies;
    for (const QString &f : files) {
        const QString copy = QDir(sub).filePath(QFileInfo(f).fileName());
        if (!QFile::copy(f, copy)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(f));
            return {};
        }
        copies << copy;
    }
    return copies;
}

// The temporary FileRef lives until the full expression ends, so the file is opened, read and
// closed within this call.
qint64 PlainTagLibRead(const QString &path)
{
    return PlainTagLibSum(TagLib::FileRef(QFile::encodeName(path).constData(), true, TagLib::AudioProperties::Average));
}

// Gives 0 for a null ref. Each text is converted to a QString, and its length goes into the sum,
// so the conversion is part of the timed work.
qint64 PlainTagLibSum(const TagLib::FileRef &ref)
{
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

// Finds the first line that starts with key, skips one separator and lets stol read up to the
// unit: "VmRSS:", a tab and "1234 kB" give 1234. Returns -1 when no line matches.
long ProcStatusKb(const char *key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string k = key;
    while (std::getline(in, line))
        if (line.compare(0, k.size(), k) == 0)
            return std::stol(line.substr(k.size() + 1));
    return -1;
}

void ResetPeakMemory()
{
    // Writing 5 asks the kernel to reset the peak. The temporary stream flushes and closes at the
    // end of the statement, so the reset is requested before the function returns.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Waits without a time limit. The child must print its two numbers first, parted by one space; a
// missing or unreadable number becomes 0.
std::pair<long, long> MemoryOfChild(const char *mode, const QString &path)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode), path});
    p.waitForFinished(-1);
    const QStringList f = QString::fromLatin1(p.readAllStandardOutput()).split(u' ');
    return {f.value(0).trimmed().toLong(), f.value(1).trimmed().toLong()};
}

QString ReadAndDecodeUtf16(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The raw bytes stay in memory while the text is decoded, so the peak covers both.
    const QByteArray bytes = f.readAll();
    QStringDecoder dec(QStringDecoder::Utf16LE);
    return dec(bytes);
}
