// The texts of the tool windows, Options, the column headers and the small dialogs, applied to the
// program's real windows: no language file gives every default, a file with every key gives every
// text, copies equal their sources, a switch from a full file to a partial one leaves no text of
// the old language, and applying twice changes nothing.

#include "block_test_support.h"

#include "language/catalog_tool_texts.h"
#include "language/column_header_texts.h"
#include "language/language_blocks.h"
#include "language/name_tool_texts.h"
#include "language/options_texts.h"
#include "language/small_dialog_texts.h"
#include "language/tag_editor_texts.h"
#include "platform/program_window.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "settings/file_association.h"
#include "settings/settings_ini.h"
#include "settings/settings_loader.h"
#include "shell/main_window.h"
#include "shell/splash_window.h"
#include "shell/window_factory.h"
#include "support/gtest_dialogs.h"
#include "support/language_table_check.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace blocktest;

namespace {

// Pairs a readable test name with the function that returns a block. Keeping the function instead
// of the block itself means that no block is fetched while the static table below is set up; the
// call happens inside the running test.
struct BlockCase {
    const char *name;
    const LanguageTableBlock &(*block)();
};

// One row makes one run of the table test, so a block without a row here is not covered by it. The
// names become parts of GoogleTest test names: they must be unique and hold only letters, digits
// and underscores.
const BlockCase Blocks[] = {
    {"Find", &FindTexts},
    {"Refresh", &RefreshTexts},
    {"ImportPlaylist", &ImportPlaylistTexts},
    {"Export", &ExportTexts},
    {"AddItems", &AddItemsTexts},
    {"AutoUpdate", &AutoUpdateTexts},
    {"NewCatalog", &NewCatalogTexts},
    {"Progress", &ProgressTexts},
    {"ColorHighlighting", &ColorHighlightingTexts},
    {"CopyMove", &CopyMoveTexts},
    {"JumpToTime", &JumpToTimeTexts},
    {"ReplaceList", &ReplaceListTexts},
    {"AddCharacters", &AddCharactersTexts},
    {"DeleteCharacters", &DeleteCharactersTexts},
    {"TrimSpaces", &TrimSpacesTexts},
    {"TrackNumbering", &TrackNumberingTexts},
    {"About", &AboutTexts},
    {"FileNameToTag", &FileNameToTagTexts},
    {"TagToFileName", &TagToFileNameTexts},
    {"TagEditor", &TagEditorTexts},
    {"DuplicateFinder", &DuplicateFinderTexts},
};

// The program's windows, made once for all tests of this file.
class ProgramWindows : public ::testing::Test {
protected:
    // Static, because the suite functions below have no fixture object. BlockTexts inherits these
    // same three pointers, so both suites use them one after the other.
    static inline std::unique_ptr<testsupport::ScopedXdgHome> home;
    static inline std::unique_ptr<testsupport::GtestDialogs> dialogs;
    static inline std::unique_ptr<QTemporaryDir> languages;

    // GoogleTest calls this once for each suite, not once for the program: the plain
    // ProgramWindows tests are one suite and BlockTexts, which inherits this function, is another.
    // Whatever is set up here must therefore bear being torn down and built again in one process.
    static void SetUpTestSuite()
    {
        // The home comes first and is released last, so the settings and the windows are made and
        // destroyed while it exists.
        home = std::make_unique<testsupport::ScopedXdgHome>();
        dialogs = std::make_unique<testsupport::GtestDialogs>();
        languages = std::make_unique<QTemporaryDir>();
        // The runner ignores the program and its arguments, so a request that reaches it during
        // the tests starts no outside tool.
        SetAssociationToolRunner([](const QString &, const QStringList &) {});
        TfrmSplashScr::fadeStepMs = 0;
        CreateSettingsIni();
        // Comes last, after the settings exist and the runner and the fade step have their test
        // values.
        CreateProgramWindows();
    }
    static void TearDownTestSuite()
    {
        // Takes things down in reverse: the windows go while the settings are still there, and the
        // home outlives everything else. Resetting the temporary directory also deletes the
        // language files written into it.
        DestroyProgramWindows();
        ReleaseSettingsIni();
        SetAssociationToolRunner({});
        languages.reset();
        dialogs.reset();
        home.reset();
    }
    // The windows are shared, so the language is set back to none after every test. This undoes
    // texts only: chosen indexes, check states, extra grid cells and the tag editor's dialog
    // filters carry over to the tests that follow.
    void TearDown() override { apply(QStringLiteral("0")); }

