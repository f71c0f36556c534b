#pragma once

// What the windows that add rows to the catalog need of the groups panel (which owns them).

#include <functional>

struct ScanGroupsHooks {
    // A group other than "all files" is selected: select "all files" and show the whole catalog.
    std::function<void()> showAllFiles;
    // Rebuild the selected group from the catalog (after a new catalog was scanned).
    std::function<void()> rebuildGroup;
};
ScanGroupsHooks &scanGroupsHooks();

// Returns the catalog grid to all files before rows are added: the groups panel's hook when it is
// set, else the full copy is put back when a group is shown.
void ReturnCatalogToAllFiles();
