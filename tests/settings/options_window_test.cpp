/*
 * Exercises the Options window by driving its real controls and reading back what changed: other
 * widgets, the settings ini, the registry keys and the global language state. Each test gets its
 * own window and home folder from the fixture, and dialog answers are queued in the fixture before
 * the click that opens the dialog. Much of the behaviour depends on whether the window is shown,
 * so several tests act first on the hidden window and then on the shown one. State that outlives
 * the fixture, such as the tool runner, the language names and the window pointer, is put back by
 * the test that changed it.
 */
#include "language/language_ini.h"
#include "language/language_menu.h"
#include "language/program_folder.h"
#include "platform/registry.h"
#include "settings/color_swatch.h"
#include "settings/file_association.h"
#include "settings/language_menu_choice.h"
#include "settings/options_window.h"
#include "settings/settings_ini.h"
#include "settings/tcolor.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Members are built in declaration order and destroyed in reverse, so the scoped home surrounds
// the window's whole life. Keep w last, or its constructor would run before the home and the
// dialog answers are in place.
class OptionsWindowTest : public ::testing::Test {
protected:
    testsupport::ScopedXdgHome home;
    testsupport::GtestDialogs dialogs;
    TfrmOptions w;

    // GoogleTest calls this after the fixture's constructor, so w already exists when the settings
    // are created.
    void SetUp() override { CreateSettingsIni(); }
    void TearDown() override
    {
        // w is destroyed only after TearDown, so it is hidden while the settings still exist and
        // then outlives them.
        w.hide();
        ReleaseSettingsIni();
    }
    // Imitates a user's choice. Qt emits activated only for user interaction, so setCurrentIndex
    // alone would not reach code that listens for it; the signal is emitted here by hand, even
    // when the index was already current.
    static void choose(QComboBox *list, int index)
    {
        list->setCurrentIndex(index);
        Q_EMIT list->activated(index);
    }
};

TEST_F(OptionsWindowTest, ControlsCarryTheirNamesAndDefaults)
{
    // The lookup goes by object name, not by member, so renaming a control's object breaks this
    // test even if the member keeps its name.
    for (const char *name :
         {"ListView",      "AdvPanelCaption",  "grbGeneral",     "grbGrids",         "grbColor",
          "grbFont",       "grbServices",      "btnClose",       "cbLanguages",      "cbMenuStyle",
          "cbGridStyle",   "cbAtTheStart",     "cbSaveRecent",   "cbAssociateFiles", "edWinAmp",
          "btnAIMPBrowse", "edFixedRowHeight", "udDefRowHeight", "cbGridKeyPress",   "shGridHint",
          "edBitmap",      "udTopPos",         "cbDisplay",      "lblGridFixedFont", "shGridFixedCellsFont",
          "OfficePager",   "paConverter",      "shTEMP4",        "Label1",           "gbTagFnCheckError",
          "rbPlMinSec",    "gbtnOutConv",      "lblAutosized"}) {
        EXPECT_NE(w.findChild<QObject *>(QString::fromLatin1(name)), nullptr) << name;
    }
    EXPECT_EQ(w.swatches().size(), 22);
    EXPECT_EQ(w.cbMenuStyle->count(), 12);
    EXPECT_EQ(w.cbMenuStyle->currentText(), QStringLiteral("Graphite"));
    EXPECT_EQ(w.cbAtTheStart->currentText(), QStringLiteral("Open last catalog"));
    EXPECT_EQ(w.cbGridMouseClick->currentIndex(), 5);
    EXPECT_EQ(w.cbGridKeyPress->itemText(7), QStringLiteral("Play File with AIMP"));
    EXPECT_EQ(w.cbGridKeyPress->itemText(8), QStringLiteral("Do nothing"));
    EXPECT_EQ(w.cbLook->currentText(), QStringLiteral("XP"));
    EXPECT_FALSE(w.cbSysTray->isChecked());
    EXPECT_FALSE(w.cbAutoCheckUpdates->isChecked());
    EXPECT_TRUE(w.cbSaveRecent->isChecked());
    EXPECT_EQ(w.shGridHint->brushColor(), TColors::clInfoBk);
    EXPECT_EQ(w.lblGridFixedFont->text(), QStringLiteral("Tahoma, 8 pt"));
    EXPECT_TRUE(w.lblGridFixedFont->font().bold());
    EXPECT_TRUE(w.rbPlHrsMinSec->isChecked());
    EXPECT_FALSE(w.edConvertOutputPath->isEnabled());
    EXPECT_EQ(w.gbTEHighlighting->title(), QStringLiteral(" Colors "));
    EXPECT_GE(w.width(), 538);
    EXPECT_GE(w.height(), 442);
}

