// A language switch through the program's real windows, created as at start-up, with real language
// files in the languages folder: the shipped English file and a translation made from every key.
// What a switch keeps (the catalog's selection, the search footers' looks), what it reaches (the
// duplicate finder's footer item, dialog filters without "|"), that object names are unique in every
// window, that a key runs one command wherever the focus is, and that the shipped English file gives
// exactly the texts of no file at all.

#include "block_test_support.h"

#include "catalog/job_runner.h"
#include "catalog/refresh_window.h"
#include "language/catalog_tool_texts.h"
#include "language/column_header_texts.h"
#include "language/language_blocks.h"
#include "language/language_ini.h"
#include "language/language_menu.h"
#include "language/name_tool_texts.h"
#include "language/options_texts.h"
#include "language/program_folder.h"
#include "language/small_dialog_texts.h"
#include "language/tag_editor_texts.h"
#include "platform/dialog_filter.h"
#include "platform/grid_search_footer.h"
#include "platform/program_window.h"
#include "platform/status_bar_panels.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "settings/file_association.h"
#include "settings/options_window.h"
#include "settings/settings_ini.h"
#include "settings/settings_loader.h"
#include "document/catalog_document.h"
#include "document/catalog_hooks.h"
#include "document/catalog_state.h"
#include "nametools/filename_to_tag_window.h"
#include "shell/drop_files.h"
#include "shell/main_window.h"
#include "shell/main_window_language.h"
#include "shell/search_footer_commands.h"
#include "shell/selection_statistics.h"
#include "shell/splash_window.h"
#include "shell/window_factory.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"
#include "tageditor/editor_pictures.h"
#include "tageditor/tag_editor_window.h"
#include "views/duplicate_finder_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QShortcut>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>

using namespace blocktest;

namespace {

QString shippedEnglish()
{
    return QString::fromLocal8Bit(qgetenv("QUAVREL_SOURCE_DIR")) + QStringLiteral("/src/app/Languages/English.lng");
}

// While it lives, a timer keeps closing every modal window as soon as it shows: the main window's
// first show in this fresh profile opens the New Catalog window modally at a moment of its own.
class ModalCloser {
public:
    ModalCloser()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                modal->reject();
        });
        m_timer.start();
    }
    void stop() { m_timer.stop(); }

private:
    QTimer m_timer;
};

// The program as it starts with a languages folder that holds the shipped English file and a
// German translation with a text of its own for every key.
class SwitchProgram : public ::testing::Test {
protected:
    static inline std::unique_ptr<testsupport::ScopedXdgHome> home;
    static inline std::unique_ptr<testsupport::GtestDialogs> dialogs;
    static inline std::unique_ptr<QTemporaryDir> languages;
    static inline TextMap german;

    static void SetUpTestSuite()
    {
        home = std::make_unique<testsupport::ScopedXdgHome>();
        dialogs = std::make_unique<testsupport::GtestDialogs>();
        languages = std::make_unique<QTemporaryDir>();
        QFile::copy(shippedEnglish(), languages->filePath(QStringLiteral("English.lng")));
        german = MakeTexts(QStringLiteral("de"));
        // Words of the language where the screenshot shows them.
        const std::tuple<const char *, int, const char *> words[] = {
            {"searchfooter", 1, "Weiter"},    {"searchfooter", 2, "Zurück"},    {"searchfooter", 3, "Markieren"},
            {"searchfooter", 8, "Schließen"}, {"tagseditor", 101, "Von ID3v2"}, {"tagseditor", 102, "Nach ID3v2"},
            {"tagseditor", 103, "Speichern"}, {"tagseditor", 104, "Schließen"}, {"tagseditor", 1, "Tag-Editor"}};
        for (const auto &[section, key, text] : words)
            german.insert({QString::fromLatin1(section), key}, QString::fromUtf8(text));
        // Filters without "|": the whole text is the filter.
        german.insert({QStringLiteral("catalog"), 100}, QStringLiteral("Katalogdateien"));
        german.insert({QStringLiteral("tagseditor"), 131}, QStringLiteral("Liedtexte"));
        WriteLanguage(*languages, QStringLiteral("German"), german);
        SetLanguagesFolderOverride(languages->path());
        SetAssociationToolRunner([](const QString &, const QStringList &) {});
        TfrmSplashScr::fadeStepMs = 0;
        CreateSettingsIni();
        CreateProgramWindows();
        // A first run opens Create New Catalog a moment after the main window's first show: that is
        // done here, the window closed as it shows, not in whichever test lets the events through next.
        {
            const ModalCloser closer;
            frmMain->show();
            ASSERT_TRUE(testsupport::waitFor([] { return frmMain->afterShowRuns() > 0; }));
            QCoreApplication::processEvents();
            frmMain->hide();
        }
    }
    static void TearDownTestSuite()
    {
        DestroyProgramWindows();
        ReleaseSettingsIni();
        SetAssociationToolRunner({});
        SetLanguagesFolderOverride(QString());
        languages.reset();
        dialogs.reset();
        home.reset();
    }
    void TearDown() override { choose(QStringLiteral("English")); }

