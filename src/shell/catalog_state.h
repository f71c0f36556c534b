#pragma once

#include <QString>

// Module state of the catalog document, shared by every subsystem that changes catalog rows.
extern bool CatalogSaved;        // cleared by every change of rows, cells, header cells or column widths
extern bool FilterActive;        // a group of the groups panel is shown in sg
extern bool CellsChangeLocked;   // suppresses the edited-row bookkeeping during bulk changes
extern bool ExplorerStale;       // the explorer page must be rebuilt before it is shown
extern QString CatalogFileName;  // the open catalog's file; empty: unnamed
extern bool DragFromCatalog;     // Ctrl alone went down in sg: files dropped on the player next come from the catalog

// Clears DragFromCatalog (the launchers call it before they open another window).
void ClearDragFromCatalog();
