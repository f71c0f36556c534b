/*
 * Runs the tag editor's fill job on small audio files in a temporary folder and checks what lands
 * in the two grids. PlainTarget takes the window's place: the job writes into its grids and
 * reports through its callbacks, which just record what they were given. Tests either call
 * RunFillTagEditor directly or start the job through the runner, which needs the target and the
 * source callbacks registered first. A file has the same row index in both grids. The runner,
 * ProgressCancelled, the sources and the registered target outlive a test, so whatever a test puts
 * there has to be taken back before the objects it refers to are gone.
 */
#include "tageditor/tag_editor_fill_job.h"

#include "catalog/job_runner.h"
#include "catalog/process_param.h"
#include "platform/string_grid.h"
#include "support/cancel_at_pump.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"
#include "tageditor/editor_genres.h"
#include "tageditor/editor_rows.h"
#include "tageditor/tag_editor_columns.h"

#include <QDir>
#include <QPoint>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The editor as the job sees it, without a window.
struct PlainTarget : EditorFillTarget {
    StringGrid v1, main;
    // Index 0 answers for the ID3v1 grid and index 1 for the main grid. The test alone sets these;
    // clearRowsModified leaves them as they are and only notes the range it was called with.
    bool mod[2] = {false, false};
    QList<QPoint> cleared; // rows top..bottom set unmodified
    QList<int> selected;
    int ended = 0;
    PlainTarget()
    {
        v1.setColCount(V1Col::Count);
        main.setColCount(EditCol::Count);
        // Two rows are the form of an editor without files: row 0 for the headings and row 1
        // blank. The first load takes over the blank row, so ten files make 11 rows, not 12.
        v1.setRowCount(2);
        main.setRowCount(2);
    }
    StringGrid &v1Grid() override { return v1; }
    StringGrid &mainGrid() override { return main; }
    bool isModified(bool isV1) const override { return mod[isV1 ? 0 : 1]; }
    void clearRowsModified(int top, int bottom) override { cleared << QPoint(top, bottom); }
    void selectLoadedRow(int row) override { selected << row; }
    void fillEnded() override { ++ended; }
    QString kind(int row) const { return main.cell(EditCol::TagsVersion, row); }
};

// Gives each test its own folder of copied audio files, an empty target, and a runner whose clock
// and event pump the test controls.
class FillJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here leaves SetUp at once and GoogleTest skips the test body, but
        // TearDown still runs, so it must cope with a half-finished setup.
        ASSERT_TRUE(dir.isValid());
        const char *names[] = {"both.mp3",    "id3v1.mp3",  "id3v2.mp3",  "plain.mp3", "tagged.ogg",
                               "tagged.flac", "tagged.m4a", "tagged.wma", "pcm.wav",   "tagged.wv"};
        for (const char *n : names)
            files[QString::fromLatin1(n)] = testsupport::copyInto(
                testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/") + n), dir);
        ProgressCancelled = false;
        // Time moves only when it is read, 3000 further at each reading, so a pump that waits for
        // time to pass comes due without the test having to sleep.
        JobRunner::instance().setClock([this] { return clock += 3000; });
        // onPump is looked up at each pump and not captured now, so a test can set it after SetUp,
        // or between two loads, and the next pump calls it.
        JobRunner::instance().setPump([this] {
            if (onPump)
                onPump();
        });
    }
    void TearDown() override
    {
        // Both callbacks capture this fixture, while the runner is a shared instance that lives
        // on. Left in place, they would reach into a destroyed object in the next test that runs a
        // job.
        JobRunner::instance().setClock(nullptr);
        JobRunner::instance().setPump(nullptr);
        ProgressCancelled = false;
    }
    // Names of the copied fixtures become the path of their copy; other names are taken as paths
    // in dir, whether or not such a file exists. The listed paths are read from the main grid
    // before the job starts, so they hold the rows of earlier loads and none of this one.
    EditorFillResult load(const QStringList &names)
    {
        QStringList paths;
        for (const QString &n : names)
            paths << (files.contains(n) ? files.value(n) : dir.filePath(n));
        return RunFillTagEditor(JobRunner::instance(), target, PlainEntries(paths), EditorListedPaths(target.main));
    }
    QTemporaryDir dir;
    QMap<QString, QString> files;
    PlainTarget target;
    qint64 clock = 0;
    std::function<void()> onPump;
};

} // namespace

