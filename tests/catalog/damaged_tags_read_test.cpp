// Tags that the tag library reads only in part or not at all, read through the program's real paths
// (the catalog reader, a New Catalog scan into a catalog document, the tag editor's fill) and
// compared with python3-mutagen: ID3v2 tags with frames of no size before the others or with
// frames too short for the data length their flags announce, ID3v2.3 tags with an extended header
// (in MPEG, True Audio and wave files, and unsynchronised), a FLAC file whose Vorbis comment block
// declares fewer bytes than its comment takes, and one whose STREAMINFO block declares too short a
// size (which mutagen cannot read either: its values are compared with mutagen's reading of the
// undamaged file).

#include "catalog/job_runner.h"
#include "catalog/new_catalog_scan.h"
#include "formats/catalog_columns.h"
#include "platform/string_grid.h"
#include "document/catalog_document.h"
#include "support/mutagen_dump.h"
#include "support/test_support.h"
#include "tageditor/editor_pictures.h"
#include "tageditor/editor_test_grids.h"
#include "tageditor/picture_fixtures.h"
#include "tageditor/tag_editor_fill_job.h"
#include "tageditor/tag_editor_save_job.h"
#include "tags/id3v2_test_bytes.h"
#include "tags/riff_test_bytes.h"
#include "tags/tag_io.h"
#include "tags/tag_records.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace id3t;

