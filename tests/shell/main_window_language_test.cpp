// The main window's texts with the real window: every table row against its component, the rules
// beside the tables, and the language switch from the Options window and the Language menu.

#include "language/language_blocks.h"
#include "language/language_ini.h"
#include "language/language_menu.h"
#include "language/program_folder.h"
#include "platform/one_line_label.h"
#include "platform/shown_text.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "player/playlist_editor.h"
#include "settings/language_menu_choice.h"
#include "settings/options_window.h"
#include "settings/settings_ini.h"
#include "settings/settings_loader.h"
#include "document/catalog_hooks.h"
#include "shell/main_window.h"
#include "shell/main_window_language.h"
#include "platform/status_bar_panels.h"
#include "support/gtest_dialogs.h"
#include "support/peak_memory.h"
#include "views/columns_window.h"
#include "support/language_table_check.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The longest text any component of these windows holds, with its name.
std::pair<qsizetype, QString> longestText(QWidget *main)
{
    // Starts at length 0 with no name. Because the comparison below is strict, a tie keeps the
    // object met first, and windows with no text at all would give back an empty name.
    std::pair<qsizetype, QString> longest {0, QString()};
    const auto take = [&](const QObject *o, const QString &text) {
        if (text.size() > longest.first)
            longest = {text.size(), o->objectName()};
    };
    // frmOptions is read from the global, so the fixture must have created the Options window
    // before this runs. findChildren goes down through the whole tree, and it asks for QObject
    // because actions are not widgets.
    for (QWidget *top : {main, static_cast<QWidget *>(frmOptions)}) {
        take(top, top->windowTitle());
        for (const QObject *o : top->findChildren<QObject *>()) {
            // These casts are not alternatives. A button is also a widget, so both its caption and
            // its tooltip are measured.
            if (auto *b = qobject_cast<const QAbstractButton *>(o))
                take(o, b->text());
            if (auto *l = qobject_cast<const QLabel *>(o))
                take(o, l->text());
            if (auto *g = qobject_cast<const QGroupBox *>(o))
                take(o, g->title());
            if (auto *a = qobject_cast<const QAction *>(o)) {
                take(o, a->text());
                take(o, a->toolTip());
            }
            if (auto *w = qobject_cast<const QWidget *>(o))
                take(o, w->toolTip());
            // Only row 0, the header, is read. A view may have no grid set, hence the second
            // condition.
            if (auto *v = qobject_cast<const StringGridView *>(o); v && v->grid())
                for (int c = 0; c < v->grid()->colCount(); ++c)
                    take(o, v->grid()->cell(c, 0));
        }
    }
    return longest;
}

// Builds the real main window and Options window for each test and starts it on the built-in
// texts. The language, the settings file and both window pointers are process-wide, so TearDown
// has to undo what SetUp and the tests changed.
class MainWindowLanguage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The home member is constructed before SetUp runs, so the settings file is created under
        // the test's own home folder.
        CreateSettingsIni();
        frmOptions = new TfrmOptions;
        window = std::make_unique<TfrmMain>();
        // ApplyLanguage receives a file but no window, so both windows exist and both globals are
        // set before the first call.
        frmMain = window.get();
        // "0" stands for no language file and brings every text back to the default in its table.
        ApplyLanguage(QStringLiteral("0"));
    }
    void TearDown() override
    {
        // Done while both windows still exist, so that the language left behind for the next test
        // is the default one.
        ApplyLanguage(QStringLiteral("0"));
        // The main window goes before the Options window whose boxes it reads, the reverse of the
        // order in SetUp. Each global is cleared after its window is gone so that it does not keep
        // pointing at freed memory.
        window.reset();
        frmMain = nullptr;
        delete frmOptions;
        frmOptions = nullptr;
        ReleaseSettingsIni();
        // listLanguages points the languages folder at this test's temporary directory, which is
        // deleted with the fixture. Without the reset the next test would still look there.
        SetLanguagesFolderOverride(QString());
    }
    // Writes a language file named after the language and returns its path, the form ApplyLanguage
    // takes. The check is an EXPECT because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name + QStringLiteral(".lng"));
        EXPECT_TRUE(testsupport::writeAll(path, bytes));
        return path;
    }
    // Reads the text a component currently has. Caption is the default property; hints have to be
    // asked for by name.
    QString text(const char *name, LangProp prop = LangProp::Caption)
    {
        QObject *o = FindLanguageTarget(window.get(), QString::fromLatin1(name));
        EXPECT_NE(o, nullptr) << name;
        return LanguageText(o, prop);
    }

    // Members are destroyed in reverse order, so the home folder and the temporary directory
    // outlive the dialogs and the window that may use them.
    testsupport::ScopedXdgHome home;
    testsupport::GtestDialogs dialogs;
    QTemporaryDir dir;
    std::unique_ptr<TfrmMain> window;
};

