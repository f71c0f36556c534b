/*
 * Checks the functions that edit a playlist held in a plain grid, where row 0 is the header and
 * its last cell stores the number of the current row. Each test fills a grid, calls one function,
 * then reads the rows and the current row back. Removing or moving rows changes row numbers, so
 * the stored number has to be adjusted in the same step to stay on its file.
 */
#include "player/playlist_editing.h"

#include "platform/string_grid.h"
#include "player/playlist_model.h"

#include <gtest/gtest.h>

namespace {

const QString Format = QStringLiteral("%d/%d items selected (%s/%s)");

// Titles and paths carry the original row number, so a moved row can still be recognised. Without
// a positive current the marker cell is left unset.
void fill(StringGrid &g, const QStringList &lengths, int current = -1)
{
    g.setColCount(4);
    g.setRowCount(int(lengths.size()) + 1);
    for (int r = 1; r <= lengths.size(); ++r) {
        g.setCell(0, r, QStringLiteral("%1.").arg(r));
        g.setCell(1, r, QStringLiteral("T%1").arg(r));
        g.setCell(2, r, lengths[r - 1]);
        g.setCell(3, r, QStringLiteral("/m/%1.mp3").arg(r));
    }
    if (current > 0)
        g.setCell(3, 0, QString::number(current));
}

QStringList titles(const StringGrid &g)
{
    QStringList out;
    for (int r = 1; r < g.rowCount(); ++r)
        out << g.cell(1, r);
    return out;
}

TEST(PlaylistEditing, StatusText)
{
    StringGrid g;
    fill(g, {"3:20", "4:05", "2:00"});
    // Rows 1 and 2 give 3:20 + 4:05 = 7:25, and the third adds 2:00 for 9:25 in all.
    EXPECT_EQ(PlaylistStatusText(g, 1, 2, Format), QStringLiteral("2/3 items selected (0:07:25/0:09:25)"));
    StringGrid odd;
    fill(odd, {"3:20", "", "x"});
    // A missing or unreadable length counts as zero, but its row still counts as an item.
    EXPECT_EQ(PlaylistStatusText(odd, 2, 3, Format), QStringLiteral("2/3 items selected (0:00:00/0:03:20)"));
    StringGrid empty;
    empty.setColCount(4);
    NewPlaylist(empty);
    EXPECT_EQ(PlaylistStatusText(empty, 1, 1, Format), QStringLiteral("0/0 items selected (0:00:00/0:00:00)"));
    // A format must hold two %d followed by two %s; any other set or order gives an empty text.
    for (const char *bad : {"%s/%d (%s/%s)", "%d/%d items", "%d/%d (%s/%s/%s)"})
        EXPECT_EQ(PlaylistStatusText(g, 1, 2, QString::fromLatin1(bad)), QString()) << bad;
    EXPECT_EQ(PlaylistStatusText(g, 1, 1, QStringLiteral("%d of %d, 100%% (%s of %s)")),
              QStringLiteral("1 of 3, 100% (0:03:20 of 0:09:25)"));
}

TEST(PlaylistEditing, RemovalKeepsTheCurrentRowRight)
{
    const struct {
        // Removing rows 2 to 3 above current row 5 moves it to 3; a current row inside the removed
        // block becomes -1, and one above the block stays.
        int current, top, bottom, expected;
    } cases[] = {{5, 2, 3, 3}, {5, 5, 7, -1}, {5, 4, 6, -1}, {2, 4, 6, 2}, {-1, 2, 2, -1}};
    for (const auto &c : cases) {
        StringGrid g;
        fill(g, {"1:00", "1:00", "1:00", "1:00", "1:00", "1:00", "1:00", "1:00"}, c.current);
        EXPECT_FALSE(RemovePlaylistRows(g, c.top, c.bottom));
        EXPECT_EQ(PlaylistCurrentRow(g), c.expected) << c.current << " " << c.top << "-" << c.bottom;
        EXPECT_EQ(g.rowCount(), 9 - (c.bottom - c.top + 1));
    }
    StringGrid all;
    fill(all, {"1:00", "2:00"}, 2);
    EXPECT_TRUE(RemovePlaylistRows(all, 1, 2));
    EXPECT_TRUE(IsEmptyPlaylist(all));
    EXPECT_EQ(PlaylistCurrentRow(all), -1);
}

TEST(PlaylistEditing, DragMovesBothWays)
{
    const QStringList six {"1:00", "1:00", "1:00", "1:00", "1:00", "1:00"};
    // Rows 2 to 3 of six dropped on row 6: rows 4 and 5; the current row stays on its file.
    for (int current : {-1, 1, 2, 3, 4, 6}) {
        StringGrid g;
        fill(g, six, current);
        const QString file = current > 0 ? g.cell(3, current) : QString();
        // The block ends up directly above the target when moved down, so its new first row is 6 -
        // 2 = 4. Moved up, it starts on the target row itself.
        EXPECT_EQ(MovePlaylistRows(g, 2, 3, 6), 4);
        EXPECT_EQ(titles(g), (QStringList {"T1", "T4", "T5", "T2", "T3", "T6"}));
        if (current > 0) {
            EXPECT_EQ(g.cell(3, PlaylistCurrentRow(g)), file) << current;
        } else {
            EXPECT_EQ(PlaylistCurrentRow(g), -1);
        }
    }
    // Up: rows 4 to 5 dropped on row 2.
    for (int current : {1, 2, 3, 4, 5, 6}) {
        StringGrid g;
        fill(g, six, current);
        const QString file = g.cell(3, current);
        EXPECT_EQ(MovePlaylistRows(g, 4, 5, 2), 2);
        EXPECT_EQ(titles(g), (QStringList {"T1", "T4", "T5", "T2", "T3", "T6"}));
        EXPECT_EQ(g.cell(3, PlaylistCurrentRow(g)), file) << current;
    }
    StringGrid one;
    fill(one, {"1:00"}, 1);
    EXPECT_EQ(MovePlaylistRows(one, 1, 1, 1), -1);
    StringGrid g;
    fill(g, six);
    EXPECT_EQ(MovePlaylistRows(g, 2, 3, 3), -1); // inside the block
    EXPECT_EQ(titles(g), (QStringList {"T1", "T2", "T3", "T4", "T5", "T6"}));
}

} // namespace
