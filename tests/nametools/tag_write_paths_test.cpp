// Every way the program writes the tags of an MP3 file (saving the tag editor, the lyrics, the
// rating, adding a picture, the file-name-to-tag apply), on small hand-made files of the odd cases
// that once lost data: each write changes only what it names, as an independent reader sees it,
// or is refused and leaves the file as it was.

#include "catalog/job_runner.h"
#include "nametools/filename_to_tag_jobs.h"
#include "platform/string_grid.h"
#include "support/mutagen_dump.h"
#include "support/test_support.h"
#include "write_path_steps.h"
#include "tageditor/editor_pictures.h"
#include "tageditor/editor_test_grids.h"
#include "tageditor/picture_jobs.h"
#include "tageditor/tag_editor_columns.h"
#include "tageditor/tag_editor_fill_job.h"
#include "tageditor/tag_editor_save_job.h"
#include "tags/file_rating.h"
#include "tags/id3v2_test_bytes.h"
#include "tags/lyrics_frame.h"
#include "tags/riff_test_bytes.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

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

QByteArray id3v1(const char *title, const char *artist, const char *year, quint8 track, quint8 genre)
{
    QByteArray t("TAG");
    auto field = [&t](const char *s, int n) { t += QByteArray(s).leftJustified(n, '\0', true); };
    field(title, 30);
    field(artist, 30);
    field("Old Album", 30);
    field(year, 4);
    field("v1 comment", 28);
    t += '\0';
    t += char(track);
    t += char(genre);
    return t;
}

// An APEv2 tag with header and footer holding the items, each as key and text.
QByteArray apeTag(const QList<std::pair<QByteArray, QByteArray>> &items)
{
    QByteArray body;
    for (const auto &[key, value] : items) {
        testsupport::appendLe32(body, quint32(value.size()));
        testsupport::appendLe32(body, 0);
        body += key + '\0' + value;
    }
    auto block = [&](bool header) {
        QByteArray b("APETAGEX");
        testsupport::appendLe32(b, 2000);
        testsupport::appendLe32(b, quint32(body.size() + 32));
        testsupport::appendLe32(b, quint32(items.size()));
        testsupport::appendLe32(b, 0x80000000u | (header ? 0x20000000u : 0));
        b += QByteArray(8, '\0');
        return b;
    };
    return block(true) + body + block(false);
}

// An APE tag of exactly size bytes: one item whose value fills what the header, the footer and the
// item's own head leave.
QByteArray apeTagOfSize(int size)
{
    const QByteArray key = "MP3GAIN_MINMAX";
    const int value = size - 64 - 8 - int(key.size()) - 1;
    return apeTag({{key, QByteArray(value, 'x')}});
}

// An APE tag whose value holds "TAG" 128 bytes before the end of the tag.
QByteArray apeTagWithTagText()
{
    QByteArray t = apeTag({{"Comment", QByteArray(200, '-')}, {"Artist", "Ape Artist"}});
    const qsizetype at = t.size() - 128;
    t.replace(at, 3, "TAG");
    return t;
}

QByteArray wavpackWithoutApe()
{
    QByteArray b = fixtureBytes("tagged.wv");
    const qsizetype at = b.indexOf("APETAGEX");
    return at > 0 ? b.left(at) : b;
}

QByteArray v23Tag()
{
    return tag(3,
               frame23("TIT2", iso("Old Title")) + frame23("TPE1", iso("Old Artist")) + frame23("TRCK", iso("3/12"))
                   + frame23("TYER", iso("2010")),
               64);
}

struct Fixture {
    const char *name;
    const char *ext;
    std::function<QByteArray()> make;
};