TEST_F(OptionsWindowTest, PageListSwitchesPagesOnlyWhileShown)
{
    EXPECT_EQ(w.titleMarkup(), QStringLiteral("<P align=\"center\">General Preferences</P>"));
    // The list itself accepts the new row while hidden; only the page and the title stay behind.
    w.ListView->setCurrentRow(2);
    EXPECT_EQ(w.pages->currentWidget(), w.grbGeneral) << "hidden: neither page nor title change";
    EXPECT_EQ(w.titleMarkup(), QStringLiteral("<P align=\"center\">General Preferences</P>"));

    w.show();
    w.ListView->setCurrentRow(1);
    EXPECT_EQ(w.pages->currentWidget(), w.grbGrids);
    EXPECT_EQ(w.titleMarkup(), QStringLiteral("<P align=\"center\">String Grids Options</P>"));
    w.ListView->setCurrentRow(3);
    EXPECT_EQ(w.pages->currentWidget(), w.grbFont);
    EXPECT_EQ(w.titleMarkup(), QStringLiteral("<P align=\"center\">Fonts</P>"));

    // The tab is chosen while the Fonts page is still up, so the title for row 4 must pick up the
    // tab already current: index 2 gives "Internal Player". Changing to index 3 with the Services
    // page open must then update the title without any row change.
    w.OfficePager->setCurrentIndex(2);
    w.ListView->setCurrentRow(4);
    EXPECT_EQ(w.pages->currentWidget(), w.grbServices);
    EXPECT_EQ(w.titleMarkup(), QStringLiteral("<P align=\"center\">Services - Internal Player</P>"));
    w.OfficePager->setCurrentIndex(3);
    EXPECT_EQ(w.titleMarkup(), QStringLiteral("<P align=\"center\">Services - Wavelume</P>"));

    w.btnClose->click();
    EXPECT_FALSE(w.isVisible());
    // Unlike a row change, this call resets the row and the title while the window is hidden.
    w.prepareFirstPage();
    EXPECT_EQ(w.ListView->currentRow(), 0);
    EXPECT_EQ(w.titleMarkup(), QStringLiteral("<P align=\"center\">General Preferences</P>"));
}

TEST_F(OptionsWindowTest, PageCaptionsCannotBeEdited)
{
    // The triggers stop editing started by the user's clicks and keys; the missing item flag also
    // stops editing started from code.
    EXPECT_EQ(w.ListView->editTriggers(), QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < w.ListView->count(); ++i)
        EXPECT_FALSE(w.ListView->item(i)->flags() & Qt::ItemIsEditable);
}

TEST_F(OptionsWindowTest, LanguageListsAreWrittenTheMomentTheUserChangesThem)
{
    struct Case {
        QComboBox *list;
        const char *section;
        const char *name;
        int index;
    };
    // The index is what gets stored, as decimal text: choosing entry 7 of cbGridMouseClick must
    // leave "7" under Grids, DblClick.
    const Case cases[] = {
        {w.cbAtTheStart, "General", "OnStartup", 2},
        {w.cbGridMouseClick, "Grids", "DblClick", 7},
        {w.cbGridKeyPress, "Grids", "EnterKeyPress", 8},
        {w.cbScrollBars, "Grids", "ScrollBars", 3},
        {w.cbHomeEndKeyNav, "Grids", "HomeEndKey", 0},
        {w.cbScrollHints, "Grids", "ScrollHints", 2},
        {w.cbLook, "Grids", "Look", 1},
        {w.cbCells, "Colors", "BitmapCells", 0},
        {w.cbDisplay, "Colors", "BitmapDisplay", 0},
    };
    for (const Case &c : cases) {
        choose(c.list, c.index);
        // Read as text with an empty default, so a key that was never written differs from a
        // stored "0", which three of the cases expect.
        EXPECT_EQ(SettingsIni->ReadString(QString::fromLatin1(c.section), QString::fromLatin1(c.name), QString()),
                  QString::number(c.index))
            << c.name;
    }
    // Program code setting an index writes nothing.
    w.cbLook->setCurrentIndex(3);
    // Look still holds the 1 chosen in the loop, not 3. The default of -1 keeps a missing key from
    // passing as either.
    EXPECT_EQ(SettingsIni->ReadInteger(QStringLiteral("Grids"), QStringLiteral("Look"), -1), 1);
}

