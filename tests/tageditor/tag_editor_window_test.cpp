/*
 * Drives the tag editor window through its own controls. Copies of audio files go into a temporary
 * folder, a fill job reads them into the grids, and the tests select rows, edit, click or close
 * before checking cells, controls or the tags on disk. Two grids hold the same files row for row,
 * one for ID3v1 and one for the second tag, and the active tab decides which of them a selection
 * reaches. The window is also published through a global pointer, and tags read back arrive in a
 * global record. Answers to dialogs are queued before the action that opens them.
 */
#include "tageditor/tag_editor_window.h"

#include "catalog/job_runner.h"
#include "platform/platform_shell.h"
#include "platform/grid_search_footer.h"
#include "platform/shown_text.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "settings/settings_ini.h"
#include "settings/settings_sections.h"
#include "settings/settings_loader.h"
#include "support/cancel_at_pump.h"
#include "support/gtest_dialogs.h"
#include "support/peak_memory.h"
#include "support/test_support.h"
#include "tageditor/tag_editor_columns.h"
#include "tageditor/tag_editor_layout_fit.h"
#include "tags/tag_io.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// Writes lyrics (USLT, or the LYRICS comment of a FLAC file) and a title into the file.
constexpr const char *kLyrics = R"(
import sys
from mutagen.id3 import ID3, USLT, TIT2
from mutagen.flac import FLAC
path, size, title = sys.argv[1], int(sys.argv[2]), sys.argv[3]
text = ('la luna canta sobre el mar ' * (size // 27 + 1))[:size]
if path.endswith('.flac'):
    f = FLAC(path)
    f['LYRICS'] = text
    f['TITLE'] = title
    f.save()
else:
    t = ID3()
    t.add(TIT2(encoding=3, text=title))
    t.add(USLT(encoding=3, lang='eng', desc='', text=text))
    t.save(path)
)";

// Gives each test a fresh temporary folder and a fresh window. The helpers build on each other:
// load() copies files through fixture() and fills the grids, select() picks rows in the active
// grid, and cells() and savedTags() read the result from the grid or from the disk.
class EditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here leaves SetUp before the window exists. TearDown still runs then,
        // and its delete is harmless because w starts as nullptr.
        ASSERT_TRUE(dir.isValid());
        w = new TfrmTagEdit;
        frmTagEdit = w;
    }
    void TearDown() override
    {
        delete w;
        // Cleared right after the delete, so that the global does not keep pointing at a destroyed
        // window between tests.
        frmTagEdit = nullptr;
    }
    // Works on a copy, so a test may save into the file or delete it without touching the source
    // fixture. Calling it again for the same name puts the file back, as CloseQuestion does.
    QString fixture(const char *name)
    {
        return testsupport::copyInto(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/") + name), dir);
    }
    // Rows follow the order of the names: the first name becomes row 1, the second row 2. The
    // paths already listed in the main grid are passed along with the new ones.
    void load(const QList<const char *> &names)
    {
        QStringList paths;
        for (const char *n : names)
            paths << fixture(n);
        RunFillTagEditor(JobRunner::instance(), *w, PlainEntries(paths), EditorListedPaths(w->mainGrid()));
    }
    // QPoint takes the column first and the row second, so this selects column 0 of the rows top
    // to bottom, both included. It acts on the active view, so the tab has to be chosen before the
    // call.
    void select(int top, int bottom) { w->activeView()->selectRect(QRect(QPoint(0, top), QPoint(0, bottom))); }
    // The tags of a file of dir as the editor reads its second tag.
    StructTags savedTags(const char *name)
    {
        // CurrentTags is global and may still hold the file read before. It is emptied first so
        // that a field this file lacks cannot show an older value; the caller gets a copy.
        ClearTagRecord();
        ReadTagsForEditor(dir.filePath(name), QLatin1Char('.') + QFileInfo(name).suffix(), 2);
        return CurrentTags;
    }
    // Starts at row 1 to leave out the header. A grid without files still has one blank row, so
    // the list then holds one empty string.
    QStringList cells(int col) const
    {
        QStringList out;
        for (int r = 1; r < w->mainGrid().rowCount(); ++r)
            out << w->mainGrid().cell(col, r);
        return out;
    }
    QTemporaryDir dir;
    TfrmTagEdit *w = nullptr;
};

} // namespace

