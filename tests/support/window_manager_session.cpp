#include "support/window_manager_session.h"

#include "support/test_support.h"

#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

// How long a program may take to come up on a busy machine; the waits end as soon as it is up.
constexpr int StartMilliseconds = WaitLimitMilliseconds;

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

xcb_connection_t *x11()
{
    const auto *native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return native ? native->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QString atomName(xcb_connection_t *c, xcb_atom_t a)
{
    const std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&std::free)> reply(
        xcb_get_atom_name_reply(c, xcb_get_atom_name(c, a), nullptr), &std::free);
    if (!reply)
        return QString();
    return QString::fromLatin1(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
}

// The 32-bit values of a window property.
QList<quint32> property32(const QWidget *w, const char *name)
{
    xcb_connection_t *c = x11();
    if (!c || !w->windowHandle())
        return {};
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, xcb_window_t(w->winId()), atom(c, name), XCB_ATOM_ANY, 0, 64),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 32)
        return {};
    const auto *values = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    return QList<quint32>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

// Sends the window manager a message of the given type about w, with its data.
void askWindowManager(const QWidget *w, const char *type, const std::array<quint32, 5> &data)
{
    xcb_connection_t *c = x11();
    if (!c || !w->windowHandle())
        return;
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(w->winId());
    message.type = atom(c, type);
    std::copy(data.begin(), data.end(), message.data.data32);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(c);
}

// Sends a _NET_WM_STATE message for w to the window manager (action 0 removes, 1 adds), as from a
// pager or the user, not from the program.
void askState(const QWidget *w, quint32 action, const char *first, const char *second)
{
    xcb_connection_t *c = x11();
    if (!c)
        return;
    askWindowManager(w, "_NET_WM_STATE",
                     {action, atom(c, first), second ? atom(c, second) : xcb_atom_t(XCB_ATOM_NONE), 2, 0});
}

} // namespace

bool onX11()
{
    return x11() != nullptr;
}

QStringList allowedActions(const QWidget *w)
{
    QStringList names;
    xcb_connection_t *c = x11();
    for (const quint32 a : property32(w, "_NET_WM_ALLOWED_ACTIONS"))
        names << atomName(c, a).remove(QStringLiteral("_NET_WM_ACTION_"));
    return names;
}

QStringList askedButtons(const QWidget *w)
{
    // flags, functions, decorations, ...; the decorations count only with flag 2.
    const QList<quint32> hints = property32(w, "_MOTIF_WM_HINTS");
    QStringList buttons;
    if (hints.size() < 3 || !(hints[0] & 2))
        return buttons;
    const quint32 decorations = hints[2];
    if (decorations & 1) // all
        return {QStringLiteral("menu"), QStringLiteral("minimize"), QStringLiteral("maximize")};
    if (decorations & 0x10)
        buttons << QStringLiteral("menu");
    if (decorations & 0x20)
        buttons << QStringLiteral("minimize");
    if (decorations & 0x40)
        buttons << QStringLiteral("maximize");
    return buttons;
}

void askWindowManagerToMaximise(const QWidget *w)
{
    askState(w, 1, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
}

void askWindowManagerForFullScreen(const QWidget *w)
{
    askState(w, 1, "_NET_WM_STATE_FULLSCREEN", nullptr);
}

void askWindowManagerToRestore(const QWidget *w)
{
    askState(w, 0, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
}

void askWindowManagerToClose(const QWidget *w)
{
    askWindowManager(w, "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, 2, 0, 0, 0}); // as the user's close button
}

WindowStatesSeen::WindowStatesSeen(QWidget *w)
{
    w->installEventFilter(this);
}

bool WindowStatesSeen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange)
        seen |= static_cast<QWidget *>(watched)->windowState();
    return false;
}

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
