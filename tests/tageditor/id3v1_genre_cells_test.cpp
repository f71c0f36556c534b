// An ID3v1 tag stores its genre as a number of the genre list. Every way a text reaches a genre
// cell of the ID3v1 grid (typing, paste, the replace list, letter case, the character tools, the
// copy from the other version) takes only a name of the list, spelled as the list has it; a
// save of a row whose ID3v1 genre is not in the list is refused and writes nothing. The tools in
// the window: tag_editor_commands_test.cpp.

#include "tageditor/tag_editor_window.h"

#include "catalog/job_runner.h"
#include "editor_test_grids.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "support/gtest_dialogs.h"
#include "support/mutagen_dump.h"
#include "support/test_support.h"
#include "tageditor/editor_cell_commands.h"
#include "tageditor/tag_editor_columns.h"
#include "tageditor/tag_editor_save_job.h"

#include <QApplication>
#include <QClipboard>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kLine = QStringLiteral("Pasted Artist\tPasted Title\tPasted Album\t2001\t4\t%1\tPasted comment");

// The commands on a row of each kind with ID3v1 whose genre is Rock: what a genre text put there
// leaves in the cell, and whether the command tells of a genre it did not take.
TEST(Id3v1GenreCommands, OnlyNamesOfTheListReachTheCell)
{
    const struct {
        const char *text;
        const char *kept;
        bool refused;
    } cases[] = {
        {"Pasted5", "Rock", true}, {"hard rock", "Hard Rock", false},     {"POP", "Pop", false},
        {"", "", false},           {"Psychadelic", "Psychedelic", false}, {"Rock ", "Rock", true},
    };
    for (const char *kind : {"ID3v1", "ID3v1, ID3v2"})
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(kind) + " \"" + c.text + "\"");
            EditorGrids g(EditorRows {{"a.mp3", kind}});
            g.v1.setCell(V1Col::Genre, 1, "Rock");
            CellsRefused refused;
            const QList<CellChange> changes = PasteCells(g.v1, true, V1Col::Artist, 1,
                                                         kLine.arg(QString::fromUtf8(c.text)), &refused);
            EXPECT_EQ(g.v1.cell(V1Col::Genre, 1), c.kept);
            EXPECT_EQ(g.v1.cell(V1Col::Title, 1), "Pasted Title");
            EXPECT_EQ(refused.genre, c.refused);
            for (const CellChange &change : changes)
                EXPECT_EQ(change.after, g.v1.cell(change.col, change.row));
            // A command that changes cell texts (replace list, character tools) gives the genre cell
            // the same.
            g.v1.setCell(V1Col::Genre, 1, "Rock");
            refused = {};
            ChangeTagCells(
                g.v1, true, QRect(QPoint(V1Col::Genre, 1), QPoint(V1Col::Genre, 1)),
                [&c](const QString &) { return QString::fromUtf8(c.text); }, &refused);
            EXPECT_EQ(g.v1.cell(V1Col::Genre, 1), c.kept);
            EXPECT_EQ(refused.genre, c.refused);
            // "ID3v1 <= ID3v2" copies the same way.
            g.v1.setCell(V1Col::Genre, 1, "Rock");
            g.main.setCell(EditCol::Genre, 1, QString::fromUtf8(c.text));
            CopyBetweenTagVersions(g.v1, g.main, 1, 1, false, false);
            EXPECT_EQ(g.v1.cell(V1Col::Genre, 1), c.kept);
        }
    // A row without ID3v1 takes nothing there, and that is no genre refused; the main grid's genre
    // is free text.
    EditorGrids g(EditorRows {{"a.ogg", "OGG"}});
    CellsRefused refused;
    PasteCells(g.v1, true, V1Col::Genre, 1, "Pasted5", &refused);
    EXPECT_EQ(g.v1.cell(V1Col::Genre, 1), "v1-5-1");
    EXPECT_FALSE(refused.genre);
    PasteCells(g.main, false, EditCol::Genre, 1, "Pasted5", &refused);
    EXPECT_EQ(g.main.cell(EditCol::Genre, 1), "Pasted5");
    EXPECT_FALSE(refused.genre);
}

