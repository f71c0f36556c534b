// True Audio, Musepack and WavPack files that carry an APE tag beside their ID3 tags, as encoders
// and other taggers leave them (every TTA file ffmpeg makes ends with an APE tag of one item,
// "encoder"; the ID3 tags are added here with python3-mutagen). Each file is read by the tags that
// hold its fields, and every write a user has (the tag editor's save of its main grid and of its
// ID3v1 grid, the lyrics, adding a picture, File Name to Tag) writes the tag the row was read from
// and keeps every field it does not name, as mutagen sees it; a write that cannot be made is
// refused with its reason and leaves the file byte for byte as it was.

#include "catalog/job_runner.h"
#include "nametools/filename_template.h"
#include "nametools/filename_to_tag_jobs.h"
#include "platform/string_grid.h"
#include "support/mutagen_dump.h"
#include "support/test_support.h"
#include "write_path_steps.h"
#include "tageditor/editor_test_grids.h"
#include "tageditor/picture_jobs.h"
#include "tageditor/tag_editor_columns.h"
#include "tageditor/tag_editor_save_job.h"
#include "tageditor/tag_kinds.h"
#include "tags/tag_io.h"
#include "tags/tag_records.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Sets a file's tags with mutagen: the APE tag's items replaced by those given (a JSON object; null
// leaves the APE tag alone), then an ID3 tag of eight frames (version 2.4, 2.3, or 0 for none) and
// with "v1" an ID3v1 tag of the same values, after whatever the file ends with.
const char *const kTagScript = R"(import sys, json
from mutagen.apev2 import APEv2, APENoHeaderError
from mutagen.id3 import ID3, TPE1, TIT2, TALB, TDRC, TRCK, TCON, TCOM, COMM, delete
p, ape, v2, v1 = sys.argv[1], json.loads(sys.argv[2]), int(sys.argv[3]), sys.argv[4] == 'v1'
if ape is not None:
    try:
        a = APEv2(p)
    except APENoHeaderError:
        a = APEv2()
    a.clear()
    for k, v in ape.items():
        a[k] = v
    a.save(p)
if v2 or v1:
    t = ID3()
    for f in (TPE1(encoding=3, text='Id3 Artist'), TIT2(encoding=3, text='Id3 Title'),
              TALB(encoding=3, text='Id3 Album'), TDRC(encoding=3, text='2001'), TRCK(encoding=3, text='3'),
              TCON(encoding=3, text='Rock'), TCOM(encoding=3, text='Id3 Composer'),
              COMM(encoding=3, lang='eng', desc='', text='Id3 comment')):
        t.add(f)
    t.save(p, v1=2 if v1 else 0, v2_version=v2 or 4)
    if not v2:
        delete(p, delete_v1=False, delete_v2=True)
)";

const char *const kEncoderOnly = R"({"encoder": "Lavf59.27.100"})";
const char *const kApeFields = R"({"Title": "Ape Title", "Album": "Ape Album", "encoder": "Lavf59.27.100"})";

