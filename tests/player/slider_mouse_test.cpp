// The press, move and release decisions of the sliders, without widgets.
#include "player/slider_mouse.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Records the calls a SliderMouse makes, in order, in place of real controls. The place action
// also moves the thumb value that thumbLeft gives back, so a drag goes on from where its last step
// left the thumb.
class SliderMouseTest : public ::testing::Test {
protected:
    void attach(SliderMouse &m)
    {
        SliderActions &a = m.actions;
        a.place = [this](int x) {
            log << QStringLiteral("place %1").arg(x);
            thumb = x;
        };
        a.drag = [this] { log << QStringLiteral("drag"); };
        a.seek = [this] { log << QStringLiteral("seek"); };
        a.showThumb = [this](ButtonLook l) { look = l; };
        a.stepDown = [this] { log << QStringLiteral("down"); };
        a.stepUp = [this] { log << QStringLiteral("up"); };
        a.frontWidth = [this] { return front; };
        a.thumbLeft = [this] { return thumb; };
        a.setHeld = [this](bool h) { held = h; };
    }
    QStringList log;
    ButtonLook look = ButtonLook::Normal;
    int front = 50;
    int thumb = 40;
    bool held = false;
};

TEST_F(SliderMouseTest, PositionLeftDragSeeksOnceAtTheRelease)
{
    SliderMouse m(true);
    attach(m);
    m.press(SliderPart::Track, Qt::LeftButton, 100);
    EXPECT_TRUE(held);
    EXPECT_EQ(look, ButtonLook::Pressed);
    // The anchor is the thumb's left before the press plus the x pressed, 40 + 100, even though
    // the thumb has by then been placed at 100.
    EXPECT_EQ(m.anchor, 140);
    EXPECT_EQ(log, (QStringList {"place 100", "drag"}));
    log.clear();
    m.move(SliderPart::Track, 150);
    m.move(SliderPart::Track, 400); // outside the track: still the track's drag
    m.move(SliderPart::Front, 20);  // another control's move does nothing
    // Each move calls drag first and then places the thumb one left of x, so 150 gives 149; the
    // move reported for Front leaves no entry.
    EXPECT_EQ(log, (QStringList {"drag", "place 149", "drag", "place 399"}));
    // Hover changes nothing while dragging.
    m.leave();
    EXPECT_EQ(look, ButtonLook::Pressed);
    log.clear();
    m.release(SliderPart::Track, Qt::LeftButton, 400);
    EXPECT_EQ(log, (QStringList {"seek"}));
    EXPECT_FALSE(held);
    EXPECT_EQ(look, ButtonLook::Normal);
    m.enter();
    EXPECT_EQ(look, ButtonLook::Hover);
    m.leave();
    EXPECT_EQ(look, ButtonLook::Normal);
}

TEST_F(SliderMouseTest, PositionRightClicksStep)
{
    SliderMouse m(true);
    attach(m);
    // The end of the front decides on the track: 120 lies beyond 50 and steps up, while 50 itself
    // steps down.
    const struct {
        SliderPart part;
        int x;
        const char *step;
    } cases[] = {{SliderPart::Track, 120, "up"},
                 {SliderPart::Track, 50, "down"},
                 {SliderPart::Front, 49, "down"},
                 {SliderPart::Front, 10, "down"}};
    for (const auto &c : cases) {
        log.clear();
        m.press(c.part, Qt::RightButton, c.x);
        EXPECT_EQ(look, ButtonLook::Pressed);
        m.release(c.part, Qt::RightButton, c.x);
        EXPECT_EQ(log, QStringList {QString::fromLatin1(c.step)}) << c.x;
        EXPECT_EQ(look, ButtonLook::Hover);
        EXPECT_FALSE(held);
    }
    // A right press on the thumb does nothing.
    log.clear();
    m.press(SliderPart::Thumb, Qt::RightButton, 3);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(SliderMouseTest, PositionThumbDragFromItsLeft)
{
    SliderMouse m(true);
    attach(m);
    m.press(SliderPart::Thumb, Qt::LeftButton, 5);
    EXPECT_EQ(m.anchor, 45);
    EXPECT_EQ(thumb, 45);
    EXPECT_EQ(look, ButtonLook::Pressed);
    m.move(SliderPart::Thumb, 10);
    // The move counts from where the press put the thumb: 45 + 10 - 1 = 54.
    EXPECT_EQ(thumb, 54);
    log.clear();
    m.release(SliderPart::Thumb, Qt::LeftButton, 10);
    EXPECT_EQ(log, QStringList {"seek"});
    EXPECT_FALSE(m.anyDragging());
}

TEST_F(SliderMouseTest, VolumeFollowsTheMouseWithoutSeeking)
{
    // With false, the volume slider, a track move goes to x itself, 60 and not 59, and neither
    // drag nor seek is called.
    SliderMouse m(false);
    attach(m);
    m.press(SliderPart::Track, Qt::LeftButton, 30);
    m.move(SliderPart::Track, 60);
    m.release(SliderPart::Track, Qt::LeftButton, 60);
    EXPECT_EQ(log, (QStringList {"place 30", "place 60"}));
    EXPECT_FALSE(held);
    log.clear();
    m.press(SliderPart::Thumb, Qt::LeftButton, 4);
    m.move(SliderPart::Thumb, 6);
    // The thumb was left at 60, so the press at 4 places it at 64 and the move at 6 adds to that,
    // giving 70.
    EXPECT_EQ(log, (QStringList {"place 64", "place 70"}));
    m.release(SliderPart::Thumb, Qt::LeftButton, 6);
    log.clear();
    m.press(SliderPart::Track, Qt::RightButton, 80);
    m.press(SliderPart::Front, Qt::RightButton, 80);
    // The front steps down at 80 although that is past its width of 50: there the part pressed
    // decides, not x.
    EXPECT_EQ(log, (QStringList {"up", "down"}));
}

} // namespace
