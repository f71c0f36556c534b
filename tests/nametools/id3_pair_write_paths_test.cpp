// ID3 tags in the file types that carry them beside their own audio: True Audio, raw AAC, Musepack,
// WavPack and wave files (the ID3v2 tag in a RIFF chunk). The tag editor shows the ID3v1 tag in its
// ID3v1 row and the ID3v2 tag in its main grid, and every write a user has (the editor's title and
// lyrics saves, adding and deleting pictures, the file-name-to-tag apply) keeps every field it does
// not name, as an independent reader (python3-mutagen) sees it, and the ID3v2 tag's version (also a
// 2.3 tag that holds a 2.4 recording time).

#include "catalog/job_runner.h"
#include "nametools/filename_to_tag_jobs.h"
#include "platform/string_grid.h"
#include "support/mutagen_dump.h"
#include "support/test_support.h"
#include "write_path_steps.h"
#include "tageditor/editor_test_grids.h"
#include "tageditor/picture_jobs.h"
#include "tageditor/tag_editor_columns.h"
#include "tageditor/tag_editor_fill_job.h"
#include "tageditor/tag_editor_save_job.h"
#include "tageditor/tag_kinds.h"
#include "tags/id3v2_test_bytes.h"
#include "tags/riff_test_bytes.h"
#include "tags/tag_io.h"
#include "tags/tag_records.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace id3t;