const QList<Fixture> &fixtures()
{
    static const QList<Fixture> list = {
        {"popm-cut-short-mid-tag", ".mp3",
         [] {
             // The rating frame ends inside its address: no terminator, no rating byte.
             return tag(3,
                        frame23("TIT2", iso("Old Title")) + frame23("TPE1", iso("Old Artist"))
                            + frame23("POPM", QByteArray("rater@exam")) + frame23("TRCK", iso("3/12"))
                            + frame23("TYER", iso("2010")) + frame23("TCON", iso("(17)"))
                            + frame23("TCOM", iso("Old Composer")),
                        64)
                    + fixtureBytes("plain.mp3");
         }},
        {"empty-frame-mid-tag", ".mp3",
         [] {
             return tag(3,
                        frame23("TIT2", iso("Old Title")) + frame23("TPE1", iso("Old Artist"))
                            + frame23("POPM", QByteArray()) + frame23("TRCK", iso("3/12"))
                            + frame23("TYER", iso("2010")) + frame23("TCON", iso("(17)"))
                            + frame23("TCOM", iso("Old Composer")),
                        64)
                    + fixtureBytes("plain.mp3");
         }},
        {"popm-size-short-mid-tag", ".mp3",
         [] {
             // The rating frame's size leaves out its last bytes, which then stand where the next
             // frame's header should: no reader can tell where the frames after it begin.
             QByteArray popm = frame23("POPM", QByteArray("rater@exam\0\xC4\0\0\0\x05", 16));
             popm[7] = char(10);
             return tag(3,
                        frame23("TIT2", iso("Old Title")) + popm + frame23("TRCK", iso("3/12"))
                            + frame23("TYER", iso("2010")) + frame23("TCOM", iso("Old Composer")),
                        64)
                    + fixtureBytes("plain.mp3");
         }},
        {"v24-frame-size-not-sync-safe", ".mp3",
         [] {
             // A 2.4 tag whose frame sizes are plain numbers: the comment's 200 bytes do not
             // read as a sync-safe size.
             const QByteArray comment = QByteArray("\0eng\0", 5) + QByteArray(195, 'c');
             return tag(4,
                        frame24("TIT2", iso("Old Title")) + frame23("COMM", comment) + frame24("TRCK", iso("3/12"))
                            + frame24("TDRC", iso("2010")) + frame24("TCOM", iso("Old Composer")),
                        64)
                    + fixtureBytes("plain.mp3");
         }},
        {"years-differ", ".mp3",
         [] { return v23Tag() + fixtureBytes("plain.mp3") + id3v1("Old Title", "Old Artist", "1999", 3, 17); }},
        {"years-differ-v1-without-artist", ".mp3",
         [] { return v23Tag() + fixtureBytes("plain.mp3") + id3v1("Old Title", "", "1999", 3, 17); }},
        {"v22-full-date", ".mp3",
         [] {
             return tag(2,
                        frame22("TT2", iso("Old Title")) + frame22("TP1", iso("Old Artist"))
                            + frame22("TYE", iso("2010")) + frame22("TDA", iso("0304")) + frame22("TIM", iso("1230")),
                        64)
                    + fixtureBytes("plain.mp3");
         }},
        {"ape-131", ".mp3", [] { return v23Tag() + fixtureBytes("plain.mp3") + apeTagOfSize(131); }},
        {"ape-132", ".mp3", [] { return v23Tag() + fixtureBytes("plain.mp3") + apeTagOfSize(132); }},
        {"ape-value-holding-tag", ".mp3", [] { return v23Tag() + fixtureBytes("plain.mp3") + apeTagWithTagText(); }},
        {"ape-131-and-v1", ".mp3",
         [] {
             return v23Tag() + fixtureBytes("plain.mp3") + apeTagOfSize(131)
                    + id3v1("Old Title", "Old Artist", "2010", 3, 17);
         }},
        {"wavpack-ape-131", ".wv",
         [] {
             return wavpackWithoutApe()
                    + apeTag({{"Title", "Old Title"}, {"Artist", "Old Artist"}, {"MP3GAIN", QByteArray(36, 'x')}});
         }},
        {"wavpack-ape-value-holding-tag", ".wv", [] { return wavpackWithoutApe() + apeTagWithTagText(); }},
    };
    return list;
}

const QString kNewTitle = QStringLiteral("New Title");

