#include "views/catalog_ref.h"
#include "nametools/rename_commands.h"
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "document/catalog_state.h"

#include <gtest/gtest.h>

namespace {

// A catalog of files /f/0.mp3 ... in sgtmp; sg shows either the same rows or a view of some of them
// (column 25 naming their sgtmp rows).
struct Catalog {
    StringGrid sg, sgtmp;

    explicit Catalog(int files)
    {
        for (StringGrid *g : {&sg, &sgtmp}) {
            g->setColCount(CatalogColumnCount);
            g->setRowCount(files + 1);
            for (int r = 1; r <= files; ++r)
                setRow(*g, r, r - 1);
        }
    }
    static void setRow(StringGrid &g, int r, int file)
    {
        g.setCell(ColFilePath, r, QStringLiteral("/f/"));
        g.setCell(ColFileName, r, QString::number(file) + QStringLiteral(".mp3"));
        g.setCell(ColTitle, r, QStringLiteral("t") + QString::number(file));
        g.setCell(ColEditedMark, r, QStringLiteral("+"));
    }
    // sg shows the given sgtmp rows.
    void showView(const QList<int> &fullRows)
    {
        sg.setRowCount(fullRows.size() + 1);
        for (int i = 0; i < fullRows.size(); ++i) {
            sg.setRowCells(i + 1, sgtmp.rowCells(fullRows[i], CatalogColumnCount));
            sg.setCell(ColRowMap, i + 1, QString::number(fullRows[i]));
        }
    }
};

} // namespace

TEST(CatalogRef, RememberedRowOrLookupOrNothing)
{
    Catalog c(5);
    CatalogRef ref(c.sg, c.sgtmp, false);
    auto rows = ref.resolve(3, QStringLiteral("/f/2.mp3"));
    EXPECT_EQ(rows.sgRow, 3);
    EXPECT_EQ(rows.sgtmpRow, 3);
    // Rows moved (sorted): the path decides.
    c.sg.moveRow(1, 5);
    c.sgtmp.moveRow(1, 5);
    CatalogRef moved(c.sg, c.sgtmp, false);
    rows = moved.resolve(1, QStringLiteral("/f/0.mp3"));
    EXPECT_EQ(rows.sgRow, 5);
    EXPECT_EQ(rows.sgtmpRow, 5);
    // The file is gone from the catalog: nothing.
    EXPECT_FALSE(moved.resolve(2, QStringLiteral("/f/9.mp3")).found());
}

TEST(CatalogRef, GroupViewAndExplorerRows)
{
    Catalog c(6);
    c.showView({2, 5, 6});
    CatalogRef ref(c.sg, c.sgtmp, true);
    // A view row, through column 25.
    auto rows = ref.resolve(2, QStringLiteral("/f/4.mp3"));
    EXPECT_EQ(rows.sgRow, 2);
    EXPECT_EQ(rows.sgtmpRow, 5);
    // An explorer entry remembers its sgtmp row: shown in the view as row 3.
    rows = ref.resolve(6, QStringLiteral("/f/5.mp3"));
    EXPECT_EQ(rows.sgRow, 3);
    EXPECT_EQ(rows.sgtmpRow, 6);
    // An explorer entry not shown by the view: only the full copy.
    rows = ref.resolve(4, QStringLiteral("/f/3.mp3"));
    EXPECT_EQ(rows.sgRow, -1);
    EXPECT_EQ(rows.sgtmpRow, 4);
}

TEST(CatalogUpdate, ANewNameReachesSgAndTheFullCopy)
{
    Catalog c(3);
    CatalogSaved = true;
    EXPECT_TRUE(UpdateCatalogAfterRename(c.sg, c.sgtmp, false, QStringLiteral("2"), QStringLiteral("/f/1.mp3"),
                                         QStringLiteral("New.mp3")));
    EXPECT_EQ(c.sg.cell(ColFileName, 2), QStringLiteral("New.mp3"));
    EXPECT_EQ(c.sgtmp.cell(ColFileName, 2), QStringLiteral("New.mp3"));
    EXPECT_TRUE(c.sg.isCellEmpty(ColEditedMark, 2));
    EXPECT_TRUE(c.sgtmp.isCellEmpty(ColEditedMark, 2));
    EXPECT_EQ(c.sg.cell(ColFilePath, 2), QStringLiteral("/f/"));
    EXPECT_FALSE(CatalogSaved);
    // Other rows untouched.
    EXPECT_EQ(c.sg.cell(ColFileName, 1), QStringLiteral("0.mp3"));
    EXPECT_EQ(c.sg.cell(ColEditedMark, 1), QStringLiteral("+"));
}

TEST(CatalogUpdate, DuringAGroupViewAndForExplorerEntries)
{
    Catalog c(6);
    c.showView({2, 5});
    // Loaded from the grid page: view row 2 (sgtmp row 5).
    EXPECT_TRUE(UpdateCatalogAfterRename(c.sg, c.sgtmp, true, QStringLiteral("2"), QStringLiteral("/f/4.mp3"),
                                         QStringLiteral("Four.mp3")));
    EXPECT_EQ(c.sg.cell(ColFileName, 2), QStringLiteral("Four.mp3"));
    EXPECT_EQ(c.sgtmp.cell(ColFileName, 5), QStringLiteral("Four.mp3"));
    EXPECT_EQ(c.sgtmp.cell(ColFileName, 2), QStringLiteral("1.mp3"));
    // From the explorer page, remembered by its sgtmp row 3, which the view does not show.
    EXPECT_TRUE(UpdateCatalogAfterRename(c.sg, c.sgtmp, true, QStringLiteral("3"), QStringLiteral("/f/2.mp3"),
                                         QStringLiteral("Two.mp3")));
    EXPECT_EQ(c.sgtmp.cell(ColFileName, 3), QStringLiteral("Two.mp3"));
    EXPECT_EQ(c.sg.cell(ColFileName, 1), QStringLiteral("1.mp3"));
    EXPECT_EQ(c.sg.cell(ColFileName, 2), QStringLiteral("Four.mp3"));
    // A remembered row that now holds another file, and a path the catalog lacks: nothing written.
    EXPECT_FALSE(UpdateCatalogAfterRename(c.sg, c.sgtmp, true, QStringLiteral("1"), QStringLiteral("/f/x.mp3"),
                                          QStringLiteral("Bad.mp3")));
    EXPECT_EQ(c.sg.cell(ColFileName, 1), QStringLiteral("1.mp3"));
    EXPECT_EQ(c.sgtmp.cell(ColFileName, 1), QStringLiteral("0.mp3"));
    // Files added from disk carry -1.
    EXPECT_FALSE(UpdateCatalogAfterRename(c.sg, c.sgtmp, true, QStringLiteral("-1"), QStringLiteral("/other/a.mp3"),
                                          QStringLiteral("A.mp3")));
}
