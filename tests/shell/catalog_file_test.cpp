#include "document/catalog_document.h"

#include "platform/fileops.h"
#include "platform/freed_aside.h"
#include "platform/pump_clock.h"
#include "formats/grid_text_file.h"
#include "platform/input_hold.h"
#include "document/cells_change_lock.h"
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "formats/catalog_file.h"
#include "document/catalog_hooks.h"
#include "document/catalog_part_of_file.h"
#include "document/catalog_state.h"
#include "document/recent_catalogs.h"
#include "language/catalog_column_captions.h"
#include "support/bounded_child.h"
#include "support/catalog_document_fixture.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using testsupport::readAll;
using testsupport::writeAll;

namespace {

QByteArray utf16(const QString &text)
{
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return bytes;
}

QString decodeUtf16(const QByteArray &bytes)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}

// A catalog file text with the given column count and data rows (cell c of row r is "c.r"), and
// width lines for the first widthLines columns (all of them when negative).
QString catalogText(int columns, int rows, int widthLines = -1)
{
    QString text = QStringLiteral("%1,%2\r\n").arg(columns).arg(rows + 1);
    for (int c = 0; c < (widthLines < 0 ? columns : widthLines); ++c)
        text += QStringLiteral("cw %1,64\r\n").arg(c);
    for (int c = 0; c < columns; ++c)
        text += QStringLiteral("%1,0,H%1\r\n").arg(c);
    for (int r = 1; r <= rows; ++r)
        for (int c = 0; c < columns; ++c)
            text += QStringLiteral("%1,%2,%1.%2\r\n").arg(c).arg(r);
    return text;
}

class CatalogFileTest : public testsupport::CatalogDocumentFixture {
protected:
    void SetUp() override
    {
        CatalogDocumentFixture::SetUp();
        catalogHooks().options = [this] { return options; };
    }

    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }

    // A catalog file of rows rows, each with the text letter + its row number in column 0.
    QString longCatalogFile(const QString &name, QChar letter, int rows) const
    {
        QString text = QStringLiteral("25,%1\r\n").arg(rows + 1);
        for (int r = 1; r <= rows; ++r)
            text += QStringLiteral("0,%1,").arg(r) + letter + QString::number(r) + QStringLiteral("\r\n");
        const QString f = path(name);
        writeAll(f, utf16(text));
        return f;
    }

    // A small catalog in sg: two files, one with lyrics and a rating; modified.
    void makeCatalog()
    {
        CellsChangeLocked = true;
        sg.setRowCount(3);
        sg.setCell(ColArtist, 1, QStringLiteral("Ärtist"));
        sg.setCell(ColLyrics, 1, QStringLiteral("one\r\ntwo"));
        sg.setCell(ColRating, 1, QStringLiteral("\r\n4"));
        sg.setCell(ColFileName, 1, QStringLiteral("a.mp3"));
        sg.setCell(ColFilePath, 1, QStringLiteral("/m/"));
        sg.setCell(ColFileDate, 1, QStringLiteral("3/5/24 2:07:08 PM"));
        sg.setCell(ColArtist, 2, QStringLiteral("B"));
        sg.setCell(ColFileName, 2, QStringLiteral("b.mp3"));
        sg.setCell(ColFilePath, 2, QStringLiteral("/m/"));
        sg.setCell(ColEditedMark, 2, QStringLiteral("+"));
        sg.setCell(ColFileDate, 0, QStringLiteral("/m/"));
        sg.setCell(ColEditedMark, 0, QStringLiteral("+"));
        CellsChangeLocked = false;
        doc.backupGrid();
        CatalogSaved = false;
    }

    // Shows a group of one row: row 2 of the full copy.
    void showGroupOfRow2()
    {
        CellsChangeLocked = true;
        sg.setRowCount(2);
        sg.setRowCells(1, sgtmp.rowCells(2, CatalogColumnCount));
        sg.setCell(ColRowMap, 1, QStringLiteral("2"));
        CellsChangeLocked = false;
        FilterActive = true;
    }

    QTemporaryDir dir;
    CatalogOptions options;
};

} // namespace

TEST_F(CatalogFileTest, SaveThenOpenGivesTheSameFileByteForByte)
{
    makeCatalog();
    testsupport::GtestDialogs dialogs;
    const QString a = path(QStringLiteral("a.qv"));
    ASSERT_TRUE(doc.saveUnder(a));
    EXPECT_TRUE(CatalogSaved);
    EXPECT_EQ(CatalogFileName, a);
    EXPECT_EQ(status[StatusPanelName], a);
    EXPECT_EQ(RecentFiles, QStringList {a});
    EXPECT_FALSE(sg.saveHiddenCells()); // the switch is set only around the catalog save

    const QString text = decodeUtf16(readAll(a));
    EXPECT_TRUE(readAll(a).startsWith("\xFF\xFE"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("25,3\r\ncw 0,64\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n23,0,/m/\r\n24,0,+\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n16,1,\t\b4\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n24,2,+\r\n")));

    const QStringList before = sg.rowCells(1, CatalogColumnCount);
    CatalogDocument::InitCatalogGrid(sg);
    ASSERT_TRUE(doc.load(a));
    EXPECT_EQ(sg.rowCells(1, CatalogColumnCount), before);
    EXPECT_EQ(sgtmp.rowCells(1, CatalogColumnCount), before);
    EXPECT_TRUE(sg.isHiddenColumn(ColFileDate));
    EXPECT_TRUE(sg.isHiddenColumn(ColEditedMark));
    EXPECT_EQ(status[StatusPanelItems], "Items in database: 2");

    const QString b = path(QStringLiteral("b.qv"));
    ASSERT_TRUE(doc.saveUnder(b));
    EXPECT_EQ(readAll(a), readAll(b));
}

TEST_F(CatalogFileTest, OpenHidesTheUntickedColumnsAndFollowsTheFile)
{
    catalogHooks().untickedColumns = [] { return QVector<int> {ColComment}; };
    const QString f = path(QStringLiteral("c.qv"));
    writeAll(f, utf16(catalogText(25, 3)));
    testsupport::GtestDialogs dialogs; // no question for a 25-column catalog
    ASSERT_TRUE(doc.load(f));
    EXPECT_TRUE(CatalogSaved);
    EXPECT_EQ(sg.rowCount(), 4);
    EXPECT_EQ(sg.cell(ColArtist, 0), "H0"); // the header row comes from the file
    EXPECT_EQ(sg.cell(ColFileDate, 3), "23.3");
    EXPECT_EQ(sg.hiddenColumns(), (QVector<int> {ColComment, ColFileDate, ColEditedMark}));
}

TEST_F(CatalogFileTest, EightBitCatalogOf24ColumnsIsUpgradedAndSavedOnYes)
{
    // 8-bit (Windows-1252) text with a "é" that is no valid UTF-8.
    QByteArray bytes = catalogText(24, 2).toLatin1();
    bytes.replace("0.1\r\n", "0.1 \xE9\r\n");
    const QString f = path(QStringLiteral("old.qv"));
    writeAll(f, bytes);
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Catalog updated to new version. Save it now?"), Dialogs::Yes);
    ASSERT_TRUE(doc.load(f));
    EXPECT_EQ(sg.totalColCount(), 25);
    EXPECT_EQ(sg.cell(ColArtist, 1), QStringLiteral("0.1 é"));
    EXPECT_EQ(sg.cell(ColRating, 0), "Rating");
    EXPECT_EQ(sg.cell(ColRating, 1), "");
    EXPECT_EQ(sg.cell(ColBitrate, 1), "16.1");    // old column 16 moved right
    EXPECT_EQ(sg.cell(ColEditedMark, 2), "23.2"); // old column 23 is now 24
    const QByteArray saved = readAll(f);
    ASSERT_TRUE(saved.startsWith("\xFF\xFE"));
    EXPECT_TRUE(decodeUtf16(saved).startsWith(QStringLiteral("25,3\r\n")));
    EXPECT_TRUE(decodeUtf16(saved).contains(QStringLiteral("0,1,0.1 é\r\n")));
}

