/*
 * Checks the text that the M3U, PLS and WPL playlist writers make from catalog rows, byte for byte
 * in the main tests. Each of these fills a StringGrid, has a writer turn it into lines and, in
 * those main tests, passes the lines to PlaylistBytes, whose result has CR LF after every line and
 * non-ASCII text in UTF-8. The last test checks the reading of duration texts, which gives the
 * seconds that the playlists hold.
 */
#include "formats/catalog_columns.h"
#include "formats/m3u_playlist.h"
#include "formats/pls_playlist.h"
#include "formats/wpl_playlist.h"
#include "platform/string_grid.h"

#include "support/playlist_rows.h"

#include <gtest/gtest.h>

namespace {

// A row lists artist, title, rating, duration, file name and folder; the folder ends in a slash,
// so path and name join directly. Clearing first lets one test fill the same grid twice.
void fill(StringGrid &g, std::initializer_list<testsupport::PlaylistRow> rows)
{
    g.setColCount(CatalogColumnCount);
    g.clear();
    testsupport::SetPlaylistRows(g, rows);
}

} // namespace

TEST(PlaylistWriters, M3uBareNamesAndFullPaths)
{
    StringGrid g;
    // Only the first row lies in the playlist's own folder, so it alone is written as a bare name;
    // a subfolder still gets the full path. The unreadable duration "bad" counts as 0 seconds.
    fill(g, {{"Abba", "SOS", "", "4:05", "01 SOS.mp3", "/music/lists/"},
             {"", "", "", "0:00", "b.mp3", "/music/other/"},
             {"Über", "Café", "", "bad", "c.mp3", "/music/lists/sub/"}});
    // The literal is split after \x9C because a hex escape takes in every hex digit that follows,
    // and the "be" of "ber" would join it.
    const QByteArray expected = "#EXTM3U\r\n"
                                "#EXTINF:245,Abba - SOS\r\n"
                                "01 SOS.mp3\r\n"
                                "#EXTINF:0, - \r\n"
                                "/music/other/b.mp3\r\n"
                                "#EXTINF:0,\xC3\x9C"
                                "ber - Caf\xC3\xA9\r\n"
                                "/music/lists/sub/c.mp3\r\n";
    EXPECT_EQ(PlaylistBytes(M3uLines(g, QStringLiteral("/music/lists/all.m3u"))), expected);
}

TEST(PlaylistWriters, PlsNumbersTheRows)
{
    StringGrid g;
    // Minutes may pass 59: 62:07 is 62 * 60 + 7 = 3727 seconds. An empty duration gives 0.
    fill(g, {{"A", "One", "", "62:07", "1.mp3", "/m/"}, {"B", "Two", "", "", "2.mp3", "/m/x/"}});
    const QByteArray expected = "[playlist]\r\n"
                                "File1=/m/1.mp3\r\nTitle1=A - One\r\nLength1=3727\r\n"
                                "File2=/m/x/2.mp3\r\nTitle2=B - Two\r\nLength2=0\r\n"
                                "NumberOfEntries=2\r\nVersion=2\r\n";
    EXPECT_EQ(PlaylistBytes(PlsLines(g)), expected);
}

TEST(PlaylistWriters, WplEscapesAndAveragesTheRatings)
{
    StringGrid g;
    // Unrated rows stay out of the average: (5 + 4 + 4) / 3 = 4.33, written as 4, where dividing
    // by all five rows would give 2.6. The durations add up to 60 + 30 + 120 = 210.
    fill(g, {{"A", "1", "\r\n5", "1:00", "a&b.mp3", "/m/<x>/"},
             {"A", "2", "", "0:30", "it's \"q\".mp3", "/m/"},
             {"A", "3", "\r\n4", "0:00", "c.mp3", "/m/"},
             {"A", "4", "\r\n4", "2:00", "d.mp3", "/m/"},
             {"A", "5", "", "0:00", "e.mp3", "/m/"}});
    const QByteArray expected = "<?wpl version=\"1.0\"?>\r\n"
                                "<smil>\r\n"
                                "\t<head>\r\n"
                                "\t\t<meta name=\"Generator\" content=\"Quavrel v1.0.0\"/>\r\n"
                                "\t\t<meta name=\"AverageRating\" content=\"4\"/>\r\n"
                                "\t\t<meta name=\"TotalDuration\" content=\"210\"/>\r\n"
                                "\t\t<meta name=\"ItemCount\" content=\"5\"/>\r\n"
                                "\t\t<title>R&amp;B</title>\r\n"
                                "\t</head>\r\n"
                                "\t<body>\r\n"
                                "\t\t<seq>\r\n"
                                "\t\t\t<media src=\"/m/&lt;x&gt;/a&amp;b.mp3\"/>\r\n"
                                "\t\t\t<media src=\"/m/it&apos;s &quot;q&quot;.mp3\"/>\r\n"
                                "\t\t\t<media src=\"/m/c.mp3\"/>\r\n"
                                "\t\t\t<media src=\"/m/d.mp3\"/>\r\n"
                                "\t\t\t<media src=\"/m/e.mp3\"/>\r\n"
                                "\t\t</seq>\r\n"
                                "\t</body>\r\n"
                                "</smil>\r\n";
    EXPECT_EQ(PlaylistBytes(WplLines(g, QStringLiteral("/lists/R&B.wpl"), QStringLiteral("1.0.0"))), expected);
}

TEST(PlaylistWriters, WplWithoutRatingsAveragesZero)
{
    StringGrid g;
    fill(g, {{"A", "1", "", "1:00", "a.mp3", "/m/"}});
    const QStringList lines = WplLines(g, QStringLiteral("/l/x.wpl"), QStringLiteral("1"));
    EXPECT_TRUE(lines.contains(QStringLiteral("\t\t<meta name=\"AverageRating\" content=\"0\"/>")));
    // The average is cut, not rounded: 3.5 becomes 3.
    fill(g, {{"A", "1", "\r\n3", "", "a.mp3", "/m/"}, {"A", "2", "\r\n4", "", "b.mp3", "/m/"}});
    EXPECT_TRUE(WplLines(g, QStringLiteral("/l/x.wpl"), QStringLiteral("1"))
                    .contains(QStringLiteral("\t\t<meta name=\"AverageRating\" content=\"3\"/>")));
}

TEST(PlaylistWriters, DurationSeconds)
{
    // Anything but digits, one colon and digits gives 0, even a leading space or a missing part.
    struct Case {
        const char *text;
        int seconds;
    } cases[] = {{"4:05", 245}, {"62:07", 3727}, {"0:00", 0}, {"", 0},   {"245", 0},
                 {"1:2:3", 0},  {"a:05", 0},     {":05", 0},  {"4:", 0}, {" 4:05", 0}};
    for (const Case &c : cases)
        EXPECT_EQ(DurationSeconds(QString::fromUtf8(c.text)), c.seconds) << c.text;
}