namespace {

QByteArray fixtureBytes(const char *name)
{
    return testsupport::readAll(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/") + QLatin1String(name)));
}

QByteArray comm(const char *text)
{
    return QByteArray(1, '\0') + "eng" + '\0' + QByteArray(text);
}

// An MP3 whose tag holds frames of no size (TENC first, WXXX and TCOP between the others): the
// tag library reads none of the frames, mutagen passes over the empty ones.
QByteArray zeroSizeFrames(int major)
{
    const auto f = [major](const char *id, const QByteArray &data) {
        return major == 4 ? frame24(id, data) : frame23(id, data);
    };
    return tag(major,
               f("TENC", {}) + f("TIT2", iso("Damaged Title")) + f("TPE1", iso("Damaged Artist")) + f("WXXX", {})
                   + f("TALB", iso("Damaged Album")) + f("TCOP", {}) + f("COMM", comm("Damaged comment"))
                   + f("TCOM", iso("Damaged Composer")) + f(major == 4 ? "TDRC" : "TYER", iso("2011"))
                   + f("TRCK", iso("7")) + f("TCON", iso("Blues")),
               64)
           + fixtureBytes("plain.mp3");
}

// An ID3v2.4 tag of 270 bytes whose frames carry a data length (four bytes after their header,
// counted in their size), but for the empty texts (TENC, TCOP, TOPE) and the empty link (WXXX),
// whose sizes count one and two bytes: the tag library stops at the first of them, mutagen passes
// over them.
QByteArray shortFlaggedFrames()
{
    const auto withLength = [](const char *id, const QByteArray &data) {
        return frame24(id, syncsafe(quint32(data.size())) + data, 0x0001);
    };
    const auto cut = [](const char *id, int size) { return frame24(id, QByteArray(size, '\0'), 0x0001); };
    const QByteArray frames = cut("TENC", 1) + withLength("TIT2", iso("Damaged Title"))
                              + withLength("TPE1", iso("Damaged Artist")) + cut("WXXX", 2)
                              + withLength("TALB", iso("Damaged Album")) + cut("TCOP", 1)
                              + withLength("COMM", comm("Damaged comment")) + cut("TOPE", 1)
                              + withLength("TCOM", iso("Damaged Composer")) + withLength("TDRC", iso("2011"))
                              + withLength("TRCK", iso("7")) + withLength("TCON", iso("Blues"));
    const QByteArray t = tag(4, frames, 260 - int(frames.size()));
    EXPECT_EQ(t.size(), 270);
    return t + fixtureBytes("plain.mp3");
}

QByteArray coverPng()
{
    return picturefixtures::imageBytes("PNG", 4, 4);
}

// A valid ID3v2.3 tag with an extended header (its size 6, no flags, no padding announced) before
// TIT2, TPE1 in UTF-16, TALB, TYER, APIC and COMM, unsynchronised on request (the whole tag after
// its header, as 2.3 does it), or without the extended header its flag announces. mutagen reads every frame; the tag
// library misreads the extended header's size and reads none.
QByteArray extendedHeaderTag(bool unsync, bool extended = true)
{
    QByteArray body =
        (extended ? be32(6) + QByteArray(2, '\0') + be32(0) : QByteArray()) + frame23("TIT2", iso("Extended Title"))
        + frame23("TPE1", QByteArray(1, '\1') + utf16(QStringLiteral("Extended \u00C1rtist")) + QByteArray(2, '\0'))
        + frame23("TALB", iso("Extended Album")) + frame23("TYER", iso("2009"))
        + frame23("APIC", QByteArray(1, '\0') + "image/png" + '\0' + char(3) + "Cover" + '\0' + coverPng())
        + frame23("COMM", comm("Extended comment")) + QByteArray(64, '\0');
    if (unsync)
        body = unsynchronised(body);
    return header(3, quint32(body.size()), unsync ? 0xC0 : 0x40) + body;
}

// A file whose unsynchronised ID3v2.3 tag (at its start) mutagen cannot read: the same file with
// the tag's unsynchronisation undone and its flag cleared.
QByteArray withoutUnsynchronisation(const QByteArray &file)
{
    quint32 size = 0;
    for (int i = 6; i < 10; ++i)
        size = (size << 7) | (quint8(file[i]) & 0x7F);
    const QByteArray body = resynchronised(file.mid(10, size));
    return header(3, quint32(body.size()), quint8(file[5]) & 0x7F) + body + file.mid(10 + size);
}

// pcm.wav with that tag in an "id3 " chunk after its format chunk. (mutagen reads as many bytes
// after an extended header as the tag's size gives, ten more than the tag holds: a chunk at the end
// of the file would be cut short for it.)
QByteArray extendedHeaderWave()
{
    QByteArray b = fixtureBytes("pcm.wav");
    EXPECT_EQ(b.mid(12, 8), QByteArray("fmt \x10\0\0\0", 8));
    b.insert(36, rifft::chunk("id3 ", extendedHeaderTag(false)));
    return rifft::withRiffSize(b);
}

// tagged.flac whose Vorbis comment block declares 48 bytes: the comment runs on past them, and the
// blocks after it follow the comment's end, as mutagen reads them.
QByteArray shortCommentBlock()
{
    QByteArray b = fixtureBytes("tagged.flac");
    qint64 at = 4;
    while ((quint8(b[at]) & 0x7F) != 4) {
        EXPECT_FALSE(quint8(b[at]) & 0x80) << "no comment block";
        at += 4 + ((qint64(quint8(b[at + 1])) << 16) | (quint8(b[at + 2]) << 8) | quint8(b[at + 3]));
    }
    b[at + 1] = 0;
    b[at + 2] = 0;
    b[at + 3] = 48;
    return b;
}

// tagged.flac with the size of its STREAMINFO block (34 bytes) declared as 18.
QByteArray shortStreamInfo()
{
    QByteArray b = fixtureBytes("tagged.flac");
    EXPECT_TRUE(b.startsWith("fLaC\0\0\0\x22"));
    b[7] = char(18);
    return b;
}

struct Case {
    const char *name;
    const char *fileName;
    std::function<QByteArray()> make;
    // The file mutagen reads instead, or null for the file itself: an undamaged fixture, or the file
    // of another case.
    const char *mutagenSource;
    int fieldCount = 7;      // of the fields below, how many the file holds
    bool picture = false;    // the tag holds coverPng() as its one picture
    bool titleSaves = false; // a title save must change the title and keep every other frame
};

const QList<Case> &cases()
{
    static const QList<Case> list = {
        {"id3v23-zero-size-frames", "zero23.mp3", [] { return zeroSizeFrames(3); }, nullptr, 7, false, true},
        {"id3v24-zero-size-frames", "zero24.mp3", [] { return zeroSizeFrames(4); }, nullptr, 7, false, true},
        {"flac-short-streaminfo", "short.flac", shortStreamInfo, "tagged.flac"},
        {"id3v24-short-flagged-frames", "flagged24.mp3", shortFlaggedFrames, nullptr},
        {"flac-short-comment-block", "comment.flac", shortCommentBlock, nullptr},
        {"id3v23-extended-header", "extended.mp3", [] { return extendedHeaderTag(false) + fixtureBytes("plain.mp3"); },
         nullptr, 5, true, true},
        // mutagen reads ten bytes past the end of a tag with an extended header and, as those (the
        // audio's sync bytes) do not decode, leaves the whole tag unsynchronised: it reads the same
        // tag without unsynchronisation instead.
        {"id3v23-extended-header-unsynchronised", "unsynchronised.mp3",
         [] { return extendedHeaderTag(true) + fixtureBytes("plain.mp3"); }, "extended.mp3", 5, true, true},
        {"id3v23-extended-header-tta", "extended.tta",
         [] { return extendedHeaderTag(false) + fixtureBytes("plain.tta"); }, nullptr, 5, true, true},
        {"id3v23-extended-header-wav", "extended.wav", extendedHeaderWave, nullptr, 5, true, true},
        // The flag without the extended header, as some taggers write it: the frames follow the
        // header, and the tag library reads them. (Its saves are refused: the tag counts as read in
        // part.)
        {"id3v23-extended-header-flag-only", "flagonly.mp3",
         [] { return extendedHeaderTag(false, false) + fixtureBytes("plain.mp3"); }, nullptr, 5, true, false},
    };
    return list;
}

// The value mutagen gives for one of the record's fields, by the keys of the file's kind.
QString mutagenValue(const QMap<QString, QStringList> &dump, const QStringList &keys)
{
    for (const QString &k : keys) {
        const QStringList v = dump.value(k);
        if (!v.isEmpty()) {
            QString s = v.first();
            // A comment frame shows as description=language=text.
            if (k.startsWith(QLatin1String("v2:COMM")))
                s = s.section(QLatin1Char('='), 2);
            // Vorbis comments come as Python's text form.
            if (s.size() >= 2 && s.startsWith(QLatin1Char('\'')) && s.endsWith(QLatin1Char('\'')))
                s = s.mid(1, s.size() - 2);
            return s;
        }
    }
    return QString();
}

struct Field {
    const char *name;
    QString StructTags::*member;
    QStringList keys;
    int editorColumn;
    int catalogColumn;
};

const QList<Field> &fields()
{
    static const QList<Field> list = {
        {"artist", &StructTags::Artist, {"v2:TPE1", "ARTIST"}, EditCol::Artist, ColArtist},
        {"title", &StructTags::Title, {"v2:TIT2", "TITLE"}, EditCol::Title, ColTitle},
        {"album", &StructTags::Album, {"v2:TALB", "ALBUM"}, EditCol::Album, ColAlbum},
        {"year", &StructTags::Year, {"v2:TYER", "v2:TDRC", "DATE"}, EditCol::Year, ColYear},
        {"track", &StructTags::Track, {"v2:TRCK", "TRACKNUMBER"}, EditCol::Track, ColTrack},
        {"genre", &StructTags::Genre, {"v2:TCON", "GENRE"}, EditCol::Genre, ColGenre},
        {"comment", &StructTags::Comment, {"v2:COMM::eng", "COMMENT"}, EditCol::Comment, ColComment},
        {"composer", &StructTags::Composer, {"v2:TCOM"}, EditCol::Composer, ColComposer},
        {"url", &StructTags::URL, {"URL"}, EditCol::URL, ColURL},
        {"encoded by", &StructTags::EncodedBy, {"ENCODER"}, EditCol::EncodedBy, ColEncodedBy},
    };
    return list;
}

class DamagedTagRead : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testsupport::mutagenAvailable())
            GTEST_SKIP() << "python3-mutagen is not installed";
        ASSERT_TRUE(dir.isValid());
        QStringList read;
        for (const Case &c : cases()) {
            const QString path = dir.filePath(QLatin1String(c.fileName));
            ASSERT_TRUE(testsupport::writeAll(path, c.make()));
            paths << path;
            const bool ofCase = c.mutagenSource && std::any_of(cases().begin(), cases().end(), [&c](const Case &o) {
                                    return qstrcmp(o.fileName, c.mutagenSource) == 0;
                                });
            read << (!c.mutagenSource ? path
                     : ofCase         ? dir.filePath(QLatin1String(c.mutagenSource))
                                      : testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/")
                                                                + QLatin1String(c.mutagenSource)));
        }
        const auto dumps = testsupport::mutagenTagDump(read);
        for (const QString &p : read)
            expected << dumps.value(p);
        mutagenPaths = read;
    }

    QTemporaryDir dir;
    QStringList paths;
    QStringList mutagenPaths;                   // the files mutagen read, by case
    QList<QMap<QString, QStringList>> expected; // mutagen's fields, by case
};

} // namespace

