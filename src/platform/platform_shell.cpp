#include "platform/platform_shell.h"

#include "platform/dialogs.h"
#include "platform/lang_format.h"
#include "platform/message_parts.h"
#include "platform/language_text.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>

#include <cerrno>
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

bool SystemShell::showInFileManager(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir())
        return false;
    const QUrl folderUrl = QUrl::fromLocalFile(folder);
    if (!existsOrIsLink(path))
        return QDesktopServices::openUrl(folderUrl);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        call << QStringList {QUrl::fromLocalFile(info.absoluteFilePath()).toString()} << QString();
        // Asynchronous, so that a file manager that starts slowly never holds up the program.
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [folderUrl](QDBusPendingCallWatcher *w) {
            if (w->isError())
                QDesktopServices::openUrl(folderUrl);
            w->deleteLater();
        });
        return true;
    }
    return QDesktopServices::openUrl(folderUrl);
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

FileResult SystemShell::startProgram(const QString &program, const QStringList &arguments,
                                     const QString &workingDirectory)
{
    // Started by posix_spawn, which shares this process's memory until the program is loaded instead
    // of copying its map (a fork of a process holding a catalog of millions of rows, several GiB,
    // holds the window for a good part of a second), in a session of its own like a detached program.
    // A thread of its own waits for its end, so that it leaves nothing behind.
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
    const int failed = exe.contains('/')
                           ? posix_spawn(&pid, exe.constData(), &actions, &attributes, argv.data(), environ)
                           : posix_spawnp(&pid, exe.constData(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return FileResult::fromErrno(failed);
    std::thread([pid] {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
    }).detach();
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

QList<RecordingShell::Call> RecordingShell::callsOf(Call::Kind kind) const
{
    QList<Call> result;
    for (const Call &c : m_calls)
        if (c.kind == kind)
            result << c;
    return result;
}

QStringList RecordingShell::targetsOf(Call::Kind kind) const
{
    QStringList result;
    for (const Call &c : m_calls)
        if (c.kind == kind)
            result << c.target;
    return result;
}

bool RecordingShell::openUrl(const QUrl &url)
{
    m_calls.append({Call::OpenUrl, url.toString(), {}, {}});
    return m_succeeds;
}

bool RecordingShell::showInFileManager(const QString &path)
{
    m_calls.append({Call::ShowInFileManager, path, {}, {}});
    return m_succeeds;
}

bool RecordingShell::showItemProperties(const QString &path)
{
    m_calls.append({Call::ShowItemProperties, path, {}, {}});
    return m_propertiesShown;
}

FileResult RecordingShell::moveToTrash(const QString &path)
{
    m_calls.append({Call::MoveToTrash, path, {}, {}});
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
                                        const QString &workingDirectory)
{
    m_calls.append({Call::StartProgram, program, arguments, workingDirectory});
    return m_succeeds ? FileResult::success() : FileResult::failure(QStringLiteral("The program could not be started"));
}
