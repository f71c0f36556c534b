/*
 * Checks how catalog rows with equal cell text are grouped as duplicates, first on small tables
 * worked out by hand, then against a plainer grouping written here. The hand-made tests fill a
 * grid, run a DuplicateGrouping over it and compare the list as text, which shows the order of
 * rows and groups but not the marks, so marks are tested apart. For larger pseudo-random catalogs,
 * oneStepRun works out the expected list from the same grid. The last grouping tests use the
 * callback between pieces to check that progress never falls and that a refusal ends the run with
 * an empty list.
 */
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "document/catalog_document.h"
#include "views/duplicate_grouping.h"
#include "views/text_case.h"

#include <gtest/gtest.h>

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QStringList>

namespace {

// A catalog whose Artist and Title columns hold the given values, one row each.
StringGrid &catalogOf(StringGrid &g, const QStringList &artists, const QStringList &titles = {})
{
    // The header sits in row 0, so n values need n + 1 rows and value i goes to row i + 1. Where
    // titles is shorter than artists, the Title cell of that row is not written.
    CatalogDocument::InitCatalogGrid(g);
    g.setRowCount(int(artists.size()) + 1);
    for (int i = 0; i < artists.size(); ++i) {
        g.setCell(ColArtist, i + 1, artists[i]);
        if (i < titles.size())
            g.setCell(ColTitle, i + 1, titles[i]);
    }
    return g;
}

// The list as text: groups in braces, rows by catalog row, e.g. "{1 2}{4 5}".
QString shape(const DupList &list)
{
    QString out;
    // Braces come from comparing each entry's group with its neighbours, so only changes of group
    // show, not the numbers themselves. Entries with rows 1, 2, 4 and groups 0, 0, 1 would give
    // "{1 2}{4}". The tests for the first and last index come before the neighbour is read, which
    // keeps the access inside the list. An empty list gives an empty text.
    for (size_t i = 0; i < list.size(); ++i) {
        const bool first = i == 0 || list[i].group != list[i - 1].group;
        const bool last = i + 1 == list.size() || list[i + 1].group != list[i].group;
        out += first ? QStringLiteral("{") : QStringLiteral(" ");
        out += QString::number(list[i].catalogRow);
        if (last)
            out += QStringLiteral("}");
    }
    return out;
}

class DuplicateGroupingTest : public ::testing::Test {
protected:
    // Group order depends on collation, and oneStepGroups builds its collator from the default
    // locale. Fixing that locale keeps the expected orders the same on machines with other
    // settings.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    StringGrid g;
};

} // namespace

TEST_F(DuplicateGroupingTest, WorkedExample)
{
    catalogOf(g,
              {QStringLiteral("Abba"), QStringLiteral("ABBA"), QStringLiteral("Abba"), QStringLiteral("Queen"),
               QStringLiteral("queen")},
              {QStringLiteral("Waterloo"), QStringLiteral("Waterloo"), QStringLiteral("SOS"), QStringLiteral("SOS"),
               QStringLiteral("sos")});
    DuplicateGrouping insensitive(g, false);
    EXPECT_EQ(shape(insensitive.groupByFirstColumn(ColArtist)), QStringLiteral("{1 2 3}{4 5}"));
    // Title is compared only inside an Artist group. Row 3 (Abba, SOS) is alone among rows 1 to 3
    // and drops out; it does not join rows 4 and 5, though their titles match when case is
    // ignored.
    const DupList both = insensitive.run({ColArtist, ColTitle});
    EXPECT_EQ(shape(both), QStringLiteral("{1 2}{4 5}"));
    // Index 0 is row 1 in the first group; index 2 is row 4, the first of the second group. Marks
    // alternate from group to group, starting with a marked one.
    EXPECT_TRUE(both[0].marked());
    EXPECT_FALSE(both[2].marked());

    // With case counting, "Queen" and "queen" part, and only rows 1 and 3 share an artist. Their
    // titles, Waterloo and SOS, differ, so the second column leaves nothing.
    DuplicateGrouping sensitive(g, true);
    EXPECT_EQ(shape(sensitive.groupByFirstColumn(ColArtist)), QStringLiteral("{1 3}"));
    EXPECT_TRUE(sensitive.run({ColArtist, ColTitle}).empty());
}