    // Takes either "0", which stands for no language file, or the value returned by write().
    static void apply(const QString &file) { ApplyLanguage(file); }
    // All files of a suite go into one directory, so names are shared between tests. Several tests
    // write "Full", each with the texts of MakeTexts("full"); a test with other contents should
    // take another name.
    static QString write(const QString &name, const TextMap &texts) { return WriteLanguage(*languages, name, texts); }
};

class BlockTexts : public ProgramWindows, public ::testing::WithParamInterface<BlockCase> {
protected:
    // GetParam() is only valid while a parameterised test runs, so the block is asked for on use
    // and not kept in a static member.
    const LanguageTableBlock &block() const { return GetParam().block(); }
    // Looks the window up by the name stored in the block, so a wrong name there gives a null
    // pointer. The test checks for that before it uses the window.
    QWidget *window() const { return FindProgramWindow(QString::fromLatin1(block().window)); }
};

// Defaults, every text, copies, the switch to a partial file and a second application (the rows);
// then the copies of the main window's items.
TEST_P(BlockTexts, TableAgainstTheRealWindow)
{
    ASSERT_NE(window(), nullptr);
    // Lines turns the list of mismatches into one text. Comparing it with an empty text makes a
    // failure print every mismatch reported, not just the fact that there was one.
    EXPECT_EQ(Lines(testsupport::checkLanguageTable(window(), block().rows, languages->path())), "");
    // Applies a full file of its own before looking at the copies, so this step does not depend on
    // the language that the table check left behind.
    const TextMap full = MakeTexts(QStringLiteral("full"));
    apply(write(QStringLiteral("Full"), full));
    EXPECT_EQ(Lines(MainCopyMismatches(window(), block().mainCopies)), "");
}

// The generator puts the row's name in place of a number, so the first row runs as
// ToolWindows/BlockTexts.TableAgainstTheRealWindow/Find and can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(ToolWindows, BlockTexts, ::testing::ValuesIn(Blocks),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ProgramWindows, TitleLabelsAlwaysShowTheirWindowCaption)
{
    const TextMap full = MakeTexts(QStringLiteral("t"));
    apply(write(QStringLiteral("Titles"), full));
    for (const char *name :
         {"frmRefresh", "frmImportPlaylist", "frmExport", "frmAddItems", "frmFilter", "frmCopyMove", "frmJumpToTime",
          "frmSymbReplace", "frmSymbAdd", "frmSymbDel", "frmDelSpaces", "frmTagTrackNum", "frmColumns"}) {
        QWidget *w = FindProgramWindow(QString::fromLatin1(name));
        // Stops the test instead of going on, since the next line calls through the pointer. The
        // streamed name tells which window of the list failed.
        ASSERT_NE(w, nullptr) << name;
        auto *title = w->findChild<QLabel *>(QStringLiteral("lblCaption"));
        ASSERT_NE(title, nullptr) << name;
        EXPECT_EQ(title->text(), w->windowTitle()) << name;
        // Equality alone would also hold if both texts had stayed at their defaults. The prefix
        // shows that the caption came from the file, and its first letter lies outside ASCII, so a
        // wrongly decoded file fails too.
        EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Üt"))) << name;
    }
}

TEST_F(ProgramWindows, SmallDialogDefaultsAndLayout)
{
    // Needed although TearDown does the same: if this test runs first, no teardown has come before
    // it.
    apply(QStringLiteral("0"));
    QWidget *jump = FindProgramWindow(QStringLiteral("frmJumpToTime"));
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->findChild<QLabel *>(QStringLiteral("lblCaptionExt"))->text(),
              QStringLiteral("Enter the desired time"));
    QWidget *replace = FindProgramWindow(QStringLiteral("frmSymbReplace"));
    StringGrid *grid = replace->findChild<StringGridView *>(QStringLiteral("sg"))->grid();
    // Cells are addressed by column, then row. Row 0 holds the headers, so these are the headers
    // of the first and second column.
    EXPECT_EQ(grid->cell(0, 0), QStringLiteral("Find Text"));
    EXPECT_EQ(grid->cell(1, 0), QStringLiteral("Repace Text"));