    // A switch as the user makes it: the language's item of the Language menu.
    static void choose(const QString &name)
    {
        QAction *item = FindLanguageMenuItem(frmMain->mLanguage, name);
        ASSERT_NE(item, nullptr) << qPrintable(name);
        item->trigger();
        ASSERT_EQ(frmOptions->cbLanguages->currentText(), name);
    }
    static QString de(const char *section, int key)
    {
        return german.value({QString::fromLatin1(section).toLower(), key});
    }
};

// The components of window: its widgets and menu items, not those of the windows it holds (a dialog
// made with it as parent); a menu and the item that opens it are one component.
QHash<QString, int> componentNames(QWidget *window)
{
    QHash<QString, int> count;
    ++count[window->objectName()];
    std::function<void(QObject *)> walk = [&](QObject *parent) {
        for (QObject *o : parent->children()) {
            if (IsOtherWindow(o))
                continue;
            auto *action = qobject_cast<QAction *>(o);
            const bool component = qobject_cast<QWidget *>(o) || (action && !action->menu());
            if (component && !o->objectName().isEmpty() && !o->objectName().startsWith(QLatin1String("qt_")))
                ++count[o->objectName()];
            walk(o);
        }
    };
    walk(window);
    return count;
}

// Every grid of every window makes its search footer; afterwards no two components of one window
// share a name, so a component found by its name is always the one meant.
TEST_F(SwitchProgram, ObjectNamesAreUniqueInEveryWindow)
{
    for (QWidget *window : ProgramWindowList())
        for (StringGridView *grid : window->findChildren<StringGridView *>())
            grid->searchFooter();
    choose(QStringLiteral("German"));
    for (QWidget *window : ProgramWindowList()) {
        const QHash<QString, int> count = componentNames(window);
        QStringList shared;
        for (auto it = count.cbegin(); it != count.cend(); ++it)
            if (it.value() > 1)
                shared << QStringLiteral("%1 (%2 times)").arg(it.key()).arg(it.value());
        shared.sort();
        EXPECT_EQ(shared.join(QStringLiteral(", ")).toStdString(), "") << qPrintable(window->objectName());
    }
}

