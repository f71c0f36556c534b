// The compound file of an old binary workbook (.xls): damaged and hostile containers (allocation
// tables that loop, name a sector twice or beyond the end, streams declared beyond the file, mini
// streams beyond their end) refused with their damage and at no more cost than the file, the grid
// as it was; sound ones of either sector size, their small streams in the mini stream, read; and a
// workbook holding both the old "Book" stream and the "Workbook" stream read from "Workbook".

#include "platform/string_grid.h"
#include "formats/spreadsheet_reader.h"
#include "formats/xls_damage.h"
#include "support/peak_memory.h"
#include "support/test_support.h"
#include "support/xls_stream_writer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testsupport::CompoundEnd;
using testsupport::compoundEntry;
using testsupport::CompoundFree;
using testsupport::CompoundLayout;
using testsupport::CompoundListSector;
using testsupport::compoundNumbers;
using testsupport::CompoundTableSector;
using testsupport::xlsRecord;
using testsupport::xlsString;
using testsupport::xlsU16;
using K = XlsDamage::Kind;

// A workbook of one cell, "A1".
QByteArray oneCellWorkbook()
{
    return testsupport::xlsWorkbookStream(QByteArray(),
                                          xlsRecord(0x0204, xlsU16(0) + xlsU16(0) + xlsU16(0) + xlsString(u"A1")));
}

// A compound file of fileBytes bytes (sectors of 1 << shift bytes): its allocation table in sector
// 0, listing the entries table (the rest free), its directory in sector 1 (the root and the stream
// "Workbook" of streamBytes bytes from sector 2), the workbook in the sectors from 2.
CompoundLayout simpleLayout(qint64 fileBytes, int shift, const QVector<quint32> &table, quint64 streamBytes)
{
    CompoundLayout layout;
    layout.sectorShift = shift;
    const int sector = 1 << shift;
    layout.sectors.resize(fileBytes / sector - 1);
    layout.sectors[0] = compoundNumbers(QVector<quint32> {CompoundTableSector} + table, sector);
    layout.sectors[1] = compoundEntry(QStringLiteral("Root Entry"), 5, CompoundEnd, 0, 1)
                        + compoundEntry(QStringLiteral("Workbook"), 2, 2, streamBytes);
    layout.sectors[2] = oneCellWorkbook();
    layout.tableSectorCount = 1;
    layout.headerTable = {0};
    layout.directoryStart = 1;
    return layout;
}

// The file of the first report: the allocation table lists its one sector again and again (the
// header 109 times, then a sector of that list that goes on with itself), the directory's chain
// points to itself, and the workbook's to itself.
CompoundLayout tableListedAgainAndAgain(qint64 fileBytes, int shift)
{
    const int sector = 1 << shift, perSector = sector / 4;
    CompoundLayout layout = simpleLayout(fileBytes, shift, {CompoundListSector, 2, 3}, 200000);
    layout.sectors[1] = compoundNumbers(QVector<quint32>(perSector - 1, 0) + QVector<quint32> {1}, sector);
    layout.sectors[2] = compoundEntry(QStringLiteral("Root Entry"), 5, CompoundEnd, 0, 1)
                        + compoundEntry(QStringLiteral("Workbook"), 2, 3, 200000);
    layout.sectors[3] = oneCellWorkbook();
    layout.tableSectorCount = quint32(layout.sectors.size() - 1);
    layout.headerTable = QVector<quint32>(109, 0);
    layout.tableListStart = 1;
    layout.tableListCount = (layout.tableSectorCount - 109 + perSector - 2) / (perSector - 1);
    layout.directoryStart = 2;
    return layout;
}

// A table of more than the header's 109 sectors, whose list of the others goes on with itself.
CompoundLayout tableListLoops()
{
    CompoundLayout layout = simpleLayout(qint64(256) << 10, 9, {}, 4096);
    layout.headerTable.clear();
    for (quint32 s = 0; s < 109; ++s)
        layout.headerTable << 200 + s;
    QVector<quint32> listed;
    for (quint32 s = 0; s < 127; ++s)
        listed << 320 + s;
    layout.sectors[150] = compoundNumbers(listed + QVector<quint32> {150}, 512);
    layout.tableSectorCount = 300;
    layout.tableListStart = 150;
    layout.tableListCount = 2;
    return layout;
}