    // The length display starts 8 pixels after its caption, whose width follows its text.
    auto *caption = jump->findChild<QLabel *>(QStringLiteral("lblTrackLenCapt"));
    auto *length = jump->findChild<QLabel *>(QStringLiteral("lblTrackLen"));
    // The positions below come from the layout, which only places the children reliably once the
    // window is shown.
    jump->show();
    // Returns the free pixels between the right edge of the caption and the left edge of the
    // length display. With a caption at x 10 that is 90 wide and a length at x 108, the result is
    // 108 - (10 + 90) = 8. Pending events are handled and the layout is activated first, as a
    // changed text otherwise moves its neighbours only later.
    const auto gapAfterCaption = [&] {
        QApplication::processEvents();
        jump->layout()->activate();
        // Ties the caption's width to its text. Without this a caption of fixed, generous width
        // could still show the right gap.
        EXPECT_EQ(caption->width(), caption->fontMetrics().horizontalAdvance(caption->text()));
        return length->x() - (caption->x() + caption->width());
    };
    EXPECT_EQ(gapAfterCaption(), TrackLengthGap);
    // Remembers where the length display stands with the short default caption, to prove further
    // down that the longer text really pushed it to the right.
    const int shortRight = length->x();
    // A key is a section name and a number. Only two texts are given here; they cover one caption
    // and one grid header.
    TextMap longer;
    longer.insert({QStringLiteral("jumptotime"), 4}, QStringLiteral("The length of the track now playing:"));
    longer.insert({QStringLiteral("symbreplace"), 3}, QStringLiteral("Ersetzen durch"));
    apply(write(QStringLiteral("Long"), longer));
    EXPECT_EQ(gapAfterCaption(), TrackLengthGap);
    EXPECT_GT(length->x(), shortRight);
    // Uses the grid pointer fetched before the switch, so this also relies on the grid object
    // staying the same while its texts change.
    EXPECT_EQ(grid->cell(1, 0), QStringLiteral("Ersetzen durch"));
    // The window is shared with later tests, so it is not left open.
    jump->hide();
}

TEST_F(ProgramWindows, PlayerSubmenusOfTheToolPopupsCopyTheMainWindow)
{
    const TextMap full = MakeTexts(QStringLiteral("full"));
    apply(write(QStringLiteral("Full"), full));
    QWidget *main = FindProgramWindow(QStringLiteral("frmMain"));
    ASSERT_NE(main, nullptr);
    // The expected texts are read from the main window after the language is applied, not taken
    // from the file. The test thus compares what the windows actually show.
    const QString play = LanguageText(FindLanguageTarget(main, QStringLiteral("mWAPlayFile")), LangProp::Caption);
    const QString add = LanguageText(FindLanguageTarget(main, QStringLiteral("mWAQueueFile")), LangProp::Caption);
    const QString winamp = LanguageText(FindLanguageTarget(main, QStringLiteral("mWinAmp")), LangProp::Caption);
    // An empty text here would match other empty texts and let the loop below pass without proving
    // anything.
    ASSERT_FALSE(play.isEmpty());
    // The second text is added to each item name, since one window can have more than one such
    // popup. For frmTagFName the loop checks both pPlayWinamp and pPlayWinamp2, for frmTagEdit
    // both pPlayWinamp and pPlayWinampSg1.
    const std::pair<const char *, const char *> sets[] = {
        {"frmFind", ""},      {"frmDupFinder", ""}, {"frmFNameTag", ""},  {"frmTagFName", ""},
        {"frmTagFName", "2"}, {"frmTagEdit", ""},   {"frmTagEdit", "Sg1"}};
    for (const auto &[window, suffix] : sets) {
        QWidget *w = FindProgramWindow(QString::fromLatin1(window));
        ASSERT_NE(w, nullptr) << window;
        const QString s = QString::fromLatin1(suffix);
        // The three play items share a single source, the main window's mWAPlayFile; the three add
        // items below likewise share mWAQueueFile.
        for (const char *item : {"pPlayWinamp", "pPlayWMP", "pPlayInt"})
            EXPECT_EQ(LanguageText(FindLanguageTarget(w, QString::fromLatin1(item) + s), LangProp::Caption), play)
                << window << " " << item << s.toStdString();
        for (const char *item : {"pAddWinamp", "pAddWMP", "pAddInt"})
            EXPECT_EQ(LanguageText(FindLanguageTarget(w, QString::fromLatin1(item) + s), LangProp::Caption), add)
                << window << " " << item << s.toStdString();
        EXPECT_EQ(LanguageText(FindLanguageTarget(w, QStringLiteral("pWinamp") + s), LangProp::Caption), winamp)
            << window;
    }
}

