/*
 * Installs the hooks that open the Copy / Move window and hand files to the converter, then
 * enables the menu items that use them.
 */
#include "nametools/copy_move_wiring.h"

#include "nametools/converter_handoff.h"
#include "nametools/copy_move_window.h"
#include "shell/main_launchers.h"
#include "shell/main_window.h"
#include "views/duplicate_finder_window.h"
#include "views/explorer_page.h"

#include <QAction>
#include <QMenu>

void WireCopyMoveAndConverter()
{
    TfrmDupFinder::copyMoveHook() = &TfrmCopyMove::Open;
    LauncherHooks &hooks = launcherHooks();
    hooks.sendToConverter = &SendToConverter;
    // Set only when empty, so a selection hook installed earlier stays in force.
    if (!hooks.explorerSelection)
        hooks.explorerSelection = [] {
            QStringList files;
            ExplorerCollectSelection(files, false, false);
            return files;
        };
    // The items follow the hook when their menu opens; the first time too.
    if (!frmMain)
        return;
    // The hooks above are already in place when there is no main window; only the menus need it.
    QList<QMenu *> menus {frmMain->mConvertTo};
    if (frmMain->sgPopupMenu)
        menus << frmMain->sgPopupMenu->findChild<QMenu *>(QStringLiteral("pConvertTo"));
    if (frmMain->AdvPopupMenuExplorer)
        menus << frmMain->AdvPopupMenuExplorer->findChild<QMenu *>(QStringLiteral("pExpConvert"));
    // findChild gives null when a popup has no such submenu, hence the test.
    for (QMenu *menu : menus)
        if (menu)
            for (QAction *a : menu->actions())
                a->setEnabled(true);
}
