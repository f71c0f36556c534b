#include "formats/access_reader_process.h"

#include "platform/string_grid.h"
#include "formats/access_database.h"
#include "formats/import_limits.h"
#include "platform/lang_format.h"
#include "platform/language_text.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QEventLoop>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr quint32 Magic = 0x51564132; // "QVA2"
// What follows the magic number: the child's answer, or the report that it ran out of memory.
enum : quint8 { Answered = 0, OutOfMemory = 1 };
// The report as bytes (Magic as QDataStream writes it, then the kind), ready before it is needed:
// a handler of a crash makes nothing.
constexpr char OutOfMemoryReport[] = {'Q', 'V', 'A', '2', char(OutOfMemory)};
constexpr int OutOfMemoryExit = 3;
// What the parent takes from a child at most; a table larger than this is no import of ours.
constexpr qint64 MaxAnswerBytes = MaxImportFileBytes;

QString s_program;
AccessReaderLimits s_limits;
AccessReaderWatch s_watch;

bool writeAnswer(const char *bytes, qsizetype size)
{
    for (qsizetype done = 0; done < size;) {
        const ssize_t n = ::write(AccessReaderAnswerDescriptor, bytes + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

#if !defined(__SANITIZE_ADDRESS__)
// The child's address space at its start and its limit, in pages: a crash that comes after the
// child took more than a third of what the limit allows beyond its start is taken for a memory
// end (a buffer that doubles fails when less than twice its size is left).
unsigned long s_startPages = 0, s_limitPages = 0;
alignas(16) char s_crashStack[64 * 1024]; // the handler's stack: the child's own may be used up

// The size of the child's address space in pages, read from /proc/self/statm with system calls
// only (so a handler of a crash may ask); 0 when it cannot be read.
unsigned long addressSpacePages()
{
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[64];
    const ssize_t n = ::read(fd, text, sizeof text);
    ::close(fd);
    unsigned long pages = 0;
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
        pages = pages * 10 + unsigned(text[i] - '0');
    return pages;
}

// The child's largest address space so far in pages, from the VmPeak line of /proc/self/status;
// 0 when it cannot be read.
unsigned long peakAddressSpacePages()
{
    QFile status(QStringLiteral("/proc/self/status"));
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pageSize <= 0 || !status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmPeak:"))
            return (unsigned long)(line.mid(7).trimmed().split(' ').value(0).toULongLong() * 1024 / quint64(pageSize));
    return 0;
}

// Whether an address space of pages took more than a third of what the limit allows beyond the
// child's start.
bool tookMostOfTheLimit(unsigned long pages)
{
    return pages > s_startPages && s_limitPages > s_startPages
           && (pages - s_startPages) * 3 > s_limitPages - s_startPages;
}

void crashed(int signal)
{
    if (tookMostOfTheLimit(addressSpacePages())) {
        writeAnswer(OutOfMemoryReport, qsizetype(sizeof OutOfMemoryReport));
        ::_exit(OutOfMemoryExit);
    }
    // The handler was for this one signal (SA_RESETHAND): the signal ends the child as it would have.
    ::raise(signal);
}

void reportCrashesOfMemory()
{
    rlimit limit {};
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || pageSize <= 0)
        return;
    s_limitPages = (unsigned long)(limit.rlim_cur / rlim_t(pageSize));
    s_startPages = addressSpacePages();
    stack_t stack {};
    stack.ss_sp = s_crashStack;
    stack.ss_size = sizeof s_crashStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = crashed;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS, SIGABRT, SIGTRAP, SIGILL})
        ::sigaction(signal, &action, nullptr);
}

// A failure that came after the child took most of what its limit allows: a library that could not
// get memory gives up with a text of its own ("Couldn't parse SQL"), and its memory is freed again.
bool failedForWantOfMemory()
{
    return tookMostOfTheLimit(peakAddressSpacePages());
}
#else
// AddressSanitizer builds run the child without a memory limit, and the sanitizer reports crashes.
void reportCrashesOfMemory() {}
bool failedForWantOfMemory()
{
    return false;
}
#endif

