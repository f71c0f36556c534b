/*
 * Takes the catalog out of a shown group, through the groups panel's hook when it is set, else by
 * a fallback that works on FilterActive.
 */
#include "catalog/scan_groups_hooks.h"

#include "document/catalog_commands.h"
#include "document/catalog_state.h"
#include "shell/main_window.h"

#include <QListWidget>

ScanGroupsHooks &scanGroupsHooks()
{
    static ScanGroupsHooks hooks;
    return hooks;
}

void ReturnCatalogToAllFiles()
{
    if (scanGroupsHooks().showAllFiles) {
        // Row 0 is "all files", so only a row above 0 needs the switch.
        if (frmMain && frmMain->ListBoxGr && frmMain->ListBoxGr->currentRow() > 0)
            scanGroupsHooks().showAllFiles();
        return;
    }
    if (FilterActive) {
        if (!RestoreFullGrid())
            return;
        FilterActive = false;
        if (frmMain && frmMain->ListBoxGr && frmMain->ListBoxGr->count() > 0)
            frmMain->ListBoxGr->setCurrentRow(0);
    }
}

void LeaveGroupForNewRows()
{
    if (scanGroupsHooks().leaveGroup)
        scanGroupsHooks().leaveGroup();
    FilterActive = false;
}
