// Times tag writes to 50 MB audio files (MP3 through the tag library, MP3 lyrics through our own
// ID3v2 writer, FLAC, WAV) with the read-back check every write passes before its rename, and in the
// same run the same writes with the check turned off. Prints the median of several rounds per mode.
#include "common/bench_fixtures.h"
#include "tags/lyrics_frame.h"
#include "tags/mp3_tag_writer.h"
#include "tags/tag_library.h"
#include "tags/tag_records.h"
#include "tags/tag_write_check.h"
#include "tags/tag_writers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr qint64 kTarget = 50LL * 1024 * 1024;

QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(QUAVREL_FIXTURE_DIR "/") + QString::fromLatin1(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The fixture's MPEG frames repeated to 50 MB, behind its ID3v2 tag.
QByteArray bigMp3()
{
    const QByteArray tagged = fixture("id3v2.mp3");
    const qint64 tagSize = ((qint64(tagged[6]) & 0x7F) << 21 | (qint64(tagged[7]) & 0x7F) << 14
                            | (qint64(tagged[8]) & 0x7F) << 7 | (qint64(tagged[9]) & 0x7F))
                           + 10;
    const QByteArray frames = tagged.mid(tagSize);
    QByteArray out = tagged.left(tagSize);
    out.reserve(kTarget + frames.size());
    while (out.size() < kTarget)
        out += frames;
    return out;
}

// The FLAC fixture with its frames followed by filler up to 50 MB (frame data is not parsed).
QByteArray bigFlac()
{
    QByteArray out = fixture("tagged.flac");
    out.reserve(kTarget);
    for (qint64 i = out.size(); i < kTarget; ++i)
        out += char((i * 31 + 7) & 0xFF);
    return out;
}

// A PCM WAV file whose data chunk holds 50 MB.
QByteArray bigWav()
{
    const QByteArray pcm = fixture("pcm.wav");
    const qsizetype data = pcm.indexOf("data");
    QByteArray out = pcm.left(data + 8);
    const qint64 len = kTarget;
    out.reserve(len + data + 8);
    for (qint64 i = 0; i < len; ++i)
        out += char((i * 13 + 5) & 0xFF);
    qToLittleEndian<quint32>(quint32(len), out.data() + data + 4);
    qToLittleEndian<quint32>(quint32(out.size() - 8), out.data() + 4);
    return out;
}

struct Case {
    const char *name;
    QString path;
    std::function<bool(const QString &path, int round)> write;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = 11;
    QTemporaryDir tmp(WorkFolderPattern(argc, argv, "tagwrite"));
    if (!tmp.isValid()) {
        std::fprintf(stderr, "cannot make the work folder\n");
        return 1;
    }
    TagLibraryInitialise();
    auto make = [&](const char *name, const QByteArray &bytes) {
        const QString path = tmp.filePath(QString::fromLatin1(name));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return QString();
        return path;
    };
    auto title = [](int round) { return QStringLiteral("Title of round %1").arg(round); };
    std::vector<Case> cases = {
        {"MP3 ID3v2 title (tag library)", make("big.mp3", bigMp3()),
         [&](const QString &p, int round) {
             StructTags t;
             t.Title = title(round);
             return WriteTagsMp3(p, 2, 0, t, {Mp3Field::Title}).ok;
         }},
        {"MP3 lyrics (own ID3v2 writer)", make("lyrics.mp3", bigMp3()),
         [&](const QString &p, int round) { return WriteId3v2Lyrics(p, title(round)).ok; }},
        {"FLAC title", make("big.flac", bigFlac()),
         [&](const QString &p, int round) {
             TAudioTagLibrary lib;
             lib.AUDIOAnalyzeFileW(p);
             lib.FLACSetW(TagField::Title, title(round));
             return lib.FLACSaveChangesW().ok;
         }},
        {"WAV ID3v2 title", make("big.wav", bigWav()),
         [&](const QString &p, int round) {
             StructTags t;
             t.Title = title(round);
             return WriteTagsMp3(p, 2, 0, t, {Mp3Field::Title}).ok;
         }},
    };
    int round = 0;
    for (Case &c : cases) {
        if (c.path.isEmpty()) {
            std::fprintf(stderr, "cannot write the 50 MB file for %s\n", c.name);
            return 1;
        }
        // Warm the page cache and both paths once.
        SetTagWriteCheckEnabled(true);
        if (!c.write(c.path, ++round)) {
            std::fprintf(stderr, "the write failed: %s\n", c.name);
            return 1;
        }
    }
    std::printf("tag writes to 50 MB files, median of %d rounds (with / without the read-back check)\n", rounds);
    double totalWith = 0, totalWithout = 0;
    for (Case &c : cases) {
        std::vector<double> with, without;
        for (int r = 0; r < rounds; ++r) {
            for (bool check : {true, false}) {
                SetTagWriteCheckEnabled(check);
                QElapsedTimer t;
                t.start();
                if (!c.write(c.path, ++round)) {
                    std::fprintf(stderr, "the write failed: %s\n", c.name);
                    return 1;
                }
                (check ? with : without).push_back(double(t.nsecsElapsed()) / 1e6);
            }
        }
        const double w = Median(with), wo = Median(without);
        totalWith += w;
        totalWithout += wo;
        std::printf("  %-32s %8.1f ms / %8.1f ms   ratio %.2f\n", c.name, w, wo, w / wo);
    }
    SetTagWriteCheckEnabled(true);
    std::printf("  %-32s %8.1f ms / %8.1f ms   ratio %.2f\n", "all", totalWith, totalWithout, totalWith / totalWithout);

    // The check alone, on a file and an identical copy, and a plain read of both files.
    for (const Case &c : cases) {
        const QString copy = c.path + QStringLiteral(".copy");
        QFile::remove(copy);
        QFile::copy(c.path, copy);
        std::vector<double> check, read;
        for (int r = 0; r < rounds; ++r) {
            QElapsedTimer t;
            t.start();
            const QString refused = CheckTagWrite(c.path, copy, TagWriteExpectation());
            check.push_back(double(t.nsecsElapsed()) / 1e6);
            if (!refused.isEmpty())
                std::fprintf(stderr, "%s: %s\n", c.name, qPrintable(refused));
            t.restart();
            qint64 sum = 0;
            for (const QString &p : {c.path, copy}) {
                QFile f(p);
                f.open(QIODevice::ReadOnly);
                while (!f.atEnd())
                    sum += f.read(1 << 20).size();
            }
            read.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::printf("  check alone %-20s %8.1f ms   reading both files %8.1f ms\n", c.name, Median(check),
                    Median(read));
        QFile::remove(copy);
    }
    return 0;
}
