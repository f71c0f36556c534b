// The catalog's full copy where memory runs out: File > Open and the changes of the catalog's rows
// renew it whole or not at all, and what the user is told is what is open. Each case runs in a child
// process whose address space is bounded a little above what it holds (tests/support/bounded_child.h),
// the room stepped over a range: some rooms run out in the reading, some in the full copy, some
// none; at every room the message, the catalog, its full copy, All Files and a Save As agree.

#include "document/catalog_document.h"

#include "document/catalog_hooks.h"
#include "document/catalog_state.h"
#include "document/recent_catalogs.h"
#include "formats/catalog_columns.h"
#include "formats/catalog_file.h"
#include "platform/out_of_memory.h"
#include "platform/scripted_dialogs.h"
#include "platform/string_grid.h"
#include "support/bounded_child.h"
#include "support/catalog_document_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// The first row in which two grids differ in the catalog's columns (their row counts included);
// -1 when they hold the same catalog.
int firstDifferentRow(const StringGrid &a, const StringGrid &b)
{
    const int rows = std::min(a.rowCount(), b.rowCount());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < CatalogColumnCount; ++c)
            if (a.cellView(c, r) != b.cellView(c, r))
                return r;
    return a.rowCount() == b.rowCount() ? -1 : rows;
}

// Rows firstRow .. firstRow + rows - 1 of grid (which holds them): every catalog column of a row
// holds a letter (its full copy costs about as much as its reading), or only the first one holds a
// short text. Each row's text is made in one piece.
void fillRows(StringGrid &grid, int firstRow, int rows, bool everyColumn)
{
    int columns[CatalogColumnCount];
    QString letters[CatalogColumnCount];
    QStringView texts[CatalogColumnCount];
    for (int c = 0; c < CatalogColumnCount; ++c) {
        columns[c] = c;
        letters[c] = QString(QChar(u'a' + c));
        texts[c] = letters[c];
    }
    for (int r = firstRow; r < firstRow + rows; ++r) {
        if (everyColumn)
            grid.loadRowCells(r, columns, texts, CatalogColumnCount);
        else
            grid.loadCell(ColArtist, r, QStringLiteral("a%1").arg(r));
    }
}

// A catalog of two files, named and saved: what was open before the command.
void makeSmallCatalog(CatalogDocument &doc)
{
    StringGrid &sg = doc.sg();
    CatalogDocument::InitCatalogGrid(sg);
    CellsChangeLocked = true;
    sg.setRowCount(3);
    sg.setCell(ColArtist, 1, QStringLiteral("Ärtist"));
    sg.setCell(ColLyrics, 1, QStringLiteral("one\r\ntwo"));
    sg.setCell(ColFileName, 1, QStringLiteral("a.mp3"));
    sg.setCell(ColFilePath, 1, QStringLiteral("/m/"));
    sg.setCell(ColArtist, 2, QStringLiteral("B"));
    sg.setCell(ColFileName, 2, QStringLiteral("b.mp3"));
    sg.setCell(ColFilePath, 2, QStringLiteral("/m/"));
    CellsChangeLocked = false;
    ASSERT_TRUE(doc.backupGrid());
    CatalogFileName = QStringLiteral("/m/old.qv");
    CatalogSaved = true;
}

class FullCopyMemoryTest : public testsupport::CatalogDocumentFixture {
protected:
    // The catalog's full copy holds what it shows, All Files shows every row of it, and a Save As
    // (the bound lifted) writes a file that reads back as that catalog, with a group shown (the full
    // copy written) and without.
    void expectWholeCatalog(const StringGrid &expected, const QString &folder)
    {
        EXPECT_EQ(firstDifferentRow(sg, expected), -1);
        EXPECT_EQ(firstDifferentRow(sgtmp, sg), -1);
        ASSERT_TRUE(doc.restoreFullGrid()); // All Files: every row is there already
        EXPECT_EQ(firstDifferentRow(sg, expected), -1);
        testsupport::liftAddressSpaceBound();
        for (const bool group : {false, true}) {
            FilterActive = group;
            const QString saved = QDir(folder).filePath(group ? QStringLiteral("group.qv") : QStringLiteral("all.qv"));
            ScriptedDialogs dialogs([](const QString &what) { ADD_FAILURE() << qPrintable(what); });
            ASSERT_TRUE(doc.writeTo(saved));
            StringGrid back;
            back.setMultilineCells(true);
            ASSERT_TRUE(ReadCatalogGrid(back, saved));
            EXPECT_EQ(firstDifferentRow(back, expected), -1) << (group ? "with a group shown" : "");
        }
        FilterActive = false;
    }
};

struct RoomCase {
    const char *catalog; // "one": one short text a row; "every": a letter in every catalog column
    int roomMiB;
};

std::string roomCaseName(const ::testing::TestParamInfo<RoomCase> &info)
{
    return std::string(info.param.catalog) + "_" + std::to_string(info.param.roomMiB) + "MiB";
}

class OpenWithoutMemory : public FullCopyMemoryTest, public ::testing::WithParamInterface<RoomCase> {};

// A command that renews the full copy after a change of the catalog's rows: the three ways it is
// renewed.
struct ChangeCase {
    const char *renewal; // "backupGrid", "backupGridInPieces"
    int roomMiB;
};

class ChangeWithoutMemory : public FullCopyMemoryTest, public ::testing::WithParamInterface<ChangeCase> {};

} // namespace