TEST_F(ProgramWindows, TagEditorDialogFiltersOnlyFromALanguageThatGivesThem)
{
    QWidget *editor = FindProgramWindow(QStringLiteral("frmTagEdit"));
    ASSERT_NE(editor, nullptr);
    // The dialogs' titles and filters are read as Qt properties by name. A property that was never
    // set gives an empty text through toString(), so a wrong name shows up as a failed comparison.
    const auto prop = [&](const char *dialog, const char *name) {
        return FindLanguageTarget(editor, QString::fromLatin1(dialog))->property(name);
    };
    apply(QStringLiteral("0"));
    EXPECT_EQ(prop("OpenText", "Title").toString(), QStringLiteral("Load Lyrics"));
    EXPECT_EQ(prop("SavePic", "Title").toString(), QStringLiteral("Save Image"));

    TextMap first;
    // Key 131 serves the filters of OpenText and SaveText, key 132 those of OpenPic and SavePic.
    first.insert({QStringLiteral("tagseditor"), 131}, QStringLiteral("Texte|*.txt"));
    first.insert({QStringLiteral("tagseditor"), 132}, QStringLiteral("Not Found"));
    apply(write(QStringLiteral("First"), first));
    EXPECT_EQ(prop("OpenText", "Filter").toString(), QStringLiteral("Texte|*.txt"));
    EXPECT_EQ(prop("SaveText", "Filter").toString(), QStringLiteral("Texte|*.txt"));
    EXPECT_EQ(prop("OpenPic", "Filter").toString(), QStringLiteral("Not Found")); // case counts

    // A language without the keys, or with exactly "not found", keeps the filters of the last one.
    TextMap second;
    // Covers both ways of giving no filter in one file: 131 holds the marker text and 132 is
    // absent.
    second.insert({QStringLiteral("tagseditor"), 131}, QStringLiteral("not found"));
    apply(write(QStringLiteral("Second"), second));
    EXPECT_EQ(prop("OpenText", "Filter").toString(), QStringLiteral("Texte|*.txt"));
    EXPECT_EQ(prop("SavePic", "Filter").toString(), QStringLiteral("Not Found"));
    // Going back to no file does not clear the filters either, while the titles show their
    // defaults. The filters set here therefore outlast TearDown, and a later test cannot count on
    // their initial values.
    apply(QStringLiteral("0"));
    EXPECT_EQ(prop("SaveText", "Filter").toString(), QStringLiteral("Texte|*.txt"));
    EXPECT_EQ(prop("OpenText", "Title").toString(), QStringLiteral("Load Lyrics"));
}

TEST_F(ProgramWindows, TwinDefaultsOfOneKey)
{
    apply(QStringLiteral("0"));
    // Finds the window by name, then the item in it, and returns the item's caption, so that items
    // with the same name in different windows can be compared.
    const auto text = [](const char *window, const char *name) {
        return LanguageText(
            FindLanguageTarget(FindProgramWindow(QString::fromLatin1(window)), QString::fromLatin1(name)),
            LangProp::Caption);
    };
    // The default belongs to the place where a text is shown, not to the key: the same item name
    // has one default in the tag editor and another in the two file name tools.
    EXPECT_EQ(text("frmTagEdit", "mDelSpacesAuto"), QStringLiteral("Trim spaces automatically"));
    EXPECT_EQ(text("frmFNameTag", "mDelSpacesAuto"), QStringLiteral("Trim unwanted spaces automatically"));
    EXPECT_EQ(text("frmTagFName", "mDelSpacesAuto"), QStringLiteral("Trim unwanted spaces automatically"));
    EXPECT_EQ(text("frmNewCatalog", "cbRemoveSpaces"), QStringLiteral("Remove unwanted spaces during the scan"));
    EXPECT_EQ(text("frmOptions", "cbRemoveSpaces"), QStringLiteral("Trim spaces during the scan"));
    EXPECT_EQ(text("frmFNameTag", "lblcArtist"), QStringLiteral(" - Artist"));
    // The blank at the end is part of the default, as is the one at the start of the artist label
    // above; the comparison is exact.
    EXPECT_EQ(text("frmCopyMove", "cbFolderHierarchy"), QStringLiteral("Keep folder hierarchy "));
    TextMap shared;
    // Once a file gives the key, its one text replaces the differing defaults in both windows
    // checked below.
    shared.insert({QStringLiteral("delspaces"), 11}, QStringLiteral("Leerzeichen"));
    apply(write(QStringLiteral("Shared"), shared));
    EXPECT_EQ(text("frmTagEdit", "mDelSpacesAuto"), QStringLiteral("Leerzeichen"));
    EXPECT_EQ(text("frmTagFName", "mDelSpacesAuto"), QStringLiteral("Leerzeichen"));
}