TEST_F(CatalogFileTest, OtherColumnCountsAreBroughtTo25AndNoKeepsTheFile)
{
    struct Case {
        int columns;
        const char *col17;
        const char *col24;
    } cases[] = {
        {20, "16.1", ""},
        {27, "16.1", "23.1"},
    };
    for (const Case &c : cases) {
        const QString f = path(QStringLiteral("n%1.qv").arg(c.columns));
        const QByteArray bytes = utf16(catalogText(c.columns, 1));
        writeAll(f, bytes);
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Save it now?"), Dialogs::No);
        ASSERT_TRUE(doc.load(f));
        EXPECT_EQ(sg.totalColCount(), 25) << c.columns;
        EXPECT_EQ(sg.cell(ColRating, 0), "Rating");
        EXPECT_EQ(sg.cell(ColBitrate, 1), QString::fromLatin1(c.col17));
        EXPECT_EQ(sg.cell(ColEditedMark, 1), QString::fromLatin1(c.col24));
        EXPECT_EQ(sg.cell(ColRowMap, 1), "");
        EXPECT_EQ(readAll(f), bytes);
        EXPECT_TRUE(CatalogSaved);
    }
}

TEST_F(CatalogFileTest, Utf8CatalogWithByteOrderMarkOpens)
{
    const QString f = path(QStringLiteral("u8.qv"));
    writeAll(f, QByteArray("\xEF\xBB\xBF")
                    + catalogText(25, 1).replace(QStringLiteral("0.1"), QStringLiteral("ü")).toUtf8());
    testsupport::GtestDialogs dialogs;
    ASSERT_TRUE(doc.load(f));
    EXPECT_EQ(sg.cell(ColArtist, 1), QStringLiteral("ü"));
    EXPECT_EQ(CatalogFileName, f);
}

TEST_F(CatalogFileTest, FilesThatAreNoCatalogKeepThePreviousCatalog)
{
    makeCatalog();
    const QString named = path(QStringLiteral("named.qv"));
    CatalogFileName = named;
    const QStringList row1 = sg.rowCells(1, CatalogColumnCount);
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *message;
    } cases[] = {
        {"text.qv", QByteArray("Dear diary,\r\nnot a catalog\r\n"), "Unknown catalog format"},
        {"minus.qv", utf16(QStringLiteral("-1,3\r\n0,0,x\r\n")), "Unknown catalog format"},
        {"missing.qv", QByteArray(), "Cannot open the catalog"},
        {"huge.qv", utf16(QStringLiteral("25,6000000\r\n0,1,x\r\n")), "Cannot open the catalog"},
        // 15 bytes that ask for 5,000,000 rows of 10,000 columns: refused before a row is made.
        {"small-huge.qv", QByteArray("10000,5000000\r\n"), "Cannot open the catalog"},
    };
    for (const Case &c : cases) {
        const QString f = path(QString::fromLatin1(c.name));
        if (!c.bytes.isEmpty())
            writeAll(f, c.bytes);
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(QString::fromLatin1(c.message), Dialogs::Ok);
        EXPECT_FALSE(doc.load(f)) << c.name;
        EXPECT_EQ(CatalogFileName, named);
        EXPECT_FALSE(CatalogSaved);
        EXPECT_EQ(sg.rowCells(1, CatalogColumnCount), row1);
        EXPECT_EQ(sgtmp.rowCells(1, CatalogColumnCount), row1);
    }
    // A save still goes to the catalog's own file.
    testsupport::GtestDialogs dialogs;
    ASSERT_TRUE(doc.save());
    EXPECT_TRUE(QFileInfo::exists(named));
    EXPECT_EQ(readAll(path(QStringLiteral("text.qv"))), QByteArray("Dear diary,\r\nnot a catalog\r\n"));
}

TEST_F(CatalogFileTest, FailedSaveIsReportedAndLeavesTheCatalogUnsaved)
{
    makeCatalog();
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Cannot save the catalog"), Dialogs::Ok);
    const QString target = path(QStringLiteral("no/such/folder/x.qv"));
    EXPECT_FALSE(doc.saveUnder(target));
    EXPECT_FALSE(CatalogSaved);
    EXPECT_TRUE(CatalogFileName.isEmpty());
    EXPECT_TRUE(RecentFiles.isEmpty());
    EXPECT_FALSE(sg.isHiddenColumn(ColArtist));
    EXPECT_TRUE(sg.isHiddenColumn(ColFileDate));
}

TEST_F(CatalogFileTest, ASaveOnAFullDiskNamesTheFileAndTheCause)
{
    makeCatalog();
    const QString target = path(QStringLiteral("full.qv"));
    writeAll(target, "old");
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Cannot save the catalog \"%1\": No space left on device").arg(target),
                          Dialogs::Ok);
    fileops::faults::setWriteFailAfter(100);
    EXPECT_FALSE(doc.saveUnder(target));
    fileops::faults::setWriteFailAfter(-1);
    EXPECT_FALSE(CatalogSaved);
    EXPECT_EQ(readAll(target), QByteArray("old"));
}

TEST_F(CatalogFileTest, SaveWhileAGroupIsShownWritesTheWholeCatalog)
{
    makeCatalog();
    const QString whole = path(QStringLiteral("whole.qv"));
    {
        testsupport::GtestDialogs dialogs;
        ASSERT_TRUE(doc.saveUnder(whole));
    }
    showGroupOfRow2();
    CatalogSaved = false;
    const QString grouped = path(QStringLiteral("grouped.qv"));
    testsupport::GtestDialogs dialogs;
    ASSERT_TRUE(doc.saveUnder(grouped));
    EXPECT_EQ(readAll(grouped), readAll(whole));
    EXPECT_EQ(sg.rowCount(), 2);
}

TEST_F(CatalogFileTest, ALongCatalogIsSavedWithTheEventsLetThroughAndItsColumnsAsShown)
{
    // With the events let through at every look, a save of a thousand rows (the whole catalog,
    // and the full copy while a group is shown) lets them through while it writes: the catalog is
    // busy then and its columns are as shown; the file is the one a save in one step writes.
    const int rows = 1000;
    catalogHooks().untickedColumns = [] { return QVector<int> {ColComment}; };
    testsupport::GtestDialogs dialogs;
    for (const bool group : {false, true}) {
        SCOPED_TRACE(group ? "group shown" : "whole catalog");
        FilterActive = false;
        ASSERT_TRUE(doc.load(longCatalogFile(QStringLiteral("long.qv"), u'a', rows)));
        sg.hideColumn(ColComment);
        if (group)
            showGroupOfRow2();
        const QVector<int> hidden = sg.hiddenColumns();
        const QString once = path(QStringLiteral("once.qv")), pieces = path(QStringLiteral("pieces.qv"));
        ASSERT_TRUE(doc.writeTo(once));
        int during = 0, asShown = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!CatalogDocument::busy())
                return;
            ++during;
            asShown += sg.hiddenColumns() == hidden;
        });
        timer.start(0);
        GridTextFile::setEventInterval(0);
        const bool written = doc.writeTo(pieces);
        GridTextFile::setEventInterval(PumpGapMs);
        timer.stop();
        ASSERT_TRUE(written);
        EXPECT_GE(during, 2);
        EXPECT_EQ(asShown, during);
        EXPECT_EQ(readAll(pieces), readAll(once));
        EXPECT_EQ(sg.hiddenColumns(), hidden);
    }
    FilterActive = false;
}

