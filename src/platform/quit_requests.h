#pragma once

// Every way the user asks the program to quit reaches the main window's close, which waits for a
// long step under way (platform/quit_after_step.h) and asks once: the tray's Exit (no input, it always
// did), File > Exit by its key and the window manager's close of the window (its close button,
// Alt+F4). In a hold of the user's input these go through the hold (LetQuitThroughInHolds); while a
// modal window of the step is up (the progress window), Qt itself keeps the window manager's close
// from the window it blocks, so on X11 the close is taken from the window manager's message and
// handed to the window during a step. Outside a step every close is Qt's as ever.

class QAction;
class QWidget;

void RouteQuitRequests(QWidget *window, QAction *quit);