class Id3v1GenreCells : public ::testing::Test {
protected:
    Id3v1GenreCells() { frmTagEdit = w; }
    ~Id3v1GenreCells() override { frmTagEdit = nullptr; }
    void SetUp() override
    {
        if (!testsupport::mutagenAvailable())
            GTEST_SKIP() << "python3-mutagen is not installed";
        ASSERT_TRUE(dir.isValid());
    }
    // id3v1.mp3 (kind "ID3v1") and both.mp3 (kind "ID3v1, ID3v2") with the ID3v1 genre Rock.
    QStringList load()
    {
        QStringList paths;
        for (const char *name : {"id3v1.mp3", "both.mp3"})
            paths << testsupport::copyInto(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/") + name),
                                           dir);
        testsupport::runPython(QStringLiteral("import sys\n"
                                              "with open(sys.argv[1], 'r+b') as f:\n"
                                              "    f.seek(-1, 2)\n"
                                              "    f.write(bytes([17]))\n"),
                               {paths.at(1)});
        RunFillTagEditor(JobRunner::instance(), *w, PlainEntries(paths), EditorListedPaths(w->mainGrid()));
        w->fillEnded();
        EXPECT_EQ(w->mainGrid().cell(EditCol::TagsVersion, 1), "ID3v1");
        EXPECT_EQ(w->mainGrid().cell(EditCol::TagsVersion, 2), "ID3v1, ID3v2");
        for (int r : {1, 2})
            EXPECT_EQ(w->v1Grid().cell(V1Col::Genre, r), "Rock");
        w->AdvTabSet->setCurrentIndex(0);
        return paths;
    }
    void select(int left, int top, int right, int bottom)
    {
        w->activeView()->selectRect(QRect(QPoint(left, top), QPoint(right, bottom)));
    }
    EditorSaveResult save()
    {
        return RunSaveTagEditor(JobRunner::instance(), TagLayerWriters(), w->v1Grid(), w->mainGrid(), 1,
                                w->mainGrid().rowCount() - 1, {true, true, false});
    }
    QTemporaryDir dir;
    TfrmTagEdit window;
    TfrmTagEdit *const w = &window;
};

} // namespace

// The line pasted over both rows: every other field lands and is saved; the genre not in the list
// is told at once as typing tells it, and the file keeps Rock.
TEST_F(Id3v1GenreCells, PastedGenreOutsideTheListIsToldAndNeverSaved)
{
    const QStringList paths = load();
    QApplication::clipboard()->setText(kLine.arg("Pasted5") + u'\n' + kLine.arg("Pasted5"));
    select(0, 1, 0, 1);
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage("Wrong Genre", Dialogs::Ok);
        w->PasteCellsFromClipboard();
    }
    for (int r : {1, 2}) {
        EXPECT_EQ(w->v1Grid().cell(V1Col::Genre, r), "Rock");
        EXPECT_EQ(w->v1Grid().cell(V1Col::Title, r), "Pasted Title");
    }
    const EditorSaveResult r = save();
    EXPECT_TRUE(r.completed()) << r.failures.join(u'\n').toStdString();
    const auto dumps = testsupport::mutagenTagDump(paths);
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        const QMap<QString, QStringList> tags = dumps.value(path);
        EXPECT_EQ(tags.value("v1:genre"), QStringList {"17"}); // Rock
        EXPECT_EQ(tags.value("v1:title"), QStringList {"Pasted Title"});
        EXPECT_EQ(tags.value("v1:comment"), QStringList {"Pasted comment"});
    }
}

// A genre or a track the ID3v1 tag cannot hold, reached the cell some other way: the save refuses
// the row naming the field and leaves the file byte for byte as it was.
TEST_F(Id3v1GenreCells, SaveRefusesWhatTheId3v1TagCannotHold)
{
    const QStringList paths = load();
    const struct {
        int col;
        const char *text;
        const char *field;
    } cases[] = {
        {V1Col::Genre, "Pasted5", "ID3v1 field Genre"},
        {V1Col::Track, "abc", "ID3v1 field Track"},
        {V1Col::Track, "300", "ID3v1 field Track"},
    };
    for (const auto &c : cases)
        for (int row : {1, 2}) {
            SCOPED_TRACE(std::string(c.text) + " in row " + std::to_string(row));
            const QByteArray before = testsupport::readAll(paths.at(row - 1));
            const QString kept = w->v1Grid().cell(c.col, row);
            w->v1Grid().setCell(V1Col::Title, row, "New Title");
            w->v1Grid().setCell(c.col, row, c.text);
            const TagWriteResult r = SaveEditorRow(TagLayerWriters(), w->v1Grid(), w->mainGrid(), row, {});
            EXPECT_FALSE(r.ok) << "a value the file cannot hold reported as saved";
            EXPECT_TRUE(r.error.contains(c.field)) << r.error.toStdString();
            EXPECT_TRUE(r.error.contains("nothing was written")) << r.error.toStdString();
            EXPECT_EQ(testsupport::readAll(paths.at(row - 1)), before);
            // Saved without the ID3v1 tag the value goes nowhere: the ID3v2 save of the other row is
            // not refused for it.
            if (row == 2) {
                const TagWriteResult v2 = SaveEditorRow(TagLayerWriters(), w->v1Grid(), w->mainGrid(), row,
                                                        {false, true, false});
                EXPECT_TRUE(v2.ok) << v2.error.toStdString();
            }
            w->v1Grid().setCell(c.col, row, kept);
        }
    // A track the tag holds: "3/12" is saved as 3.
    w->v1Grid().setCell(V1Col::Track, 1, "3/12");
    const TagWriteResult r = SaveEditorRow(TagLayerWriters(), w->v1Grid(), w->mainGrid(), 1, {});
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(testsupport::mutagenTagDump({paths.at(0)}).value(paths.at(0)).value("v1:track"), QStringList {"3"});
}
