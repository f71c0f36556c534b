#pragma once

// Access databases are read in a child process: the ODBC driver is outside our code, and a damaged
// file can make it hang or take gigabytes. The child is the program itself, started with a hidden
// first argument; it opens the database, lists its tables or reads one table, and passes the result
// back over a descriptor of its own (AccessReaderAnswerDescriptor), never over its standard output:
// the driver prints there (blank-padded lines, hex dumps of pages of a damaged file), and the child's
// standard output and error go nowhere. The parent waits a limited time, the child runs under a
// memory limit, and a child that fails, hangs or dies is reported as a damaged file; one ended by
// its time or its memory limit is reported as such (the caller words it); the parent's grid changes
// only when a whole table has come back.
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
// The child's descriptor for its answer: a pipe to the parent, open at the child's start.
inline constexpr int AccessReaderAnswerDescriptor = 3;
// The environment variable that names the parent's language file to the child, which words its
// texts in it (the program's main loads it before the reading).
inline constexpr const char *AccessReaderLanguageVariable = "QUAVREL_READER_LANGUAGE";

// Whether the program was started as a database reader, and its run in that case (call before any
// application object exists; answers the process's exit code). Arguments after the hidden one:
// the parent's locale, then "list" and the database, or "read", the database and a table.
bool IsAccessReaderCall(int argc, char **argv);
int RunAccessReader(int argc, char **argv);

// The child's side, which the reader above is made of (tests build stand-ins from it): runs work
// when the answer descriptor is open (else answers 2), and answers work's exit code. A child that
// cannot get memory tells the parent so over the descriptor instead of answering: on std::bad_alloc,
// and on a crash after it took more than a third of what its memory limit allows beyond its start
// (a buffer that doubles fails when less than twice its size is left).
int RunAccessReaderChild(const std::function<int()> &work);
// The child's one answer: a failure text, or the table list, or the cells of one table. A failure
// that comes after the child's address space rose beyond that third of its limit at some time is
// reported as the memory end it was (a library that gets no memory gives up with a text of its own).
bool AnswerAccessReader(const FileResult &result, const QStringList &tables, const StringGrid *grid, int fields);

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
const AccessReaderWatch &CurrentAccessReaderWatch();
// How a wait for a child ended when the child gave no answer of its own: the user's Cancel, the
// time limit (the wait's end, or the child's processor time), or the memory limit.
enum class AccessReaderStop { None, Cancelled, TimeLimit, MemoryLimit };

struct AccessReading {
    FileResult result; // the child's answer; with a stop, a failure without text (the caller words it)
    AccessReaderStop stop = AccessReaderStop::None;
    AccessReaderLimits limits; // what the child ran under
};

// The user tables of the database, sorted for people (AccessDatabase::userTables in the child).
AccessReading ListAccessTablesIsolated(const QString &path, QStringList &tables);
// One table of the list into the grid, as AccessDatabase::readTable would.
AccessReading ReadAccessTableIsolated(const QString &path, const QString &table, StringGrid &grid);
