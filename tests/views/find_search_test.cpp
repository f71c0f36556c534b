/*
 * Checks the text search over a catalog grid, from matching a single cell to the rows listed for a
 * whole run. A FindMatcher decides one cell, while a FindRun goes through the catalog one column
 * per searchColumn call and adds the rows it finds to a second grid. That results grid has to go
 * through ResetResults before a run uses it, and the order of the column calls decides which
 * column a row is listed under. The remaining tests pin down the column table, the history list
 * and the status text around the search.
 */
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "document/catalog_document.h"
#include "views/find_search.h"

#include <gtest/gtest.h>

#include <QStringList>

// Whole-word mode needs the text to stand between separators or the ends of the cell. Space, full
// stop, comma, round and square brackets, tab and line breaks separate, but a hyphen does not:
// "rock" is found in "pop,rock" and not in "rock-n-roll". A failed occurrence must not end the
// search, as "Rocks and rock" shows, where only the second one counts.
TEST(FindMatcher, SubstringAndWholeWordModes)
{
    struct Case {
        QString text;
        bool caseSensitive;
        bool wholeWords;
        QString cell;
        bool match;
    } cases[] = {
        {QStringLiteral("rock"), false, false, QStringLiteral("Rock"), true},
        {QStringLiteral("rock"), false, false, QStringLiteral("ROCKS"), true},
        {QStringLiteral("rock"), false, false, QStringLiteral("Hard rock"), true},
        {QStringLiteral("rock"), true, false, QStringLiteral("Rock"), false},
        {QStringLiteral("Rock"), true, false, QStringLiteral("Hard Rock"), true},
        {QStringLiteral("rock"), false, true, QStringLiteral("Hard Rock."), true},
        {QStringLiteral("rock"), false, true, QStringLiteral("(Rock)"), true},
        {QStringLiteral("rock"), false, true, QStringLiteral("pop,rock"), true},
        {QStringLiteral("rock"), false, true, QStringLiteral("[Rock]"), true},
        {QStringLiteral("rock"), false, true, QStringLiteral("Rocks"), false},
        {QStringLiteral("rock"), false, true, QStringLiteral("rock-n-roll"), false},
        {QStringLiteral("rock"), false, true, QStringLiteral("Rocks and rock"), true},
        {QStringLiteral("rock"), true, true, QStringLiteral("Hard Rock"), false},
        // Lines of a lyric: the word after CR LF is found, and a tab separates
        // too.
        {QStringLiteral("love"), false, true, QStringLiteral("first line\r\nLove me"), true},
        {QStringLiteral("love"), false, true, QStringLiteral("a\tlove"), true},
        // An empty text finds nothing in either mode, also in cells with
        // separators.
        {QString(), false, false, QStringLiteral("Hard Rock"), false},
        {QString(), false, true, QStringLiteral("Hard Rock"), false},
        {QString(), false, true, QStringLiteral(".."), false},
        // A text holding a separator is no word.
        {QStringLiteral("hard rock"), false, true, QStringLiteral("Hard Rock"), false},
        {QStringLiteral("hard rock"), false, false, QStringLiteral("Hard Rock"), true},
        // Letters beyond ASCII are mapped one by one.
        {QStringLiteral("ÄRGER"), false, false, QStringLiteral("viel ärger"), true},
        {QStringLiteral("straße"), false, true, QStringLiteral("STRAßE"), true},
    };
    for (const Case &c : cases) {
        FindMatcher m(c.text, c.caseSensitive, c.wholeWords);
        EXPECT_EQ(m.matches(c.cell), c.match) << c.text.toStdString() << " in " << c.cell.toStdString() << " case "
                                              << c.caseSensitive << " whole " << c.wholeWords;
    }
}

TEST(FindMatcher, CaseMappingKeepsTheLength)
{
    // Full Unicode upper-casing would turn ß into SS and the ﬁ ligature into FI, growing this text
    // from 6 UTF-16 units to 8. The emoji takes two units, so it also shows that a surrogate pair
    // comes through with its length unchanged.
    const QString text = QStringLiteral("aßﬁ\U0001F600z");
    EXPECT_EQ(FoldUpper(text).size(), text.size());
    EXPECT_EQ(FoldUpper(QStringLiteral("abc äöü")), QStringLiteral("ABC ÄÖÜ"));
}

class FindRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CatalogDocument::InitCatalogGrid(catalog);
        // "waterloo" occurs in row 1 (title and file name), row 2 (artist) and row 4 (title), and
        // nowhere in row 3. The expected counts and row numbers below depend on this layout.
        addRow(QStringLiteral("Abba"), QStringLiteral("Waterloo"), QStringLiteral("waterloo.mp3"));
        addRow(QStringLiteral("Waterloo Band"), QStringLiteral("Other"), QStringLiteral("other.mp3"));
        addRow(QStringLiteral("Queen"), QStringLiteral("SOS"), QStringLiteral("sos.mp3"));
        addRow(QStringLiteral("Waterboys"), QStringLiteral("Waterloo Sunset"), QStringLiteral("x.mp3"));
    }
    void addRow(const QString &artist, const QString &title, const QString &name)
    {
        // A fresh grid has its header and one blank row, so the first call fills row 1 and later
        // ones append rows 2, 3 and 4. The path tells blank from filled because each added row
        // gets one; without this test a blank row would stay at the top and shift every expected
        // row number.
        const int r = catalog.rowCount() == 2 && catalog.isCellEmpty(ColFilePath, 1) ? 1 : catalog.rowCount();
        if (r == catalog.rowCount())
            catalog.setRowCount(r + 1);
        catalog.setCell(ColArtist, r, artist);
        catalog.setCell(ColTitle, r, title);
        catalog.setCell(ColFileName, r, name);
        catalog.setCell(ColFilePath, r, QStringLiteral("/music/"));
        // The year encodes the row number, 1971 to 1974, so a result can be traced back to its
        // catalog row.
        catalog.setCell(ColYear, r, QString::number(1970 + r));
    }
    StringGrid catalog;
    StringGrid results;
};

