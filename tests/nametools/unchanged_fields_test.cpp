// Fields a write does not change stay exactly as the file stores them, whichever writer the user
// runs (the tag editor's title and lyrics saves, a picture added, the file-name-to-tag apply): an
// ID3v2 text frame of several values (2.3 and 2.4), two ARTIST comments in FLAC and Ogg files, APE
// list values, a WMA attribute stored twice, WMA artists after the first stored as further "Author"
// attributes, and an MP4 atom of two texts keep their values; a WMA
// file gains no empty content-description fields; FLAC lyrics live in LYRICS, never in LYRICIST.
// Every file is compared field by field with python3-mutagen before and after the write. The
// readers show such a field's values joined by "; ", and an edited field of several values is
// written back as values again.

#include "catalog/job_runner.h"
#include "nametools/filename_to_tag_jobs.h"
#include "platform/string_grid.h"
#include "support/test_support.h"
#include "write_path_steps.h"
#include "tageditor/editor_pictures.h"
#include "tageditor/editor_test_grids.h"
#include "tageditor/picture_jobs.h"
#include "tageditor/tag_editor_columns.h"
#include "tageditor/tag_editor_fill_job.h"
#include "tageditor/tag_editor_save_job.h"
#include "tags/field_values.h"
#include "tags/id3v2_test_bytes.h"
#include "tags/tag_io.h"
#include "tags/tag_records.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace id3t;

namespace {

QByteArray fixtureBytes(const char *name)
{
    return testsupport::readAll(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/") + QLatin1String(name)));
}

// A text frame of ISO-8859-1 values, each ended by a zero byte as ID3v2.4 separates them (and as
// many programs write them into 2.3 tags too).
QByteArray values(std::initializer_list<const char *> list)
{
    QByteArray b(1, '\0');
    for (const char *v : list)
        b += QByteArray(v) + '\0';
    b.chop(1);
    return b;
}

// Makes a tagged copy of a fixture with mutagen: tags (key, values) set on the format's own tag
// (clear first empties it), or on an APEv2 tag.
const char *const kTagWithMutagen = R"(import sys, json, shutil, mutagen
from mutagen.apev2 import APEv2
src, dst, how, clear, items = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4] == '1', json.loads(sys.argv[5])
shutil.copyfile(src, dst)
if how == 'ape':
    t = APEv2()
    for k, v in items:
        t[k] = v
    t.save(dst)
else:
    f = mutagen.File(dst)
    if clear:
        f.tags.clear()
    for k, v in items:
        f[k] = v
    f.save()
)";

QByteArray tagged(const char *source, const char *how, bool clear, const char *itemsJson)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("made") + QLatin1String(strrchr(source, '.')));
    testsupport::runPython(QString::fromLatin1(kTagWithMutagen),
                           {testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/") + QLatin1String(source)),
                            out, QLatin1String(how), clear ? QStringLiteral("1") : QStringLiteral("0"),
                            QString::fromUtf8(itemsJson)});
    return testsupport::readAll(out);
}

// One file shape, with the mutagen keys of the fields the writers change and the field it holds as
// several values.
struct Shape {
    const char *name;
    const char *ext;
    std::function<QByteArray()> make;
    QString titleKey, lyricsKey;
    int multiColumn;    // the editor column of the field held as several values
    QString multiKey;   // its mutagen key
    QString multiShown; // the text the readers show for it
    bool pictures;      // the picture job writes into it
};

