#include "document/catalog_document.h"

#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "document/catalog_hooks.h"
#include "document/catalog_state.h"

#include <gtest/gtest.h>

namespace {

class CatalogModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        catalogHooks() = CatalogHooks();
        CatalogSaved = true;
        FilterActive = false;
        CellsChangeLocked = false;
        CatalogDocument::InitCatalogGrid(sg);
        catalogHooks().statusText = [this](int panel, const QString &text) { status[panel] = text; };
        catalogHooks().itemCountChanged = [this](int count) { lastCount = count; };
    }
    void TearDown() override { catalogHooks() = CatalogHooks(); }

    // Program-made rows: no edited marks.
    void fillRows(StringGrid &grid, int rows)
    {
        CellsChangeLocked = true;
        grid.setRowCount(rows + 1);
        for (int r = 1; r <= rows; ++r) {
            grid.setCell(ColArtist, r, QStringLiteral("artist %1").arg(r));
            grid.setCell(ColFilePath, r, QStringLiteral("/m/"));
            grid.setCell(ColFileName, r, QStringLiteral("%1.mp3").arg(r));
        }
        CellsChangeLocked = false;
    }

    StringGrid sg, sgtmp;
    CatalogDocument doc {sg, sgtmp};
    QMap<int, QString> status;
    int lastCount = -1;
};

} // namespace

TEST_F(CatalogModelTest, NewGridIsAnEmptyCatalog)
{
    EXPECT_EQ(sg.rowCount(), 2);
    EXPECT_EQ(sg.colCount(), 23);
    EXPECT_TRUE(sg.isHiddenColumn(ColFileDate));
    EXPECT_TRUE(sg.isHiddenColumn(ColEditedMark));
    EXPECT_EQ(sg.cell(ColRating, 0), "Rating");
}

TEST_F(CatalogModelTest, EmptyCatalogRuleAndItemCount)
{
    // Only a data row without any text is the empty catalog's blank row; imported data without a
    // File Path (or with text only in a hidden column) is a file.
    struct Case {
        int rows;
        int textColumn;
        int count;
    } cases[] = {
        {1, -1, 0},          {2, -1, 0},        {2, ColFilePath, 1}, {2, ColArtist, 1},
        {2, ColFileDate, 1}, {2, ColRating, 1}, {3, -1, 2},          {11, ColFilePath, 10},
    };
    for (const Case &c : cases) {
        sg.setRowCount(c.rows);
        sg.clearRows(1, sg.rowCount() - 1);
        if (c.textColumn >= 0)
            sg.setCell(c.textColumn, 1, QStringLiteral("x"));
        EXPECT_EQ(CatalogDocument::ItemCount(sg), c.count) << c.rows << " " << c.textColumn;
        doc.updateItemCount();
        EXPECT_EQ(status[StatusPanelItems], QStringLiteral("Items in database: %1").arg(c.count));
        EXPECT_EQ(lastCount, c.count);
    }
}

TEST_F(CatalogModelTest, EnsureDataRowAndQuietRemoval)
{
    sg.setRowCount(1);
    doc.ensureDataRow();
    EXPECT_EQ(sg.rowCount(), 2);
    fillRows(sg, 4);
    doc.backupGrid();
    CatalogSaved = true;
    doc.removeRowsQuiet(2, 2);
    EXPECT_EQ(sg.rowCount(), 3);
    EXPECT_EQ(sg.cell(ColArtist, 2), "artist 4");
    EXPECT_TRUE(sg.isCellEmpty(ColEditedMark, 1));
    EXPECT_FALSE(CellsChangeLocked);
}

TEST_F(CatalogModelTest, BackupAndRestoreCopyTheCatalogColumns)
{
    fillRows(sg, 3);
    sg.setCell(ColRating, 2, QStringLiteral("\r\n3"));
    sg.setCellImage(ColRating, 2, 2);
    sg.setCell(ColFileDate, 0, QStringLiteral("/root/"));
    doc.backupGrid();
    EXPECT_EQ(sgtmp.rowCount(), 4);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(sgtmp.rowCells(r, CatalogColumnCount), sg.rowCells(r, CatalogColumnCount));
    EXPECT_EQ(sgtmp.cellImage(ColRating, 2), -1);

    // A group view of one row, then the full view back.
    CellsChangeLocked = true;
    sg.setRowCount(2);
    sg.setCell(ColRowMap, 1, QStringLiteral("3"));
    CellsChangeLocked = false;
    CatalogSaved = true;
    doc.restoreFullGrid();
    EXPECT_EQ(sg.rowCount(), 4);
    EXPECT_EQ(sg.cell(ColArtist, 3), "artist 3");
    EXPECT_TRUE(CatalogSaved);
    EXPECT_TRUE(sg.isCellEmpty(ColEditedMark, 1));
}

