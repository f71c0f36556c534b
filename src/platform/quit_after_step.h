#pragma once

// The program's quit asked for while a long step is under way on the program's thread
// (platform/long_step.h: a command that is no input to a window, the tray menu's Exit or a close the
// program makes itself, comes in the middle of it). The quit never runs inside the step: the steps
// that can stop losing nothing stop (those of LongStep's stopForQuit, and a hold's work while it
// offers Cancel, InputHold::setCancellable), and the quit runs once no step is under way. A step
// still under way a second after the quit was asked for brings the question whether to quit as
// soon as it is done, asked without waiting (Dialogs::openMessageBox): the step goes on while the
// question is up, and its own windows stay usable. Yes quits as soon as no step is under way (at once
// when the step ended before the answer); No keeps the program running. Every way to quit comes here
// (the tray's Exit, File > Exit and the window's close: platform/quit_requests.h), and asks once.

#include <QString>
#include <QtGlobal>

#include <functional>

class QWidget;

namespace QuitAfterStep {

// Asks for the quit: quit() runs at once when no step is under way, else as told above (parent owns
// the question). A second request while one waits changes nothing.
void request(const std::function<void()> &quit, QWidget *parent);
// A quit waits for a step.
bool pending();

// The question asked when the step is still under way after QuestionAfterMs.
QString questionText();
inline constexpr int QuestionAfterMs = 1000;

// For tests: the steady clock, in milliseconds, the second is counted on (empty: the system's).
void setClock(std::function<qint64()> clock);

} // namespace QuitAfterStep