// A directory of entries (its sectors 1 to n - 1), each the right sibling of the one before: a tree
// as deep as it has entries, and no workbook in it.
CompoundLayout longDirectory(qint64 fileBytes)
{
    CompoundLayout layout;
    const int sectors = int(fileBytes / 512 - 1);
    QVector<quint32> table {CompoundTableSector};
    for (int s = 1; s < sectors; ++s)
        table << (s + 1 < sectors ? quint32(s + 1) : CompoundEnd);
    const int tableSectors = int((table.size() + 127) / 128);
    // The allocation table in sectors 0 to tableSectors - 1, the directory after it.
    for (int s = 1; s < tableSectors; ++s)
        table[s] = CompoundTableSector;
    table[tableSectors - 1] = CompoundTableSector;
    for (int s = 0; s < tableSectors; ++s) {
        layout.sectors << compoundNumbers(table.mid(s * 128, 128), 512);
        layout.headerTable << quint32(s);
    }
    for (int s = tableSectors, entry = 0; s < sectors; ++s) {
        QByteArray entries;
        for (int i = 0; i < 4; ++i, ++entry)
            entries += entry == 0 ? compoundEntry(QStringLiteral("Root Entry"), 5, CompoundEnd, 0, 1)
                                  : compoundEntry(QStringLiteral("S%1").arg(entry), 2, CompoundEnd, 0, CompoundFree,
                                                  quint32(entry + 1));
        layout.sectors << entries;
    }
    layout.tableSectorCount = quint32(tableSectors);
    layout.directoryStart = quint32(tableSectors);
    return layout;
}

// A workbook of 16 mini sectors in the mini stream (sectors 3 and 4 hold the mini stream, sector 5
// the mini table), whose chain the mini table gives (mini sectors 0 to 15 in a row, but for
// changes), and whose stream declares streamBytes.
CompoundLayout miniLayout(quint64 rootBytes, quint32 start, quint64 streamBytes, const QVector<quint32> &changes = {})
{
    CompoundLayout layout = simpleLayout(8192, 9, {CompoundEnd, CompoundEnd, 4, CompoundEnd, CompoundEnd}, 0);
    layout.sectors[1] = compoundEntry(QStringLiteral("Root Entry"), 5, 3, rootBytes, 1)
                        + compoundEntry(QStringLiteral("Workbook"), 2, start, streamBytes);
    const QByteArray book = oneCellWorkbook();
    layout.sectors[3] = book.left(512);
    layout.sectors[4] = book.mid(512);
    QVector<quint32> chain;
    for (quint32 s = 0; s < 16; ++s)
        chain << (s + 1 < 16 ? s + 1 : CompoundEnd);
    for (qsizetype i = 0; i + 1 < changes.size(); i += 2)
        chain[changes[i]] = changes[i + 1];
    layout.sectors[5] = compoundNumbers(chain, 512);
    layout.miniTableStart = 5;
    layout.miniTableCount = 1;
    return layout;
}

struct Hostile {
    const char *name;
    QByteArray file;
    XlsDamage refused;
};