const QList<Shape> &shapes()
{
    static const QList<Shape> list = {
        {"id3v24-values", ".mp3",
         [] {
             return tag(4,
                        frame24("TIT2", iso("Old Title")) + frame24("TPE1", values({"A", "B"}))
                            + frame24("TALB", iso("Old Album")) + frame24("TCON", values({"Rock", "Pop"}))
                            + frame24("TRCK", iso("3/12")),
                        64)
                    + fixtureBytes("plain.mp3");
         },
         "TIT2", "USLT", EditCol::Artist, "TPE1", "A; B", true},
        {"id3v23-values", ".mp3",
         [] {
             return tag(3,
                        frame23("TIT2", iso("Old Title")) + frame23("TPE1", values({"A", "B"}))
                            + frame23("TCOM", values({"C1", "C2"})) + frame23("TYER", iso("2010"))
                            + frame23("TCON", iso("(17)")),
                        64)
                    + fixtureBytes("plain.mp3");
         },
         "TIT2", "USLT", EditCol::Composer, "TCOM", "C1; C2", true},
        {"id3v23-values-before-empty-frame", ".mp3",
         [] {
             // The tag library stops reading at the empty rating frame and will not carry the tag
             // over: our own writer writes it.
             return tag(3,
                        frame23("TIT2", iso("Old Title")) + frame23("TPE1", values({"A", "B"}))
                            + frame23("POPM", QByteArray()) + frame23("TRCK", iso("3/12")),
                        64)
                    + fixtureBytes("plain.mp3");
         },
         "TIT2", "USLT", EditCol::Artist, "TPE1", "A; B", true},
        {"flac-two-artists-lyrics-lyricist", ".flac",
         [] {
             return tagged("tagged.flac", "own", false,
                           R"([["TITLE", ["Old Title"]], ["ARTIST", ["A", "B"]], ["GENRE", ["Rock", "Pop"]],
                               ["LYRICS", ["Old words"]], ["LYRICIST", ["Writer"]]])");
         },
         "title", "lyrics", EditCol::Artist, "artist", "A; B", false},
        {"ogg-two-artists", ".ogg",
         [] { return tagged("tagged.ogg", "own", false, R"([["ARTIST", ["A", "B"]], ["COMPOSER", ["C1", "C2"]]])"); },
         "title", "lyrics", EditCol::Artist, "artist", "A; B", false},
        {"wavpack-ape-list", ".wv",
         [] { return tagged("plain.wv", "ape", false, R"([["Title", "Old Title"], ["Artist", ["A", "B"]]])"); },
         "Title", "LYRICS", EditCol::Artist, "Artist", "A; B", false},
        {"tta-ape-list", ".tta",
         [] { return tagged("plain.tta", "ape", false, R"([["Title", "Old Title"], ["Artist", ["A", "B"]]])"); },
         "APE:Title", "APE:LYRICS", EditCol::Artist, "APE:Artist", "A; B", false},
        {"wma-few-attributes", ".wma",
         [] {
             // No author, copyright, description or rating: a save must not add them empty.
             return tagged(
                 "tagged.wma", "own", true,
                 R"([["Title", "Old Title"], ["WM/AlbumTitle", "Old Album"], ["WM/Composer", ["C1", "C2"]]])");
         },
         "Title", "WM/Lyrics", EditCol::Composer, "WM/Composer", "C1; C2", false},
        {"mp4-two-artists", ".m4a", [] { return tagged("tagged.m4a", "own", false, R"([["\u00a9ART", ["A", "B"]]])"); },
         "\u00a9nam", "\u00a9lyr", EditCol::Artist, "\u00a9ART", "A; B", false},
        // The first artist in the content description, the second an "Author" attribute beside it.
        {"wma-two-authors", ".wma", [] { return tagged("tagged.wma", "own", false, R"([["Author", ["A", "B"]]])"); },
         "Title", "WM/Lyrics", EditCol::Artist, "Author", "A; B", false},
    };
    return list;
}

// One way of writing, with the key the write changes (by its beginning) and the text it stores.
struct Write {
    const char *name;
    std::function<TagWriteResult(const QString &path, const Shape &)> write;
    std::function<QString(const Shape &)> changedKey;
    QString stored;
};

const QString kNewTitle = QStringLiteral("New Title");

const QList<Write> &writes()
{
    static const QList<Write> list = {
        {"editor-title",
         [](const QString &path, const Shape &) {
             EditorRow e;
             e.load(path);
             e.b.setCell(EditCol::Title, 1, kNewTitle);
             return e.save();
         },
         [](const Shape &s) { return s.titleKey; }, kNewTitle},
        {"editor-lyrics",
         [](const QString &path, const Shape &) {
             EditorRow e;
             e.load(path);
             e.b.setCell(EditCol::Lyrics, 1, QStringLiteral("New words"));
             return e.save();
         },
         [](const Shape &s) { return s.lyricsKey; }, QStringLiteral("New words")},
        {"file-name-to-tag",
         [](const QString &path, const Shape &) {
             // Only the ID3v2 grid: an ID3v1 tag the apply would add is no concern here.
             return ApplyFileNameTitle(path, kNewTitle, {false, true, false});
         },
         [](const Shape &s) { return s.titleKey; }, kNewTitle},
        {"add-picture",
         [](const QString &path, const Shape &) { return FailuresResult(AddEditorPicture(path).failures); },
         [](const Shape &) { return QStringLiteral("APIC"); }, QStringLiteral("image/png")},
        {"editor-edits-several-values",
         [](const QString &path, const Shape &s) {
             EditorRow e;
             e.load(path);
             QString text = e.b.cell(s.multiColumn, 1);
             text.replace(QLatin1Char('B'), QLatin1Char('X')).replace(QLatin1String("C2"), QLatin1String("C3"));
             e.b.setCell(s.multiColumn, 1, text);
             return e.save();
         },
         [](const Shape &s) { return s.multiKey; }, QString()},
    };
    return list;
}

