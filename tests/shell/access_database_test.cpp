// Reading Access tables through unixODBC and the mdbtools driver: the sample database's table list,
// a chosen table's fields and records, nulls, binary and date values, quoting of table names, files
// refused by their content, and the import with its table choice.

#include "platform/string_grid.h"
#include "shell/access_database.h"
#include "shell/access_reader_process.h"
#include "formats/catalog_columns.h"
#include "language/catalog_column_captions.h"
#include "shell/catalog_document.h"
#include "shell/catalog_hooks.h"
#include "shell/catalog_state.h"
#include "shell/import_catalog_file.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The sample database copied into a temporary folder, under the given name.
QString copyOfSample(const QTemporaryDir &dir, const QString &name = QStringLiteral("nwind.mdb"))
{
    const QString path = dir.filePath(name);
    // QFile::copy does not overwrite, so a file left under this name would make the copy fail.
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(testsupport::sourcePath(QStringLiteral("tests/fixtures/access/nwind.mdb")), path));
    // The copy takes over the permissions of its source, so a read-only fixture would otherwise
    // give a read-only copy.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// In alphabetical order, which matters because the tests compare whole lists.
const QStringList SampleTables {QStringLiteral("Categories"), QStringLiteral("Customers"),
                                QStringLiteral("Employees"),  QStringLiteral("Order Details"),
                                QStringLiteral("Orders"),     QStringLiteral("Products"),
                                QStringLiteral("Shippers"),   QStringLiteral("Suppliers")};

} // namespace

TEST(AccessDatabase, SignatureDecidesWhatIsOpened)
{
    QTemporaryDir dir;
    const QString sample = copyOfSample(dir);
    const QString script = dir.filePath(QStringLiteral("script.sql"));
    testsupport::writeAll(script, "SELECT * FROM Orders;\nDROP TABLE Orders;\n");
    const QString empty = dir.filePath(QStringLiteral("empty.mdb"));
    testsupport::writeAll(empty, "");
    // Only the first 2048 bytes are kept, and 15 characters from offset 4 are swapped for another
    // 15, so nothing after them moves. Being accepted therefore cannot depend on a complete
    // database.
    QByteArray header = testsupport::readAll(sample).left(2048);
    const QString ace = dir.filePath(QStringLiteral("new.accdb"));
    testsupport::writeAll(ace, header.replace(4, 15, "Standard ACE DB"));

    const struct {
        QString path;
        bool access;
    } cases[] = {
        {sample, true}, {ace, true},         {script, false},
        {empty, false}, {dir.path(), false}, {dir.filePath(QStringLiteral("missing.mdb")), false},
    };
    // The script, the empty file, the folder and the missing path must all give a plain false. The
    // empty file shows that the mdb extension alone is not enough.
    for (const auto &c : cases)
        EXPECT_EQ(IsAccessDatabase(c.path), c.access) << c.path.toStdString();

    AccessDatabase db;
    const FileResult refused = db.open(script);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.error, QStringLiteral("Unsupported file format"));
}