TEST_F(OptionsWindowTest, AssociationBoxActsOnlyWhileTheWindowIsShown)
{
    // The replacement runner does nothing, so registering here starts no desktop tools. It is
    // global, hence the reset at the end of the test.
    SetAssociationToolRunner([](const QString &, const QStringList &) {});
    // Clearing before checking makes sure the box really changes whatever its starting state,
    // since Qt emits no toggled signal when the state stays the same.
    w.cbAssociateFiles->setChecked(false);
    w.cbAssociateFiles->setChecked(true);
    EXPECT_FALSE(TRegistry().KeyExists(QStringLiteral("\\Software\\Classes\\.qv")));

    w.show();
    w.cbAssociateFiles->setChecked(false);
    w.cbAssociateFiles->setChecked(true);
    EXPECT_TRUE(TRegistry().KeyExists(QStringLiteral("\\Software\\Classes\\Quavrel\\Shell\\Open\\Command")));
    w.cbAssociateFiles->setChecked(false);
    EXPECT_FALSE(TRegistry().KeyExists(QStringLiteral("\\Software\\Classes\\.qv")));
    SetAssociationToolRunner({});
}

TEST_F(OptionsWindowTest, HighlightingBoxesGreyTheirSwatchesAndFollowTheToolWindows)
{
    // Nothing passes this window to w; the two are tied only by the object names, which must match
    // those the Options window looks for.
    QMainWindow tagEdit;
    tagEdit.setObjectName(QStringLiteral("frmTagEdit"));
    auto *mark = new QAction(&tagEdit);
    mark->setObjectName(QStringLiteral("mColorHighlight"));
    mark->setCheckable(true);
    mark->setChecked(true);

    w.chTEHighLighting->setChecked(false);
    EXPECT_FALSE(mark->isChecked());
    EXPECT_FALSE(w.lblTEID3v1->isEnabled());
    EXPECT_FALSE(w.Label1->isEnabled());
    EXPECT_FALSE(w.shTENoTagsNotFound->isEnabled());
    // Besides being disabled, the swatch changes its outline colour, and checking the box must
    // bring black back.
    EXPECT_EQ(w.shTEID3v2->penColor(), TColors::clInactiveCaptionText);
    w.chTEHighLighting->setChecked(true);
    EXPECT_TRUE(mark->isChecked());
    EXPECT_EQ(w.shTEID3v2->penColor(), TColors::clBlack);

    // The tool window's mark cleared there: showing Options shows the box clear.
    mark->setChecked(false);
    // The link runs both ways at different moments: toggling the box sets the mark at once, while
    // the mark is read back when the window is shown.
    w.show();
    EXPECT_FALSE(w.chTEHighLighting->isChecked());
    EXPECT_FALSE(w.shTEApe->isEnabled());

    w.chTagFnColorHighlighting->setChecked(false);
    EXPECT_FALSE(w.shTagFnSuccess->isEnabled());
    EXPECT_FALSE(w.gbTagFnCheckError->isEnabled());
}

TEST_F(OptionsWindowTest, SaveRecentShowsOrHidesTheRecentMenu)
{
    QMainWindow main;
    main.setObjectName(QStringLiteral("frmMain"));
    auto *recent = new QAction(&main);
    recent->setObjectName(QStringLiteral("mRecent"));
    auto *open = new QToolButton(&main);
    open->setObjectName(QStringLiteral("tbOpen"));
    // The box starts checked, so this is a real change and the toggle fires.
    w.cbSaveRecent->setChecked(false);
    EXPECT_FALSE(recent->isVisible());
    EXPECT_NE(open->popupMode(), QToolButton::MenuButtonPopup);
    w.cbSaveRecent->setChecked(true);
    EXPECT_TRUE(recent->isVisible());
    EXPECT_EQ(open->popupMode(), QToolButton::MenuButtonPopup);
}