TEST_F(FindRunTest, ListsEachRowOnceAtTheFirstColumnInSearchOrder)
{
    FindRun::ResetResults(results);
    // The count is 0 although the reset grid still holds a blank row.
    EXPECT_EQ(FindRun::ResultCount(results), 0);
    FindRun run(catalog, results, QStringLiteral("waterloo"), false, false);
    // File Name before Artist before Title: the search order, not the screen
    // order.
    EXPECT_EQ(run.searchColumn(ColFileName, QStringLiteral("File Name")), 1);
    // The return value is the running total of the run, not the hits in this column: Artist adds
    // only row 2, giving 2.
    EXPECT_EQ(run.searchColumn(ColArtist, QStringLiteral("Artist")), 2);
    // Row 1 matches here as well but was listed under File Name, so only row 4 is new.
    EXPECT_EQ(run.searchColumn(ColTitle, QStringLiteral("Title")), 3);
    ASSERT_EQ(results.rowCount(), 4);
    const QStringList foundAt = {results.cell(6, 1), results.cell(6, 2), results.cell(6, 3)};
    EXPECT_EQ(foundAt, (QStringList {QStringLiteral("File Name"), QStringLiteral("Artist"), QStringLiteral("Title")}));
    // Column 8 holds the catalog row as text; 3 is missing because that row has no match.
    const QStringList rows = {results.cell(8, 1), results.cell(8, 2), results.cell(8, 3)};
    EXPECT_EQ(rows, (QStringList {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4")}));
    // Path and file name are joined into one cell.
    EXPECT_EQ(results.cell(7, 1), QStringLiteral("/music/waterloo.mp3"));
    EXPECT_EQ(results.cell(0, 3), QStringLiteral("Waterboys"));
    EXPECT_EQ(results.cell(3, 3), QStringLiteral("1974"));
    EXPECT_EQ(FindRun::ResultCount(results), 3);
}

// A long column calls the pump after every piece of rows searched and of results listed (Find
// lets the events through there); the results are the same.
TEST_F(FindRunTest, PumpIsCalledBetweenPiecesAndTheResultsStayTheSame)
{
    // The piece size is shared by all runs, so its old value is kept to be put back. With pieces
    // of one row, even this small catalog makes the pump run between rows.
    const int pumpRows = FindRun::pumpRows;
    FindRun::pumpRows = 1;
    StringGrid plain;
    FindRun::ResetResults(plain);
    // The reference run gets no pump. It lists rows 2 and 4 from Artist, then row 1 from Title,
    // where row 4 matches again without being added.
    FindRun once(catalog, plain, QStringLiteral("water"), false, false);
    once.searchColumn(ColArtist, QStringLiteral("Artist"));
    once.searchColumn(ColTitle, QStringLiteral("Title"));
    FindRun::ResetResults(results);
    FindRun run(catalog, results, QStringLiteral("water"), false, false);
    int pumps = 0;
    const auto pump = [&pumps] { ++pumps; };
    run.searchColumn(ColArtist, QStringLiteral("Artist"), pump);
    // With the header the catalog has 5 rows, so at least 3 calls are expected.
    EXPECT_GE(pumps, catalog.rowCount() - 2); // every row after the first, then the results
    run.searchColumn(ColTitle, QStringLiteral("Title"), pump);
    ASSERT_EQ(results.rowCount(), plain.rowCount());
    for (int r = 0; r < plain.rowCount(); ++r)
        EXPECT_EQ(results.rowCells(r, FindResultCol::Shown + 1), plain.rowCells(r, FindResultCol::Shown + 1)) << r;
    FindRun::pumpRows = pumpRows;
}

TEST_F(FindRunTest, NothingFoundLeavesOneBlankRow)
{
    FindRun::ResetResults(results);
    FindRun run(catalog, results, QStringLiteral("zeppelin"), false, true);
    for (const FindColumn &c : FindColumns())
        run.searchColumn(c.catalogColumn, QString::fromLatin1(c.caption));
    // The header and a blank row remain, so the row count alone cannot tell no result from one
    // result; ResultCount can.
    EXPECT_EQ(results.rowCount(), 2);
    EXPECT_TRUE(results.isCellEmpty(7, 1));
    EXPECT_TRUE(results.isCellEmpty(8, 1));
    EXPECT_EQ(FindRun::ResultCount(results), 0);
}

TEST_F(FindRunTest, TheHeaderRowIsNeverSearched)
{
    FindRun::ResetResults(results);
    // The header's own caption is the text, matched with case, so a search starting at row 0 would
    // find it. This works only while no artist in the fixture contains that caption.
    FindRun run(catalog, results, catalog.cell(ColArtist, 0), true, false);
    EXPECT_EQ(run.searchColumn(ColArtist, QStringLiteral("Artist")), 0);
}

TEST(FindColumns, SearchOrderAndCaptions)
{
    const auto &c = FindColumns();
    // Stops the test on another size, since the loop below indexes the 14 expected entries by the
    // table's size.
    ASSERT_EQ(c.size(), 14u);
    const int order[] = {ColFileName,   ColArtist,       ColTitle,     ColAlbum,     ColComment,
                         ColOrigArtist, ColComposer,     ColURL,       ColEncodedBy, ColCopyright,
                         ColLyrics,     ColImageComment, ColUserField, ColImage};
    for (size_t i = 0; i < c.size(); ++i)
        EXPECT_EQ(c[i].catalogColumn, order[i]) << i;
    int ticked = 0;
    for (const FindColumn &col : c)
        ticked += col.defaultOn ? 1 : 0;
    EXPECT_EQ(ticked, 5);
}

TEST(FindHistory, MovesToTopAndKeepsTheStoredSpelling)
{
    // An empty text leaves the list alone. A text already there, compared without case, moves to
    // the top in its stored spelling instead of being added again: "beatles" brings up "Beatles".
    struct Case {
        QStringList before;
        QString text;
        QStringList after;
    } cases[] = {
        {{}, QString(), {}},
        {{QStringLiteral("a")}, QString(), {QStringLiteral("a")}},
        {{}, QStringLiteral("rock"), {QStringLiteral("rock")}},
        {{QStringLiteral("pop"), QStringLiteral("Beatles")},
         QStringLiteral("beatles"),
         {QStringLiteral("Beatles"), QStringLiteral("pop")}},
        {{QStringLiteral("pop"), QStringLiteral("jazz")},
         QStringLiteral("rock"),
         {QStringLiteral("rock"), QStringLiteral("pop"), QStringLiteral("jazz")}},
        {{QStringLiteral("rock")}, QStringLiteral("rock"), {QStringLiteral("rock")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FindHistoryAfter(c.before, c.text), c.after) << c.text.toStdString();
    // The window keeps any number of items.
    QStringList many;
    // Fifteen different texts, so none replaces another and the last one added, 14, ends on top.
    for (int i = 0; i < 15; ++i)
        many = FindHistoryAfter(many, QString::number(i));
    EXPECT_EQ(many.size(), 15);
    EXPECT_EQ(many.first(), QStringLiteral("14"));
}

TEST(FindStatus, FoundText)
{
    EXPECT_EQ(FoundStatusText(0), QStringLiteral("Found: 0"));
    EXPECT_EQ(FoundStatusText(12), QStringLiteral("Found: 12"));
}
