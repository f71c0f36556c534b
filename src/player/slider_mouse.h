#pragma once

#include "player/transport_button_looks.h"

#include <Qt>

#include <array>
#include <functional>

// The controls of a player-bar slider on which the mouse acts.
enum class SliderPart { Track = 0, Front = 1, Thumb = 2 };

// What a slider's mouse handling does to the bar and the player.
struct SliderActions {
    std::function<void(int x)> place; // position: SetPositionSlider(x); volume: SetVolume(x, true)
    std::function<void()> drag;       // position: the time text for the thumb's place
    std::function<void()> seek;       // position: seek to the thumb's place
    std::function<void(ButtonLook)> showThumb;
    std::function<void()> stepDown;    // 5 seconds back / volume down
    std::function<void()> stepUp;      // 5 seconds forward / volume up
    std::function<int()> frontWidth;   // width of the filled part
    std::function<int()> thumbLeft;    // Left of the thumb
    std::function<void(bool)> setHeld; // position: the track display and polls leave the slider alone
};

// The press, move, release, enter and leave decisions of the position slider (position true) or
// the volume slider. A drag belongs to the control it started on until its left release there.
class SliderMouse {
public:
    explicit SliderMouse(bool position) : m_position(position) {}

    SliderActions actions;
    // Position slider: the drag flags (track, filled part, thumb) and the drag anchor.
    std::array<bool, 3> dragging {};
    int anchor = 0;

    bool anyDragging() const { return dragging[0] || dragging[1] || dragging[2]; }

    void press(SliderPart part, Qt::MouseButton button, int x);
    void move(SliderPart part, int x);
    void release(SliderPart part, Qt::MouseButton button, int x);
    void enter();
    void leave();

private:
    void run(const std::function<void()> &f) const
    {
        if (f)
            f();
    }
    void show(ButtonLook look) const
    {
        if (actions.showThumb)
            actions.showThumb(look);
    }
    int thumbLeft() const { return actions.thumbLeft ? actions.thumbLeft() : 0; }
    void place(int x) const
    {
        if (actions.place)
            actions.place(x);
    }
    void startDrag(SliderPart part, int x, int placeAt);

    bool m_position;
};
