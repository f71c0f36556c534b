// MP4 podcast atoms (purl, egid) as mutagen stores them, with the text type. The tag library writes
// them back with the type left to the atom and the same text: every save that names another field
// passes and mutagen reads the podcast atoms as before. A write that would change their text, or
// their bytes' meaning, is still refused naming them.

#include "mp4_save_checks.h"
#include "support/test_support.h"
#include "tags/tag_write_check.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace mp4t;

namespace {

// tagged.m4a (ffmpeg's AAC) with the given items set by mutagen ("purl=http://e.org/p").
QByteArray withMutagenItems(const QStringList &items)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("song.m4a"));
    EXPECT_TRUE(QFile::copy(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/tagged.m4a")), path));
    testsupport::runPython(QStringLiteral("import sys\n"
                                          "from mutagen.mp4 import MP4\n"
                                          "f = MP4(sys.argv[1])\n"
                                          "for item in sys.argv[2:]:\n"
                                          "    key, value = item.split('=', 1)\n"
                                          "    f[key] = [value]\n"
                                          "f.save()\n"),
                           QStringList {path} + items);
    return testsupport::readAll(path);
}

// Where the first data atom of the item atom name starts in b (its size), or -1.
qsizetype dataOf(const QByteArray &b, const QByteArray &name)
{
    for (qsizetype at = b.indexOf(name); at >= 0; at = b.indexOf(name, at + 1))
        if (b.mid(at + 8, 4) == "data")
            return at + 4;
    return -1;
}

} // namespace

TEST(Mp4PodcastAtoms, SavesKeepThePodcastAtoms)
{
    if (!testsupport::mutagenAvailable())
        GTEST_SKIP() << "python3-mutagen is not installed";
    const QByteArray both = withMutagenItems({QStringLiteral("purl=http://e.org/p"), QStringLiteral("egid=urn:x")});
    for (const char *name : {"purl", "egid"}) {
        const qsizetype data = dataOf(both, name);
        ASSERT_GE(data, 0) << name;
        EXPECT_EQ(both.mid(data + 8, 4), QByteArray("\0\0\0\x01", 4)) << name << " stored with the text type";
    }
    const Save saves[] = {kTitleSave, kLyricsSave,
                          EditorCellSave("album", EditCol::Album, QStringLiteral("New Album"),
                                         "\xC2\xA9"
                                         "ALB"),
                          kFileNameTitleSave};
    ExpectSavesKeepOtherFields({{"podcast URL", withMutagenItems({QStringLiteral("purl=http://e.org/p")})},
                                {"episode ID", withMutagenItems({QStringLiteral("egid=urn:x")})},
                                {"both", both}},
                               saves);
}

// The check alone, on the bytes of a file and of a changed copy: the podcast atoms' type may go from
// text to implicit; their text may not change, nor their bytes be given a type that reads otherwise.
TEST(Mp4PodcastAtoms, ChangesOfThePodcastTextAreRefused)
{
    if (!testsupport::mutagenAvailable())
        GTEST_SKIP() << "python3-mutagen is not installed";
    const QByteArray original = withMutagenItems({QStringLiteral("purl=http://e.org/p"), QStringLiteral("egid=urn:x")});
    const struct {
        const char *atom;
        char type;         // the new type's low byte
        char lastByte;     // the new last byte of the text
        const char *field; // the field refused, or none
    } cases[] = {
        {"purl", 0, 'p', nullptr},
        {"egid", 0, 'x', nullptr},
        {"purl", 0, 'q', "Podcast URL"},
        {"purl", 1, 'q', "Podcast URL"},
        {"egid", 0, 'y', "Podcast episode ID"},
        {"purl", 2, 'p', "Podcast URL"},
    };
    const TagSnapshot before = TakeTagSnapshot(original);
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.atom) + " type " + std::to_string(c.type) + " " + c.lastByte);
        QByteArray changed = original;
        const qsizetype data = dataOf(changed, c.atom);
        ASSERT_GE(data, 0);
        const qsizetype size = qFromBigEndian<quint32>(changed.constData() + data);
        changed[data + 11] = c.type;
        changed[data + size - 1] = c.lastByte;
        const QString reason = TagWriteExpectation().verify(before, TakeTagSnapshot(changed), original, changed);
        if (!c.field)
            EXPECT_TRUE(reason.isEmpty()) << reason.toStdString();
        else
            EXPECT_EQ(reason, QStringLiteral("The write would change the field %1, which it was not asked to change")
                                  .arg(QLatin1String(c.field)));
    }
}