struct WritePath {
    const char *name;
    std::function<TagWriteResult(const QString &)> write;
    QStringList mayChange; // dump keys, by their beginning
    QString changedKey;    // where the new value shows
    QString newValue;
};

const QList<WritePath> &writePaths()
{
    static const QList<WritePath> list = {
        {"tag-editor-save",
         [](const QString &path) {
             EditorRow e;
             e.load(path);
             e.b.setCell(EditCol::Title, 1, kNewTitle);
             if (!e.a.cell(V1Col::Title, 1).isEmpty())
                 e.a.setCell(V1Col::Title, 1, kNewTitle);
             return SaveEditorRow(TagLayerWriters(), e.a, e.b, 1, {true, true, false});
         },
         {"v2:TIT2", "v1:title", "ape:TITLE", "TITLE"},
         "TIT",
         kNewTitle},
        {"file-name-to-tag",
         [](const QString &path) {
             return ApplyFileNameTitle(path, kNewTitle, {true, true, false});
         },
         // Saving the ID3v1 grid gives a file without one an ID3v1 tag.
         {"v2:TIT2", "v1:", "ape:TITLE", "TITLE"},
         "TIT",
         kNewTitle},
        {"lyrics",
         [](const QString &path) { return WriteId3v2Lyrics(path, QStringLiteral("la la")); },
         {"v2:USLT"},
         "v2:USLT",
         "la la"},
        {"rating", [](const QString &path) { return WriteFileRating(path, 205); }, {"v2:POPM"}, "v2:POPM", "205"},
        {"add-picture",
         [](const QString &path) { return FailuresResult(AddEditorPicture(path).failures); },
         {"v2:APIC"},
         "v2:APIC",
         "image/png"},
    };
    return list;
}

// Writes that may be refused (the file left as it was): the file-name tool writes no ID3v2 tag
// into WavPack files.
bool mayBeRefused(const QString &fixture, const QString &path)
{
    // A tag whose frames cannot be told apart is never written over.
    if (fixture == QLatin1String("popm-size-short-mid-tag"))
        return true;
    static const QList<std::pair<const char *, const char *>> refusals = {
        {"wavpack-ape-131", "file-name-to-tag"},
        {"wavpack-ape-value-holding-tag", "file-name-to-tag"},
    };
    for (const auto &[f, p] : refusals)
        if (fixture == QLatin1String(f) && path == QLatin1String(p))
            return true;
    return false;
}