// ------------------------------------------------------------------ Options

TEST_F(ProgramWindows, OptionsTextsItemsAndSizedCheckBoxes)
{
    QWidget *options = FindProgramWindow(QStringLiteral("frmOptions"));
    ASSERT_NE(options, nullptr);
    // Checked before any text, so that a row without its control is reported as such and not as a
    // wrong text.
    EXPECT_EQ(Lines(MissingLanguageTargets(options, OptionsTextRows())), "");
    auto *atStart = options->findChild<QComboBox *>(QStringLiteral("cbAtTheStart"));
    auto *click = options->findChild<QComboBox *>(QStringLiteral("cbGridMouseClick"));
    auto *enter = options->findChild<QComboBox *>(QStringLiteral("cbGridKeyPress"));
    // Picks entries other than the first before any language is applied. If filling the lists
    // again reset the choice, expectItems would notice it.
    atStart->setCurrentIndex(2);
    enter->setCurrentIndex(7);

    // Compares the lists with the given texts and falls back to a row's English default where a
    // key is missing. An empty map thus stands for no language file, and a partial map mixes both
    // sources.
    const auto expectItems = [&](const TextMap &texts) {
        for (const LangItemRow &row : OptionsItemRows()) {
            const QStringList items = LanguageListItems(options, row.list);
            // Guards the index used on the next line. An ASSERT leaves only this lambda, not the
            // test, and needs the lambda to return nothing.
            ASSERT_LT(row.index, items.size()) << row.list;
            EXPECT_EQ(items[row.index],
                      texts.value({QStringLiteral("options"), row.key}, QString::fromUtf8(row.englishDefault)))
                << row.list << " " << row.index;
        }
        // The key press list is compared as a whole with the mouse click list, so both must keep
        // the same entries in the same order.
        EXPECT_EQ(LanguageListItems(options, "cbGridKeyPress"), LanguageListItems(options, "cbGridMouseClick"));
        for (const char *box : {"chTEHighLighting", "chTagFnColorHighlighting"}) {
            auto *b = options->findChild<QAbstractButton *>(QString::fromLatin1(box));
            // The width must follow the current text: its measured width plus a fixed extra. A box
            // that kept the width of the previous language fails here.
            EXPECT_EQ(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + CheckBoxTextExtra) << box;
        }
        // The design counts and the chosen indexes stay.
        EXPECT_EQ(atStart->count(), 3);
        EXPECT_EQ(click->count(), 9);
        EXPECT_EQ(enter->count(), 9);
        EXPECT_EQ(atStart->currentIndex(), 2);
        EXPECT_EQ(enter->currentIndex(), 7);
    };

    apply(QStringLiteral("0"));
    EXPECT_EQ(Lines(RowMismatches(options, OptionsTextRows(), {})), "");
    expectItems({});
    EXPECT_EQ(enter->itemText(7), QStringLiteral("Play File with AIMP"));
    EXPECT_EQ(enter->itemText(8), QStringLiteral("Do nothing"));
    EXPECT_EQ(options->findChild<QAbstractButton *>(QStringLiteral("cbSysTray"))->text(),
              QStringLiteral("Minimize Quavrel to the system tray"));

    const TextMap full = MakeTexts(QStringLiteral("full"));
    apply(write(QStringLiteral("Full"), full));
    EXPECT_EQ(Lines(RowMismatches(options, OptionsTextRows(), full)), "");
    expectItems(full);
    // Key 4 serves the third page and both colour group boxes, framed by blanks.
    const QString colors = full.value({QStringLiteral("options"), 4});
    // Index 2 is the third page. The list shows the text as it stands in the file, without added
    // blanks.
    EXPECT_EQ(options->findChild<QListWidget *>(QStringLiteral("ListView"))->item(2)->text(), colors);

    // Only the odd numbers get a text. The file is applied straight after the full one, without a
    // reset between them, so a text of the full file that wrongly stays behind is caught.
    const TextMap partial = MakeTexts(QStringLiteral("part"), [](int i) { return i % 2 == 1; });
    apply(write(QStringLiteral("Partial"), partial));
    EXPECT_EQ(Lines(RowMismatches(options, OptionsTextRows(), partial)), "");
    expectItems(partial);
}

