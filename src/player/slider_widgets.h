#pragma once

#include "player/slider_mouse.h"

#include <QObject>

class QWidget;

// Hands the mouse events of a slider's track, filled part and thumb to its SliderMouse, in each
// control's own coordinates. The control that gets a press keeps the mouse until the release, so
// a drag ends on the control it began on, also when released outside it.
class SliderMouseFilter : public QObject {
    Q_OBJECT
public:
    SliderMouseFilter(SliderMouse *mouse, QWidget *track, QWidget *front, QWidget *thumb, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SliderMouse *m_mouse;
    QWidget *m_track, *m_front, *m_thumb;
};