// File > Open of a catalog of 100,000 rows over a small one, the room stepped from too small for the
// reading, through rooms where the rows are read but their full copy cannot be made, up to rooms
// where it opens: told, the catalog that was open is whole with its full copy, its name and saved
// state; not told, the new catalog is whole with its full copy, named and saved. All Files and Save
// As agree with what is open.
TEST_P(OpenWithoutMemory, TellsWhatIsOpenAndKeepsItsFullCopyWhole)
{
    const RoomCase &c = GetParam();
    const bool everyColumn = QByteArray(c.catalog) == "every";
    if (!testsupport::inBoundedChild()) {
        QTemporaryDir dir;
        StringGrid rows;
        CatalogDocument::InitCatalogGrid(rows);
        rows.setRowCount(100001);
        fillRows(rows, 1, 100000, everyColumn);
        ASSERT_TRUE(WriteCatalogGrid(rows, QDir(dir.path()).filePath(QStringLiteral("large.qv"))));
        return testsupport::runTestInBoundedChild(dir.path());
    }
    const QString folder = testsupport::boundedChildFolder();
    const QString file = QDir(folder).filePath(QStringLiteral("large.qv"));
    makeSmallCatalog(doc);
    ASSERT_FALSE(HasFatalFailure());
    StringGrid old;
    old.copyCellsFrom(sg, CatalogColumnCount);

    testsupport::boundAddressSpace(qint64(c.roomMiB) << 20);
    QList<Dialogs::MessageRequest> told;
    {
        ScriptedDialogs dialogs([](const QString &) {});
        doc.openRecent(file);
        told = dialogs.messages();
    }
    ASSERT_LE(told.size(), 1);
    if (told.isEmpty()) {
        EXPECT_EQ(CatalogFileName, file);
        EXPECT_TRUE(CatalogSaved);
        EXPECT_EQ(RecentFiles.value(0), file);
        EXPECT_EQ(status.value(StatusPanelName), file);
        EXPECT_EQ(sg.rowCount(), 100001);
        EXPECT_EQ(sgtmp.rowCount(), 100001);
        EXPECT_EQ(firstDifferentRow(sgtmp, sg), -1);
        testsupport::liftAddressSpaceBound();
        StringGrid expected;
        ASSERT_TRUE(ReadCatalogGrid(expected, file));
        expectWholeCatalog(expected, folder);
        return;
    }
    EXPECT_EQ(told.first().text, OutOfMemoryText(MemoryTask::OpenCatalog, file));
    EXPECT_EQ(CatalogFileName, QStringLiteral("/m/old.qv"));
    EXPECT_TRUE(CatalogSaved);
    EXPECT_TRUE(RecentFiles.isEmpty());
    EXPECT_TRUE(sg.isHiddenColumn(ColFileDate));
    expectWholeCatalog(old, folder);
}

namespace {

std::vector<RoomCase> openRooms()
{
    std::vector<RoomCase> cases;
    // One short text a row: read within about 20 MiB, its full copy within about 30.
    for (int room = 8; room <= 40; room += 4)
        cases.push_back({"one", room});
    // A letter in every column: read within about 40 MiB, its full copy within about 90.
    for (int room = 32; room <= 104; room += 8)
        cases.push_back({"every", room});
    return cases;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Rooms, OpenWithoutMemory, ::testing::ValuesIn(openRooms()), roomCaseName);

// 100,000 rows added to a small catalog, then the full copy renewed, the room stepped from too small
// for the copy's row list to enough for it all: renewed, both grids hold every row; else the catalog
// is put back as its full copy holds it (the rows added given up), both grids whole, and that is
// told. Nothing is read from a copy made in part.
TEST_P(ChangeWithoutMemory, RenewsTheFullCopyWholeOrPutsTheCatalogBack)
{
    const ChangeCase &c = GetParam();
    if (!testsupport::inBoundedChild()) {
        QTemporaryDir dir;
        return testsupport::runTestInBoundedChild(dir.path());
    }
    makeSmallCatalog(doc);
    ASSERT_FALSE(HasFatalFailure());
    StringGrid old, changed;
    old.copyCellsFrom(sg, CatalogColumnCount);
    CellsChangeLocked = true;
    sg.setRowCount(3 + 100000);
    fillRows(sg, 3, 100000, true);
    CellsChangeLocked = false;
    CatalogSaved = false;
    changed.copyCellsFrom(sg, CatalogColumnCount);

    testsupport::boundAddressSpace(qint64(c.roomMiB) << 20);
    QList<Dialogs::MessageRequest> told;
    bool renewed = false;
    {
        ScriptedDialogs dialogs([](const QString &) {});
        renewed = QByteArray(c.renewal) == "backupGrid" ? doc.backupGrid() : doc.backupGridInPieces();
        told = dialogs.messages();
    }
    if (renewed) {
        EXPECT_TRUE(told.isEmpty());
        expectWholeCatalog(changed, testsupport::boundedChildFolder());
        return;
    }
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first().text, OutOfMemoryText(MemoryTask::KeepChanges));
    EXPECT_FALSE(FilterActive);
    expectWholeCatalog(old, testsupport::boundedChildFolder());
}

namespace {

std::vector<ChangeCase> changeRooms()
{
    std::vector<ChangeCase> cases;
    for (const char *renewal : {"backupGrid", "backupGridInPieces"})
        for (int room : {4, 16, 24, 32, 40, 64})
            cases.push_back({renewal, room});
    return cases;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Rooms, ChangeWithoutMemory, ::testing::ValuesIn(changeRooms()),
                         [](const ::testing::TestParamInfo<ChangeCase> &info) {
                             return std::string(info.param.renewal) + "_" + std::to_string(info.param.roomMiB) + "MiB";
                         });