namespace {

QByteArray fixtureBytes(const char *name)
{
    return testsupport::readAll(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/") + QLatin1String(name)));
}

// The file without the APE tag (header, items, footer) it ends with.
QByteArray withoutApe(const QByteArray &file)
{
    const qsizetype at = file.indexOf("APETAGEX");
    return at > 0 ? file.left(at) : file;
}

QByteArray id3v1Tag()
{
    return v11Tag("V1 Title", "V1 Artist", "V1 Album", "1999", "v1 comment", 7, 8); // track 7, Jazz
}

// An ID3v2.3 tag with the standard fields, lyrics and a picture; genre as given.
QByteArray id3v2Tag(const char *genre)
{
    return tag(3,
               frame23("TIT2", iso("Old Title")) + frame23("TPE1", iso("Old Artist"))
                   + frame23("TALB", iso("Old Album")) + frame23("TRCK", iso("3/12")) + frame23("TYER", iso("2010"))
                   + frame23("TCON", iso(genre)) + frame23("TCOM", iso("Old Composer"))
                   + frame23("COMM", QByteArray("\0eng\0", 5) + QByteArray("old comment"))
                   + frame23("USLT", QByteArray("\0eng\0", 5) + QByteArray("old words"))
                   + frame23("APIC", QByteArray("\0image/png\0\x03\0", 13) + testsupport::pngPictureBytes()),
               64);
}

// An ID3v2.3 tag holding a recording time ("TDRC", a 2.4 frame some programs write into 2.3 tags),
// which the tag library would turn into the 2.3 date frames: the tag is written by our own writer.
QByteArray id3v23TagWithRecordingTime(const char *time)
{
    return tag(3,
               frame23("TIT2", iso("Old Title")) + frame23("TPE1", iso("Old Artist"))
                   + frame23("TALB", iso("Old Album")) + frame23("TRCK", iso("3/12")) + frame23("TDRC", iso(time))
                   + frame23("TCON", iso("(17)")) + frame23("TCOM", iso("Old Composer"))
                   + frame23("COMM", QByteArray("\0eng\0", 5) + QByteArray("old comment"))
                   + frame23("TXXX", QByteArray("\0mood\0calm", 10))
                   + frame23("APIC", QByteArray("\0image/png\0\x03\0", 13) + testsupport::pngPictureBytes()),
               64);
}

// The version of a file's ID3v2 tag: at its start, or in a wave file's ID3 chunk; 0 without one.
int id3v2Version(const QByteArray &file)
{
    qsizetype at = 0;
    if (file.startsWith("RIFF")) {
        at = file.indexOf("id3 ");
        if (at < 0)
            at = file.indexOf("ID3 ");
        at = at < 0 ? file.size() : at + 8;
    }
    return file.mid(at, 3) == "ID3" ? int(quint8(file[at + 3])) : 0;
}

// The PCM wave fixture with an ID3v2 tag in a RIFF chunk of the given name after its other chunks.
QByteArray waveWithId3Chunk(const char *name, const QByteArray &tagBytes)
{
    return rifft::withRiffSize(fixtureBytes("pcm.wav") + rifft::chunk(QByteArray(name, 4), tagBytes));
}

struct Fixture {
    const char *name;
    const char *ext;
    std::function<QByteArray()> make;
    const char *kind;  // the tag editor's kind after loading
    bool id3v2Written; // the program reads and writes the file's ID3v2 tag
    bool id3v1 = true; // the file carries the ID3v1 tag id3v1Tag()
};

const QList<Fixture> &fixtures()
{
    static const QList<Fixture> list = {
        {"tta-both", ".tta", [] { return id3v2Tag("(17)") + withoutApe(fixtureBytes("plain.tta")) + id3v1Tag(); },
         "ID3v1, ID3v2", true},
        {"wav-chunk-and-v1", ".wav", [] { return waveWithId3Chunk("ID3 ", id3v2Tag("(17)")) + id3v1Tag(); },
         "ID3v1, ID3v2", true},
        {"wav-chunk-genre-outside-v1", ".wav", [] { return waveWithId3Chunk("id3 ", id3v2Tag("Silence")); }, "ID3v2",
         true, false},
        // A 2.3 tag with a recording time keeps its version and its frames. The True Audio file
        // keeps the APE tag its encoder left (one item, "encoder"), which holds no field.
        {"tta-v23-recording-time", ".tta",
         [] { return id3v23TagWithRecordingTime("2010-04-03") + fixtureBytes("plain.tta") + id3v1Tag(); },
         "ID3v1, ID3v2", true},
        {"wav-v23-recording-time", ".wav",
         [] { return waveWithId3Chunk("id3 ", id3v23TagWithRecordingTime("2010-04-03T12:30")) + id3v1Tag(); },
         "ID3v1, ID3v2", true},
        {"wav-v23-recording-year", ".wav", [] { return waveWithId3Chunk("ID3 ", id3v23TagWithRecordingTime("2010")); },
         "ID3v2", true, false},
        // The ID3v2 tag in front of these streams is not one the program reads or writes: it is left
        // as it is, and the ID3v1 tag is edited on its own.
        {"aac-both", ".aac", [] { return id3v2Tag("(17)") + fixtureBytes("plain.aac") + id3v1Tag(); }, "ID3v1", false},
        {"mpc-both", ".mpc", [] { return id3v2Tag("(17)") + withoutApe(fixtureBytes("tagged.mpc")) + id3v1Tag(); },
         "ID3v1", false},
        {"wv-both", ".wv", [] { return id3v2Tag("(17)") + withoutApe(fixtureBytes("tagged.wv")) + id3v1Tag(); },
         "ID3v1", false},
    };
    return list;
}

const QString kNewTitle = QStringLiteral("New Title");

struct Writer {
    const char *name;
    std::function<TagWriteResult(const QString &)> write;
    QStringList mayChange; // dump keys, by their beginning
    QString changedKey;    // where the new value shows
    QString newValue;      // empty: the key is gone afterwards
    bool needsId3v2;       // stores its value in the ID3v2 tag only
};

const QList<Writer> &writers()
{
    static const QList<Writer> list = {
        {"editor-title",
         [](const QString &path) { return SaveEditorTitle(path, kNewTitle); },
         {"v2:TIT2", "v1:title"},
         "tit",
         kNewTitle,
         false},
        {"editor-lyrics",
         [](const QString &path) {
             EditorRow e;
             e.load(path);
             e.b.setCell(EditCol::Lyrics, 1, QStringLiteral("la la"));
             return e.save();
         },
         {"v2:USLT"},
         "v2:USLT",
         "la la",
         true},
        {"picture-add",
         [](const QString &path) {
             EditorRow e;
             e.load(path);
             PictureFile picture;
             picture.ok = true;
             picture.mime = QStringLiteral("image/gif");
             picture.data = QByteArray("GIF89a") + QByteArray(20, '\x01');
             return FailuresResult(RunAddPicture(JobRunner::instance(), TagLayerPictureWriter(), e.a, e.b, 1, 1,
                                                 picture, QStringLiteral("bytes"), {})
                                       .failures);
         },
         {"v2:APIC"},
         "v2:APIC",
         "image/gif",
         true},
        {"picture-delete",
         [](const QString &path) {
             EditorRow e;
             e.load(path);
             return FailuresResult(
                 RunDeletePictures(JobRunner::instance(), TagLayerPictureWriter(), e.a, e.b, 1, 1, {}).failures);
         },
         {"v2:APIC"},
         "v2:APIC",
         QString(),
         true},
        {"file-name-to-tag",
         [](const QString &path) {
             return ApplyFileNameTitle(path, kNewTitle, {true, true, false});
         },
         {"v2:TIT2", "v1:title"},
         "v2:TIT2",
         kNewTitle,
         true},
    };
    return list;
}

bool mayChange(const Writer &w, const QString &key, bool hadId3v1)
{
    // Saving the file-name tool's ID3v1 grid gives a file without an ID3v1 tag one.
    if (!hadId3v1 && QLatin1String(w.name) == QLatin1String("file-name-to-tag") && key.startsWith(QLatin1String("v1:")))
        return true;
    for (const QString &k : w.mayChange)
        if (key.startsWith(k, Qt::CaseInsensitive))
            return true;
    return false;
}

bool hasId3v1(const QMap<QString, QStringList> &dump)
{
    for (auto it = dump.cbegin(); it != dump.cend(); ++it)
        if (it.key().startsWith(QLatin1String("v1:")))
            return true;
    return false;
}

} // namespace

// What the editor shows of each file: its kind, the ID3v1 tag in the ID3v1 row and the ID3v2 tag in the
// main grid.
TEST(Id3PairWritePaths, TheEditorShowsEachTagInItsOwnRow)
{
    QTemporaryDir dir;
    for (const Fixture &f : fixtures()) {
        SCOPED_TRACE(f.name);
        const QString path = dir.filePath(QLatin1String(f.name) + QLatin1String(f.ext));
        ASSERT_TRUE(testsupport::writeAll(path, f.make()));
        EditorRow e;
        e.load(path);
        EXPECT_EQ(e.b.cell(EditCol::TagsVersion, 1), QLatin1String(f.kind));
        EXPECT_EQ(e.a.cell(V1Col::TagsVersion, 1), QLatin1String(f.kind));
        const bool v1 = f.id3v1;
        EXPECT_EQ(e.a.cell(V1Col::Title, 1), v1 ? QStringLiteral("V1 Title") : QString());
        EXPECT_EQ(e.a.cell(V1Col::Artist, 1), v1 ? QStringLiteral("V1 Artist") : QString());
        EXPECT_EQ(e.a.cell(V1Col::Album, 1), v1 ? QStringLiteral("V1 Album") : QString());
        EXPECT_EQ(e.a.cell(V1Col::Genre, 1), v1 ? QStringLiteral("Jazz") : QString());
        EXPECT_EQ(e.b.cell(EditCol::Title, 1), f.id3v2Written ? QStringLiteral("Old Title") : QString());
        EXPECT_EQ(e.b.cell(EditCol::Composer, 1), f.id3v2Written ? QStringLiteral("Old Composer") : QString());
        EXPECT_EQ(e.b.cell(EditCol::Image, 1).isEmpty(), !f.id3v2Written);
    }
}

// A wave file's ID3v2 chunk is the file's ID3v2 tag in the catalog too, its genre as it stands.
TEST(Id3PairWritePaths, TheCatalogReadsAWaveFilesChunkAsItsId3v2Tag)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("song.wav"));
    ASSERT_TRUE(testsupport::writeAll(path, waveWithId3Chunk("id3 ", id3v2Tag("Silence"))));
    ReadTagsByExtension(path);
    EXPECT_EQ(CurrentTags.TagType, TagKind::ID3v2);
    EXPECT_EQ(CurrentTags.Title, QStringLiteral("Old Title"));
    EXPECT_EQ(CurrentTags.Genre, QStringLiteral("Silence"));
    EXPECT_EQ(CurrentTags.Composer, QStringLiteral("Old Composer"));
    EXPECT_EQ(CurrentTags.Lyrics, QStringLiteral("old words"));
    EXPECT_FALSE(CurrentHeaderInfo.SampleRate.isEmpty());
}

