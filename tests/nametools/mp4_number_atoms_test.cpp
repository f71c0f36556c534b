// MP4 number and pair atoms (track, disc, tempo) in shapes the tag library writes back otherwise than
// they are stored. A save that does not name the field (lyrics, title) and would change such an atom
// is refused naming it as a field it was not asked to change, the file left as it was; one that
// writes it back as it was stored passes and keeps it.

#include "mp4_item_bytes.h"
#include "support/mutagen_dump.h"
#include "support/test_support.h"
#include "write_path_steps.h"
#include "tageditor/tag_editor_columns.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

using namespace mp4t;

namespace {

QByteArray pair(int n, int total, int tail = 2)
{
    QByteArray b(2, '\0');
    b += char(n >> 8);
    b += char(n);
    b += char(total >> 8);
    b += char(total);
    return b + QByteArray(tail, '\0');
}

// tagged.m4a with its track item replaced by items.
QByteArray withTrackItems(const QByteArray &items)
{
    return mp4t::taggedWithItems("trkn", items);
}

// The saves that do not name the track: the tag editor's lyrics and title, File Name to Tag's title.
struct Save {
    const char *name;
    std::function<TagWriteResult(const QString &)> save;
    const char *changedKey; // the mutagen key of the field the save names
};

const Save kSaves[] = {
    {"lyrics", [](const QString &path) { return SaveEditorCell(path, EditCol::Lyrics, QStringLiteral("la la")); },
     "\xC2\xA9LYR"},
    {"title", [](const QString &path) { return SaveEditorCell(path, EditCol::Title, QStringLiteral("New")); },
     "\xC2\xA9NAM"},
    {"file name to tag",
     [](const QString &path) {
         return ApplyFileNameTitle(path, QStringLiteral("New"), {false, true, false});
     },
     "\xC2\xA9NAM"},
};

} // namespace

TEST(Mp4NumberAtoms, SavesThatWouldChangeTheTrackAreRefusedNamingIt)
{
    const struct {
        const char *name;
        QByteArray items;
    } shapes[] = {
        {"track stored twice", atom("trkn", data(0, 0, pair(6, 9))) + atom("trkn", data(0, 0, pair(7, 9)))},
        {"two pairs in one item", atom("trkn", data(0, 0, pair(6, 9)) + data(0, 0, pair(7, 9)))},
        {"the pair as text", atom("trkn", data(0, 1, "6/9"))},
    };
    for (const auto &shape : shapes)
        for (const Save &save : kSaves) {
            SCOPED_TRACE(std::string(shape.name) + " x " + save.name);
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("song.m4a"));
            const QByteArray original = withTrackItems(shape.items);
            ASSERT_TRUE(testsupport::writeAll(path, original));
            const TagWriteResult r = save.save(path);
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(r.error.contains(QLatin1String("the field Track, which it was not asked to change")))
                << r.error.toStdString();
            EXPECT_FALSE(r.error.contains(QLatin1String("was not stored"))) << r.error.toStdString();
            EXPECT_EQ(testsupport::readAll(path), original);
        }
}

// Pairs the library writes back in its own form with the numbers they held: the saves pass and every
// field but the one they name reads as before.
TEST(Mp4NumberAtoms, PairsWrittenBackInAnotherFormKeepTheirNumbers)
{
    if (!testsupport::mutagenAvailable())
        GTEST_SKIP() << "python3-mutagen is not installed";
    const struct {
        const char *name;
        QByteArray items;
    } shapes[] = {
        {"six bytes", atom("trkn", data(0, 0, pair(6, 9, 0)))},
        {"ten bytes", atom("trkn", data(0, 0, pair(6, 9, 4)))},
        {"integer type", atom("trkn", data(0, 21, pair(6, 9)))},
        {"data atom of version 1", atom("trkn", data(1, 0, pair(6, 9)))},
        {"with a tempo", atom("trkn", data(0, 0, pair(6, 9))) + atom("tmpo", data(0, 21, QByteArray("\0\x78", 2)))},
    };
    std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    QStringList paths;
    QList<const Save *> done;
    for (const auto &shape : shapes)
        for (const Save &save : kSaves) {
            SCOPED_TRACE(std::string(shape.name) + " x " + save.name);
            dirs.push_back(std::make_unique<QTemporaryDir>());
            const QString path = dirs.back()->filePath(QStringLiteral("song.m4a"));
            const QString copy = dirs.back()->filePath(QStringLiteral("original.m4a"));
            ASSERT_TRUE(testsupport::writeAll(path, withTrackItems(shape.items)));
            ASSERT_TRUE(testsupport::writeAll(copy, withTrackItems(shape.items)));
            const TagWriteResult r = save.save(path);
            ASSERT_TRUE(r.ok) << r.error.toStdString();
            paths << copy << path;
            done << &save;
        }
    const auto dumps = testsupport::mutagenTagDump(paths);
    for (int i = 0; i < done.size(); ++i) {
        SCOPED_TRACE(paths[2 * i + 1].toStdString() + " x " + done[i]->name);
        QMap<QString, QStringList> before = dumps.value(paths[2 * i]), after = dumps.value(paths[2 * i + 1]);
        ASSERT_TRUE(before.contains(QStringLiteral("TRKN")));
        const QString changed = QString::fromUtf8(done[i]->changedKey);
        before.remove(changed);
        after.remove(changed);
        EXPECT_EQ(before, after);
    }
}
