#include "player/slider_mouse.h"

void SliderMouse::startDrag(SliderPart part, int x, int placeAt)
{
    dragging[int(part)] = true;
    if (m_position) {
        if (actions.setHeld)
            actions.setHeld(true);
        anchor = thumbLeft() + x;
    }
    place(placeAt);
    if (m_position)
        run(actions.drag);
}

void SliderMouse::press(SliderPart part, Qt::MouseButton button, int x)
{
    if (part == SliderPart::Thumb) {
        if (button != Qt::LeftButton)
            return;
        startDrag(part, x, thumbLeft() + x);
        show(ButtonLook::Pressed);
        return;
    }
    show(ButtonLook::Pressed);
    if (button == Qt::LeftButton) {
        startDrag(part, x, x);
    } else if (button == Qt::RightButton) {
        const bool downSide = part == SliderPart::Front || x <= (actions.frontWidth ? actions.frontWidth() : 0);
        run(downSide ? actions.stepDown : actions.stepUp);
    }
}

void SliderMouse::move(SliderPart part, int x)
{
    if (!dragging[int(part)])
        return;
    const int at = part == SliderPart::Thumb ? thumbLeft() + x : x;
    if (m_position) {
        run(actions.drag);
        place(at - 1);
    } else {
        place(at);
    }
}

void SliderMouse::release(SliderPart part, Qt::MouseButton button, int)
{
    if (button == Qt::LeftButton) {
        if (!dragging[int(part)])
            return;
        dragging[int(part)] = false;
        show(ButtonLook::Normal);
        if (m_position) {
            run(actions.seek);
            if (actions.setHeld)
                actions.setHeld(false);
        }
    } else if (button == Qt::RightButton && part != SliderPart::Thumb) {
        show(ButtonLook::Hover);
    }
}

void SliderMouse::enter()
{
    if (!anyDragging())
        show(ButtonLook::Hover);
}

void SliderMouse::leave()
{
    if (!anyDragging())
        show(ButtonLook::Normal);
}
