#pragma once

// Input as the user gives it, for tests that run both on the offscreen platform and under a real
// window manager (testsupport::WindowManagerSession). Under a window manager (the "xcb" platform) it
// goes through the X server: xdotool (Debian package xdotool) moves the pointer, clicks and presses
// keys, so the window manager and the program see what they see of a user. Elsewhere QTest delivers
// the same input to the widget.

#include <Qt>

#include <QKeySequence>
#include <QPoint>
#include <QString>

#include <functional>

class QWidget;

namespace testsupport {

// Whether the program runs on a display with a window manager (the "xcb" platform).
bool UnderWindowManager();
// Why input cannot go through the X server (xdotool is not installed), or empty when it can or
// when no window manager is in use.
QString UserInputMissing();

// A left click in the middle of the widget, or at a point of it, with modifier keys held down.
void UserClick(QWidget *widget);
void UserClick(QWidget *widget, const QPoint &at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A key with its modifiers ("Ctrl+D", "Alt+3", "Esc"), pressed while window is the active window.
void UserKey(QWidget *window, const QKeySequence &key);
// Makes the window the active one as a task bar does (restoring it when it is minimised), and
// minimises it as its title bar's button does.
void UserActivate(QWidget *window);
void UserMinimise(QWidget *window);
// The window manager's close command for the window (Alt+F4 under openbox); on other platforms the
// close a window manager asks for, as Qt hands it on to the window (spontaneous: the user's).
void UserCloseWindow(QWidget *window);

// Runs open, which opens window (modally, or by input that opens it a moment later); once the window
// is on the screen (and, under a window manager, the active window) whileOpen runs inside its modal
// loop, once, and should close it. Returns when the window has closed and every handler of the
// command that opened it has returned: the number of times the window was shown meanwhile (a window
// shown again is closed, so a test never hangs on it). -1 when the window never showed or never
// closed within WaitLimitMilliseconds (test_support.h).
int TimesShown(QWidget *window, const std::function<void()> &open, const std::function<void()> &whileOpen);

} // namespace testsupport