TEST_F(MainWindowLanguage, EveryTableReachesItsComponentsInEveryLanguage)
{
    // The toolbar has two tables behind one function: false gives the hints and true the captions,
    // so it is listed twice.
    const struct {
        const char *name;
        std::span<const LangRow> rows;
    } tables[] = {
        {"main menu", MainMenuLanguageRows()},
        {"popups", MainPopupLanguageRows()},
        {"toolbar hints", MainToolbarLanguageRows(false)},
        {"toolbar captions", MainToolbarLanguageRows(true)},
        {"toolbar popup and edit popup", MainToolbarPopupLanguageRows()},
        {"player", MainPlayerLanguageRows()},
    };
    // The check returns its complaints as a list. Comparing with an empty list makes gtest print
    // each complaint, and the name tells which table it came from.
    for (const auto &t : tables)
        EXPECT_EQ(testsupport::checkLanguageTable(window.get(), t.rows, dir.path()), QStringList()) << t.name;
}

TEST_F(MainWindowLanguage, TheColumnChooserTakesItsTextsAfterTheHeaders)
{
    // Created after SetUp has applied the defaults, with the main window as its parent.
    TfrmColumns chooser(window.get());
    EXPECT_EQ(testsupport::checkLanguageTable(&chooser, ColumnChooserLanguageRows(), dir.path()), QStringList());
    // The table check works with language files of its own, so the defaults are applied again
    // before the literal texts are compared.
    ApplyLanguage(QStringLiteral("0"));
    EXPECT_EQ(chooser.lblCaption->text(), QStringLiteral("Column editor"));
    EXPECT_EQ(chooser.btnClose->text(), QStringLiteral("Cancel"));
}

// No language call is needed here, as SetUp has just applied "0". The strings are compared
// exactly, including their spelling.
TEST_F(MainWindowLanguage, DefaultsAreThoseOfTheTablesWithNoLanguageFile)
{
    EXPECT_EQ(text("mWMPPause"), QStringLiteral("Pause"));
    EXPECT_EQ(text("mSFShowMatchCase"), QStringLiteral("Show \"Match Case\""));
    EXPECT_EQ(text("pExpOpen"), QStringLiteral("open"));
    // The spaces before and after the text are part of the default.
    EXPECT_EQ(text("lblExplorerPath"), QStringLiteral("  Address: "));
    EXPECT_EQ(window->AdvOfficePager->tabText(0), QStringLiteral("String Grid Browser"));
    EXPECT_EQ(window->AdvOfficePager->tabText(1), QStringLiteral("Catalog Explorer"));
    EXPECT_EQ(text("pRating5"), QStringLiteral("[5] Awesome"));
    EXPECT_EQ(text("pPlRating0"), QStringLiteral("No Rating"));
    EXPECT_EQ(text("imgRating5Hi", LangProp::Hint), QStringLiteral("Set Rating: [5] Awesome"));
    EXPECT_EQ(text("imgRating1", LangProp::Hint), QStringLiteral("Set Rating: [1] Bad"));
    EXPECT_EQ(text("pToolBarShowText"), QStringLiteral("Show text labels"));
    EXPECT_EQ(text("tbWMP", LangProp::Hint), QStringLiteral("Windows Media Plager management"));
    EXPECT_EQ(text("tbAIMP"), QStringLiteral("AIMP Controls"));
    EXPECT_EQ(text("pIntPlayTray"), QStringLiteral("Play"));
    // The online album-title item keeps its key but no service: it is hidden.
    EXPECT_EQ(window->mCDDatabase->text(), QStringLiteral("Get Album Titles from Online Database..."));
    // A QAction's visibility is a flag of its own, so this says something even though the window
    // is never shown.
    EXPECT_FALSE(window->mCDDatabase->isVisible());

    StringGrid *playlist = window->sgPlaylist->grid();
    EXPECT_EQ(playlist->cell(0, 0), QStringLiteral("#"));
    EXPECT_EQ(playlist->cell(1, 0), QStringLiteral("Artist - Title"));
    EXPECT_EQ(playlist->cell(2, 0), QStringLiteral("Length"));
    QStringList groups;
    // The order matters as well as the words: other code and the selection test below address a
    // group by its row.
    for (int i = 0; i < window->ListBoxGr->count(); ++i)
        groups << window->ListBoxGr->item(i)->text();
    EXPECT_EQ(groups, (QStringList {"All Files", "Artists", "Composers", "Titles", "Albums", "Years", "Genres",
                                    "Ratings", "Formats", "Folders"}));
}

