#include "platform/input_hold.h"
#include "platform/input_hold_filter.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/QTest>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

QMouseEvent press(Qt::MouseButtons held = Qt::LeftButton, QEvent::Type type = QEvent::MouseButtonPress)
{
    return QMouseEvent(type, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, held, Qt::NoModifier);
}

} // namespace

// While a hold lives, the user's input reaches only the windows of the work in hand: the windows
// that take it in every hold (the progress window), modal windows shown during the hold (its
// questions), and the controls the work names; everything else is dropped, and nothing is dropped
// outside a hold.
TEST(InputHold, OnlyTheWindowsOfTheWorkInHandTakeInput)
{
    InstallInputHoldFilter();
    QWidget main;
    auto *button = new QPushButton(&main);
    auto *stop = new QPushButton(&main);
    QDialog progress;
    auto *cancel = new QPushButton(&progress);
    LetInputThroughInHolds(&progress);
    QDialog before;
    before.setModal(true);
    QAction action(&main);

    QMouseEvent click = press();
    QMouseEvent drag = press(Qt::LeftButton, QEvent::MouseMove);
    QMouseEvent hover = press(Qt::NoButton, QEvent::MouseMove);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QWheelEvent wheel(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCloseEvent close;
    QEvent shortcut(QEvent::Shortcut);
    QEvent paint(QEvent::UpdateRequest);

    // Outside a hold nothing is dropped.
    for (QEvent *e : std::initializer_list<QEvent *> {&click, &key, &close, &shortcut})
        EXPECT_FALSE(InputHoldDrops(button, e));

    progress.show();
    before.show();
    {
        const InputHold hold;
        const InputHoldControl stopTakesInput(stop);
        QDialog question(&main);
        question.setModal(true);
        auto *yes = new QPushButton(&question);
        question.show(); // a question of the work in hand
        struct Case {
            const char *what;
            QObject *receiver;
            QEvent *event;
            bool dropped;
        };
        const Case cases[] = {
            {"a click on another window", button, &click, true},
            {"a drag over it", button, &drag, true},
            {"a key", button, &key, true},
            {"a wheel turn", button, &wheel, true},
            {"a shortcut to its action", &action, &shortcut, true},
            {"a modal window shown before the hold", &before, &click, true},
            {"the pointer over it", button, &hover, false},
            {"a repaint", button, &paint, false},
            {"the progress window's Cancel", cancel, &click, false},
            {"the work's Stop", stop, &click, false},
            {"a question of the work", yes, &key, false},
        };
        for (const Case &c : cases)
            EXPECT_EQ(InputHoldDrops(c.receiver, c.event), c.dropped) << c.what;
        question.hide();
        // The window manager's close of another window is dropped; the work closing a window of its
        // own is not, nor the window manager's close of the window that holds the work's controls
        // (the window decides: it stays while the work runs).
        QCloseEvent byWindowManager;
        QSpontaneKeyEvent::setSpontaneous(&byWindowManager);
        EXPECT_TRUE(InputHoldDrops(&before, &byWindowManager));
        EXPECT_FALSE(InputHoldDrops(&before, &close));
        EXPECT_FALSE(InputHoldDrops(&main, &byWindowManager));
    }
    // What a hold allowed ends with it.
    EXPECT_FALSE(InputHoldDrops(button, &click));
    {
        const InputHold hold;
        EXPECT_TRUE(InputHoldDrops(stop, &click));
    }
    progress.hide();
    before.hide();
}

// A drag over a window during a hold is refused, as by a widget that takes no drops: its source is
// told that nothing was taken (a source that moves would delete what it dragged), and the widget
// sees none of it. Outside the hold the same widget takes it.
TEST(InputHold, ADragDuringAHoldIsRefusedToItsSource)
{
    InstallInputHoldFilter();
    class DropTarget : public QWidget {
    public:
        int seen = 0;
        DropTarget() { setAcceptDrops(true); }

    protected:
        void dragEnterEvent(QDragEnterEvent *e) override { take(e); }
        void dragMoveEvent(QDragMoveEvent *e) override { take(e); }
        void dropEvent(QDropEvent *e) override { take(e); }

    private:
        void take(QDropEvent *e)
        {
            ++seen;
            e->acceptProposedAction();
        }
    };
    QWidget window;
    auto *target = new DropTarget;
    target->setParent(&window);
    window.show();
    QMimeData data;
    data.setText(QStringLiteral("moved text"));
    const auto send = [&](QEvent::Type type) {
        std::unique_ptr<QDropEvent> e;
        if (type == QEvent::DragEnter)
            e = std::make_unique<QDragEnterEvent>(QPoint(1, 1), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        else if (type == QEvent::DragMove)
            e = std::make_unique<QDragMoveEvent>(QPoint(1, 1), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        else
            e = std::make_unique<QDropEvent>(QPointF(1, 1), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, e.get());
        return e->isAccepted() && e->dropAction() != Qt::IgnoreAction;
    };
    const QEvent::Type kinds[] = {QEvent::DragEnter, QEvent::DragMove, QEvent::Drop};
    {
        const InputHold hold;
        for (QEvent::Type type : kinds)
            EXPECT_FALSE(send(type)) << type;
        EXPECT_EQ(target->seen, 0);
    }
    for (QEvent::Type type : kinds)
        EXPECT_TRUE(send(type)) << type;
    EXPECT_EQ(target->seen, 3);
}

// The program's quit asked for during a hold goes through, to the window that waits for the work:
// the window manager's close of that window and the key of its Exit (the key's override is refused on
// the way, so that it reaches the action as its shortcut). The closes of other windows and other
// keys stay dropped.
TEST(InputHold, TheQuitGoesThroughAHoldToTheWindowThatWaitsForTheWork)
{
    InstallInputHoldFilter();
    class Window : public QWidget {
    public:
        int closes = 0;

    protected:
        void closeEvent(QCloseEvent *e) override
        {
            ++closes;
            e->ignore();
        }
    };
    Window main, other;
    auto *focus = new QPushButton(&main);
    QAction exit(&main), save(&main);
    exit.setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    save.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    main.addAction(&exit);
    main.addAction(&save);
    int exits = 0, saves = 0;
    QObject::connect(&exit, &QAction::triggered, [&] { ++exits; });
    QObject::connect(&save, &QAction::triggered, [&] { ++saves; });
    LetQuitThroughInHolds(&main, &exit);
    main.show();
    other.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    focus->setFocus();

    const InputHold hold;
    QCloseEvent byWindowManager;
    QSpontaneKeyEvent::setSpontaneous(&byWindowManager);
    EXPECT_FALSE(InputHoldDrops(&main, &byWindowManager));
    EXPECT_TRUE(InputHoldDrops(&other, &byWindowManager));
    QEvent shortcut(QEvent::Shortcut);
    EXPECT_FALSE(InputHoldDrops(&exit, &shortcut));
    EXPECT_TRUE(InputHoldDrops(&save, &shortcut));

    // As Qt hands on the window manager's close and the keyboard's keys.
    for (QWidget *w : {static_cast<QWidget *>(&main), static_cast<QWidget *>(&other)}) {
        QCloseEvent close;
        QApplication::sendEvent(w->windowHandle(), &close);
    }
    EXPECT_EQ(main.closes, 1);
    EXPECT_EQ(other.closes, 0);
    QTest::keyClick(focus, Qt::Key_F4, Qt::AltModifier);
    QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(saves, 0);
    LetQuitThroughInHolds(nullptr, nullptr);
}

// A hold that lasts shows the progress window with its text once, with Cancel only where the work
// can stop; a Cancel asked while it cannot is not kept; the window goes with the hold.
TEST(InputHold, ALongHoldShowsTheProgressWindowWithCancelWhereTheWorkCanStop)
{
    InstallInputHoldFilter();
    InputHold::Hooks &hooks = InputHold::hooks();
    const InputHold::Hooks saved = hooks;
    qint64 now = 0;
    QStringList shown;
    QList<bool> cancellable;
    int hidden = 0;
    hooks.clock = [&now] { return now; };
    hooks.showProgress = [&](const QString &text, bool on) {
        shown << text;
        cancellable << on;
    };
    hooks.setCancellable = [&](bool on) { cancellable << on; };
    hooks.hideProgress = [&] { ++hidden; };
    {
        const InputHold hold(QStringLiteral("Sorting"));
        const InputHold inner(QStringLiteral("inner"));
        InputHold::letEventsThrough();
        now = InputHold::LongHoldMs - 1;
        InputHold::letEventsThrough();
        EXPECT_TRUE(shown.isEmpty());
        InputHold::setCancellable(true);
        now = InputHold::LongHoldMs;
        InputHold::letEventsThrough();
        InputHold::letEventsThrough();
        EXPECT_EQ(shown, QStringList {QStringLiteral("Sorting")});
        InputHold::setCancellable(false);
        InputHold::requestCancel();
        EXPECT_FALSE(InputHold::cancelRequested());
        InputHold::setCancellable(true);
        InputHold::requestCancel();
        EXPECT_TRUE(InputHold::cancelRequested());
        EXPECT_EQ(hidden, 0);
    }
    EXPECT_EQ(cancellable, (QList<bool> {true, false, true}));
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(InputHold::cancelRequested());
    // Work that shows its own progress gets no second window.
    {
        const InputHold hold(QString(), InputHold::Progress::OwnWindow);
        now += 10 * InputHold::LongHoldMs;
        InputHold::letEventsThrough();
    }
    EXPECT_EQ(shown.size(), 1);
    hooks = saved;
}