// Every name the language tables address is one component of its window, and the lookup finds it.
TEST_F(SwitchProgram, EveryNameTheTablesAddressIsOneComponent)
{
    for (QWidget *window : ProgramWindowList())
        for (StringGridView *grid : window->findChildren<StringGridView *>())
            grid->searchFooter();
    struct Table {
        const char *window;
        std::span<const LangRow> rows;
    };
    QList<Table> tables = {
        {"frmMain", MainMenuLanguageRows()},         {"frmMain", MainPopupLanguageRows()},
        {"frmMain", MainToolbarLanguageRows(false)}, {"frmMain", MainToolbarLanguageRows(true)},
        {"frmMain", MainToolbarPopupLanguageRows()}, {"frmMain", MainPlayerLanguageRows()},
        {"frmOptions", OptionsTextRows()},           {"frmColumns", ColumnChooserRows()},
    };
    for (const LanguageTableBlock *b : {&FindTexts(),
                                        &RefreshTexts(),
                                        &ImportPlaylistTexts(),
                                        &ExportTexts(),
                                        &AddItemsTexts(),
                                        &AutoUpdateTexts(),
                                        &NewCatalogTexts(),
                                        &ProgressTexts(),
                                        &ColorHighlightingTexts(),
                                        &CopyMoveTexts(),
                                        &JumpToTimeTexts(),
                                        &ReplaceListTexts(),
                                        &AddCharactersTexts(),
                                        &DeleteCharactersTexts(),
                                        &TrimSpacesTexts(),
                                        &TrackNumberingTexts(),
                                        &AboutTexts(),
                                        &FileNameToTagTexts(),
                                        &TagToFileNameTexts(),
                                        &TagEditorTexts(),
                                        &DuplicateFinderTexts()})
        tables.append({b->window, b->rows});
    QStringList faults;
    for (const Table &t : tables) {
        QWidget *window = FindProgramWindow(QString::fromLatin1(t.window));
        ASSERT_NE(window, nullptr) << t.window;
        const QHash<QString, int> count = componentNames(window);
        for (const LangRow &row : t.rows)
            for (const char *name : {row.target, row.isCopy() ? row.source : nullptr}) {
                if (!name)
                    continue;
                const QString n = QString::fromLatin1(name);
                if (count.value(n) != 1 || !FindLanguageTarget(window, n))
                    faults << QStringLiteral("%1/%2: %3 components")
                                  .arg(QString::fromLatin1(t.window), n)
                                  .arg(count.value(n));
            }
    }
    faults.removeDuplicates();
    EXPECT_EQ(Lines(faults), "");
}

// The tag editor's Close button and the close buttons of its open search footers keep their own
// looks across a switch: the button its caption, each footer's button its icon and its hint.
TEST_F(SwitchProgram, TheTagEditorsFooterKeepsItsCloseButtonAcrossASwitch)
{
    TfrmTagEdit *editor = frmTagEdit;
    ASSERT_NE(editor, nullptr);
    editor->show();
    for (StringGridView *grid : {editor->sgid3v1, editor->sg}) {
        grid->setFocus();
        editor->mFind->setChecked(true);
        ShowSearchFooter(grid, true);
    }
    for (const QString &language : {QStringLiteral("German"), QStringLiteral("English")}) {
        choose(language);
        const bool isGerman = language == QLatin1String("German");
        EXPECT_EQ(editor->btnClose->text(), isGerman ? de("TagsEditor", 104) : QStringLiteral("Close"));
        for (StringGridView *grid : {editor->sgid3v1, editor->sg}) {
            GridSearchFooter *footer = grid->existingSearchFooter();
            ASSERT_NE(footer, nullptr);
            EXPECT_TRUE(footer->isShown());
            EXPECT_EQ(footer->btnClose->text(), QString()) << qPrintable(grid->objectName());
            EXPECT_EQ(footer->btnClose->toolTip(), isGerman ? de("SearchFooter", 8) : QStringLiteral("Close"));
            EXPECT_EQ(footer->btnFindNext->text(), isGerman ? de("SearchFooter", 1) : QStringLiteral("Find next"));
        }
    }
    for (StringGridView *grid : {editor->sgid3v1, editor->sg})
        ShowSearchFooter(grid, false);
    editor->hide();
}

// A shortcut of one of a window's commands: the command's name, its key, where it works (Qt's
// context) and the widget that holds it (the menu bar for the items of the main menu).
struct CommandShortcut {
    QObject *command;
    QString name;
    QKeySequence key;
    Qt::ShortcutContext context;
    QWidget *holder;
};