QVector<Hostile> hostileFiles()
{
    const auto bytes = [](const CompoundLayout &layout) { return testsupport::compoundFileBytes(layout); };
    const auto damage = [](K kind, qint64 at = 0, qint64 held = 0, qint64 declared = 0) {
        return XlsDamage {kind, at, held, declared, {}};
    };
    QVector<Hostile> files {
        {"table listed again and again, 64 KB", bytes(tableListedAgainAndAgain(64 << 10, 9)), damage(K::TableTwice)},
        {"table listed again and again, 1 MB of 4 KiB sectors", bytes(tableListedAgainAndAgain(1 << 20, 12)),
         damage(K::TableTwice)},
        {"table listed again and again, 4 MB", bytes(tableListedAgainAndAgain(4 << 20, 9)), damage(K::TableTwice)},
        {"list of the table's sectors goes on with itself", bytes(tableListLoops()), damage(K::Loop, 150)},
        {"table of more sectors than the file",
         [&] {
             CompoundLayout layout = simpleLayout(64 << 10, 9, {CompoundEnd, CompoundEnd}, 4096);
             layout.tableSectorCount = 1000;
             return bytes(layout);
         }(),
         damage(K::TableTooLarge, 0, 127, 1000)},
        {"table sector beyond the end",
         [&] {
             CompoundLayout layout = simpleLayout(64 << 10, 9, {CompoundEnd, CompoundEnd}, 4096);
             layout.headerTable = {5000};
             return bytes(layout);
         }(),
         damage(K::BeyondEnd, 5000, 127)},
        {"directory pointing to itself", bytes(simpleLayout(64 << 10, 9, {1, 3, 4, 5, 6, 7, 8, 9, CompoundEnd}, 4096)),
         damage(K::Loop, 1)},
        {"workbook looping to itself, declared 256 MiB", bytes(simpleLayout(256 << 10, 9, {CompoundEnd, 2}, 256 << 20)),
         damage(K::StreamBeyondFile, 0, 256 << 10, 256 << 20)},
        {"workbook looping to itself, declared 256 MiB, 4 KiB sectors",
         bytes(simpleLayout(256 << 10, 12, {CompoundEnd, 2}, 256 << 20)),
         damage(K::StreamBeyondFile, 0, 256 << 10, 256 << 20)},
        {"workbook looping to itself within the file", bytes(simpleLayout(256 << 10, 9, {CompoundEnd, 2}, 100000)),
         damage(K::Loop, 2)},
        {"workbook looping back, 4 KiB sectors", bytes(simpleLayout(256 << 10, 12, {CompoundEnd, 3, 2}, 100000)),
         damage(K::Loop, 2)},
        {"workbook going on beyond the end", bytes(simpleLayout(64 << 10, 9, {CompoundEnd, 1000000}, 8192)),
         damage(K::BeyondEnd, 1000000, 127)},
        {"workbook ending early", bytes(simpleLayout(64 << 10, 9, {CompoundEnd, CompoundEnd}, 8192)),
         damage(K::StreamCut, 0, 512, 8192)},
        {"mini stream declared beyond the file", bytes(miniLayout(quint64(1) << 30, 0, 1000)),
         damage(K::MiniStreamBeyondFile, 0, 8192, qint64(1) << 30)},
        {"mini chain beyond the mini stream", bytes(miniLayout(1024, 40, 1000)), damage(K::MiniBeyondEnd, 40, 16)},
        {"mini chain looping", bytes(miniLayout(1024, 0, 1000, {3, 1})), damage(K::MiniLoop, 1)},
        {"no workbook stream in a long directory", bytes(longDirectory(1 << 20)), damage(K::NoWorkbookStream)},
        {"sector size of 1 KiB",
         [&] {
             QByteArray file = bytes(simpleLayout(8192, 9, {CompoundEnd, CompoundEnd}, 4096));
             file[0x1E] = 10;
             return file;
         }(),
         damage(K::SectorSizes)},
        {"header cut", bytes(simpleLayout(8192, 9, {CompoundEnd, CompoundEnd}, 4096)).left(300), damage(K::HeaderCut)},
    };
    return files;
}

} // namespace

