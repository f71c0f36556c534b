#include "support/user_input.h"

#include "support/test_support.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace testsupport {

namespace {

// Runs xdotool with arguments on the display the program uses.
void xdotool(const QStringList &arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

// The key in xdotool's words: "ctrl+d", "alt+F4", "Escape".
QString xdotoolKey(const QKeySequence &key)
{
    QStringList parts = key.toString(QKeySequence::PortableText).split(QLatin1Char('+'));
    QString last = parts.takeLast();
    if (last == QLatin1String("Esc"))
        last = QStringLiteral("Escape");
    else if (last == QLatin1String("Del"))
        last = QStringLiteral("Delete");
    else if (last.size() == 1)
        last = last.toLower();
    for (QString &modifier : parts)
        modifier = modifier.toLower();
    parts << last;
    return parts.join(QLatin1Char('+'));
}

// Shown and, under a window manager, framed and active: ready for the user's input.
bool onScreen(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    if (!window->isVisible() || !handle || !handle->isExposed())
        return false;
    return !UnderWindowManager() || window->isActiveWindow();
}

class ShowCounter : public QObject {
public:
    int shows = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous())
            ++shows;
        return false;
    }
};

} // namespace

bool UnderWindowManager()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

QString UserInputMissing()
{
    if (!UnderWindowManager() || !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        return QString();
    return QStringLiteral("xdotool is not installed (Debian package xdotool)");
}

void UserClick(QWidget *widget)
{
    UserClick(widget, widget->rect().center());
}

void UserClick(QWidget *widget, const QPoint &at, Qt::KeyboardModifiers modifiers)
{
    if (!UnderWindowManager()) {
        QTest::mouseClick(widget, Qt::LeftButton, modifiers, at);
        return;
    }
    // The point within the window, placed on the screen by the X server itself: right after the
    // window manager has moved a window (restored it, say), Qt may still hold its place before.
    const QPoint inWindow = widget->mapTo(widget->window(), at);
    QStringList held;
    if (modifiers & Qt::ShiftModifier)
        held << QStringLiteral("shift");
    if (modifiers & Qt::ControlModifier)
        held << QStringLiteral("ctrl");
    QStringList arguments {QStringLiteral("mousemove"), QStringLiteral("--window"),
                           QString::number(widget->window()->winId()), QString::number(inWindow.x()),
                           QString::number(inWindow.y())};
    for (const QString &key : held)
        arguments << QStringLiteral("keydown") << key;
    arguments << QStringLiteral("click") << QStringLiteral("1");
    for (const QString &key : held)
        arguments << QStringLiteral("keyup") << key;
    xdotool(arguments);
}

void UserKey(QWidget *window, const QKeySequence &key)
{
    if (!UnderWindowManager()) {
        const QKeyCombination combination = key[0];
        QWidget *target = QApplication::focusWidget() && QApplication::focusWidget()->window() == window
                              ? QApplication::focusWidget()
                              : window;
        QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
        return;
    }
    xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), xdotoolKey(key)});
}

void UserActivate(QWidget *window)
{
    if (!UnderWindowManager()) {
        window->showNormal();
        window->activateWindow();
        return;
    }
    // As a task bar does: the window manager takes it from a pager, also for a minimised window.
    xdotool({QStringLiteral("windowactivate"), QString::number(window->winId())});
}

void UserMinimise(QWidget *window)
{
    if (!UnderWindowManager()) {
        window->showMinimized();
        return;
    }
    xdotool({QStringLiteral("windowminimize"), QString::number(window->winId())});
}

void UserCloseWindow(QWidget *window)
{
    if (!UnderWindowManager()) {
        // As Qt hands it on to the window: a close the user asked for (spontaneous), not the
        // program's own (QWindow::close).
        if (QWindow *handle = window->windowHandle()) {
            QCloseEvent close;
            QCoreApplication::sendEvent(handle, &close);
        }
        return;
    }
    UserKey(window, QKeySequence(Qt::ALT | Qt::Key_F4));
}

int TimesShown(QWidget *window, const std::function<void()> &open, const std::function<void()> &whileOpen)
{
    const QPointer<QWidget> guard(window);
    ShowCounter counter;
    window->installEventFilter(&counter);
    bool ran = false;
    bool running = false;
    bool stuck = false;
    // A window that never gets ready, or that whileOpen left open, is closed after the wait limit: its
    // modal loop would otherwise never end.
    QDeadlineTimer deadline(WaitLimitMilliseconds);
    QTimer steps;
    steps.setInterval(10);
    QObject::connect(&steps, &QTimer::timeout, [&] {
        if (running || !guard || !guard->isVisible())
            return;
        if (deadline.hasExpired()) {
            stuck = true;
            guard->hide();
            return;
        }
        if (!onScreen(guard))
            return;
        if (ran) {
            // Shown again after whileOpen closed it: counted, and closed so that the test goes on.
            if (counter.shows > 1)
                guard->hide();
            return;
        }
        running = true;
        whileOpen();
        running = false;
        ran = true;
        deadline.setRemainingTime(WaitLimitMilliseconds);
    });
    steps.start();
    open();
    // Where open only gave the input that opens the window, the window opens and closes in here;
    // these checks run again only when every handler of the command has returned.
    while (!(ran && guard && guard->isHidden()) && !stuck && !deadline.hasExpired())
        QTest::qWait(10);
    steps.stop();
    if (!guard)
        return -1;
    window->removeEventFilter(&counter);
    if (stuck || !ran || !window->isHidden()) {
        window->hide();
        return -1;
    }
    return counter.shows;
}

} // namespace testsupport
