#include "platform/quit_requests.h"

#include "platform/input_hold_filter.h"
#include "platform/long_step.h"

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The window whose close quits the program.
QPointer<QWidget> &quitWindow()
{
    static QPointer<QWidget> s_window;
    return s_window;
}

// The quit's key pressed during a long step where the action's shortcut did not take it (a window
// other than the main window has the focus, the progress window above all): Qt hands it on as a key
// press, which goes to the window's close.
class StepQuitKey final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || !quitWindow() || !LongStep::underWay()
            || !IsQuitKey(event))
            return false;
        event->accept();
        quitWindow()->close();
        return true;
    }
};

xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The window manager's request to close the window (WM_DELETE_WINDOW) while a modal window blocks it
// during a long step: handed to the window's close, which Qt would not call.
class BlockedWindowClose final : public QAbstractNativeEventFilter {
public:
    BlockedWindowClose(QWidget *window, xcb_atom_t protocols, xcb_atom_t deleteWindow)
        : m_window(window)
        , m_protocols(protocols)
        , m_deleteWindow(deleteWindow)
    {
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t" || !m_window || !LongStep::underWay())
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto *m = static_cast<const xcb_client_message_event_t *>(message);
        if (m->format != 32 || m->type != m_protocols || m->data.data32[0] != m_deleteWindow
            || m->window != xcb_window_t(m_window->internalWinId()))
            return false;
        const QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == m_window)
            return false; // Qt hands it to the window itself
        m_window->close();
        return true;
    }

private:
    QPointer<QWidget> m_window;
    xcb_atom_t m_protocols;
    xcb_atom_t m_deleteWindow;
};

} // namespace

void RouteQuitRequests(QWidget *window, QAction *quit)
{
    LetQuitThroughInHolds(window, quit);
    quitWindow() = window;
    static QPointer<StepQuitKey> s_keys;
    if (!s_keys && qobject_cast<QApplication *>(QCoreApplication::instance())) {
        s_keys = new StepQuitKey(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(s_keys);
    }
    static std::unique_ptr<BlockedWindowClose> s_filter;
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app || !window || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const auto *x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;
    const xcb_atom_t protocols = internAtom(c, "WM_PROTOCOLS"), deleteWindow = internAtom(c, "WM_DELETE_WINDOW");
    if (protocols == XCB_ATOM_NONE || deleteWindow == XCB_ATOM_NONE)
        return;
    if (s_filter)
        app->removeNativeEventFilter(s_filter.get());
    s_filter = std::make_unique<BlockedWindowClose>(window, protocols, deleteWindow);
    app->installNativeEventFilter(s_filter.get());
}

void RefusedCloseAsksToQuit(const QCloseEvent *event)
{
    if (event->spontaneous() && quitWindow() && LongStep::underWay())
        quitWindow()->close();
}
