// Ogg Vorbis, Opus, Ogg FLAC and Speex files whose comment packet holds six comments and a picture
// and counts fewer (none, or two), as some writers leave them; the packet's own length still holds
// them all, followed by the framing bit and padding mutagen writes. The catalog and the tag editor
// show every comment; every save (the tag editor's title and lyrics, File Name to Tag, the rating)
// keeps them all and counts them, which mutagen then reads; the write check sees them too. A packet
// holding a comment whose length runs on past its text is refused by every save, the file left as
// it was.

#include "support/mutagen_dump.h"
#include "support/test_support.h"
#include "shown_fields.h"
#include "write_path_steps.h"
#include "tageditor/tag_editor_columns.h"
#include "tags/file_rating.h"
#include "tags/tag_library.h"
#include "tags/tag_write_check.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The picture as a Vorbis comment stores it: a FLAC PICTURE block in base64.
QString pictureComment()
{
    QByteArray b;
    const auto be32 = [&b](quint32 v) {
        char d[4];
        qToBigEndian(v, d);
        b.append(d, 4);
    };
    const QByteArray png = testsupport::pngPictureBytes();
    be32(3);
    be32(9);
    b += "image/png";
    for (const quint32 v : {0u, 1u, 1u, 24u, 0u})
        be32(v);
    be32(quint32(png.size()));
    return QString::fromLatin1((b + png).toBase64());
}

const QList<std::pair<QString, QString>> kComments = {
    {"TITLE", "Old Title"},
    {"ARTIST", "Old Artist"},
    {"ALBUM", "Old Album"},
    {"DATE", "2004"},
    {"GENRE", "Blues"},
    {"COMMENT", "Old comment"},
    {"METADATA_BLOCK_PICTURE", pictureComment()},
};

struct Format {
    const char *name;
    const char *fileName;
    qint64 signature; // the bytes of the comment packet before its Vorbis comment
    bool rated;       // ratings are written into .ogg files
};

const QList<Format> kFormats = {
    {"Vorbis", "vorbis.ogg", 7, true},
    {"Opus", "opus.ogg", 8, true},
    {"Ogg FLAC", "flac.ogg", 4, true},
    {"Speex", "speex.spx", 0, false},
};