// What a row receives from the two reads, by file.
TEST_F(FillJobTest, RowsByWhatTheReadsFind)
{
    // A bare 16-byte header made on the spot, with no fixture behind it. The file still gets a
    // row, with the kind "No Tags".
    QFile cda(dir.filePath("track01.cda"));
    ASSERT_TRUE(cda.open(QIODevice::WriteOnly));
    cda.write("RIFF....CDDAfmt ");
    cda.close();
    const QStringList names = {"both.mp3",    "id3v1.mp3",  "id3v2.mp3",  "plain.mp3",   "tagged.ogg",
                               "tagged.flac", "tagged.m4a", "tagged.wma", "track01.cda", "missing.mp3"};
    const EditorFillResult r = load(names);
    EXPECT_EQ(r.firstNewRow, 1);
    // All ten count as loaded, including missing.mp3, which was never created: this path into the
    // job doesn't drop a file that can't be found, it gives it a row without tags.
    EXPECT_EQ(r.loaded, 10);
    ASSERT_EQ(target.main.rowCount(), 11);
    ASSERT_EQ(target.v1.rowCount(), 11);
    const char *kinds[] = {"ID3v1, ID3v2", "ID3v1", "ID3v2", "No Tags", "OGG",
                           "FLAC",         "MP4",   "WMA",   "No Tags", "No Tags"};
    // Names and kinds count from 0 and grid rows from 1, so entry i belongs to row i + 1:
    // tagged.ogg is entry 4 and stands in row 5.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(qPrintable(names[i]));
        EXPECT_EQ(target.kind(i + 1), QString::fromLatin1(kinds[i]));
        EXPECT_EQ(target.v1.cell(V1Col::TagsVersion, i + 1), QString::fromLatin1(kinds[i]));
        EXPECT_EQ(target.main.cell(EditCol::FileName, i + 1), names[i]);
        EXPECT_EQ(target.v1.cell(V1Col::FileName, i + 1), names[i]);
        EXPECT_EQ(target.main.cell(EditCol::FilePath, i + 1), dir.path() + "/");
        // PlainEntries brings no catalog row along, so the hidden cell stays empty for files
        // loaded by path.
        EXPECT_TRUE(target.v1.isCellEmpty(V1Col::CatalogRow, i + 1));
    }
    // Both tags: ID3v2 in the main grid, ID3v1 in the ID3v1 grid.
    EXPECT_EQ(target.main.cell(EditCol::Title, 1), "Both Title That Is Long Enough");
    // The title is exactly 30 characters, the full width of an ID3v1 title field, so both tags can
    // hold the same text uncut.
    EXPECT_EQ(target.v1.cell(V1Col::Title, 1), "Both Title That Is Long Enough");
    EXPECT_EQ(target.v1.cell(V1Col::Genre, 1), "Pop");
    // ID3v1 only: an empty main row.
    EXPECT_EQ(target.v1.cell(V1Col::Artist, 2), "V1 Artist");
    EXPECT_TRUE(target.main.isCellEmpty(EditCol::Artist, 2));
    // ID3v2 only: an empty ID3v1 row.
    EXPECT_EQ(target.main.cell(EditCol::Artist, 3), "V2 Artist");
    EXPECT_TRUE(target.v1.isCellEmpty(V1Col::Artist, 3));
    // No tags: nothing but name and folder.
    for (int c = 0; c <= EditCol::ImageComment; ++c)
        EXPECT_TRUE(target.main.isCellEmpty(c, 4)) << c;
    for (int c = 0; c <= V1Col::Comment; ++c)
        EXPECT_TRUE(target.v1.isCellEmpty(c, 4)) << c;
    EXPECT_EQ(target.main.cell(EditCol::Artist, 5), "Ogg Artist");
    EXPECT_EQ(target.main.cell(EditCol::Composer, 5), "Ogg Composer");
    EXPECT_EQ(target.main.cell(EditCol::Artist, 6), "Flac Artist");
    EXPECT_EQ(target.main.cell(EditCol::Composer, 7), "Mp4 Composer");
    EXPECT_EQ(target.main.cell(EditCol::Title, 8), "Wma Title");
    EXPECT_EQ(target.selected, QList<int>({1}));
    EXPECT_EQ(target.ended, 1);
}

