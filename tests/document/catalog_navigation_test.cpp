#include "document/catalog_navigation.h"

#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "document/catalog_document.h"
#include "document/catalog_state.h"

#include <gtest/gtest.h>

TEST(CatalogNavigation, TopRowCentresTheRowInAFilledGrid)
{
    struct Case {
        int row, rowCount, fit, visible, top;
    } cases[] = {
        {50, 100, 20, 19, 41}, // middle
        {5, 100, 20, 19, 1},   // near the start
        {95, 100, 20, 19, 81}, // near the end
        {3, 5, 20, 4, -1},     // rows do not fill the grid: no scrolling
    };
    for (const Case &c : cases)
        EXPECT_EQ(CatalogTopRowFor(c.row, c.rowCount, c.fit, c.visible), c.top) << c.row;
}

TEST(CatalogNavigation, SeveralRoots)
{
    StringGrid sg;
    CatalogDocument::InitCatalogGrid(sg);
    EXPECT_FALSE(CatalogSpansSeveralRoots(sg));
    sg.setRowCount(3);
    sg.setCell(ColFilePath, 1, QStringLiteral("/home/a/"));
    sg.setCell(ColFilePath, 2, QStringLiteral("/home/b/"));
    EXPECT_FALSE(CatalogSpansSeveralRoots(sg));
    sg.setCell(ColFilePath, 2, QStringLiteral("/media/b/"));
    EXPECT_FALSE(CatalogSpansSeveralRoots(sg)); // one drive: "/"
    sg.setCell(ColFilePath, 2, QStringLiteral("D:/b/"));
    EXPECT_TRUE(CatalogSpansSeveralRoots(sg));
    EXPECT_EQ(CatalogPathDrive(u"/home/a/"), QStringLiteral("/"));
    EXPECT_EQ(CatalogPathDrive(u"C:/x/"), QStringLiteral("C:"));
    EXPECT_EQ(CatalogPathDrive(u""), QString());
    sg.setCell(ColFilePath, 1, QStringLiteral("C:/x/"));
    sg.setCell(ColFilePath, 2, QStringLiteral("c:/x/"));
    EXPECT_TRUE(CatalogSpansSeveralRoots(sg)); // compared exactly
}

TEST(CatalogNavigation, ClearDragFromCatalog)
{
    DragFromCatalog = true;
    ClearDragFromCatalog();
    EXPECT_FALSE(DragFromCatalog);
}
