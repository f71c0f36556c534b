// A FLAC file whose Vorbis comment block has the right length but a count smaller than the comments
// it holds (seven comments, counted as three, before two pictures), and after them what else such a
// block ends with: a framing bit, a cut length, zero bytes, a comment without '=', a comment whose
// length runs past the block. The catalog, the tag editor and File Name to Tag show every comment;
// their saves keep every comment the block holds, or are refused with the file left as it was when
// the block holds what a save cannot keep. mutagen refuses such a file, so the written block is
// checked byte by byte.

#include "support/test_support.h"
#include "shown_fields.h"
#include "write_path_steps.h"
#include "tageditor/tag_editor_columns.h"
#include "tags/tag_io.h"
#include "tags/tag_records.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray be24(qint64 v)
{
    QByteArray b(3, '\0');
    b[0] = char((v >> 16) & 0xFF);
    b[1] = char((v >> 8) & 0xFF);
    b[2] = char(v & 0xFF);
    return b;
}

QByteArray block(int type, const QByteArray &data, bool last = false)
{
    return QByteArray(1, char(type | (last ? 0x80 : 0))) + be24(data.size()) + data;
}

QByteArray le32(quint32 v)
{
    QByteArray b;
    testsupport::appendLe32(b, v);
    return b;
}

const QList<QByteArray> kComments = {"ENCODER=Lavf60.16.100", "TITLE=Old Title", "ARTIST=Old Artist",
                                     "ALBUM=Old Album",       "DATE=2004",       "GENRE=Blues",
                                     "COMMENT=Old comment"};

QByteArray comment(const QList<QByteArray> &fields, quint32 count)
{
    const QByteArray vendor = "reference libFLAC 1.4.2 20221022";
    QByteArray b = le32(quint32(vendor.size())) + vendor + le32(count);
    for (const QByteArray &f : fields)
        b += le32(quint32(f.size())) + f;
    return b;
}

QByteArray picture(const char *description)
{
    const QByteArray png = testsupport::pngPictureBytes();
    QByteArray b;
    const auto be32 = [&b](quint32 v) {
        char d[4];
        qToBigEndian(v, d);
        b.append(d, 4);
    };
    be32(3);
    be32(9);
    b += "image/png";
    be32(quint32(qstrlen(description)));
    b += description;
    be32(8);
    be32(6);
    be32(24);
    be32(0);
    be32(quint32(png.size()));
    return b + png;
}

// The STREAMINFO block's data and the audio frames of tagged.flac.
struct Stream {
    QByteArray info, audio;
};

Stream taggedFlacStream()
{
    const QByteArray b = testsupport::readAll(
        testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/tagged.flac")));
    Stream s;
    qint64 at = 4;
    for (bool last = false; !last;) {
        last = quint8(b[at]) & 0x80;
        const qint64 length = (qint64(quint8(b[at + 1])) << 16) | (quint8(b[at + 2]) << 8) | quint8(b[at + 3]);
        if ((quint8(b[at]) & 0x7F) == 0)
            s.info = b.mid(at + 4, length);
        at += 4 + length;
    }
    s.audio = b.mid(at);
    return s;
}

// The file: STREAMINFO, the comment block holding seven comments and counting three, then the bytes
// after; two pictures.
QByteArray countedShort(const QByteArray &after = QByteArray())
{
    const Stream s = taggedFlacStream();
    return "fLaC" + block(0, s.info) + block(4, comment(kComments, 3) + after) + block(6, picture("front"))
           + block(6, picture("back"), true) + s.audio;
}

// What a comment block holds after its last whole comment, and what a save of it must do.
struct Ending {
    const char *name;
    QByteArray bytes;
    const char *refusal; // the reason a save is refused for, with the file left as it was; null: saved
};

const QList<Ending> kEndings = {
    {"nothing", {}, nullptr},
    {"framing bit", "\x01", nullptr},
    {"cut length", QByteArray("\x08\x00", 2), nullptr},
    {"length without text", QByteArray("\x09\x00\x00\x00", 4), nullptr},
    {"zero bytes", QByteArray(6, '\0'), nullptr},
    {"comment without '='", le32(8) + "baretext", "would lose the field BARETEXT"},
    {"framing bit, then a comment without '='", "\x01" + le32(8) + "baretext", "the comment block ends inside a field"},
    {"comment running past the block", le32(40) + "LABEL=Cut", "the comment block ends inside a field"},
};

// The blocks of a FLAC file by type, in order, and what follows them.
struct Blocks {
    QList<std::pair<int, QByteArray>> list;
    QByteArray audio;
};

Blocks blocksOf(const QByteArray &b)
{
    Blocks out;
    qint64 at = 4;
    for (bool last = false; !last && at + 4 <= b.size();) {
        last = quint8(b[at]) & 0x80;
        const qint64 length = (qint64(quint8(b[at + 1])) << 16) | (quint8(b[at + 2]) << 8) | quint8(b[at + 3]);
        out.list.append({quint8(b[at]) & 0x7F, b.mid(at + 4, length)});
        at += 4 + length;
    }
    out.audio = b.mid(at);
    return out;
}

// The comments of a comment block as its count names them; false when the block holds other bytes
// after them.
bool countedComments(const QByteArray &data, QList<QByteArray> &fields)
{
    const auto u32 = [&data](qint64 at) { return qFromLittleEndian<quint32>(data.constData() + at); };
    qint64 at = 4 + u32(0);
    const quint32 count = u32(at);
    at += 4;
    for (quint32 i = 0; i < count; ++i) {
        const qint64 length = u32(at);
        fields.append(data.mid(at + 4, length));
        at += 4 + length;
    }
    return at == data.size();
}

struct Save {
    const char *name;
    std::function<TagWriteResult(const QString &)> write;
    QByteArray changed; // the comment the save writes, replacing the one of its name
};

} // namespace

