#include "platform/window_fit.h"

#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

// Raises a minimum (and a maximum, when it is smaller) that widget set itself to what its layout
// needs; true when something changed. A widget without a layout, or whose limits already hold its
// layout, is left as it is.
bool RaiseLimitsToLayout(QWidget *widget)
{
    QLayout *layout = widget->layout();
    if (!layout)
        return false;
    layout->invalidate();
    const QSize need = layout->totalMinimumSize();
    const QSize minimum = widget->minimumSize();
    const QSize maximum = widget->maximumSize();
    const bool narrow = need.width() > maximum.width() || (minimum.width() > 0 && need.width() > minimum.width());
    const bool low = need.height() > maximum.height() || (minimum.height() > 0 && need.height() > minimum.height());
    if (widget->isWindow()) {
        // A window's layout holds its minimum unless the window set its own: the minimum is
        // smaller than the layout's only then.
        if (minimum.width() >= need.width() && minimum.height() >= need.height())
            return false;
    } else if (!narrow && !low) {
        return false;
    }
    // A fixed extent stays fixed at the larger value. Raising the minimum grows a smaller window
    // and leaves a larger one as it is.
    QSize raised = minimum;
    if (widget->isWindow() || narrow)
        raised.setWidth(std::max(minimum.width(), need.width()));
    if (widget->isWindow() || low)
        raised.setHeight(std::max(minimum.height(), need.height()));
    widget->setMaximumSize(maximum.expandedTo(raised));
    widget->setMinimumSize(raised);
    return true;
}

} // namespace

void FitWindowToLayout(QWidget *window)
{
    if (!window || !window->window()->layout())
        return;
    window = window->window();
    // A changed text invalidates only the layout of its own parent; the layouts above it learn of
    // it when the window is laid out again, which a hidden window never is. Each control tells
    // its parent's layout, so the sizes are computed afresh.
    const auto children = window->findChildren<QWidget *>();
    for (QWidget *c : children)
        if (c->window() == window)
            c->updateGeometry();
    // Panels inside out, then the window: a panel with limits of its own (a minimum or maximum
    // width it was designed with) holds what its layout needs.
    for (auto c = children.crbegin(); c != children.crend(); ++c)
        if ((*c)->window() == window && !(*c)->isHidden())
            RaiseLimitsToLayout(*c);
    window->layout()->invalidate();
    window->layout()->activate();
    RaiseLimitsToLayout(window);
}

namespace {

class FitOnShow : public QObject {
public:
    explicit FitOnShow(QWidget *window) : QObject(window) { setObjectName(QLatin1String(Name)); }

    static constexpr const char *Name = "fitWindowToLayoutOnShow";

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            // A window may still move controls into its layout in its own show handling.
            QPointer<QWidget> window = static_cast<QWidget *>(watched);
            QMetaObject::invokeMethod(
                this,
                [window] {
                    if (window && window->isVisible())
                        FitWindowToLayout(window);
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

void FitWindowToLayoutWhenShown(QWidget *window)
{
    if (!window || window->findChild<QObject *>(QLatin1String(FitOnShow::Name), Qt::FindDirectChildrenOnly))
        return;
    window->installEventFilter(new FitOnShow(window));
}
