#include "shell/catalog_commands.h"

// Placeholders until the catalog document lands.
void CatalogNew() {}
void CatalogOpen() {}
bool LoadCatalog(const QString &) { return false; }
bool CatalogSave() { return false; }
bool CatalogSaveAs() { return false; }
bool QuerySaveCatalog() { return true; }
