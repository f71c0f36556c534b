/*
 * Checks what happens when edited rows are saved: which tag writer is called, what changes in the
 * editor's grids and what is merged into the catalog grids. Three tests pass RecordingWriters in
 * place of real writers, so the calls can be compared without touching a file. Grid values such as
 * "m-7-1" and "v1-0-1" name the grid, the column and the row, so an expected value also shows
 * where it was taken from. The last test goes the whole way instead: it fills the grids from
 * copied files, saves them through the tag layer and reads them back through the shared
 * CurrentTags record.
 */
#include "tageditor/tag_editor_save_job.h"

#include "catalog/job_runner.h"
#include "catalog/process_param.h"
#include "editor_test_grids.h"
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "support/test_support.h"
#include "tageditor/tag_editor_fill_job.h"
#include "tags/tag_io.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Records every writer call instead of writing.
struct RecordingWriters : EditorTagWriters {
    // What the tests compare about one call: the writer and its numbers, the artist as a sign of
    // which grid the values came from, and whether pictures and BPM were among the fields to
    // write.
    struct Call {
        QString what; // "mp3 <mode> <exclusive>", "mp3 both" or "ext <tagMode> <flag>"
        QString artist;
        QString v1Artist; // "mp3 both": the artist of the ID3v1 values
        bool pictures = false;
        bool bpm = false;
    };
    QList<Call> calls;
    // Compared as a prefix, so "mp3 1" makes both "mp3 1 0" and "mp3 1 1" fail.
    QString failFor; // "mp3 1" fails when set
    TagWriteResult writeMp3(const QString &, int mode, int exclusive, const StructTags &values,
                            Mp3Fields fields) override
    {
        const QString what = QStringLiteral("mp3 %1 %2").arg(mode).arg(exclusive);
        calls.append({what, values.Artist, QString(), fields.has(Mp3Field::Pictures), fields.has(Mp3Field::BPM)});
        // The call is recorded even when it is made to fail. The isEmpty test is needed because
        // every string starts with the empty string, so without it each call would fail by
        // default.
        return what.startsWith(failFor) && !failFor.isEmpty() ? TagWriteResult::failure("disk full")
                                                              : TagWriteResult::success();
    }
    TagWriteResult writeMp3Both(const QString &, const StructTags &v2Values, Mp3Fields v2Fields,
                                const StructTags &v1Values, Mp3Fields v1Fields) override
    {
        // BPM counts as written if either of the two field sets has it, so one flag covers both
        // tags.
        calls.append({QStringLiteral("mp3 both"), v2Values.Artist, v1Values.Artist, v2Fields.has(Mp3Field::Pictures),
                      v2Fields.has(Mp3Field::BPM) || v1Fields.has(Mp3Field::BPM)});
        return TagWriteResult::success();
    }
    TagWriteResult writeByExtension(const QString &, int tagMode, int flag) override
    {
        // This writer is handed no values; they are in CurrentTags, which the caller has filled.
        // The artist is copied now, since the record is shared and later calls may change it.
        calls.append({QStringLiteral("ext %1 %2").arg(tagMode).arg(flag), CurrentTags.Artist, QString(), false, false});
        return TagWriteResult::success();
    }
    QStringList whats() const
    {
        QStringList out;
        for (const Call &c : calls)
            out << c.what;
        return out;
    }
};

// Editor grids whose ID3v1 genres and tracks are values an ID3v1 tag holds, as the rows of loaded
// files hold them (a save refuses any other).
struct SavableGrids : EditorGrids {
    explicit SavableGrids(const EditorRows &rows) : EditorGrids(rows)
    {
        // Starts at 1, as row 0 is the header. The row number serves as a track number, which is a
        // small positive value an ID3v1 tag can hold.
        for (int r = 1; r < v1.rowCount(); ++r) {
            v1.setCell(V1Col::Genre, r, QStringLiteral("Rock"));
            v1.setCell(V1Col::Track, r, QString::number(r));
        }
    }
};

} // namespace

