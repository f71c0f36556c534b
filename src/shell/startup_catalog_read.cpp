// Reading the start-up catalog, apart from the choice of it (which reads only the arguments and the
// file system).

#include "shell/startup_catalog.h"

#include "formats/catalog_file.h"
#include "platform/string_grid.h"
#include "document/catalog_document.h"

bool ReadStartupCatalog(const StartupCatalogChoice &choice, StringGrid &grid, CatalogFileShortfall *shortfall)
{
    if (choice.source == StartupCatalogChoice::None)
        return false;
    if (ReadCatalogGrid(grid, choice.readPath, nullptr, shortfall))
        return true;
    // A file that could not be read leaves the designed empty catalog.
    CatalogDocument::InitCatalogGrid(grid);
    return false;
}
