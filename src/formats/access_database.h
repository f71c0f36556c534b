#pragma once

// Reading one table of an Access database into a grid, read-only, through unixODBC and the mdbtools
// driver. Nothing the user or a file supplies is ever run as SQL: the only statement is a SELECT of a
// table that the database's own table list names, its name quoted; the file reaches the driver
// through a link of a fixed name in a private temporary folder, so no character of its path can
// change the connection text.

#include "platform/fileops.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <memory>

class StringGrid;

// A regular file that carries the signature of an Access database (Jet: .mdb, ACE: .accdb).
bool IsAccessDatabase(const QString &path);

// "SELECT * FROM [name]": the name in brackets, or in double quotes when it holds "]"; empty when it
// cannot be quoted (it holds both, or a control character).
QString AccessTableQuery(const QString &table);

// The ODBC driver of Access files: the registered "MDBTools" driver, else the driver library found in
// the system's ODBC folders; empty when neither is installed.
QString AccessOdbcDriver();

// What a reading says when the driver cannot read what the file says of a table (a damaged or cut
// copy); the driver's own text follows it after a colon.
QString AccessDamagedText();

class AccessDatabase {
public:
    AccessDatabase();
    ~AccessDatabase();
    AccessDatabase(const AccessDatabase &) = delete;
    AccessDatabase &operator=(const AccessDatabase &) = delete;

    // Opens the database; a file without the Access signature is an unsupported format.
    FileResult open(const QString &path);
    // The user tables (no system tables, no queries), sorted for people.
    FileResult userTables(QStringList &tables);
    // Reads a table named by userTables: its field names into the header row 0 from column 0, each
    // record into the next row. Null, empty and binary (OLE) values become empty text; dates and times
    // are written as the file-date column writes them. The grid grows to hold the fields and records;
    // cells beyond them keep their text.
    FileResult readTable(const QString &table, StringGrid &grid, const QLocale &locale = QLocale());

private:
    struct Handles;
    std::unique_ptr<Handles> m_handles;
};