TEST_F(CatalogFileTest, QuestionBeforeReplacingAModifiedCatalog)
{
    const QString named = path(QStringLiteral("q.qv"));
    struct Case {
        bool isNamed;
        int answer;
        bool saveAsCancel;
        bool result;
        bool saved;
    } cases[] = {
        {true, Dialogs::Yes, false, true, true},
        {true, Dialogs::No, false, true, false},
        {true, Dialogs::Cancel, false, false, false},
        {false, Dialogs::Yes, true, false, false}, // Save As cancelled: nothing is replaced
        {false, Dialogs::Yes, false, true, true},
    };
    for (const Case &c : cases) {
        makeCatalog();
        QFile::remove(named);
        CatalogFileName = c.isNamed ? named : QString();
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(c.isNamed ? QStringLiteral("Save changes to catalog: '%1'?").arg(named)
                                        : QStringLiteral("Save changes to catalog?"),
                              c.answer);
        if (!c.isNamed && c.answer == Dialogs::Yes)
            dialogs.expectFiles(c.saveAsCancel ? QStringList() : QStringList {named});
        EXPECT_EQ(doc.querySave(), c.result) << c.isNamed << c.answer;
        EXPECT_EQ(CatalogSaved, c.saved);
        EXPECT_EQ(QFileInfo::exists(named), c.saved);
    }
    // A saved catalog is not asked about.
    testsupport::GtestDialogs dialogs;
    EXPECT_TRUE(doc.querySave());
}

TEST_F(CatalogFileTest, AutosaveSavesWithoutAQuestion)
{
    testsupport::ScopedXdgHome home;
    options.autoSave = true;
    testsupport::GtestDialogs dialogs;

    makeCatalog();
    EXPECT_TRUE(doc.querySave());
    const QString mainQv = home.dataHome() + QStringLiteral("/Quavrel/main.qv");
    EXPECT_TRUE(QFileInfo(mainQv).isFile());
    EXPECT_TRUE(CatalogFileName.isEmpty()); // stays unnamed and unsaved
    EXPECT_FALSE(CatalogSaved);
    EXPECT_TRUE(RecentFiles.isEmpty());

    const QString named = path(QStringLiteral("auto.qv"));
    CatalogFileName = named;
    EXPECT_TRUE(doc.querySave());
    EXPECT_TRUE(CatalogSaved);
    EXPECT_EQ(readAll(named), readAll(mainQv));
}

TEST_F(CatalogFileTest, OpenCommandByExtension)
{
    const QString f = path(QStringLiteral("o.qv"));
    writeAll(f, utf16(catalogText(25, 2)));
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectFiles({f});
        doc.open();
        EXPECT_EQ(CatalogFileName, f);
        EXPECT_EQ(RecentFiles, QStringList {f});
    }
    {
        QString imported;
        catalogHooks().importPlaylist = [&](const QString &p, int index) { imported = p + QString::number(index); };
        testsupport::GtestDialogs dialogs;
        dialogs.expectFiles({path(QStringLiteral("x.m3u"))});
        doc.open();
        EXPECT_EQ(imported, path(QStringLiteral("x.m3u")) + QStringLiteral("3"));
    }
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectFiles({path(QStringLiteral("x.wpl"))});
        dialogs.expectMessage(QStringLiteral("Unknown File Format"), Dialogs::Ok);
        doc.open();
        EXPECT_EQ(CatalogFileName, f);
    }
}

TEST_F(CatalogFileTest, NothingStartsInsideALoadThatPumpsEvents)
{
    makeCatalog();
    const QString other = path(QStringLiteral("other.qv"));
    writeAll(other, utf16(catalogText(25, 2000)));
    CatalogFileName = path(QStringLiteral("current.qv"));
    GridTextFile::setEventInterval(0);
    int attempts = 0;
    bool anyRan = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++attempts;
        anyRan = anyRan || doc.save() || doc.querySave() || doc.load(other);
    });
    timer.start(0);
    testsupport::GtestDialogs dialogs;
    CatalogSaved = true;
    ASSERT_TRUE(doc.load(other));
    timer.stop();
    GridTextFile::setEventInterval(50);
    EXPECT_GT(attempts, 0);
    EXPECT_FALSE(anyRan);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("current.qv"))));
    EXPECT_EQ(sg.rowCount(), 2001);
}

TEST_F(CatalogFileTest, ALongCatalogOpensWithTheEventsLetThroughUntilItsFullCopyIsMade)
{
    // A catalog of a few pieces of rows (StringGrid::RowsPerPiece) opened over another as long: the
    // events go on while the full copy is made after the reading (events that see the copy begun
    // and not done), and the copy is whole.
    const int rows = 2 * StringGrid::RowsPerPiece + 10;
    const auto longCatalog = [&](const QString &name, QChar letter) { return longCatalogFile(name, letter, rows); };
    testsupport::GtestDialogs dialogs;
    ASSERT_TRUE(doc.load(longCatalog(QStringLiteral("a.qv"), u'a')));
    const QString b = longCatalog(QStringLiteral("b.qv"), u'b');
    const QString last = QStringLiteral("b%1").arg(rows);
    GridTextFile::setEventInterval(0);
    int halfCopied = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (sgtmp.cell(0, 1) == QStringLiteral("b1") && sgtmp.cell(0, rows) != last)
            ++halfCopied;
    });
    timer.start(0);
    ASSERT_TRUE(doc.load(b));
    timer.stop();
    GridTextFile::setEventInterval(50);
    EXPECT_GE(halfCopied, 1);
    ASSERT_EQ(sgtmp.rowCount(), rows + 1);
    EXPECT_EQ(sgtmp.cell(0, rows), last);
    EXPECT_EQ(sg.cell(0, rows), last);
}

TEST_F(CatalogFileTest, CancelWhileTheFileIsReadKeepsTheCatalogThatWasOpen)
{
    // The progress window's Cancel (asked while the file is read) brings the catalog that was open
    // back whole, its name and saved state kept, without a message.
    const int rows = 2 * StringGrid::RowsPerPiece + 10;
    testsupport::GtestDialogs dialogs;
    const QString a = longCatalogFile(QStringLiteral("a.qv"), u'a', rows);
    ASSERT_TRUE(doc.load(a));
    {
        const CellsChangeLock lock;
        sg.setCell(ColRating, 2, QStringLiteral("\r\n4"));
    }
    doc.backupGrid();
    doc.showRatingImages();
    CatalogSaved = false;
    const QString b = longCatalogFile(QStringLiteral("b.qv"), u'b', rows);
    GridTextFile::setEventInterval(0);
    int asked = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (sg.cell(0, 1) == QStringLiteral("b1")) {
            ++asked;
            InputHold::requestCancel();
        }
    });
    timer.start(0);
    EXPECT_FALSE(doc.load(b));
    timer.stop();
    GridTextFile::setEventInterval(50);
    EXPECT_GT(asked, 0);
    EXPECT_EQ(CatalogFileName, a);
    EXPECT_FALSE(CatalogSaved);
    ASSERT_EQ(sg.rowCount(), rows + 1);
    EXPECT_EQ(sg.cell(0, 1), QStringLiteral("a1"));
    EXPECT_EQ(sg.cell(0, rows), QStringLiteral("a%1").arg(rows));
    EXPECT_EQ(sgtmp.cell(0, rows), QStringLiteral("a%1").arg(rows));
    EXPECT_EQ(sg.cellImage(ColRating, 2), 3); // its stars shown again
    // Without Cancel the same file opens.
    ASSERT_TRUE(doc.load(b));
    EXPECT_EQ(sg.cell(0, rows), QStringLiteral("b%1").arg(rows));
}

