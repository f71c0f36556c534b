#include "player/slider_widgets.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

SliderMouseFilter::SliderMouseFilter(SliderMouse *mouse, QWidget *track, QWidget *front, QWidget *thumb,
                                     QObject *parent)
    : QObject(parent)
    , m_mouse(mouse)
    , m_track(track)
    , m_front(front)
    , m_thumb(thumb)
{
    for (QWidget *w : {track, front, thumb}) {
        w->installEventFilter(this);
        w->setCursor(Qt::PointingHandCursor);
    }
}

bool SliderMouseFilter::eventFilter(QObject *watched, QEvent *event)
{
    const SliderPart part = watched == m_thumb   ? SliderPart::Thumb
                            : watched == m_front ? SliderPart::Front
                                                 : SliderPart::Track;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *e = static_cast<QMouseEvent *>(event);
        m_mouse->press(part, e->button(), int(e->position().x()));
        return true;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        m_mouse->move(part, int(e->position().x()));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *e = static_cast<QMouseEvent *>(event);
        m_mouse->release(part, e->button(), int(e->position().x()));
        return true;
    }
    case QEvent::Enter:
        if (part != SliderPart::Thumb)
            m_mouse->enter();
        break;
    case QEvent::Leave:
        // Leaving the filled part for the track around it is no leave of the slider.
        if (part == SliderPart::Track || (part == SliderPart::Front && !m_track->underMouse()))
            m_mouse->leave();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
