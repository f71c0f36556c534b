#include "platform/quit_requests.h"

#include "platform/input_hold_filter.h"
#include "platform/long_step.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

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