TEST_F(CatalogFileTest, ALongerCatalogOpenedOverAnotherGrowsNoGridAroundTheRowsItHeld)
{
    // A catalog of a few pieces of rows opened over a shorter one: the rows held are given up (freed
    // aside) rather than moved all at once into a longer row list by the reading, and the grid read
    // starts again from its first rows; the full copy holds the catalog that was open whole while
    // the new one is read (it grows a few rows a step once the new one's copy is made).
    const int shorter = 2 * StringGrid::RowsPerPiece + 10, longer = 3 * StringGrid::RowsPerPiece + 10;
    testsupport::GtestDialogs dialogs;
    ASSERT_TRUE(doc.load(longCatalogFile(QStringLiteral("a.qv"), u'a', shorter)));
    const QString b = longCatalogFile(QStringLiteral("b.qv"), u'b', longer);
    const QString oldLast = QStringLiteral("a%1").arg(shorter);
    GridTextFile::setEventInterval(0);
    int readFromTheStart = 0, copyKeptWhileRead = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const bool reading = sg.rowCount() < shorter + 1;
        readFromTheStart += reading;
        copyKeptWhileRead += reading && sgtmp.rowCount() == shorter + 1 && sgtmp.cell(0, 1) == QStringLiteral("a1")
                             && sgtmp.cell(0, shorter) == oldLast;
    });
    timer.start(0);
    ASSERT_TRUE(doc.load(b));
    timer.stop();
    GridTextFile::setEventInterval(50);
    WaitForFreedAside();
    EXPECT_GE(readFromTheStart, 1);
    EXPECT_EQ(copyKeptWhileRead, readFromTheStart);
    ASSERT_EQ(sgtmp.rowCount(), longer + 1);
    ASSERT_EQ(sg.rowCount(), longer + 1);
    for (int r = 1; r <= longer; r += 997)
        EXPECT_EQ(sgtmp.cell(0, r), QStringLiteral("b%1").arg(r)) << r;
    EXPECT_EQ(sgtmp.cell(0, longer), QStringLiteral("b%1").arg(longer));
    EXPECT_EQ(sg.cell(0, longer), QStringLiteral("b%1").arg(longer));
    EXPECT_EQ(sg.cell(ColArtist, 0), sgtmp.cell(ColArtist, 0));
}

TEST_F(CatalogFileTest, WindowsFoldersGetForwardSlashes)
{
    QString text = catalogText(25, 1);
    text.replace(QStringLiteral("21,1,21.1"), QStringLiteral("21,1,C:\\Music\\Rock\\"));
    text.replace(QStringLiteral("23,0,H23"), QStringLiteral("23,0,C:\\Music\\"));
    text.replace(QStringLiteral("20,1,20.1"), QStringLiteral("20,1,a\\b.mp3"));
    const QString f = path(QStringLiteral("win.qv"));
    writeAll(f, utf16(text));
    testsupport::GtestDialogs dialogs;
    ASSERT_TRUE(doc.load(f));
    EXPECT_EQ(sg.cell(ColFilePath, 1), "C:/Music/Rock/");
    EXPECT_EQ(sg.cell(ColFileDate, 0), "C:/Music/");
    EXPECT_EQ(sg.cell(ColFileName, 1), "a\\b.mp3");
    EXPECT_EQ(sgtmp.cell(ColFilePath, 1), "C:/Music/Rock/");
}

TEST_F(CatalogFileTest, VersionCheckAfterTheStartUpRead)
{
    const QString f = path(QStringLiteral("start.qv"));
    writeAll(f, utf16(catalogText(24, 2)));
    ASSERT_TRUE(ReadCatalogGrid(sg, f));
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Save it now?"), Dialogs::No);
    doc.checkVersion(f);
    EXPECT_EQ(sg.totalColCount(), 25);
    EXPECT_EQ(sg.cell(ColRating, 0), "Rating");
    EXPECT_TRUE(sg.isHiddenColumn(ColFileDate));
    EXPECT_EQ(sgtmp.rowCount(), 3);
    EXPECT_EQ(status[StatusPanelItems], "Items in database: 2");

    // A file that is no catalog is not read at all.
    const QString text = path(QStringLiteral("notes.qv"));
    writeAll(text, "just some notes\n");
    QString error;
    EXPECT_FALSE(ReadCatalogGrid(sg, text, &error));
    EXPECT_EQ(error, "Unknown catalog format");
    EXPECT_EQ(sg.rowCount(), 3);
}

TEST_F(CatalogFileTest, SaveAsAddsTheCatalogExtensionAndAsksBeforeReplacing)
{
    makeCatalog();
    const QString bare = path(QStringLiteral("mine"));
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectFiles({bare});
        ASSERT_TRUE(doc.saveAs());
        EXPECT_EQ(CatalogFileName, bare + QStringLiteral(".qv"));
    }
    CatalogSaved = false;
    CatalogFileName.clear();
    const QByteArray before = readAll(bare + QStringLiteral(".qv"));
    writeAll(bare + QStringLiteral(".qv"), "keep");
    testsupport::GtestDialogs dialogs;
    dialogs.expectFiles({bare});
    dialogs.expectMessage(QStringLiteral("already exists"), Dialogs::No);
    EXPECT_FALSE(doc.saveAs());
    EXPECT_EQ(readAll(bare + QStringLiteral(".qv")), QByteArray("keep"));
    EXPECT_FALSE(CatalogSaved);
    EXPECT_FALSE(before.isEmpty());
}

TEST_F(CatalogFileTest, AFailedSaveInTheQuestionKeepsTheCatalog)
{
    makeCatalog();
    CatalogFileName = path(QStringLiteral("gone/folder/c.qv"));
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Save changes to catalog"), Dialogs::Yes);
    dialogs.expectMessage(QStringLiteral("Cannot save the catalog"), Dialogs::Ok);
    EXPECT_FALSE(doc.querySave());
    EXPECT_FALSE(CatalogSaved);
}

