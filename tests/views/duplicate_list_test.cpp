#include "platform/platform_shell.h"
#include "shell/catalog_grid_fixture.h"
#include "document/catalog_sort.h"
#include "views/catalog_ref.h"
#include "views/duplicate_list.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class DuplicateListTest : public CatalogViewFixture {
protected:
    void SetUp() override
    {
        CatalogViewFixture::SetUp();
        list = std::make_unique<DuplicateList>(results);
        list->setupColumns();
        list->setBandColor(QColor(Qt::yellow));
    }
    void TearDown() override
    {
        list.reset();
        CatalogViewFixture::TearDown();
    }
    // Catalog rows of (folder, name, size); sgtmp follows.
    void fill(const QList<std::array<QString, 3>> &rows)
    {
        CellsChangeLocked = true;
        sg().setRowCount(int(rows.size()) + 1);
        for (int i = 0; i < rows.size(); ++i) {
            sg().clearRow(i + 1);
            sg().setCell(ColFilePath, i + 1, rows[i][0]);
            sg().setCell(ColFileName, i + 1, rows[i][1]);
            sg().setCell(ColFileSize, i + 1, rows[i][2]);
            sg().setCell(ColArtist, i + 1, QStringLiteral("Artist %1").arg(i + 1));
        }
        CellsChangeLocked = false;
        TheCatalog()->backupGrid();
    }
    DupCatalog catalog()
    {
        DupCatalog c;
        c.sg = &sg();
        c.sgtmp = &sgtmp;
        c.filterActive = FilterActive;
        c.removeRows = [this](QVector<int> rows, int selectRow) { commands->removeRowSet(std::move(rows), selectRow); };
        return c;
    }
    // Ticks the list rows that show the given catalog files.
    void tick(const QStringList &files)
    {
        for (int r = 1; r < results.rowCount(); ++r)
            if (files.contains(list->fileOfRow(r)))
                list->setTicked(r, true);
    }
    QStringList listFiles() const
    {
        QStringList out;
        for (int r = 1; r < results.rowCount(); ++r)
            out << list->fileOfRow(r);
        return out;
    }
    QStringList catalogFiles() const
    {
        QStringList out;
        for (int r = 1; r < view->grid()->rowCount(); ++r)
            out << view->grid()->cell(ColFilePath, r) + view->grid()->cell(ColFileName, r);
        return out;
    }
    // Every list row's column 12 names the catalog row that holds its file.
    void expectRowsPointRight()
    {
        for (int r = 1; r < results.rowCount(); ++r) {
            const int c = results.cell(DupCol::CatalogRow, r).toInt();
            EXPECT_EQ(view->grid()->cell(ColFilePath, c) + view->grid()->cell(ColFileName, c), list->fileOfRow(r))
                << "list row " << r;
        }
    }

    StringGrid results;
    std::unique_ptr<DuplicateList> list;
    const QVector<int> nameAndSize {ColFileName, ColFileSize};
};

const QString MB = QStringLiteral("1.00 MB");

} // namespace

TEST_F(DuplicateListTest, SearchFillsGroupsAndCountsTheSurplus)
{
    // a three times, b twice (interleaved), c once.
    fill({{QStringLiteral("/1/"), QStringLiteral("a.mp3"), MB},
          {QStringLiteral("/1/"), QStringLiteral("b.mp3"), MB},
          {QStringLiteral("/2/"), QStringLiteral("a.mp3"), MB},
          {QStringLiteral("/2/"), QStringLiteral("b.mp3"), MB},
          {QStringLiteral("/3/"), QStringLiteral("a.mp3"), MB},
          {QStringLiteral("/3/"), QStringLiteral("c.mp3"), MB}});
    EXPECT_EQ(list->search(sg(), nameAndSize, true), 3);
    EXPECT_EQ(listFiles(),
              (QStringList {QStringLiteral("/1/a.mp3"), QStringLiteral("/2/a.mp3"), QStringLiteral("/3/a.mp3"),
                            QStringLiteral("/1/b.mp3"), QStringLiteral("/2/b.mp3")}));
    EXPECT_EQ(results.cell(2, 1), QStringLiteral("Artist 1"));
    EXPECT_EQ(results.cell(11, 4), MB);
    // Marked groups get the band colour, the others none; every row has an
    // unticked box.
    EXPECT_EQ(results.rowColor(1), QColor(Qt::yellow));
    EXPECT_FALSE(results.rowColor(4).isValid());
    EXPECT_EQ(list->countChecked(), 0);
    EXPECT_EQ(results.cell(DupCol::Tick, 5), QStringLiteral("0"));
    expectRowsPointRight();
}