struct Answer {
    FileResult result;
    AccessReaderStop stop = AccessReaderStop::None;
    QStringList tables;
    qint32 fields = 0, rows = 0;
    QStringList cells;
    AccessReaderLimits limits;
};

FileResult damaged(const QString &why)
{
    return FileResult::failure(
        LangFormat(LanguageText("AccessReader", 1, "The database is damaged or cannot be read (%s)"), {why}));
}

Answer stopped(AccessReaderStop stop, const AccessReaderLimits &limits)
{
    Answer a;
    a.result = FileResult::failure(QString());
    a.stop = stop;
    a.limits = limits;
    return a;
}

// The pipe of the child's answer: the parent reads one end, the child writes the other as its
// answer descriptor. Both ends are closed when the parent is done.
struct AnswerPipe {
    int readEnd = -1, writeEnd = -1;
    AnswerPipe()
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return;
        readEnd = ends[0];
        writeEnd = ends[1];
        ::fcntl(readEnd, F_SETFL, ::fcntl(readEnd, F_GETFL) | O_NONBLOCK);
    }
    ~AnswerPipe()
    {
        closeWriteEnd();
        if (readEnd >= 0)
            ::close(readEnd);
    }
    AnswerPipe(const AnswerPipe &) = delete;
    AnswerPipe &operator=(const AnswerPipe &) = delete;
    void closeWriteEnd()
    {
        if (writeEnd >= 0)
            ::close(writeEnd);
        writeEnd = -1;
    }
    // Takes what the pipe holds now into bytes; false at its end (every writer gone) or on an error.
    bool take(QByteArray &bytes)
    {
        char piece[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(readEnd, piece, sizeof piece);
            if (n > 0) {
                bytes.append(piece, n);
                if (bytes.size() > MaxAnswerBytes)
                    return true;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            return n < 0 && errno == EAGAIN;
        }
    }
};

