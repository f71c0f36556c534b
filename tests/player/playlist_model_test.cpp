/*
 * Checks a playlist held in a four-column grid: number, title, length and a hidden file path, with
 * row 0 as the header and its path cell holding the number of the current row. The helper below
 * builds such a grid; the tests change it by hand or with AddFilesToPlaylist, run RefreshPlaylist
 * and read the cells back. The refresh numbers the rows, drops blank ones and sets the colour, so
 * cells are compared after it. Smaller tests cover the time texts and the playable file types.
 */
#include "player/playlist_model.h"

#include "catalog/folder_scan.h"
#include "formats/grid_text_file.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "player_test_files.h"
#include "player/playlist_current_row.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A playlist grid as the main window makes it: four columns, column 3 hidden.
void makePlaylist(StringGrid &g, const QList<QStringList> &rows, const QString &current = QString())
{
    g.setColCount(4);
    g.hideColumn(3);
    g.setRowCount(int(rows.size()) + 1);
    g.setCell(3, 0, current);
    // Column 0 is left for the row numbers, so cell c of entry r lands at column c + 1, row r + 1.
    // An entry with no cells gives a blank row.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            g.setCell(c + 1, r + 1, rows[r][c]);
}

TEST(FormatDuration, HoursMinutesSeconds)
{
    // Hours are neither padded nor capped: 3725 is 1 * 3600 + 2 * 60 + 5, so 1:02:05, and 360000
    // seconds give 100 hours.
    const struct {
        int seconds;
        const char *text;
    } cases[] = {{0, "0:00:00"},    {59, "0:00:59"},     {60, "0:01:00"},
                 {3725, "1:02:05"}, {36000, "10:00:00"}, {360000, "100:00:00"}};
    for (const auto &c : cases)
        EXPECT_EQ(FormatDuration(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(IsPlayableFile, ByTheExtensionOfTheName)
{
    // Only the part after the last dot of the file name counts, in either case of letters:
    // a.mp3.txt is a txt file, the dot in dir.mp3/file belongs to the folder, and a name that is
    // nothing but .mp3 still has that extension.
    const struct {
        const char *path;
        bool playable;
    } cases[] = {
        {"/m/Song.MP3", true},   {"/m/a.wav", true},         {"/m/a.wma", true},      {"/m/a.mpc", true},
        {"/m/a.ac3", true},      {"/m/a.ape", true},         {"/m/Song.flac", false}, {"/m/a.ogg", false},
        {"/m/a.m4a", false},     {"/m/dir.mp3/file", false}, {"/m/noext", false},     {"", false},
        {"/m/a.mp3.txt", false}, {"/m/x:y.mp3", true},       {"/m/.mp3", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsPlayableFile(QString::fromLatin1(c.path)), c.playable) << c.path;
}

TEST(SetPlayerFileTypes, ChoosesThePlayableTypes)
{
    // All flags start as true, so the false entries below show that the call also clears the types
    // it does not want.
    FormatFlags.fill(true);
    SetPlayerFileTypes();
    const FormatFlagArray expected = {true, false, true, true, false, true, false, false, false, true, true, false};
    EXPECT_EQ(FormatFlags, expected);
}

TEST(StartPositionText, ZeroBeforeSingleDigitMinutes)
{
    // A zero goes before the length only when a single digit stands before the colon: 3:25 becomes
    // 03:25, while x:10, 12:05 and an empty text are taken over unchanged.
    const struct {
        const char *length;
        const char *text;
    } cases[] = {{"3:25", "00:00/03:25"}, {"12:05", "00:00/12:05"}, {"0:00", "00:00/00:00"},
                 {"", "00:00/"},          {"x:10", "00:00/x:10"},   {"125:00", "00:00/125:00"}};
    for (const auto &c : cases)
        EXPECT_EQ(StartPositionText(QString::fromLatin1(c.length)), QString::fromLatin1(c.text)) << c.length;
}

TEST(RefreshPlaylist, NumbersRowsRemovesPlaceholdersAndColoursTheCurrentRow)
{
    StringGrid g;
    // Rows 2 and 4 go, which makes /b row 2 and /c row 3. The last entry has no title but stays,
    // because its length is filled.
    makePlaylist(g, {{"A - 1", "3:00", "/a"}, {"", "", ""}, {"B - 2", "", "/b"}, {"", "", ""}, {"", "1:00", "/c"}},
                 QStringLiteral("3"));
    g.setRowColor(1, PlaylistCurrentRowColor);
    StringGridModel model(&g);
    RefreshPlaylist(g, &model);
    ASSERT_EQ(g.rowCount(), 4);
    EXPECT_EQ(g.cell(0, 1), QStringLiteral("1."));
    EXPECT_EQ(g.cell(0, 2), QStringLiteral("2."));
    EXPECT_EQ(g.cell(0, 3), QStringLiteral("3."));
    EXPECT_EQ(g.cell(3, 2), QStringLiteral("/b"));
    EXPECT_EQ(g.cell(3, 3), QStringLiteral("/c"));
    // The header cell keeps its number even though rows moved.
    EXPECT_EQ(g.cell(3, 0), QStringLiteral("3"));
    EXPECT_FALSE(g.rowColor(1).isValid());
    EXPECT_FALSE(g.rowColor(2).isValid());
    // The colour goes to row 3 as counted after the removal: that is /c, which was row 5, and not
    // /b, which was row 3 before.
    EXPECT_EQ(g.rowColor(3), PlaylistCurrentRowColor);
    EXPECT_EQ(g.colWidth(0), 25);
    // The length column is right-aligned.
    const QModelIndex length = model.index(0, model.modelColumn(2));
    EXPECT_EQ(model.data(length, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_FALSE(model.data(model.index(0, model.modelColumn(1)), Qt::TextAlignmentRole).isValid());
}

// A long playlist is refreshed with the caller's between() after each row, as in one pass.
TEST(RefreshPlaylist, BetweenIsCalledAfterEachRowAndTheRowsAreThoseOfOnePass)
{
    StringGrid once, stepped;
    const QList<QStringList> rows = {{"A - 1", "3:00", "/a"}, {"", "", ""},           {"B - 2", "", "/b"}, {"", "", ""},
                                     {"", "1:00", "/c"},      {"C - 3", "0:10", "/d"}};
    // The number 5 names /c before the refresh, but only four rows remain after it, so both ways
    // must also agree on a current number past the end.
    makePlaylist(once, rows, QStringLiteral("5"));
    makePlaylist(stepped, rows, QStringLiteral("5"));
    RefreshPlaylist(once);
    int calls = 0;
    RefreshPlaylist(stepped, nullptr, [&calls] { ++calls; });
    // A lower bound only: at least one call for each of the six starting rows, the two blank ones
    // included.
    EXPECT_GE(calls, int(rows.size()));
    ASSERT_EQ(stepped.rowCount(), once.rowCount());
    for (int r = 0; r < once.rowCount(); ++r) {
        EXPECT_EQ(stepped.rowCells(r, 4), once.rowCells(r, 4)) << r;
        EXPECT_EQ(stepped.rowColor(r), once.rowColor(r)) << r;
    }
}

TEST(RefreshPlaylist, AnEmptiedPlaylistGetsOneEmptyRowAndItsHeaderTexts)
{
    StringGrid g;
    // A path alone does not keep a row: without title and length both rows count as blank.
    makePlaylist(g, {{"", "", "/gone"}, {"", "", ""}});
    g.setCell(0, 0, QStringLiteral("x"));
    // An old number must go as well, since the one row left has to be blank in all four columns.
    g.setCell(0, 1, QStringLiteral("1."));
    RefreshPlaylist(g);
    ASSERT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.cell(0, 0), QStringLiteral("#"));
    EXPECT_EQ(g.cell(1, 0), QStringLiteral("Artist - Title"));
    EXPECT_EQ(g.cell(2, 0), QStringLiteral("Length"));
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(g.cell(c, 1).isEmpty()) << c;
    EXPECT_TRUE(IsEmptyPlaylist(g));
}

TEST(RefreshPlaylist, NumberColumnWidthByRowCount)
{
    // With 998 rows the width becomes 25, with 1000 it becomes 30, and with exactly 999 the
    // refresh leaves the width alone, which shows as the 17 set beforehand.
    const struct {
        int rows; // header included
        int width;
    } cases[] = {{998, 25}, {999, 17}, {1000, 30}};
    for (const auto &c : cases) {
        StringGrid g;
        g.setColCount(4);
        g.setRowCount(c.rows);
        // Each row needs a title, or the refresh would remove it as blank and the count would no
        // longer be the tested one.
        for (int r = 1; r < c.rows; ++r)
            g.setCell(1, r, QStringLiteral("t"));
        g.setColWidth(0, 17);
        RefreshPlaylist(g);
        EXPECT_EQ(g.colWidth(0), c.width) << c.rows;
        EXPECT_EQ(g.cell(0, c.rows - 1), QString::number(c.rows - 1) + u'.');
    }
}

TEST(RestorePlaylistColumns, AfterReadingAPlaylistFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("playlist.qvp"));
    StringGrid saved;
    makePlaylist(saved, {{"A - 1", "3:00", "/m/a.mp3"}}, QStringLiteral("1"));
    // Set on both the writing and the reading grid, because the path column is hidden and its
    // cells have to pass through the file.
    saved.setSaveHiddenCells(true);
    ASSERT_TRUE(bool(GridTextFile::SaveToFile(saved, file, true)));

    StringGrid g;
    makePlaylist(g, {{}});
    g.setSaveHiddenCells(true);
    ASSERT_TRUE(bool(GridTextFile::LoadFromFile(g, file)));
    RestorePlaylistColumns(g);
    EXPECT_EQ(g.colCount(), 3);
    EXPECT_EQ(g.totalColCount(), 4);
    EXPECT_TRUE(g.isHiddenColumn(3));
    EXPECT_EQ(g.cell(3, 1), QStringLiteral("/m/a.mp3"));
    EXPECT_EQ(g.cell(3, 0), QStringLiteral("1"));
    EXPECT_EQ(g.cell(1, 1), QStringLiteral("A - 1"));
}

// Gives each test a fresh temporary folder and a playlist with one blank row, which added files
// must reuse instead of leaving it above them.
class AddFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        makePlaylist(grid, {{}});
    }
    QString fixture(const char *name, const QString &newName = QString())
    {
        return testsupport::copyInto(
            testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/") + QLatin1String(name)), dir, newName);
    }
    QTemporaryDir dir;
    StringGrid grid;
};

TEST_F(AddFilesTest, TheEmptyRowIsFilledFirst)
{
    const QString wav = dir.filePath(QStringLiteral("Quiet Song.wav"));
    ASSERT_TRUE(playertest::writeSilentWav(wav, 2.0));
    EXPECT_EQ(AddFilesToPlaylist(grid, {wav}, QStringLiteral("Playlist Editor")), 1);
    RefreshPlaylist(grid);
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.cell(0, 1), QStringLiteral("1."));
    EXPECT_EQ(grid.cell(1, 1), QStringLiteral("Quiet Song"));
    EXPECT_EQ(grid.cell(2, 1), QStringLiteral("0:02"));
    EXPECT_EQ(grid.cell(3, 1), wav);
}

TEST_F(AddFilesTest, EachMissingFileIsReportedAndLeavesNoRow)
{
    const QString a = fixture("id3v2.mp3", QStringLiteral("a.mp3"));
    const QString b = fixture("id3v2.mp3", QStringLiteral("b.mp3"));
    // The %s in the name must reach the message unchanged, which it would not if the text were
    // used as a format string.
    const QString missing = dir.filePath(QStringLiteral("100%s gone.mp3"));
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("File '") + missing + QStringLiteral("' Not Found"), Dialogs::Ok);
    EXPECT_EQ(AddFilesToPlaylist(grid, {a, missing, b}, QStringLiteral("Playlist Editor")), 2);
    RefreshPlaylist(grid);
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.cell(3, 1), a);
    EXPECT_EQ(grid.cell(3, 2), b);
    EXPECT_EQ(grid.cell(0, 2), QStringLiteral("2."));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].caption, QStringLiteral("Playlist Editor"));
    EXPECT_EQ(dialogs.messages()[0].icon, Dialogs::Icon::Error);
}