TEST(Id3PairWritePaths, EveryWriteKeepsTheFieldsItDoesNotName)
{
    if (!testsupport::mutagenAvailable())
        GTEST_SKIP() << "python3-mutagen is not installed";
    struct Done {
        const Fixture *fixture;
        const Writer *write;
        QString before, after;
        bool ok;
    };
    std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    QList<Done> done;
    for (const Fixture &f : fixtures()) {
        for (const Writer &w : writers()) {
            SCOPED_TRACE(std::string(f.name) + " x " + w.name);
            dirs.push_back(std::make_unique<QTemporaryDir>());
            const QTemporaryDir &dir = *dirs.back();
            const QString path = dir.filePath(QStringLiteral("song") + QLatin1String(f.ext));
            const QString copy = dir.filePath(QStringLiteral("original") + QLatin1String(f.ext));
            const QByteArray original = f.make();
            ASSERT_TRUE(testsupport::writeAll(path, original));
            ASSERT_TRUE(testsupport::writeAll(copy, original));
            const TagWriteResult r = w.write(path);
            // The ID3v2 tag keeps its version.
            EXPECT_EQ(id3v2Version(testsupport::readAll(path)), id3v2Version(original));
            if (!r.ok) {
                // Only an ID3v2 write to a file whose ID3v2 tag the program leaves alone is refused,
                // and it says why and leaves the file as it was.
                EXPECT_TRUE(w.needsId3v2 && !f.id3v2Written) << "refused: " << r.error.toStdString();
                EXPECT_FALSE(r.error.isEmpty());
                EXPECT_EQ(testsupport::readAll(path), original) << "a refused write changed the file";
            }
            done.append({&f, &w, copy, path, r.ok});
        }
    }
    QStringList paths;
    for (const Done &d : done)
        paths << d.before << d.after;
    const auto dumps = testsupport::mutagenTagDump(paths);
    for (const Done &d : done) {
        SCOPED_TRACE(std::string(d.fixture->name) + " x " + d.write->name);
        const QMap<QString, QStringList> before = dumps.value(d.before), now = dumps.value(d.after);
        ASSERT_FALSE(before.isEmpty());
        EXPECT_TRUE(before.contains(QStringLiteral("v2:TIT2"))) << "mutagen sees no ID3v2 tag";
        const bool hadV1 = hasId3v1(before);
        QStringList keys = before.keys() + now.keys();
        keys.removeDuplicates();
        for (const QString &key : keys) {
            if (mayChange(*d.write, key, hadV1))
                continue;
            EXPECT_EQ(before.value(key), now.value(key)) << "field " << key.toStdString();
        }
        if (!d.ok || (d.write->needsId3v2 && !d.fixture->id3v2Written))
            continue;
        bool stored = false, left = false;
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            if (it.key().contains(d.write->changedKey, Qt::CaseInsensitive)) {
                left = true;
                for (const QString &v : it.value())
                    stored = stored || v.contains(d.write->newValue);
            }
        if (d.write->newValue.isEmpty())
            EXPECT_FALSE(left) << "still there: " << d.write->changedKey.toStdString();
        else
            EXPECT_TRUE(stored) << "new value missing; fields: "
                                << QStringList(now.keys()).join(QLatin1Char(' ')).toStdString();
    }
}
