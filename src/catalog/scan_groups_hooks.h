#pragma once

// What the windows that add rows to the catalog need of the groups panel (which owns them).

#include <functional>

struct ScanGroupsHooks {
    // A group other than "all files" is selected: select "all files" and show the whole catalog.
    std::function<void()> showAllFiles;
    // The same when the rows shown are about to be replaced whole: "all files" is selected and the
    // group left, but the full copy is not put back (the caller puts the new rows in place).
    std::function<void()> leaveGroup;
    // Rebuild the selected group from the catalog (after a new catalog was scanned).
    std::function<void()> rebuildGroup;
};
ScanGroupsHooks &scanGroupsHooks();

// Returns the catalog grid to all files before rows are added: the groups panel's hook when it is
// set, else the full copy is put back when a group is shown. FilterActive still set afterwards: the
// whole catalog could not be shown (not memory enough, told), and no row may be added.
void ReturnCatalogToAllFiles();
// Leaves a group shown before the catalog's rows are replaced whole (an import): the groups panel's
// hook when it is set, else FilterActive is cleared; the rows shown are not put back.
void LeaveGroupForNewRows();
