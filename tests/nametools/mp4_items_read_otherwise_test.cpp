// MP4 artist items the tag library reads otherwise than they are stored: two values in one text split
// by a zero byte (the library reads the first), the item stored twice (it reads the first, and writes
// one), a data atom of another version or of no declared type (it reads none), a text that is not
// UTF-8 (it reads it empty). A title save writes the library's reading back, which would change the
// artist: the save is refused, naming the artist as a field it was not asked to change, and the file
// stays as it was. An artist of two values, which the library reads as stored, stays byte for byte.

#include "mp4_item_bytes.h"
#include "support/test_support.h"
#include "write_path_steps.h"
#include "tageditor/tag_editor_columns.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <functional>

#include <gtest/gtest.h>

using namespace mp4t;

namespace {

const QByteArray kArtist = "\xA9"
                           "ART";

// tagged.m4a with its artist item replaced by items (as many as given).
QByteArray withArtistItems(const QByteArray &items)
{
    return mp4t::taggedWithItems(kArtist, items);
}

// The bytes of the artist items of an MP4 file, in order.
QByteArray artistItems(const QByteArray &b)
{
    const qsizetype ilst = b.indexOf("ilst");
    QByteArray out;
    for (qint64 at = ilst + 4; at >= 4 && at + 8 <= b.size();) {
        const qint64 size = qFromBigEndian<quint32>(b.constData() + at);
        if (size < 8)
            break;
        if (b.mid(at + 4, 4) == kArtist)
            out += b.mid(at, size);
        at += size;
    }
    return out;
}

} // namespace

TEST(Mp4ItemsReadOtherwise, TitleSavesNeverChangeTheArtist)
{
    const struct {
        const char *name;
        QByteArray items;
    } refused[] = {
        {"two values split by a zero byte", atom(kArtist, data(0, 1, QByteArray("First\0Second", 12)))},
        {"item stored twice", atom(kArtist, data(0, 1, "First")) + atom(kArtist, data(0, 1, "Second"))},
        {"data atom of version 1", atom(kArtist, data(1, 1, "Versioned"))},
        {"data atom of no declared type", atom(kArtist, data(0, 0, "Implicit"))},
        {"text not UTF-8", atom(kArtist, data(0, 1, "Beyonc\xE9"))},
    };
    const struct {
        const char *name;
        std::function<TagWriteResult(const QString &)> save;
    } saves[] = {
        {"tag editor", [](const QString &path) { return SaveEditorCell(path, EditCol::Title, QStringLiteral("New")); }},
        {"file name to tag",
         [](const QString &path) {
             return ApplyFileNameTitle(path, QStringLiteral("New"), {false, true, false});
         }},
    };
    for (const auto &shape : refused)
        for (const auto &save : saves) {
            SCOPED_TRACE(std::string(shape.name) + " x " + save.name);
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("song.m4a"));
            const QByteArray original = withArtistItems(shape.items);
            ASSERT_EQ(artistItems(original), shape.items);
            ASSERT_TRUE(testsupport::writeAll(path, original));
            const TagWriteResult r = save.save(path);
            EXPECT_FALSE(r.ok) << "the artist became " << artistItems(testsupport::readAll(path)).toHex().toStdString();
            EXPECT_TRUE(r.error.contains(QLatin1String("the field Artist, which it was not asked to change")))
                << r.error.toStdString();
            EXPECT_EQ(testsupport::readAll(path), original);
        }
    // Two values the library reads as they are stored.
    const QByteArray twoValues = atom(kArtist, data(0, 1, "First") + data(0, 1, "Second"));
    for (const auto &save : saves) {
        SCOPED_TRACE(save.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("song.m4a"));
        ASSERT_TRUE(testsupport::writeAll(path, withArtistItems(twoValues)));
        const TagWriteResult r = save.save(path);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(artistItems(testsupport::readAll(path)), twoValues);
    }
}