TEST_F(DuplicateGroupingTest, FirstPassTable)
{
    struct Case {
        QStringList values;
        bool caseSensitive;
        QString expected;
    } cases[] = {
        // Empty values form a group of their own.
        {{QString(), QStringLiteral("a"), QString()}, true, QStringLiteral("{1 3}")},
        // A value that sorts last, first, or right after another group.
        {{QStringLiteral("b"), QStringLiteral("z"), QStringLiteral("z")}, true, QStringLiteral("{2 3}")},
        {{QStringLiteral("a"), QStringLiteral("m"), QStringLiteral("a")}, true, QStringLiteral("{1 3}")},
        {{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")},
         true,
         QStringLiteral("{2 4}{1 3}")},
        // abc, ABC, abc: case counts -> the two abc; not -> all three.
        {{QStringLiteral("abc"), QStringLiteral("ABC"), QStringLiteral("abc")}, true, QStringLiteral("{1 3}")},
        {{QStringLiteral("abc"), QStringLiteral("ABC"), QStringLiteral("abc")}, false, QStringLiteral("{1 2 3}")},
        // Equal values that are not neighbours in the case-insensitive order
        // still group.
        {{QStringLiteral("ab"), QStringLiteral("AB"), QStringLiteral("ab"), QStringLiteral("Ab")},
         true,
         QStringLiteral("{1 3}")},
        // Groups differing in case only: the collation cannot tell them apart,
        // code points can.
        {{QStringLiteral("abc"), QStringLiteral("ABC"), QStringLiteral("abc"), QStringLiteral("ABC")},
         true,
         QStringLiteral("{2 4}{1 3}")},
        // No value twice.
        {{QStringLiteral("a"), QStringLiteral("b")}, false, QString()},
        {{}, false, QString()},
        // File sizes are compared as text.
        {{QStringLiteral("9.50 MB"), QStringLiteral("9.5 MB"), QStringLiteral("9.50 MB")},
         true,
         QStringLiteral("{1 3}")},
        // A cell with a line break is one value.
        {{QStringLiteral("a\r\nb"), QStringLiteral("a"), QStringLiteral("a\r\nb")}, true, QStringLiteral("{1 3}")},
    };
    // The cases share the fixture's grid, so catalogOf sets it up anew before each grouping. A
    // failure prints the case's values joined by bars.
    for (const Case &c : cases) {
        catalogOf(g, c.values);
        EXPECT_EQ(shape(DuplicateGrouping(g, c.caseSensitive).groupByFirstColumn(ColArtist)), c.expected)
            << c.values.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(DuplicateGroupingTest, TheHeaderRowNeverTakesPart)
{
    catalogOf(g, {QStringLiteral("Artist"), QStringLiteral("x")});
    // Row 1 repeats the header's own text. Without this check the test could pass merely because
    // the two texts differed; with it, an empty result shows that row 0 was not compared.
    ASSERT_EQ(g.cell(ColArtist, 0), QStringLiteral("Artist"));
    EXPECT_TRUE(DuplicateGrouping(g, true).groupByFirstColumn(ColArtist).empty());
}

TEST_F(DuplicateGroupingTest, RefinementTable)
{
    struct Case {
        QStringList artists;
        QStringList titles;
        // Sub-groups follow the order of their titles, not of their rows. In the five-row case x
        // is held by rows 2 and 4 and y by rows 1 and 3, so {2 4} comes first, and row 5 with z is
        // dropped as a single.
        QString expected;
    } cases[] = {
        // A group of two, three and more is refined alike.
        {{QStringLiteral("a"), QStringLiteral("a")},
         {QStringLiteral("x"), QStringLiteral("x")},
         QStringLiteral("{1 2}")},
        {{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("a")},
         {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("x")},
         QStringLiteral("{1 3}")},
        {{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("a")},
         {QStringLiteral("y"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("x"), QStringLiteral("z")},
         QStringLiteral("{2 4}{1 3}")},
        // A group whose values all differ disappears.
        {{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b")},
         {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), QStringLiteral("z")},
         QStringLiteral("{3 4}")},
    };
    for (const Case &c : cases) {
        catalogOf(g, c.artists, c.titles);
        EXPECT_EQ(shape(DuplicateGrouping(g, true).run({ColArtist, ColTitle})), c.expected)
            << c.titles.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(DuplicateGroupingTest, ParityRunsAcrossTheOldGroups)
{
    // Artist groups {1 2 3 4} and {5 6}; Title splits the first into two
    // sub-groups.
    catalogOf(g,
              {QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("b"),
               QStringLiteral("b")},
              {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"),
               QStringLiteral("z")});
    const DupList list = DuplicateGrouping(g, true).run({ColArtist, ColTitle});
    ASSERT_EQ(shape(list), QStringLiteral("{1 3}{2 4}{5 6}"));
    // One mark for each list position, not for each catalog row. The group {5 6} is second after
    // Artist but third after Title, so it must be marked; keeping its place from the first pass
    // would leave it unmarked.
    const bool marks[] = {true, true, false, false, true, true};
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i].marked(), marks[i]) << i;
}

TEST_F(DuplicateGroupingTest, WorkingCellsRoundTrip)
{
    catalogOf(g, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b")});
    const DupList list = DuplicateGrouping(g, true).groupByFirstColumn(ColArtist);
    StringGrid results;
    // The grid has columns 0 to 11, while the catalog row and the mark are read back from columns
    // 12 and 13, beyond the column count.
    results.setColCount(12);
    const int count = WriteDupList(results, list);
    // The list is {1 3}{2 4}, so the count is its four entries plus the header row. List row 3
    // opens the second, unmarked group, hence its blank mark cell below.
    EXPECT_EQ(count, 5);
    EXPECT_EQ(results.cell(12, 1), QStringLiteral("1"));
    EXPECT_EQ(results.cell(13, 1), QStringLiteral("+"));
    EXPECT_EQ(results.cell(13, 3), QString());
    EXPECT_EQ(shape(ReadDupList(results, count)), shape(list));
}

namespace {

// The grouping as one step: every value counted in a hash, the groups sorted with the collator.
std::vector<std::vector<int>> oneStepGroups(const StringGrid &g, const std::vector<int> &rows, int column,
                                            bool caseSensitive)
{
    // keys[i] belongs to rows[i]. Folding changes only the key; the sort below still reads the
    // original cell text.
    std::vector<QString> keys;
    for (int r : rows)
        keys.push_back(caseSensitive ? g.cell(column, r) : FoldLower(g.cellView(column, r)));
    std::vector<std::pair<QString, std::vector<int>>> groups;
    // Maps a key to its position in groups, taken just before the group is appended. These
    // positions hold only until groups is thinned and sorted, after which the index is no longer
    // used.
    QHash<QString, int> index;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto it = index.constFind(keys[i]);
        if (it == index.constEnd()) {
            index.insert(keys[i], int(groups.size()));
            groups.push_back({keys[i], {rows[i]}});
        } else {
            groups[size_t(*it)].second.push_back(rows[i]);
        }
    }
    // Singles can go only once all rows are counted, since a partner may be in the last row.
    std::erase_if(groups, [](const auto &group) { return group.second.size() < 2; });
    QCollator collator {QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(groups.begin(), groups.end(), [&](const auto &a, const auto &b) {
        // A group is placed by the cell of its first row. The collator ignores case, so "abc" and
        // "ABC" tie; the key then decides by character code and "ABC" comes first. Without that
        // second test their order would be left open. Rows inside a group keep the order they came
        // in.
        const int c = collator.compare(g.cellView(column, a.second.front()), g.cellView(column, b.second.front()));
        return c != 0 ? c < 0 : a.first < b.first;
    });
    std::vector<std::vector<int>> out;
    for (auto &group : groups)
        out.push_back(std::move(group.second));
    return out;
}

DupList oneStepRun(const StringGrid &g, const QVector<int> &columns, bool caseSensitive)
{
    std::vector<std::vector<int>> groups;
    // Must come before columns.first(), which needs a non-empty list.
    if (columns.isEmpty())
        return {};
    // The first column sees the whole catalog as one group, from row 1 so that the header stays
    // out.
    std::vector<int> all;
    for (int r = 1; r < g.rowCount(); ++r)
        all.push_back(r);
    groups = oneStepGroups(g, all, columns.first(), caseSensitive);
    // Each group is split on its own and its parts take its place, so the order of earlier columns
    // outranks that of later ones.
    for (qsizetype k = 1; k < columns.size(); ++k) {
        std::vector<std::vector<int>> refined;
        for (const auto &group : groups)
            for (auto &sub : oneStepGroups(g, group, columns[k], caseSensitive))
                refined.push_back(std::move(sub));
        groups = std::move(refined);
    }
    // Groups are numbered only after the last column, so the marks alternate over the final list.
    DupList list;
    for (size_t k = 0; k < groups.size(); ++k)
        for (int r : groups[k])
            list.push_back({r, int(k)});
    return list;
}

} // namespace

// The grouping a piece at a time (down to one row or group a piece, so that every step is
// crossed) lists the same rows in the same order as the grouping in one step, and lets the caller
// in between; also where different values share a hash (every value one hash, or one of two by
// its length), which only their characters tell apart.
TEST_F(DuplicateGroupingTest, PiecesGiveTheListOfTheOneStepGrouping)
{
    const DuplicateGrouping::TextHash hashes[] = {
        nullptr,
        [](QStringView) { return quint64(42); },
        [](QStringView text) { return quint64(text.size() % 2); },
    };
    // A case draws from the first few entries, so their order matters: the first two differ only
    // in case, the first six add the empty text and a second letter. No case may ask for more than
    // the 14 listed.
    const QStringList spellings = {
        QStringLiteral("abba"), QStringLiteral("ABBA"),   QStringLiteral("Abba"),  QString(),
        QStringLiteral("b"),    QStringLiteral("B"),      QStringLiteral("café"),  QStringLiteral("CAFÉ"),
        QStringLiteral("cafe"), QStringLiteral("Ärger"),  QStringLiteral("ärger"), QStringLiteral("z\r\nz"),
        QStringLiteral("𝄞"),    QStringLiteral("9.50 MB")};
    struct Case {
        int rows;
        int distinct; // spellings taken
        QVector<int> columns;
    } cases[] = {
        {0, 1, {ColArtist}},
        {1, 1, {ColArtist}},
        {2, 1, {ColArtist, ColTitle}},
        {7, 2, {ColArtist}},
        {40, 6, {ColArtist}},
        {40, 14, {ColTitle, ColArtist}},
        {300, 14, {ColArtist, ColTitle, ColAlbum}},
        {600, 9, {ColArtist, ColTitle}},
    };
    // A fixed start gives the same cells on each run, so a failure can be repeated.
    quint32 seed = 7;
    const auto next = [&seed](int bound) {
        // The unsigned product wraps at 32 bits, which is well defined. The low eight bits are
        // dropped because they repeat soonest in a generator of this kind. From seed 7 the next
        // seed is 3429651764, shifted 13397077, which for bound 2 gives 1. The bound must be above
        // zero.
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % quint32(bound));
    };
    for (const Case &c : cases) {
        CatalogDocument::InitCatalogGrid(g);
        g.setRowCount(c.rows + 1);
        for (int r = 1; r <= c.rows; ++r)
            for (int col : {ColArtist, ColTitle, ColAlbum})
                g.setCell(col, r, spellings[next(c.distinct)]);
        for (const bool caseSensitive : {true, false}) {
            // Worked out once and used for all nine pairings of piece size and hash, as neither
            // may change the list.
            const DupList expected = oneStepRun(g, c.columns, caseSensitive);
            for (const int piece : {1, 3, 1 << 16})
                for (size_t hash = 0; hash < std::size(hashes); ++hash) {
                    DuplicateGrouping grouping(g, caseSensitive);
                    grouping.setPieceItems(piece);
                    grouping.setTextHash(hashes[hash]);
                    int calls = 0;
                    double last = 0;
                    bool ascending = true;
                    grouping.setBetween([&](double done) {
                        ++calls;
                        // Progress may stay level between two calls but must not fall, nor leave
                        // the range 0 to 1.
                        ascending = ascending && done >= last && done <= 1;
                        last = done;
                        return true;
                    });
                    const DupList list = grouping.run(c.columns);
                    const auto where = [&] {
                        return QStringLiteral("%1 rows, case %2, piece %3, hash %4")
                            .arg(c.rows)
                            .arg(caseSensitive)
                            .arg(piece)
                            .arg(hash);
                    };
                    EXPECT_EQ(shape(list), shape(expected)) << where().toStdString();
                    // Stops here if the sizes differ, because the loop below indexes both lists
                    // together.
                    ASSERT_EQ(list.size(), expected.size()) << where().toStdString();
                    for (size_t i = 0; i < list.size(); ++i)
                        ASSERT_EQ(list[i].marked(), expected[i].marked()) << where().toStdString() << " row " << i;
                    EXPECT_FALSE(grouping.stopped());
                    EXPECT_TRUE(ascending) << where().toStdString();
                    // With one item a piece, 40 rows must give more than 40 calls. Smaller
                    // catalogs are left out of this check.
                    if (piece == 1 && c.rows >= 40) {
                        EXPECT_GT(calls, c.rows) << where().toStdString();
                    }
                }
        }
    }
}

// The caller's no stops the grouping at once, in whichever step it comes: the list is empty.
TEST_F(DuplicateGroupingTest, StoppedInAnyStepGivesNoList)
{
    // Titles agree within each artist, so both columns have groups to work on and all six rows
    // stay in the list.
    catalogOf(g,
              {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
               QStringLiteral("c")},
              {QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("y"),
               QStringLiteral("y")});
    int calls = 0;
    {
        DuplicateGrouping counting(g, true);
        counting.setPieceItems(1);
        // The answer is always yes; this run only counts how often the caller is asked.
        counting.setBetween([&](double) { return ++calls > 0; });
        ASSERT_EQ(shape(counting.run({ColArtist, ColTitle})), QStringLiteral("{1 3}{2 4}{5 6}"));
    }
    ASSERT_GT(calls, 10);
    // An equal run asks equally often, so each stopAt from 1 to calls refuses at a different
    // point, the very last one included.
    for (int stopAt = 1; stopAt <= calls; ++stopAt) {
        DuplicateGrouping grouping(g, true);
        grouping.setPieceItems(1);
        int seen = 0;
        // With stopAt 3 the first two asks get yes and the third no. The count must then still be
        // 3, which shows that nothing asked again.
        grouping.setBetween([&](double) { return ++seen < stopAt; });
        EXPECT_TRUE(grouping.run({ColArtist, ColTitle}).empty()) << stopAt;
        EXPECT_TRUE(grouping.stopped()) << stopAt;
        EXPECT_EQ(seen, stopAt) << "asked again after the stop";
    }
}

TEST(FoldLower, KeepsTheLength)
{
    // Full Unicode lowercasing turns İ into two characters, which would make the size 6. Folding
    // must keep it at 5, the space included.
    EXPECT_EQ(FoldLower(QStringLiteral("ÄBC İ")).size(), 5);
    EXPECT_EQ(FoldLower(QStringLiteral("ABC ÄÖÜ")), QStringLiteral("abc äöü"));
}