TEST_F(MainWindowLanguage, OneWordServesEveryMenuThatCopiesIt)
{
    // Each key feeds several places: 76 the pause items, 77 the play items, 67 the word for five
    // stars, header 2 the playlist's title column, and player text 3 the open dialog. Keys left
    // out must fall back to their defaults.
    ApplyLanguage(file(QStringLiteral("Pause"), "[Catalog]\n76=Halt\n77=Los\n[Strings]\n67=Toll\n"
                                                "[ColumnsHeaders]\n2=Titel\n[Player]\n3=Liste oeffnen\n"));
    for (const char *name : {"mWAPause", "mWMPPause", "mAIMPPause", "mIntPause", "pwaPause", "pAIMPPause", "pWMPPause",
                             "pWAPauseTray", "pWMPPauseTray", "pIntPauseTray"})
        EXPECT_EQ(text(name), QStringLiteral("Halt")) << name;
    for (const char *name : {"pwaPlay", "pAIMPPlay", "pWMPPlay", "pWAPlayTray", "pWMPPlayTray", "pIntPlayTray"})
        EXPECT_EQ(text(name), QStringLiteral("Los")) << name;
    // The file gives only the word; the "[5] " in front is added when the text is put together.
    EXPECT_EQ(text("pRating5"), QStringLiteral("[5] Toll"));
    EXPECT_EQ(text("pPlRating5"), QStringLiteral("[5] Toll"));
    // Three parts meet here: the default "Set Rating: ", the number and the translated word.
    EXPECT_EQ(text("imgRating5Hi", LangProp::Hint), QStringLiteral("Set Rating: [5] Toll"));
    // The header is joined from two column names. Only "Title" is translated, so "Artist" stays at
    // its default and the result is mixed.
    EXPECT_EQ(window->sgPlaylist->grid()->cell(1, 0), QStringLiteral("Artist - Titel"));
    auto *editor = window->findChild<PlaylistEditor *>(QStringLiteral("playlistEditor"));
    // Fatal, because the pointer is used in the lines that follow.
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->openDialogTitle, QStringLiteral("Liste oeffnen"));
    // The file has no text for saving, so the default stands next to the translated open title.
    EXPECT_EQ(editor->saveDialogTitle, QStringLiteral("Save Playlist"));
}

TEST_F(MainWindowLanguage, TheGroupsListKeepsItsSelectionAcrossASwitch)
{
    // Row 5 is "Years", counting from "All Files" at 0, and key 5 of [Groups] is the text for that
    // same row. The selection therefore has to survive by position, since the text itself changes.
    window->ListBoxGr->setCurrentRow(5);
    ApplyLanguage(file(QStringLiteral("Groups"), "[Groups]\n5=Jahre\n"));
    EXPECT_EQ(window->ListBoxGr->currentRow(), 5);
    EXPECT_EQ(window->ListBoxGr->currentItem()->text(), QStringLiteral("Jahre"));
    // With nothing selected there is no row to keep, and the switch falls back to row 0, "All
    // Files".
    window->ListBoxGr->setCurrentRow(-1);
    ApplyLanguage(QStringLiteral("0"));
    EXPECT_EQ(window->ListBoxGr->currentRow(), 0);
}

