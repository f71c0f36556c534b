#pragma once

// Every way the user asks the program to quit reaches the main window's close, which waits for a
// long step under way (platform/quit_after_step.h) and asks once: the tray's Exit (no input, it always
// did), File > Exit by its key and the window manager's close of the window (its close button,
// Alt+F4). In a hold of the user's input these go through the hold (LetQuitThroughInHolds); while a
// modal window of the step is up (the progress window), Qt itself keeps the window manager's close
// from the window it blocks, so on X11 the close is taken from the window manager's message and
// handed to the window during a step. Whichever window has the focus during a step, the quit's key
// pressed there, where the action's shortcut does not reach (it belongs to the main window), goes to
// the window's close as well; and a window of the step that refuses its close while the step is under
// way hands the window manager's close of it on to the quit (RefusedCloseAsksToQuit). Outside a step
// every close and key is Qt's as ever.

class QAction;
class QCloseEvent;
class QWidget;

void RouteQuitRequests(QWidget *window, QAction *quit);

// For a window that stays while its long step is under way (the progress window, New Catalog while it
// scans, Update Catalog while it runs), called where its closeEvent refuses the close: a close the
// window manager asks for during a step (the window's close button, Alt+F4) is the user's wish to
// quit, handed on to the close of the window given to RouteQuitRequests, which waits for the step and
// asks. A close the program makes itself, or one outside a step, asks nothing.
void RefusedCloseAsksToQuit(const QCloseEvent *event);