TEST_F(EditorWindowTest, EmptyEditor)
{
    // An empty grid keeps two rows, the header and one blank line. A row count of 2 therefore
    // means either no file or one file, and only the FileName cell tells them apart.
    EXPECT_EQ(w->mainGrid().rowCount(), 2);
    EXPECT_EQ(w->v1Grid().rowCount(), 2);
    EXPECT_EQ(w->mainGrid().colCount(), 18);
    EXPECT_EQ(w->v1Grid().colCount(), 10);
    EXPECT_EQ(w->mainGrid().cell(15, 0), "Tags Version");
    EXPECT_EQ(w->StatusPanels[0]->text(), "0 of 0 Items selected");
    EXPECT_TRUE(w->StatusPanels[1]->text().isEmpty());
    EXPECT_EQ(w->AdvTabSet->currentIndex(), 1);
    EXPECT_TRUE(w->mUndoDiz->isVisible() || !w->mUndo->isVisible());
    EXPECT_FALSE(w->mUndo->isVisible());
}

TEST_F(EditorWindowTest, OneRowFillsThePanelsWithoutChangingCells)
{
    load({"both.mp3", "tagged.ogg", "id3v2.mp3"});
    const QStringList before = cells(EditCol::Artist);
    // Either grid may count as modified after loading, so the state is noted here and compared at
    // the end instead of being taken as false.
    const bool modBefore = (w->isModified(false) || w->isModified(true));
    select(1, 1);
    EXPECT_EQ(w->edName1->text(), "Both Title That Is Long Enough");
    EXPECT_EQ(w->edName2->text(), "Both Title That Is Long Enough");
    EXPECT_EQ(w->cbGenre1->currentText(), "Pop");
    EXPECT_TRUE(w->cbID3v1->isChecked());
    EXPECT_TRUE(w->cbID3v2->isChecked());
    EXPECT_TRUE(w->mOpenPic->isVisible());
    // An OGG file has no ID3v1 tag: the first panel goes blank and disabled, while the check box,
    // the tab and the menu entry of the second tag take the name of the kind.
    select(2, 2);
    EXPECT_TRUE(w->edArtist1->text().isEmpty());
    EXPECT_FALSE(w->edArtist1->isEnabled());
    EXPECT_EQ(w->edArtist2->text(), "Ogg Artist");
    EXPECT_EQ(w->cbID3v2->text(), "OGG Tags");
    EXPECT_EQ(w->AdvTabSet->tabText(1), "OGG Tags");
    EXPECT_EQ(w->mID3v2TagsTab->text(), "OGG Tags Tab");
    EXPECT_FALSE(w->cbID3v1->isEnabled());
    EXPECT_TRUE(w->memSongText->isEnabled());
    EXPECT_FALSE(w->ThList->isEnabled());
    EXPECT_FALSE(w->mOpenPic->isVisible());
    EXPECT_TRUE(w->mOpenPicDiz->isVisible());
    EXPECT_EQ(w->StatusPanels[0]->text(), "1 of 3 Items selected");
    EXPECT_EQ(w->StatusPanels[2]->text(), dir.path() + "/tagged.ogg");
    // Three rows with different artists and kinds: the field shows the placeholder instead of one
    // of the values, and the check box falls back to a general caption.
    select(1, 3);
    EXPECT_EQ(w->edArtist2->text(), "<No changes>");
    EXPECT_EQ(w->cbID3v2->text(), "Other Tags");
    EXPECT_EQ(w->StatusPanels[0]->text(), "3 of 3 Items selected");
    // Selecting rows changed no cell and set no modified flag.
    EXPECT_EQ(cells(EditCol::Artist), before);
    EXPECT_EQ((w->isModified(false) || w->isModified(true)), modBefore);
    EXPECT_FALSE(w->isModified(false));
}

TEST_F(EditorWindowTest, TypingIntoSeveralRowsWritesWhereTheKindCarriesTheField)
{
    load({"both.mp3", "id3v1.mp3", "tagged.ogg"});
    select(1, 3);
    w->edArtist2->setText("New");
    // Row 2 carries only ID3v1, so its cell for the second tag stays empty although the row is
    // selected. Rows 1 and 3 have a second tag and take the text.
    EXPECT_EQ(cells(EditCol::Artist), QStringList({"New", "", "New"}));
    EXPECT_TRUE(w->isModified(false));
    w->edAlbum1->setText("A1");
    // The ID3v1 side works the other way round: rows 1 and 2 carry that tag and take the album,
    // while the OGG file in row 3 does not.
    EXPECT_EQ(w->v1Grid().cell(V1Col::Album, 1), "A1");
    EXPECT_EQ(w->v1Grid().cell(V1Col::Album, 2), "A1");
    EXPECT_TRUE(w->v1Grid().isCellEmpty(V1Col::Album, 3));
    // A field set back to the no-changes text writes nothing.
    w->edArtist2->setText("<No changes>");
    EXPECT_EQ(cells(EditCol::Artist), QStringList({"New", "", "New"}));
}

