#include "settings/settings_loader.h"

#include "language/language_blocks.h"
#include "language/language_ini.h"
#include "language/language_menu.h"
#include "language/program_folder.h"
#include "settings/column_widths.h"
#include "settings/file_association.h"
#include "settings/layout_corrections.h"
#include "settings/options_window.h"
#include "settings/player_playlist_file.h"
#include "settings/settings_ini.h"
#include "settings/settings_sections.h"
#include "settings/window_lookup.h"
#include "settings/window_positions.h"
#include "document/catalog_commands.h"
#include "tageditor/tag_editor_layout_fit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QStandardPaths>

SettingsHooks &SettingsLoaderHooks()
{
    static SettingsHooks hooks;
    return hooks;
}

bool RunContainedStep(const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (...) {
        return false;
    }
}

void LoadBindings(const QList<SettingBinding> &bindings)
{
    for (const SettingBinding &b : bindings)
        LoadBinding(b);
}

void SaveBindings(const QList<SettingBinding> &bindings)
{
    for (const SettingBinding &b : bindings)
        SaveBinding(b);
}

void ReloadLanguageDependentLists()
{
    if (!SettingsIni)
        return;
    // The lists whose items come from the language file, as the section tables bind them.
    static const QStringList listControls = {
        QStringLiteral("cbAtTheStart"), QStringLiteral("cbGridMouseClick"), QStringLiteral("cbGridKeyPress"),
        QStringLiteral("cbScrollBars"), QStringLiteral("cbHomeEndKeyNav"),  QStringLiteral("cbScrollHints"),
        QStringLiteral("cbLook"),       QStringLiteral("cbCells"),          QStringLiteral("cbDisplay"),
    };
    QList<SettingBinding> lists;
    for (const QList<SettingBinding> &section :
         {SettingsSections::GeneralMain(), SettingsSections::Grids(), SettingsSections::Colors()})
        for (const SettingBinding &b : section)
            if (b.kind == SettingBinding::Index && b.window == QLatin1String("frmOptions")
                && listControls.contains(b.control))
                lists << b;
    for (const SettingBinding &b : lists)
        RunContainedStep([&b] { LoadBinding(b); });
}

QString SettingsDataFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

namespace {

void run(const std::function<void()> &hook)
{
    if (hook)
        hook();
}

void loadLanguage(TfrmOptions *o)
{
    const QSignalBlocker block(o->cbLanguages);
    o->cbLanguages->clear();
    if (LanguageNames.isEmpty()) {
        o->cbLanguages->addItem(QStringLiteral("English"));
        o->cbLanguages->setCurrentIndex(0);
        ApplyLanguage(QStringLiteral("0"));
        return;
    }
    o->cbLanguages->addItems(SortLanguageNames(LanguageNames));
    QString name = SettingsIni->ReadString(QStringLiteral("General"), QStringLiteral("Language"), QString());
    if (name.isEmpty())
        name = QStringLiteral("English");
    // The stored name counts only when it names a listed language (in any letter case); the file is
    // then the listed one. Any other name gives the English defaults.
    const int index = o->cbLanguages->findText(name, Qt::MatchFixedString);
    o->cbLanguages->setCurrentIndex(index);
    ApplyLanguage(index >= 0 ? LanguageFilePath(o->cbLanguages->itemText(index)) : QStringLiteral("0"));
}

void loadFirstGeneral(TfrmOptions *o, SettingsLoadResult &result)
{
    result.firstRun = !SettingsIni->KeyExists(QStringLiteral("NewCatalog"));
    const QSignalBlocker b1(o->cbMenuStyle), b2(o->cbGridStyle);
    if (result.firstRun) {
        o->cbMenuStyle->setCurrentIndex(4);
        o->cbGridStyle->setCurrentIndex(o->cbMenuStyle->currentIndex());
    } else {
        const int program = SettingsIni->ReadInteger(QStringLiteral("General"), QStringLiteral("ProgramStyle"), 4);
        o->cbMenuStyle->setCurrentIndex(program >= 0 && program < o->cbMenuStyle->count() ? program : -1);
        const int grid = SettingsIni->ReadInteger(QStringLiteral("General"), QStringLiteral("GridStyle"), 4);
        o->cbGridStyle->setCurrentIndex(grid >= 0 && grid < o->cbGridStyle->count() ? grid : -1);
    }
    run(SettingsLoaderHooks().applyProgramStyle);
    run(SettingsLoaderHooks().applyGridStyle);
    LoadBindings(SettingsSections::GeneralFirst());
    // A registration that disagrees with the box is repaired; another program's is left alone.
    RepairCatalogAssociation(o->cbAssociateFiles->isChecked());
}

} // namespace

