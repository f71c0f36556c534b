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
#include <QString>

#include <sys/types.h>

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

} // namespace testsupport
