/*
 * Checks the text search over a StringGrid without a view or a footer: a GridTextQuery says what
 * to look for and in which columns, and the functions answer with a point of column and row, or
 * (-1, -1) for no hit. A table of cases covers direction, wrapping, case and column choice from a
 * given start cell. Further tests cover the search from the top, the pump called during long
 * walks, and a grid that has only its header.
 */
#include <gtest/gtest.h>

#include "platform/grid_text_search.h"
#include "platform/string_grid.h"

namespace {

// A 3-column grid with a header row: rows 1..4.
//        col 0      col 1      col 2
//   1    "Abba"     "Waterloo" "x"
//   2    "Queen"    "Bohemian" "abba tribute"
//   3    "Eagles"   "Hotel"    "y"
//   4    "ABBA"     "Dancing"  "z"
struct Fixture {
    StringGrid grid;
    Fixture()
    {
        grid.setColCount(3);
        grid.setRowCount(5);
        grid.setRowCells(0, {"Artist", "Title", "Comment"});
        grid.setRowCells(1, {"Abba", "Waterloo", "x"});
        grid.setRowCells(2, {"Queen", "Bohemian", "abba tribute"});
        grid.setRowCells(3, {"Eagles", "Hotel", "y"});
        grid.setRowCells(4, {"ABBA", "Dancing", "z"});
    }
};

// Fills in the usual query, ignoring case over all three columns, so that a test names only what
// differs. The pump is left as the query type sets it.
GridTextQuery query(const QString &text, Qt::CaseSensitivity cs = Qt::CaseInsensitive, QVector<int> columns = {0, 1, 2})
{
    GridTextQuery q;
    q.text = text;
    q.caseSensitivity = cs;
    q.columns = columns;
    return q;
}

struct Case {
    const char *name;
    QString text;
    Qt::CaseSensitivity cs;
    QVector<int> columns;
    QPoint start; // (col, row)
    bool forward;
    QPoint expected;
};

} // namespace

TEST(GridTextSearch, WalksCellsFromTheStartAndWrapsOnce)
{
    const Qt::CaseSensitivity ci = Qt::CaseInsensitive, cs = Qt::CaseSensitive;
    const QVector<int> all {0, 1, 2};
    // The start cell is tried last, not first. From (0, 1), itself "Abba", the walk forward passes
    // the rest of row 1 and "Queen" and "Bohemian" before it stops at (2, 2); a start cell is the
    // answer only when the wrap brings the search back to it with no other hit.
    const Case cases[] = {
        {"next from the first match", "abba", ci, all, {0, 1}, true, {2, 2}},
        {"next from the second", "abba", ci, all, {2, 2}, true, {0, 4}},
        {"next wraps to the top", "abba", ci, all, {0, 4}, true, {0, 1}},
        {"previous goes back", "abba", ci, all, {0, 4}, false, {2, 2}},
        {"previous wraps to the bottom", "abba", ci, all, {0, 1}, false, {0, 4}},
        {"no current cell starts at the top", "abba", ci, all, {-1, -1}, true, {0, 1}},
        {"no current cell backwards starts at the bottom", "abba", ci, all, {-1, -1}, false, {0, 4}},
        {"match case", "ABBA", cs, all, {0, 1}, true, {0, 4}},
        {"match case finds only itself after the wrap", "ABBA", cs, all, {0, 4}, true, {0, 4}},
        {"substring in the middle", "hemi", ci, all, {0, 1}, true, {1, 2}},
        {"one column only", "abba", ci, {2}, {2, 1}, true, {2, 2}},
        {"one column only, wrapping to itself", "abba", ci, {2}, {2, 2}, true, {2, 2}},
        {"nothing matches", "zeppelin", ci, all, {0, 1}, true, {-1, -1}},
        {"empty text finds nothing", "", ci, all, {0, 1}, true, {-1, -1}},
        {"the header row is never searched", "artist", ci, all, {0, 1}, true, {-1, -1}},
        {"start column outside the searched ones", "eagles", ci, {0}, {2, 2}, true, {0, 3}},
    };
    Fixture f;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindGridText(f.grid, query(c.text, c.cs, c.columns), c.start.x(), c.start.y(), c.forward),
                  c.expected);
    }
}

TEST(GridTextSearch, FromTopIncludesTheFirstCell)
{
    Fixture f;
    // Here (0, 1) itself is the answer, whereas FindGridText started on that cell would move on to
    // (2, 2).
    EXPECT_EQ(FindGridTextFromTop(f.grid, query("ab")), QPoint(0, 1));
    EXPECT_EQ(FindGridTextFromTop(f.grid, query("tribute")), QPoint(2, 2));
    EXPECT_EQ(FindGridTextFromTop(f.grid, query("nothing")), QPoint(-1, -1));
    EXPECT_TRUE(GridCellMatches(f.grid, 2, 2, query("ABBA")));
    EXPECT_FALSE(GridCellMatches(f.grid, 2, 2, query("ABBA", Qt::CaseSensitive)));
}

// A long search calls the query's pump after every pumpRows rows walked (the footer lets the events
// through there); what it finds is the same.
TEST(GridTextSearch, PumpIsCalledAfterEveryPieceOfRows)
{
    Fixture f;
    for (const int pumpRows : {1, 2, 100}) {
        GridTextQuery q = query("zeppelin");
        int pumps = 0;
        q.pump = [&pumps] { ++pumps; };
        q.pumpRows = pumpRows;
        EXPECT_EQ(FindGridText(f.grid, q, 0, 1, true), QPoint(-1, -1));
        // The walk covers the rest of row 1, rows 2 to 4, then row 1 again, so five pieces in all.
        // Integer division drops an unfinished group: a pump every row gives 5 calls, every 2 rows
        // gives 2, and every 100 gives none.
        EXPECT_EQ(pumps, 5 / pumpRows) << pumpRows; // the start row twice, the three others once
        q.text = QStringLiteral("eagles");
        EXPECT_EQ(FindGridText(f.grid, q, 0, 1, true), FindGridText(f.grid, query("eagles"), 0, 1, true));
    }
}

TEST(GridTextSearch, GridWithoutDataRowsFindsNothing)
{
    StringGrid grid;
    grid.setColCount(2);
    // One row means the header alone, so even a start on (0, 0) leaves nothing to walk, and both
    // functions must report no hit.
    grid.setRowCount(1);
    EXPECT_EQ(FindGridText(grid, query("a", Qt::CaseInsensitive, {0, 1}), 0, 0, true), QPoint(-1, -1));
    EXPECT_EQ(FindGridTextFromTop(grid, query("a", Qt::CaseInsensitive, {0, 1})), QPoint(-1, -1));
}