// The write plan: kind x Save ID3v1 x Save ID3v2.
TEST(EditorSave, WritePlanTable)
{
    struct Case {
        const char *name, *kind;
        bool v1, v2;
        QStringList calls;
    };
    // In these cases mode 1 goes with ID3v1 and mode 2 with ID3v2, and the last number is 1 only
    // when both save options are on. A row with both tags gets a single combined call if both
    // options are on, and one plain call if only one is. OGG and APE rows are written even with
    // just one option on, whichever it is. "No Tags" needs an option to be on, while "Not Found"
    // and an empty kind write nothing.
    const Case cases[] = {
        {"a.mp3", "ID3v1", true, true, {"mp3 1 1"}},
        {"a.mp3", "ID3v1", false, true, {}},
        {"a.wav", "ID3v1", true, false, {"mp3 1 0"}},
        {"a.mp3", "ID3v2", true, true, {"mp3 2 1"}},
        {"a.mp3", "ID3v2", true, false, {}},
        {"a.mp3", "ID3v1, ID3v2", true, true, {"mp3 both"}},
        {"a.mp3", "ID3v1, ID3v2", false, true, {"mp3 2 0"}},
        {"a.mp3", "ID3v1, ID3v2", true, false, {"mp3 1 0"}},
        {"a.mp3", "ID3v1, ID3v2", false, false, {}},
        {"a.ogg", "OGG", false, true, {"ext 0 0"}},
        {"a.ape", "APE", true, false, {"ext 0 0"}},
        {"a.wv", "APE", true, true, {"ext 4 0"}},
        {"a.mpc", "APE", true, true, {"ext 4 0"}},
        {"a.m4a", "MP4", true, true, {"ext 0 0"}},
        {"a.mp3", "No Tags", true, false, {"ext -1 1"}},
        {"a.mp3", "No Tags", false, false, {}},
        {"a.mp3", "Not Found", true, true, {}},
        {"a.mp3", "", true, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.kind + (c.v1 ? " v1" : "") + (c.v2 ? " v2" : ""));
        // Each case gets new grids with a single row and a new recorder, so no call can leak from
        // one case into the next.
        SavableGrids g(EditorRows {{c.name, c.kind}});
        RecordingWriters w;
        bool unknown = false;
        EXPECT_TRUE(SaveEditorRow(w, g.v1, g.main, 1, {c.v1, c.v2, true}, &unknown).ok);
        // Kinds that lead to no write, such as "Not Found", still count as known.
        EXPECT_FALSE(unknown);
        EXPECT_EQ(w.whats(), c.calls);
        for (const auto &call : w.calls) {
            EXPECT_FALSE(call.bpm); // BPM keeps the file's value
            if (call.what.startsWith("mp3 2")) {
                EXPECT_TRUE(call.pictures);
            }
            if (call.what.startsWith("mp3 1")) {
                // Column 0, row 1 of the ID3v1 grid. The main grid has "m-0-1" in that place, so
                // taking the wrong grid would show.
                EXPECT_EQ(call.artist, "v1-0-1");
            }
            if (call.what.startsWith("mp3 2") || call.what.startsWith("ext 0") || call.what.startsWith("ext 4")) {
                EXPECT_EQ(call.artist, "m-0-1");
            }
            if (call.what == "mp3 both") {
                EXPECT_TRUE(call.pictures);
                EXPECT_EQ(call.artist, "m-0-1");
                EXPECT_EQ(call.v1Artist, "v1-0-1");
            }
        }
    }
    // A kind the plan does not know sets the flag and calls no writer, even with all options on.
    EditorGrids g(std::vector<std::pair<QString, QString>> {{"a.mp3", "Lyrics3"}});
    RecordingWriters w;
    bool unknown = false;
    SaveEditorRow(w, g.v1, g.main, 1, {true, true, true}, &unknown);
    EXPECT_TRUE(unknown);
    EXPECT_TRUE(w.calls.isEmpty());
}

TEST(EditorSave, GridChangesAfterTheWrite)
{
    SavableGrids g({{"a.mp3", "ID3v1"}, {"b.mp3", "No Tags"}});
    RecordingWriters w;
    SaveEditorRow(w, g.v1, g.main, 1, {true, true, true});
    SaveEditorRow(w, g.v1, g.main, 2, {true, true, true});
    // An ID3v1 tag has no lyrics, so after the write the grid must not go on showing text that is
    // not in the file. Row 2, without tags, keeps its lyrics but loses its picture cell.
    EXPECT_TRUE(g.main.isCellEmpty(EditCol::Lyrics, 1));
    EXPECT_EQ(g.main.cell(EditCol::Lyrics, 2), "m-12-2");
    EXPECT_TRUE(g.main.isCellEmpty(EditCol::Image, 2));
}

