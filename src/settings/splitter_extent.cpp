/*
 * Sizes a pane at once when it is visible and its splitter has a size; otherwise the number is
 * parked in a dynamic property of the pane, one for width and one for height. A PendingApplier
 * then waits for show or resize events of pane or splitter, applies the number and deletes itself.
 * A valid property is the only sign that a value is waiting, and PendingSplitterExtent reads just
 * that.
 */
#include "settings/splitter_extent.h"

#include <QEvent>
#include <QPointer>
#include <QSplitter>
#include <QVariant>

namespace {

const char *pendingProperty(bool width)
{
    return width ? "pendingSplitterWidth" : "pendingSplitterHeight";
}

QSplitter *splitterAlong(QWidget *w, bool width)
{
    auto *splitter = w ? qobject_cast<QSplitter *>(w->parentWidget()) : nullptr;
    // A child of the splitter that is not one of its panes has a negative index. A horizontal
    // splitter sets its panes side by side, so it governs widths only.
    if (!splitter || splitter->indexOf(w) < 0 || (splitter->orientation() == Qt::Horizontal) != width)
        return nullptr;
    return splitter;
}

bool laidOut(const QWidget *w, const QSplitter *splitter)
{
    return w->isVisible() && splitter->width() > 0 && splitter->height() > 0;
}

// The pane must belong to the splitter, as its index is used unchecked. With sizes 200, 300, 100
// and value 250 for the first pane, delta is 50 and the result is 250, 250, 100.
void applyNow(QWidget *w, QSplitter *splitter, int value)
{
    const int i = splitter->indexOf(w);
    QList<int> sizes = splitter->sizes();
    const int delta = value - sizes[i];
    sizes[i] = value;
    // The pane after it (or, for the last pane, the one before it) gives or takes the difference.
    const int other = i + 1 < sizes.size() ? i + 1 : i - 1;
    if (other >= 0)
        sizes[other] = qMax(0, sizes[other] - delta);
    splitter->setSizes(sizes);
}

// Watches a pane and its splitter until the waiting extent could be given. The work is done after the show
// or resize event has been handled, when the splitter has placed its panes.
class PendingApplier : public QObject {
public:
    PendingApplier(QWidget *pane, QSplitter *splitter, bool width)
        : QObject(pane)
        , m_pane(pane)
        , m_splitter(splitter)
        , m_property(pendingProperty(width))
    {
        setObjectName(QStringLiteral("pendingSplitterExtentApplier"));
        pane->installEventFilter(this);
        splitter->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The flag folds a burst of events into a single queued call.
        if ((event->type() == QEvent::Show || event->type() == QEvent::Resize) && !m_queued) {
            m_queued = true;
            QMetaObject::invokeMethod(
                this, [this] { tryApply(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void tryApply()
    {
        m_queued = false;
        if (!m_pane || !m_splitter)
            return;
        // Read now, not captured at creation, so the latest value given wins. An invalid property
        // means the extent was applied directly in the meantime, and the applier only has to
        // retire.
        const QVariant pending = m_pane->property(m_property);
        if (pending.isValid()) {
            // The filters stay installed, so the next show or resize tries again.
            if (!laidOut(m_pane, m_splitter))
                return;
            applyNow(m_pane, m_splitter, pending.toInt());
            m_pane->setProperty(m_property, QVariant());
        }
        m_pane->removeEventFilter(this);
        m_splitter->removeEventFilter(this);
        deleteLater();
    }

    QPointer<QWidget> m_pane;
    QPointer<QSplitter> m_splitter;
    const char *m_property;
    bool m_queued = false;
};

} // namespace

bool SetSplitterExtent(QWidget *w, bool width, int value)
{
    QSplitter *splitter = splitterAlong(w, width);
    if (!splitter)
        return false;
    const char *property = pendingProperty(width);
    if (laidOut(w, splitter)) {
        // Drops an older waiting value, which an applier still watching would otherwise put over
        // this one.
        w->setProperty(property, QVariant());
        applyNow(w, splitter, value);
        return true;
    }
    // If a value was waiting, its applier exists already and will pick up the replaced number.
    const bool waiting = w->property(property).isValid();
    w->setProperty(property, value);
    if (!waiting)
        new PendingApplier(w, splitter, width);
    return true;
}

std::optional<int> PendingSplitterExtent(const QWidget *w, bool width)
{
    const QVariant pending = w ? w->property(pendingProperty(width)) : QVariant();
    if (!pending.isValid())
        return std::nullopt;
    return pending.toInt();
}
