#include "views/catalog_views_wiring.h"

#include "catalog/catalog_add_jobs.h"
#include "catalog/scan_groups_hooks.h"
#include "language/language_blocks.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "settings/settings_loader.h"
#include "document/catalog_commands.h"
#include "document/catalog_hooks.h"
#include "document/catalog_state.h"
#include "shell/drop_files.h"
#include "shell/main_window.h"
#include "views/color_highlighting_window.h"
#include "views/explorer_page.h"
#include "views/groups_panel.h"

#include <QListWidget>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>

void WireCatalogViews(TfrmMain *w)
{
    GroupsPanel::Widgets widgets;
    widgets.groups = w->ListBoxGr;
    widgets.values = w->ListBox;
    widgets.search = w->Edit;
    widgets.next = w->btnNext;
    widgets.panel = w->Panel;
    GroupsPanel::Services services;
    services.sg = [w] { return w->sg->grid(); };
    services.full = [w] { return w->sgtmp; };
    services.restoreFullGrid = [] { return RestoreFullGrid(); };
    services.ensureDataRow = [] { EnsureDataRow(); };
    services.updateItemCount = [] { UpdateItemCount(); };
    services.showRatingImages = [] { ShowRatingImages(); };
    services.applyColorHighlighting = [] { ApplyColorHighlightingFromSwitch(); };
    services.focusGrid = [w] {
        if (w->AdvOfficePager->currentIndex() == 0 && w->sg->isVisible())
            w->sg->setFocus();
    };
    auto *groups = new GroupsPanel(widgets, services, w);
    groups->setObjectName(QStringLiteral("GroupsPanel"));
    // Until the user gives it a height of its own, the list of group kinds shows every entry at
    // the window's font; the groups below share the rest of the panel.
    if (QListWidget *kinds = w->ListBoxGr; kinds->count() > 0)
        kinds->setProperty("designedHeight", kinds->sizeHintForRow(0) * kinds->count() + 2 * kinds->frameWidth());
    auto *explorer = new ExplorerPage(w);

    // Rows are never added to a group view.
    const QPointer<GroupsPanel> g(groups);
    const QPointer<ExplorerPage> e(explorer);
    dropHooks().showAllFiles = [g] {
        if (g)
            g->showAllFiles();
    };
    scanGroupsHooks().showAllFiles = [g] {
        if (g)
            g->showAllFiles();
    };
    scanGroupsHooks().leaveGroup = [g] {
        if (g)
            g->leaveGroup();
    };
    scanGroupsHooks().rebuildGroup = [g] {
        if (g)
            g->rebuildGroup();
    };
    dropHooks().afterAddFiles = [] {
        UpdateDriveCommands();
        ApplyColorHighlightingFromSwitch();
    };
    addJobHooks().updateDriveCommands = [] { UpdateDriveCommands(); };

    // A catalog was opened: the explorer starts over, the group's values and the colours are renewed.
    CatalogHooks &hooks = catalogHooks();
    auto previous = hooks.catalogLoaded;
    hooks.catalogLoaded = [previous, g, e](bool opened) {
        if (previous)
            previous(opened);
        if (!g || !e)
            return;
        // A catalog kept (the file could not be read, or its reading was cancelled) comes back
        // whole from the full copy: the panel shows All Files with it, and its colours come back.
        if (!opened) {
            if (!FilterActive)
                g->leaveGroup();
            ApplyColorHighlightingFromSwitch();
            return;
        }
        e->resetForNewCatalog();
        g->rebuildGroup();
        ApplyColorHighlightingFromSwitch();
    };

    // Every language renames the groups and the explorer's root.
    SettingsHooks &settings = SettingsLoaderHooks();
    // A switch renews status panel 1 for the page shown: on the explorer page its selection count.
    auto previousSwitch = settings.languageSwitched;
    settings.languageSwitched = [previousSwitch, e] {
        if (previousSwitch)
            previousSwitch();
        if (e)
            e->selectionStatus();
    };
    RegisterLanguageBlock(LanguageSlot::MainToolbarsPlayer, w, QStringLiteral("Groups and explorer root"), [g, e] {
        if (g)
            g->fillGroupList();
        if (e && e->model().atDriveList())
            e->ExplorerRefresh();
    });

    // The start-up catalog is read before the settings: the loaded highlighting switch and colours
    // take effect at the end of the loading.
    auto previousStars = settings.showRatingImages;
    settings.showRatingImages = [previousStars] {
        if (previousStars)
            previousStars();
        ApplyColorHighlightingFromSwitch();
    };

    // The explorer page is rebuilt when the count is renewed while it is shown.
    w->itemCountParts << [w, explorer](int) {
        if (w->AdvOfficePager->currentIndex() == 1 && ExplorerStale) {
            ExplorerStale = false;
            explorer->ExplorerRefresh();
            w->TimerExplorerSel->start();
        }
    };
}