TEST_F(EditorWindowTest, CheckBoxesSwitchKindsAndColours)
{
    load({"tagged.ogg", "pcm.wav", "plain.mp3"});
    select(1, 1);
    w->cbID3v2->click(); // off: OGG becomes No Tags
    EXPECT_EQ(w->mainGrid().cell(EditCol::TagsVersion, 1), "No Tags");
    // Both grids have a column for the kind, and a switch made through one check box has to reach
    // both.
    EXPECT_EQ(w->v1Grid().cell(V1Col::TagsVersion, 1), "No Tags");
    EXPECT_TRUE(w->isModified(false));
    select(2, 2);
    ASSERT_EQ(w->mainGrid().cell(EditCol::TagsVersion, 2), "ID3v1");
    ASSERT_TRUE(w->cbID3v1->isChecked());
    w->cbID3v1->click();
    EXPECT_EQ(w->mainGrid().cell(EditCol::TagsVersion, 2), "No Tags");
    // With the kind gone there is no tag to hold the text, so the fields of the panel are locked
    // until the box is ticked again.
    EXPECT_FALSE(w->edArtist1->isEnabled());
    w->cbID3v1->click(); // a .wav file may carry ID3v1
    EXPECT_EQ(w->mainGrid().cell(EditCol::TagsVersion, 2), "ID3v1");
    select(2, 2);
    EXPECT_FALSE(w->cbID3v2->isEnabled()); // .wav: no second kind
    // An .mp3 file without tags gets ID3v2 as its second kind, and the fields of that panel open
    // for typing.
    select(3, 3);
    w->cbID3v2->click();
    EXPECT_EQ(w->mainGrid().cell(EditCol::TagsVersion, 3), "ID3v2");
    EXPECT_TRUE(w->edArtist2->isEnabled());
    // Row colours follow the kinds; highlighting off removes them.
    ASSERT_TRUE(w->mColorHighlight->isChecked());
    // In a BGR number the lowest byte is red. 0xFFFFCC gives red CC, green FF, blue FF, and
    // 0x99FFFF gives red FF, green FF, blue 99, which is the order QColor takes.
    EXPECT_EQ(w->mainGrid().rowColor(2), QColor(0xCC, 0xFF, 0xFF)); // ID3v1 0xFFFFCC as BGR
    EXPECT_EQ(w->v1Grid().rowColor(3), QColor(0xFF, 0xFF, 0x99));   // ID3v2 0x99FFFF as BGR
    w->mColorHighlight->trigger();
    EXPECT_FALSE(w->mainGrid().rowColor(2).isValid());
    EXPECT_FALSE(w->v1Grid().rowColor(3).isValid());
    w->mColorHighlight->trigger();
    // Row 1 is "No Tags" by now, and that kind has a colour of its own too.
    EXPECT_TRUE(w->mainGrid().rowColor(1).isValid());
}

TEST_F(EditorWindowTest, HeaderClickNeverSorts)
{
    load({"tagged.ogg", "both.mp3", "id3v1.mp3"});
    const QStringList before = cells(EditCol::FileName);
    for (StringGridView *view : {w->sg, w->sgid3v1}) {
        EXPECT_FALSE(view->isSortingEnabled());
        // The signal is emitted directly and then a real click is sent 5 pixels inside the first
        // section, so a sort tied to either way would change the order of the file names.
        view->horizontalHeader()->sectionClicked(0);
        QTest::mouseClick(view->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(view->horizontalHeader()->sectionPosition(0) + 5, 5));
    }
    EXPECT_EQ(cells(EditCol::FileName), before);
}

TEST_F(EditorWindowTest, GenreLists)
{
    EXPECT_EQ(w->cbGenre1->count(), 149);
    EXPECT_TRUE(w->cbGenre1->itemText(0).isEmpty());
    EXPECT_EQ(w->cbGenre1->itemText(1), "A capella");
    load({"both.mp3"});
    w->mainGrid().setCell(EditCol::Genre, 1, "Chiptune");
    // A genre found in a cell but not in the fixed list is added behind a separator line. Here the
    // separator has index 148 and "Chiptune" index 149, which makes 150 entries.
    w->GenreListsRefresh();
    ASSERT_EQ(w->cbGenre2->count(), 150);
    EXPECT_EQ(w->cbGenre2->itemText(148), "-----");
    EXPECT_EQ(w->cbGenre2->itemText(149), "Chiptune");
    EXPECT_EQ(w->cbGenre2->findText("Rock"), w->cbGenre2->findText("Rock", Qt::MatchExactly));
}