// A catalog file cut short (a copy broken off, a full disk) never opens as a whole, saved catalog:
// its whole items open unnamed and modified with a message, or it is refused and the open
// catalog stays.
TEST_F(CatalogFileTest, ACatalogCutShortIsNeverTakenForTheWholeFile)
{
    // A catalog of 20 items saved by the program; row 10 holds a character outside the basic plane
    // (two UTF-16 units) and one of two bytes.
    CellsChangeLocked = true;
    sg.setRowCount(21);
    for (int r = 1; r <= 20; ++r) {
        sg.setCell(ColArtist, r, r == 10 ? QStringLiteral("Clef \U0001D11E Äb") : QStringLiteral("Artist %1").arg(r));
        sg.setCell(ColFileName, r, QStringLiteral("%1.mp3").arg(r));
        sg.setCell(ColFilePath, r, QStringLiteral("/m/"));
    }
    CellsChangeLocked = false;
    doc.backupGrid();
    const QString whole = path(QStringLiteral("whole.qv"));
    {
        testsupport::GtestDialogs dialogs;
        ASSERT_TRUE(doc.saveUnder(whole));
    }
    const QByteArray bytes = readAll(whole);
    ASSERT_TRUE(bytes.endsWith(QByteArray("\r\0\n\0", 4)));
    const QString text = decodeUtf16(bytes);
    // Byte offsets in the file of a place in its text.
    const auto at = [](qsizetype textIndex) { return 2 + 2 * textIndex; };
    const qsizetype row10 = text.indexOf(QStringLiteral("\r\n0,10,")) + 2;
    const qsizetype clef = text.indexOf(QChar(0xD834));
    const qsizetype row11 = text.indexOf(QStringLiteral("\r\n0,11,")) + 2;
    const qsizetype headerRow = text.indexOf(QStringLiteral("\r\n0,0,")) + 2;
    const qsizetype row1 = text.indexOf(QStringLiteral("\r\n0,1,")) + 2;
    const qsizetype lastLineRow = text.indexOf(u',', text.lastIndexOf(QStringLiteral("\r\n"), -3)) + 1;
    ASSERT_GT(row10, 2);
    ASSERT_GT(clef, row10);

    // The last item a file cut short names may lack cells: only the items before it are whole.
    struct Case {
        const char *what;
        qsizetype bytes;
        int wholeItems; // 0: refused
    } cases[] = {
        {"mid-row, inside the row's last cell", at(row11) - 6, 9},
        {"mid-row, before the row number", at(row10 + 2), 8},
        {"within a character", at(clef) + 1, 8},
        {"between the two halves of a character", at(clef + 1), 8},
        {"between two rows, at a line end", at(row11), 9},
        {"within the last row, inside its row number", at(lastLineRow + 1), 19},
        // The reader refuses a first line that asks for more than such a small file holds.
        {"right after the first line", at(text.indexOf(QStringLiteral("\r\n")) + 2), 0},
        {"within the width lines", at(headerRow) - 7, 0},
        {"right after the header row", at(row1), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString cut = path(QStringLiteral("cut.qv"));
        writeAll(cut, bytes.left(c.bytes));
        // The open catalog: named, saved, one item.
        makeCatalog();
        const QString named = path(QStringLiteral("named.qv"));
        CatalogFileName = named;
        CatalogSaved = true;
        const QStringList before = sg.rowCells(1, CatalogColumnCount);

        testsupport::GtestDialogs dialogs;
        if (c.wholeItems == 0) {
            const bool firstLineOnly = c.bytes == at(text.indexOf(QStringLiteral("\r\n")) + 2);
            dialogs.expectMessage(QStringLiteral("Cannot open the catalog \"%1\": %2")
                                      .arg(cut, firstLineOnly ? QStringLiteral("The file is damaged or no grid file")
                                                              : QStringLiteral("the file is cut short and holds no "
                                                                               "whole item (it should hold 20)")),
                                  Dialogs::Ok);
            EXPECT_FALSE(doc.load(cut));
            EXPECT_EQ(CatalogFileName, named);
            EXPECT_TRUE(CatalogSaved);
            EXPECT_EQ(sg.rowCells(1, CatalogColumnCount), before);
            EXPECT_EQ(sgtmp.rowCells(1, CatalogColumnCount), before);
        } else {
            dialogs.expectMessage(QStringLiteral("The catalog file \"%1\" is cut short: it should hold 20 items, but "
                                                 "only the first %2 are whole.")
                                      .arg(cut)
                                      .arg(c.wholeItems),
                                  Dialogs::Ok);
            EXPECT_TRUE(doc.load(cut));
            EXPECT_EQ(CatalogFileName, QString());
            EXPECT_EQ(status[StatusPanelName], QString());
            EXPECT_FALSE(CatalogSaved);
            EXPECT_TRUE(CatalogHoldsPartOfFile());
            EXPECT_EQ(sg.rowCount(), c.wholeItems + 1);
            EXPECT_EQ(status[StatusPanelItems], QStringLiteral("Items in database: %1").arg(c.wholeItems));
            EXPECT_EQ(sg.cell(ColArtist, 0), CatalogColumnCaption(ColArtist));
            EXPECT_EQ(sg.cell(ColArtist, 8), "Artist 8");
            EXPECT_EQ(sg.cell(ColFileName, c.wholeItems), QStringLiteral("%1.mp3").arg(c.wholeItems));
            EXPECT_EQ(sgtmp.rowCount(), c.wholeItems + 1);
            // Save asks for a name; the file cut short is never written over unasked.
            dialogs.expectFiles({});
            EXPECT_FALSE(doc.save());
        }
        EXPECT_EQ(readAll(cut), bytes.left(c.bytes));
    }

    // The whole file opens as before, named and saved.
    testsupport::GtestDialogs dialogs;
    ASSERT_TRUE(doc.load(whole));
    EXPECT_EQ(CatalogFileName, whole);
    EXPECT_TRUE(CatalogSaved);
    EXPECT_FALSE(CatalogHoldsPartOfFile());
    EXPECT_EQ(sg.rowCount(), 21);
    EXPECT_EQ(sg.cell(ColArtist, 10), QStringLiteral("Clef \U0001D11E Äb"));
}

// Files of older versions cut short: 8-bit text, 24 columns. The columns are brought to 25 without
// the offer to save (which would write over the file); an empty catalog's blank row is no cut.
TEST_F(CatalogFileTest, AnOlderCatalogCutShortIsUpgradedWithoutTheOfferToSave)
{
    QByteArray bytes = catalogText(24, 6).toLatin1();
    bytes.replace("0.3\r\n", "0.3 \xE9\r\n");
    const QString f = path(QStringLiteral("old.qv"));
    const QByteArray cut = bytes.left(bytes.indexOf("5,5,5.5"));
    writeAll(f, cut);
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("it should hold 6 items, but only the first 4 are whole"), Dialogs::Ok);
    ASSERT_TRUE(doc.load(f));
    EXPECT_EQ(sg.totalColCount(), 25);
    EXPECT_EQ(sg.rowCount(), 5);
    EXPECT_EQ(sg.cell(ColArtist, 3), QStringLiteral("0.3 é"));
    EXPECT_EQ(sg.cell(ColRating, 0), "Rating");
    EXPECT_EQ(readAll(f), cut);
    EXPECT_FALSE(CatalogSaved);

    // The start-up read: the same message, an unnamed and modified catalog.
    CatalogDocument::InitCatalogGrid(sg);
    CatalogFileShortfall shortfall;
    ASSERT_TRUE(ReadCatalogGrid(sg, f, nullptr, &shortfall));
    EXPECT_TRUE(shortfall.cut);
    EXPECT_EQ(shortfall.declaredItems, 6);
    EXPECT_EQ(shortfall.wholeItems, 4);
    CatalogFileName = f;
    CatalogSaved = true;
    dialogs.expectMessage(QStringLiteral("only the first 4 are whole"), Dialogs::Ok);
    CheckCutCatalogVersion(doc, f, shortfall);
    EXPECT_EQ(CatalogFileName, QString());
    EXPECT_FALSE(CatalogSaved);
    EXPECT_TRUE(CatalogHoldsPartOfFile());
    EXPECT_EQ(sg.totalColCount(), 25);
    EXPECT_EQ(readAll(f), cut);

    // Whole files read as whole: an empty catalog, an 8-bit one.
    const QString empty = path(QStringLiteral("empty.qv"));
    CatalogDocument::InitCatalogGrid(sg);
    ASSERT_TRUE(doc.saveUnder(empty));
    const QString eight = path(QStringLiteral("eight.qv"));
    writeAll(eight, catalogText(25, 3).toLatin1());
    for (const QString &file : {empty, eight}) {
        CatalogFileShortfall none;
        ASSERT_TRUE(ReadCatalogGrid(sg, file, nullptr, &none)) << file.toStdString();
        EXPECT_FALSE(none.cut) << file.toStdString();
    }
}