TEST(CompoundFile, HostileContainersAreRefusedWithTheirDamageAtOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hostile.xls"));
    for (const Hostile &h : hostileFiles()) {
        SCOPED_TRACE(h.name);
        ASSERT_TRUE(testsupport::writeAll(path, h.file));
        StringGrid g;
        g.setColCount(1);
        g.setRowCount(1);
        g.setCell(0, 0, QStringLiteral("before"));
        FileResult r;
        const qint64 grown = testsupport::peakMemoryGrowth([&] { r = LoadFromXLS(g, path); });
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error.toStdString(), XlsDamageMessage(h.refused).toStdString());
        // The file read, its allocation table and a stream at most as large as the file.
        EXPECT_TRUE(grown >= 0 || !testsupport::peakMemoryTold());
        EXPECT_LT(grown, (qint64(16) << 20) + 3 * h.file.size());
        EXPECT_EQ(g.rowCount(), 1);
        EXPECT_EQ(g.cell(0, 0), QStringLiteral("before"));
    }
}

TEST(CompoundFile, AFileLargerThanAnImportReadsIsNotRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.xls"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testsupport::compoundFileBytes(simpleLayout(8192, 9, {CompoundEnd, CompoundEnd}, 4096)));
    // Sparse: it takes no room on the disk.
    ASSERT_TRUE(f.resize((qint64(512) << 20) + 1));
    f.close();
    FileResult r;
    StringGrid g;
    const qint64 grown = testsupport::peakMemoryGrowth([&] { r = LoadFromXLS(g, path); });
    EXPECT_EQ(r.error, XlsDamageMessage({K::FileTooLarge, 0, qint64(512) << 20, (qint64(512) << 20) + 1, {}}));
    EXPECT_LT(grown, qint64(16) << 20);
}

TEST(CompoundFile, SoundFilesOfEitherSectorSizeAndTheirMiniStreamsAreRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sound.xls"));
    QByteArray large = oneCellWorkbook();
    large.append(QByteArray(20000 - large.size(), '\0'));
    const struct {
        const char *name;
        QByteArray file;
    } cases[] = {
        {"512-byte sectors", testsupport::compoundFileOf({{QStringLiteral("Workbook"), large}})},
        {"4 KiB sectors", testsupport::compoundFileOf({{QStringLiteral("Workbook"), large}}, 12)},
        {"in the mini stream", testsupport::compoundFileOf({{QStringLiteral("Workbook"), oneCellWorkbook()}})},
        {"in the mini stream, 4 KiB sectors",
         testsupport::compoundFileOf(
             {{QStringLiteral("x"), QByteArray(100, 'x')}, {QStringLiteral("Workbook"), oneCellWorkbook()}}, 12)},
        {"in a mini stream laid out by hand", testsupport::compoundFileBytes(miniLayout(1024, 0, 1000))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testsupport::writeAll(path, c.file));
        StringGrid g;
        const FileResult r = LoadFromXLS(g, path);
        ASSERT_TRUE(r) << r.error.toStdString();
        EXPECT_EQ(g.cell(0, 0), QStringLiteral("A1"));
    }
}

TEST(CompoundFile, AWorkbookWithBothStreamsIsReadFromItsWorkbookStream)
{
    // As Gnumeric's "97/2000/XP & 5.0/95" writer stores them: an old stream "Book" (code page 1252:
    // a character it lacks is "?") and the stream "Workbook", in either order in the directory.
    const QString cells[] = {QStringLiteral("漢字かな"), QStringLiteral("🎵 Björk"), QString(3000, QChar(u'ж'))};
    QByteArray book, workbook;
    for (int row = 0; row < 3; ++row) {
        const QByteArray head = xlsU16(quint16(row)) + xlsU16(0) + xlsU16(0);
        const QByteArray narrow = cells[row].left(2000).toLatin1();
        book += xlsRecord(0x0204, head + xlsU16(quint16(narrow.size())) + narrow);
        workbook += xlsRecord(0x0204, head + xlsString(cells[row]));
    }
    const QByteArray oldStream = testsupport::xlsWorkbookStream(xlsRecord(0x0042, xlsU16(1252)), book, 0x0500)
                                     .leftJustified(4096, '\0'),
                     newStream = testsupport::xlsWorkbookStream(QByteArray(), workbook).leftJustified(4096, '\0');
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("both.xls"));
    for (const bool bookFirst : {true, false}) {
        SCOPED_TRACE(bookFirst ? "Book first" : "Workbook first");
        const QPair<QString, QByteArray> old {QStringLiteral("Book"), oldStream},
            current {QStringLiteral("Workbook"), newStream};
        ASSERT_TRUE(testsupport::writeAll(
            path, testsupport::compoundFileOf(bookFirst ? QVector<QPair<QString, QByteArray>> {old, current}
                                                        : QVector<QPair<QString, QByteArray>> {current, old})));
        StringGrid g;
        const FileResult r = LoadFromXLS(g, path);
        ASSERT_TRUE(r) << r.error.toStdString();
        ASSERT_EQ(g.rowCount(), 3);
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(g.cell(0, row), cells[row]) << row;
    }
    // The old stream alone is read as before.
    ASSERT_TRUE(testsupport::writeAll(path, testsupport::compoundFileOf({{QStringLiteral("Book"), oldStream}})));
    StringGrid g;
    ASSERT_TRUE(LoadFromXLS(g, path));
    EXPECT_EQ(g.cell(0, 1), QStringLiteral("?? Björk"));
}