TEST(AccessDatabase, TableNamesAreQuotedOrRefused)
{
    // Brackets are the first choice; a name containing a closing bracket goes into double quotes
    // instead. With both characters in it, as in a]"b, neither quoting can hold the name and the
    // query is empty. A line break or an empty name also gives an empty query.
    const struct {
        const char *table;
        const char *query;
    } cases[] = {
        {"Orders", "SELECT * FROM [Orders]"},
        {"Order Details", "SELECT * FROM [Order Details]"},
        {"x]; DROP TABLE y; --", "SELECT * FROM \"x]; DROP TABLE y; --\""},
        {"a\"b", "SELECT * FROM [a\"b]"},
        {"a]\"b", ""},
        {"line\nbreak", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AccessTableQuery(QString::fromUtf8(c.table)), QString::fromUtf8(c.query)) << c.table;
}

TEST(AccessDatabase, SampleTablesFieldsRecordsAndNulls)
{
    ASSERT_FALSE(AccessOdbcDriver().isEmpty()) << "odbc-mdbtools is not installed";
    QTemporaryDir dir;
    // A path with characters that mean something in a connection text reaches the driver unharmed.
    QDir(dir.path()).mkpath(QStringLiteral("a;DBQ={x}"));
    const QString path = copyOfSample(dir, QStringLiteral("a;DBQ={x}/North wind.mdb"));

    AccessDatabase db;
    // The second open is evaluated only when the assertion fails, to fetch the error text.
    ASSERT_TRUE(db.open(path)) << db.open(path).error.toStdString();
    QStringList tables;
    ASSERT_TRUE(db.userTables(tables));
    // No system tables, no queries.
    EXPECT_EQ(tables, SampleTables);

    StringGrid shippers;
    ASSERT_TRUE(db.readTable(QStringLiteral("Shippers"), shippers));
    // Row 0 holds the field names, so three records make four rows. Cells are addressed by column
    // first, then row.
    ASSERT_EQ(shippers.rowCount(), 4);
    ASSERT_GE(shippers.colCount(), 3);
    const char *expected[4][3] = {{"ShipperID", "CompanyName", "Phone"},
                                  {"1", "Speedy Express", "(503) 555-9831"},
                                  {"2", "United Package", "(503) 555-3199"},
                                  {"3", "Federal Shipping", "(503) 555-9931"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(shippers.cell(c, r), QString::fromLatin1(expected[r][c])) << c << "," << r;

    StringGrid employees;
    ASSERT_TRUE(db.readTable(QStringLiteral("Employees"), employees));
    EXPECT_EQ(employees.rowCount(), 10);
    EXPECT_EQ(employees.cell(1, 1), "Davolio");
    EXPECT_EQ(employees.cell(5, 0), "BirthDate");
    // The expected text comes from the program's own formatter, with midnight for a date stored
    // without a time.
    EXPECT_EQ(employees.cell(5, 1), FormatFileDate(QDate(1948, 12, 8), QTime(0, 0)));
    EXPECT_EQ(employees.cell(7, 1), "507 - 20th Ave. E.\r\nApt. 2A");
    EXPECT_EQ(employees.cell(14, 0), "Photo");
    EXPECT_EQ(employees.cell(14, 1), ""); // binary (OLE) value
    EXPECT_EQ(employees.cell(16, 0), "ReportsTo");
    EXPECT_EQ(employees.cell(16, 1), "2");
    EXPECT_EQ(employees.cell(16, 2), "");         // null
    EXPECT_GT(employees.cell(15, 2).size(), 400); // a memo longer than one read

    StringGrid details;
    ASSERT_TRUE(db.readTable(QStringLiteral("Order Details"), details));
    // 2155 records and the caption row.
    EXPECT_EQ(details.rowCount(), 2156);
    EXPECT_EQ(details.cell(2, 1), "14"); // currency 14.0000
    EXPECT_EQ(details.cell(2, 2), "9.8");
    // A single holding 0.15 reads as 0.15.
    bool found = false;
    // Starts below the captions and stops at the first match. The nearest single to 0.15 is about
    // 0.150000006, so a plain widening to double would show extra digits and never match.
    for (int r = 1; r < details.rowCount() && !found; ++r)
        found = details.cell(4, r) == QLatin1String("0.15");
    EXPECT_TRUE(found);

    StringGrid none;
    // Neither a system table nor a query can be read even when asked for by name; the list of user
    // tables leaves out both.
    EXPECT_FALSE(db.readTable(QStringLiteral("MSysObjects"), none));
    EXPECT_FALSE(db.readTable(QStringLiteral("Orders Qry"), none));
}

namespace {

// Gives each import test a small catalog with recognisable contents, so a test can tell whether
// the import replaced it or left it alone.
class AccessImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Hooks and readers are process-wide, so they are reset before the one reader these tests
        // need is installed.
        catalogHooks() = CatalogHooks();
        dataFileReaders() = DataFileReaders();
        dataFileReaders().sql = LoadFromMDBSQL;
        SetAccessReaderProgram(QStringLiteral(QUAVREL_PROGRAM));
        SetAccessReaderLimits(DefaultAccessReaderLimits());
        CellsChangeLocked = false;
        FilterActive = false;
        CatalogDocument::InitCatalogGrid(sg);
        CatalogDocument::InitCatalogGrid(sgtmp);
        // The lock is held only while the test row is written, and is released before the backup
        // is taken.
        CellsChangeLocked = true;
        sg.setRowCount(2);
        sg.setCell(ColArtist, 1, QStringLiteral("old"));
        CellsChangeLocked = false;
        doc.backupGrid();
        // A file name and a set saved flag are the opposite of what a successful import leaves, so
        // either outcome shows.
        CatalogFileName = QStringLiteral("/m/old.qv");
        CatalogSaved = true;
    }
    void TearDown() override
    {
        SetAccessReaderProgram(QString());
        SetAccessReaderLimits(DefaultAccessReaderLimits());
        catalogHooks() = CatalogHooks();
        dataFileReaders() = DataFileReaders();
        CatalogFileName.clear();
    }
    void expectPreviousCatalog()
    {
        EXPECT_EQ(sg.rowCount(), 2);
        EXPECT_EQ(sg.cell(ColArtist, 1), "old");
        EXPECT_EQ(CatalogFileName, "/m/old.qv");
        EXPECT_TRUE(CatalogSaved);
    }

    QTemporaryDir dir;
    // Declared before doc, which is constructed from both grids and destroyed before them.
    StringGrid sg, sgtmp;
    CatalogDocument doc {sg, sgtmp};
};

} // namespace

TEST_F(AccessImportTest, TheChosenTableReplacesTheCatalog)
{
    // The contents are an Access database, but the sql extension is what leads to the reader
    // registered in SetUp.
    const QString path = copyOfSample(dir, QStringLiteral("northwind.sql"));
    testsupport::GtestDialogs dialogs;
    // The answer is queued before the import, which asks for the table while it runs.
    dialogs.expectItem(QStringLiteral("Shippers"));
    ASSERT_TRUE(ImportCatalogFile(doc, path, true));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().item.items, SampleTables);
    EXPECT_EQ(sg.rowCount(), 4);
    EXPECT_EQ(sg.cell(0, 0), "ShipperID");
    EXPECT_EQ(sg.cell(1, 3), "Federal Shipping");
    // Columns the table does not fill keep the catalog's captions.
    EXPECT_EQ(sg.cell(ColYear, 0), CatalogColumnCaption(ColYear));
    // Imported data has no catalog file of its own yet, so it counts as unsaved and the old name
    // is dropped.
    EXPECT_FALSE(CatalogSaved);
    EXPECT_TRUE(CatalogFileName.isEmpty());
}

