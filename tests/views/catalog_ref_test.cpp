#include "views/catalog_ref.h"

#include "views_fixture.h"

#include <gtest/gtest.h>

TEST(CatalogRefShared, RowsMovedByARemovalAreFoundByPath)
{
    StringGrid sg, sgtmp;
    for (StringGrid *g : {&sg, &sgtmp})
        FillCatalog(*g, {FileRow("/m/", "a.mp3"), FileRow("/m/", "b.mp3"), FileRow("/m/", "c.mp3")});
    // Row 1 leaves the catalog: c.mp3, remembered as row 3, is now row 2.
    sg.removeRows(1, 1);
    sgtmp.removeRows(1, 1);
    CatalogRef ref(sg, sgtmp, false);
    const CatalogRows rows = ref.resolve(3, QStringLiteral("/m/c.mp3"));
    EXPECT_EQ(rows.sgRow, 2);
    EXPECT_EQ(rows.sgtmpRow, 2);
    // The remembered row now holds another file: never that row.
    EXPECT_FALSE(ref.resolve(1, QStringLiteral("/m/a.mp3")).found());
    // Paths compare exactly.
    EXPECT_FALSE(ref.resolve(2, QStringLiteral("/m/C.mp3")).found());
}