TEST_F(AddFilesTest, AllMissingLeavesThePlaylistAsItWas)
{
    makePlaylist(grid, {{"A - 1", "3:00", "/m/a.mp3"}});
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("x1.mp3"), Dialogs::Ok);
    dialogs.expectMessage(QStringLiteral("x2.mp3"), Dialogs::Ok);
    EXPECT_EQ(AddFilesToPlaylist(grid, {dir.filePath(QStringLiteral("x1.mp3")), dir.filePath(QStringLiteral("x2.mp3"))},
                                 QString()),
              0);
    RefreshPlaylist(grid);
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.cell(3, 1), QStringLiteral("/m/a.mp3"));
}

TEST_F(AddFilesTest, TitlesFromTagsOrFromTheFileName)
{
    // Tagged MP3: "Artist - Title"; a FLAC too (it is read, though not playable); a WAV and a type
    // without a reader take the file name.
    const QString mp3 = fixture("rich.mp3");
    const QString flac = fixture("tagged.flac");
    // Only the last extension is cut off, so the title keeps its inner dot: My.Song.
    const QString ogg = fixture("plain.ogg", QStringLiteral("My.Song.ogg"));
    const QString wav = fixture("pcm.wav");
    AddFilesToPlaylist(grid, {mp3, flac, ogg, wav}, QString());
    RefreshPlaylist(grid);
    ASSERT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(grid.cell(1, 1), QStringLiteral("Rich Artist - Rich Title"));
    EXPECT_TRUE(grid.cell(1, 2).contains(QStringLiteral(" - "))) << grid.cell(1, 2).toStdString();
    EXPECT_EQ(grid.cell(1, 3), QStringLiteral("My.Song"));
    EXPECT_EQ(grid.cell(2, 3), QStringLiteral("0:00"));
    EXPECT_EQ(grid.cell(1, 4), QStringLiteral("pcm"));
}

} // namespace