TEST_F(DamagedTagRead, CatalogReaderReadsWhatMutagenReads)
{
    for (int i = 0; i < cases().size(); ++i) {
        SCOPED_TRACE(cases()[i].name);
        ReadTagsByExtension(paths[i]);
        int compared = 0;
        for (const Field &f : fields()) {
            const QString want = mutagenValue(expected[i], f.keys);
            if (want.isEmpty())
                continue;
            ++compared;
            EXPECT_EQ(CurrentTags.*f.member, want) << f.name;
        }
        EXPECT_GE(compared, cases()[i].fieldCount);
        EXPECT_EQ(CurrentTags.HasTag, 1);
    }
    // The damaged FLAC file's stream values are those of the undamaged one.
    ReadTagsByExtension(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/tagged.flac")));
    const StructHeaderInfo intact = CurrentHeaderInfo;
    ReadTagsByExtension(paths[2]);
    EXPECT_EQ(CurrentHeaderInfo.SampleRate, intact.SampleRate);
    EXPECT_EQ(CurrentHeaderInfo.Duration, intact.Duration);
    EXPECT_FALSE(CurrentHeaderInfo.SampleRate.isEmpty());
}

TEST_F(DamagedTagRead, NewCatalogScanFillsTheRows)
{
    StringGrid sg, sgtmp;
    CatalogDocument::InitCatalogGrid(sg);
    CatalogDocument::InitCatalogGrid(sgtmp);
    CatalogDocument doc(sg, sgtmp);
    struct NoView : ScanView {
        void setStatus1(const QString &) override {}
        void setStatus2(const QString &) override {}
        void setBarPosition(int) override {}
        void setBarRunning(bool) override {}
        void setAppTitle(const QString &) override {}
        void setTrayHint(const QString &) override {}
    } view;
    NewCatalogScan scan(doc.sg(), view);
    scan.setPump([] {});
    ScanRequest request;
    request.folders = {dir.path() + QLatin1Char('/')};
    request.formats.fill(true);
    scan.Complete(scan.ScanFolders(request), request);
    ASSERT_EQ(doc.sg().rowCount(), cases().size() + 1);
    for (int i = 0; i < cases().size(); ++i) {
        SCOPED_TRACE(cases()[i].name);
        int row = 1;
        while (row < doc.sg().rowCount() && doc.sg().cell(ColFileName, row) != QLatin1String(cases()[i].fileName))
            ++row;
        ASSERT_LT(row, doc.sg().rowCount());
        for (const Field &f : fields()) {
            const QString want = mutagenValue(expected[i], f.keys);
            if (!want.isEmpty()) {
                EXPECT_EQ(doc.sg().cell(f.catalogColumn, row), want) << f.name;
            }
        }
    }
}

TEST_F(DamagedTagRead, TagEditorFillShowsTheFields)
{
    for (int i = 0; i < cases().size(); ++i) {
        SCOPED_TRACE(cases()[i].name);
        BareEditorTarget e;
        RunFillTagEditor(JobRunner::instance(), e, PlainEntries({paths[i]}), {});
        ASSERT_EQ(e.b.cell(EditCol::FileName, 1), QLatin1String(cases()[i].fileName));
        for (const Field &f : fields()) {
            const QString want = mutagenValue(expected[i], f.keys);
            if (!want.isEmpty()) {
                EXPECT_EQ(e.b.cell(f.editorColumn, 1), want) << f.name;
            }
        }
    }
}

// The picture of such a tag is in the catalog reader's record, the editor's Image cells and the
// editor's picture list, with its bytes, type and description.
TEST_F(DamagedTagRead, PicturesAreListed)
{
    const QByteArray png = coverPng();
    for (int i = 0; i < cases().size(); ++i) {
        if (!cases()[i].picture)
            continue;
        SCOPED_TRACE(cases()[i].name);
        ReadTagsByExtension(paths[i]);
        const QString catalogPictures = CurrentTags.Pictures;
        EXPECT_TRUE(catalogPictures.startsWith(QStringLiteral("png, %1 ").arg(png.size())))
            << catalogPictures.toStdString();
        BareEditorTarget e;
        RunFillTagEditor(JobRunner::instance(), e, PlainEntries({paths[i]}), {});
        EXPECT_EQ(e.b.cell(EditCol::Image, 1), catalogPictures);
        EXPECT_EQ(e.b.cell(EditCol::ImageComment, 1), QStringLiteral("Cover"));
        const QList<EditorPicture> pictures = ReadEditorPictures(paths[i], e.b.cell(EditCol::ImageComment, 1));
        ASSERT_EQ(pictures.size(), 1);
        EXPECT_EQ(pictures[0].data, png);
        EXPECT_EQ(pictures[0].mime, QStringLiteral("image/png"));
        EXPECT_EQ(pictures[0].caption, QStringLiteral("Cover"));
        EXPECT_EQ(pictures[0].dimensions, QSize(4, 4));
    }
}

// A title saved from the editor into a file with frames of no size, or with an extended header,
// changes the title only: every other frame stays as mutagen reads it (in the file mutagen reads
// for the case before the save).
TEST_F(DamagedTagRead, EditorTitleSaveKeepsEveryOtherFrame)
{
    for (int i = 0; i < cases().size(); ++i) {
        const Case &c = cases()[i];
        if (!c.titleSaves)
            continue;
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("save-") + QLatin1String(c.fileName));
        const QString copy = dir.filePath(QStringLiteral("copy-") + QLatin1String(c.fileName));
        const QByteArray original = c.make();
        ASSERT_TRUE(testsupport::writeAll(path, original));
        ASSERT_TRUE(testsupport::writeAll(copy, original));
        BareEditorTarget e;
        RunFillTagEditor(JobRunner::instance(), e, PlainEntries({path}), {});
        e.b.setCell(EditCol::Title, 1, QStringLiteral("New Title"));
        const TagWriteResult r = SaveEditorRow(TagLayerWriters(), e.a, e.b, 1, {true, true, false});
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        // A saved tag that is still unsynchronised is read by mutagen with that undone, as the
        // original was.
        const QString reference = c.mutagenSource ? mutagenPaths[i] : copy;
        QString saved = path;
        if (const QByteArray bytes = testsupport::readAll(path);
            bytes.startsWith("ID3\x03") && (quint8(bytes[5]) & 0x80)) {
            saved = dir.filePath(QStringLiteral("resynchronised-") + QLatin1String(c.fileName));
            ASSERT_TRUE(testsupport::writeAll(saved, withoutUnsynchronisation(bytes)));
        }
        const auto dumps = testsupport::mutagenTagDump({reference, saved});
        QMap<QString, QStringList> before = dumps.value(reference), after = dumps.value(saved);
        EXPECT_EQ(after.value(QStringLiteral("v2:TIT2")), QStringList {"New Title"});
        before.remove(QStringLiteral("v2:TIT2"));
        after.remove(QStringLiteral("v2:TIT2"));
        EXPECT_GE(before.size(), c.fieldCount);
        EXPECT_EQ(before, after);
    }
}