TEST_F(OptionsWindowTest, BrowseButtonsAndTheConverterFolder)
{
    w.edWinAmp->setText(QStringLiteral("/typed/player"));
    // An empty answer acts as a cancelled dialog, and the typed path must survive it.
    dialogs.expectFiles({});
    w.btnWinAmpBrowse->click();
    EXPECT_EQ(w.edWinAmp->text(), QStringLiteral("/typed/player"));
    dialogs.expectFiles({QStringLiteral("/usr/bin/audacious")});
    w.btnWinAmpBrowse->click();
    EXPECT_EQ(w.edWinAmp->text(), QStringLiteral("/usr/bin/audacious"));
    // Stops the test before an entry is read from a list of the wrong size. The first request
    // shows that browsing starts from the text already in the field.
    ASSERT_EQ(dialogs.fileRequests().size(), 2);
    EXPECT_EQ(dialogs.fileRequests()[0].directory, QStringLiteral("/typed/player"));

    // The output path starts disabled; clearing this box is what enables both the field and its
    // browse button.
    w.cbOutputSameAsSource->setChecked(false);
    EXPECT_TRUE(w.edConvertOutputPath->isEnabled());
    EXPECT_TRUE(w.gbtnOutConv->isEnabled());
    dialogs.expectFiles({QStringLiteral("/music/out")});
    w.gbtnOutConv->click();
    EXPECT_EQ(w.edConvertOutputPath->text(), QStringLiteral("/music/out"));
}

TEST_F(OptionsWindowTest, SwatchesAndSampleFontsOpenTheirDialogs)
{
    dialogs.expectColor(QColor(0x12, 0x34, 0x56));
    Q_EMIT w.shGridLine->mouseUp(w.shGridLine);
    EXPECT_EQ(w.shGridLine->brushColor(), TColors::rgb(0x12, 0x34, 0x56));
    // A refused colour dialog must leave the colour from the previous choice in place.
    dialogs.expectColor(QColor(), false);
    Q_EMIT w.shGridLine->mouseUp(w.shGridLine);
    EXPECT_EQ(w.shGridLine->brushColor(), TColors::rgb(0x12, 0x34, 0x56));

    dialogs.expectFont(QFont(QStringLiteral("Arial"), 10));
    w.lblAcColFontClick(w.lblGridCellsFont);
    EXPECT_EQ(w.lblGridCellsFont->text(), QStringLiteral("Arial, 10 pt"));
}

} // namespace

namespace {

TEST_F(OptionsWindowTest, SwitchingTheLanguageKeepsEveryStoredChoice)
{
    QTemporaryDir langs;
    testsupport::writeAll(langs.filePath(QStringLiteral("Deutsch.lng")), "[Options]\n1=Optionen\n67=Keine\n");
    SetLanguagesFolderOverride(langs.path());
    // LanguageNames is global, so the old list is kept for the end of the test. Klingon is listed
    // without a file in the folder, which sets up the failing switch below.
    const QStringList savedNames = LanguageNames;
    LanguageNames = {QStringLiteral("Deutsch"), QStringLiteral("Klingon")};
    w.cbLanguages->clear();
    w.cbLanguages->addItems(LanguageNames);
    // Written straight to the ini, without touching the lists. After the switch they must show
    // these values: cbGridMouseClick, for example, goes from its default 5 to 8, and entry 1 of
    // cbScrollBars reads "Keine" from text 67.
    SettingsIni->WriteInteger(QStringLiteral("Grids"), QStringLiteral("ScrollBars"), 1);
    SettingsIni->WriteInteger(QStringLiteral("Grids"), QStringLiteral("DblClick"), 8);

    choose(w.cbLanguages, 0);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Optionen"));
    EXPECT_EQ(w.cbScrollBars->currentText(), QStringLiteral("Keine"));
    EXPECT_EQ(w.cbScrollBars->currentIndex(), 1);
    EXPECT_EQ(w.cbGridMouseClick->currentIndex(), 8);

    dialogs.expectMessage(QStringLiteral("Language file not found:\n"), Dialogs::Ok);
    choose(w.cbLanguages, 1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Optionen")) << "the texts stay as they were";

    // The Language menu's item chooses in the list (letter case aside) and switches.
    frmOptions = &w;
    QAction item;
    item.setData(QStringLiteral("DEUTSCH"));
    // Moves the title away from "Optionen" first; otherwise the check after the menu choice would
    // pass even if nothing had switched.
    LoadLanguageFile(QStringLiteral("0"));
    w.applyLanguageTexts();
    ASSERT_NE(w.windowTitle(), QStringLiteral("Optionen"));
    ChooseLanguageFromMenu(&item);
    EXPECT_EQ(w.cbLanguages->currentIndex(), 0);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Optionen"));
    // w dies with this test, so the global pointer must not keep its address.
    frmOptions = nullptr;

    LoadLanguageFile(QStringLiteral("0"));
    SetLanguagesFolderOverride(QString());
    LanguageNames = savedNames;
}

} // namespace
