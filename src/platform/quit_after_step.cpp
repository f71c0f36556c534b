#include "platform/quit_after_step.h"

#include "platform/apptitle.h"
#include "platform/dialogs.h"
#include "platform/input_hold.h"
#include "platform/lang_format.h"
#include "platform/language_text.h"
#include "platform/long_step.h"
#include "platform/pump_clock.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace {

struct Waiting {
    bool pending = false;
    bool asking = false; // the question is up
    bool asked = false;
    quint64 question = 0; // the question of the request in hand
    qint64 since = 0;
    std::function<void()> quit;
    QPointer<QWidget> parent;
    QPointer<QTimer> look;
    std::function<qint64()> clock;
};

Waiting &waiting()
{
    static Waiting w;
    return w;
}

qint64 nowMs()
{
    const Waiting &w = waiting();
    return w.clock ? w.clock() : PumpClock::steadyMs();
}

void finish(bool quit)
{
    Waiting &w = waiting();
    w.pending = false;
    if (w.look)
        w.look->stop();
    LongStep::stopsForQuit(false);
    const std::function<void()> run = std::exchange(w.quit, {});
    if (quit && run)
        run();
}

void answered(quint64 question, int answer)
{
    Waiting &w = waiting();
    if (!w.pending || question != w.question)
        return;
    w.asking = false;
    // Yes: the quit comes from the timer as soon as no step is under way.
    if (answer != Dialogs::Yes)
        finish(false);
}

// Looked at from a timer: the timers run inside the step's own pumps as well, where a step is still
// under way, and back in the event loop once it is over.
void look()
{
    Waiting &w = waiting();
    if (!w.pending)
        return;
    InputHold::requestCancel(); // a hold's work that offers Cancel now
    if (!LongStep::underWay()) {
        // A question still up waits for its answer, the step over or not.
        if (!w.asking)
            finish(true);
        return;
    }
    if (w.asked || nowMs() - w.since < QuitAfterStep::QuestionAfterMs)
        return;
    w.asked = w.asking = true;
    // Asked without waiting: the step goes on meanwhile (this runs inside its pump).
    Dialogs::openMessageBox(QuitAfterStep::questionText(), Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No,
                            Dialogs::Yes, w.parent,
                            [question = w.question](int answer) { answered(question, answer); });
}

} // namespace

void QuitAfterStep::request(const std::function<void()> &quit, QWidget *parent)
{
    Waiting &w = waiting();
    if (w.pending)
        return;
    if (!LongStep::underWay()) {
        if (quit)
            quit();
        return;
    }
    w.pending = true;
    w.asked = w.asking = false;
    ++w.question;
    w.since = nowMs();
    w.quit = quit;
    w.parent = parent;
    if (!w.look && QCoreApplication::instance()) {
        w.look = new QTimer(QCoreApplication::instance());
        w.look->setInterval(20);
        QObject::connect(w.look, &QTimer::timeout, look);
    }
    if (w.look)
        w.look->start();
    LongStep::stopsForQuit(true);
    InputHold::requestCancel();
}

bool QuitAfterStep::pending()
{
    return waiting().pending;
}

QString QuitAfterStep::questionText()
{
    return LangFormat(LanguageText("ProgramQuit", 1, "%s is still at work. Quit as soon as the work in hand is done?"),
                      {QString::fromLatin1(AppTitle)});
}

void QuitAfterStep::setClock(std::function<qint64()> clock)
{
    waiting().clock = std::move(clock);
}