TEST_F(CatalogModelTest, CellChangesMarkRowsAndKeepTheFullCopy)
{
    fillRows(sg, 3);
    doc.backupGrid();
    CatalogSaved = true;
    sg.setCell(ColArtist, 2, QString());
    EXPECT_EQ(sg.cell(ColEditedMark, 2), "+");
    EXPECT_EQ(sgtmp.cell(ColArtist, 2), "");
    EXPECT_EQ(sgtmp.cell(ColEditedMark, 2), "+");
    EXPECT_FALSE(CatalogSaved);

    // The header row is no bookkeeping.
    CatalogSaved = true;
    sg.setCell(ColArtist, 0, QStringLiteral("Artiste"));
    EXPECT_TRUE(CatalogSaved);
    EXPECT_EQ(sgtmp.cell(ColArtist, 0), "Artist");
}

TEST_F(CatalogModelTest, CellChangesInAGroupGoThroughTheRowMap)
{
    fillRows(sg, 20);
    doc.backupGrid();
    // The group shows full rows 17 and 5 as view rows 1 and 2; view row 3 has no valid map.
    CellsChangeLocked = true;
    sg.setRowCount(4);
    sg.setCell(ColRowMap, 1, QStringLiteral("17"));
    sg.setCell(ColRowMap, 2, QStringLiteral("5"));
    sg.setCell(ColRowMap, 3, QStringLiteral("x"));
    CellsChangeLocked = false;
    FilterActive = true;
    CatalogSaved = true;
    sg.setCell(ColArtist, 1, QString());
    EXPECT_EQ(sg.cell(ColEditedMark, 1), "+");
    EXPECT_EQ(sgtmp.cell(ColArtist, 17), "");
    EXPECT_EQ(sgtmp.cell(ColEditedMark, 17), "+");
    EXPECT_EQ(sgtmp.cell(ColArtist, 1), "artist 1");
    sg.setCell(ColTitle, 3, QStringLiteral("t"));
    EXPECT_EQ(sg.cell(ColEditedMark, 3), "");
    EXPECT_EQ(CatalogDocument::FullCopyRow(sg, 2), 5);
    EXPECT_EQ(CatalogDocument::FullCopyRow(sg, 3), -1);
    EXPECT_FALSE(CatalogSaved);
    FilterActive = false;
    EXPECT_EQ(CatalogDocument::FullCopyRow(sg, 3), 3);
}

TEST_F(CatalogModelTest, RatingImages)
{
    fillRows(sg, 4);
    sg.setCell(ColRating, 1, QStringLiteral("\r\n3"));
    sg.setCell(ColRating, 2, QStringLiteral("\r\n0"));
    sg.setCellImage(ColRating, 2, 4);
    sg.setCellImage(ColRating, 3, 1);
    sg.setCell(ColRating, 4, QStringLiteral("5 1"));
    doc.showRatingImages();
    EXPECT_EQ(sg.cellImage(ColRating, 1), 2);
    EXPECT_EQ(sg.cellImage(ColRating, 2), 4);  // no digit 1-5: unchanged
    EXPECT_EQ(sg.cellImage(ColRating, 3), -1); // empty: removed
    EXPECT_EQ(sg.cellImage(ColRating, 4), 0);

    sg.hideColumn(ColRating);
    sg.setCell(ColRating, 1, QString());
    doc.showRatingImages();
    EXPECT_EQ(sg.cellImage(ColRating, 1), 2);
}

TEST_F(CatalogModelTest, CatalogSaveBracketShowsColumnsAndHidesThemAgain)
{
    catalogHooks().untickedColumns = [] { return QVector<int> {ColComment, ColURL}; };
    QRect selection(QPoint(1, 2), QPoint(3, 4));
    QRect restored;
    catalogHooks().selection = [&] { return selection; };
    catalogHooks().setSelection = [&](const QRect &r) { restored = r; };
    sg.hideColumn(ColComment);
    sg.hideColumn(ColURL);
    doc.beginCatalogSave();
    EXPECT_EQ(sg.colCount(), 23);
    EXPECT_EQ(sg.hiddenColumns(), (QVector<int> {ColFileDate, ColEditedMark}));
    doc.endCatalogSave();
    EXPECT_EQ(sg.hiddenColumns(), (QVector<int> {ColComment, ColURL, ColFileDate, ColEditedMark}));
    EXPECT_EQ(restored, selection);
}