TEST_F(FillJobTest, AppendsBelowTheRowsHeldAndKeepsModified)
{
    load({"both.mp3"});
    // Different values for the two grids, so a mix-up between them would show as well as a reset
    // of both.
    target.mod[0] = true;
    target.mod[1] = false;
    const EditorFillResult r = load({"tagged.ogg", "id3v1.mp3"});
    EXPECT_EQ(r.firstNewRow, 2);
    EXPECT_EQ(target.main.rowCount(), 4);
    EXPECT_EQ(target.main.cell(EditCol::FileName, 1), "both.mp3");
    EXPECT_EQ(target.main.cell(EditCol::FileName, 3), "id3v1.mp3");
    EXPECT_TRUE(target.mod[0]);
    EXPECT_FALSE(target.mod[1]);
    // Only the rows loaded count as unchanged.
    EXPECT_EQ(target.cleared.last(), QPoint(2, 3));
    EXPECT_EQ(target.selected.last(), 2);
}

// A single file already listed: the message, no row; several files: the others, silently.
TEST_F(FillJobTest, DuplicatesAndTheSingleFileMessage)
{
    load({"both.mp3", "tagged.ogg"});
    // Forgets the selection of the first load, so that the checks below see only what the loads
    // with duplicates select.
    target.selected.clear();
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage("File Already Exist in List", Dialogs::Ok);
        load({"both.mp3"});
    }
    EXPECT_EQ(target.main.rowCount(), 3);
    EXPECT_TRUE(target.selected.isEmpty());
    {
        // Two files given and both listed: the result says skipped with 0 loaded, and no message
        // comes, because that is kept for a load of one single file.
        testsupport::GtestDialogs dialogs; // no message expected
        const EditorFillResult r = load({"both.mp3", "tagged.ogg"});
        EXPECT_TRUE(r.skipped);
        EXPECT_EQ(r.loaded, 0);
    }
    EXPECT_EQ(target.main.rowCount(), 3);
    {
        testsupport::GtestDialogs dialogs;
        // The Ogg file is listed and passed over, the FLAC file goes into row 3, which makes four
        // rows with the headings.
        const EditorFillResult r = load({"tagged.ogg", "tagged.flac"});
        EXPECT_EQ(r.loaded, 1);
    }
    EXPECT_EQ(target.main.rowCount(), 4);
    EXPECT_EQ(target.main.cell(EditCol::FileName, 3), "tagged.flac");
    EXPECT_TRUE(target.selected.isEmpty()); // a file was skipped: the selection stays
}

TEST_F(FillJobTest, PathsCompareExactly)
{
    load({"both.mp3"});
    // The names differ only in case. The path already listed doesn't hold back the second one, so
    // both get a row: 1 + 2 = 3.
    QFile::copy(files["both.mp3"], dir.filePath("BOTH.mp3"));
    load({"BOTH.mp3"});
    EXPECT_EQ(target.main.rowCount(), 3);
}

