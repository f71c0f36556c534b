#include "platform/window_frame.h"

#include "platform/fixed_border.h"

#include <QEvent>
#include <QHash>
#include <QObject>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace {

struct FrameState {
    QMargins margins;                 // as measured in a normal state, or as the geometry was last given with
    bool known = false;               // measured on the screen in a normal state
    bool hasMargins = false;          // margins hold something
    std::optional<QRect> wanted;      // an outer geometry given before the frame was known: put right
                                      // once the window is framed in a normal state
    QMargins wantedWith;              // the margins the inner geometry for wanted was last worked out with
    std::optional<QMargins> enlarged; // as measured last while maximised or full screen
    QMargins normal;                  // measured last in a normal state with a frame: what other windows take
    quint64 learned = 0;              // when normal was measured (a running count; 0: never)
};

bool shownOnScreen(const QWidget *w)
{
    const QWindow *handle = w->windowHandle();
    return handle && w->isVisible() && handle->isExposed();
}

bool takesNormalGeometry(const QWidget *w)
{
    return !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

// Watches the tracked windows (and their platform windows, for the expose that follows the window
// manager's framing) and keeps their frame margins.
class FrameTracker : public QObject {
public:
    static FrameTracker &instance()
    {
        // Lives as long as the process: windows may outlive any owner we could give it.
        static FrameTracker *tracker = new FrameTracker;
        return *tracker;
    }

    const FrameState *state(const QWidget *w) const
    {
        const auto it = m_states.constFind(w);
        return it == m_states.constEnd() ? nullptr : &it.value();
    }

    FrameState &track(QWidget *w)
    {
        auto it = m_states.find(w);
        if (it != m_states.end())
            return it.value();
        w->installEventFilter(this);
        connect(w, &QObject::destroyed, this, [this, w] { m_states.remove(w); });
        FrameState &s = m_states[w];
        watchHandle(w);
        learn(w);
        return s;
    }

    // The best guess at w's margins before it has been framed: what its platform window reports
    // (where the platform knows it before the window is shown), else the margins of the framed
    // window measured last in a normal state, else none.
    QMargins estimate(const QWidget *w) const
    {
        if (const QWindow *handle = w->windowHandle(); handle && !handle->frameMargins().isNull())
            return handle->frameMargins();
        QMargins margins;
        quint64 latest = 0;
        for (auto it = m_states.constBegin(); it != m_states.constEnd(); ++it) {
            if (it.key() != w && it.value().learned > latest) {
                latest = it.value().learned;
                margins = it.value().normal;
            }
        }
        return margins;
    }

    // Reads w's margins once the window manager has framed it in a normal state, and puts right an
    // outer geometry that was given before: the inner geometry worked out with other margins is
    // given again with these, until the margins read agree with the ones it was given with.
    void learn(QWidget *w)
    {
        if (w == m_applying || !shownOnScreen(w))
            return;
        FrameState &s = m_states[w];
        const QMargins real = w->windowHandle()->frameMargins();
        // A maximised window's frame is not its normal one (the window manager may drop the
        // borders); its normal geometry is put right once it is back in the normal state.
        if (!takesNormalGeometry(w)) {
            s.enlarged = real;
            return;
        }
        // For a while after the window left the maximised state, the window manager may still be
        // changing its frame, and the platform may report the frame it had there: such a reading
        // serves until the next one, but does not end the putting right, nor serve other windows.
        const bool maybeOld = s.enlarged && real == *s.enlarged;
        s.margins = real;
        s.known = s.hasMargins = true;
        // A frameless window says nothing of the others.
        if (!maybeOld && !real.isNull() && (real != s.normal || !s.learned)) {
            s.normal = real;
            s.learned = ++m_count;
        }
        if (!s.wanted)
            return;
        if (real == s.wantedWith) {
            if (!maybeOld)
                s.wanted.reset();
            return;
        }
        s.wantedWith = real;
        setInnerGeometry(w, s.wanted->marginsRemoved(real));
    }

    // Gives w an inner geometry. A window with a fixed border takes its size as its fixed size
    // (never below what its texts need); any other keeps its limits, within which Qt holds the size.
    // The move and resize that Qt reports at once say nothing new of the frame: the margins it
    // reports then are the ones read before, and the window manager has not answered yet.
    void setInnerGeometry(QWidget *w, const QRect &inner)
    {
        QWidget *const outerCall = m_applying;
        m_applying = w;
        if (HasFixedBorder(w))
            SetFixedBorderSize(w, inner.size());
        w->setGeometry(inner);
        m_applying = outerCall;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (auto *handle = qobject_cast<QWindow *>(watched)) {
            if (event->type() == QEvent::Expose) {
                if (QWidget *w = m_handles.value(handle))
                    learn(w);
            }
            return false;
        }
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || !m_states.contains(w))
            return false;
        switch (event->type()) {
        case QEvent::Show:
            if (!event->spontaneous())
                beforeShow(w);
            break;
        case QEvent::Hide:
            // Shown again, the window keeps its place: a dialog is not centred again.
            if (!event->spontaneous())
                w->setAttribute(Qt::WA_Moved, true);
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            learn(w);
            break;
        default:
            break;
        }
        return false;
    }

private:
    FrameTracker() = default;

    void watchHandle(QWidget *w)
    {
        QWindow *handle = w->windowHandle();
        if (!handle || m_handles.value(handle) == w)
            return;
        m_handles.insert(handle, w);
        handle->installEventFilter(this);
        connect(handle, &QObject::destroyed, this, [this, handle] { m_handles.remove(handle); });
    }

    // The window is about to go on the screen: a geometry given with estimated margins takes the
    // best estimate there is now (another window may have been framed meanwhile).
    void beforeShow(QWidget *w)
    {
        watchHandle(w);
        FrameState &s = m_states[w];
        if (!s.wanted || s.known || !takesNormalGeometry(w))
            return;
        const QMargins best = estimate(w);
        if (best == s.wantedWith)
            return;
        s.margins = s.wantedWith = best;
        setInnerGeometry(w, s.wanted->marginsRemoved(best));
    }

    QHash<const QWidget *, FrameState> m_states;
    QHash<const QWindow *, QWidget *> m_handles;
    quint64 m_count = 0;
    QWidget *m_applying = nullptr; // the window being given a geometry
};

} // namespace

void TrackWindowFrame(QWidget *w)
{
    if (w && w->isWindow())
        FrameTracker::instance().track(w);
}

QMargins WindowFrameMargins(const QWidget *w)
{
    const FrameTracker &tracker = FrameTracker::instance();
    if (const FrameState *s = tracker.state(w); s && s->hasMargins)
        return s->margins;
    return tracker.estimate(w);
}

bool WindowFrameKnown(const QWidget *w)
{
    const FrameState *s = FrameTracker::instance().state(w);
    return s && s->known;
}

QRect OuterGeometry(const QWidget *w)
{
    if (shownOnScreen(w))
        return w->geometry().marginsAdded(w->windowHandle()->frameMargins());
    return w->geometry().marginsAdded(WindowFrameMargins(w));
}

void SetOuterGeometry(QWidget *w, const QRect &outer)
{
    if (!w || !w->isWindow())
        return;
    FrameTracker &tracker = FrameTracker::instance();
    FrameState &s = tracker.track(w);
    tracker.learn(w);
    if (!s.known) {
        s.margins = s.wantedWith = tracker.estimate(w);
        s.hasMargins = true;
        s.wanted = outer;
    } else {
        s.wanted.reset(); // this geometry replaces one still to be put right
    }
    tracker.setInnerGeometry(w, outer.marginsRemoved(s.margins));
}