namespace {

// Everything a list row holds: its cells (hidden ones too), colour and icon.
QStringList gridState(const StringGrid &grid)
{
    QStringList out {QString::number(grid.rowCount())};
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c <= DupCol::Tick; ++c)
            row << grid.cell(c, r);
        row << grid.rowColor(r).name() << QString::number(grid.cellImage(DupCol::Name, r));
        out << row.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

// A search a row at a time fills the list as a search in large pieces does; stopped in any piece,
// the list, its ticks and colours stay as they were, and nothing asks again after the stop.
TEST_F(DuplicateListTest, SearchInPiecesAndStoppedSearch)
{
    QList<std::array<QString, 3>> rows;
    for (int i = 0; i < 30; ++i)
        rows.append({QStringLiteral("/%1/").arg(i % 4), QStringLiteral("%1.%2").arg(i % 5).arg(i % 3 ? "mp3" : "OGG"),
                     i % 7 ? MB : QString()});
    rows[11][1].clear(); // a row without a file name ends the count
    fill(rows);
    list->setIconIndex([](const QString &name) { return int(name.size()); });
    const QVector<int> criteria {ColFileSize, ColFileName};
    const int surplus = list->search(sg(), criteria, false);
    const QStringList whole = gridState(results);
    ASSERT_GT(results.rowCount(), 10);

    int calls = 0;
    list->tickAll(DuplicateList::TickAction::None);
    EXPECT_EQ(list->search(
                  sg(), criteria, false, [&](double) { return ++calls > 0; }, 1),
              surplus);
    EXPECT_EQ(gridState(results), whole);
    ASSERT_GT(calls, 30);

    list->setTicked(2, true);
    const QStringList before = gridState(results);
    for (int stopAt = 1; stopAt <= calls; stopAt += 3) {
        int seen = 0;
        EXPECT_EQ(list->search(
                      sg(), criteria, false, [&](double) { return ++seen < stopAt; }, 1),
                  -1)
            << stopAt;
        EXPECT_EQ(seen, stopAt);
        EXPECT_EQ(gridState(results), before) << stopAt;
    }
}

TEST_F(DuplicateListTest, NoCriterionOrNoDuplicateLeavesOneBlankRow)
{
    fill({{QStringLiteral("/1/"), QStringLiteral("a.mp3"), MB}, {QStringLiteral("/1/"), QStringLiteral("b.mp3"), MB}});
    for (const QVector<int> &criteria : {QVector<int>(), QVector<int> {ColFileName}}) {
        EXPECT_EQ(list->search(sg(), criteria, true), 0);
        EXPECT_EQ(results.rowCount(), 2);
        EXPECT_FALSE(list->hasResults());
        EXPECT_TRUE(results.isCellEmpty(DupCol::Tick, 1)); // no box
        EXPECT_FALSE(results.rowColor(1).isValid());
    }
}

TEST_F(DuplicateListTest, TickingColoursAndUntickingGivesTheBandBack)
{
    fill({{QStringLiteral("/1/"), QStringLiteral("a.mp3"), MB},
          {QStringLiteral("/2/"), QStringLiteral("a.mp3"), MB},
          {QStringLiteral("/1/"), QStringLiteral("b.mp3"), MB},
          {QStringLiteral("/2/"), QStringLiteral("b.mp3"), MB}});
    list->search(sg(), nameAndSize, true);
    list->setTicked(2, true);
    list->setTicked(3, true);
    EXPECT_EQ(results.rowColor(2), DupTickedColor());
    EXPECT_EQ(results.rowColor(3), QColor(213, 255, 213));
    EXPECT_EQ(list->countChecked(), 2);
    EXPECT_EQ(list->checkedFiles(), (QStringList {QStringLiteral("/2/a.mp3"), QStringLiteral("/1/b.mp3")}));
    QVector<int> catalogRows, resultRows;
    list->checkedCatalogRows(catalogRows, resultRows);
    EXPECT_EQ(catalogRows, (QVector<int> {2, 3}));
    EXPECT_EQ(resultRows, (QVector<int> {2, 3}));
    list->setTicked(2, false);
    list->setTicked(3, false);
    EXPECT_EQ(results.rowColor(2), QColor(Qt::yellow));
    EXPECT_FALSE(results.rowColor(3).isValid());
    list->tickAll(DuplicateList::TickAction::Invert);
    EXPECT_EQ(list->countChecked(), 4);
    list->tickAll(DuplicateList::TickAction::None);
    EXPECT_EQ(list->countChecked(), 0);
    list->tickAll(DuplicateList::TickAction::All);
    EXPECT_EQ(list->countChecked(), 4);
}

TEST(DupBandColor, SecondColourWhenTheFirstIsTheBackground)
{
    const QColor white(Qt::white), blue(Qt::blue), grey(Qt::gray);
    EXPECT_EQ(DupBandColor(blue, grey, white), blue);
    EXPECT_EQ(DupBandColor(white, grey, white), grey);
}

TEST_F(DuplicateListTest, RemovingInterleavedGroupsKeepsTheRowsRight)
{
    fill({{QStringLiteral("/1/"), QStringLiteral("a.mp3"), MB},
          {QStringLiteral("/1/"), QStringLiteral("b.mp3"), MB},
          {QStringLiteral("/2/"), QStringLiteral("a.mp3"), MB},
          {QStringLiteral("/2/"), QStringLiteral("b.mp3"), MB},
          {QStringLiteral("/3/"), QStringLiteral("a.mp3"), MB},
          {QStringLiteral("/9/"), QStringLiteral("z.mp3"), MB}});
    list->search(sg(), nameAndSize, true);
    tick({QStringLiteral("/2/a.mp3"), QStringLiteral("/3/a.mp3"), QStringLiteral("/1/b.mp3")});
    EXPECT_EQ(list->removeCheckedFromCatalog(catalog()), 3);
    EXPECT_EQ(catalogFiles(),
              (QStringList {QStringLiteral("/1/a.mp3"), QStringLiteral("/2/b.mp3"), QStringLiteral("/9/z.mp3")}));
    EXPECT_EQ(catalogFiles(), [this] {
        QStringList out;
        for (int r = 1; r < sgtmp.rowCount(); ++r)
            out << sgtmp.cell(ColFilePath, r) + sgtmp.cell(ColFileName, r);
        return out;
    }());
    EXPECT_EQ(listFiles(), (QStringList {QStringLiteral("/1/a.mp3"), QStringLiteral("/2/b.mp3")}));
    expectRowsPointRight();
    EXPECT_FALSE(CatalogSaved);
}

TEST_F(DuplicateListTest, RemovalFollowsRowsThatMovedSinceTheSearch)
{
    fill({{QStringLiteral("/1/"), QStringLiteral("a.mp3"), MB},
          {QStringLiteral("/2/"), QStringLiteral("a.mp3"), MB},
          {QStringLiteral("/3/"), QStringLiteral("a.mp3"), MB},
          {QStringLiteral("/9/"), QStringLiteral("z.mp3"), MB}});
    list->search(sg(), nameAndSize, true);
    // The catalog is sorted by path, descending, after the search.
    SortCatalogRows(sg(), ColFilePath, Qt::DescendingOrder);
    TheCatalog()->backupGrid();
    tick({QStringLiteral("/1/a.mp3"), QStringLiteral("/2/a.mp3")});
    EXPECT_EQ(list->removeCheckedFromCatalog(catalog()), 2);
    EXPECT_EQ(catalogFiles(), (QStringList {QStringLiteral("/9/z.mp3"), QStringLiteral("/3/a.mp3")}));
    EXPECT_EQ(listFiles(), (QStringList {QStringLiteral("/3/a.mp3")}));
}

TEST_F(DuplicateListTest, AFileNoLongerInTheCatalogIsSkipped)
{
    fill({{QStringLiteral("/1/"), QStringLiteral("a.mp3"), MB}, {QStringLiteral("/2/"), QStringLiteral("a.mp3"), MB}});
    list->search(sg(), nameAndSize, true);
    list->tickAll(DuplicateList::TickAction::All);
    // Row 1 leaves the catalog behind the list's back.
    view->selectRect(QRect(QPoint(0, 1), QPoint(-1, 1)));
    commands->removeItems();
    EXPECT_EQ(list->removeCheckedFromCatalog(catalog()), 1);
    EXPECT_TRUE(CatalogDocument::IsEmptyCatalog(sg()));
    EXPECT_EQ(listFiles(), QStringList {QStringLiteral("/1/a.mp3")});
}

TEST_F(DuplicateListTest, RemovingEveryRowLeavesTheBlankRow)
{
    fill({{QStringLiteral("/1/"), QStringLiteral("a.mp3"), MB}, {QStringLiteral("/2/"), QStringLiteral("a.mp3"), MB}});
    list->search(sg(), nameAndSize, true);
    list->tickAll(DuplicateList::TickAction::All);
    EXPECT_EQ(list->removeCheckedFromCatalog(catalog()), 2);
    EXPECT_EQ(results.rowCount(), 2);
    EXPECT_FALSE(list->hasResults());
    EXPECT_EQ(list->countChecked(), 0);
}

TEST_F(DuplicateListTest, TrashMovesFilesAndRemovesTheirRows)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    QDir(dir.path()).mkpath(QStringLiteral("x"));
    QDir(dir.path()).mkpath(QStringLiteral("y"));
    QDir(dir.path()).mkpath(QStringLiteral("z"));
    for (const char *f : {"x/a.mp3", "y/a.mp3"})
        ASSERT_TRUE(testsupport::writeAll(folder + QLatin1String(f), "data"));
    // z/a.mp3 is missing on disk.
    fill({{folder + QStringLiteral("x/"), QStringLiteral("a.mp3"), MB},
          {folder + QStringLiteral("y/"), QStringLiteral("a.mp3"), MB},
          {folder + QStringLiteral("z/"), QStringLiteral("a.mp3"), MB}});
    list->search(sg(), nameAndSize, true);
    ASSERT_EQ(results.rowCount(), 4);