TEST_F(EditorWindowTest, InPlaceCheckOfTheId3v1Grid)
{
    load({"both.mp3"});
    w->AdvTabSet->setCurrentIndex(0);
    StringGrid &g = w->v1Grid();
    // setCell puts the raw text in place as an in-place editor would; EditingDone then corrects
    // the cell. Its first argument tells the grids apart, true for ID3v1 and false for the main
    // grid.
    g.setCell(V1Col::Genre, 1, "rock");
    w->EditingDone(true, V1Col::Genre, 1);
    EXPECT_EQ(g.cell(V1Col::Genre, 1), "Rock");
    g.setCell(V1Col::Track, 1, "12345");
    w->EditingDone(true, V1Col::Track, 1);
    // The track is cut to its first three characters, "12345" to "123".
    EXPECT_EQ(g.cell(V1Col::Track, 1), "123");
    {
        // The inner block limits the expected message to this one entry. An unknown genre is
        // reported and the cell is then emptied, not left with the wrong text.
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage("Wrong Genre", Dialogs::Ok);
        g.setCell(V1Col::Genre, 1, "Nonsense");
        w->EditingDone(true, V1Col::Genre, 1);
    }
    EXPECT_TRUE(g.isCellEmpty(V1Col::Genre, 1));
    // Either spelling of a genre that has two is taken, as the list spells it.
    for (const auto &[typed, listed] :
         {std::pair<const char *, const char *> {"Psychadelic", "Psychedelic"}, {"Britpop", "BritPop"}}) {
        g.setCell(V1Col::Genre, 1, typed);
        w->EditingDone(true, V1Col::Genre, 1);
        EXPECT_EQ(g.cell(V1Col::Genre, 1), listed);
    }
    g.setCell(V1Col::Title, 1, QString(35, QLatin1Char('x')));
    w->EditingDone(true, V1Col::Title, 1);
    // ID3v1 stores a title in 30 bytes, so 35 characters are cut to 30.
    EXPECT_EQ(g.cell(V1Col::Title, 1).size(), 30);
    // The main grid's cells are not held to the ID3v1 limits.
    w->mainGrid().setCell(EditCol::Title, 1, QString(35, QLatin1Char('y')));
    w->EditingDone(false, EditCol::Title, 1);
    EXPECT_EQ(w->mainGrid().cell(EditCol::Title, 1).size(), 35);
}

TEST_F(EditorWindowTest, RemoveItemsAndSelectAll)
{
    load({"both.mp3", "tagged.ogg", "tagged.flac", "id3v1.mp3"});
    select(2, 3);
    w->mDelRow->trigger();
    EXPECT_EQ(cells(EditCol::FileName), QStringList({"both.mp3", "id3v1.mp3"}));
    // The removal has to hit the same rows in both grids. With rows 2 and 3 gone, the file from
    // row 4 stands in row 2 of each.
    EXPECT_EQ(w->v1Grid().cell(V1Col::FileName, 2), "id3v1.mp3");
    w->mSelAll->trigger();
    EXPECT_EQ(w->StatusPanels[0]->text(), "2 of 2 Items selected");
    w->mDelRow->trigger();
    // Removing the last files brings back the blank row of an empty grid, so the count stays at 2
    // and the status text has to say that there are 0 items.
    EXPECT_EQ(w->mainGrid().rowCount(), 2);
    EXPECT_TRUE(w->mainGrid().isCellEmpty(EditCol::FileName, 1));
    EXPECT_EQ(w->StatusPanels[0]->text(), "0 of 0 Items selected");
}

TEST_F(EditorWindowTest, UrlLabelOpensOnlyWebAddresses)
{
    load({"tagged.ogg"});
    select(1, 1);
    // The shell object records what would be opened, so no browser starts during the test.
    RecordingShell shell;
    w->edURL->setText("example.org");
    w->lblURLClick();
    w->edURL->setText("javascript:alert(1)");
    w->lblURLClick();
    EXPECT_EQ(shell.targetsOf(RecordingShell::Call::OpenUrl), QStringList({"http://www.example.org"}));
    // Nothing opened it: said, with the reason.
    shell.setSucceeds(false);
    w->edURL->setText("example.org");
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage("The web page http://www.example.org could not be opened: no program is set up to open web "
                          "pages.",
                          Dialogs::Ok);
    w->lblURLClick();
    // Nothing left pending proves that the message did appear; it was queued before the click.
    EXPECT_EQ(dialogs.pendingCount(), 0);
}

TEST_F(EditorWindowTest, ViewTogglesHidePanels)
{
    // A child widget counts as visible only while its window is shown, so the checks for visible
    // panels need this.
    w->show();
    w->mTextPicEdit->trigger();
    EXPECT_FALSE(w->PanelTextPic->isVisible());
    w->mTextPicEdit->trigger();
    EXPECT_TRUE(w->PanelTextPic->isVisible());
    w->mID3v1Edit->trigger();
    EXPECT_FALSE(w->PanelID3v1->isVisible());
    w->hide();
}

