#pragma once

#include <QString>

class CatalogDocument;
class StringGrid;

// The catalog document's commands, called by the main window's menus, the splash window, drops
// and shutdown. Each is a thin wrapper over the main window's CatalogDocument; without a main
// window (or before its grids exist) they do nothing and give false.

// The program's catalog document: the first CatalogDocument made (the main window's, over sg and
// sgtmp); null before it exists.
CatalogDocument *TheCatalog();
// Makes a document over other grids the program's catalog (tests; null grids unbind it).
void BindCatalogDocument(StringGrid *sg, StringGrid *sgtmp);

void CatalogOpen();                    // the Open command: asks for a file
bool LoadCatalog(const QString &path); // opens a catalog file into sg and sgtmp
bool CatalogSave();                    // Save: Save As when unnamed
bool CatalogSaveAs();
bool QuerySaveCatalog();                     // false: the user cancelled, keep the catalog
void OpenRecentCatalog(const QString &path); // a recent-list item was chosen

// The shared routines of the catalog grid model on the main window's grids.
void BackupGrid();
bool RestoreFullGrid(); // false: not memory enough, the rows shown as they were
void UpdateItemCount();
void ShowRatingImages();
void EnsureDataRow();
