#include "document/catalog_state.h"

bool CatalogSaved = true;
bool FilterActive = false;
bool CellsChangeLocked = false;
bool ExplorerStale = true;
QString CatalogFileName;
bool DragFromCatalog = false;

void ClearDragFromCatalog()
{
    DragFromCatalog = false;
}
