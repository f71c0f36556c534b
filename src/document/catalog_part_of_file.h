#pragma once

// A catalog read from a catalog file cut short (a copy broken off, a full disk): its whole items
// are the catalog, unnamed and modified, so that no save writes the part over the file unasked.
// Opening (CatalogDocument::load) does this itself; the start-up read comes here.

#include "formats/catalog_file.h"

class CatalogDocument;

// The version check and upgrade of a catalog the start-up read from a file cut short: the columns
// are brought to 25 without the offer to save, then the catalog is made unnamed and modified, and a
// message says what is missing.
void CheckCutCatalogVersion(CatalogDocument &doc, const QString &path, const CatalogFileShortfall &shortfall);

// True while the catalog is the part of a file cut short that an open or the start-up read (until
// it is saved, or another catalog replaces it): the first show of the main window keeps it modified.
bool CatalogHoldsPartOfFile();
