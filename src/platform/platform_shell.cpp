#include "platform/platform_shell.h"

#include "platform/dialogs.h"
#include "platform/lang_format.h"
#include "platform/message_parts.h"
#include "platform/language_text.h"
#include "platform/thread_start.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

PlatformShell *g_installed = nullptr;

SystemShell &systemShell()
{
    static SystemShell shell;
    return shell;
}

bool existsOrIsLink(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

QString UrlOpenFailureReason(const QUrl &url)
{
    if (!SystemShell::isAllowedUrl(url))
        return LanguageText("OpenPage", 2, "addresses of this kind are not opened");
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return LanguageText("OpenPage", 3, "no program is set up to write mail");
    if (scheme != QLatin1String("file"))
        return LanguageText("OpenPage", 4, "no program is set up to open web pages");
    const QFileInfo info(url.toLocalFile());
    if (!info.exists())
        return LanguageText("OpenPage", 5, "the file does not exist");
    if (info.isDir())
        return LanguageText("OpenPage", 6, "no file manager is set up");
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return LanguageText("OpenPage", 4, "no program is set up to open web pages");
    return suffix.isEmpty()
               ? LanguageText("OpenPage", 7, "no program is set up to open this file")
               : LangFormat(LanguageText("OpenPage", 8, "no program is set up to open .%s files"), {suffix});
}

void OpenUrlOrReport(const QUrl &url, const QString &failed, QWidget *parent)
{
    // The answer may come after the window that asked is gone: the message then has no owner.
    const QPointer<QWidget> owner(parent);
    platformShell().openUrlThen(url, [url, failed, owner](bool opened) {
        if (!opened)
            Dialogs::messageBox(LangFormat(LanguageText("OpenPage", 1, "%s: %s."),
                                           {failed, ReasonInSentence(UrlOpenFailureReason(url))}),
                                Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::NoButton, owner.data());
    });
}

void ShowInFileManagerOrReport(const QString &path, QWidget *parent)
{
    const QPointer<QWidget> owner(parent);
    platformShell().showInFileManager(path, [path, owner](bool shown) {
        if (shown)
            return;
        const QString folder = QFileInfo(path).absolutePath();
        const QString reason = QFileInfo(folder).isDir() ? UrlOpenFailureReason(QUrl::fromLocalFile(folder))
                                                         : LanguageText("OpenPage", 5, "the file does not exist");
        Dialogs::messageBox(
            LangFormat(
                LanguageText("OpenPage", 1, "%s: %s."),
                {LangFormat(LanguageText("OpenPage", 13, "The file %s could not be shown in a file manager"), {path}),
                 ReasonInSentence(reason)}),
            Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::NoButton, owner.data());
    });
}

void PlatformShell::openUrlThen(const QUrl &url, std::function<void(bool opened)> done)
{
    const bool opened = openUrl(url);
    if (done)
        done(opened);
}

PlatformShell &platformShell()
{
    return g_installed ? *g_installed : systemShell();
}

void setPlatformShell(PlatformShell *shell)
{
    g_installed = shell;
}

PlatformShell *installedPlatformShell()
{
    return g_installed;
}

// ---- the system's shell ----

bool SystemShell::isAllowedUrl(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("file"))
        return url.isLocalFile() && !url.toLocalFile().isEmpty();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp")
           || scheme == QLatin1String("mailto");
}

bool SystemShell::openUrl(const QUrl &url)
{
    if (!isAllowedUrl(url))
        return false;
    return QDesktopServices::openUrl(url);
}

QString SystemShell::desktopOpener()
{
    if (QFileInfo::exists(QStringLiteral("/.flatpak-info")) || !qEnvironmentVariableIsEmpty("SNAP"))
        return QString();
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

void SystemShell::openUrlThen(const QUrl &url, std::function<void(bool opened)> done)
{
    const auto answer = [&done](bool opened) {
        if (done)
            done(opened);
    };
    if (!isAllowedUrl(url))
        return answer(false);
    const QString opener = desktopOpener();
    if (opener.isEmpty())
        return answer(QDesktopServices::openUrl(url));
    // Qt starts xdg-open detached and counts its start as success; xdg-open that finds no program for
    // the address complains on standard error and exits with an error, which only its parent sees.
    // The process is never ended by the program: a browser that xdg-open waits for outlives it.
    auto *process = new QProcess;
    process->setProgram(opener);
    process->setArguments({QString::fromUtf8(url.toEncoded())});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, [process, done](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (done)
            done(status == QProcess::NormalExit && code == 0);
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, done](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        if (done)
            done(false);
    });
    process->start();
}

void SystemShell::showInFileManager(const QString &path, std::function<void(bool shown)> done)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir()) {
        if (done)
            done(false);
        return;
    }
    const QUrl folderUrl = QUrl::fromLocalFile(folder);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!existsOrIsLink(path) || !bus.isConnected())
        return openUrlThen(folderUrl, std::move(done));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList {QUrl::fromLocalFile(info.absoluteFilePath()).toString()} << QString();
    // Asynchronous, so that a file manager that starts slowly never holds up the program.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [this, folderUrl, done = std::move(done)](QDBusPendingCallWatcher *w) {
                         w->deleteLater();
                         if (w->isError())
                             openUrlThen(folderUrl, done);
                         else if (done)
                             done(true);
                     });
}

bool SystemShell::showItemProperties(const QString &path)
{
    const QString service = QStringLiteral("org.freedesktop.FileManager1");
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Only a file manager that runs already: starting one on demand could hold the program up.
    if (!existsOrIsLink(path) || !bus.isConnected() || !bus.interface()
        || !bus.interface()->isServiceRegistered(service).value())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/FileManager1"),
                                                       service, QStringLiteral("ShowItemProperties"));
    call << QStringList {QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString()} << QString();
    return bus.send(call);
}

