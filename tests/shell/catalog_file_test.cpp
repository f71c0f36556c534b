#include "document/catalog_document.h"

#include "platform/fileops.h"
#include "formats/grid_text_file.h"
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "formats/catalog_file.h"
#include "document/catalog_hooks.h"
#include "document/catalog_state.h"
#include "document/recent_catalogs.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTimer>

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

// A catalog file text with the given column count and data rows (cell c of row r is "c.r").
QString catalogText(int columns, int rows)
{
    QString text = QStringLiteral("%1,%2\r\n").arg(columns).arg(rows + 1);
    for (int c = 0; c < columns; ++c)
        text += QStringLiteral("cw %1,64\r\n").arg(c);
    for (int c = 0; c < columns; ++c)
        text += QStringLiteral("%1,0,H%1\r\n").arg(c);
    for (int r = 1; r <= rows; ++r)
        for (int c = 0; c < columns; ++c)
            text += QStringLiteral("%1,%2,%1.%2\r\n").arg(c).arg(r);
    return text;
}

class CatalogFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        catalogHooks() = CatalogHooks();
        catalogHooks().statusText = [this](int panel, const QString &text) { status[panel] = text; };
        catalogHooks().options = [this] { return options; };
        CatalogSaved = true;
        FilterActive = false;
        CellsChangeLocked = false;
        CatalogFileName.clear();
        RecentFiles.clear();
        CatalogDocument::InitCatalogGrid(sg);
        doc.backupGrid();
    }
    void TearDown() override
    {
        catalogHooks() = CatalogHooks();
        CatalogFileName.clear();
        RecentFiles.clear();
        FilterActive = false;
        CatalogSaved = true;
    }

    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }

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

    QTemporaryDir dir;
    StringGrid sg, sgtmp;
    CatalogDocument doc {sg, sgtmp};
    CatalogOptions options;
    QMap<int, QString> status;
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
    // Show a group of one row (row 2 of the full copy).
    CellsChangeLocked = true;
    sg.setRowCount(2);
    sg.setRowCells(1, sgtmp.rowCells(2, CatalogColumnCount));
    sg.setCell(ColRowMap, 1, QStringLiteral("2"));
    CellsChangeLocked = false;
    FilterActive = true;
    CatalogSaved = false;
    const QString grouped = path(QStringLiteral("grouped.qv"));
    testsupport::GtestDialogs dialogs;
    ASSERT_TRUE(doc.saveUnder(grouped));
    EXPECT_EQ(readAll(grouped), readAll(whole));
    EXPECT_EQ(sg.rowCount(), 2);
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