TEST_F(MainWindowLanguage, TheCatalogDialogsTakeAFilterOnlyWhenTheFileGivesOne)
{
    // The filter lives in the global hooks and going back to the defaults does not reset it, so
    // the test keeps the old value and restores it at the end.
    const QString builtIn = catalogHooks().dialogFilter;
    // The value "not found" under key 100 counts as no filter at all, so the built-in one must
    // remain.
    ApplyLanguage(file(QStringLiteral("NoFilter"), "[Catalog]\n11=Katalog oeffnen\n100=not found\n"));
    EXPECT_EQ(catalogHooks().openDialogTitle, QStringLiteral("Katalog oeffnen"));
    EXPECT_EQ(catalogHooks().saveDialogTitle, QStringLiteral("Save Catalog"));
    EXPECT_EQ(catalogHooks().dialogFilter, builtIn);
    ApplyLanguage(file(QStringLiteral("Filter"), "[Catalog]\n100=Kataloge|*.qv|Alle|*.*\n"));
    // The file lists names and patterns alternately, separated by bars. Each pair becomes "name
    // (pattern)", the pairs are joined with ";;" as Qt expects, and "*.*" turns into "*".
    EXPECT_EQ(catalogHooks().dialogFilter, QStringLiteral("Kataloge (*.qv);;Alle (*)"));
    ApplyLanguage(QStringLiteral("0"));
    EXPECT_EQ(catalogHooks().dialogFilter, QStringLiteral("Kataloge (*.qv);;Alle (*)"))
        << "a language without a filter keeps the one it has";
    // The fixture's own return to the defaults would leave the translated filter in place for
    // later tests.
    catalogHooks().dialogFilter = builtIn;
}

TEST_F(MainWindowLanguage, StatusPanelZeroIsSizedForTheCountText)
{
    // Pixel widths depend on the font, so the test compares the panel with itself instead of with
    // a fixed width.
    const int english = window->AdvStatusBar->panelWidth(0);
    EXPECT_GT(english, 35);
    // This text has 47 characters against 22 in "Tracks in database: %d", so the panel must grow
    // by clearly more than the 50 pixels asked for.
    ApplyLanguage(file(QStringLiteral("Long"), "[Strings]\n11=Anzahl der Titel in der Datenbank insgesamt: %d\n"));
    EXPECT_GT(window->AdvStatusBar->panelWidth(0), english + 50);
}

TEST_F(MainWindowLanguage, ToolbarCaptionsAreWrittenOnlyForAnotherFile)
{
    const QString german = file(QStringLiteral("German"), "[ToolBar]\n1=Neu\n29=Winamp-Steuerung\n");
    ApplyLanguage(german);
    EXPECT_EQ(text("tbNew"), QStringLiteral("Neu"));
    // Written past the language code as a marker. Had the second call written the captions, it
    // would have been replaced by "Winamp-Steuerung".
    window->tbWinamp->setText(QStringLiteral("changed meanwhile"));
    ApplyLanguage(german);
    EXPECT_EQ(text("tbWinamp"), QStringLiteral("changed meanwhile")) << "the same file again skips the captions";
    // Another file whose New Catalog text is the same still renews every caption.
    ApplyLanguage(file(QStringLiteral("Austrian"), "[ToolBar]\n1=Neu\n"));
    // This file has no key 29, so the renewed caption is the default one and the marker is gone.
    EXPECT_EQ(text("tbWinamp"), QStringLiteral("Winamp"));
}

// The switch from the Options window's list and from the Language menu.
class LanguageSwitch : public MainWindowLanguage {
protected:
    void SetUp() override
    {
        MainWindowLanguage::SetUp();
        // The list of names is process-wide. It is saved and emptied after the base set-up so that
        // the listing holds just the files a test writes.
        savedNames = LanguageNames;
        LanguageNames.clear();
    }
    void TearDown() override
    {
        // Restored before the base class takes the windows down.
        LanguageNames = savedNames;
        MainWindowLanguage::TearDown();
    }
    // Lists the folder into the menu and the Options list as the start-up does.
    void listLanguages(const QString &current)
    {
        // Files written after this call are not in the menu or the list, so a test creates its
        // language files first.
        SetLanguagesFolderOverride(dir.path());
        // Building the menu also fills LanguageNames, which the Options list is filled from two
        // lines below. The order cannot be swapped.
        BuildLanguageMenu(window->mLanguage, current, ChooseLanguageFromMenu);
        frmOptions->cbLanguages->clear();
        frmOptions->cbLanguages->addItems(SortLanguageNames(LanguageNames));
    }
    void choose(const QString &name)
    {
        // findText gives -1 for a name that is not listed, which would leave no entry chosen. The
        // change handler is then called directly, as a user's choice would lead to it.
        frmOptions->cbLanguages->setCurrentIndex(frmOptions->cbLanguages->findText(name));
        frmOptions->cbLanguagesChange();
    }
    QStringList checkedItems()
    {
        // Gathers every checked item instead of the first, so comparing with a one-element list
        // catches both a missing check and a second one left over.
        QStringList checked;
        for (QAction *a : window->mLanguage->actions())
            if (a->isChecked())
                checked << a->text();
        return checked;
    }
    QStringList savedNames;
};