TEST_F(FillJobTest, CancelTrimsTheUnfilledRows)
{
    load({"both.mp3"});
    int pumps = 0;
    // Set after the first load, so the count covers only the second. The flag goes up at the third
    // pump, and the load ends with three of its five files in the grids.
    onPump = [&] {
        if (++pumps == 3)
            ProgressCancelled = true;
    };
    const EditorFillResult r = load({"id3v1.mp3", "id3v2.mp3", "plain.mp3", "tagged.ogg", "tagged.flac"});
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.loaded, 3);
    // Headings, the one row held before and the three rows loaded make 5; the rows of the two
    // files not reached are gone from both grids.
    EXPECT_EQ(target.main.rowCount(), 5);
    EXPECT_EQ(target.v1.rowCount(), 5);
    EXPECT_EQ(target.main.cell(EditCol::FileName, 4), "plain.mp3");
    // fillEnded comes after a cancelled load too: once for the first load and once for this one.
    EXPECT_EQ(target.ended, 2);
}

TEST_F(FillJobTest, EmptyListKeepsTheEditor)
{
    load({});
    EXPECT_EQ(target.main.rowCount(), 2);
    load({"both.mp3", "tagged.ogg"});
    load({});
    EXPECT_EQ(target.main.rowCount(), 3);
    // Only the load of two files selected a row. An empty list selects nothing, neither in a fresh
    // editor nor in a filled one.
    EXPECT_EQ(target.selected, QList<int>({1}));
}

TEST_F(FillJobTest, CatalogEntriesFilteredAndRowsRecorded)
{
    load({"both.mp3"});
    QFile notAudio(dir.filePath("notes.txt"));
    ASSERT_TRUE(notAudio.open(QIODevice::WriteOnly));
    notAudio.close();
    // Of these six, both.mp3 is already listed, gone.mp3 doesn't exist, notes.txt isn't audio and
    // the last but one is a folder. That leaves the entries of catalog rows 4 and 8.
    const QList<EditorLoadEntry> candidates = {
        {files["both.mp3"], "3"},         {files["tagged.ogg"], "4"}, {dir.filePath("gone.mp3"), "5"},
        {dir.filePath("notes.txt"), "6"}, {dir.path(), "7"},          {files["tagged.flac"], "8"}};
    const QList<EditorLoadEntry> taken = FilterCatalogEntries(candidates, EditorListedPaths(target.main), true);
    ASSERT_EQ(taken.size(), 2);
    EXPECT_EQ(taken[0].catalogRow, "4");
    EXPECT_EQ(taken[1].catalogRow, "8");
    // With nothing listed, both.mp3 passes as well, which makes three. The false leaves the
    // catalog rows out of the entries, though the candidates carry them.
    const QList<EditorLoadEntry> noRows = FilterCatalogEntries(candidates, {}, false);
    ASSERT_EQ(noRows.size(), 3);
    EXPECT_TRUE(noRows[0].catalogRow.isEmpty());
    {
        testsupport::GtestDialogs dialogs;
        RunFillTagEditor(JobRunner::instance(), target, taken, EditorListedPaths(target.main));
    }
    // The catalog row is kept in the ID3v1 grid only, in a cell of the file's own row; row 1 is
    // held by both.mp3.
    EXPECT_EQ(target.v1.cell(V1Col::CatalogRow, 2), "4");
    EXPECT_EQ(target.v1.cell(V1Col::CatalogRow, 3), "8");
}