// An Ogg FLAC file holding the stream of tagged.flac: the mapping's first packet with STREAMINFO,
// the comment block, then the audio frames in one packet.
QByteArray oggFlacFile()
{
    const QByteArray flac = testsupport::readAll(
        testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/tagged.flac")));
    const QByteArray info = flac.mid(8, 34);
    qint64 at = 4;
    for (bool last = false; !last;) {
        last = quint8(flac[at]) & 0x80;
        at += 4 + (qFromBigEndian<quint32>(flac.constData() + at) & 0xFFFFFF);
    }
    const QByteArray audio = flac.mid(at);
    const qint64 samples = (qint64(quint8(info[13]) & 0x0F) << 32) | qFromBigEndian<quint32>(info.constData() + 14);
    QByteArray first("\x7F"
                     "FLAC\x01\x00\x00\x01"
                     "fLaC\x00\x00\x00\x22",
                     17);
    QByteArray comment("\x84\x00\x00\x08\x00\x00\x00\x00\x00\x00\x00\x00", 12);
    const auto laces = [](qint64 size) { return QByteArray(int(size / 255), char(255)) + char(size % 255); };
    const quint32 serial = 0x51A7;
    return testsupport::oggPage(2, 0, serial, 0, laces(first.size() + 34), first + info)
           + testsupport::oggPage(0, 0, serial, 1, laces(comment.size()), comment)
           + testsupport::oggPage(4, samples, serial, 2, laces(audio.size()), audio);
}

// Each format with the comments, written by mutagen (with its padding after them), in dir.
QStringList taggedFiles(const QTemporaryDir &dir)
{
    const QString audio = testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/"));
    QStringList paths;
    for (const Format &format : kFormats)
        paths.append(dir.filePath(QString::fromLatin1(format.fileName)));
    QFile::copy(audio + QStringLiteral("tagged.ogg"), paths[0]);
    QFile::copy(audio + QStringLiteral("opus.ogg"), paths[1]);
    EXPECT_TRUE(testsupport::writeAll(paths[2], oggFlacFile()));
    QFile::copy(audio + QStringLiteral("tagged.spx"), paths[3]);
    for (const QString &path : paths)
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QStringList pairs;
    for (const auto &[key, value] : kComments)
        pairs.append(key + QLatin1Char('=') + value);
    testsupport::runPython(QStringLiteral("import sys, mutagen\n"
                                          "n = int(sys.argv[1]) + 2\n"
                                          "pairs = [a.split('=', 1) for a in sys.argv[2:n]]\n"
                                          "for p in sys.argv[n:]:\n"
                                          "    f = mutagen.File(p)\n"
                                          "    f.tags.clear()\n"
                                          "    for k, v in pairs:\n"
                                          "        f.tags.append((k, v))\n"
                                          "    f.save()\n"),
                           QStringList {QString::number(pairs.size())} + pairs + paths);
    return paths;
}

// Where the second page of an Ogg file starts: the comment packet starts it.
qint64 secondPage(const QByteArray &b)
{
    const int segs = quint8(b[26]);
    qint64 length = 27 + segs;
    for (int i = 0; i < segs; ++i)
        length += quint8(b[27 + i]);
    return length;
}

// The file with the comment's count set to count, its page mended.
QByteArray withCount(QByteArray b, const Format &format, quint32 count)
{
    const qint64 page = secondPage(b);
    const qint64 body = page + 27 + quint8(b[page + 26]);
    const qint64 vendor = body + format.signature;
    const qint64 at = vendor + 4 + qFromLittleEndian<quint32>(b.constData() + vendor);
    qToLittleEndian<quint32>(count, b.data() + at);
    testsupport::mendOggPageCrc(b, page);
    return b;
}

// The file with a comment's length running on past its text into the length of the next, its page
// mended.
QByteArray withACommentRunningOn(QByteArray b)
{
    const QByteArray comment = "COMMENT=Old comment";
    const qint64 at = b.indexOf(comment) - 4;
    qToLittleEndian<quint32>(quint32(comment.size() + 2), b.data() + at);
    testsupport::mendOggPageCrc(b, secondPage(b));
    return b;
}

struct Save {
    const char *name;
    std::function<TagWriteResult(const QString &)> write;
    std::pair<QString, QString> changed; // the comment the save writes
    bool rating = false;
};

const QList<Save> kSaves = {
    {"title",
     [](const QString &path) { return SaveEditorCell(path, EditCol::Title, QStringLiteral("New Title")); },
     {"TITLE", "New Title"}},
    {"lyrics",
     [](const QString &path) { return SaveEditorCell(path, EditCol::Lyrics, QStringLiteral("la la")); },
     {"LYRICS", "la la"}},
    {"file-name-to-tag",
     [](const QString &path) {
         return ApplyFileNameTitle(path, QStringLiteral("New Title"), {true, true, false});
     },
     {"TITLE", "New Title"}},
    {"rating", [](const QString &path) { return WriteFileRating(path, 196); }, {"RATING", "196"}, true},
};

class OggCommentsPastCount : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!testsupport::mutagenAvailable())
            return;
        s_dir = new QTemporaryDir;
        const QStringList paths = taggedFiles(*s_dir);
        for (const QString &path : paths)
            s_tagged.append(testsupport::readAll(path));
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
        s_tagged.clear();
    }
    void SetUp() override
    {
        if (!testsupport::mutagenAvailable())
            GTEST_SKIP() << "python3-mutagen is not installed";
    }

    static QTemporaryDir *s_dir;
    static QList<QByteArray> s_tagged;
};

QTemporaryDir *OggCommentsPastCount::s_dir = nullptr;
QList<QByteArray> OggCommentsPastCount::s_tagged;

} // namespace

TEST_F(OggCommentsPastCount, CatalogAndEditorShowEveryComment)
{
    for (int f = 0; f < kFormats.size(); ++f) {
        for (const quint32 count : {0u, 2u}) {
            SCOPED_TRACE(std::string(kFormats[f].name) + ", count " + std::to_string(count));
            QTemporaryDir dir;
            const QString path = dir.filePath(QString::fromLatin1(kFormats[f].fileName));
            ASSERT_TRUE(testsupport::writeAll(path, withCount(s_tagged[f], kFormats[f], count)));
            const ShownFields old = {"Old Title", "Old Artist", "Old Album", "2004", "Blues", "Old comment"};
            EXPECT_EQ(CatalogShows(path), old);
            EXPECT_EQ(EditorShows(path), old);
        }
    }
}