struct Copy {
    QTemporaryDir dir;
    QString path;
    explicit Copy(const Shape &s) : path(dir.filePath(QStringLiteral("song") + QLatin1String(s.ext)))
    {
        EXPECT_TRUE(testsupport::writeAll(path, s.make()));
    }
};

} // namespace

TEST(UnchangedFields, ReadersShowEveryValueJoined)
{
    if (!testsupport::mutagenAvailable())
        GTEST_SKIP() << "python3-mutagen is not installed";
    for (const Shape &s : shapes()) {
        SCOPED_TRACE(s.name);
        const Copy c(s);
        EditorRow e;
        e.load(c.path);
        EXPECT_EQ(e.b.cell(s.multiColumn, 1), s.multiShown) << "tag editor";
        ReadTagsByExtension(c.path);
        EXPECT_EQ(s.multiColumn == EditCol::Artist ? CurrentTags.Artist : CurrentTags.Composer, s.multiShown)
            << "catalog";
    }
}

TEST(UnchangedFields, FlacLyricsAreTheLyricsCommentNeverTheLyricist)
{
    if (!testsupport::mutagenAvailable())
        GTEST_SKIP() << "python3-mutagen is not installed";
    const Shape &s = shapes().at(3);
    ASSERT_EQ(QLatin1String(s.ext), QLatin1String(".flac"));
    const Copy c(s);
    ReadTagsByExtension(c.path);
    EXPECT_EQ(CurrentTags.Lyrics, QStringLiteral("Old words"));
    EditorRow e;
    e.load(c.path);
    EXPECT_EQ(e.b.cell(EditCol::Lyrics, 1), QStringLiteral("Old words"));
}

// Each shape through each writer: the field the write names holds its new text, every other field
// is as mutagen read it before.
TEST(UnchangedFields, EveryWriterChangesOnlyWhatItNames)
{
    if (!testsupport::mutagenAvailable())
        GTEST_SKIP() << "python3-mutagen is not installed";
    for (const Shape &s : shapes()) {
        for (const Write &w : writes()) {
            if (QLatin1String(w.name) == QLatin1String("add-picture") && !s.pictures)
                continue;
            // The file-name tool writes ID3 tags into True Audio and WavPack files, not their APE tag.
            if (QLatin1String(w.name) == QLatin1String("file-name-to-tag")
                && (QLatin1String(s.ext) == QLatin1String(".wv") || QLatin1String(s.ext) == QLatin1String(".tta")))
                continue;
            SCOPED_TRACE(std::string(s.name) + " x " + w.name);
            const Copy c(s);
            const QMap<QString, QString> before = testsupport::mutagenFields(c.path);
            ASSERT_FALSE(before.isEmpty());
            const TagWriteResult r = w.write(c.path, s);
            EXPECT_TRUE(r.ok) << r.error.toStdString();
            if (!r.ok)
                continue;
            const QMap<QString, QString> after = testsupport::mutagenFields(c.path);
            const QString key = w.changedKey(s);
            QStringList changed = testsupport::changedFields(before, after);
            for (const QString &k : changed)
                EXPECT_TRUE(k.startsWith(key, Qt::CaseInsensitive))
                    << "field " << k.toStdString() << ": " << before.value(k).toStdString() << " -> "
                    << after.value(k).toStdString();
            QString stored;
            for (auto it = after.cbegin(); it != after.cend(); ++it)
                if (it.key().startsWith(key, Qt::CaseInsensitive))
                    stored += it.value();
            EXPECT_TRUE(stored.contains(w.stored)) << "new value missing: " << stored.toStdString();
        }
    }
}

