// The cached read stream must give the tag library exactly what the library's own file stream
// gives: the same bytes for every seek and read, the same positions, and so the same tags.
#include "tag_test_util.h"
#include "tags/cached_read_stream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <taglib/fileref.h>
#include <taglib/tfilestream.h>
#include <taglib/tpropertymap.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <random>

namespace {

std::unique_ptr<CachedReadStream> openCached(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    return std::make_unique<CachedReadStream>(fd, QFileInfo(path).size(), name);
}

QByteArray bytesOf(const TagLib::ByteVector &v)
{
    return QByteArray(v.data(), qsizetype(v.size()));
}

QString writeRandomFile(const QTemporaryDir &dir, qint64 size, std::mt19937 &rng)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(rng());
    const QString path = dir.filePath(QStringLiteral("f%1.bin").arg(size));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// Seeks from every origin (before the start, past the end), reads of every size (none, a byte,
// across windows, larger than the file) and positions, in the same random order on both streams.
TEST(CachedReadStream, SeeksAndReadsAsTheLibraryFileStreamDoes)
{
    QTemporaryDir dir;
    std::mt19937 rng(14);
    const qint64 window = CachedReadStream::kWindow;
    for (const qint64 size : {qint64(0), qint64(1), qint64(100), qint64(4096), window - 1, window, window + 1,
                              3 * window + 123, qint64(200000)}) {
        SCOPED_TRACE(size);
        const QString path = writeRandomFile(dir, size, rng);
        TagLib::FileStream plain(QFile::encodeName(path).constData(), true);
        auto cached = openCached(path);
        ASSERT_TRUE(plain.isOpen());
        ASSERT_TRUE(cached && cached->isOpen());
        EXPECT_EQ(cached->length(), plain.length());
        for (int step = 0; step < 400; ++step) {
            SCOPED_TRACE(step);
            switch (rng() % 3) {
            case 0: {
                const auto origin = TagLib::IOStream::Position(rng() % 3);
                const long offset = long(rng() % (2 * size + 2 * window + 2)) - long(size + window);
                plain.seek(offset, origin);
                cached->seek(offset, origin);
                break;
            }
            case 1: {
                static const unsigned long kLengths[] = {0, 1, 3, 4, 10, 128, 1024, 4096};
                const unsigned long length = rng() % 2 ? kLengths[rng() % 8] : rng() % (size + 2 * window + 1);
                EXPECT_EQ(bytesOf(cached->readBlock(length)), bytesOf(plain.readBlock(length)));
                break;
            }
            default: {
                // Reading at an offset leaves the position alone.
                const qint64 at = qint64(rng() % (size + 10));
                const qint64 length = qint64(rng() % (2 * window));
                QByteArray buffer(length, '\0');
                const qint64 n = cached->readAt(at, buffer.data(), length);
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                f.seek(qMin(at, size));
                EXPECT_EQ(buffer.left(n), f.read(length));
                break;
            }
            }
            EXPECT_EQ(cached->tell(), plain.tell());
        }
    }
}

// Every audio fixture, and each with a window's worth of bytes added at the front and back, reads
// to the same tags and stream values through either stream.
TEST(CachedReadStream, TheLibraryReadsTheSameTagsThroughIt)
{
    QTemporaryDir dir;
    const QDir fixtures(tagtest::fixture(QString()));
    const QStringList names = fixtures.entryList(QDir::Files);
    ASSERT_GT(names.size(), 10);
    for (const QString &name : names) {
        const QString original = fixtures.filePath(name);
        QFile in(original);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        const QString padded = dir.filePath(QStringLiteral("padded-") + name);
        QFile out(padded);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes + QByteArray(int(CachedReadStream::kWindow) + 7, '\0'));
        out.close();
        for (const QString &path : {original, padded}) {
            SCOPED_TRACE(path.toStdString());
            TagLib::FileStream plainStream(QFile::encodeName(path).constData(), true);
            auto cached = openCached(path);
            ASSERT_TRUE(cached);
            const TagLib::FileRef plain(&plainStream, true, TagLib::AudioProperties::Average);
            const TagLib::FileRef ours(cached.get(), true, TagLib::AudioProperties::Average);
            ASSERT_EQ(ours.isNull(), plain.isNull());
            if (plain.isNull())
                continue;
            EXPECT_EQ(ours.file()->properties().toString(), plain.file()->properties().toString());
            const TagLib::AudioProperties *a = ours.audioProperties(), *b = plain.audioProperties();
            ASSERT_EQ(a == nullptr, b == nullptr);
            if (a) {
                EXPECT_EQ(a->lengthInMilliseconds(), b->lengthInMilliseconds());
                EXPECT_EQ(a->bitrate(), b->bitrate());
                EXPECT_EQ(a->sampleRate(), b->sampleRate());
                EXPECT_EQ(a->channels(), b->channels());
            }
        }
    }
}

} // namespace
