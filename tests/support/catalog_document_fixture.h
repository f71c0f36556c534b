#pragma once

// A catalog document over grids of the test's own, the catalog's global state reset around each test:
// an empty catalog, unnamed and saved, no group shown, no recent catalogs, the status bar's texts
// kept in status.

#include "document/catalog_document.h"
#include "document/catalog_hooks.h"
#include "document/catalog_state.h"
#include "document/recent_catalogs.h"
#include "platform/string_grid.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QString>

namespace testsupport {

class CatalogDocumentFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        catalogHooks() = CatalogHooks();
        catalogHooks().statusText = [this](int panel, const QString &text) { status[panel] = text; };
        CatalogSaved = true;
        FilterActive = false;
        CellsChangeLocked = false;
        CatalogFileName.clear();
        RecentFiles.clear();
        CatalogDocument::InitCatalogGrid(sg);
        doc.backupGrid();
    }
    void TearDown() override
    {
        catalogHooks() = CatalogHooks();
        CatalogFileName.clear();
        RecentFiles.clear();
        FilterActive = false;
        CatalogSaved = true;
    }

    StringGrid sg, sgtmp;
    CatalogDocument doc {sg, sgtmp};
    QMap<int, QString> status;
};

} // namespace testsupport