TEST_F(LanguageSwitch, TheItemCountAfterASwitchReadsTracksWithoutAText)
{
    // Each file lacks the text the other one has. After German the count must read the English
    // default, and after Dutch the play item must have lost its German text.
    file(QStringLiteral("German"), "[Catalog]\n74=Datei abspielen\n");
    file(QStringLiteral("Dutch"), "[Strings]\n11=Nummers: %d\n");
    listLanguages(QStringLiteral("English"));
    choose(QStringLiteral("German"));
    EXPECT_EQ(window->mWAPlayFile->text(), QStringLiteral("Datei abspielen"));
    EXPECT_EQ(window->mIntPlayFile->text(), QStringLiteral("Datei abspielen"));
    EXPECT_EQ(window->AdvStatusBar->panelText(0), QStringLiteral("Tracks in database: 0"));
    choose(QStringLiteral("Dutch"));
    EXPECT_EQ(window->AdvStatusBar->panelText(0), QStringLiteral("Nummers: 0"));
    EXPECT_EQ(window->mWAPlayFile->text(), QStringLiteral("Play File")) << "no text of the language before";
}

TEST_F(LanguageSwitch, EveryLanguageBeyondTheSlotsSharesTheOneCheck)
{
    // Writes L00 to L17. The number is padded to two digits so that sorting by name keeps the
    // numeric order, and key 1 holds the number itself, so the File menu's title shows which file
    // was applied.
    for (int i = 0; i < 18; ++i)
        file(QStringLiteral("L%1").arg(i, 2, 10, QChar(u'0')), "[Catalog]\n1=" + QByteArray::number(i) + "\n");
    listLanguages(QStringLiteral("L00"));
    EXPECT_EQ(checkedItems(), QStringList {"L00"});
    choose(QStringLiteral("L17"));
    EXPECT_EQ(window->mFile->title(), QStringLiteral("17"));
    EXPECT_EQ(checkedItems(), QStringList {"L17"});
    choose(QStringLiteral("L03"));
    EXPECT_EQ(checkedItems(), QStringList {"L03"});
    // From the menu: the appended item applies its language and takes the check.
    FindLanguageMenuItem(window->mLanguage, QStringLiteral("L16"))->trigger();
    EXPECT_EQ(window->mFile->title(), QStringLiteral("16"));
    EXPECT_EQ(checkedItems(), QStringList {"L16"});
}

TEST_F(LanguageSwitch, TheUsersOwnLanguagesShowBesideTheProgramsAndWinOnTheSameName)
{
    file(QStringLiteral("German"), "[Catalog]\n1=Datei\n");
    file(QStringLiteral("Dutch"), "[Catalog]\n1=Bestand\n");
    // The user's own folder lies below the data home that the fixture's home object provides.
    const QString mine = home.dataHome() + QStringLiteral("/Quavrel/Languages/");
    ASSERT_TRUE(QDir().mkpath(mine));
    ASSERT_TRUE(testsupport::writeAll(mine + QStringLiteral("Esperanto.lng"), "[Catalog]\n1=Dosiero\n"));
    ASSERT_TRUE(testsupport::writeAll(mine + QStringLiteral("German.lng"), "[Catalog]\n1=Meine Datei\n"));
    listLanguages(QStringLiteral("English"));
    // Four files but three languages: German exists in both folders and is listed once.
    EXPECT_EQ(frmOptions->cbLanguages->count(), 3);
    QStringList shown;
    // The menu can also hold hidden actions, so only the visible ones are compared.
    for (QAction *a : window->mLanguage->actions())
        if (a->isVisible())
            shown << a->text();
    EXPECT_EQ(shown, (QStringList {"Dutch", "Esperanto", "German"}));

    FindLanguageMenuItem(window->mLanguage, QStringLiteral("Esperanto"))->trigger();
    EXPECT_EQ(window->mFile->title(), QStringLiteral("Dosiero"));
    EXPECT_EQ(checkedItems(), QStringList {"Esperanto"});
    choose(QStringLiteral("German"));
    // The user's German file is the one loaded, not the program's "Datei".
    EXPECT_EQ(window->mFile->title(), QStringLiteral("Meine Datei"));
    choose(QStringLiteral("Dutch"));
    EXPECT_EQ(window->mFile->title(), QStringLiteral("Bestand"));
}