TEST(EditorSave, CatalogMerge)
{
    EditorGrids g({{"a.mp3", "ID3v1, ID3v2"}, {"b.ogg", "OGG"}, {"c.mp3", "No Tags"}, {"d.mp3", "ID3v1"}});
    // The merge takes the longer of the two artists, here the one from the ID3v1 grid. The titles
    // below differ only in case and so have the same length, which is the tie.
    g.v1.setCell(0, 1, "Longer ID3v1 artist");
    g.main.setCell(0, 1, "Short");
    g.v1.setCell(1, 1, "Same");
    g.main.setCell(1, 1, "SAME");
    StringGrid sg, sgtmp;
    // Both catalog grids get the same header and five rows, with a rating and a user field in
    // each, so that a cell emptied by the merge can be told from one that was never filled.
    for (StringGrid *c : {&sg, &sgtmp}) {
        c->setColCount(25);
        c->setRowCount(6);
        for (int r = 1; r <= 5; ++r) {
            c->setCell(ColFilePath, r, "/music/");
            c->setCell(ColFileName, r, QString("x%1.mp3").arg(r));
            c->setCell(ColRating, r, "\r\n3");
            c->setCell(ColUserField, r, "user");
        }
    }
    // The catalog has changed since loading: a.mp3 is now row 5, the hint 10 is stale.
    for (StringGrid *c : {&sg, &sgtmp}) {
        c->setCell(ColFileName, 5, "a.mp3");
        c->setCell(ColFileName, 2, "b.ogg");
        c->setCell(ColFileName, 3, "c.mp3");
        c->setCell(ColFileName, 4, "d.mp3");
    }
    // Rows 3 and 4 get the right catalog row as their hint, whereas row 1 keeps its stale one and
    // has to be found by path and name.
    g.v1.setCell(V1Col::CatalogRow, 3, "3");
    g.v1.setCell(V1Col::CatalogRow, 4, "4");
    const EditorSaveOptions on {true, true, true};
    // The last argument is false here because both catalog grids use the same row numbers; the
    // group view test passes true.
    EXPECT_TRUE(WriteBackToCatalog(g.v1, g.main, 1, on, sg, sgtmp, false));
    EXPECT_EQ(sg.cell(0, 5), "Longer ID3v1 artist");
    EXPECT_EQ(sg.cell(1, 5), "SAME"); // a tie goes to the main grid
    EXPECT_EQ(sg.cell(7, 5), "m-7-1");
    EXPECT_EQ(sg.cell(ColRating, 5), "\r\n3");
    EXPECT_EQ(sgtmp.cell(0, 5), "Longer ID3v1 artist");
    EXPECT_EQ(sg.cell(0, 1), ""); // the stale row is not touched
    EXPECT_TRUE(WriteBackToCatalog(g.v1, g.main, 2, on, sg, sgtmp, false));
    EXPECT_EQ(sg.cell(ColRating, 2), "\r\n3"); // OGG keeps its rating
    EXPECT_TRUE(WriteBackToCatalog(g.v1, g.main, 3, on, sg, sgtmp, false));
    // Saving a row without tags empties the tag columns and the rating in the catalog, but the
    // user field is not part of the tags and stays.
    EXPECT_TRUE(sg.isCellEmpty(0, 3));
    EXPECT_TRUE(sg.isCellEmpty(ColRating, 3));
    EXPECT_EQ(sg.cell(ColUserField, 3), "user");
    EXPECT_TRUE(WriteBackToCatalog(g.v1, g.main, 4, on, sg, sgtmp, false));
    EXPECT_TRUE(sg.isCellEmpty(ColRating, 4)); // ID3v1 only: the rating goes
    EXPECT_TRUE(sg.isCellEmpty(ColEditedMark, 4));
    // Neither save option: the "+" mark.
    EXPECT_TRUE(WriteBackToCatalog(g.v1, g.main, 4, {false, false, true}, sg, sgtmp, false));
    EXPECT_EQ(sg.cell(ColEditedMark, 4), "+");
    EXPECT_EQ(sgtmp.cell(ColEditedMark, 4), "+");
    // A file the catalog does not hold: nothing written.
    g.main.setCell(EditCol::FileName, 4, "gone.mp3");
    EXPECT_FALSE(WriteBackToCatalog(g.v1, g.main, 4, on, sg, sgtmp, false));
    // No catalog row at all.
    g.v1.setCell(V1Col::CatalogRow, 2, "");
    EXPECT_FALSE(WriteBackToCatalog(g.v1, g.main, 2, on, sg, sgtmp, false));
}

TEST(EditorSave, GroupViewGoesThroughTheRowMap)
{
    EditorGrids g(std::vector<std::pair<QString, QString>> {{"a.mp3", "ID3v2"}});
    g.v1.setCell(V1Col::CatalogRow, 1, "1");
    StringGrid sg, sgtmp;
    sg.setColCount(25);
    sgtmp.setColCount(25);
    sg.setRowCount(2);
    sgtmp.setRowCount(4);
    sg.setCell(ColFilePath, 1, "/music/");
    sg.setCell(ColFileName, 1, "a.mp3");
    // In the group view the two grids number their rows differently. This cell says that row 1 of
    // sg is row 3 of sgtmp, so the merge has to write to both places.
    sg.setCell(ColRowMap, 1, "3");
    sgtmp.setCell(ColFilePath, 3, "/music/");
    sgtmp.setCell(ColFileName, 3, "a.mp3");
    EXPECT_TRUE(WriteBackToCatalog(g.v1, g.main, 1, {true, true, true}, sg, sgtmp, true));
    EXPECT_EQ(sg.cell(7, 1), "m-7-1");
    EXPECT_EQ(sgtmp.cell(7, 3), "m-7-1");
    // Row 1 of sgtmp stays empty, which shows that the row number of sg was not used there
    // directly.
    EXPECT_TRUE(sgtmp.isCellEmpty(0, 1));
}

