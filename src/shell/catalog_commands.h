#pragma once

#include <QString>

// The catalog document's commands, called by the main window's menus, the splash window, drops
// and shutdown.
void CatalogNew();
void CatalogOpen();                       // asks for a file
bool LoadCatalog(const QString &path);    // opens a catalog file into sg and sgtmp
bool CatalogSave();                       // Save: Save As when unnamed
bool CatalogSaveAs();
bool QuerySaveCatalog();                  // false: the user cancelled, keep the catalog