TEST_F(OggCommentsPastCount, OneReaderOfTwoFilesShowsEachFilesComments)
{
    QTemporaryDir dir;
    const QString counted = dir.filePath(QStringLiteral("counted.ogg"));
    ASSERT_TRUE(testsupport::writeAll(counted, withCount(s_tagged[0], kFormats[0], 2)));
    TAudioTagLibrary lib;
    lib.AUDIOAnalyzeFileW(counted);
    EXPECT_EQ(lib.OGGGetW(TagField::Album), QStringLiteral("Old Album"));
    lib.AUDIOAnalyzeFileW(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/tagged.ogg")));
    EXPECT_EQ(lib.OGGGetW(TagField::Album), QStringLiteral("Ogg Album"));
    EXPECT_EQ(lib.OGGGetW(TagField::Title), QStringLiteral("Ogg Title"));
}

TEST_F(OggCommentsPastCount, EverySaveKeepsEveryComment)
{
    struct Written {
        std::string trace;
        QString path;
        QMap<QString, QStringList> want;
    };
    QTemporaryDir dir;
    QList<Written> written;
    for (int f = 0; f < kFormats.size(); ++f) {
        for (const quint32 count : {0u, 2u}) {
            for (const Save &save : kSaves) {
                if (save.rating && !kFormats[f].rated)
                    continue;
                const std::string trace = std::string(kFormats[f].name) + ", count " + std::to_string(count) + ", "
                                          + save.name;
                SCOPED_TRACE(trace);
                const QString path = dir.filePath(QString::number(written.size()) + QLatin1Char('-')
                                                  + kFormats[f].fileName);
                ASSERT_TRUE(testsupport::writeAll(path, withCount(s_tagged[f], kFormats[f], count)));
                const TagWriteResult r = save.write(path);
                ASSERT_TRUE(r.ok) << r.error.toStdString();
                QMap<QString, QStringList> want;
                for (const auto &[key, value] : kComments)
                    want[key] = {QStringLiteral("'%1'").arg(value)};
                want[save.changed.first] = {QStringLiteral("'%1'").arg(save.changed.second)};
                written.append({trace, path, want});
            }
        }
    }
    QStringList paths;
    for (const Written &w : written)
        paths.append(w.path);
    const QMap<QString, QMap<QString, QStringList>> read = testsupport::mutagenTagDump(paths);
    for (const Written &w : written) {
        SCOPED_TRACE(w.trace);
        EXPECT_EQ(read.value(w.path), w.want);
    }
}

TEST_F(OggCommentsPastCount, ACommentRunningOnRefusesEverySave)
{
    for (int f = 0; f < kFormats.size(); ++f) {
        const QByteArray original = withACommentRunningOn(withCount(s_tagged[f], kFormats[f], 2));
        for (const Save &save : kSaves) {
            if (save.rating && !kFormats[f].rated)
                continue;
            SCOPED_TRACE(std::string(kFormats[f].name) + ", " + save.name);
            QTemporaryDir dir;
            const QString path = dir.filePath(QString::fromLatin1(kFormats[f].fileName));
            ASSERT_TRUE(testsupport::writeAll(path, original));
            const TagWriteResult r = save.write(path);
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(r.error.contains(QLatin1String("the comment packet ends inside a field")))
                << r.error.toStdString();
            EXPECT_EQ(testsupport::readAll(path), original);
        }
    }
}

TEST_F(OggCommentsPastCount, TheWriteCheckComparesEveryComment)
{
    for (int f = 0; f < kFormats.size(); ++f) {
        SCOPED_TRACE(kFormats[f].name);
        QTemporaryDir dir;
        // The comments counted as two, and a file holding the first two and the picture, as a writer that
        // keeps the counted comments leaves it.
        const QString original = dir.filePath(QStringLiteral("original-") + kFormats[f].fileName);
        const QString written = dir.filePath(QStringLiteral("written-") + kFormats[f].fileName);
        ASSERT_TRUE(testsupport::writeAll(original, withCount(s_tagged[f], kFormats[f], 2)));
        ASSERT_TRUE(testsupport::writeAll(written, s_tagged[f]));
        testsupport::runPython(QStringLiteral("import sys, mutagen\n"
                                              "f = mutagen.File(sys.argv[1])\n"
                                              "for k in ('ALBUM', 'DATE', 'GENRE', 'COMMENT'):\n"
                                              "    del f.tags[k]\n"
                                              "f.save()\n"),
                               {written});
        QStringList keys;
        for (const TagItem &item : TakeTagSnapshot(original).items)
            keys.append(QString::fromLatin1(item.key));
        for (const auto &[key, value] : kComments)
            EXPECT_TRUE(keys.contains(QStringLiteral("xiph:") + key)) << key.toStdString();
        TagWriteExpectation e;
        e.keep({"xiph:TITLE"});
        const QString refusal = CheckTagWrite(original, written, e);
        EXPECT_TRUE(refusal.contains(QLatin1String("would lose the field Album"))) << refusal.toStdString();
    }
}