// An edited field of several values is stored as values again: "A; X" becomes the values A and X,
// never the one text "A; X". A field of one value takes a text with "; " as it is.
TEST(UnchangedFields, AnEditedFieldOfSeveralValuesIsWrittenAsValues)
{
    if (!testsupport::mutagenAvailable())
        GTEST_SKIP() << "python3-mutagen is not installed";
    for (const Shape &s : shapes()) {
        SCOPED_TRACE(s.name);
        const Copy c(s);
        EditorRow e;
        e.load(c.path);
        const QString edited = s.multiShown == QLatin1String("A; B") ? QStringLiteral("A; X")
                                                                     : QStringLiteral("C1; C3");
        e.b.setCell(s.multiColumn, 1, edited);
        e.b.setCell(EditCol::Title, 1, QStringLiteral("One; Title"));
        const TagWriteResult r = e.save();
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        const QMap<QString, QString> after = testsupport::mutagenFields(c.path);
        const QString multi = after.value(s.multiKey);
        EXPECT_FALSE(multi.contains(edited)) << multi.toStdString();
        for (const QString &v : SplitFieldValues(edited))
            EXPECT_TRUE(multi.contains(v)) << multi.toStdString();
        EXPECT_TRUE(after.value(s.titleKey).contains(QStringLiteral("One; Title")))
            << after.value(s.titleKey).toStdString();
        EditorRow again;
        again.load(c.path);
        EXPECT_EQ(again.b.cell(s.multiColumn, 1), edited);
        EXPECT_EQ(again.b.cell(EditCol::Title, 1), QStringLiteral("One; Title"));
    }
}

// Artists of a WMA file after the first are "Author" attributes beside the content description (as
// mutagen-based taggers store them): the editor shows them all, and an edit of the field, in the editor
// or by File Name to Tag, replaces every one of them; nothing else of the file changes.
TEST(UnchangedFields, WmaArtistsAfterTheFirstAreShownAndReplacedTogether)
{
    if (!testsupport::mutagenAvailable())
        GTEST_SKIP() << "python3-mutagen is not installed";
    const Shape &s = shapes().last();
    ASSERT_EQ(QLatin1String(s.ext), QLatin1String(".wma"));
    const QString authors = QStringLiteral("[ASFUnicodeAttribute('%1')]");
    struct Case {
        const char *name;
        std::function<TagWriteResult(const QString &)> write;
        QString stored; // mutagen's Author values afterwards
        QString shown;  // the editor's Artist cell afterwards
    };
    const QList<Case> cases = {
        {"editor, one more artist",
         [](const QString &path) { return SaveEditorCell(path, EditCol::Artist, QStringLiteral("A; B; C")); },
         QStringLiteral("[ASFUnicodeAttribute('A'), ASFUnicodeAttribute('B'), ASFUnicodeAttribute('C')]"),
         QStringLiteral("A; B; C")},
        {"editor, one artist",
         [](const QString &path) { return SaveEditorCell(path, EditCol::Artist, QStringLiteral("Z")); },
         authors.arg(QStringLiteral("Z")), QStringLiteral("Z")},
        {"editor, artist emptied", [](const QString &path) { return SaveEditorCell(path, EditCol::Artist, QString()); },
         QString(), QString()},
        {"file name to tag",
         [](const QString &path) {
             return ApplyFileNameField(path, 0, QStringLiteral("Z"), {false, true, false});
         },
         authors.arg(QStringLiteral("Z")), QStringLiteral("Z")},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        const Copy c(s);
        EditorRow loaded;
        loaded.load(c.path);
        EXPECT_EQ(loaded.b.cell(EditCol::Artist, 1), QStringLiteral("A; B"));
        const QMap<QString, QString> before = testsupport::mutagenFields(c.path);
        ASSERT_EQ(before.value(QStringLiteral("Author")),
                  QStringLiteral("[ASFUnicodeAttribute('A'), ASFUnicodeAttribute('B')]"));
        const TagWriteResult r = k.write(c.path);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        const QMap<QString, QString> after = testsupport::mutagenFields(c.path);
        EXPECT_EQ(after.value(QStringLiteral("Author")), k.stored);
        for (const QString &key : testsupport::changedFields(before, after))
            EXPECT_EQ(key, QStringLiteral("Author"))
                << before.value(key).toStdString() << " -> " << after.value(key).toStdString();
        EditorRow again;
        again.load(c.path);
        EXPECT_EQ(again.b.cell(EditCol::Artist, 1), k.shown);
        ReadTagsByExtension(c.path);
        EXPECT_EQ(CurrentTags.Artist, k.shown) << "catalog";
    }
}
