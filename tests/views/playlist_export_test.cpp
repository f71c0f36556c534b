#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "shell/catalog_document.h"
#include "views/export_run.h"
#include "formats/wpl_playlist.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

struct Row {
    const char *artist, *title, *rating, *duration, *name, *path;
};

void fill(StringGrid &g, std::initializer_list<Row> rows)
{
    CatalogDocument::InitCatalogGrid(g);
    g.setRowCount(int(rows.size()) + 1);
    int r = 1;
    for (const Row &row : rows) {
        g.setCell(ColArtist, r, QString::fromUtf8(row.artist));
        g.setCell(ColTitle, r, QString::fromUtf8(row.title));
        g.setCell(ColRating, r, QString::fromUtf8(row.rating));
        g.setCell(ColDuration, r, QString::fromUtf8(row.duration));
        g.setCell(ColFileName, r, QString::fromUtf8(row.name));
        g.setCell(ColFilePath, r, QString::fromUtf8(row.path));
        ++r;
    }
}

} // namespace

TEST(PlaylistWriters, M3uBareNamesAndFullPaths)
{
    StringGrid g;
    fill(g, {{"Abba", "SOS", "", "4:05", "01 SOS.mp3", "/music/lists/"},
             {"", "", "", "0:00", "b.mp3", "/music/other/"},
             {"Über", "Café", "", "bad", "c.mp3", "/music/lists/sub/"}});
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
    fill(g, {{"A", "1", "\r\n3", "", "a.mp3", "/m/"}, {"A", "2", "\r\n4", "", "b.mp3", "/m/"}});
    EXPECT_TRUE(WplLines(g, QStringLiteral("/l/x.wpl"), QStringLiteral("1"))
                    .contains(QStringLiteral("\t\t<meta name=\"AverageRating\" content=\"3\"/>")));
}

TEST(PlaylistWriters, DurationSeconds)
{
    struct Case {
        const char *text;
        int seconds;
    } cases[] = {{"4:05", 245}, {"62:07", 3727}, {"0:00", 0}, {"", 0},   {"245", 0},
                 {"1:2:3", 0},  {"a:05", 0},     {":05", 0},  {"4:", 0}, {" 4:05", 0}};
    for (const Case &c : cases)
        EXPECT_EQ(DurationSeconds(QString::fromUtf8(c.text)), c.seconds) << c.text;
}

TEST(ExportRun, ExtensionRule)
{
    struct Case {
        const char *path;
        int format;
        const char *file;
    } cases[] = {
        {"/l/a", 4, "/l/a.m3u"},          {"/l/a.M3U", 4, "/l/a.M3U"},   {"/l/a.HTM", 3, "/l/a.HTM"},
        {"/l/a.txt", 3, "/l/a.txt.html"}, {"/l/a.html", 3, "/l/a.html"}, {"/l/a", 1, "/l/a.bin"},
        {"/l/a.csv", 2, "/l/a.csv"},      {"/l/a", 5, "/l/a.pls"},       {"/l/a.txt", 6, "/l/a.txt"},
        {"/l/a.xls", 7, "/l/a.xlsx"},     {"/l/a.XLS", 7, "/l/a.XLSx"},  {"/l/a.xlsx", 7, "/l/a.xlsx"},
        {"/l/a.csv", 7, "/l/a.csv.xlsx"}, {"/l/a", 8, "/l/a.xml"},       {"/l/a.wpl", 9, "/l/a.wpl"},
        {"/l.d/a", 9, "/l.d/a.wpl"},      {"/l/a.any", 10, "/l/a.any"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExportFileName(QString::fromUtf8(c.path), c.format), QString::fromUtf8(c.file))
            << c.path << " " << c.format;
}

TEST(ExportRun, SelectionGridTakesTheRowsAndHiddenColumns)
{
    StringGrid sg;
    fill(sg, {{"A", "1", "", "1:00", "1.mp3", "/m/"},
              {"B", "2", "", "1:00", "2.mp3", "/m/"},
              {"C", "3", "", "1:00", "3.mp3", "/m/"},
              {"D", "4", "", "1:00", "4.mp3", "/m/"}});
    sg.hideColumn(ColArtist); // a column a playlist reads, hidden in the view
    sg.hideColumn(ColDuration);
    StringGrid out;
    SelectionExportGrid(sg, 2, 3, out);
    ASSERT_EQ(out.rowCount(), 3);
    EXPECT_EQ(out.cell(ColArtist, 1), QStringLiteral("B"));
    EXPECT_EQ(out.cell(ColArtist, 2), QStringLiteral("C"));
    EXPECT_TRUE(out.isHiddenColumn(ColArtist));
    EXPECT_TRUE(out.isHiddenColumn(ColDuration));
    EXPECT_TRUE(out.isHiddenColumn(ColFileDate));
    EXPECT_FALSE(out.isHiddenColumn(ColTitle));
    EXPECT_EQ(out.cell(ColFileName, 0), sg.cell(ColFileName, 0));
    EXPECT_EQ(PlaylistBytes(PlsLines(out)), QByteArray("[playlist]\r\nFile1=/m/2.mp3\r\nTitle1=B - 2\r\nLength1=60\r\n"
                                                       "File2=/m/3.mp3\r\nTitle2=C - 3\r\nLength2=60\r\n"
                                                       "NumberOfEntries=2\r\nVersion=2\r\n"));
}

TEST(ExportRun, WritesFilesAndReportsAMissingFolder)
{
    QTemporaryDir dir;
    StringGrid g;
    fill(g, {{"A", "1", "", "1:00", "1.mp3", "/m/"}});
    const QString missing = dir.path() + QStringLiteral("/no/such/folder/a.m3u");
    EXPECT_FALSE(ExportGridToFile(g, missing, 4).ok);
    EXPECT_FALSE(QFileInfo::exists(missing));
    for (int format : {1, 2, 3, 4, 5, 6, 7, 8, 9}) {
        const QString file = ExportFileName(dir.path() + QStringLiteral("/out"), format);
        EXPECT_TRUE(ExportGridToFile(g, file, format).ok) << format;
        EXPECT_TRUE(QFileInfo(file).size() > 0) << format;
    }
    // All Files writes nothing.
    EXPECT_TRUE(ExportGridToFile(g, dir.path() + QStringLiteral("/none"), 10).ok);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/none")));
}