namespace {

// Cell (c, r) of a catalog read from catalogText(fileColumns, items, ...) and brought to 25 columns.
QString expectedCell(int fileColumns, int items, int c, int r)
{
    if (r > items)
        return QString();
    int fileColumn = c;
    if (fileColumns == 24 && c == ColRating)
        return r == 0 ? QStringLiteral("Rating") : QString();
    if (fileColumns == 24 && c > ColRating)
        fileColumn = c - 1;
    if (fileColumn >= fileColumns)
        return QString();
    return r == 0 ? QStringLiteral("H%1").arg(fileColumn) : QStringLiteral("%1.%2").arg(fileColumn).arg(r);
}

} // namespace

// Width lines come before every cell and say nothing about the end of the file: a catalog written
// by another tool with some or none of them opens whole and named, its rows as with width lines and
// its other columns at the grid's width; an older layout is upgraded with the offer to save.
TEST_F(CatalogFileTest, ACatalogWithoutWidthLinesOpensAsTheWholeFile)
{
    const auto withLineEnds = [](QString text, const char *end) {
        return text.replace(QStringLiteral("\r\n"), QLatin1String(end));
    };
    QString someWidths = catalogText(25, 2, 10);
    someWidths.replace(QStringLiteral("cw 3,64"), QStringLiteral("cw 3,90"));
    QString blankRow = catalogText(25, 0, 0);
    blankRow.replace(QStringLiteral("25,1\r\n"), QStringLiteral("25,2\r\n"));
    struct Case {
        const char *what;
        QByteArray bytes;
        int fileColumns;
        int rows;                // of the grid, header row included
        int items;               // in the status bar
        Dialogs::Button upgrade; // the answer to the offer to save the upgraded file, if it comes
        int width3;              // of column 3
    } cases[] = {
        {"two items, UTF-16", utf16(catalogText(25, 2, 0)), 25, 3, 2, Dialogs::NoButton, 64},
        {"one item, UTF-16", utf16(catalogText(25, 1, 0)), 25, 2, 1, Dialogs::NoButton, 64},
        {"three items, UTF-8 with its mark, LF line ends",
         QByteArray("\xEF\xBB\xBF") + withLineEnds(catalogText(25, 3, 0), "\n").toUtf8(), 25, 4, 3, Dialogs::NoButton,
         64},
        {"two items, UTF-8 without a mark, CR line ends", withLineEnds(catalogText(25, 2, 0), "\r").toUtf8(), 25, 3, 2,
         Dialogs::NoButton, 64},
        {"one item, 8-bit", catalogText(25, 1, 0).toLatin1(), 25, 2, 1, Dialogs::NoButton, 64},
        {"width lines of the first ten columns", utf16(someWidths), 25, 3, 2, Dialogs::NoButton, 90},
        {"no item, the empty catalog's blank row", utf16(blankRow), 25, 2, 0, Dialogs::NoButton, 64},
        {"no item, the header row alone", utf16(catalogText(25, 0, 0)), 25, 1, 0, Dialogs::NoButton, 64},
        {"older version, one item, 8-bit", catalogText(24, 1, 0).toLatin1(), 24, 2, 1, Dialogs::Yes, 64},
        {"older version, two items, UTF-16", utf16(catalogText(24, 2, 0)), 24, 3, 2, Dialogs::No, 64},
    };
    const QString f = path(QStringLiteral("tool.qv"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(f, c.bytes);
        // The start-up read takes the file whole too.
        {
            StringGrid read;
            read.setMultilineCells(true);
            CatalogFileShortfall shortfall;
            QString error;
            ASSERT_TRUE(ReadCatalogGrid(read, f, &error, &shortfall)) << error.toStdString();
            EXPECT_FALSE(shortfall.cut);
            EXPECT_EQ(read.rowCount(), c.rows);
        }
        CatalogDocument::InitCatalogGrid(sg);
        for (int p = 0; p < sg.colCount(); ++p)
            sg.setColWidth(p, StringGrid::DefaultColWidth);
        CatalogSaved = true;
        RecentFiles.clear();
        {
            testsupport::GtestDialogs dialogs;
            dialogs.expectFiles({f});
            if (c.upgrade != Dialogs::NoButton)
                dialogs.expectMessage(QStringLiteral("Catalog updated to new version. Save it now?"), c.upgrade);
            doc.open();
        }
        EXPECT_EQ(CatalogFileName, f);
        EXPECT_EQ(status[StatusPanelName], f);
        EXPECT_TRUE(CatalogSaved);
        EXPECT_FALSE(CatalogHoldsPartOfFile());
        EXPECT_EQ(RecentFiles, QStringList {f});
        EXPECT_EQ(status[StatusPanelItems], QStringLiteral("Items in database: %1").arg(c.items));
        ASSERT_EQ(sg.rowCount(), c.rows);
        ASSERT_EQ(sg.totalColCount(), CatalogColumnCount);
        for (int r = 0; r < c.rows; ++r)
            for (int col = 0; col < CatalogColumnCount; ++col)
                EXPECT_EQ(sg.cell(col, r), expectedCell(c.fileColumns, c.items, col, r)) << col << "," << r;
        EXPECT_EQ(sgtmp.rowCells(c.rows - 1, CatalogColumnCount), sg.rowCells(c.rows - 1, CatalogColumnCount));
        for (int col = 0; col < ColFileDate; ++col)
            EXPECT_EQ(sg.colWidth(sg.positionOfColumn(col)), col == 3 ? c.width3 : StringGrid::DefaultColWidth) << col;
        if (c.upgrade == Dialogs::Yes) {
            const QString saved = decodeUtf16(readAll(f));
            EXPECT_TRUE(saved.startsWith(QStringLiteral("25,%1\r\ncw 0,64\r\n").arg(c.rows)));
            EXPECT_TRUE(saved.contains(QStringLiteral("\r\n16,0,Rating\r\n")));
        } else {
            EXPECT_EQ(readAll(f), c.bytes);
        }
    }
}

// A catalog whose last line has no line break (as a script writes it) is whole when that line is a
// whole cell line: it opens named and saved with every item, by Open and by the start-up read. A
// text that ends inside the last line's column or row, or inside a character, is still cut.
TEST_F(CatalogFileTest, ACatalogWithoutItsLastLineBreakOpensWhole)
{
    // Catalogs saved by the program, of three items and of one; the last cell ends in a character
    // outside the basic plane.
    const auto saved = [&](int items, const QString &name) {
        CellsChangeLocked = true;
        sg.setRowCount(items + 1);
        for (int r = 1; r <= items; ++r) {
            sg.setCell(ColArtist, r, QStringLiteral("Artist %1").arg(r));
            sg.setCell(ColFileName, r, QStringLiteral("%1.mp3").arg(r));
            sg.setCell(ColFilePath, r, QStringLiteral("/m/\U0001D11E"));
        }
        CellsChangeLocked = false;
        doc.backupGrid();
        testsupport::GtestDialogs dialogs;
        EXPECT_TRUE(doc.saveUnder(path(name)));
        return decodeUtf16(readAll(path(name)));
    };
    const QString three = saved(3, QStringLiteral("three.qv"));
    const QString one = saved(1, QStringLiteral("one.qv"));
    ASSERT_TRUE(three.endsWith(QStringLiteral("\U0001D11E\r\n")));
    const auto utf8 = [](const QString &t) { return QByteArray("\xEF\xBB\xBF") + t.toUtf8(); };
    const auto lastLine = [](const QString &t) { return t.lastIndexOf(QStringLiteral("\r\n"), -3) + 2; };
    const auto rowNumber = [&](const QString &t) { return t.indexOf(u',', lastLine(t)) + 1; };
    struct Case {
        const char *what;
        QByteArray bytes;
        int items;     // in the file
        int openItems; // opened: all of them named, fewer unnamed, 0 refused
    } cases[] = {
        {"three items, UTF-16", utf16(three.chopped(2)), 3, 3},
        {"one item, UTF-16", utf16(one.chopped(2)), 1, 1},
        {"three items, UTF-8", utf8(three.chopped(2)), 3, 3},
        {"one item, UTF-8", utf8(one.chopped(2)), 1, 1},
        {"one item, UTF-8 without a mark, LF line ends",
         QString(one).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).chopped(1).toUtf8(), 1, 1},
        {"cut inside the last line's row number", utf16(three.left(rowNumber(three) + 1)), 3, 2},
        {"cut after the last line's row", utf16(three.left(rowNumber(three) + 2)), 3, 2},
        {"cut inside the last line's column", utf16(one.left(lastLine(one) + 1)), 1, 0},
        {"cut between the halves of the last character, UTF-16", utf16(three.chopped(3)), 3, 2},
        {"cut inside the last character, UTF-8", utf8(three.chopped(2)).chopped(1), 3, 2},
        {"one item, cut inside the last character", utf16(one.chopped(3)), 1, 0},
    };
    const QString f = path(QStringLiteral("script.qv"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(f, c.bytes);
        {
            StringGrid read;
            CatalogFileShortfall shortfall;
            EXPECT_EQ(ReadCatalogGrid(read, f, nullptr, &shortfall), c.openItems > 0);
            EXPECT_EQ(shortfall.cut, c.openItems < c.items);
        }
        makeCatalog();
        CatalogFileName = path(QStringLiteral("before.qv"));
        CatalogSaved = true;
        RecentFiles.clear();
        testsupport::GtestDialogs dialogs;
        dialogs.expectFiles({f});
        if (c.openItems == 0)
            dialogs.expectMessage(QStringLiteral("holds no whole item (it should hold 1)"), Dialogs::Ok);
        else if (c.openItems < c.items)
            dialogs.expectMessage(QStringLiteral("it should hold %1 items, but only the first %2 are whole")
                                      .arg(c.items)
                                      .arg(c.openItems),
                                  Dialogs::Ok);
        doc.open();
        if (c.openItems == 0) {
            EXPECT_EQ(CatalogFileName, path(QStringLiteral("before.qv")));
            EXPECT_EQ(sg.cell(ColArtist, 1), QStringLiteral("Ärtist"));
        } else if (c.openItems < c.items) {
            EXPECT_EQ(CatalogFileName, QString());
            EXPECT_TRUE(CatalogHoldsPartOfFile());
            EXPECT_EQ(sg.rowCount(), c.openItems + 1);
        } else {
            EXPECT_EQ(CatalogFileName, f);
            EXPECT_TRUE(CatalogSaved);
            EXPECT_FALSE(CatalogHoldsPartOfFile());
            EXPECT_EQ(RecentFiles, QStringList {f});
            EXPECT_EQ(status[StatusPanelItems], QStringLiteral("Items in database: %1").arg(c.items));
            ASSERT_EQ(sg.rowCount(), c.items + 1);
            EXPECT_EQ(sg.cell(ColArtist, c.items), QStringLiteral("Artist %1").arg(c.items));
            EXPECT_EQ(sg.cell(ColFilePath, c.items), QStringLiteral("/m/\U0001D11E"));
        }
        EXPECT_EQ(readAll(f), c.bytes);
    }
}

// Every cut of a catalog file is told, whether it has width lines or not, in every encoding: a cut
// file is refused, or read in part with only rows that are as in the whole file. The cuts that
// cannot be told are within the last row: at a line end (the writer leaves empty cells out, so that
// is a whole file whose last row holds fewer cells), and inside the text of a cell line whose column
// and row are whole (a last line without its line break).
TEST_F(CatalogFileTest, EveryCutOfACatalogFileIsTold)
{
    // Three items saved by the program: a character outside the basic plane, one of two bytes, lyrics
    // with line breaks, and texts that take an exact-text line.
    CellsChangeLocked = true;
    sg.setRowCount(4);
    for (int r = 1; r <= 3; ++r) {
        sg.setCell(ColArtist, r, QStringLiteral("Artist %1").arg(r));
        sg.setCell(ColFileName, r, QStringLiteral("%1.mp3").arg(r));
        sg.setCell(ColFilePath, r, QStringLiteral("/m/"));
    }
    sg.setCell(ColTitle, 2, QStringLiteral("Clef \U0001D11E Äb"));
    sg.setCell(ColLyrics, 2, QStringLiteral("one\r\ntwo"));
    sg.setCell(ColComment, 1, QStringLiteral("lone\nbreak"));
    sg.setCell(ColComment, 3, QStringLiteral("last\nrow"));
    CellsChangeLocked = false;
    doc.backupGrid();
    const QString saved = path(QStringLiteral("saved.qv"));
    {
        testsupport::GtestDialogs dialogs;
        ASSERT_TRUE(doc.saveUnder(saved));
    }
    const QString text = decodeUtf16(readAll(saved));
    QString noWidths = text;
    noWidths.remove(QRegularExpression(QStringLiteral("cw \\d+,\\d+\\r\\n")));
    ASSERT_LT(noWidths.size(), text.size());
    QString older = catalogText(24, 3);
    older.replace(QStringLiteral("0.2\r\n"), QStringLiteral("0.2 \u00E9\r\n"));

    using Encode = std::function<QByteArray(const QString &)>;
    const Encode utf16le = [](const QString &t) { return utf16(t); };
    const Encode utf8Marked = [](const QString &t) { return QByteArray("\xEF\xBB\xBF") + t.toUtf8(); };
    const Encode utf8 = [](const QString &t) { return t.toUtf8(); };
    const Encode latin1 = [](const QString &t) { return t.toLatin1(); };
    const struct Variant {
        const char *what;
        QString text;
        Encode encode;
    } variants[] = {
        {"saved, UTF-16", text, utf16le},
        {"saved, UTF-8", text, utf8Marked},
        {"older version, 8-bit", older, latin1},
        {"no width lines, UTF-16", noWidths, utf16le},
        {"no width lines, UTF-8 without a mark, LF line ends",
         QString(noWidths).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), utf8},
    };
    static const QRegularExpression lastRowLine(QStringLiteral("^\\d+,3,"));
    const QString cut = path(QStringLiteral("cut.qv"));
    for (const Variant &v : variants) {
        SCOPED_TRACE(v.what);
        const QByteArray bytes = v.encode(v.text);
        writeAll(cut, bytes);
        StringGrid whole;
        whole.setMultilineCells(true);
        CatalogFileShortfall none;
        ASSERT_TRUE(ReadCatalogGrid(whole, cut, nullptr, &none));
        ASSERT_FALSE(none.cut);
        ASSERT_EQ(whole.rowCount(), 4);
        const int columns = whole.colCount();

        // Byte counts that end the text just past a line break, and the first that ends a line of the
        // last row.
        QSet<qsizetype> lineEnds;
        qsizetype lastRowFrom = -1;
        qsizetype lineStart = 0;
        for (qsizetype i = 0; i < v.text.size(); ++i) {
            if (v.text[i] != u'\r' && v.text[i] != u'\n')
                continue;
            const qsizetype end = v.encode(v.text.left(i + 1)).size();
            lineEnds.insert(end);
            if (lastRowFrom < 0 && lastRowLine.match(v.text.mid(lineStart, i - lineStart)).hasMatch())
                lastRowFrom = end;
            lineStart = i + 1;
        }
        ASSERT_GT(lastRowFrom, 0);
        // Byte counts that end the text inside the text of a line of the last row: after a whole
        // character, past the line's column and row (or the start of an exact-text line, which
        // follows a cell line of the same row).
        static const QRegularExpression lastRowCell(QStringLiteral("^\\d+,3,.")), exactLine(QStringLiteral("^-1,-1,."));
        QSet<qsizetype> insideLastRowText;
        lineStart = 0;
        for (qsizetype k = 1; k <= v.text.size(); ++k) {
            const QChar last = v.text[k - 1];
            if (last == u'\r' || last == u'\n') {
                lineStart = k;
                continue;
            }
            const QString line = v.text.mid(lineStart, k - lineStart);
            if (!last.isHighSurrogate()
                && (lastRowCell.match(line).hasMatch()
                    || (exactLine.match(line).hasMatch() && v.encode(v.text.left(lineStart)).size() >= lastRowFrom)))
                insideLastRowText.insert(v.encode(v.text.left(k)).size());
        }
        ASSERT_FALSE(insideLastRowText.isEmpty());

        QList<qsizetype> wrong;
        int told = 0;
        for (qsizetype n = 0; n < bytes.size(); ++n) {
            QFile::remove(cut); // a new file each time: the file system flushes a file cut to 0 bytes on close
            writeAll(cut, bytes.left(n));
            StringGrid g;
            g.setMultilineCells(true);
            CatalogFileShortfall shortfall;
            QString error;
            const bool read = ReadCatalogGrid(g, cut, &error, &shortfall);
            const auto rowsAsInTheWhole = [&](int lastRow) {
                for (int r = 0; r <= lastRow; ++r)
                    if (g.rowCells(r, columns) != whole.rowCells(r, columns))
                        return false;
                return true;
            };
            bool right;
            if ((lineEnds.contains(n) && n >= lastRowFrom) || insideLastRowText.contains(n)) {
                right = read && !shortfall.cut && g.rowCount() == 4 && rowsAsInTheWhole(2);
            } else {
                ++told;
                right = read ? shortfall.cut && shortfall.declaredItems == 3 && shortfall.wholeItems >= 1
                                   && g.rowCount() == shortfall.wholeItems + 1 && rowsAsInTheWhole(shortfall.wholeItems)
                             : !error.isEmpty();
            }
            if (!right)
                wrong.append(n);
        }
        EXPECT_EQ(wrong, QList<qsizetype>()) << "of " << bytes.size() << " bytes";
        EXPECT_GT(told, bytes.size() / 2);
    }
}