// The shortcuts of window's commands: those of the actions its widgets and its menu bar hold, with
// the items of their menus (a popup menu's items work only while it is open, or where a widget holds
// them), and those of its QShortcut objects; a window it holds has its own.
QList<CommandShortcut> CommandShortcuts(QWidget *window)
{
    QList<CommandShortcut> shortcuts;
    QSet<QPair<QAction *, QWidget *>> seen;
    std::function<void(const QList<QAction *> &, QWidget *)> collect = [&](const QList<QAction *> &actions,
                                                                           QWidget *holder) {
        for (QAction *a : actions) {
            if (seen.contains({a, holder}))
                continue;
            seen.insert({a, holder});
            if (a->menu())
                collect(a->menu()->actions(), holder);
            for (const QKeySequence &key : a->shortcuts())
                shortcuts.append({a, a->objectName(), key, a->shortcutContext(), holder});
        }
    };
    std::function<void(QWidget *)> walk = [&](QWidget *w) {
        if (!qobject_cast<QMenu *>(w))
            collect(w->actions(), w);
        for (QObject *o : w->children()) {
            if (auto *child = qobject_cast<QWidget *>(o); child && !IsOtherWindow(child))
                walk(child);
            if (auto *shortcut = qobject_cast<QShortcut *>(o))
                for (const QKeySequence &key : shortcut->keys())
                    shortcuts.append(
                        {shortcut, QStringLiteral("shortcut of ") + w->objectName(), key, shortcut->context(), w});
        }
    };
    walk(window);
    return shortcuts;
}

// The Tag to File Name window has one Search Footer item, and its Ctrl+F opens the footer of the
// grid in use. No window has two commands on one window-wide shortcut (Qt triggers neither).
TEST_F(SwitchProgram, OneShortcutOneCommandInEveryWindow)
{
    QWidget *renamer = FindProgramWindow(QStringLiteral("frmTagFName"));
    ASSERT_NE(renamer, nullptr);
    const QList<QAction *> footerItems = renamer->findChildren<QAction *>(QStringLiteral("mFind"));
    ASSERT_EQ(footerItems.size(), 1);
    EXPECT_EQ(footerItems.first()->text(), frmMain->mSearchFooter->text());

    for (QWidget *window : ProgramWindowList()) {
        QHash<QString, QHash<QObject *, QString>> byKey;
        for (const CommandShortcut &s : CommandShortcuts(window))
            if (s.context == Qt::WindowShortcut || s.context == Qt::ApplicationShortcut)
                byKey[s.key.toString()].insert(s.command, s.name);
        for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
            EXPECT_EQ(it.value().size(), 1) << qPrintable(window->objectName()) << " " << qPrintable(it.key()) << ": "
                                            << qPrintable(it.value().values().join(QStringLiteral(", ")));
    }

    // The shortcut itself, in the shown window.
    renamer->show();
    QApplication::setActiveWindow(renamer);
    ASSERT_TRUE(QTest::qWaitForWindowActive(renamer, testsupport::WaitLimitMilliseconds));
    auto *names = renamer->findChild<StringGridView *>(QStringLiteral("sg"));
    ASSERT_NE(names, nullptr);
    names->setFocus();
    QTest::keyClick(names, Qt::Key_F, Qt::ControlModifier);
    ASSERT_NE(names->existingSearchFooter(), nullptr);
    EXPECT_TRUE(names->existingSearchFooter()->isShown());
    ShowSearchFooter(names, false);
    renamer->hide();
}

// Whether the focused widget w takes key for itself before Qt looks for a shortcut (as a list takes
// the keys of its own popup menu's commands).
bool TakesKeyBeforeShortcuts(QWidget *w, const QKeySequence &key)
{
    const QKeyCombination combination = key[0];
    QKeyEvent override(QEvent::ShortcutOverride, combination.key(), combination.keyboardModifiers());
    override.ignore();
    QApplication::sendEvent(w, &override);
    return override.isAccepted();
}

