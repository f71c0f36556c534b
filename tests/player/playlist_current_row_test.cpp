#include <gtest/gtest.h>

#include "platform/string_grid.h"
#include "player/playlist_current_row.h"

TEST(PlaylistCurrentRow, RestoreCases)
{
    struct Case {
        const char *cell;
        int rows;     // header included
        int expected; // row to select, -1: none
        const char *cellAfter;
    };
    const Case cases[] = {
        {"2", 4, 2, "2"},      // a data row
        {"1", 2, 1, "1"},      // the only data row
        {"3", 4, 3, "3"},      // the last data row
        {"4", 4, -1, ""},      // one past the end: stale
        {"5", 3, -1, ""},      // beyond the end: stale
        {"0", 3, -1, ""},      // the header row is no current row
        {"-1", 3, -1, ""},     // stale
        {"", 3, -1, ""},       // no current row
        {"abc", 3, -1, "abc"}, // no number: no current row
        {"-2", 3, -1, "-2"},   // the marker of no current row
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cell);
        StringGrid playlist;
        playlist.setColCount(4);
        playlist.setRowCount(c.rows);
        playlist.setCell(3, 0, QString::fromLatin1(c.cell));
        EXPECT_EQ(RestorePlaylistCurrentRow(playlist), c.expected);
        EXPECT_EQ(playlist.cell(3, 0), QString::fromLatin1(c.cellAfter));
        for (int row = 0; row < c.rows; ++row) {
            if (row == c.expected)
                EXPECT_EQ(playlist.rowColor(row), PlaylistCurrentRowColor);
            else
                EXPECT_FALSE(playlist.rowColor(row).isValid()) << "row " << row;
        }
    }
}

TEST(PlaylistCurrentRow, ColourIsTheDesignedOne)
{
    EXPECT_EQ(PlaylistCurrentRowColor.red(), 0xF3);
    EXPECT_EQ(PlaylistCurrentRowColor.green(), 0xE9);
    EXPECT_EQ(PlaylistCurrentRowColor.blue(), 0xAB);
}
