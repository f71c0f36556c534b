/*
 * Writes the current state of the controls back to the settings store when the program closes.
 * SaveAllSettings passes its groups one by one to RunContainedStep and counts those that threw.
 * The large group walks the same binding tables that the loader reads, and the flush comes last so
 * that it follows the other groups' writes.
 */
#include "settings/settings_saver.h"

#include "platform/registry.h"
#include "settings/column_widths.h"
#include "settings/options_window.h"
#include "settings/player_playlist_file.h"
#include "settings/settings_ini.h"
#include "settings/settings_loader.h"
#include "settings/settings_sections.h"
#include "settings/window_positions.h"
#include "document/catalog_state.h"
#include "document/recent_catalogs.h"

#include <QCheckBox>
#include <QFile>

namespace {

void saveRecent()
{
    // With the box off or the list empty, the stored section is left as it is rather than emptied.
    if (!frmOptions || !frmOptions->cbSaveRecent->isChecked() || RecentFiles.isEmpty())
        return;
    // The entries are stored under their paths, so a path that has left the list would stay behind
    // if the section were not erased before writing.
    SettingsIni->EraseSection(QStringLiteral("Recent"));
    for (const StoredRecentEntry &e : RecentEntriesToStore(RecentFiles))
        SettingsIni->WriteString(QStringLiteral("Recent"), e.path, QString::number(e.position));
}

void saveToolbarMode()
{
    const QString main = QStringLiteral("frmMain");
    int mode = -1;
    if (ControlChecked(main, QStringLiteral("pToolBarNoText")).value_or(false))
        mode = 2;
    else if (ControlChecked(main, QStringLiteral("pToolBarSelTextRight")).value_or(false))
        mode = 1;
    else if (ControlChecked(main, QStringLiteral("pToolBarShowText")).value_or(false))
        mode = 0;
    // If none of the three items is checked, or none can be found, mode stays -1 and the stored
    // value is kept.
    if (mode >= 0)
        SettingsIni->WriteInteger(QStringLiteral("ToolBar"), QStringLiteral("ButtonsText"), mode);
}

void saveSettings()
{
    using namespace SettingsSections;
    SettingsHooks &hooks = SettingsLoaderHooks();
    SaveBindings(GeneralCloseOnly());
    SaveBindings(GeneralFirst());
    SaveBindings(GeneralMain());
    if (hooks.savePrintSettings)
        hooks.savePrintSettings();
    if (!CatalogFileName.isEmpty())
        SettingsIni->WriteString(QStringLiteral("General"), QStringLiteral("Recent"), CatalogFileName);
    SaveBindings(PlayerMain());
    SavePlayerPlaylistFile();
    const QString winampList = SettingsDataFolder() + QStringLiteral("winamppls.m3u");
    if (QFile::exists(winampList))
        QFile::remove(winampList);
    SaveBindings(ColorHG());
    SaveBindings(DelSpaces());
    SaveBindings(FNameTag());
    SaveBindings(TagFName());
    SaveBindings(TagEdit());
    SaveBindings(PlayerLate());
    SaveBindings(Colors());
    SaveBindings(Fonts());
    SaveBindings(Grids());
    SaveBindings(Columns());
    SaveBindings(Find());
    SaveBindings(DupFinder());
    SaveBindings(NewCatalog());
    SaveBindings(AddItems());
    SaveBindings(ReplaceSymbols());
    SaveBindings(FNameTagTemplates());
    SaveBindings(TagFNameTemplates());
    SaveBindings(TagEditLate());
    SaveWindowPositions();
    // The catalog building section marks every run after the first, whether its window exists or not.
    TRegistry reg;
    // LoadAllSettings takes a missing NewCatalog key as the first run, so the key is opened with
    // creation on.
    reg.OpenKey(SettingsIni->key() + QStringLiteral("NewCatalog"), true);
}

} // namespace

int SaveAllSettings()
{
    if (!SettingsIni)
        return 0;
    const QList<std::function<void()>> groups = {
        [] {
            TRegistry reg;
            // key() ends with one separator, which lets section names be appended directly; it is
            // cut off here to open the root key itself.
            reg.OpenKey(SettingsIni->key().chopped(1), true);
        },
        saveRecent,
        saveToolbarMode,
        saveSettings,
        SaveAllColumnWidths,
        [] { SettingsIni->Flush(); },
    };
    int failed = 0;
    for (const auto &g : groups) {
        if (!RunContainedStep(g))
            ++failed;
    }
    return failed;
}
