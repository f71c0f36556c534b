/*
 * Checks the looks of the transport buttons at three levels: the table that turns a look and an
 * event into the next look, the pictures drawn for a look, and a TransportButtonLooks object that
 * follows the events of a real button and sets its icon.
 */
#include "player/transport_button_looks.h"

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A press counts even without an Enter before it, and an Enter during a press does not undo the
// pressed look.
TEST(ButtonLooks, EventTable)
{
    using L = ButtonLook;
    using E = ButtonLookEvent;
    const struct {
        L from;
        E event;
        L to;
    } cases[] = {{L::Normal, E::Enter, L::Hover},   {L::Hover, E::Leave, L::Normal},
                 {L::Hover, E::Press, L::Pressed},  {L::Pressed, E::Release, L::Hover},
                 {L::Pressed, E::Leave, L::Normal}, {L::Normal, E::Press, L::Pressed},
                 {L::Pressed, E::Enter, L::Pressed}};
    for (const auto &c : cases)
        EXPECT_EQ(ButtonLookAfter(c.from, c.event), c.to) << int(c.from) << " " << int(c.event);
}

TEST(ButtonLooks, PicturesDifferByLookAndHighlight)
{
    // Converted to QImage because QPixmap has no comparison of its pixels.
    const QImage normal = TransportButtonPicture(ButtonGlyph::Play, ButtonLook::Normal, false).toImage();
    const QImage hover = TransportButtonPicture(ButtonGlyph::Play, ButtonLook::Hover, false).toImage();
    const QImage pressed = TransportButtonPicture(ButtonGlyph::Play, ButtonLook::Pressed, false).toImage();
    const QImage lit = TransportButtonPicture(ButtonGlyph::Play, ButtonLook::Normal, true).toImage();
    EXPECT_EQ(normal.size(), QSize(36, 32));
    EXPECT_NE(normal, hover);
    EXPECT_NE(hover, pressed);
    EXPECT_NE(normal, lit);
    EXPECT_NE(normal, TransportButtonPicture(ButtonGlyph::Stop, ButtonLook::Normal, false).toImage());
}

TEST(ButtonLooks, MouseEventsOnAButton)
{
    QToolButton button;
    auto *looks = new TransportButtonLooks(&button, ButtonGlyph::Next);
    button.show();
    EXPECT_EQ(looks->look(), ButtonLook::Normal);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_EQ(looks->look(), ButtonLook::Hover);
    // The right button gives the pressed look too, although it does not click a QToolButton.
    QTest::mousePress(&button, Qt::RightButton);
    EXPECT_EQ(looks->look(), ButtonLook::Pressed);
    QTest::mouseRelease(&button, Qt::RightButton);
    EXPECT_EQ(looks->look(), ButtonLook::Hover);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &leave);
    EXPECT_EQ(looks->look(), ButtonLook::Normal);
    const QImage plain = button.icon().pixmap(36, 32).toImage();
    button.setCheckable(true);
    button.setChecked(true);
    // No mouse event comes in between, so checking the button has to redraw the icon by itself.
    EXPECT_NE(button.icon().pixmap(36, 32).toImage(), plain);
}

} // namespace