// The four sources through the job runner.
TEST_F(FillJobTest, FourSourcesThroughTheRunner)
{
    StringGrid catalog;
    catalog.setColCount(25);
    catalog.setRowCount(4);
    const auto put = [&](int row, const QString &name) {
        catalog.setCell(20, row, name);
        catalog.setCell(21, row, dir.path() + "/");
    };
    put(1, "both.mp3");
    put(2, "tagged.ogg");
    put(3, "id3v1.mp3");
    StringGrid find;
    find.setColCount(9);
    find.setRowCount(2);
    find.setCell(7, 1, files["tagged.flac"]);
    find.setCell(8, 1, "12");
    bool refresh = true;
    EditorFillSources &s = editorFillSources();
    // The arguments are first and last row, path column, name column and catalog row column. A -1
    // for the last makes the grid's own row number the catalog row, so these entries carry 2 and
    // 3.
    s.catalogSelection = [&] { return GridEntries(catalog, 2, 3, 21, 20, -1); };
    // Here column 7 holds the whole path, so the name column is -1, and the catalog row is read
    // from column 8: the entry carries 12, not its own row 1.
    s.findSelection = [&] { return GridEntries(find, 1, 1, 7, -1, 8); };
    s.refreshInCatalog = [&] { return refresh; };
    SetEditorFillTarget(&target);
    // StartProgressJob only sets the job up; runTick carries it out and returns its outcome. The
    // number picks the source: 0 the catalog selection, 1 the find selection, 2 and 3 the files in
    // ProcessParam.FileList.
    const auto run = [](int source) {
        StartProgressJob(QString(), QString(), ProgressJobCode::LoadTagEditor, qint16(source));
        return JobRunner::instance().runTick();
    };
    EXPECT_EQ(run(0), JobRunner::Outcome::Completed);
    EXPECT_EQ(run(1), JobRunner::Outcome::Completed);
    refresh = false;
    ProcessParam.FileList = {files["tagged.m4a"]};
    EXPECT_EQ(run(2), JobRunner::Outcome::Completed);
    ProcessParam.FileList = {files["tagged.wma"], files["pcm.wav"]};
    EXPECT_EQ(run(3), JobRunner::Outcome::Completed);
    ProcessParam.FileList.clear();
    // The callbacks refer to locals of this test and the target to its fixture, so they are
    // unhooked before the checks, where a failing ASSERT would leave the function early.
    SetEditorFillTarget(nullptr);
    s.catalogSelection = nullptr;
    s.findSelection = nullptr;
    s.refreshInCatalog = nullptr;

    const QStringList names = {"tagged.ogg", "id3v1.mp3", "tagged.flac", "tagged.m4a", "tagged.wma", "pcm.wav"};
    // One entry per file in load order. Files from ProcessParam.FileList have no catalog row,
    // hence the blanks.
    const QStringList rows = {"2", "3", "12", "", "", ""};
    ASSERT_EQ(target.main.rowCount(), 7);
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(target.main.cell(EditCol::FileName, i + 1), names[i]);
        EXPECT_EQ(target.v1.cell(V1Col::CatalogRow, i + 1), rows[i]) << i;
    }
    // The tag layer reads a PCM wave file as one that can carry ID3v1.
    EXPECT_EQ(target.kind(6), "ID3v1");
}