bool mayChange(const WritePath &w, const QString &key)
{
    for (const QString &k : w.mayChange)
        if (key.startsWith(k, Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

TEST(TagWritePaths, EveryMp3WriteKeepsWhatItDoesNotName)
{
    if (!testsupport::mutagenAvailable())
        GTEST_SKIP() << "python3-mutagen is not installed";
    struct Done {
        QString fixture, path, before, after;
        const WritePath *write;
    };
    std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    QList<Done> written;
    for (const Fixture &f : fixtures()) {
        for (const WritePath &w : writePaths()) {
            const bool mp3Only = QLatin1String(w.name) != QLatin1String("tag-editor-save")
                                 && QLatin1String(w.name) != QLatin1String("file-name-to-tag");
            if (mp3Only && QLatin1String(f.ext) != QLatin1String(".mp3"))
                continue;
            SCOPED_TRACE(std::string(f.name) + " x " + w.name);
            dirs.push_back(std::make_unique<QTemporaryDir>());
            const QTemporaryDir &dir = *dirs.back();
            const QString path = dir.filePath(QStringLiteral("song") + QLatin1String(f.ext));
            const QString copy = dir.filePath(QStringLiteral("original") + QLatin1String(f.ext));
            const QByteArray original = f.make();
            ASSERT_TRUE(testsupport::writeAll(path, original));
            ASSERT_TRUE(testsupport::writeAll(copy, original));
            const TagWriteResult r = w.write(path);
            if (!r.ok) {
                EXPECT_TRUE(mayBeRefused(QLatin1String(f.name), QLatin1String(w.name)))
                    << "refused: " << r.error.toStdString();
                EXPECT_FALSE(r.error.isEmpty());
                EXPECT_EQ(testsupport::readAll(path), original) << "a refused write changed the file";
                continue;
            }
            written.append({QLatin1String(f.name), path, copy, path, &w});
        }
    }
    QStringList paths;
    for (const Done &d : written)
        paths << d.before << d.after;
    const auto dumps = testsupport::mutagenTagDump(paths);
    for (const Done &d : written) {
        SCOPED_TRACE(d.fixture.toStdString() + " x " + d.write->name);
        const QMap<QString, QStringList> before = dumps.value(d.before), now = dumps.value(d.after);
        EXPECT_FALSE(before.isEmpty());
        QStringList keys = before.keys() + now.keys();
        keys.removeDuplicates();
        for (const QString &key : keys) {
            if (!mayChange(*d.write, key)) {
                EXPECT_EQ(before.value(key), now.value(key)) << "field " << key.toStdString();
            }
        }
        bool stored = false;
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            if (it.key().contains(d.write->changedKey, Qt::CaseInsensitive))
                for (const QString &v : it.value())
                    stored = stored || v.contains(d.write->newValue);
        EXPECT_TRUE(stored) << "new value missing; fields: "
                            << QStringList(now.keys()).join(QLatin1Char(' ')).toStdString();
    }
}

// A write refused for the file itself gives its reason once, in the program's words: no name of a
// component or class of the program, and the file left as it was.
TEST(TagWritePaths, RefusalsGiveTheirReasonOnce)
{
    const QByteArray oldTag = tag(3, frame23("TIT2", iso("Old Title")) + frame23("TPE1", iso("Old Artist")), 64);
    const struct {
        const char *name;
        const char *ext;
        QByteArray bytes;
        const char *reason;
    } files[] = {
        {"tag-after-junk", ".mp3", QByteArray(100, '\x01') + oldTag + fixtureBytes("plain.mp3"),
         "does not start at the beginning of the file"},
        {"wave-without-format-chunk", ".wav", rifft::wave({{"id3 ", oldTag}, {"data", audio(64)}}), "no format chunk"},
        // The header flags an extended header the tag does not hold.
        {"extended-header-not-held", ".mp3",
         tag(3, frame23("TIT2", iso("Old Title")) + frame23("TPE1", iso("Old Artist")), 64, 0x40)
             + fixtureBytes("plain.mp3"),
         "announces an extended header it does not hold"},
        // The encoder frame's flags announce a data length its two bytes cannot hold.
        {"frame-shorter-than-its-flags", ".mp3",
         tag(4,
             frame24("TIT2", iso("Old Title")) + frame24("TENC", QByteArray("\0x", 2), 0x0001)
                 + frame24("TPE1", iso("Old Artist")),
             64)
             + fixtureBytes("plain.mp3"),
         "frame TENC is shorter than its flags say"},
    };
    for (const auto &f : files)
        for (const WritePath &w : writePaths()) {
            // Ratings and our own lyrics writer take MP3 files only.
            const bool mp3Only = QLatin1String(w.name) == QLatin1String("rating")
                                 || QLatin1String(w.name) == QLatin1String("lyrics");
            if (mp3Only && QLatin1String(f.ext) != QLatin1String(".mp3"))
                continue;
            SCOPED_TRACE(std::string(f.name) + " x " + w.name);
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("song") + QLatin1String(f.ext));
            ASSERT_TRUE(testsupport::writeAll(path, f.bytes));
            const TagWriteResult r = w.write(path);
            if (r.ok && QLatin1String(w.name) == QLatin1String("file-name-to-tag"))
                continue; // a wave file's name-to-tag apply may find nothing to write
            ASSERT_FALSE(r.ok);
            EXPECT_EQ(r.error.count(QLatin1String(f.reason)), 1) << r.error.toStdString();
            EXPECT_FALSE(r.error.contains(QLatin1String("Id3v2"))) << r.error.toStdString();
            EXPECT_EQ(testsupport::readAll(path), f.bytes);
        }
}
