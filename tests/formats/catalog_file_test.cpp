// The catalog file's first line and the bringing of an older column layout to the 25 columns.

#include "formats/catalog_columns.h"
#include "formats/catalog_file.h"
#include "platform/string_grid.h"

#include <gtest/gtest.h>

// Exactly two numbers with a comma between them are needed; a third field spoils the line. A
// column count of -1 is still read as a number but gives UnknownFormat, while "0,0" is no catalog
// at all.
TEST(CatalogFirstLine, OnlyNumberCommaNumberIsACatalog)
{
    struct Case {
        const char *line;
        CatalogFileHeader::Status status;
        int columns;
    } cases[] = {
        {"25,3", CatalogFileHeader::Ok, 25},
        {"24,100", CatalogFileHeader::Ok, 24},
        {"-1,5", CatalogFileHeader::UnknownFormat, -1},
        {"hello", CatalogFileHeader::NotACatalog, 0},
        {"25", CatalogFileHeader::NotACatalog, 0},
        {"", CatalogFileHeader::NotACatalog, 0},
        {"0,0", CatalogFileHeader::NotACatalog, 0},
        {"25,3,x", CatalogFileHeader::NotACatalog, 0},
    };
    for (const Case &c : cases) {
        const CatalogFileHeader h = ParseCatalogFirstLine(QString::fromLatin1(c.line));
        EXPECT_EQ(h.status, c.status) << c.line;
        // The columns listed for the other statuses are not compared.
        if (c.status == CatalogFileHeader::Ok) {
            EXPECT_EQ(h.columns, c.columns) << c.line;
        }
    }
}

TEST(CatalogFileColumns, OlderLayoutsGetTheRatingColumnWithTheCallersCaption)
{
    const struct {
        int columns;
        bool changed;
    } cases[] = {{24, true}, {10, true}, {30, true}, {CatalogColumnCount, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.columns);
        StringGrid grid;
        grid.setColCount(c.columns);
        grid.setRowCount(2);
        // Each cell carries its own column number, so its text tells where it came from after the
        // move.
        for (int col = 0; col < c.columns; ++col)
            grid.setCell(col, 1, QString::number(col));
        EXPECT_EQ(UpgradeCatalogColumns(grid, c.columns, QStringLiteral("Bewertung")), c.changed);
        // A grid already at the full width is left alone: even the caption is not written.
        if (!c.changed) {
            EXPECT_EQ(grid.colCount(), CatalogColumnCount);
            EXPECT_EQ(grid.cell(ColRating, 0), QString());
            continue;
        }
        EXPECT_EQ(grid.totalColCount(), CatalogColumnCount);
        EXPECT_EQ(grid.cell(ColRating, 0), QStringLiteral("Bewertung"));
        // The columns before the Rating column stay, those after it move one to the right.
        EXPECT_EQ(grid.cell(ColUserField, 1), c.columns > ColUserField ? QStringLiteral("15") : QString());
        // With 24 columns, old column 16 lands one place further right; with 10, neither column
        // existed and both cells stay empty; with 30, the surplus is cut off, as the total above
        // shows.
        EXPECT_EQ(grid.cell(ColBitrate, 1), c.columns > ColRating ? QStringLiteral("16") : QString());
    }
}