FileResult SystemShell::moveToTrash(const QString &path)
{
    if (!existsOrIsLink(path))
        return FileResult::fromErrno(ENOENT);
    QFile file(path);
    if (file.moveToTrash())
        return FileResult::success();
    const QString error = file.errorString();
    return FileResult::failure(error.isEmpty() ? QStringLiteral("The trash cannot take this file") : error);
}

namespace {
std::atomic<int> s_endedAtOnceMs = PlatformShell::ProgramEndedAtOnceMs;
} // namespace

void SystemShell::setEndedAtOnceMs(int ms)
{
    s_endedAtOnceMs = ms > 0 ? ms : ProgramEndedAtOnceMs;
}

FileResult SystemShell::startProgram(const QString &program, const QStringList &arguments,
                                     const QString &workingDirectory, ProgramEndedAtOnce endedAtOnce)
{
    // Started by posix_spawn, which shares this process's memory until the program is loaded instead
    // of copying its map (a fork of a process holding a catalog of millions of rows, several GiB,
    // holds the window for a good part of a second), in a session of its own like a detached program.
    // The C library hands the exec's error back as posix_spawn's answer (ENOENT, ENOEXEC, EACCES; it
    // runs no shell for a script without "#!"), so a program that cannot be loaded fails here. A
    // thread of its own waits for its end, so that it leaves nothing behind, and tells endedAtOnce
    // when it ended at once as a command that could not be run ends.
    if (program.isEmpty())
        return FileResult::fromErrno(ENOENT);
    const QByteArray exe = QFile::encodeName(program);
    std::vector<QByteArray> args {exe};
    for (const QString &a : arguments)
        args.push_back(QFile::encodeName(a));
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const QByteArray folder = QFile::encodeName(workingDirectory);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    if (!folder.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const auto started = std::chrono::steady_clock::now();
    const int failed = exe.contains('/')
                           ? posix_spawn(&pid, exe.constData(), &actions, &attributes, argv.data(), environ)
                           : posix_spawnp(&pid, exe.constData(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return FileResult::fromErrno(failed);
    // Without a thread to wait for it (no memory for its stack) the program runs all the same; its end
    // goes unwatched (told by no endedAtOnce, its exit status kept by the system until ours ends).
    try {
        StartThread([pid, started, atOnce = std::chrono::milliseconds(s_endedAtOnceMs.load()),
                     endedAtOnce = std::move(endedAtOnce)] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0) {
                if (errno != EINTR)
                    return;
            }
            const auto ran = std::chrono::steady_clock::now() - started;
            if (endedAtOnce && WIFEXITED(status) && (WEXITSTATUS(status) == 126 || WEXITSTATUS(status) == 127)
                && ran < atOnce)
                endedAtOnce(WEXITSTATUS(status));
        }).detach();
    } catch (const std::exception &) {
    }
    return FileResult::success();
}

// ---- the recording shell ----

RecordingShell::RecordingShell() : m_previous(installedPlatformShell())
{
    setPlatformShell(this);
}

RecordingShell::~RecordingShell()
{
    if (installedPlatformShell() == this)
        setPlatformShell(m_previous);
}

void RecordingShell::record(const Call &call)
{
    const std::lock_guard lock(m_mutex);
    m_calls.append(call);
    m_calls.last().onMainThread = !QCoreApplication::instance()
                                  || QThread::currentThread() == QCoreApplication::instance()->thread();
}

QList<RecordingShell::Call> RecordingShell::calls() const
{
    const std::lock_guard lock(m_mutex);
    return m_calls;
}

void RecordingShell::clear()
{
    const std::lock_guard lock(m_mutex);
    m_calls.clear();
}

QList<RecordingShell::Call> RecordingShell::callsOf(Call::Kind kind) const
{
    QList<Call> result;
    for (const Call &c : calls())
        if (c.kind == kind)
            result << c;
    return result;
}

QStringList RecordingShell::targetsOf(Call::Kind kind) const
{
    QStringList result;
    for (const Call &c : calls())
        if (c.kind == kind)
            result << c.target;
    return result;
}

bool RecordingShell::openUrl(const QUrl &url)
{
    record({Call::OpenUrl, url.toString(), {}, {}});
    return m_succeeds;
}

void RecordingShell::showInFileManager(const QString &path, std::function<void(bool shown)> done)
{
    record({Call::ShowInFileManager, path, {}, {}});
    if (done)
        done(m_succeeds);
}

bool RecordingShell::showItemProperties(const QString &path)
{
    record({Call::ShowItemProperties, path, {}, {}});
    return m_propertiesShown;
}

FileResult RecordingShell::moveToTrash(const QString &path)
{
    record({Call::MoveToTrash, path, {}, {}});
    if (!existsOrIsLink(path))
        return FileResult::fromErrno(ENOENT);
    if (!m_trashError.isEmpty())
        return FileResult::failure(m_trashError);
    if (m_trashRemoves) {
        const QFileInfo info(path);
        const bool removed = info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
        if (!removed)
            return FileResult::failure(QStringLiteral("Could not remove %1").arg(path));
    }
    return FileResult::success();
}

FileResult RecordingShell::startProgram(const QString &program, const QStringList &arguments,
                                        const QString &workingDirectory, ProgramEndedAtOnce endedAtOnce)
{
    const Call call {Call::StartProgram, program, arguments, workingDirectory};
    record(call);
    if (m_onStart)
        m_onStart(call);
    if (!m_succeeds)
        return m_startFailure;
    if (const int status = m_endsAtOnce; status != 0 && endedAtOnce)
        endedAtOnce(status);
    return FileResult::success();
}
