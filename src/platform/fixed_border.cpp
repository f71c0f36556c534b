#include "platform/fixed_border.h"

#include "platform/window_fit.h"

#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QWidget>

namespace {

constexpr Qt::WindowStates Enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;

// Undoes a maximised or full-screen state of its window: at once before the window is shown, and
// right after the state changed on the screen (a window manager may offer full screen to any
// dialog). Its presence marks the window as one with a fixed border.
class FixedBorderGuard : public QObject {
public:
    explicit FixedBorderGuard(QWidget *window) : QObject(window) { setObjectName(QLatin1String(Name)); }

    static constexpr const char *Name = "fixedBorder";

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != parent())
            return false;
        auto *window = static_cast<QWidget *>(watched);
        if (!(window->windowState() & Enlarged))
            return false;
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            window->setWindowState(window->windowState() & ~Enlarged);
        } else if (event->type() == QEvent::WindowStateChange) {
            QPointer<QWidget> guarded = window;
            QMetaObject::invokeMethod(
                this,
                [guarded] {
                    if (guarded && (guarded->windowState() & Enlarged))
                        guarded->setWindowState(guarded->windowState() & ~Enlarged);
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

void GiveFixedBorder(QWidget *window, const QSize &clientSize, TitleButtons buttons)
{
    if (!window || HasFixedBorder(window))
        return;
    Qt::WindowFlags flags = (window->windowFlags() & (Qt::WindowType_Mask | Qt::WindowStaysOnTopHint))
                            | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                            | Qt::MSWindowsFixedSizeDialogHint;
    if (buttons != TitleButtons::Close)
        flags |= Qt::WindowMinimizeButtonHint;
    if (buttons != TitleButtons::Minimise)
        flags |= Qt::WindowCloseButtonHint;
    window->setWindowFlags(flags);
    if (clientSize.isEmpty() && window->layout())
        window->layout()->setSizeConstraint(QLayout::SetFixedSize);
    else
        window->setFixedSize(clientSize.expandedTo(window->minimumSizeHint()));
    window->installEventFilter(new FixedBorderGuard(window));
}

bool HasFixedBorder(const QWidget *window)
{
    return window && window->findChild<QObject *>(QLatin1String(FixedBorderGuard::Name), Qt::FindDirectChildrenOnly);
}

void SetFixedBorderSize(QWidget *window, const QSize &clientSize)
{
    if (!HasFixedBorder(window))
        return;
    window->setFixedSize(clientSize.expandedTo(window->minimumSizeHint()));
    // Texts changed since the layout was last computed may need more.
    FitWindowToLayout(window);
}