TEST_F(LanguageSwitch, AStoredNameInOtherLetterCaseLoadsTheListedFile)
{
    file(QStringLiteral("German"), "[Catalog]\n1=Datei\n");
    listLanguages(QStringLiteral("german"));
    // Kept so that the second load below starts from the same list of names as the first.
    const QStringList listed = LanguageNames;
    SettingsIni->WriteString(QStringLiteral("General"), QStringLiteral("Language"), QStringLiteral("german"));
    LoadAllSettings();
    EXPECT_EQ(frmOptions->cbLanguages->currentText(), QStringLiteral("German"));
    EXPECT_EQ(window->mFile->title(), QStringLiteral("Datei"));

    // A stored name that no listed language has: the English defaults, no entry chosen.
    LanguageNames = listed;
    // "Germanic" begins with a listed name, so this also shows that whole names are compared and
    // not their beginnings.
    SettingsIni->WriteString(QStringLiteral("General"), QStringLiteral("Language"), QStringLiteral("Germanic"));
    LoadAllSettings();
    EXPECT_EQ(frmOptions->cbLanguages->currentIndex(), -1);
    EXPECT_EQ(window->mFile->title(), QStringLiteral("File"));
}

} // namespace

// A language file whose texts are millions of characters long: every component of the main window
// and the Options window, the grids' header cells among them, is handed at most what a line shows,
// and applying it costs a few times the file.
TEST_F(MainWindowLanguage, LongTextsAreHandedAtMostALine)
{
    // 13 characters times 160,000 make 2,080,000. The text is used twice, so the file is a little
    // over 4 MB.
    const QByteArray text = QByteArray("Open Catalog ").repeated(160'000); // 2 M characters
    const QByteArray bytes = "[ColumnsHeaders]\n2=" + text + "\n[Catalog]\n11=" + text + "\n";
    const QString path = file(QStringLiteral("Long"), bytes);
    const qint64 grown = testsupport::peakMemoryGrowth([&] { ApplyLanguage(path); });
    const auto [size, name] = longestText(window.get());
    // The texts arrived, cut: a component's text is one of them, or two joined with a few more
    // characters (the playlist's header "Artist - Title").
    EXPECT_GT(size, LongestShownLine);
    // Allows two cut texts, each a line plus one character for the mark, and 16 characters for
    // whatever joins them.
    EXPECT_LE(size, 2 * (LongestShownLine + 1) + 16) << name.toStdString();
    // A negative growth means that no measurement was available, and the bound is then skipped.
    // Otherwise the limit is ten times the file, about 42 MB here.
    if (grown >= 0) {
        EXPECT_LE(grown, 10 * bytes.size());
    }
}

// The title line of the player shows the start of a long title, ending in the mark, never cut
// inside a surrogate pair, within its width.
TEST_F(MainWindowLanguage, PlayerTitleLineShowsWhatItsWidthHolds)
{
    auto *title = qobject_cast<OneLineLabel *>(window->lblTitle);
    // The member is declared with a more general type, and shownText needs the cast to succeed.
    ASSERT_NE(title, nullptr);
    // A fixed width keeps the result independent of the window's layout.
    title->resize(240, title->height());
    // This character takes two UTF-16 units, so the text is 200,000 units long and a cut at an odd
    // position would split a pair.
    title->setText(QString::fromUtf16(u"\U0001F3B5").repeated(100'000));
    const QString shown = title->shownText();
    // U+2026 is the ellipsis. It must be there before the checks below take it off with
    // chopped(1).
    ASSERT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_FALSE(shown.chopped(1).isEmpty());
    // The last unit before the mark must not be the first half of a pair whose second half was cut
    // away.
    EXPECT_FALSE(shown.chopped(1).back().isHighSurrogate());
    EXPECT_LE(title->fontMetrics().horizontalAdvance(shown), title->contentsRect().width());
}