// Wherever the focus is in a window, a key runs at most one command: of the window's commands, the
// program-wide ones and those of the focused widget and the widgets around it, one is active for the
// key, or the focused widget takes the key for its own command. Qt triggers none of two.
TEST_F(SwitchProgram, OneKeyOneCommandWhereverTheFocusIs)
{
    QList<CommandShortcut> programWide;
    for (QWidget *window : ProgramWindowList())
        for (const CommandShortcut &s : CommandShortcuts(window))
            if (s.context == Qt::ApplicationShortcut)
                programWide << s;
    QStringList clashes;
    for (QWidget *window : ProgramWindowList()) {
        QList<CommandShortcut> shortcuts = programWide;
        for (const CommandShortcut &s : CommandShortcuts(window))
            if (s.context != Qt::ApplicationShortcut)
                shortcuts << s;
        // The places the focus can be: the window and every widget in it that takes the focus.
        QList<QWidget *> places = {window};
        std::function<void(QWidget *)> walk = [&](QWidget *w) {
            for (QObject *o : w->children())
                if (auto *child = qobject_cast<QWidget *>(o); child && !IsOtherWindow(child)) {
                    if (child->focusPolicy() != Qt::NoFocus)
                        places << child;
                    walk(child);
                }
        };
        walk(window);
        for (QWidget *focus : places) {
            QMap<QString, QHash<QObject *, QString>> active;
            for (const CommandShortcut &s : shortcuts) {
                const bool works = s.context == Qt::ApplicationShortcut || s.context == Qt::WindowShortcut
                                   || (s.context == Qt::WidgetShortcut && focus == s.holder)
                                   || (s.context == Qt::WidgetWithChildrenShortcut
                                       && (focus == s.holder || s.holder->isAncestorOf(focus)));
                if (works)
                    active[s.key.toString()].insert(s.command, s.name);
            }
            for (auto it = active.cbegin(); it != active.cend(); ++it)
                if (it.value().size() > 1 && !TakesKeyBeforeShortcuts(focus, QKeySequence(it.key()))) {
                    QStringList names = it.value().values();
                    names.sort();
                    clashes << QStringLiteral("%1, focus on %2 (%3): %4: %5")
                                   .arg(window->objectName(), focus->objectName(),
                                        QString::fromLatin1(focus->metaObject()->className()), it.key(),
                                        names.join(QStringLiteral(", ")));
                }
        }
    }
    EXPECT_EQ(Lines(clashes), "");
}

// F5 in the main window: with the catalog explorer's list in focus it arranges the list again (the
// list's Refresh), anywhere else it updates the catalog.
TEST_F(SwitchProgram, F5RunsTheExplorersRefreshInItsListAndUpdatesTheCatalogElsewhere)
{
    QAction *refresh = frmMain->findChild<QAction *>(QStringLiteral("pExpRefresh"));
    ASSERT_NE(refresh, nullptr);
    int updates = 0;
    int refreshes = 0;
    const QMetaObject::Connection countUpdates = QObject::connect(frmMain->mRefreshDisk, &QAction::triggered,
                                                                  [&updates] { ++updates; });
    const QMetaObject::Connection countRefreshes = QObject::connect(refresh, &QAction::triggered,
                                                                    [&refreshes] { ++refreshes; });
    // F5 on the focused widget; the window a command opens modally is closed as soon as it shows. The command
    // may run from a posted event after a due timer.
    ModalCloser closer;
    const auto pressF5 = [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(frmMain);
    };
    frmMain->show();
    QApplication::setActiveWindow(frmMain);
    ASSERT_TRUE(QTest::qWaitForWindowActive(frmMain, testsupport::WaitLimitMilliseconds));
    frmMain->AdvOfficePager->setCurrentIndex(1);
    frmMain->lvExplorer->setFocus();
    ASSERT_TRUE(frmMain->lvExplorer->hasFocus());
    pressF5();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(updates, 0);
    frmMain->cbAddress->setFocus();
    pressF5();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(updates, 1);
    frmMain->AdvOfficePager->setCurrentIndex(0);
    frmMain->sg->setFocus();
    ASSERT_TRUE(frmMain->sg->hasFocus());
    pressF5();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(updates, 2);
    closer.stop();
    QObject::disconnect(countUpdates);
    QObject::disconnect(countRefreshes);
    frmMain->hide();
}