TEST(FlacCommentsPastCount, CatalogAndEditorShowEveryComment)
{
    for (const Ending &ending : kEndings) {
        SCOPED_TRACE(ending.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("counted.flac"));
        ASSERT_TRUE(testsupport::writeAll(path, countedShort(ending.bytes)));
        const ShownFields old = {"Old Title", "Old Artist", "Old Album", "2004", "Blues", "Old comment"};
        EXPECT_EQ(CatalogShows(path), old);
        EXPECT_EQ(EditorShows(path), old);
    }
}

TEST(FlacCommentsPastCount, SavesKeepEveryComment)
{
    const QList<Save> saves = {
        {"title", [](const QString &path) { return SaveEditorCell(path, EditCol::Title, QStringLiteral("New Title")); },
         "TITLE=New Title"},
        {"lyrics", [](const QString &path) { return SaveEditorCell(path, EditCol::Lyrics, QStringLiteral("la la")); },
         "LYRICS=la la"},
        {"file-name-to-tag",
         [](const QString &path) {
             return ApplyFileNameTitle(path, QStringLiteral("New Title"), {true, true, false});
         },
         "TITLE=New Title"},
        {"year", [](const QString &path) { return SaveEditorCell(path, EditCol::Year, QStringLiteral("2010")); },
         "DATE=2010"},
    };
    for (const Ending &ending : kEndings) {
        const QByteArray original = countedShort(ending.bytes);
        const Blocks before = blocksOf(original);
        for (const Save &save : saves) {
            SCOPED_TRACE(std::string(ending.name) + ", " + save.name);
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("counted.flac"));
            ASSERT_TRUE(testsupport::writeAll(path, original));
            const TagWriteResult r = save.write(path);
            if (ending.refusal) {
                EXPECT_FALSE(r.ok);
                EXPECT_TRUE(r.error.contains(QLatin1String(ending.refusal))) << r.error.toStdString();
                EXPECT_EQ(testsupport::readAll(path), original);
                continue;
            }
            ASSERT_TRUE(r.ok) << r.error.toStdString();
            const Blocks after = blocksOf(testsupport::readAll(path));
            EXPECT_EQ(after.audio, before.audio);
            QList<QByteArray> comments;
            QList<QByteArray> pictures;
            for (const auto &[type, data] : after.list) {
                if (type == 4) {
                    EXPECT_TRUE(countedComments(data, comments)) << "the count names every comment the block holds";
                }
                if (type == 6)
                    pictures.append(data);
            }
            EXPECT_EQ(pictures, QList<QByteArray>({before.list[2].second, before.list[3].second}));
            // Every comment the save did not name is there as it was, and the new one.
            QList<QByteArray> want;
            const QByteArray name = save.changed.left(save.changed.indexOf('=') + 1);
            for (const QByteArray &c : kComments)
                if (!c.startsWith(name))
                    want.append(c);
            want.append(save.changed);
            std::sort(want.begin(), want.end());
            std::sort(comments.begin(), comments.end());
            EXPECT_EQ(comments, want);
        }
    }
}
