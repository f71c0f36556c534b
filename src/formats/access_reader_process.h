#pragma once

// Access databases are read in a child process: the ODBC driver is outside our code, and a damaged
// file can make it hang or take gigabytes. The child is the program itself, started with a hidden
// first argument; it opens the database, lists its tables or reads one table, and passes the result
// back over its standard output. The parent waits a limited time, the child runs under a memory
// limit, and a child that fails, hangs or dies is reported as a damaged file; the parent's grid
// changes only when a whole table has come back.
//
// The parent waits in an event loop of its own, so its windows stay alive (they repaint, timers
// run); what it shows meanwhile, and the Cancel that ends the child early, is the watch's.

#include "platform/fileops.h"

#include <QString>
#include <QStringList>

#include <functional>

class StringGrid;

// The hidden first argument that makes the program a database reader.
inline constexpr const char *AccessReaderArgument = "--quavrel-access-reader";

// Whether the program was started as a database reader, and its run in that case (call before any
// application object exists; answers the process's exit code).
bool IsAccessReaderCall(int argc, char **argv);
int RunAccessReader(int argc, char **argv);

// The program started as the reader: this executable by default; tests name the program built.
void SetAccessReaderProgram(const QString &program);
// The limits of one child: wall time and address space (tests lower them).
struct AccessReaderLimits {
    int milliseconds = 120'000;
    qint64 memoryBytes = qint64(3) << 30;
};
void SetAccessReaderLimits(const AccessReaderLimits &limits);
AccessReaderLimits DefaultAccessReaderLimits();

// What the program shows while it waits for a child. started is told when a wait begins, with the
// function that ends the wait and the child at once (the user's Cancel; it may be called until
// finished is told); finished when the wait is over, however it ended.
struct AccessReaderWatch {
    std::function<void(const std::function<void()> &cancel)> started;
    std::function<void()> finished;
};
// The watch in force (an empty one: the wait shows nothing).
void SetAccessReaderWatch(const AccessReaderWatch &watch);
// The failure text of a wait that the watch's cancel ended.
QString AccessReadingCancelledText();

// The user tables of the database, sorted for people (AccessDatabase::userTables in the child).
FileResult ListAccessTablesIsolated(const QString &path, QStringList &tables);
// One table of the list into the grid, as AccessDatabase::readTable would.
FileResult ReadAccessTableIsolated(const QString &path, const QString &table, StringGrid &grid);
