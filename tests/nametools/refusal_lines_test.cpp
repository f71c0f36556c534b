// A refused write is reported in one line per file: the path, then the reason. The reason names
// no file of its own, so the line names the file once, whichever writer refused.

#include "write_path_steps.h"

#include "formats/catalog_columns.h"
#include "tags/file_rating.h"

#include "../tags/id3v2_test_bytes.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>

using namespace id3t;

namespace {

QByteArray fixtureBytes(const char *name)
{
    return testsupport::readAll(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/") + name));
}

// An ID3v2.3 tag whose header flags an extended header it does not hold.
QByteArray extendedHeaderFlagWithoutHeader()
{
    return tag(3, frame23("TIT2", iso("t")) + frame23("TPE1", iso("a")), 64, 0x40) + fixtureBytes("plain.mp3");
}

// The lines a Save Tags of the file's row reports after its title (in the ID3v1 grid with v1) was
// changed. swapped, when given, replaces the file's bytes after the editor loaded it (another
// format under its name).
QStringList saveLines(const QString &path, const QByteArray &swapped, bool v1 = false)
{
    BareEditorTarget t;
    RunFillTagEditor(JobRunner::instance(), t, PlainEntries({path}), {});
    EXPECT_EQ(t.b.rowCount(), 2);
    if (v1)
        t.a.setCell(V1Col::Title, 1, QStringLiteral("New title"));
    else
        t.b.setCell(EditCol::Title, 1, QStringLiteral("New title"));
    if (!swapped.isEmpty()) {
        EXPECT_TRUE(testsupport::writeAll(path, swapped));
    }
    return RunSaveTagEditor(JobRunner::instance(), TagLayerWriters(), t.a, t.b, 1, 1, {true, true, false}).failures;
}

// The lines an Add Picture (or, with remove, a Delete Pictures) of the file's row reports.
QStringList pictureLines(const QString &path, const QByteArray &swapped, bool remove)
{
    BareEditorTarget t;
    RunFillTagEditor(JobRunner::instance(), t, PlainEntries({path}), {});
    EXPECT_EQ(t.b.rowCount(), 2);
    if (!swapped.isEmpty()) {
        EXPECT_TRUE(testsupport::writeAll(path, swapped));
    }
    if (remove)
        return RunDeletePictures(JobRunner::instance(), TagLayerPictureWriter(), t.a, t.b, 1, 1, {}).failures;
    return RunAddPicture(JobRunner::instance(), TagLayerPictureWriter(), t.a, t.b, 1, 1, PngPictureFile(),
                         QStringLiteral("bytes"), {})
        .failures;
}

// The lines File Name to Tag's apply reports after a new title was typed.
QStringList fileNameToTagLines(const QString &path)
{
    StringGrid sg1, sg2;
    ReadFileNameToTagGrids(path, sg1, sg2);
    sg2.setCell(FNameCol::V2First + 1, 1, QStringLiteral("New title"));
    sg1.setCell(FNameCol::V1First + 1, 1, QStringLiteral("New title"));
    return RunApplyFileNameTags(JobRunner::instance(), TagLayerWriters(), sg1, sg2, {true, true, false}).failures;
}

// The rating job's line: the path, then the reason.
QStringList ratingLines(const QString &path)
{
    const TagWriteResult r = WriteFileRating(path, 196);
    return r.ok ? QStringList() : QStringList {path + QStringLiteral(": ") + r.error};
}

struct Case {
    const char *label;
    const char *name; // the file's name, unique in every line
    std::function<QByteArray()> bytes;
    std::function<QStringList(const QString &path)> run;
};

const Case kCases[] = {
    {"mp3 ID3v2 save", "refusedsong.mp3", [] { return fixtureBytes("id3v2.mp3"); },
     [](const QString &p) { return saveLines(p, fixtureBytes("tagged.flac")); }},
    {"mp3 both tags save", "refusedsong.mp3", [] { return fixtureBytes("both.mp3"); },
     [](const QString &p) { return saveLines(p, fixtureBytes("tagged.flac")); }},
    {"mp3 ID3v1 save", "refusedsong.mp3", [] { return fixtureBytes("id3v1.mp3"); },
     [](const QString &p) { return saveLines(p, fixtureBytes("tagged.flac"), true); }},
    {"ape save", "refusedsong.mpc", [] { return fixtureBytes("tagged.mpc"); },
     [](const QString &p) { return saveLines(p, fixtureBytes("plain.mp3")); }},
    {"flac save", "refusedsong.flac", [] { return fixtureBytes("tagged.flac"); },
     [](const QString &p) { return saveLines(p, fixtureBytes("plain.mp3")); }},
    {"ogg save", "refusedsong.ogg", [] { return fixtureBytes("tagged.ogg"); },
     [](const QString &p) { return saveLines(p, fixtureBytes("plain.mp3")); }},
    {"mp4 save", "refusedsong.m4a", [] { return fixtureBytes("tagged.m4a"); },
     [](const QString &p) { return saveLines(p, fixtureBytes("plain.mp3")); }},
    {"wma save", "refusedsong.wma", [] { return fixtureBytes("tagged.wma"); },
     [](const QString &p) { return saveLines(p, fixtureBytes("plain.mp3")); }},
    {"picture add, other audio", "refusedsong.mp3", [] { return fixtureBytes("id3v2.mp3"); },
     [](const QString &p) { return pictureLines(p, fixtureBytes("tagged.flac"), false); }},
    {"picture add, own writer too", "refusedsong.mp3", [] { return extendedHeaderFlagWithoutHeader(); },
     [](const QString &p) { return pictureLines(p, QByteArray(), false); }},
    {"picture add, WavPack", "refusedsong.wv", [] { return fixtureBytes("plain.wv"); },
     [](const QString &p) {
         // Offered as an ID3 row, which the layer refuses for WavPack.
         BareEditorTarget t;
         RunFillTagEditor(JobRunner::instance(), t, PlainEntries({p}), {});
         t.b.setCell(EditCol::TagsVersion, 1, QStringLiteral("No Tags"));
         return RunAddPicture(JobRunner::instance(), TagLayerPictureWriter(), t.a, t.b, 1, 1, PngPictureFile(),
                              QStringLiteral("bytes"), {})
             .failures;
     }},
    {"picture delete", "refusedsong.mp3", [] { return fixtureBytes("rich.mp3"); },
     [](const QString &p) { return pictureLines(p, fixtureBytes("tagged.flac"), true); }},
    {"file name to tag mp3", "refusedsong.mp3", [] { return fixtureBytes("tagged.flac"); }, fileNameToTagLines},
    {"file name to tag flac", "refusedsong.flac", [] { return fixtureBytes("plain.mp3"); }, fileNameToTagLines},
    {"file name to tag mp4", "refusedsong.m4a", [] { return fixtureBytes("plain.mp3"); }, fileNameToTagLines},
    {"rating mp3", "refusedsong.mp3", [] { return fixtureBytes("tagged.flac"); }, ratingLines},
    {"rating ogg", "refusedsong.ogg", [] { return fixtureBytes("plain.mp3"); }, ratingLines},
    {"rating other", "refusedsong.flac", [] { return fixtureBytes("tagged.flac"); }, ratingLines},
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.label;
}

class RefusalLines : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(RefusalLines, NameTheFileOnce)
{
    const Case &c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    ASSERT_TRUE(testsupport::writeAll(path, c.bytes()));
    const QStringList lines = c.run(path);
    ASSERT_EQ(lines.size(), 1) << qPrintable(lines.join(u'\n'));
    const QString &line = lines.first();
    EXPECT_TRUE(line.startsWith(path + QStringLiteral(": "))) << qPrintable(line);
    EXPECT_EQ(line.count(QString::fromLatin1(c.name)), 1) << qPrintable(line);
    EXPECT_GT(line.size(), path.size() + 2) << "a reason follows the path";
}

INSTANTIATE_TEST_SUITE_P(WritePaths, RefusalLines, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             std::string n;
                             for (const char *p = info.param.label; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });
