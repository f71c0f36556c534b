/*
 * Runs the picture jobs of the tag editor, which add a picture to a range of rows, delete all or
 * selected ones, and copy the picture cells to the catalog grids. A job picks rows by their kind
 * cell, asks a writer to change the file, and updates the cells and calls the hooks only when the
 * write succeeded. Tests on real files read the result back with mutagen, independently of the tag
 * library. The others use stub writers and in-memory grids, so their file names need not exist.
 */
#include "tageditor/picture_jobs.h"

#include "catalog/job_runner.h"
#include "editor_test_grids.h"
#include "picture_fixtures.h"
#include "formats/catalog_columns.h"
#include "support/test_support.h"
#include "tageditor/tag_editor_save_job.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace picturefixtures;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Gives each test its own copy, since the jobs write into the file and the fixture has to stay as
// it is.
QString fixture(const char *name, const QTemporaryDir &dir)
{
    return testsupport::copyInto(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/") + name), dir);
}

// One "mime|description|size|sha1" entry per picture. Empty parts are dropped, so the final line
// feed adds no entry and a file without pictures gives an empty list.
QStringList mutagenPictures(const QString &path)
{
    const QString out = QString::fromUtf8(testsupport::runPython(QString::fromLatin1(kMutagenPictures), {path}));
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString sha1(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}

// Writes nothing and fails every call.
struct FailingWriter : PictureFileWriter {
    // Shared by all three methods, so zero means that the writer was not reached in any way.
    int calls = 0;
    TagWriteResult addPicture(const QString &, const QByteArray &, const QString &, const QString &) override
    {
        ++calls;
        return TagWriteResult::failure(QStringLiteral("disk full"));
    }
    TagWriteResult deletePictures(const QString &, const QList<int> &) override
    {
        ++calls;
        return TagWriteResult::failure(QStringLiteral("disk full"));
    }
    TagWriteResult writeId3v1(const QString &, const StructTags &) override
    {
        ++calls;
        return TagWriteResult::failure(QStringLiteral("disk full"));
    }
};

// Stands for a picture already loaded from disk, so ok is set by hand. The 8 x 6 size is what the
// thumbnail test expects to get back.
PictureFile pngPicture()
{
    PictureFile p;
    p.ok = true;
    p.data = imageBytes("PNG", 8, 6, Qt::darkGreen);
    p.mime = QStringLiteral("image/png");
    return p;
}

} // namespace

TEST(PictureJobs, AddPictureToEachKind)
{
    if (!testsupport::mutagenAvailable())
        GTEST_SKIP() << "python3-mutagen is not installed";
    QTemporaryDir dir;
    const QStringList files = {fixture("id3v1.mp3", dir), fixture("id3v2.mp3", dir),  fixture("plain.mp3", dir),
                               fixture("both.mp3", dir),  fixture("tagged.ogg", dir), fixture("tagged.mpc", dir),
                               fixture("plain.tta", dir), fixture("plain.wv", dir)};
    BareEditorTarget t;
    RunFillTagEditor(JobRunner::instance(), t, PlainEntries(files), {});
    // The header row plus eight files. The file of grid row r is files[r - 1] throughout this
    // test.
    ASSERT_EQ(t.b.rowCount(), 9);
    // Taken before any kind cell is overwritten below, so the asserts check what the fill job
    // itself found.
    const QStringList kindsBefore = [&] {
        QStringList k;
        for (int r = 1; r <= 8; ++r)
            k << t.b.cell(EditCol::TagsVersion, r);
        return k;
    }();
    ASSERT_EQ(kindsBefore[0], QStringLiteral("ID3v1")) << qPrintable(kindsBefore.join('|'));
    ASSERT_EQ(kindsBefore[2], QStringLiteral("No Tags"));
    ASSERT_EQ(kindsBefore[3], QStringLiteral("ID3v1, ID3v2"));
    ASSERT_EQ(kindsBefore[5], QStringLiteral("APE"));
    // The ID3v2 file is shown as a pure ID3v2 row, the ID3v1 row has its own
    // title to write again.
    t.b.setCell(EditCol::TagsVersion, 2, QStringLiteral("ID3v2"));
    t.a.setCell(V1Col::Title, 1, QStringLiteral("Again"));
    // The WavPack file is offered as an ID3 row: the layer must refuse it. The
    // True Audio file (whose kind follows the tags it carries) is offered as an
    // untagged one.
    t.b.setCell(EditCol::TagsVersion, 8, QStringLiteral("No Tags"));
    t.b.setCell(EditCol::TagsVersion, 7, QStringLiteral("No Tags"));
    // Whole files are kept for comparison, because a skipped or refused file must not change by
    // even one byte.
    const QByteArray oggBefore = testsupport::readAll(files[4]);
    const QByteArray wvBefore = testsupport::readAll(files[7]);

    const PictureFile pic = pngPicture();
    QList<int> updated;
    PictureJobHooks hooks;
    // Records the rows in the order of the calls, and that order is checked at the end.
    hooks.catalogUpdate = [&](const StringGrid &, const StringGrid &, int row) { updated << row; };
    const PictureJobResult r = RunAddPicture(JobRunner::instance(), TagLayerPictureWriter(), t.a, t.b, 1, 8, pic,
                                             QStringLiteral("bytes"), hooks);

    const QString line = QStringLiteral("png, %1 bytes").arg(pic.data.size());
    // The rows that should have received the picture. Row 5 is the Ogg file, row 6 the Musepack
    // file and row 8 the WavPack file.
    for (int row : {1, 2, 3, 4, 7}) {
        const QString name = t.b.cell(EditCol::FileName, row);
        // The new picture comes after any the file already had, so only the last entry is
        // compared.
        const QStringList found = mutagenPictures(files[row - 1]);
        ASSERT_FALSE(found.isEmpty()) << qPrintable(name);
        // The file name serves as the picture's description. The SHA-1 shows that the bytes were
        // stored unchanged.
        EXPECT_EQ(
            found.last().toStdString(),
            QStringLiteral("image/png|%1|%2|%3").arg(name).arg(pic.data.size()).arg(sha1(pic.data)).toStdString());
        EXPECT_EQ(PictureCellLines(t.b.cell(EditCol::Image, row)).last(), line) << qPrintable(name);
        EXPECT_EQ(PictureCommentLines(t.b.cell(EditCol::ImageComment, row), int(found.size())).last(), name);
    }
    // Adding a picture gives an ID3v1 file an ID3v2 tag as well, and the kind cell has to follow
    // in both grids. Row 3 had no tags and becomes plain ID3v2, while row 4 already had both and
    // keeps its kind.
    EXPECT_EQ(t.b.cell(EditCol::TagsVersion, 1), QStringLiteral("ID3v1, ID3v2"));
    EXPECT_EQ(t.a.cell(V1Col::TagsVersion, 1), QStringLiteral("ID3v1, ID3v2"));
    EXPECT_EQ(t.b.cell(EditCol::TagsVersion, 3), QStringLiteral("ID3v2"));
    EXPECT_EQ(t.b.cell(EditCol::TagsVersion, 4), QStringLiteral("ID3v1, ID3v2"));
    // The ID3v1 tag was written again from the editor's values.
    const QByteArray id3v1 = testsupport::readAll(files[0]).right(128);
    // An ID3v1 tag is the last 128 bytes of the file: the mark "TAG" in bytes 0 to 2, then the
    // title from byte 3. "Again" was only typed into the grid, so finding it here proves that the
    // tag was written from the cells.
    ASSERT_TRUE(id3v1.startsWith("TAG"));
    EXPECT_EQ(id3v1.mid(3, 5), QByteArray("Again"));
    // Ogg passed over silently, Musepack listed by kind, WavPack refused by the
    // layer.
    EXPECT_EQ(testsupport::readAll(files[4]), oggBefore);
    EXPECT_EQ(testsupport::readAll(files[7]), wvBefore);
    EXPECT_TRUE(t.b.cell(EditCol::Image, 8).isEmpty());
    // A refused write leaves the row as it was, including the kind that was set by hand.
    EXPECT_EQ(t.b.cell(EditCol::TagsVersion, 8), QStringLiteral("No Tags"));
    // Only the Musepack file is listed. The Ogg file appears neither here nor among the failures.
    EXPECT_EQ(r.unknownKinds, QStringList {files[5]});
    ASSERT_EQ(r.failures.size(), 1);
    EXPECT_TRUE(r.failures[0].startsWith(files[7])) << qPrintable(r.failures[0]);
    // One call per row saved, in ascending order, with none for the skipped or refused rows.
    EXPECT_EQ(updated, (QList<int> {1, 2, 3, 4, 7}));
    const QString message = PictureJobMessage(r, QStringLiteral("Unknown Tag Version"));
    // The given heading, an empty line, then the files of unknown kind. The failures are part of
    // the same message.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Unknown Tag Version:\r\n\r\n") + files[5]));
    EXPECT_TRUE(message.contains(files[7]));
}

// The cells hold one line per picture, so a second picture has to extend both the image cell and
// the comment cell without touching the lines already there.
TEST(PictureJobs, SecondPictureAppendsItsLines)
{
    EditorGrids g(EditorRows {{"a.mp3", "ID3v2"}});
    g.main.setCell(EditCol::Image, 1, QStringLiteral("jpeg, 10 bytes"));
    g.main.setCell(EditCol::ImageComment, 1, QStringLiteral("front"));
    // Reports success without touching a file. Overriding addPicture is enough here, because the
    // row is ID3v2 only and has no ID3v1 tag to write again.
    struct Ok : PictureFileWriter {
        TagWriteResult addPicture(const QString &, const QByteArray &, const QString &, const QString &) override
        {
            return TagWriteResult::success();
        }
    } writer;
    QList<EditorPicture> thumbnails;
    PictureJobHooks hooks;
    hooks.addThumbnail = [&](const EditorPicture &p) { thumbnails << p; };
    const PictureFile pic = pngPicture();
    const PictureJobResult r = RunAddPicture(JobRunner::instance(), writer, g.v1, g.main, 1, 1, pic,
                                             QStringLiteral("bytes"), hooks);
    EXPECT_TRUE(r.clean());
    EXPECT_EQ(g.main.cell(EditCol::Image, 1),
              QStringLiteral("jpeg, 10 bytes") + kCrLf + QStringLiteral("png, %1 bytes").arg(pic.data.size()));
    EXPECT_EQ(g.main.cell(EditCol::ImageComment, 1), QStringLiteral("front") + kCrLf + QStringLiteral("a.mp3"));
    // The hook runs once for the one row saved and gets the original bytes along with the
    // picture's size in pixels.
    ASSERT_EQ(thumbnails.size(), 1);
    EXPECT_EQ(thumbnails[0].data, pic.data);
    EXPECT_EQ(thumbnails[0].dimensions, QSize(8, 6));
}

// With a writer that fails every call, adding, deleting all and deleting selected pictures must
// leave the cells alone and call no hook.
TEST(PictureJobs, FailedSaveChangesNothing)
{
    EditorGrids g(EditorRows {{"a.mp3", "ID3v1"}, {"b.mp3", "ID3v2"}});
    g.main.setCell(EditCol::Image, 2, QStringLiteral("jpeg, 10 bytes"));
    StringGrid mainBefore;
    mainBefore.copyCellsFrom(g.main, EditCol::Count);
    FailingWriter writer;
    // Both thumbnail hooks raise the same counter, so one check covers adding and removing.
    int thumbnails = 0, catalog = 0;
    PictureJobHooks hooks;
    hooks.addThumbnail = [&](const EditorPicture &) { ++thumbnails; };
    hooks.removeFirstThumbnail = [&] { ++thumbnails; };
    hooks.catalogUpdate = [&](const StringGrid &, const StringGrid &, int) { ++catalog; };
    const PictureJobResult added = RunAddPicture(JobRunner::instance(), writer, g.v1, g.main, 1, 2, pngPicture(),
                                                 QStringLiteral("bytes"), hooks);
    // Only row 2 can fail here: deleting passes over the ID3v1 row, which explains one failure
    // against two when adding.
    const PictureJobResult deleted = RunDeletePictures(JobRunner::instance(), writer, g.v1, g.main, 1, 2, hooks);
    QString error;
    // Called directly rather than through the job runner, so the writer's message comes back
    // through the error argument.
    EXPECT_FALSE(DeleteSelectedPictures(writer, g.main, 2, {0}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("disk full")));
    for (int r = 1; r <= 2; ++r)
        for (int c = 0; c < EditCol::Count; ++c)
            EXPECT_EQ(g.main.cell(c, r), mainBefore.cell(c, r)) << c << "," << r;
    EXPECT_EQ(g.v1.cell(V1Col::TagsVersion, 1), QStringLiteral("ID3v1"));
    EXPECT_EQ(thumbnails, 0);
    EXPECT_EQ(catalog, 0);
    // Adding is tried on both rows. The first failure does not end the run.
    EXPECT_EQ(added.failures.size(), 2);
    EXPECT_EQ(deleted.failures.size(), 1);
    // Each failure line is the full path, a colon and the writer's own text.
    EXPECT_TRUE(PictureJobMessage(added, QString()).contains(QStringLiteral("/music/a.mp3: disk full")));
}

// Twenty rows of a kind that takes no picture show that the list is cut: fifteen paths and then
// "...", sixteen entries in all.
TEST(PictureJobs, UnknownKindsAreListedUpToFifteen)
{
    std::vector<std::pair<QString, QString>> rows;
    for (int i = 0; i < 20; ++i)
        rows.push_back({QStringLiteral("t%1.wv").arg(i), QStringLiteral("APE")});
    rows.push_back({QStringLiteral("x.ogg"), QStringLiteral("APE")}); // not offered at all
    EditorGrids g(rows);
    FailingWriter writer;
    const PictureJobResult r = RunAddPicture(JobRunner::instance(), writer, g.v1, g.main, 1, 21, pngPicture(),
                                             QStringLiteral("bytes"));
    // The kind is checked before the writer is called, so no file is touched for these rows.
    EXPECT_EQ(writer.calls, 0);
    ASSERT_EQ(r.unknownKinds.size(), 16);
    // Index 14 is the fifteenth path, the last one named before the dots.
    EXPECT_EQ(r.unknownKinds[14], QStringLiteral("/music/t14.wv"));
    EXPECT_EQ(r.unknownKinds[15], QStringLiteral("..."));
}

TEST(PictureJobs, DeleteAllAndDeleteSelected)
{
    if (!testsupport::mutagenAvailable())
        GTEST_SKIP() << "python3-mutagen is not installed";
    QTemporaryDir dir;
    const QString three = fixture("id3v2.mp3", dir);
    const QString v1only = fixture("id3v1.mp3", dir);
    // Copied before any picture is added, so each copy then receives the same three pictures in a
    // save of its own.
    const QString selected = testsupport::copyInto(three, dir, QStringLiteral("selected.mp3"));
    const QByteArray jpeg = imageBytes("JPEG", 3, 3), png = imageBytes("PNG", 4, 4), gif = gifBytes(false);
    // Format, size and description all differ, so whichever picture survives can be identified
    // without doubt.
    const QList<Picture> pictures = {{jpeg, QStringLiteral("image/jpeg"), QStringLiteral("one")},
                                     {png, QStringLiteral("image/png"), QStringLiteral("two")},
                                     {gif, QStringLiteral("image/gif"), QStringLiteral("three")}};
    ASSERT_TRUE(addPictures(three, pictures));
    ASSERT_TRUE(addPictures(selected, pictures));
    BareEditorTarget t;
    RunFillTagEditor(JobRunner::instance(), t, PlainEntries({three, v1only, selected}), {});
    // Makes the row count as ID3v2 whatever kind the fill job put there, since the job goes by
    // this cell.
    t.b.setCell(EditCol::TagsVersion, 1, QStringLiteral("ID3v2"));
    ASSERT_EQ(PictureCellLines(t.b.cell(EditCol::Image, 1)).size(), 3);
    t.b.setCell(EditCol::Image, 2,
                QStringLiteral("jpeg, 1 bytes")); // an ID3v1 row is left alone
    const QByteArray v1Before = testsupport::readAll(v1only);

    // Delete Selected: pictures 1 and 3 of the third file.
    QString error;
    // Positions count from zero in tag order: 2 is "three" and 0 is "one", which leaves only
    // "two".
    ASSERT_TRUE(DeleteSelectedPictures(TagLayerPictureWriter(), t.b, 3, {2, 0}, &error)) << qPrintable(error);
    EXPECT_EQ(mutagenPictures(selected),
              QStringList {QStringLiteral("image/png|two|%1|%2").arg(png.size()).arg(sha1(png))});
    // The lines of the deleted pictures leave both cells, and the remaining line keeps its text.
    EXPECT_EQ(t.b.cell(EditCol::Image, 3), QStringLiteral("png, %1 bytes").arg(png.size()));
    EXPECT_EQ(t.b.cell(EditCol::ImageComment, 3), QStringLiteral("two"));

    // Delete All over the first two rows.
    int removed = 0;
    PictureJobHooks hooks;
    // Called once for each picture deleted, not once for each row: row 1 held three.
    hooks.removeFirstThumbnail = [&] { ++removed; };
    const PictureJobResult r = RunDeletePictures(JobRunner::instance(), TagLayerPictureWriter(), t.a, t.b, 1, 2, hooks);
    EXPECT_TRUE(r.clean());
    // Row 2 is passed over because of its kind, even though its image cell has text, so only row 1
    // counts.
    EXPECT_EQ(r.rowsChanged, 1);
    EXPECT_EQ(removed, 3);
    EXPECT_TRUE(mutagenPictures(three).isEmpty());
    EXPECT_TRUE(t.b.cell(EditCol::Image, 1).isEmpty());
    EXPECT_TRUE(t.b.cell(EditCol::ImageComment, 1).isEmpty());
    EXPECT_EQ(testsupport::readAll(v1only), v1Before);
    EXPECT_EQ(t.b.cell(EditCol::Image, 2), QStringLiteral("jpeg, 1 bytes"));
}

// The copy has to find the file's row in the visible catalog grid and in the full copy. Without a
// group view both use the same row number; with one, the view row points to its row in the full
// copy.
TEST(PictureJobs, CatalogCellsWithAndWithoutGroupView)
{
    EditorGrids g(EditorRows {{"a.mp3", "ID3v2"}});
    g.main.setCell(EditCol::Image, 1, QStringLiteral("png, 5 bytes"));
    g.main.setCell(EditCol::ImageComment, 1, QStringLiteral("a.mp3"));
    // Replaces the "10" that EditorGrids put there with a row that exists in the small catalogs
    // below.
    g.v1.setCell(V1Col::CatalogRow, 1, QStringLiteral("2"));
    // Row r is named f<r>.mp3, so no row matches a.mp3 until a test renames one. The 26 columns
    // make 25 the last index, which the group view case uses.
    const auto catalog = [](StringGrid &grid, int rows) {
        grid.setColCount(26);
        grid.setRowCount(rows);
        for (int r = 1; r < rows; ++r) {
            grid.setCell(ColFileName, r, QStringLiteral("f%1.mp3").arg(r));
            grid.setCell(ColFilePath, r, QStringLiteral("/music/"));
        }
    };
    {
        StringGrid sg, sgtmp;
        catalog(sg, 4);
        catalog(sgtmp, 4);
        sg.setCell(ColFileName, 2, QStringLiteral("a.mp3"));
        sgtmp.setCell(ColFileName, 2, QStringLiteral("a.mp3"));
        ASSERT_TRUE(CopyPictureCellsToCatalog(g.v1, g.main, 1, sg, sgtmp, false));
        for (StringGrid *c : {&sg, &sgtmp}) {
            EXPECT_EQ(c->cell(ColImage, 2), QStringLiteral("png, 5 bytes"));
            EXPECT_EQ(c->cell(ColImageComment, 2), QStringLiteral("a.mp3"));
            // Only the matching row is written; its neighbour stays empty.
            EXPECT_TRUE(c->cell(ColImage, 1).isEmpty());
        }
    }
    {
        // A group view: row 2 of the view is row 3 of the full copy.
        StringGrid sg, sgtmp;
        catalog(sg, 3);
        catalog(sgtmp, 5);
        sg.setCell(ColFileName, 2, QStringLiteral("a.mp3"));
        // In a group view, column 25 holds the row number in the full copy.
        sg.setCell(25, 2, QStringLiteral("3"));
        sgtmp.setCell(ColFileName, 3, QStringLiteral("a.mp3"));
        ASSERT_TRUE(CopyPictureCellsToCatalog(g.v1, g.main, 1, sg, sgtmp, true));
        EXPECT_EQ(sg.cell(ColImage, 2), QStringLiteral("png, 5 bytes"));
        EXPECT_EQ(sgtmp.cell(ColImage, 3), QStringLiteral("png, 5 bytes"));
        // The view's own row number must not be used on the full copy, where row 2 is a different
        // file.
        EXPECT_TRUE(sgtmp.cell(ColImage, 2).isEmpty());
    }
    {
        // The file is not in the catalog: nothing written.
        StringGrid sg, sgtmp;
        catalog(sg, 3);
        catalog(sgtmp, 3);
        // Row 2 exists in both grids but is named f2.mp3. The stored row number alone is not
        // enough: the name has to match too.
        EXPECT_FALSE(CopyPictureCellsToCatalog(g.v1, g.main, 1, sg, sgtmp, false));
        EXPECT_TRUE(sg.cell(ColImage, 2).isEmpty());
    }
}

// A picture comment edited in the grid is written by the ordinary tag save, not by a picture job.
TEST(PictureJobs, EditedCommentsReachTheFileWhenTheTagsAreSaved)
{
    if (!testsupport::mutagenAvailable())
        GTEST_SKIP() << "python3-mutagen is not installed";
    QTemporaryDir dir;
    const QString mp3 = fixture("id3v2.mp3", dir);
    const QByteArray jpeg = imageBytes("JPEG", 3, 3), png = imageBytes("PNG", 4, 4);
    ASSERT_TRUE(addPictures(mp3, {{jpeg, QStringLiteral("image/jpeg"), QStringLiteral("front")},
                                  {png, QStringLiteral("image/png"), QStringLiteral("back")}}));
    BareEditorTarget t;
    RunFillTagEditor(JobRunner::instance(), t, PlainEntries({mp3}), {});
    // One comment line per picture in tag order, which is how a line finds its picture again when
    // saving.
    ASSERT_EQ(t.b.cell(EditCol::ImageComment, 1), QStringLiteral("front\r\nback"));
    // Only the second line changes. It includes a Cyrillic letter that Latin-1 cannot hold, so the
    // description has to be stored in a Unicode encoding.
    t.b.setCell(EditCol::ImageComment, 1, QStringLiteral("front\r\nr\u00FCckseite \u0416"));
    bool unknown = false;
    const TagWriteResult r = SaveEditorRow(TagLayerWriters(), t.a, t.b, 1, {true, true, false}, &unknown);
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    // Type, size and hash are the same as before the save: only the description of the second
    // picture has changed.
    EXPECT_EQ(mutagenPictures(mp3),
              (QStringList {QStringLiteral("image/jpeg|front|%1|%2").arg(jpeg.size()).arg(sha1(jpeg)),
                            QStringLiteral("image/png|r\u00FCckseite \u0416|%1|%2").arg(png.size()).arg(sha1(png))}));
}
