/*
 * Feeds a table of playlists to PlaylistEntryPaths and compares the whole list of paths, order
 * included. The suffix of the playlist's own path picks how the lines are read, and its folder is
 * the base for relative entries. A suffix with no rule, or no lines at all, gives an empty list.
 */
#include "catalog/playlist_entries.h"

#include <gtest/gtest.h>

namespace {

struct ListCase {
    const char *name;
    const char *playlist;
    QStringList lines;
    // Limits a pls only: 2 with four File lines gives two paths, 9 with one gives one. An m3u with
    // 1 here still gives three.
    int entryCount;
    QStringList expected;
};

TEST(PlaylistEntries, PathsOfEachPlaylistKind)
{
    // From /l/x.pls, ../m/3.mp3 becomes /m/3.mp3, while the drive path C:\m\4.mp3 only has its
    // slashes turned.
    const QStringList pls4 = {
        "File1=/m/1.mp3", "Title1=One",       "Length1=10",        "File2=/m/2.mp3", "Title2=Two",
        "Length2=20",     "File3=../m/3.mp3", "Title3=Three",      "Length3=30",     "File4=C:\\m\\4.mp3",
        "Title4=Four",    "Length4=40",       "NumberOfEntries=4", "Version=2",
    };
    const ListCase cases[] = {
        {"pls of four", "/l/x.pls", pls4, 4, {"/m/1.mp3", "/m/2.mp3", "/m/3.mp3", "C:/m/4.mp3"}},
        {"pls count beyond the lines", "/l/x.PLS", {"File1=/m/1.mp3=odd", "Title1=One"}, 9, {"/m/1.mp3=odd"}},
        {"pls count below the entries", "/l/x.pls", pls4, 2, {"/m/1.mp3", "/m/2.mp3"}},
        {"m3u with extinf",
         "/l/x.m3u",
         {"#EXTINF:10,One", "/m/1.mp3", "#EXTINF:20,Two", "two.mp3"},
         1,
         {"/m/1.mp3", "/l/two.mp3"}},
        {"m3u indented directives",
         "/l/x.m3u",
         {"  #EXTINF:10,One", "/m/1.mp3", "\t# note", " two.mp3 "},
         1,
         {"/m/1.mp3", "/l/two.mp3"}},
        {"m3u without extinf",
         "/l/x.m3u",
         {"/m/1.mp3", "/m/2.mp3", "/m/3.mp3"},
         1,
         {"/m/1.mp3", "/m/2.mp3", "/m/3.mp3"}},
        {"m3u ending on extinf", "/l/x.m3u", {"#EXTINF:10,One", "/m/1.mp3", "#EXTINF:20,Two"}, 1, {"/m/1.mp3"}},
        {"wpl", "/l/x.wpl", {"..\\m\\1.mp3", "/m/2.mp3"}, 0, {"/m/1.mp3", "/m/2.mp3"}},
        {"other", "/l/x.txt", {"/m/1.mp3"}, 1, {}},
        {"empty", "/l/x.m3u", {}, 0, {}},
    };
    for (const ListCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaylistEntryPaths(QString::fromUtf8(c.playlist), c.lines, c.entryCount), c.expected);
    }
}

} // namespace