TEST(EditorLayoutFit, WidthByPixelDensity)
{
    // The same 800 pixels are left alone at 96 dots per inch and changed at 120. An empty result
    // means that no new width is given.
    EXPECT_FALSE(TagEditorFitWidth(96, 800, 500, 250, 10).has_value());
    EXPECT_EQ(TagEditorFitWidth(120, 700, 500, 250, 10), 768);           // too narrow
    EXPECT_EQ(TagEditorFitWidth(120, 800, 500, 250, 10), 768);           // 32 pixels too wide
    // 780 lies 12 pixels above the 768 of the two cases before, which is inside the tolerance; 800
    // lies 32 above and is not.
    EXPECT_FALSE(TagEditorFitWidth(120, 780, 500, 250, 10).has_value()); // within 20 pixels
    EXPECT_FALSE(TagEditorFitWidth(144, 768, 500, 250, 10).has_value());
}

// The TagEdit section with the finished window: loaded into its controls and written back.
TEST_F(EditorWindowTest, TagEditSettingsSection)
{
    // Declared before the settings are created and destroyed after they are released at the end of
    // the test, so it covers the whole life of SettingsIni.
    testsupport::ScopedXdgHome home;
    CreateSettingsIni();
    // ClearGrid is stored as false together with RefreshInCatalog as true, a pair the window does
    // not accept. Loading has to resolve it in favour of the refresh.
    SettingsIni->WriteBool("TagEdit", "ClearGrid", false);
    SettingsIni->WriteBool("TagEdit", "RefreshInCatalog", true);
    SettingsIni->WriteBool("TagEdit", "SaveID3v1", false);
    SettingsIni->WriteInteger("TagEdit", "TabIndex", 0);
    SettingsIni->WriteBool("TagEdit", "ImageLyrics", false);
    LoadBindings(SettingsSections::TagEdit());
    LoadBindings(SettingsSections::TagEditLate());
    EXPECT_FALSE(w->mSaveID3v1->isChecked());
    EXPECT_EQ(w->AdvTabSet->currentIndex(), 0);
    EXPECT_EQ(w->activeView(), w->sgid3v1);
    EXPECT_TRUE(w->mClearGrid->isChecked()); // forced by Refresh Tags in a Catalog
    EXPECT_FALSE(w->mClearGrid->isEnabled());
    EXPECT_FALSE(w->mTextPicEdit->isChecked());
    // Two controls are changed after loading, so the save below has to take its values from the
    // window and not repeat what was read.
    w->mSaveID3v2->setChecked(false);
    w->AdvTabSet->setCurrentIndex(1);
    SaveBindings(SettingsSections::TagEdit());
    SaveBindings(SettingsSections::TagEditLate());
    // Each default passed to these reads differs from the expected value, so a key that was not
    // written makes the check fail. ClearGrid now reads true: the forced state is what gets
    // stored.
    EXPECT_FALSE(SettingsIni->ReadBool("TagEdit", "SaveID3v2", true));
    EXPECT_TRUE(SettingsIni->ReadBool("TagEdit", "ClearGrid", false));
    EXPECT_EQ(SettingsIni->ReadInteger("TagEdit", "TabIndex", -1), 1);
    EXPECT_FALSE(SettingsIni->ReadBool("TagEdit", "ImageLyrics", true));
    ReleaseSettingsIni();
}

// ---- Saving and closing ----------------------------------------------------------------------

TEST_F(EditorWindowTest, RefreshInCatalogCouplesClearGrid)
{
    w->mRefreshInCatalog->setChecked(false);
    // setChecked on an action emits toggled but not triggered, so the click handler is called by
    // hand here. The later trigger() calls need no such help.
    w->mRefreshInCatalogClick();
    EXPECT_TRUE(w->mClearGrid->isEnabled());
    w->mClearGrid->setChecked(false);
    w->mRefreshInCatalog->trigger();
    EXPECT_TRUE(w->mRefreshInCatalog->isChecked());
    EXPECT_TRUE(w->mClearGrid->isChecked());
    EXPECT_FALSE(w->mClearGrid->isEnabled());
    w->mRefreshInCatalog->trigger();
    EXPECT_TRUE(w->mClearGrid->isEnabled());
    // Switching the refresh off unlocks ClearGrid but does not bring back the unticked state it
    // had before it was forced.
    EXPECT_TRUE(w->mClearGrid->isChecked());
}