// Runs the child with the arguments and reads its answer.
Answer runChild(const QStringList &arguments)
{
    Answer a;
    const AccessReaderLimits limits = s_limits;
    a.limits = limits;
    AnswerPipe pipe;
    if (pipe.readEnd < 0) {
        a.result = damaged(LangFormat(LanguageText("AccessReader", 2, "the reader could not be started: %s"),
                                      {qt_error_string(errno)}));
        return a;
    }
    QProcess child;
    child.setProgram(s_program.isEmpty() ? QCoreApplication::applicationFilePath() : s_program);
    child.setArguments(QStringList {QString::fromLatin1(AccessReaderArgument), QLocale().name()} + arguments);
    // The child words its texts in the parent's language.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(AccessReaderLanguageVariable), LanguageFileInForce());
    child.setProcessEnvironment(environment);
    // What the driver prints goes nowhere; the answer has its own descriptor.
    child.setStandardOutputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    child.setStandardInputFile(QProcess::nullDevice());
    const int writeEnd = pipe.writeEnd;
    child.setChildProcessModifier([limits, writeEnd] {
        // The write end becomes the answer descriptor, open across the program's start.
        if (writeEnd == AccessReaderAnswerDescriptor)
            ::fcntl(writeEnd, F_SETFD, 0);
        else
            ::dup2(writeEnd, AccessReaderAnswerDescriptor);
#if !defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer reserves terabytes of address space; its builds run the child unbounded.
        const rlimit memory {rlim_t(limits.memoryBytes), rlim_t(limits.memoryBytes)};
        ::setrlimit(RLIMIT_AS, &memory);
#endif
        const rlim_t seconds = rlim_t(limits.milliseconds / 1000 + 1);
        const rlimit cpu {seconds, seconds + 1};
        ::setrlimit(RLIMIT_CPU, &cpu);
        const rlimit noCore {0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
    });
    child.start(QIODevice::ReadOnly);
    const bool started = child.waitForStarted(10'000);
    // Only the child writes: the answer ends when the child (and whatever it left behind) is gone.
    pipe.closeWriteEnd();
    if (!started) {
        a.result = damaged(
            LangFormat(LanguageText("AccessReader", 2, "the reader could not be started: %s"), {child.errorString()}));
        return a;
    }
    // The wait lets events through: the program's windows stay alive, and the watch may end it.
    QByteArray bytes;
    bool tooLarge = false, cancelled = false;
    {
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
        QSocketNotifier answer(pipe.readEnd, QSocketNotifier::Read);
        QObject::connect(&answer, &QSocketNotifier::activated, &loop, [&] {
            if (!pipe.take(bytes))
                answer.setEnabled(false); // its end: the child's finish ends the wait
            if (bytes.size() > MaxAnswerBytes) {
                tooLarge = true;
                loop.quit();
            }
        });
        const AccessReaderWatch watch = s_watch;
        if (watch.started)
            watch.started([&] {
                cancelled = true;
                loop.quit();
            });
        deadline.start(limits.milliseconds);
        if (child.state() != QProcess::NotRunning)
            loop.exec();
        if (watch.finished)
            watch.finished();
    }
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished(5'000);
        if (!cancelled && !tooLarge)
            return stopped(AccessReaderStop::TimeLimit, limits); // the wait's deadline
    }
    if (cancelled)
        return stopped(AccessReaderStop::Cancelled, limits);
    if (!tooLarge)
        pipe.take(bytes);
    if (bytes.size() > MaxAnswerBytes) {
        a.result = damaged(LanguageText("AccessReader", 3, "the table is too large"));
        return a;
    }
    QDataStream in(bytes);
    quint32 magic = 0;
    quint8 kind = Answered;
    in >> magic >> kind;
    const bool hasAnswer = in.status() == QDataStream::Ok && magic == Magic;
    if (hasAnswer && kind == OutOfMemory)
        return stopped(AccessReaderStop::MemoryLimit, limits);
    if (child.exitStatus() == QProcess::CrashExit && child.exitCode() == SIGXCPU)
        return stopped(AccessReaderStop::TimeLimit, limits); // its processor time (QProcess gives the signal)
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        a.result = damaged(child.exitStatus() == QProcess::CrashExit
                               ? LanguageText("AccessReader", 4, "the reader stopped")
                               : LanguageText("AccessReader", 5, "the reader failed"));
        return a;
    }
    if (!hasAnswer || kind != Answered) {
        a.result = damaged(LanguageText("AccessReader", 6, "no answer from the reader"));
        return a;
    }
    bool ok = false;
    in >> ok;
    if (!ok) {
        QString error;
        in >> error;
        a.result = in.status() == QDataStream::Ok ? FileResult::failure(error)
                                                  : damaged(LanguageText("AccessReader", 7, "a cut answer"));
        return a;
    }
    in >> a.tables;
    if (!in.atEnd()) {
        in >> a.fields >> a.rows;
        const qint64 cells = qint64(a.fields) * a.rows;
        if (a.fields < 0 || a.rows < 0 || cells > bytes.size() / 4) {
            a.result = damaged(LanguageText("AccessReader", 7, "a cut answer"));
            return a;
        }
        a.cells.reserve(qsizetype(cells));
        for (qint64 i = 0; i < cells && in.status() == QDataStream::Ok; ++i) {
            QString text;
            in >> text;
            a.cells << text;
        }
    }
    a.result = in.status() == QDataStream::Ok ? FileResult::success()
                                              : damaged(LanguageText("AccessReader", 7, "a cut answer"));
    return a;
}

AccessReading reading(const Answer &a)
{
    return {a.result, a.stop, a.limits};
}

} // namespace

bool IsAccessReaderCall(int argc, char **argv)
{
    return argc > 1 && std::strcmp(argv[1], AccessReaderArgument) == 0;
}

