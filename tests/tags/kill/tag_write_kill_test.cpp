// Tag writes killed with SIGKILL at random moments (MP3 tags and lyrics, FLAC, WAV, MP4, Ogg Vorbis
// and WMA): the file is afterwards the old one or the new
// one with identical audio, and the folder holds nothing a scan would take for a song. The writer is
// this program itself, started again with QUAVREL_KILL_WRITER naming the file and the writer; it
// writes new titles in a loop until it is killed.

#include "tags/tag_test_util.h"

#include "platform/fileops.h"
#include "tags/audio_format.h"
#include "tags/lyrics_frame.h"
#include "tags/mp3_tag_writer.h"
#include "tags/tag_io.h"
#include "tags/tag_library.h"
#include "tags/tag_records.h"
#include "tags/tag_writers.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <csignal>

namespace {

constexpr qint64 kSize = 20LL * 1024 * 1024;

QByteArray filler(qint64 n, int seed)
{
    QByteArray b(n, Qt::Uninitialized);
    for (qint64 i = 0; i < n; ++i)
        b[i] = char((i * 29 + seed) & 0xFF);
    return b;
}

// An Ogg stream with audio pages of 64 KB inserted before its last page (renumbered after them).
QByteArray grownOgg(const QByteArray &b)
{
    qsizetype at = 0, last = -1;
    while (at + 27 <= b.size() && b.mid(at, 4) == "OggS") {
        last = at;
        const int segs = quint8(b[at + 26]);
        qsizetype len = 27 + segs;
        for (int i = 0; i < segs; ++i)
            len += quint8(b[at + 27 + i]);
        at += len;
    }
    const quint32 serial = qFromLittleEndian<quint32>(b.constData() + last + 14);
    quint32 sequence = qFromLittleEndian<quint32>(b.constData() + last + 18);
    const qint64 lastGranule = qFromLittleEndian<qint64>(b.constData() + last + 6);
    // 254 full segments and one of 100 bytes: one packet a page.
    const QByteArray laces = QByteArray(254, char(255)) + char(100);
    const QByteArray body = filler(254 * 255 + 100, 11);
    QByteArray out = b.left(last);
    while (out.size() < kSize)
        out += testsupport::oggPage(0, lastGranule, serial, sequence++, laces, body);
    QByteArray tail = b.mid(last, at - last);
    const int segs = quint8(tail[26]);
    return out
           + testsupport::oggPage(quint8(tail[5]), lastGranule, serial, sequence, tail.mid(27, segs),
                                  tail.mid(27 + segs));
}

// The committed fixtures grown to 20 MB of audio.
QByteArray grown(const QString &fixture)
{
    QByteArray b = testsupport::readAll(tagtest::fixture(fixture));
    const AudioContent c = DetectAudioContentOfHead(b.left(65536), b.size());
    switch (c) {
    case AudioContent::Mpeg: {
        // The frames repeated.
        const QByteArray frames = tagtest::audioPayload(b, c);
        const qsizetype at = b.indexOf(frames);
        QByteArray out = b.left(at + frames.size());
        while (out.size() < kSize)
            out += frames;
        return out + b.mid(at + frames.size());
    }
    case AudioContent::Wav: {
        const qsizetype data = b.indexOf("data");
        const quint32 len = qFromLittleEndian<quint32>(b.constData() + data + 4);
        const QByteArray more = filler(kSize - (kSize & 1), 5);
        b.insert(data + 8 + len, more);
        qToLittleEndian<quint32>(len + quint32(more.size()), b.data() + data + 4);
        qToLittleEndian<quint32>(quint32(b.size() - 8), b.data() + 4);
        return b;
    }
    case AudioContent::OggVorbis:
        return grownOgg(b);
    case AudioContent::Asf: {
        // The data object grown by filler packets.
        const qsizetype data = b.indexOf(QByteArray::fromHex("3626B2758E66CF11A6D900AA0062CE6C"));
        const quint64 len = qFromLittleEndian<quint64>(b.constData() + data + 16);
        b.insert(data + qsizetype(len), filler(kSize, 7));
        qToLittleEndian<quint64>(len + quint64(kSize), b.data() + data + 16);
        return b;
    }
    case AudioContent::Mp4: {
        const qsizetype mdat = b.indexOf("mdat") - 4;
        const quint32 len = qFromBigEndian<quint32>(b.constData() + mdat);
        b.insert(mdat + len, filler(kSize, 9));
        qToBigEndian<quint32>(len + quint32(kSize), b.data() + mdat);
        return b;
    }
    default:
        // Frame data the tag library does not parse: filler after it.
        return b + filler(kSize, 3);
    }
}

struct Kind {
    const char *name;
    const char *fixture;
    const char *file;
};

const Kind kKinds[] = {
    {"mp3-tags", "id3v2.mp3", "song.mp3"}, {"mp3-lyrics", "id3v2.mp3", "lyrics.mp3"},
    {"flac", "tagged.flac", "song.flac"},  {"wav", "pcm.wav", "song.wav"},
    {"mp4", "tagged.m4a", "song.m4a"},     {"ogg", "tagged.ogg", "song.ogg"},
    {"wma", "tagged.wma", "song.wma"},
};

bool writeOnce(const QString &kind, const QString &path, int round)
{
    const QString title = QStringLiteral("Title %1").arg(round);
    if (kind == QLatin1String("mp3-lyrics"))
        return WriteId3v2Lyrics(path, title).ok;
    if (kind == QLatin1String("mp3-tags") || kind == QLatin1String("wav")) {
        StructTags t;
        t.Title = title;
        return WriteTagsMp3(path, 2, 0, t, {Mp3Field::Title}).ok;
    }
    ReadTagsByExtension(path);
    CurrentTags.Title = title;
    CurrentTags.Rating = QStringLiteral("-1");
    const struct {
        const char *kind;
        TagWriteResult (*write)(const QString &, int);
    } writers[] = {{"flac", WriteTagsFlac}, {"mp4", WriteTagsMp4}, {"ogg", WriteTagsOgg}, {"wma", WriteTagsWma}};
    for (const auto &w : writers)
        if (kind == QLatin1String(w.kind))
            return w.write(path, 0).ok;
    return false;
}

// What a scan would list: regular files with an audio extension.
QStringList songsIn(const QString &folder)
{
    QStringList out;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (IsAudioFileExt(name))
            out.append(name);
    return out;
}

} // namespace