// File > Open of a catalog there is not memory enough for (2,000 titles of 24,000 characters, some 92
// MiB of text, three times the room), in a child process whose address space is bounded a little
// above what it holds: the message, the open catalog as it was (its rows, full copy, name and saved
// state); a smaller catalog opens after it.
TEST_F(CatalogFileTest, OpenWithoutMemoryEnoughIsToldAndKeepsTheOpenCatalog)
{
    if (!testsupport::inBoundedChild()) {
        StringGrid large;
        CatalogDocument::InitCatalogGrid(large);
        testsupport::fillLongTitles(large, 2000, 24000);
        ASSERT_TRUE(WriteCatalogGrid(large, path(QStringLiteral("large.qv"))));
        longCatalogFile(QStringLiteral("small.qv"), u'S', 2);
        return testsupport::runTestInBoundedChild(dir.path());
    }
    const QDir folder(testsupport::boundedChildFolder());
    makeCatalog();
    CatalogFileName = QStringLiteral("/m/old.qv");
    CatalogSaved = true;
    testsupport::boundAddressSpace(testsupport::BoundedRoom);
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("There is not enough memory to open the catalog"), Dialogs::Ok);
        doc.openRecent(folder.filePath(QStringLiteral("large.qv")));
    }
    ASSERT_EQ(sg.rowCount(), 3);
    ASSERT_EQ(sgtmp.rowCount(), 3);
    EXPECT_EQ(sg.cell(ColArtist, 1), QStringLiteral("Ärtist"));
    EXPECT_EQ(sg.cell(ColFileName, 2), QStringLiteral("b.mp3"));
    EXPECT_EQ(sgtmp.cell(ColLyrics, 1), QStringLiteral("one\r\ntwo"));
    EXPECT_TRUE(sg.isHiddenColumn(ColFileDate));
    EXPECT_EQ(CatalogFileName, QStringLiteral("/m/old.qv"));
    EXPECT_TRUE(CatalogSaved);
    EXPECT_TRUE(RecentFiles.isEmpty());
    doc.openRecent(folder.filePath(QStringLiteral("small.qv")));
    EXPECT_EQ(sg.cell(0, 2), QStringLiteral("S2"));
    EXPECT_EQ(CatalogFileName, folder.filePath(QStringLiteral("small.qv")));
}

