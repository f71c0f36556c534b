#pragma once

// The filter that keeps the user's input out while an InputHold lives (input_hold.h): installed on
// the application, it lets input through only to
// - the windows that take it in every hold (the program's progress window and its Cancel),
// - the modal windows shown while the hold lives (the questions and messages of the work in hand),
// - the controls the work in hand names (a Stop button in the window that started it).
// Every other click, key, wheel turn, shortcut, context menu, drag and drop, and the window manager's
// close of a window, is dropped; a drag and a close are refused on the way (the drag's source learns
// that nothing was dropped). The program's quit goes through (LetQuitThroughInHolds), and so does the
// window manager's close of the window that holds the controls the work names (that window refuses
// it while the work runs, and hands it on to the quit: platform/quit_requests.h).

#include <QPointer>
#include <QWidget>

class QAction;

// Installs the filter once, when the program has a QApplication (and tells InputHold of it).
void InstallInputHoldFilter();

// A window whose input goes through in every hold (the progress window).
void LetInputThroughInHolds(QWidget *window);

// The quit of the program asked for in a hold: the window manager's close of window (its close
// button, Alt+F4) and the key of the action quit go through, as the tray's Exit does, to window's
// close, which waits for the work (platform/quit_after_step.h). The main window and its File > Exit.
// The key pressed in any other window goes through as well, to be handed on to the quit
// (platform/quit_requests.h).
void LetQuitThroughInHolds(QWidget *window, QAction *quit);
// Whether event is a key press (or its override) of the key of the quit's action.
bool IsQuitKey(const QEvent *event);

// A control of the work in hand (and what it holds) that takes input during the holds made while
// this object lives.
class InputHoldControl {
public:
    explicit InputHoldControl(QWidget *control);
    ~InputHoldControl();
    InputHoldControl(const InputHoldControl &) = delete;
    InputHoldControl &operator=(const InputHoldControl &) = delete;

private:
    QPointer<QWidget> m_control;
};

// True when the filter drops event sent to receiver now (tests ask it directly).
bool InputHoldDrops(QObject *receiver, QEvent *event);