// ------------------------------------------------------------------ column headers

TEST_F(ProgramWindows, ColumnHeadersOfEveryGridAndTheChooser)
{
    QWidget *main = FindProgramWindow(QStringLiteral("frmMain"));
    StringGrid *sg = main->findChild<StringGridView *>(QStringLiteral("sg"))->grid();
    auto *sgtmp = main->findChild<StringGrid *>(QStringLiteral("sgtmp"));
    ASSERT_NE(sgtmp, nullptr);
    // Columns 23 and 24 lie just past the 23 translated headers, 0 to 22. Their cells in row 0
    // hold other data, and the values set here must come through every language change.
    sg->setCell(23, 0, QStringLiteral("/music/"));
    sg->setCell(24, 0, QStringLiteral("+"));
    QWidget *chooser = FindProgramWindow(QStringLiteral("frmColumns"));
    auto *clb = chooser->findChild<QListWidget *>(QStringLiteral("clb"));
    // Two neighbouring items get opposite states, so a change that checks or unchecks all items
    // while renaming them cannot pass.
    clb->item(8)->setCheckState(Qt::Checked);
    clb->item(9)->setCheckState(Qt::Unchecked);

    apply(QStringLiteral("0"));
    EXPECT_EQ(sg->cell(8, 0), QStringLiteral("Original"));
    EXPECT_EQ(sg->cell(11, 0), QStringLiteral("Encoded"));
    EXPECT_EQ(clb->item(8)->text(), QStringLiteral("Original"));
    EXPECT_EQ(clb->item(11)->text(), QStringLiteral("Encoded"));
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Column editor"));
    QWidget *find = FindProgramWindow(QStringLiteral("frmFind"));
    StringGrid *findGrid = find->findChild<StringGridView *>(QStringLiteral("sg"))->grid();
    EXPECT_EQ(findGrid->cell(7, 0), QStringLiteral("File Path and File Name"));

    const TextMap full = MakeTexts(QStringLiteral("full"));
    apply(write(QStringLiteral("Full"), full));
    // Turns a header index into its expected text in two steps: the index selects an entry of
    // ColumnHeaderKeys, and that entry's key selects the text in the file. Index and key are
    // different numbers and must not be swapped.
    const auto h = [&](int index) {
        const ColumnHeaderKey &k = ColumnHeaderKeys()[size_t(index)];
        return full.value({QStringLiteral("columnsheaders"), k.key});
    };
    // The main grid, sgtmp and the chooser show the same headers in the same order, so column i
    // matches header i in all three.
    for (int i = 0; i < 23; ++i) {
        EXPECT_EQ(sg->cell(i, 0), h(i)) << i;
        EXPECT_EQ(sgtmp->cell(i, 0), h(i)) << i;
        EXPECT_EQ(clb->item(i)->text(), h(i)) << i;
    }
    EXPECT_EQ(sg->cell(23, 0), QStringLiteral("/music/"));
    EXPECT_EQ(sg->cell(24, 0), QStringLiteral("+"));
    EXPECT_EQ(clb->item(8)->checkState(), Qt::Checked);
    EXPECT_EQ(clb->item(9)->checkState(), Qt::Unchecked);
    EXPECT_EQ(Lines(RowMismatches(chooser, ColumnChooserRows(), full)), "");

    // Find: six names, "Found at", then path and name joined by Strings 44.
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(findGrid->cell(c, 0), h(c));
    // Indexes above 22 are headers that the main grid does not show; the tool windows below use 23
    // to 27.
    EXPECT_EQ(findGrid->cell(6, 0), h(27));
    // Index 21 is the path and 20 the name. With the defaults this gives "File Path" + " " + "and"
    // + " " + "File Name", the text checked earlier.
    EXPECT_EQ(findGrid->cell(7, 0), h(21) + ' ' + full.value({QStringLiteral("strings"), 44}) + ' ' + h(20));
    EXPECT_EQ(find->findChild<QAbstractButton *>(QStringLiteral("cbSongText"))->text(), h(12));
    EXPECT_EQ(find->findChild<QAbstractButton *>(QStringLiteral("cbPicComment"))->text(), h(14));

    QWidget *dup = FindProgramWindow(QStringLiteral("frmDupFinder"));
    StringGrid *dupGrid = dup->findChild<StringGridView *>(QStringLiteral("sg"))->grid();
    // The position is the column, the value the header index. Column 0 shows header 21, column 8
    // shows 17 and column 11 shows 22. The loop bound of 12 has to change together with this list.
    const int dupIndexes[] = {21, 20, 0, 1, 2, 3, 4, 5, 17, 18, 19, 22};
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(dupGrid->cell(c, 0), h(dupIndexes[c])) << c;
    EXPECT_EQ(dup->findChild<QAbstractButton *>(QStringLiteral("cbFreq"))->text(), h(18));

    QWidget *editor = FindProgramWindow(QStringLiteral("frmTagEdit"));
    StringGrid *edit = editor->findChild<StringGridView *>(QStringLiteral("sg"))->grid();
    StringGrid *v1 = editor->findChild<StringGridView *>(QStringLiteral("sgid3v1"))->grid();
    // Up to here the column equals the header index; later columns go their own way, such as
    // column 15 with header 23 and column 17 with header 21.
    EXPECT_EQ(edit->cell(14, 0), h(14));
    EXPECT_EQ(edit->cell(15, 0), h(23));
    EXPECT_EQ(edit->cell(17, 0), h(21));
    EXPECT_EQ(v1->cell(7, 0), h(23));
    EXPECT_EQ(v1->cell(9, 0), h(21));

    QWidget *renamer = FindProgramWindow(QStringLiteral("frmTagFName"));
    StringGrid *names = renamer->findChild<StringGridView *>(QStringLiteral("sg"))->grid();
    StringGrid *tags = renamer->findChild<StringGridView *>(QStringLiteral("sgTmp"))->grid();
    EXPECT_EQ(names->cell(0, 0), h(21));
    EXPECT_EQ(names->cell(1, 0), h(24)); // the new names
    EXPECT_EQ(names->cell(2, 0), h(25)); // the current names
    EXPECT_EQ(names->cell(3, 0), h(26));
    // Column 11 still matches its header index, but the columns checked after it do not: 12 shows
    // header 19 and 15 shows header 18.
    EXPECT_EQ(tags->cell(11, 0), h(11));
    EXPECT_EQ(tags->cell(12, 0), h(19));
    EXPECT_EQ(tags->cell(15, 0), h(18));

    QWidget *fromNames = FindProgramWindow(QStringLiteral("frmFNameTag"));
    StringGrid *sg1 = fromNames->findChild<StringGridView *>(QStringLiteral("sg1"))->grid();
    StringGrid *sg2 = fromNames->findChild<StringGridView *>(QStringLiteral("sg2"))->grid();
    EXPECT_EQ(sg1->cell(0, 0), h(21));
    EXPECT_EQ(sg1->cell(1, 0), h(20));
    // Path and name take the first two columns, which shifts the tag headers by two: column 8
    // shows header 6. In the second grid only the name comes first, so column 12 shows header 11.
    EXPECT_EQ(sg1->cell(8, 0), h(6));
    EXPECT_EQ(sg2->cell(0, 0), h(20));
    EXPECT_EQ(sg2->cell(12, 0), h(11));

    // A switch back to no file: every header is English again.
    apply(QStringLiteral("0"));
    EXPECT_EQ(sg->cell(0, 0), QStringLiteral("Artist"));
    EXPECT_EQ(names->cell(1, 0), QStringLiteral("New File Name"));
    // The switch back restores the headers but must leave this cell alone, just as the switch to
    // the full file did.
    EXPECT_EQ(sg->cell(23, 0), QStringLiteral("/music/"));
}

} // namespace