SettingsLoadResult LoadAllSettings()
{
    SettingsLoadResult result;
    TfrmOptions *o = frmOptions;
    if (!o || !SettingsIni)
        return result;
    using namespace SettingsSections;
    SettingsHooks &hooks = SettingsLoaderHooks();

    const QList<std::function<void()>> steps = {
        // 1. folders
        [] { (void)SettingsDataFolder(); },
        // 2. language, before any other value reaches a control
        [o] { loadLanguage(o); },
        // 3. first run, styles, the first General values and the association check
        [o, &result] { loadFirstGeneral(o, result); },
        // 4. main window, print settings, start-up action, external players
        [&hooks] {
            LoadBindings(GeneralMain());
            run(hooks.loadPrintSettings);
        },
        // 5. player and its playlist
        [&hooks] {
            LoadBindings(PlayerMain());
            if (LoadPlayerPlaylistFile())
                run(hooks.playlistLoaded);
        },
        // 6. tool windows and appearance
        [o] {
            LoadBindings(ColorHG());
            LoadBindings(FNameTag());
            LoadBindings(TagFName());
            FitTagEditorLayout(o ? o->logicalDpiX() : 96);
            LoadBindings(TagEdit());
            LoadBindings(PlayerLate());
            LoadBindings(Colors());
            LoadBindings(Fonts());
            LoadBindings(Grids());
        },
        // 7. the column choice
        [] { LoadBindings(Columns()); },
        // 8. search and catalog building
        [] {
            LoadBindings(Find());
            LoadBindings(DupFinder());
            LoadBindings(NewCatalog());
            LoadBindings(AddItems());
            LoadBindings(DelSpaces());
        },
        // 9. the replace list
        [] { LoadBindings(ReplaceSymbols()); },
        // 10. templates and the later tool-window values
        [] {
            LoadBindings(FNameTagTemplates());
            LoadBindings(TagFNameTemplates());
            LoadBindings(TagEditLate());
        },
        // 11. column widths, the grids' appearance, the Options window's first page
        [o, &hooks] {
            LoadAllColumnWidths();
            run(hooks.applyGridSettings);
            o->prepareFirstPage();
        },
        // 12. layout corrections and window positions
        [&hooks, &result] {
            ApplyLayoutCorrections();
            run(hooks.layoutCorrections);
            if (result.firstRun)
                ApplyFirstRunPlacement();
            else
                LoadWindowPositions();
        },
    };
    for (int i = 0; i < steps.size(); ++i) {
        if (!RunContainedStep(steps[i]))
            result.failedSteps << i + 1;
    }
    // The close writes the settings back once the main window has settled its catalog.
    if (QWidget *main = FindProgramWindow(QStringLiteral("frmMain"));
        main && !main->property("settingsSavedAtClose").toBool()
        && main->metaObject()->indexOfSignal("closing()") >= 0) {
        main->setProperty("settingsSavedAtClose", true);
        QObject::connect(main, SIGNAL(closing()), o, SLOT(saveSettingsAtClose()));
    }
    // 13. rating stars, then the splash window goes.
    ShowRatingImages();
    run(hooks.showRatingImages);
    if (QWidget *splash = FindProgramWindow(QStringLiteral("frmSplashScr")))
        splash->close();
    return result;
}