TEST(EditorSave, FailedRowSkipsWriteBackAndIsReported)
{
    SavableGrids g({{"a.mp3", "ID3v1"}, {"b.mp3", "ID3v2"}});
    RecordingWriters w;
    // Only row 1 is an ID3v1 row, so only its write fails; row 2 is written with mode 2.
    w.failFor = "mp3 1";
    QList<int> backs;
    EditorSaveHooks hooks;
    // Notes the rows handed on to the catalog and reports success, so the failure in the result
    // comes from the writer alone.
    hooks.writeBack = [&](const StringGrid &, const StringGrid &, int row) {
        backs << row;
        return true;
    };
    const EditorSaveResult r = RunSaveTagEditor(JobRunner::instance(), w, g.v1, g.main, 1, 2, {true, true, true},
                                                hooks);
    EXPECT_EQ(r.failedRows, QList<int>({1}));
    // The failed row does not stop the job: row 2 is still written and merged. Row 1 is left out,
    // so the catalog does not show values that the file does not have.
    EXPECT_EQ(backs, QList<int>({2}));
    // A single failed row is enough for the save not to count as completed.
    EXPECT_FALSE(r.completed());
    EXPECT_TRUE(EditorSaveFailureText(r.failures).contains("/music/a.mp3: disk full"));
    EXPECT_EQ(g.main.cell(EditCol::Lyrics, 1), "m-12-1"); // kept: the write failed
}

// Fixtures written and read back with the tag layer.
TEST(EditorSave, FixturesThroughTheTagLayer)
{
    QTemporaryDir dir;
    const QString both = testsupport::copyInto(testsupport::sourcePath("tests/fixtures/audio/both.mp3"), dir);
    const QString wav = testsupport::copyInto(testsupport::sourcePath("tests/fixtures/audio/mpeg.wav"), dir);
    const QString wv = testsupport::copyInto(testsupport::sourcePath("tests/fixtures/audio/tagged.wv"), dir);
    BareEditorTarget t;
    RunFillTagEditor(JobRunner::instance(), t, PlainEntries({both, wav, wv}), {});
    ASSERT_EQ(t.b.cell(EditCol::TagsVersion, 1), "ID3v1, ID3v2");
    // The two grids get different albums for the same file, so reading the tags back one by one
    // shows whether each was written from its own grid.
    t.b.setCell(EditCol::Album, 1, "New V2 Album");
    t.a.setCell(V1Col::Album, 1, "New V1 Album");
    const QString wavKind = t.b.cell(EditCol::TagsVersion, 2);
    t.a.setCell(V1Col::Title, 2, "Wave Title");
    // With the kind set to ID3v1, the save takes row 2 from the ID3v1 grid, where the new title
    // was put.
    t.b.setCell(EditCol::TagsVersion, 2, "ID3v1");
    t.b.setCell(EditCol::Title, 3, "Wv New Title");
    ASSERT_EQ(t.b.cell(EditCol::TagsVersion, 3), "APE") << qPrintable(wavKind);
    const EditorSaveResult r = RunSaveTagEditor(JobRunner::instance(), TagLayerWriters(), t.a, t.b, 1, 3,
                                                {true, true, false});
    EXPECT_TRUE(r.completed()) << qPrintable(r.failures.join("\n"));
    // CurrentTags is shared by all reads. It is cleared before each one, so a value left from the
    // read before cannot pass for one found in the file.
    ClearTagRecord();
    // The last argument picks the tag: with 2 the album from the main grid comes back, with 1 the
    // one from the ID3v1 grid.
    ReadTagsForEditor(both, ".mp3", 2);
    EXPECT_EQ(CurrentTags.Album, "New V2 Album");
    // The title was not edited, so it has to come through the rewrite of the tag unchanged.
    EXPECT_EQ(CurrentTags.Title, "Both Title That Is Long Enough");
    ClearTagRecord();
    ReadTagsForEditor(both, ".mp3", 1);
    EXPECT_EQ(CurrentTags.Album, "New V1 Album");
    ClearTagRecord();
    ReadTagsForEditor(wv, ".wv", 2);
    EXPECT_EQ(CurrentTags.Title, "Wv New Title");
    // The file must still carry its APE tag after the save and not have been given another kind.
    EXPECT_EQ(CurrentTags.TagType, "APE");
}