// A long selection is gathered letting the events through at every row (the job's pump), as in one
// pass; a Cancel while it is gathered loads none of its files, and so does the genre list.
TEST_F(FillJobTest, CatalogSelectionGatheredLettingTheEventsThroughAndCancelLoadsNone)
{
    StringGrid catalog;
    catalog.setColCount(25);
    catalog.setRowCount(4);
    const QStringList names = {"both.mp3", "tagged.ogg", "id3v1.mp3"};
    for (int r = 1; r <= 3; ++r) {
        catalog.setCell(20, r, names[r - 1]);
        catalog.setCell(21, r, dir.path() + "/");
        catalog.setCell(5, r, r == 2 ? QStringLiteral("Polka Punk") : QStringLiteral("Rock"));
    }
    int calls = 0;
    const auto count = [&calls] { ++calls; };
    const QList<EditorLoadEntry> all = GridEntries(catalog, 1, 3, 21, 20, -1);
    // The callback must not change the result, only be called once for each of the three rows; the
    // same is then checked for the filter and the genre list.
    const QList<EditorLoadEntry> stepped = GridEntries(catalog, 1, 3, 21, 20, -1, count);
    EXPECT_EQ(calls, 3);
    ASSERT_EQ(stepped.size(), all.size());
    for (int i = 0; i < all.size(); ++i)
        EXPECT_TRUE(stepped[i].path == all[i].path && stepped[i].catalogRow == all[i].catalogRow) << i;
    calls = 0;
    EXPECT_EQ(FilterCatalogEntries(all, {}, true, count).size(), FilterCatalogEntries(all, {}, true).size());
    EXPECT_EQ(calls, 3);
    calls = 0;
    EXPECT_EQ(EditorSecondGenreList({{&catalog, 5}}, count), EditorSecondGenreList({{&catalog, 5}}));
    EXPECT_EQ(calls, 3);

    EditorFillSources &s = editorFillSources();
    // The gathering itself pumps here, so a Cancel can arrive before the job has a list of files
    // to load.
    s.catalogSelection = [&] {
        return GridEntries(catalog, 1, 3, 21, 20, -1, [] { JobRunner::instance().pumpWhenDue(); });
    };
    SetEditorFillTarget(&target);
    JobRunner::Outcome outcome;
    {
        // Kept in a block of its own so that it is gone before the checks; outcome is declared
        // outside to outlive it.
        const testsupport::CancelAtPump cancel(2);
        StartProgressJob(QString(), QString(), ProgressJobCode::LoadTagEditor, 0);
        outcome = JobRunner::instance().runTick();
    }
    SetEditorFillTarget(nullptr);
    s.catalogSelection = nullptr;
    EXPECT_EQ(outcome, JobRunner::Outcome::Cancelled);
    // Still the two rows of an empty editor with row 1 blank: entries gathered before the Cancel
    // are dropped, not loaded as a partial list.
    EXPECT_EQ(target.main.rowCount(), 2);
    EXPECT_TRUE(target.main.isCellEmpty(EditCol::FileName, 1));
}

// Removing rows keeps the hidden catalog-row cell with its file.
TEST(EditorRows, RemovalKeepsCatalogRowWithItsFile)
{
    PlainTarget t;
    t.v1.setRowCount(6);
    t.main.setRowCount(6);
    for (int r = 1; r < 6; ++r) {
        t.main.setCell(EditCol::FileName, r, QStringLiteral("f%1.mp3").arg(r));
        t.v1.setCell(V1Col::FileName, r, QStringLiteral("f%1.mp3").arg(r));
        t.v1.setCell(V1Col::CatalogRow, r, QString::number(r * 100));
    }
    // The result is the number of file rows left: five rows less rows 2 and 3 is 3. Both grids
    // must lose the same rows, or a catalog row would end up beside another file.
    EXPECT_EQ(RemoveEditorRows(t.v1, t.main, 2, 3), 3);
    const QStringList names = {"f1.mp3", "f4.mp3", "f5.mp3"};
    const QStringList rows = {"100", "400", "500"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t.main.cell(EditCol::FileName, i + 1), names[i]);
        EXPECT_EQ(t.v1.cell(V1Col::FileName, i + 1), names[i]);
        EXPECT_EQ(t.v1.cell(V1Col::CatalogRow, i + 1), rows[i]);
    }
    // Every row at once: the empty editor.
    EXPECT_EQ(RemoveEditorRows(t.v1, t.main, 1, 3), 0);
    // With no file left the grids keep one blank row under the headings, so a result of 0 goes
    // with a row count of 2.
    EXPECT_EQ(t.main.rowCount(), 2);
    EXPECT_EQ(t.v1.rowCount(), 2);
    EXPECT_TRUE(t.main.isCellEmpty(EditCol::FileName, 1));
    EXPECT_TRUE(t.v1.isCellEmpty(V1Col::CatalogRow, 1));
    // The last row.
    t.main.setCell(EditCol::FileName, 1, "x.mp3");
    // Removing the only row can't shrink the grid any further, so its cells have to be emptied
    // instead.
    EXPECT_EQ(RemoveEditorRows(t.v1, t.main, 1, 1), 0);
    EXPECT_TRUE(t.main.isCellEmpty(EditCol::FileName, 1));
}