TEST_F(EditorWindowTest, SaveWritesTheSelectedRowsAndClearsModified)
{
    load({"both.mp3", "tagged.ogg"});
    w->mDelSpacesAuto->setChecked(true);
    select(1, 2);
    w->edAlbum2->setText("  Saved   Album ");
    ASSERT_TRUE(w->isModified(false));
    // btnRefresh is the button that saves, and it works on the selected rows.
    w->btnRefresh->click();
    EXPECT_FALSE(w->isModified(false));
    // The outer spaces go and the three inner ones become one: "  Saved   Album " turns into
    // "Saved Album". The cell is changed as well, so grid and file agree.
    EXPECT_EQ(w->mainGrid().cell(EditCol::Album, 2), "Saved Album"); // trimmed before saving
    ClearTagRecord();
    ReadTagsForEditor(dir.filePath("tagged.ogg"), ".ogg", 2);
    EXPECT_EQ(CurrentTags.Album, "Saved Album");
    // The artist was not edited and must survive the rewrite of the file.
    EXPECT_EQ(CurrentTags.Artist, "Ogg Artist");
}

TEST_F(EditorWindowTest, ACancelledSaveSaysHowManyOfItsFilesItWrote)
{
    // Cancel pressed while the second of three files is saved: that file is finished, the third
    // is left as it was, and the editor says how many of its files were written.
    load({"both.mp3", "tagged.ogg", "id3v2.mp3"});
    select(1, 3);
    w->edAlbum2->setText("Saved Album");
    {
        // Has to exist before the click, and ends with this block together with the dialogs, so
        // the files are read back below without a pending cancel.
        const testsupport::CancelAtPump cancel(2);
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage("Writing was cancelled: 2 of 3 files were written, the others were not.", Dialogs::Ok);
        w->btnRefresh->click();
    }
    EXPECT_EQ(savedTags("tagged.ogg").Album, "Saved Album");
    EXPECT_NE(savedTags("id3v2.mp3").Album, "Saved Album");
    EXPECT_TRUE(w->isModified(false)); // the row left keeps its unsaved edit
}

TEST_F(EditorWindowTest, CloseQuestion)
{
    load({"both.mp3", "tagged.ogg"});
    w->mClearGrid->setEnabled(true);
    // With ClearGrid off the rows outlive the closing of the window, which the row count at the
    // end depends on.
    w->mClearGrid->setChecked(false);
    w->show();
    select(1, 2);
    w->edArtist2->setText("Changed");
    {
        testsupport::GtestDialogs dialogs;
        // Cancel answers the question by refusing to close: the window stays open and the edit is
        // still unsaved.
        dialogs.expectMessage("Some tags are not saved", Dialogs::Cancel);
        w->close();
    }
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isModified(false));
    // Yes with a file that cannot be written: the message, the window stays, the row not written
    // keeps its unsaved edit.
    QFile::remove(dir.filePath("tagged.ogg"));
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage("Some tags are not saved", Dialogs::Yes);
        // The second message is expected only after the question was answered, and it has to name
        // the file that failed.
        dialogs.expectMessage("tagged.ogg", Dialogs::Ok);
        w->close();
    }
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isModified(false));
    EXPECT_TRUE(w->mainGrid().rowColor(2).isValid());
    // Yes after the file came back: every row saved, the window closes, the rows stay.
    fixture("tagged.ogg");
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage("Some tags are not saved", Dialogs::Yes);
        w->close();
    }
    EXPECT_FALSE(w->isVisible());
    // The header and the two files.
    EXPECT_EQ(w->mainGrid().rowCount(), 3);
    EXPECT_EQ(savedTags("both.mp3").Artist, "Changed");
    EXPECT_EQ(savedTags("tagged.ogg").Artist, "Changed");
}