    RecordingShell shell;
    shell.setTrashError(QStringLiteral("Permission denied"));
    tick({folder + QStringLiteral("y/a.mp3"), folder + QStringLiteral("z/a.mp3")});
    const DupTrashResult result = list->trashChecked(shell, catalog());
    const QStringList &failures = result.failures;
    EXPECT_EQ(result.trashed, 1);
    EXPECT_EQ(result.handled, 2);
    EXPECT_FALSE(result.cancelled());
    // The failed move keeps its row and is named with the reason; the missing
    // file's row goes.
    EXPECT_EQ(failures, QStringList {folder + QStringLiteral("y/a.mp3: Permission denied")});
    EXPECT_EQ(catalogFiles(), (QStringList {folder + QStringLiteral("x/a.mp3"), folder + QStringLiteral("y/a.mp3")}));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("y/a.mp3")));
    EXPECT_EQ(shell.targetsOf(RecordingShell::Call::MoveToTrash), QStringList {folder + QStringLiteral("y/a.mp3")});

    shell.setTrashError(QString());
    shell.clear();
    EXPECT_TRUE(list->trashChecked(shell, catalog()).failures.isEmpty());
    EXPECT_EQ(catalogFiles(), QStringList {folder + QStringLiteral("x/a.mp3")});
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("y/a.mp3")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("x/a.mp3")));
    EXPECT_EQ(listFiles(), QStringList {folder + QStringLiteral("x/a.mp3")});
    expectRowsPointRight();
}