int RunAccessReaderChild(const std::function<int()> &work)
{
    struct stat answer {};
    if (::fstat(AccessReaderAnswerDescriptor, &answer) != 0 || !S_ISFIFO(answer.st_mode))
        return 2;
    ::fcntl(AccessReaderAnswerDescriptor, F_SETFD, FD_CLOEXEC); // nothing the child starts inherits it
    reportCrashesOfMemory();
    try {
        return work();
    } catch (const std::bad_alloc &) {
        writeAnswer(OutOfMemoryReport, qsizetype(sizeof OutOfMemoryReport));
        return OutOfMemoryExit;
    }
}

bool AnswerAccessReader(const FileResult &result, const QStringList &tables, const StringGrid *grid, int fields)
{
    if (!result.ok && failedForWantOfMemory())
        return writeAnswer(OutOfMemoryReport, qsizetype(sizeof OutOfMemoryReport));
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << Magic << quint8(Answered) << bool(result.ok);
    if (!result.ok) {
        out << result.error;
    } else {
        out << tables;
        if (grid) {
            out << qint32(fields) << qint32(grid->rowCount());
            for (int r = 0; r < grid->rowCount(); ++r)
                for (int c = 0; c < fields; ++c)
                    out << grid->cell(c, r);
        }
    }
    return writeAnswer(bytes.constData(), bytes.size());
}

int RunAccessReader(int argc, char **argv)
{
    // <program> --quavrel-access-reader <locale> list <path>  |  ... <locale> read <path> <table>
    return RunAccessReaderChild([argc, argv]() mutable {
        QCoreApplication app(argc, argv);
        QStringList args = QCoreApplication::arguments();
        if (args.size() < 5)
            return 2;
        // Dates are written in the parent's locale.
        QLocale::setDefault(QLocale(args[2]));
        args.removeAt(2);
        const QString &verb = args[2], &path = args[3];
        AccessDatabase db;
        FileResult result = db.open(path);
        QStringList tables;
        if (result)
            result = db.userTables(tables);
        if (verb == QLatin1String("list"))
            return AnswerAccessReader(result, tables, nullptr, 0) ? 0 : 1;
        if (verb != QLatin1String("read") || args.size() < 5)
            return 2;
        StringGrid grid;
        grid.setColCount(1); // readTable widens it to the table's fields
        if (result)
            result = db.readTable(args[4], grid);
        return AnswerAccessReader(result, {}, &grid, result ? grid.totalColCount() : 0) ? 0 : 1;
    });
}
void SetAccessReaderProgram(const QString &program)
{
    s_program = program;
}

void SetAccessReaderLimits(const AccessReaderLimits &limits)
{
    s_limits = limits;
}

AccessReaderLimits DefaultAccessReaderLimits()
{
    return AccessReaderLimits();
}

void SetAccessReaderWatch(const AccessReaderWatch &watch)
{
    s_watch = watch;
}

const AccessReaderWatch &CurrentAccessReaderWatch()
{
    return s_watch;
}

AccessReading ListAccessTablesIsolated(const QString &path, QStringList &tables)
{
    tables.clear();
    if (!IsAccessDatabase(path))
        return {FileResult::failure(QStringLiteral("Unsupported file format")), AccessReaderStop::None, s_limits};
    Answer a = runChild({QStringLiteral("list"), path});
    if (a.result)
        tables = a.tables;
    return reading(a);
}

AccessReading ReadAccessTableIsolated(const QString &path, const QString &table, StringGrid &grid)
{
    Answer a = runChild({QStringLiteral("read"), path, table});
    if (!a.result)
        return reading(a);
    grid.beginUpdate();
    if (grid.totalColCount() < a.fields)
        grid.setColCount(grid.colCount() + a.fields - grid.totalColCount());
    grid.setRowCount(std::max(1, int(a.rows)));
    qsizetype i = 0;
    for (int r = 0; r < a.rows; ++r)
        for (int c = 0; c < a.fields; ++c)
            grid.setCell(c, r, a.cells[i++]);
    grid.endUpdate();
    return reading(a);
}