// Service > Search Footer (Ctrl+F) shows and hides the footer of the active grid.
TEST_F(EditorWindowTest, SearchFooterOnTheActiveGrid)
{
    load({"both.mp3"});
    EXPECT_TRUE(w->mFind->isCheckable());
    EXPECT_EQ(w->mFind->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    w->AdvTabSet->setCurrentIndex(0);
    w->mFind->trigger();
    ASSERT_TRUE(w->sgid3v1->existingSearchFooter());
    EXPECT_FALSE(w->sgid3v1->existingSearchFooter()->isHidden());
    // The footer is made on demand and separately for each grid, so the other grid still has none.
    EXPECT_FALSE(w->sg->existingSearchFooter());
    w->AdvTabSet->setCurrentIndex(1);
    QMenu *service = w->findChild<QMenu *>(QStringLiteral("mService"));
    ASSERT_TRUE(service);
    // The menu is not really opened here, so its signal is sent by hand. Afterwards the tick of
    // mFind has to match the grid that is active now, not the one where the footer was shown.
    Q_EMIT service->aboutToShow();
    EXPECT_FALSE(w->mFind->isChecked());
    w->mFind->trigger();
    ASSERT_TRUE(w->sg->existingSearchFooter());
    EXPECT_FALSE(w->sg->existingSearchFooter()->isHidden());
    w->mFind->trigger();
    // Hiding keeps the footer object: the pointer stays valid and only the visibility changes.
    EXPECT_TRUE(w->sg->existingSearchFooter()->isHidden());
}

TEST_F(EditorWindowTest, ClearTheGridOnClose)
{
    load({"both.mp3"});
    ASSERT_TRUE(w->mClearGrid->isChecked());
    w->show();
    // Nothing was edited, so the window closes without a question, and no dialog answer is
    // prepared.
    w->close();
    EXPECT_EQ(w->mainGrid().rowCount(), 2);
    EXPECT_TRUE(w->mainGrid().isCellEmpty(EditCol::FileName, 1));
    // The ID3v1 grid is emptied too, including the column that ties a row to the catalog.
    EXPECT_TRUE(w->v1Grid().isCellEmpty(V1Col::CatalogRow, 1));
}

// Lyrics of two million characters on one line: the box shows their start, cut, and takes no
// typing; the cells keep them whole, the label counts them whole, and a save of another field
// leaves them as they were in the file.
TEST_F(EditorWindowTest, LongLyricsAreShownCutAndASaveKeepsThem)
{
    if (!testsupport::mutagenAvailable())
        GTEST_SKIP() << "python3-mutagen is not installed";
    const qsizetype size = 2'000'000;
    QStringList files;
    for (const char *name : {"plain.mp3", "tagged.flac"}) {
        files << fixture(name);
        // The script repeats a phrase of 27 characters and cuts it: 2000000 // 27 + 1 is 74075
        // repeats, or 2000025 characters, cut to exactly 2000000.
        testsupport::runPython(QString::fromLatin1(kLyrics), {files.last(), QString::number(size), "Title"});
    }
    const QMap<QString, QString> mp3Before = testsupport::mutagenFields(files[0]);
    const QMap<QString, QString> flacBefore = testsupport::mutagenFields(files[1]);
    // load() would copy and read the files in one go. Here the lyrics had to be written in
    // between, so the fill job is started directly.
    RunFillTagEditor(JobRunner::instance(), *w, PlainEntries(files), EditorListedPaths(w->mainGrid()));
    w->resize(1000, 700);
    w->show();
    w->AdvTabSet->setCurrentIndex(1);
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        select(row, row);
        ASSERT_EQ(w->mainGrid().cell(EditCol::Lyrics, row).size(), size);
        // What the box lays out: the first line's shown part and the mark.
        EXPECT_LE(w->memSongText->document()->characterCount(), LongestEditedLine + 2);
        // The ellipsis marks the cut. It is one of the two characters allowed above beyond
        // LongestEditedLine; the other is the paragraph separator that characterCount includes.
        EXPECT_TRUE(w->memSongText->toPlainText().endsWith(QChar(0x2026)));
        EXPECT_TRUE(w->memSongText->isReadOnly());
        EXPECT_TRUE(w->lblSongText->text().contains(QStringLiteral("[2000000]")));
        w->memSongText->setFocus();
        // Typing into a cut text would replace the whole lyrics with the shown part, so the keys
        // must have no effect on the cell.
        QTest::keyClicks(w->memSongText, QStringLiteral("typed"));
        EXPECT_EQ(w->mainGrid().cell(EditCol::Lyrics, row).size(), size);
        // Another field is edited so that the row is really saved. The row number in the title
        // shows later that each file got its own text.
        w->edName2->setText(QStringLiteral("New Title %1").arg(row));
    }
    select(1, 2);
    w->btnRefresh->click();
    EXPECT_FALSE(w->isModified(false));
    const QMap<QString, QString> mp3After = testsupport::mutagenFields(files[0]);
    const QMap<QString, QString> flacAfter = testsupport::mutagenFields(files[1]);
    // The title is the one field that may differ, under its ID3 frame name here and its FLAC field
    // name below.
    EXPECT_EQ(testsupport::changedFields(mp3Before, mp3After), QStringList {"TIT2"});
    EXPECT_EQ(testsupport::changedFields(flacBefore, flacAfter), QStringList {"title"});
    EXPECT_TRUE(mp3After.value("TIT2").contains(QStringLiteral("New Title 1")));
    EXPECT_TRUE(flacAfter.value("title").contains(QStringLiteral("New Title 2")));
}

