#include "support/window_manager_session.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

// How long a program may take to come up on a busy machine; the waits end as soon as it is up.
constexpr int StartMilliseconds = 60'000;

// Starts a program with its output going nowhere; in the child, keepFd stays open across exec.
pid_t spawn(const char *const argv[], const QByteArray &display, int keepFd)
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
    }
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepFd)
            ::close(fd);
    if (!display.isEmpty())
        ::setenv("DISPLAY", display.constData(), 1);
    // The X server and the window manager are programs of the machine: they take its own data and
    // configuration folders (openbox its theme and rc.xml), not the test's empty ones.
    ::unsetenv("XDG_DATA_DIRS");
    ::unsetenv("XDG_CONFIG_DIRS");
    ::execvp(argv[0], const_cast<char *const *>(argv));
    ::_exit(127);
}

// Ends a child and collects it.
void end(pid_t &pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        ::usleep(20'000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

QString endedWhy(const char *program, int status)
{
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
        return QStringLiteral("%1 is not installed (Debian package %2)")
            .arg(QLatin1String(program), QLatin1String(program[0] == 'X' ? "xvfb" : "openbox"));
    if (WIFSIGNALED(status))
        return QStringLiteral("%1 ended on signal %2").arg(QLatin1String(program)).arg(WTERMSIG(status));
    return QStringLiteral("%1 ended with exit code %2").arg(QLatin1String(program)).arg(WEXITSTATUS(status));
}

} // namespace

WindowManagerSession::~WindowManagerSession()
{
    end(m_wm);
    end(m_xvfb);
}

bool WindowManagerSession::start(QString *why)
{
    // Xvfb chooses a free display number and writes it into the pipe once it accepts clients.
    int fds[2];
    if (::pipe(fds) != 0) {
        *why = QStringLiteral("no pipe for Xvfb");
        return false;
    }
    const QByteArray fd = QByteArray::number(fds[1]);
    const char *const xvfb[] = {"Xvfb",         "-displayfd", fd.constData(), "-screen",  "0",
                                "1280x1024x24", "-nolisten",  "tcp",          "-noreset", nullptr};
    m_xvfb = spawn(xvfb, QByteArray(), fds[1]);
    ::close(fds[1]);
    QByteArray number;
    QDeadlineTimer deadline(StartMilliseconds);
    while (!number.endsWith('\n') && !deadline.hasExpired()) {
        pollfd p {fds[0], POLLIN, 0};
        if (::poll(&p, 1, int(std::min<qint64>(deadline.remainingTime(), 1000))) <= 0)
            continue;
        char c;
        if (::read(fds[0], &c, 1) != 1)
            break;
        number += c;
    }
    ::close(fds[0]);
    if (!number.endsWith('\n')) {
        int status = 0;
        if (m_xvfb > 0 && ::waitpid(m_xvfb, &status, WNOHANG) == m_xvfb) {
            m_xvfb = -1;
            *why = endedWhy("Xvfb", status);
        } else {
            *why = QStringLiteral("Xvfb gave no display within %1 seconds").arg(StartMilliseconds / 1000);
        }
        end(m_xvfb);
        return false;
    }
    m_display = ':' + number.trimmed();

    const char *const openbox[] = {"openbox", "--sm-disable", nullptr};
    m_wm = spawn(openbox, m_display, -1);
    if (windowManagerEnded()) {
        *why = endedWhy("openbox", m_wmStatus);
        return false;
    }
    return true;
}

bool WindowManagerSession::windowManagerEnded()
{
    if (m_wm <= 0)
        return true;
    int status = 0;
    if (::waitpid(m_wm, &status, WNOHANG) == m_wm) {
        m_wm = -1;
        m_wmStatus = status;
        return true;
    }
    return false;
}

bool WindowManagerSession::waitForWindowManager(QString *why)
{
    // openbox takes the display a moment after it starts: a window it frames says it is there. A
    // window mapped before it was there may stay unframed, so a new probe is shown now and then.
    QDeadlineTimer deadline(StartMilliseconds);
    while (!deadline.hasExpired()) {
        QWidget probe;
        probe.setWindowTitle(QStringLiteral("probe"));
        probe.resize(120, 80);
        probe.show();
        QDeadlineTimer retry(1000);
        while (!retry.hasExpired()) {
            const QWindow *handle = probe.windowHandle();
            if (handle && handle->isExposed() && !handle->frameMargins().isNull())
                return true;
            if (windowManagerEnded()) {
                *why = endedWhy("openbox", m_wmStatus);
                return false;
            }
            QTest::qWait(20);
        }
    }
    *why = QStringLiteral("openbox framed no window within %1 seconds").arg(StartMilliseconds / 1000);
    return false;
}

} // namespace testsupport
