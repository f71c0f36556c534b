#include "formats/access_database.h"

#include "platform/language_text.h"
#include "platform/string_grid.h"
#include "platform/temp_folder.h"
#include "platform/textcodec.h"
#include "formats/spreadsheet_dates.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sql.h>
#include <sqlext.h>

#include <charconv>

namespace {

constexpr char DriverName[] = "MDBTools";

bool succeeded(SQLRETURN r)
{
    return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO;
}

// The driver's diagnostic texts for a handle, joined.
QString diagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    QStringList texts;
    for (SQLSMALLINT i = 1; i <= 5; ++i) {
        SQLCHAR state[6] = {};
        SQLCHAR message[512] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        if (!succeeded(SQLGetDiagRec(type, handle, i, state, &native, message, sizeof message, &length)))
            break;
        const QString text = TextCodec::decode8Bit(reinterpret_cast<const char *>(message)).trimmed();
        if (!text.isEmpty() && !texts.contains(text))
            texts << text;
    }
    return texts.join(QLatin1String("; "));
}

FileResult odbcFailure(const QString &what, SQLSMALLINT type, SQLHANDLE handle)
{
    const QString detail = handle ? diagnostics(type, handle) : QString();
    return FileResult::failure(detail.isEmpty() ? what : what + QLatin1String(": ") + detail);
}

// One column of a result as text, read in pieces of any length; a null value is empty.
bool columnText(SQLHSTMT stmt, SQLUSMALLINT column, QByteArray &bytes)
{
    bytes.clear();
    char piece[4096];
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN r = SQLGetData(stmt, column, SQL_C_CHAR, piece, sizeof piece, &indicator);
        if (r == SQL_NO_DATA)
            return true;
        if (!succeeded(r))
            return false;
        if (indicator == SQL_NULL_DATA)
            return true;
        // A piece that did not fit holds its buffer less the terminating zero.
        const qsizetype got = (indicator == SQL_NO_TOTAL || indicator >= SQLLEN(sizeof piece))
                                  ? qsizetype(sizeof piece - 1)
                                  : qsizetype(indicator);
        bytes.append(piece, got);
        if (r == SQL_SUCCESS)
            return true;
    }
}

bool isBinary(SQLSMALLINT type)
{
    return type == SQL_BINARY || type == SQL_VARBINARY || type == SQL_LONGVARBINARY;
}

bool isDateTime(SQLSMALLINT type)
{
    return type == SQL_TYPE_TIMESTAMP || type == SQL_TIMESTAMP || type == SQL_TYPE_DATE || type == SQL_DATE
           || type == SQL_TYPE_TIME || type == SQL_TIME;
}