// A cut view stands for the whole text: Save writes the cells' lyrics whole, Load puts a long file
// into the cells whole, Delete empties them, and a long comment takes no typing either.
TEST_F(EditorWindowTest, CutLyricsAreSavedLoadedAndDeletedWhole)
{
    testsupport::GtestDialogs dialogs;
    load({"id3v2.mp3"});
    w->show();
    w->AdvTabSet->setCurrentIndex(1);
    const QString lyrics(3'000'000, u'x');
    // Writing straight into the cells does not mark the grid as modified, so the check below can
    // show that the refused typing did not either.
    w->mainGrid().setCell(EditCol::Lyrics, 1, lyrics);
    w->mainGrid().setCell(EditCol::Comment, 1, QString(2'000'000, u'c'));
    select(1, 1);
    w->RefreshEditors();
    ASSERT_TRUE(w->memSongText->isReadOnly());
    ASSERT_TRUE(w->memComment->isReadOnly());
    w->memComment->setFocus();
    QTest::keyClicks(w->memComment, QStringLiteral("typed"));
    EXPECT_EQ(w->mainGrid().cell(EditCol::Comment, 1).size(), 2'000'000);
    EXPECT_FALSE(w->isModified(false));

    const QString saved = dir.filePath(QStringLiteral("saved.txt"));
    dialogs.expectFiles({saved});
    w->sbtnSaveText->click();
    // The saved file ends with one added line break. Comparing inside EXPECT_TRUE keeps millions
    // of characters out of a failure message.
    EXPECT_TRUE(QString::fromUtf8(testsupport::readAll(saved)) == lyrics + QStringLiteral("\r\n"));

    const QString loaded = dir.filePath(QStringLiteral("loaded.txt"));
    ASSERT_TRUE(testsupport::writeAll(loaded, QByteArray(2'000'000, 'y')));
    dialogs.expectFiles({loaded});
    w->sbtnLoadText->click();
    EXPECT_EQ(w->mainGrid().cell(EditCol::Lyrics, 1), QString(2'000'000, u'y'));
    // The loaded text is too long for the box as well, so it stays locked; only the deletion below
    // opens it again.
    EXPECT_TRUE(w->memSongText->isReadOnly());
    EXPECT_TRUE(w->isModified(false));

    w->sbtnDelText->click();
    EXPECT_EQ(w->mainGrid().cell(EditCol::Lyrics, 1), QString());
    EXPECT_FALSE(w->memSongText->isReadOnly());
}

// The cursor on a title of a million characters: the status bar is handed the first line's shown
// part, stays one line high, and moving there costs a few times the title at most.
TEST_F(EditorWindowTest, StatusBarShowsWhatALineHoldsOfALongTitle)
{
    load({"id3v2.mp3", "both.mp3"});
    w->show();
    w->AdvTabSet->setCurrentIndex(1);
    QString lines;
    // 50000 lines of 14 characters, line break included, make 700000 characters.
    for (int i = 0; i < 50'000; ++i)
        lines += QStringLiteral("A long title\r\n");
    // A line over the limit is cut and gets the ellipsis. With many lines only the first is shown,
    // and as it is short it gets no mark.
    const struct {
        const char *name;
        QString title;
        QString shown;
    } cases[] = {
        {"one line", QString(1'000'000, u't'), QString(LongestShownLine, u't') + QChar(0x2026)},
        {"many lines", lines, QStringLiteral("A long title")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        w->mainGrid().setCell(EditCol::Title, 2, c.title);
        // The cursor is parked on row 1 first. This gives heights to compare with and makes the
        // step to row 2 a real move, also in the second round, when the cursor is still on row 2.
        w->activeView()->selectRect(QRect(QPoint(EditCol::Title, 1), QPoint(EditCol::Title, 1)));
        const int barHeight = w->AdvStatusBar->sizeHint().height();
        const int panelHeight = w->StatusPanels[1]->sizeHint().height();
        const qint64 grown = testsupport::peakMemoryGrowth(
            [&] { w->activeView()->selectRect(QRect(QPoint(EditCol::Title, 2), QPoint(EditCol::Title, 2))); });
        EXPECT_EQ(w->StatusPanels[1]->text(), c.shown);
        EXPECT_EQ(w->StatusPanels[1]->sizeHint().height(), panelHeight);
        EXPECT_EQ(w->AdvStatusBar->sizeHint().height(), barHeight);
        if (grown >= 0) {
            // A QString takes two bytes per character, so this allows ten times the title:
            // 20000000 bytes for the first case and 14000000 for the second. A negative
            // measurement is not judged.
            EXPECT_LE(grown, 10 * c.title.size() * 2);
        }
    }
}
