#include "platform/platform_shell.h"
#include "shell/catalog_grid_fixture.h"
#include "document/catalog_sort.h"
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
        c.removeRow = [this](int row) {
            view->selectRect(QRect(QPoint(0, row), QPoint(-1, row)));
            commands->removeItems();
        };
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
    const QStringList failures = list->trashChecked(shell, catalog());
    // The failed move keeps its row and is named with the reason; the missing
    // file's row goes.
    EXPECT_EQ(failures, QStringList {folder + QStringLiteral("y/a.mp3: Permission denied")});
    EXPECT_EQ(catalogFiles(), (QStringList {folder + QStringLiteral("x/a.mp3"), folder + QStringLiteral("y/a.mp3")}));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("y/a.mp3")));
    EXPECT_EQ(shell.targetsOf(RecordingShell::Call::MoveToTrash), QStringList {folder + QStringLiteral("y/a.mp3")});

    shell.setTrashError(QString());
    shell.clear();
    EXPECT_TRUE(list->trashChecked(shell, catalog()).isEmpty());
    EXPECT_EQ(catalogFiles(), QStringList {folder + QStringLiteral("x/a.mp3")});
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("y/a.mp3")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("x/a.mp3")));
    EXPECT_EQ(listFiles(), QStringList {folder + QStringLiteral("x/a.mp3")});
    expectRowsPointRight();
}