// A number the driver wrote with a fixed count of decimals ("14.0000") without the trailing zeros.
QString withoutTrailingZeros(QString text)
{
    if (!text.contains(QLatin1Char('.')) || text.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// A floating-point number in its shortest form; single-precision fields as the single they hold
// (the driver writes 0.15 stored as a single as "0.15000001").
QString floatText(const QByteArray &bytes, bool single)
{
    char out[64];
    const char *first = bytes.constData();
    const char *last = first + bytes.size();
    std::to_chars_result written {};
    if (single) {
        float value = 0;
        const auto read = std::from_chars(first, last, value);
        if (read.ec != std::errc() || read.ptr != last)
            return QString::fromLatin1(bytes);
        written = std::to_chars(out, out + sizeof out, value);
    } else {
        double value = 0;
        const auto read = std::from_chars(first, last, value);
        if (read.ec != std::errc() || read.ptr != last)
            return QString::fromLatin1(bytes);
        written = std::to_chars(out, out + sizeof out, value);
    }
    if (written.ec != std::errc())
        return QString::fromLatin1(bytes);
    return QString::fromLatin1(out, written.ptr - out);
}

QString valueText(SQLSMALLINT type, const QByteArray &bytes, const QLocale &locale)
{
    if (bytes.isEmpty())
        return QString();
    switch (type) {
    case SQL_REAL:
    case SQL_FLOAT:
        return floatText(bytes, true);
    case SQL_DOUBLE:
        return floatText(bytes, false);
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        return withoutTrailingZeros(QString::fromLatin1(bytes));
    default:
        break;
    }
    const QString text = TextCodec::decode8Bit(bytes);
    return isDateTime(type) ? IsoDateTimeText(text, locale) : text;
}

// The driver's library in the system's ODBC folders.
QString driverLibrary()
{
    const QStringList folders {QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc"),
                               QStringLiteral("/usr/lib/aarch64-linux-gnu/odbc"),
                               QStringLiteral("/usr/lib/i386-linux-gnu/odbc"), QStringLiteral("/usr/lib/odbc"),
                               QStringLiteral("/usr/local/lib/odbc")};
    for (const QString &folder : folders) {
        const QFileInfo library(folder + QLatin1String("/libmdbodbc.so"));
        if (library.isFile())
            return library.absoluteFilePath();
    }
    return QString();
}

QStringList registeredDrivers(SQLHENV env)
{
    QStringList names;
    SQLCHAR name[256];
    SQLCHAR attributes[1024];
    SQLSMALLINT nameLength = 0, attributesLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (succeeded(
        SQLDrivers(env, direction, name, sizeof name, &nameLength, attributes, sizeof attributes, &attributesLength))) {
        names << QString::fromLocal8Bit(reinterpret_cast<const char *>(name));
        direction = SQL_FETCH_NEXT;
    }
    return names;
}

// A statement handle freed on every path.
struct Statement {
    SQLHSTMT handle = SQL_NULL_HSTMT;
    ~Statement()
    {
        if (handle != SQL_NULL_HSTMT)
            SQLFreeHandle(SQL_HANDLE_STMT, handle);
    }
};

} // namespace

struct AccessDatabase::Handles {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;
    std::unique_ptr<QTemporaryDir> linkFolder;
    QStringList tables; // as the driver names them, read by userTables

    ~Handles()
    {
        if (connected)
            SQLDisconnect(dbc);
        if (dbc != SQL_NULL_HDBC)
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        if (env != SQL_NULL_HENV)
            SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
};

bool IsAccessDatabase(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(20);
    // A page 0 starts with 00 01 00 00 and the format's name.
    return head.size() == 20 && head.startsWith(QByteArray("\x00\x01\x00\x00", 4))
           && (head.mid(4) == QByteArray("Standard Jet DB\0", 16)
               || head.mid(4) == QByteArray("Standard ACE DB\0", 16));
}

QString AccessTableQuery(const QString &table)
{
    if (table.isEmpty())
        return QString();
    for (const QChar ch : table)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            return QString();
    const bool bracket = !table.contains(QLatin1Char(']'));
    if (!bracket && table.contains(QLatin1Char('"')))
        return QString();
    return bracket ? QLatin1String("SELECT * FROM [") + table + QLatin1Char(']')
                   : QLatin1String("SELECT * FROM \"") + table + QLatin1Char('"');
}

QString AccessOdbcDriver()
{
    SQLHENV env = SQL_NULL_HENV;
    QStringList drivers;
    if (succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
        SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        drivers = registeredDrivers(env);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
    if (drivers.contains(QLatin1String(DriverName), Qt::CaseInsensitive))
        return QStringLiteral("{%1}").arg(QLatin1String(DriverName));
    return driverLibrary();
}

AccessDatabase::AccessDatabase() : m_handles(std::make_unique<Handles>()) {}

AccessDatabase::~AccessDatabase() = default;

FileResult AccessDatabase::open(const QString &path)
{
    m_handles = std::make_unique<Handles>();
    if (!IsAccessDatabase(path))
        return FileResult::failure(QStringLiteral("Unsupported file format"));
    const QString driver = AccessOdbcDriver();
    if (driver.isEmpty())
        return FileResult::failure(
            QStringLiteral("The ODBC driver for Access databases (odbc-mdbtools) is not installed"));
    // The database is reached through a link of a fixed name in a private folder in the temporary
    // folder, so the connection text carries no character of the user's path. A temporary folder
    // that cannot be used is named with the reason.
    const TempFolder temp = UsableTempFolder();
    if (!temp.result)
        return temp.result;
    auto folder = std::make_unique<QTemporaryDir>(temp.path + QStringLiteral("/quavrel-access-XXXXXX"));
    const QString link = folder->filePath(QStringLiteral("database.mdb"));
    if (!folder->isValid())
        return FileResult::failure(QStringLiteral("No folder can be made in the temporary folder \"%1\": %2")
                                       .arg(temp.path, folder->errorString()));
    if (link.contains(QRegularExpression(QStringLiteral("[;{}=\\[\\]]"))))
        return FileResult::failure(
            QStringLiteral(
                "The temporary folder \"%1\" has a character in its name that the database driver does not take")
                .arg(temp.path));
    if (!QFile::link(QFileInfo(path).absoluteFilePath(), link))
        return FileResult::failure(QStringLiteral("Cannot open file \"%1\"").arg(path));
    m_handles->linkFolder = std::move(folder);

    Handles &h = *m_handles;
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h.env))
        || !succeeded(SQLSetEnvAttr(h.env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0))
        || !succeeded(SQLAllocHandle(SQL_HANDLE_DBC, h.env, &h.dbc)))
        return FileResult::failure(QStringLiteral(
            "The database cannot be opened: the system's database access library (unixODBC) did not start"));
    const QByteArray connection = QByteArrayLiteral("DRIVER=") + QFile::encodeName(driver) + QByteArrayLiteral(";DBQ=")
                                  + QFile::encodeName(link) + ';';
    SQLCHAR out[1024];
    SQLSMALLINT outLength = 0;
    const SQLRETURN r = SQLDriverConnect(
        h.dbc, nullptr, reinterpret_cast<SQLCHAR *>(const_cast<char *>(connection.constData())),
        SQLSMALLINT(connection.size()), out, sizeof out, &outLength, SQL_DRIVER_NOPROMPT);
    if (!succeeded(r))
        return odbcFailure(QStringLiteral("Cannot open the database"), SQL_HANDLE_DBC, h.dbc);
    h.connected = true;
    return FileResult::success();
}