TEST_F(AccessImportTest, CancelAtTheTableChoiceKeepsTheCatalogSilently)
{
    const QString path = copyOfSample(dir);
    testsupport::GtestDialogs dialogs;
    dialogs.expectItem(QString());
    EXPECT_FALSE(ImportCatalogFile(doc, path, true));
    // The import returns false here as it does on an error, but a cancel by the user must bring no
    // message.
    EXPECT_EQ(dialogs.messages().size(), 0);
    expectPreviousCatalog();
}

TEST_F(AccessImportTest, ATextFileNamedSqlIsRefused)
{
    const QString path = dir.filePath(QStringLiteral("script.sql"));
    // Same extension as the successful import, but plain text inside, so the refusal comes from
    // the content.
    testsupport::writeAll(path, "DELETE FROM Orders;\n");
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Unsupported file format"), Dialogs::Ok);
    EXPECT_FALSE(ImportCatalogFile(doc, path, true));
    expectPreviousCatalog();
}

TEST_F(AccessImportTest, AReaderThatHangsDiesOrAnswersNonsenseLeavesTheCatalog)
{
    // Stand-ins for a driver that a damaged file sends astray; the import reports a damaged file
    // within the time limit, and the catalog stays as it was.
    const QString path = copyOfSample(dir);
    // Only the hanging reader meets the time limit; the others have time to spare on a busy machine.
    const struct {
        // The name doubles as the script's file name. In the scripts, exec replaces the shell, so
        // the sleeping or allocating process is the started one itself, and $$ is the shell's own
        // process number, so that script kills itself.
        const char *name, *script, *reason;
        int milliseconds;
    } readers[] = {
        {"hangs", "exec sleep 60", "no answer within", 1500},
        {"dies", "kill -SEGV $$", "the reader stopped", 60000},
        {"fails", "exit 3", "the reader failed", 60000},
        {"babbles", "echo nonsense", "no answer from the reader", 60000},
        {"grows", "exec python3 -c 'x = bytearray(1 << 33)'", "the reader failed", 60000},
    };
    // SetUp runs once for all five readers, so each failed import must leave the catalog fit for
    // the next round.
    for (const auto &reader : readers) {
        SCOPED_TRACE(reader.name);
        // The second limit is 256 MiB; the growing reader asks for 1 << 33 bytes, which is 8 GiB,
        // and so fails long before its 60 seconds are up.
        SetAccessReaderLimits({reader.milliseconds, qint64(256) << 20});
        const QString program = dir.filePath(QString::fromLatin1(reader.name));
        ASSERT_TRUE(testsupport::writeAll(program, QByteArray("#!/bin/sh\n") + reader.script + "\n"));
        // Without the execute permission the script could not be started, and every case would
        // fail for the same wrong reason.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        SetAccessReaderProgram(program);
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(
            QStringLiteral("The database is damaged or cannot be read (%1").arg(QLatin1String(reader.reason)),
            Dialogs::Ok);
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(ImportCatalogFile(doc, path, true));
        // For the hanging reader this allows 1500 + 5000 = 6500 ms, far below its 60 second sleep,
        // so passing shows that the import did not wait for it to finish.
        EXPECT_LT(clock.elapsed(), reader.milliseconds + 5000);
        expectPreviousCatalog();
    }
}