QByteArray tagged(const char *fixture, const char *ape, int v2, bool v1)
{
    QTemporaryDir dir;
    const QString path = testsupport::copyInto(
        testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/") + QLatin1String(fixture)), dir);
    testsupport::runPython(QString::fromLatin1(kTagScript),
                           {path, QString::fromLatin1(ape ? ape : "null"), QString::number(v2),
                            v1 ? QStringLiteral("v1") : QStringLiteral("-")});
    return testsupport::readAll(path);
}

// What a write stores where: the mutagen keys that must hold the new value afterwards (all of
// them); none when the write is not offered for the row or is refused; kNothing when it is made and
// writes nothing (the row holds no field of the tags it saves).
const QStringList kNothing = {QStringLiteral("=")};

struct Targets {
    QStringList title;  // the editor's title save (main grid and ID3v1 grid, as the row holds them)
    QStringList album;  // the ID3v1 grid's album, saved alone
    QStringList lyrics; // the editor's lyrics
    QStringList picture;
    QStringList fileName;   // File Name to Tag with "%ARTIST - %TITLE": the artist's keys
    QStringList fileNameV1; // the same with only the ID3v1 tags saved
};

struct Shape {
    const char *name;
    const char *ext;
    std::function<QByteArray()> make;
    const char *kind;  // the editor's kind
    const char *title; // the title the editor and the catalog show
    Targets targets;
};

// mutagen's keys: an ID3 file's APE items as "ape:KEY"; the APE items of a Musepack or WavPack file
// without ID3v2 tag by their names, their ID3v1 tag as "v1:".
const QList<Shape> &shapes()
{
    static const QList<Shape> list = {
        // The issue's file: ffmpeg's TTA with its APE item, ID3v2.4 and ID3v1 added by another program.
        {"tta-encoder-ape-id3v24-id3v1",
         ".tta",
         [] { return tagged("plain.tta", nullptr, 4, true); },
         "ID3v1, ID3v2",
         "Id3 Title",
         {{"v2:TIT2", "v1:title"}, {"v1:album"}, {"v2:USLT"}, {"v2:APIC"}, {"v2:TPE1", "v1:artist"}, {"v1:artist"}}},
        // Both tags hold fields: a True Audio file's own tags are its ID3 tags.
        {"tta-ape-fields-id3v24-id3v1",
         ".tta",
         [] { return tagged("plain.tta", kApeFields, 4, true); },
         "ID3v1, ID3v2",
         "Id3 Title",
         {{"v2:TIT2", "v1:title"}, {"v1:album"}, {"v2:USLT"}, {"v2:APIC"}, {"v2:TPE1", "v1:artist"}, {"v1:artist"}}},
        {"tta-ape-fields-only",
         ".tta",
         [] { return tagged("plain.tta", kApeFields, 0, false); },
         "APE",
         "Ape Title",
         {{"ape:TITLE"}, {}, {"ape:LYRICS"}, {}, {"ape:ARTIST"}, kNothing}},
        // Musepack and WavPack files: the ID3v1 tag holds the fields, the APE tag only the encoder.
        {"mpc-encoder-ape-id3v1",
         ".mpc",
         [] { return tagged("tagged.mpc", kEncoderOnly, 0, true); },
         "ID3v1",
         "Id3 Title",
         {{"v1:title"}, {"v1:album"}, {}, {}, {}, {"v1:artist"}}},
        // An ID3v2 tag in front of a Musepack stream is not read or written: it stays as it is.
        {"mpc-id3v23-encoder-ape-id3v1",
         ".mpc",
         [] { return tagged("tagged.mpc", kEncoderOnly, 3, true); },
         "ID3v1",
         "Id3 Title",
         {{"v1:title"}, {"v1:album"}, {}, {}, {}, {"v1:artist"}}},
        {"wv-encoder-ape-id3v1",
         ".wv",
         [] { return tagged("plain.wv", kEncoderOnly, 0, true); },
         "ID3v1",
         "Id3 Title",
         {{"v1:title"}, {"v1:album"}, {}, {}, {}, {"v1:artist"}}},
        // A WavPack file's own tag is its APE tag: read and written as such, its ID3v1 tag left alone.
        {"wv-ape-fields-id3v1",
         ".wv",
         [] { return tagged("plain.wv", kApeFields, 0, true); },
         "APE",
         "Ape Title",
         {{"TITLE"}, {}, {"LYRICS"}, {}, {"ARTIST"}, kNothing}},
    };
    return list;
}

const QString kNew = QStringLiteral("New Value");

struct Writer {
    const char *name;
    // Writes into the file; the result, and whether the write was offered for the row at all.
    std::function<TagWriteResult(const QString &, bool &offered)> write;
    QStringList Targets::*targets;
};

TagWriteResult fileNameToTag(const QString &path, const FileNameApplyOptions &options)
{
    StringGrid sg1, sg2;
    ReadFileNameToTagGrids(path, sg1, sg2);
    PreviewFileNameTags(sg1, sg2, QStringLiteral("%ARTIST - %TITLE"), false, {});
    return FailuresResult(RunApplyFileNameTags(JobRunner::instance(), TagLayerWriters(), sg1, sg2, options).failures);
}

const QList<Writer> &writers()
{
    static const QList<Writer> list = {
        {"editor-title",
         [](const QString &path, bool &offered) {
             EditorRow e;
             e.load(path);
             const QString kind = e.b.cell(EditCol::TagsVersion, 1);
             if (EditorKinds::HasSecond(kind))
                 e.b.setCell(EditCol::Title, 1, kNew);
             if (EditorKinds::HasV1(kind))
                 e.a.setCell(V1Col::Title, 1, kNew);
             offered = true;
             return e.save();
         },
         &Targets::title},
        {"editor-id3v1-grid",
         [](const QString &path, bool &offered) {
             EditorRow e;
             e.load(path);
             offered = EditorKinds::HasV1(e.b.cell(EditCol::TagsVersion, 1));
             if (!offered)
                 return TagWriteResult::success();
             e.a.setCell(V1Col::Album, 1, kNew);
             return SaveEditorRow(TagLayerWriters(), e.a, e.b, 1, {true, false, false});
         },
         &Targets::album},
        {"editor-lyrics",
         [](const QString &path, bool &offered) {
             EditorRow e;
             e.load(path);
             const QString kind = e.b.cell(EditCol::TagsVersion, 1);
             // Rows of an ID3v1 tag alone carry no lyrics.
             offered = EditorKinds::HasSecond(kind);
             if (!offered)
                 return TagWriteResult::success();
             e.b.setCell(EditCol::Lyrics, 1, kNew);
             return e.save();
         },
         &Targets::lyrics},
        {"picture-add",
         [](const QString &path, bool &offered) {
             const PictureJobResult r = AddEditorPicture(path);
             offered = true;
             // A row of another kind is passed over and named at the end.
             if (!r.unknownKinds.isEmpty())
                 return TagWriteResult::failure(QStringLiteral("passed over: ") + r.unknownKinds.join(u' '));
             return FailuresResult(r.failures);
         },
         &Targets::picture},
        {"file-name-to-tag",
         [](const QString &path, bool &offered) {
             offered = true;
             return fileNameToTag(path, {true, true, false});
         },
         &Targets::fileName},
        {"file-name-to-tag-id3v1",
         [](const QString &path, bool &offered) {
             offered = true;
             return fileNameToTag(path, {true, false, false});
         },
         &Targets::fileNameV1},
    };
    return list;
}

// The value a write stores in each of its keys: File Name to Tag's artist is the file name's.
QString newValueOf(const Writer &w)
{
    if (QLatin1String(w.name).startsWith(QLatin1String("file-name-to-tag")))
        return QStringLiteral("New Artist");
    if (QLatin1String(w.name) == QLatin1String("picture-add"))
        return QStringLiteral("image/png");
    return kNew;
}

// What else a write may change: File Name to Tag writes the title beside the artist (and gives a
// file without ID3v1 tag one when it saves that tag).
bool mayChange(const Writer &w, const QStringList &targets, const QString &key)
{
    for (const QString &t : targets) {
        if (key.startsWith(t, Qt::CaseInsensitive))
            return true;
        if (QLatin1String(w.name).startsWith(QLatin1String("file-name-to-tag"))) {
            QString title = t;
            title.replace(QStringLiteral("TPE1"), QStringLiteral("TIT2"))
                .replace(QStringLiteral("artist"), QStringLiteral("title"))
                .replace(QStringLiteral("ARTIST"), QStringLiteral("TITLE"));
            if (key.startsWith(title, Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}

} // namespace

// The editor and the catalog read each file by the tags that hold its fields.
TEST(ApeBesideId3, EachFileIsReadByTheTagsThatHoldItsFields)
{
    QTemporaryDir dir;
    for (const Shape &s : shapes()) {
        SCOPED_TRACE(s.name);
        const QString path = dir.filePath(QLatin1String(s.name) + QLatin1String(s.ext));
        ASSERT_TRUE(testsupport::writeAll(path, s.make()));
        EditorRow e;
        e.load(path);
        const QString kind = e.b.cell(EditCol::TagsVersion, 1);
        EXPECT_EQ(kind, QLatin1String(s.kind));
        const QString shownTitle = EditorKinds::HasSecond(kind) ? e.b.cell(EditCol::Title, 1)
                                                                : e.a.cell(V1Col::Title, 1);
        EXPECT_EQ(shownTitle, QLatin1String(s.title));
        if (EditorKinds::HasV2(kind)) {
            EXPECT_EQ(e.b.cell(EditCol::Album, 1), QStringLiteral("Id3 Album"));
            EXPECT_EQ(e.b.cell(EditCol::Year, 1), QStringLiteral("2001"));
            EXPECT_EQ(e.b.cell(EditCol::Track, 1), QStringLiteral("3"));
            EXPECT_EQ(e.b.cell(EditCol::Genre, 1), QStringLiteral("Rock"));
            EXPECT_EQ(e.b.cell(EditCol::Composer, 1), QStringLiteral("Id3 Composer"));
            EXPECT_EQ(e.b.cell(EditCol::Comment, 1), QStringLiteral("Id3 comment"));
        }
        if (EditorKinds::HasV1(kind)) {
            EXPECT_EQ(e.a.cell(V1Col::Artist, 1), QStringLiteral("Id3 Artist"));
            EXPECT_EQ(e.a.cell(V1Col::Album, 1), QStringLiteral("Id3 Album"));
            EXPECT_EQ(e.a.cell(V1Col::Year, 1), QStringLiteral("2001"));
        }
        ReadTagsByExtension(path);
        EXPECT_EQ(CurrentTags.Title, QLatin1String(s.title));
        EXPECT_EQ(CurrentTags.HasTag, 1);
        EXPECT_FALSE(CurrentHeaderInfo.SampleRate.isEmpty());
    }
}

TEST(ApeBesideId3, EveryWriteWritesTheTagTheRowWasReadFromAndKeepsTheRest)
{
    if (!testsupport::mutagenAvailable())
        GTEST_SKIP() << "python3-mutagen is not installed";
    struct Done {
        const Shape *shape;
        const Writer *write;
        QString before, after;
    };
    std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    QList<Done> done;
    for (const Shape &s : shapes()) {
        const QByteArray original = s.make();
        for (const Writer &w : writers()) {
            SCOPED_TRACE(std::string(s.name) + " x " + w.name);
            dirs.push_back(std::make_unique<QTemporaryDir>());
            const QTemporaryDir &dir = *dirs.back();
            // The name File Name to Tag takes the artist and the title from.
            const QString path = dir.filePath(QStringLiteral("New Artist - New Title") + QLatin1String(s.ext));
            const QString copy = dir.filePath(QStringLiteral("original") + QLatin1String(s.ext));
            ASSERT_TRUE(testsupport::writeAll(path, original));
            ASSERT_TRUE(testsupport::writeAll(copy, original));
            bool offered = false;
            const TagWriteResult r = w.write(path, offered);
            const QStringList &targets = s.targets.*w.targets;
            if (!offered || targets == kNothing) {
                EXPECT_TRUE(targets.isEmpty() || targets == kNothing) << "not offered";
                EXPECT_TRUE(r.ok) << r.error.toStdString();
                EXPECT_EQ(testsupport::readAll(path), original);
                continue;
            }
            if (targets.isEmpty()) {
                // The write cannot be made here: it says why and leaves the file as it was.
                EXPECT_FALSE(r.ok) << "expected a refusal";
                EXPECT_FALSE(r.error.isEmpty());
                EXPECT_EQ(testsupport::readAll(path), original) << "a refused write changed the file";
                continue;
            }
            ASSERT_TRUE(r.ok) << r.error.toStdString();
            done.append({&s, &w, copy, path});
        }
    }
    QStringList paths;
    for (const Done &d : done)
        paths << d.before << d.after;
    const auto dumps = testsupport::mutagenTagDump(paths);
    for (const Done &d : done) {
        SCOPED_TRACE(std::string(d.shape->name) + " x " + d.write->name);
        const QMap<QString, QStringList> before = dumps.value(d.before), now = dumps.value(d.after);
        ASSERT_FALSE(before.isEmpty());
        const QStringList &targets = d.shape->targets.*d.write->targets;
        QStringList keys = before.keys() + now.keys();
        keys.removeDuplicates();
        for (const QString &key : keys)
            if (!mayChange(*d.write, targets, key)) {
                EXPECT_EQ(before.value(key), now.value(key)) << "field " << key.toStdString();
            }
        const QString value = newValueOf(*d.write);
        for (const QString &target : targets) {
            bool stored = false;
            for (auto it = now.cbegin(); it != now.cend(); ++it)
                if (it.key().startsWith(target, Qt::CaseInsensitive))
                    for (const QString &v : it.value())
                        stored = stored || v.contains(value);
            EXPECT_TRUE(stored) << "no " << value.toStdString() << " in " << target.toStdString()
                                << "; fields: " << QStringList(now.keys()).join(u' ').toStdString();
        }
    }
}