// The duplicate finder's popup item for the search footer follows the language.
TEST_F(SwitchProgram, TheDuplicateFindersFooterItemFollowsTheLanguage)
{
    auto *item =
        FindProgramWindow(QStringLiteral("frmDupFinder"))->findChild<QAction *>(QStringLiteral("pSearchFooter"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Search Footer"));
    choose(QStringLiteral("German"));
    EXPECT_EQ(item->text(), de("Catalog", 64));
    EXPECT_EQ(item->text(), frmMain->mSearchFooter->text());
    choose(QStringLiteral("English"));
    EXPECT_EQ(item->text(), QStringLiteral("Search Footer"));
}

// A switch keeps the catalog's selected rows and current cell, and those of a tool window's grid.
TEST_F(SwitchProgram, ASwitchKeepsTheSelectionAndTheCurrentCell)
{
    StringGridView *catalog = frmMain->sg;
    StringGrid *grid = catalog->grid();
    grid->setRowCount(7);
    for (int r = 1; r < 7; ++r) {
        grid->setCell(0, r, QStringLiteral("Artist %1").arg(r));
        grid->setCell(1, r, QStringLiteral("Title %1").arg(r));
        grid->setCell(21, r, QStringLiteral("/music/"));
        grid->setCell(20, r, QStringLiteral("%1.mp3").arg(r));
    }
    frmMain->show();
    catalog->setCurrentGridCell(1, 4);
    catalog->selectRect(QRect(QPoint(0, 2), QPoint(grid->colCount() - 1, 4)));
    catalog->setCurrentGridCell(1, 4);
    catalog->selectRect(QRect(QPoint(0, 2), QPoint(grid->colCount() - 1, 4)));
    const QRect selection = catalog->selectionRect();
    const QVector<int> rows = catalog->selectedGridRows();
    ASSERT_EQ(rows.size(), 3);
    const QModelIndex current = catalog->currentIndex();
    ASSERT_TRUE(current.isValid());

    StringGridView *tags = frmTagEdit->sg;
    tags->grid()->setRowCount(4);
    tags->setCurrentGridCell(2, 2);
    const QModelIndex tagCurrent = tags->currentIndex();

    for (const QString &language : {QStringLiteral("German"), QStringLiteral("English")}) {
        choose(language);
        EXPECT_EQ(catalog->selectionRect(), selection) << qPrintable(language);
        EXPECT_EQ(catalog->selectedGridRows(), rows) << qPrintable(language);
        EXPECT_EQ(catalog->currentIndex(), current) << qPrintable(language);
        EXPECT_EQ(tags->currentIndex(), tagCurrent) << qPrintable(language);
    }
    EXPECT_EQ(grid->cell(0, 0), QStringLiteral("Artist"));
    grid->setRowCount(2);
    for (int c = 0; c < grid->colCount(); ++c)
        grid->setCell(c, 1, QString());
    tags->grid()->setRowCount(2);
    frmMain->hide();
}

// A filter text without "|" from a language file is the dialogs' whole filter: one entry that shows
// every file, never an empty filter.
TEST_F(SwitchProgram, AFilterTextWithoutABarIsTheWholeFilter)
{
    choose(QStringLiteral("German"));
    EXPECT_EQ(catalogHooks().dialogFilter, QStringLiteral("Katalogdateien (*)"));
    dialogs->expectFiles({});
    frmTagEdit->mOpenTextClick();
    ASSERT_FALSE(dialogs->shown().isEmpty());
    EXPECT_EQ(dialogs->shown().last().file.filter, QStringLiteral("Liedtexte (*)"));
}

// The built-in filters of the tag editor's dialogs in the language file's form are the filters the
// dialogs show without a language filter.
TEST_F(SwitchProgram, TheEditorsBuiltInFiltersInFileFormAreTheShownOnes)
{
    EXPECT_EQ(QtNameFilter(QString::fromLatin1(PictureDialogFilterText)), PictureDialogFilter());
    EXPECT_EQ(QtNameFilter(QString::fromLatin1(LyricsDialogFilter)),
              QStringLiteral("Text Files [*.txt] (*.txt);;Formatted Text [*.rtf] (*.rtf);;"
                             "All Known [*.txt,*.rtf] (*.txt *.rtf);;All Files (*)"));
}

// The shipped English file gives exactly the texts of no language file: every component of every
// window, the texts kept outside the windows and every message as each place looks it up.
TEST_F(SwitchProgram, TheShippedEnglishFileIsTheSameAsNoFile)
{
    // Every footer exists, so that its texts are compared too.
    for (QWidget *window : ProgramWindowList())
        for (StringGridView *grid : window->findChildren<StringGridView *>())
            grid->searchFooter();
    // The dialogs' filters as the program starts: built in, until a language gives its own.
    for (const char *dialog : {"OpenText", "SaveText", "OpenPic", "SavePic"})
        FindLanguageTarget(frmTagEdit, QString::fromLatin1(dialog))->setProperty("Filter", QVariant());
    catalogHooks().dialogFilter = CatalogHooks().dialogFilter;
    ApplyLanguage(QStringLiteral("0"));
    const QMap<QString, QString> none = ProgramTexts();
    ASSERT_GT(none.size(), 2000);
    // A text that begins with a blank is among them.
    QStringList artistLabels;
    for (auto it = none.cbegin(); it != none.cend(); ++it)
        if (it.key().endsWith(QLatin1String("/lblcArtist/text")))
            artistLabels << it.value();
    EXPECT_EQ(artistLabels.size(), 2);
    EXPECT_EQ(artistLabels.filter(QRegularExpression(QStringLiteral("^ - Artist$"))).size(), 2)
        << qPrintable(artistLabels.join(QLatin1Char('|')));
    ApplyLanguage(LanguageFilePath(QStringLiteral("English")));
    ASSERT_EQ(LanguageIni->fileName(), LanguageFilePath(QStringLiteral("English")));
    ASSERT_FALSE(LanguageIni->isEmpty());
    const QMap<QString, QString> shipped = ProgramTexts();
    EXPECT_EQ(Lines(TextDifferences(none, shipped)), "");

    // And the other way round, after a translation: the shipped file leaves nothing of it.
    choose(QStringLiteral("German"));
    choose(QStringLiteral("English"));
    ApplyLanguage(QStringLiteral("0"));
    const QMap<QString, QString> noneAgain = ProgramTexts();
    ApplyLanguage(LanguageFilePath(QStringLiteral("English")));
    EXPECT_EQ(Lines(TextDifferences(noneAgain, ProgramTexts())), "");
}

// A switch writes status panel 1 for the page shown: the selection statistics on the grid page, the
// explorer's count of selected items on the explorer page; panel 0 counts the catalog's files.
TEST_F(SwitchProgram, TheStatusBarSpeaksTheNewLanguageOnThePageShown)
{
    QTemporaryDir music;
    for (const char *name : {"rich.mp3", "tagged.flac", "tagged.ogg"})
        testsupport::copyInto(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/") + QLatin1String(name)),
                              music);
    dropHooks().runProgressJob = [] { JobRunner::instance().runTick(); };
    // The catalog holds the three files alone, whatever the tests before left in it.
    CatalogDocument::InitCatalogGrid(*frmMain->sg->grid());
    CatalogDocument::InitCatalogGrid(*frmMain->sgtmp);
    HandleDroppedFiles({music.path()});
    ASSERT_EQ(frmMain->sg->grid()->rowCount(), 4);
    const ModalCloser closer;
    frmMain->show();
    frmMain->sg->selectRect(QRect(QPoint(0, 1), QPoint(0, 2)));
    const auto panel = [](int i) { return frmMain->AdvStatusBar->panelText(i); };
    const auto gridStatistics = [] { return SelectionStatusText(*frmMain->sg->grid(), 1, 2); };

    // On the explorer page, with one item selected there, from German back to English.
    choose(QStringLiteral("German"));
    frmMain->AdvOfficePager->setCurrentIndex(1);
    ASSERT_GT(frmMain->lvExplorer->count(), 0);
    frmMain->lvExplorer->setCurrentRow(0);
    EXPECT_TRUE(testsupport::waitFor([&] { return panel(1) == de("Catalog", 152) + QStringLiteral(" 1"); }))
        << qPrintable(panel(1));
    choose(QStringLiteral("English"));
    EXPECT_EQ(panel(0), QStringLiteral("Tracks in database: 3"));
    EXPECT_EQ(panel(1), QStringLiteral("Selected items: 1"));

    // On the grid page the selection statistics, in each language.
    frmMain->AdvOfficePager->setCurrentIndex(0);
    const QString english = gridStatistics();
    EXPECT_EQ(panel(1), english);
    choose(QStringLiteral("German"));
    EXPECT_NE(gridStatistics(), english);
    EXPECT_EQ(panel(1), gridStatistics());
    choose(QStringLiteral("English"));
    EXPECT_EQ(panel(1), english);

    dropHooks() = DropHooks();
    frmMain->hide();
    CatalogDocument::InitCatalogGrid(*frmMain->sg->grid());
    CatalogDocument::InitCatalogGrid(*frmMain->sgtmp);
    CatalogSaved = true;
}

// The player panel that a tool window shows is still the main window's: a switch meanwhile gives its
// buttons their hints, its rating stars theirs, and the menu items that copy its hints their captions.
TEST_F(SwitchProgram, ThePlayerPanelFollowsASwitchInTheToolWindowThatShowsIt)
{
    ASSERT_TRUE(frmOptions->chPlAlwaysPlayer->isChecked());
    QWidget *home = frmMain->paPlayer->parentWidget();
    auto *stars = frmMain->findChild<QWidget *>(QStringLiteral("imgRating5"));
    ASSERT_NE(stars, nullptr);
    const QString german5 = de("Catalog", 116) + QStringLiteral(": [5] ") + de("Strings", 67);
    for (QDialog *tool : std::initializer_list<QDialog *> {frmDupFinder, frmTagEdit, frmFNameTag}) {
        SCOPED_TRACE(qPrintable(tool->objectName()));
        tool->show();
        ASSERT_EQ(frmMain->paPlayer->parentWidget(), tool);
        choose(QStringLiteral("German"));
        EXPECT_EQ(frmMain->lblPlay->toolTip(), de("Player", 36));
        EXPECT_EQ(frmMain->panPosRight->toolTip(), de("Player", 41));
        EXPECT_EQ(frmMain->mIntForward->text(), de("Player", 41));
        EXPECT_EQ(stars->toolTip(), german5);
        EXPECT_EQ(Lines(RowMismatches(frmMain, MainPlayerLanguageRows(), german)), "");
        choose(QStringLiteral("English"));
        EXPECT_EQ(frmMain->lblPlay->toolTip(), QStringLiteral("Play"));
        EXPECT_EQ(frmMain->mIntForward->text(), QStringLiteral("Forward 5 seconds"));
        EXPECT_EQ(stars->toolTip(), QStringLiteral("Set Rating: [5] Awesome"));
        tool->hide();
        EXPECT_EQ(frmMain->paPlayer->parentWidget(), home);
    }
}

} // namespace
