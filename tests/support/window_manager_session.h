#pragma once

// An X display of the test's own with a real window manager on it, for the tests of window places
// and sizes under a window manager: Xvfb on a free display number (it picks the number itself) and
// openbox on that display. Start it before the QApplication exists; the destructor ends both.
//
//   testsupport::WindowManagerSession session;
//   if (!session.start(&why)) ... skip, telling why ...
//   qputenv("DISPLAY", session.display()); ... QApplication on "xcb" ...
//   if (!session.waitForWindowManager(&why)) ...

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <sys/types.h>

class QWidget;

namespace testsupport {

class WindowManagerSession {
public:
    WindowManagerSession() = default;
    ~WindowManagerSession();
    WindowManagerSession(const WindowManagerSession &) = delete;
    WindowManagerSession &operator=(const WindowManagerSession &) = delete;

    // Starts Xvfb (a 1280 x 1024 screen) and openbox; false, with the reason, when either cannot
    // start (not installed, or it ended at once).
    bool start(QString *why);
    // The display's name, such as ":3".
    QByteArray display() const { return m_display; }
    // With the QApplication made on the display: shows a probe window and waits until the window
    // manager has framed it. False, with the reason, when openbox ended or never framed it.
    bool waitForWindowManager(QString *why);
    // Whether openbox has ended (it could not take the display).
    bool windowManagerEnded();

private:
    pid_t m_xvfb = -1;
    pid_t m_wm = -1;
    int m_wmStatus = 0; // how openbox ended
    QByteArray m_display;
};

// What the window manager says of a shown window, and what the user asks it through its title bar
// and keys. On a platform other than X11 (offscreen) there is nothing to read or ask: onX11() is
// false, the readings are empty and the requests do nothing.
bool onX11();
// The actions the window manager allows on w (_NET_WM_ALLOWED_ACTIONS), without the
// "_NET_WM_ACTION_" prefix: "RESIZE", "MAXIMIZE_HORZ", "MINIMIZE" ...
QStringList allowedActions(const QWidget *w);
// The title-bar buttons the window asks the window manager for (its Motif hints): "minimize",
// "maximize", "menu"; empty when the window asks nothing.
QStringList askedButtons(const QWidget *w);
// Asks the window manager to maximise w, or to make it full screen, as its title bar or a key does
// (a _NET_WM_STATE message to the window manager, not through Qt).
void askWindowManagerToMaximise(const QWidget *w);
void askWindowManagerForFullScreen(const QWidget *w);
// Asks the window manager to end w's maximised state, as the title bar's button does.
void askWindowManagerToRestore(const QWidget *w);
// Asks the window manager to close w, as the title bar's close button does (it asks the program).
void askWindowManagerToClose(const QWidget *w);

// Remembers every state a window takes from now on, also one that is undone at once.
class WindowStatesSeen : public QObject {
public:
    explicit WindowStatesSeen(QWidget *w);
    Qt::WindowStates seen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace testsupport