// The writer side: runs only when started by the test below.
TEST(TagWriteKill, WriterLoop)
{
    const QStringList args = qEnvironmentVariable("QUAVREL_KILL_WRITER").split(QLatin1Char('|'));
    if (args.size() != 2)
        GTEST_SKIP() << "started by KilledWritesLeaveTheOldOrTheNewFile";
    // Every write succeeds until the test kills this process.
    for (int round = 1;; ++round)
        ASSERT_TRUE(writeOnce(args[0], args[1], round)) << "round " << round;
}

TEST(TagWriteKill, KilledWritesLeaveTheOldOrTheNewFile)
{
    const int killsPerKind = 12;
    QRandomGenerator random(20261214);
    for (const Kind &kind : kKinds) {
        SCOPED_TRACE(kind.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(kind.file));
        const QByteArray original = grown(QString::fromLatin1(kind.fixture));
        ASSERT_TRUE(testsupport::writeAll(path, original));
        const AudioContent content = DetectAudioContent(path);
        ASSERT_NE(content, AudioContent::Unknown);
        const QByteArray audio = tagtest::audioPayload(original, content);
        ASSERT_GT(audio.size(), kSize / 2);
        // One write first, so that the "new" file exists and the loop below kills real rewrites.
        ASSERT_TRUE(writeOnce(QString::fromLatin1(kind.name), path, 0));

        for (int k = 0; k < killsPerKind; ++k) {
            QProcess writer;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QUAVREL_KILL_WRITER"), QString::fromLatin1(kind.name) + QLatin1Char('|') + path);
            writer.setProcessEnvironment(env);
            writer.start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--gtest_filter=TagWriteKill.WriterLoop")});
            ASSERT_TRUE(writer.waitForStarted());
            QThread::msleep(50 + random.bounded(1500));
            ::kill(pid_t(writer.processId()), SIGKILL);
            writer.waitForFinished();

            const QByteArray now = testsupport::readAll(path);
            EXPECT_EQ(DetectAudioContentOfHead(now.left(65536), now.size()), content);
            EXPECT_TRUE(tagtest::audioPayload(now, content) == audio) << "audio changed after kill " << k;
            QString written;
            if (QLatin1String(kind.name) == QLatin1String("mp3-lyrics")) {
                EXPECT_TRUE(ReadId3v2Lyrics(path, written));
            } else {
                ReadTagsByExtension(path);
                written = CurrentTags.Title;
            }
            EXPECT_TRUE(written.startsWith(QStringLiteral("Title "))) << written.toStdString();
            EXPECT_EQ(songsIn(dir.path()), QStringList {QString::fromLatin1(kind.file)});
        }
        // Leftovers of the killed writes go at a later write into the folder.
        QThread::msleep(2100);
        fileops::removeInterruptedWrites(dir.path());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {QString::fromLatin1(kind.file)});
    }
}
