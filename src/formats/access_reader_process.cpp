#include "formats/access_reader_process.h"

#include "platform/string_grid.h"
#include "formats/access_database.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QEventLoop>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr quint32 Magic = 0x51564131; // "QVA1"
// What the parent takes from a child at most; a table larger than this is no import of ours.
constexpr qint64 MaxAnswerBytes = qint64(1) << 30;

QString s_program;
AccessReaderLimits s_limits;
AccessReaderWatch s_watch;

// The child's answer: a failure text, or the table list, or the cells of one table.
QByteArray answer(const FileResult &result, const QStringList &tables, const StringGrid *grid, int fields)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << Magic << bool(result.ok);
    if (!result.ok) {
        out << result.error;
        return bytes;
    }
    out << tables;
    if (grid) {
        out << qint32(fields) << qint32(grid->rowCount());
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < fields; ++c)
                out << grid->cell(c, r);
    }
    return bytes;
}

bool writeOut(const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

struct Answer {
    FileResult result;
    QStringList tables;
    qint32 fields = 0, rows = 0;
    QStringList cells;
};

FileResult damaged(const QString &why)
{
    return FileResult::failure(QStringLiteral("The database is damaged or cannot be read (%1)").arg(why));
}

// Runs the child with the arguments and reads its answer.
Answer runChild(const QStringList &arguments)
{
    Answer a;
    QProcess child;
    const AccessReaderLimits limits = s_limits;
    child.setProgram(s_program.isEmpty() ? QCoreApplication::applicationFilePath() : s_program);
    child.setArguments(QStringList {QString::fromLatin1(AccessReaderArgument), QLocale().name()} + arguments);
    child.setStandardErrorFile(QProcess::nullDevice());
    child.setStandardInputFile(QProcess::nullDevice());
    child.setChildProcessModifier([limits] {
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
    if (!child.waitForStarted(10'000)) {
        a.result = damaged(QStringLiteral("the reader could not be started: %1").arg(child.errorString()));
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
        QObject::connect(&child, &QProcess::readyReadStandardOutput, &loop, [&] {
            bytes += child.readAllStandardOutput();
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
        if (!cancelled) {
            a.result = damaged(tooLarge
                                   ? QStringLiteral("the table is too large")
                                   : QStringLiteral("no answer within %1 seconds").arg(limits.milliseconds / 1000));
            return a;
        }
    }
    if (cancelled) {
        a.result = FileResult::failure(AccessReadingCancelledText());
        return a;
    }
    bytes += child.readAllStandardOutput();
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        a.result = damaged(child.exitStatus() == QProcess::CrashExit ? QStringLiteral("the reader stopped")
                                                                     : QStringLiteral("the reader failed"));
        return a;
    }
    QDataStream in(bytes);
    quint32 magic = 0;
    bool ok = false;
    in >> magic >> ok;
    if (in.status() != QDataStream::Ok || magic != Magic) {
        a.result = damaged(QStringLiteral("no answer from the reader"));
        return a;
    }
    if (!ok) {
        QString error;
        in >> error;
        a.result = in.status() == QDataStream::Ok ? FileResult::failure(error)
                                                  : damaged(QStringLiteral("a cut answer"));
        return a;
    }
    in >> a.tables;
    if (!in.atEnd()) {
        in >> a.fields >> a.rows;
        const qint64 cells = qint64(a.fields) * a.rows;
        if (a.fields < 0 || a.rows < 0 || cells > bytes.size() / 4) {
            a.result = damaged(QStringLiteral("a cut answer"));
            return a;
        }
        a.cells.reserve(qsizetype(cells));
        for (qint64 i = 0; i < cells && in.status() == QDataStream::Ok; ++i) {
            QString text;
            in >> text;
            a.cells << text;
        }
    }
    a.result = in.status() == QDataStream::Ok ? FileResult::success() : damaged(QStringLiteral("a cut answer"));
    return a;
}

} // namespace

bool IsAccessReaderCall(int argc, char **argv)
{
    return argc > 1 && std::strcmp(argv[1], AccessReaderArgument) == 0;
}

int RunAccessReader(int argc, char **argv)
{
    // <program> --quavrel-access-reader <locale> list <path>  |  ... <locale> read <path> <table>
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
        return writeOut(answer(result, tables, nullptr, 0)) ? 0 : 1;
    if (verb != QLatin1String("read") || args.size() < 5)
        return 2;
    StringGrid grid;
    grid.setColCount(1); // readTable widens it to the table's fields
    if (result)
        result = db.readTable(args[4], grid);
    return writeOut(answer(result, {}, &grid, result ? grid.totalColCount() : 0)) ? 0 : 1;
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

QString AccessReadingCancelledText()
{
    return QStringLiteral("The reading of the database was cancelled");
}

FileResult ListAccessTablesIsolated(const QString &path, QStringList &tables)
{
    tables.clear();
    if (!IsAccessDatabase(path))
        return FileResult::failure(QStringLiteral("Unsupported file format"));
    Answer a = runChild({QStringLiteral("list"), path});
    if (a.result)
        tables = a.tables;
    return a.result;
}

FileResult ReadAccessTableIsolated(const QString &path, const QString &table, StringGrid &grid)
{
    Answer a = runChild({QStringLiteral("read"), path, table});
    if (!a.result)
        return a.result;
    grid.beginUpdate();
    if (grid.totalColCount() < a.fields)
        grid.setColCount(grid.colCount() + a.fields - grid.totalColCount());
    grid.setRowCount(std::max(1, int(a.rows)));
    qsizetype i = 0;
    for (int r = 0; r < a.rows; ++r)
        for (int c = 0; c < a.fields; ++c)
            grid.setCell(c, r, a.cells[i++]);
    grid.endUpdate();
    return FileResult::success();
}