// A title saved into the files whose tags the library reads only in part: the save either changes
// the title and keeps every other field as mutagen reads it, or is refused with its reason and
// leaves the file byte for byte as it was.
TEST_F(DamagedTagRead, SavesChangeTheTitleOnlyOrAreRefusedIntact)
{
    for (int i = 0; i < cases().size(); ++i) {
        SCOPED_TRACE(cases()[i].name);
        const QString path = dir.filePath(QStringLiteral("save-") + QLatin1String(cases()[i].fileName));
        const QString copy = dir.filePath(QStringLiteral("copy-") + QLatin1String(cases()[i].fileName));
        const QByteArray original = cases()[i].make();
        ASSERT_TRUE(testsupport::writeAll(path, original));
        ASSERT_TRUE(testsupport::writeAll(copy, original));
        BareEditorTarget e;
        RunFillTagEditor(JobRunner::instance(), e, PlainEntries({path}), {});
        e.b.setCell(EditCol::Title, 1, QStringLiteral("New Title"));
        const TagWriteResult r = SaveEditorRow(TagLayerWriters(), e.a, e.b, 1, {true, true, false});
        if (!r.ok) {
            EXPECT_FALSE(r.error.isEmpty());
            EXPECT_EQ(testsupport::readAll(path), original) << r.error.toStdString();
            continue;
        }
        const auto dumps = testsupport::mutagenTagDump({copy, path});
        QMap<QString, QStringList> before = dumps.value(copy), after = dumps.value(path);
        for (const char *key : {"v2:TIT2", "TITLE"})
            if (before.contains(QLatin1String(key))) {
                EXPECT_TRUE(after.value(QLatin1String(key)).join(u' ').contains(QStringLiteral("New Title")));
                before.remove(QLatin1String(key));
                after.remove(QLatin1String(key));
            }
        EXPECT_EQ(before, after);
    }
}