TEST(CompoundFile, TheFuzzTargetsSeedsAreTheseContainers)
{
    // The seeds of the workbook fuzz target (tests/fuzz/corpus/spreadsheet) that are compound files
    // of sectors of 4 KiB, on which a table listing one sector again and again costs eight times as
    // much as on 512-byte ones (at the target's longest input, 64 KiB, such a file cost a reading that
    // followed the chains as far as the table has entries more than the target's memory limit), and
    // hostile ones: each is what this writes (QUAVREL_WRITE_SEEDS=1 writes them anew), and is read or
    // refused with its damage.
    const auto bytes = [](const CompoundLayout &layout) { return testsupport::compoundFileBytes(layout); };
    QByteArray book = oneCellWorkbook();
    book.append(QByteArray(4096 - book.size(), '\0'));
    const struct {
        const char *name;
        QByteArray file;
        XlsDamage refused; // None: read
    } seeds[] = {
        {"sectors-4k.xls", testsupport::compoundFileOf({{QStringLiteral("Workbook"), book}}, 12), {}},
        {"table-listed-again.xls", bytes(tableListedAgainAndAgain(8192, 9)), {K::TableTwice, 0, 0, 0, {}}},
        {"table-listed-again-4k.xls", bytes(tableListedAgainAndAgain(64 << 10, 12)), {K::TableTwice, 0, 0, 0, {}}},
        {"directory-loops.xls",
         bytes(simpleLayout(8192, 9, {1, 3, 4, 5, 6, 7, 8, 9, CompoundEnd}, 4096)),
         {K::Loop, 1, 0, 0, {}}},
        {"stream-loops.xls", bytes(simpleLayout(8192, 9, {CompoundEnd, 2}, 6000)), {K::Loop, 2, 0, 0, {}}},
        {"mini-stream-loops.xls", bytes(miniLayout(1024, 0, 1000, {3, 1})), {K::MiniLoop, 1, 0, 0, {}}},
    };
    for (const auto &seed : seeds) {
        SCOPED_TRACE(seed.name);
        const QString path = testsupport::sourcePath(QStringLiteral("tests/fuzz/corpus/spreadsheet/")
                                                     + QLatin1String(seed.name));
        if (qEnvironmentVariableIsSet("QUAVREL_WRITE_SEEDS")) {
            ASSERT_TRUE(testsupport::writeAll(path, seed.file));
        }
        EXPECT_TRUE(testsupport::readAll(path) == seed.file) << "write the seeds anew (QUAVREL_WRITE_SEEDS=1)";
        StringGrid g;
        const FileResult r = LoadFromXLS(g, path);
        EXPECT_EQ(r.error.toStdString(), XlsDamageMessage(seed.refused).toStdString());
        if (!seed.refused) {
            EXPECT_EQ(g.cell(0, 0), QStringLiteral("A1"));
        }
    }
}