namespace {

// Everything a catalog grid holds: its rows' cells (the row map too), colours and images.
QStringList catalogState(const StringGrid &grid)
{
    QStringList out {QString::number(grid.rowCount())};
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList row = grid.rowCells(r, FullCopyColumnCount);
        row << grid.rowColor(r).name();
        for (int c = 0; c < FullCopyColumnCount; ++c)
            row << QString::number(grid.cellImage(c, r));
        out << row.join(QLatin1Char('|'));
    }
    return out;
}

// The removal the list made before: one catalog row after another through Remove Items with that
// row selected, bottom up, each file found anew by its remembered row and path, the list's catalog
// rows renumbered after each.
int removeOneByOne(StringGrid &list, const QVector<int> &resultRows, StringGrid &sg, StringGrid &sgtmp,
                   StringGridView &view, CatalogGridCommands &commands)
{
    int removed = 0;
    for (auto it = resultRows.crbegin(); it != resultRows.crend(); ++it) {
        const int rr = *it;
        bool ok = false;
        const int remembered = list.cellView(DupCol::CatalogRow, rr).toInt(&ok);
        if (!ok)
            continue;
        const QString file = list.cell(DupCol::Path, rr) + list.cell(DupCol::Name, rr);
        const int sgRow = CatalogRef(sg, sgtmp, FilterActive).resolve(remembered, file).sgRow;
        if (sgRow < 1)
            continue;
        view.selectRect(QRect(QPoint(0, sgRow), QPoint(-1, sgRow)));
        commands.removeItems();
        ++removed;
        list.removeRows(rr, 1);
        for (int r = 1; r < list.rowCount(); ++r) {
            const int k = list.cellView(DupCol::CatalogRow, r).toInt(&ok);
            if (ok && k > sgRow)
                list.setCell(DupCol::CatalogRow, r, QString::number(k - 1));
        }
    }
    if (list.rowCount() < 2) {
        list.setRowCount(2);
        list.clearRow(1);
        list.setRowColor(1, QColor());
        list.setCellImage(DupCol::Name, 1, -1);
    }
    return removed;
}