FileResult AccessDatabase::userTables(QStringList &tables)
{
    tables.clear();
    Handles &h = *m_handles;
    if (!h.connected)
        return FileResult::failure(QStringLiteral("The database is not open"));
    Statement stmt;
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_STMT, h.dbc, &stmt.handle)))
        return odbcFailure(QStringLiteral("Cannot list the tables"), SQL_HANDLE_DBC, h.dbc);
    SQLCHAR kind[] = "TABLE";
    if (!succeeded(SQLTables(stmt.handle, nullptr, 0, nullptr, 0, nullptr, 0, kind, SQL_NTS)))
        return odbcFailure(QStringLiteral("Cannot list the tables"), SQL_HANDLE_STMT, stmt.handle);
    QByteArray name, type;
    SQLRETURN r;
    while (succeeded(r = SQLFetch(stmt.handle))) {
        // Column 3 is the table's name, column 4 its kind; the driver lists system tables and
        // queries too, whatever kind was asked for.
        if (!columnText(stmt.handle, 3, name) || !columnText(stmt.handle, 4, type))
            return odbcFailure(QStringLiteral("Cannot list the tables"), SQL_HANDLE_STMT, stmt.handle);
        if (type == "TABLE" && !name.isEmpty())
            tables << TextCodec::decode8Bit(name);
    }
    if (r != SQL_NO_DATA)
        return odbcFailure(QStringLiteral("Cannot list the tables"), SQL_HANDLE_STMT, stmt.handle);
    tables.removeDuplicates();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(tables.begin(), tables.end(), collator);
    h.tables = tables;
    return FileResult::success();
}

