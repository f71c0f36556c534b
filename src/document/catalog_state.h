#pragma once

#include <QString>

// Module state of the catalog document, shared by every subsystem that changes catalog rows.
extern bool CatalogSaved;       // cleared by every change of rows, cells, header cells or column widths
extern bool FilterActive;       // a group of the groups panel is shown in sg
extern bool CellsChangeLocked;  // suppresses the edited-row bookkeeping during bulk changes
extern bool ExplorerStale;      // the explorer page must be rebuilt before it is shown
extern QString CatalogFileName; // the open catalog's file; empty: unnamed
extern bool DragFromCatalog;    // Ctrl alone went down in sg: files dropped on the player next come from the catalog

// Clears DragFromCatalog (the launchers call it before they open another window).
void ClearDragFromCatalog();

// A change of how the catalog is shown that the program makes of its own accord, and that is no
// change of the catalog (column widths fitted to the texts, the windows' designed geometry): while
// it lives, the catalog keeps the saved state it had. The user's own changes of column widths
// still count.
class CatalogViewChange {
public:
    CatalogViewChange() : m_saved(CatalogSaved) {}
    ~CatalogViewChange() { CatalogSaved = m_saved; }
    CatalogViewChange(const CatalogViewChange &) = delete;
    CatalogViewChange &operator=(const CatalogViewChange &) = delete;

private:
    bool m_saved;
};