// Save of a catalog in a child process whose address space is bounded a little above what it holds:
// one left less memory than its writer's buffers take (a mebibyte) is told, and leaves the file as it
// was and nothing beside it, the catalog unsaved; one whose cell is three times the usual room (48 Mi
// characters) needs no memory in proportion to it (the cell written a piece at a time) and writes
// the file whole.
TEST_F(CatalogFileTest, SaveWithoutMemoryEnoughIsToldAndLeavesTheFile)
{
    if (!testsupport::inBoundedChild()) {
        makeCatalog();
        ASSERT_TRUE(WriteCatalogGrid(sg, path(QStringLiteral("old.qv"))));
        return testsupport::runTestInBoundedChild(dir.path());
    }
    const QString folder = testsupport::boundedChildFolder();
    const QString file = QDir(folder).filePath(QStringLiteral("old.qv"));
    const auto before = testsupport::folderContents(folder);
    makeCatalog();
    sg.setRowCount(4);
    constexpr qsizetype chars = qsizetype(48) << 20;
    testsupport::fillCellInPlace(sg, ColFileSize, 3, chars);
    doc.backupGrid();
    CatalogFileName = file;
    CatalogSaved = false;
    testsupport::boundAddressSpace(qint64(1) << 20);
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("There is not enough memory to save the catalog"), Dialogs::Ok);
        EXPECT_FALSE(doc.save());
    }
    EXPECT_EQ(testsupport::folderContents(folder), before);
    EXPECT_FALSE(CatalogSaved);
    EXPECT_EQ(sg.cellView(ColFileSize, 3).size(), chars);
    testsupport::boundAddressSpace(testsupport::BoundedRoom);
    EXPECT_TRUE(doc.save());
    EXPECT_TRUE(CatalogSaved);
    // The file holds the cell (its line, in UTF-16, is longer than it) after the others.
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_GT(saved.size(), 2 * chars);
    saved.seek(saved.size() - 4);
    EXPECT_EQ(saved.read(4), QByteArray("\r\0\n\0", 4));
}
