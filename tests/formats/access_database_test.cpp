// Reading Access tables through unixODBC and the mdbtools driver: the sample database's table list,
// a chosen table's fields and records, nulls, binary and date values, quoting of table names, and
// files refused by their content.

#include "platform/string_grid.h"
#include "formats/access_database.h"
#include "formats/catalog_columns.h"
#include "platform/temp_folder.h"
#include "support/access_sample.h"
#include "support/scoped_env.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using testsupport::AccessSampleTables;
using testsupport::copyOfAccessSample;

// The verdict comes from the bytes and not from the extension: an empty file called .mdb is
// refused. A directory and a path that does not exist must also give a plain false.
TEST(AccessDatabase, SignatureDecidesWhatIsOpened)
{
    QTemporaryDir dir;
    const QString sample = copyOfAccessSample(dir);
    const QString script = dir.filePath(QStringLiteral("script.sql"));
    testsupport::writeAll(script, "SELECT * FROM Orders;\nDROP TABLE Orders;\n");
    const QString empty = dir.filePath(QStringLiteral("empty.mdb"));
    testsupport::writeAll(empty, "");
    QByteArray header = testsupport::readAll(sample).left(2048);
    const QString ace = dir.filePath(QStringLiteral("new.accdb"));
    // Fifteen bytes from offset 4 give way to fifteen others, so what follows keeps its offset.
    // The result holds at most the first 2048 bytes of the sample, and IsAccessDatabase must be
    // able to decide from those.
    testsupport::writeAll(ace, header.replace(4, 15, "Standard ACE DB"));

    const struct {
        QString path;
        bool access;
    } cases[] = {
        {sample, true}, {ace, true},         {script, false},
        {empty, false}, {dir.path(), false}, {dir.filePath(QStringLiteral("missing.mdb")), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsAccessDatabase(c.path), c.access) << c.path.toStdString();

    AccessDatabase db;
    const FileResult refused = db.open(script);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.error, QStringLiteral("Unsupported file format"));
}

// Square brackets are the normal quoting. A closing bracket in the name would end them early, so
// such a name goes into double quotes; a name holding both characters fits neither form. That one,
// a name with a line break and an empty name give an empty query, which stands for refusal.
TEST(AccessDatabase, TableNamesAreQuotedOrRefused)
{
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
    const QString path = copyOfAccessSample(dir, QStringLiteral("a;DBQ={x}/North wind.mdb"));

    AccessDatabase db;
    // The second open() runs only after the first has failed, because gtest evaluates the streamed
    // message just then; it is there to fetch the error text.
    ASSERT_TRUE(db.open(path)) << db.open(path).error.toStdString();
    QStringList tables;
    ASSERT_TRUE(db.userTables(tables));
    // No system tables, no queries.
    EXPECT_EQ(tables, AccessSampleTables);

    StringGrid shippers;
    ASSERT_TRUE(db.readTable(QStringLiteral("Shippers"), shippers));
    // Row 0 holds the field names, so three records make four rows.
    ASSERT_EQ(shippers.rowCount(), 4);
    ASSERT_GE(shippers.colCount(), 3);
    const char *expected[4][3] = {{"ShipperID", "CompanyName", "Phone"},
                                  {"1", "Speedy Express", "(503) 555-9831"},
                                  {"2", "United Package", "(503) 555-3199"},
                                  {"3", "Federal Shipping", "(503) 555-9931"}};
    // cell() takes the column first, while the expected table is indexed by row first.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(shippers.cell(c, r), QString::fromLatin1(expected[r][c])) << c << "," << r;

    StringGrid employees;
    ASSERT_TRUE(db.readTable(QStringLiteral("Employees"), employees));
    EXPECT_EQ(employees.rowCount(), 10);
    EXPECT_EQ(employees.cell(1, 1), "Davolio");
    EXPECT_EQ(employees.cell(5, 0), "BirthDate");
    // The expected text comes from FormatFileDate, so the check follows whatever format that
    // function gives; the birth date carries midnight as its time.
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
    EXPECT_EQ(details.rowCount(), 2156);
    EXPECT_EQ(details.cell(2, 1), "14"); // currency 14.0000
    EXPECT_EQ(details.cell(2, 2), "9.8");
    // A single holding 0.15 reads as 0.15.
    bool found = false;
    // Widened to a double, the single nearest to 0.15 is about 0.150000006, so a value written
    // with a double's digits would not match here. The search starts below the field names and
    // stops at the first match.
    for (int r = 1; r < details.rowCount() && !found; ++r)
        found = details.cell(4, r) == QLatin1String("0.15");
    EXPECT_TRUE(found);

    StringGrid none;
    // Names that userTables() leaves out are refused here as well: a system table and a saved
    // query.
    EXPECT_FALSE(db.readTable(QStringLiteral("MSysObjects"), none));
    EXPECT_FALSE(db.readTable(QStringLiteral("Orders Qry"), none));
}

// The database is reached through a link in the temporary folder: a temporary folder that is
// missing is named, never the database; with one that is there the same file opens.
TEST(AccessDatabase, AMissingTemporaryFolderIsNamedNotTheDatabase)
{
    ASSERT_FALSE(AccessOdbcDriver().isEmpty()) << "odbc-mdbtools is not installed";
    QTemporaryDir dir;
    const QString path = copyOfAccessSample(dir);
    const QString missing = dir.filePath(QStringLiteral("no such folder"));
    {
        // The inner block ends this setting before the next one is made; db is declared after it
        // and so is destroyed first.
        testsupport::ScopedEnv tmpdir("TMPDIR", QFile::encodeName(missing));
        AccessDatabase db;
        EXPECT_EQ(db.open(path).error, TempFolderFailure(missing, ENOENT).error);
        EXPECT_FALSE(QDir(missing).exists());
    }
    // Only the folder differs from the attempt above, which ties the earlier failure to the folder
    // and not to the database.
    testsupport::ScopedEnv tmpdir("TMPDIR", QFile::encodeName(dir.path()));
    AccessDatabase db;
    EXPECT_TRUE(db.open(path));
}