// What the catalog was changed by between the search and the removal.
enum class Since { Nothing, Sorted, RowsRemoved, RowsEdited, Grouped, GroupChanged };

struct RemovalCase {
    const char *what;
    int rows;      // catalog rows
    int tickEvery; // every n-th list row is ticked, from the first (1: all)
    Since since;
};

} // namespace

// The ticked files leave the catalog as one set exactly as they left it one row after another:
// the same rows go from the catalog and its full copy (with a group shown too, its row map
// renumbered), the same list rows go and the list's catalog rows are renumbered alike, the same
// selection follows; also when the catalog changed since the search (rows moved, removed or
// edited, another group shown), when one file is held by several rows, and when every row goes.
// The catalog is asked once to remove them all. Done in pieces of any size, it lets the caller in
// between and may be stopped while it has changed nothing.
TEST_F(DuplicateListTest, RemovalAsOneSetEqualsTheRemovalOneRowAfterAnother)
{
    const RemovalCase cases[] = {
        {"every other file", 40, 2, Since::Nothing},
        {"every file", 40, 1, Since::Nothing},
        {"every third file, catalog sorted since", 40, 3, Since::Sorted},
        {"every file, catalog sorted since", 40, 1, Since::Sorted},
        {"rows removed since", 40, 2, Since::RowsRemoved},
        {"paths edited since", 40, 1, Since::RowsEdited},
        {"a group shown", 60, 2, Since::Grouped},
        {"every file of a group shown", 60, 1, Since::Grouped},
        {"another group shown since", 60, 1, Since::GroupChanged},
        {"a short catalog", 7, 1, Since::Nothing},
    };
    const QVector<int> criteria {ColFileName};
    // Rows of few names in few folders: a file in several rows (several folders hold one name,
    // and every seventh row repeats the row before).
    const auto build = [&](const RemovalCase &c) {
        FilterActive = false;
        QList<std::array<QString, 3>> rows;
        for (int i = 0; i < c.rows; ++i)
            rows.append(i % 7 == 6 ? rows.back()
                                   : std::array<QString, 3> {QStringLiteral("/m/%1/").arg(i % 3),
                                                             QStringLiteral("%1.mp3").arg(i % 5), MB});
        fill(rows);
        if (c.since == Since::Grouped || c.since == Since::GroupChanged) {
            QVector<int> fullRows;
            for (int r = 1; r <= c.rows; ++r)
                if (r % 4 != 1)
                    fullRows << r;
            showGroup(fullRows);
        }
        ASSERT_GT(list->search(sg(), criteria, true), 0) << c.what;
        for (int r = 1; r < results.rowCount(); r += c.tickEvery)
            list->setTicked(r, true);
        switch (c.since) {
        case Since::Sorted:
            SortCatalogRows(sg(), ColFilePath, Qt::DescendingOrder);
            TheCatalog()->backupGrid();
            break;
        case Since::RowsRemoved:
            view->selectRect(QRect(QPoint(0, 3), QPoint(-1, 8)));
            commands->removeItems();
            break;
        case Since::RowsEdited:
            for (int r = 1; r < sg().rowCount(); r += 2)
                sg().setCell(ColFilePath, r, QStringLiteral("/n/"));
            break;
        case Since::GroupChanged: {
            QVector<int> fullRows;
            for (int r = c.rows; r >= 1; --r)
                if (r % 3 != 0)
                    fullRows << r;
            showGroup(fullRows);
            break;
        }
        default:
            break;
        }
        view->selectRect(QRect(QPoint(1, 1), QPoint(2, 1)));
    };
    struct State {
        int removed;
        QStringList sg, sgtmp, list;
        QRect selection;
        int current;
    };
    const auto state = [&](int removed) {
        return State {removed,
                      catalogState(sg()),
                      catalogState(sgtmp),
                      gridState(results),
                      view->selectionRect(),
                      view->currentGridRow()};
    };
    const auto expectEqual = [](const State &a, const State &b, const std::string &where) {
        EXPECT_EQ(a.removed, b.removed) << where;
        EXPECT_EQ(a.sg, b.sg) << where;
        EXPECT_EQ(a.sgtmp, b.sgtmp) << where;
        EXPECT_EQ(a.list, b.list) << where;
        EXPECT_EQ(a.selection, b.selection) << where;
        EXPECT_EQ(a.current, b.current) << where;
    };
    for (const RemovalCase &c : cases) {
        build(c);
        QVector<int> catalogRows, resultRows;
        list->checkedCatalogRows(catalogRows, resultRows);
        const State expected = state(removeOneByOne(results, resultRows, sg(), sgtmp, *view, *commands));
        ASSERT_GT(expected.removed, 0) << c.what;

        for (const int piece : {1, 4, 1 << 16}) {
            const std::string where = std::string(c.what) + ", pieces of " + std::to_string(piece);
            build(c);
            const State before = state(0);
            // Counted: how often it lets the caller in before and after the catalog changes.
            int calls = 0, callsBeforeChange = -1;
            DupSteps steps;
            steps.between = [&](double done) {
                EXPECT_GE(done, 0.0);
                EXPECT_LE(done, 1.0);
                ++calls;
                return true;
            };
            steps.committing = [&] { callsBeforeChange = calls; };
            // The catalog removes the rows as one set.
            DupCatalog once = catalog();
            int sets = 0;
            once.removeRows = [&sets, inner = once.removeRows](QVector<int> rows, int selectRow) {
                ++sets;
                inner(std::move(rows), selectRow);
            };
            expectEqual(state(list->removeCheckedFromCatalog(once, steps, piece)), expected, where);
            EXPECT_EQ(sets, 1) << where;
            if (piece == 1) {
                EXPECT_GT(callsBeforeChange, 2) << where;
            }

            // Stopped before the catalog changes, it changes nothing; a stop afterwards is not heeded.
            for (int stopAt = 1; stopAt <= calls; stopAt += std::max(calls / 7, 1)) {
                build(c);
                int seen = 0;
                bool changing = false;
                steps.between = [&](double) { return ++seen < stopAt; };
                steps.committing = [&] { changing = true; };
                const int removed = list->removeCheckedFromCatalog(catalog(), steps, piece);
                const std::string at = where + ", stopped at " + std::to_string(stopAt);
                if (stopAt <= callsBeforeChange) {
                    EXPECT_EQ(removed, -1) << at;
                    EXPECT_FALSE(changing) << at;
                    expectEqual(state(0), before, at);
                } else {
                    expectEqual(state(removed), expected, at);
                }
            }
        }
    }
}