FileResult AccessDatabase::readTable(const QString &table, StringGrid &grid, const QLocale &locale)
{
    Handles &h = *m_handles;
    if (!h.connected)
        return FileResult::failure(QStringLiteral("The database is not open"));
    if (h.tables.isEmpty()) {
        QStringList tables;
        if (const FileResult listed = userTables(tables); !listed)
            return listed;
    }
    // Only a table of the database's own list is read.
    if (!h.tables.contains(table))
        return FileResult::failure(QStringLiteral("The database has no table \"%1\"").arg(table));
    const QString query = AccessTableQuery(table);
    if (query.isEmpty())
        return FileResult::failure(QStringLiteral("The table name \"%1\" cannot be read").arg(table));

    Statement stmt;
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_STMT, h.dbc, &stmt.handle)))
        return odbcFailure(QStringLiteral("Cannot read the table"), SQL_HANDLE_DBC, h.dbc);
    QByteArray statement = query.toUtf8();
    // The statement is a plain SELECT of a table the database lists: when the driver cannot run it
    // ("Couldn't parse SQL"), it could not read what the file says of the table.
    if (!succeeded(
            SQLExecDirect(stmt.handle, reinterpret_cast<SQLCHAR *>(statement.data()), SQLINTEGER(statement.size()))))
        return odbcFailure(AccessDamagedText(), SQL_HANDLE_STMT, stmt.handle);
    SQLSMALLINT fields = 0;
    if (!succeeded(SQLNumResultCols(stmt.handle, &fields)) || fields <= 0)
        return odbcFailure(QStringLiteral("Cannot read the table"), SQL_HANDLE_STMT, stmt.handle);

    QVector<SQLSMALLINT> types(fields);
    grid.beginUpdate();
    if (grid.totalColCount() < fields)
        grid.setColCount(grid.colCount() + fields - grid.totalColCount());
    if (grid.rowCount() < 1)
        grid.setRowCount(1);
    for (SQLSMALLINT f = 0; f < fields; ++f) {
        SQLCHAR name[512] = {};
        SQLSMALLINT nameLength = 0, decimals = 0, nullable = 0;
        SQLULEN size = 0;
        if (!succeeded(SQLDescribeCol(stmt.handle, SQLUSMALLINT(f + 1), name, sizeof name, &nameLength, &types[f],
                                      &size, &decimals, &nullable))) {
            grid.endUpdate();
            return odbcFailure(QStringLiteral("Cannot read the table"), SQL_HANDLE_STMT, stmt.handle);
        }
        grid.setCell(f, 0, TextCodec::decode8Bit(reinterpret_cast<const char *>(name)));
    }

    int row = 1;
    QByteArray bytes;
    SQLRETURN r;
    while (succeeded(r = SQLFetch(stmt.handle))) {
        if (row >= grid.rowCount())
            grid.setRowCount(std::max(row + 1, grid.rowCount() + grid.rowCount() / 2));
        for (SQLSMALLINT f = 0; f < fields; ++f) {
            QString text;
            // Binary (OLE) values become empty text.
            if (!isBinary(types[f])) {
                if (!columnText(stmt.handle, SQLUSMALLINT(f + 1), bytes)) {
                    grid.endUpdate();
                    return odbcFailure(QStringLiteral("Cannot read the table"), SQL_HANDLE_STMT, stmt.handle);
                }
                text = valueText(types[f], bytes, locale);
            }
            grid.setCell(f, row, text);
        }
        ++row;
    }
    grid.setRowCount(row);
    grid.endUpdate();
    if (r != SQL_NO_DATA)
        return odbcFailure(AccessDamagedText(), SQL_HANDLE_STMT, stmt.handle);
    return FileResult::success();
}

QString AccessDamagedText()
{
    return LanguageText("AccessReader", 8, "The database file is damaged or cut short");
}
