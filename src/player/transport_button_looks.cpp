/*
 * Draws the player-bar buttons and swaps their pictures as the mouse moves over them and presses
 * them. The constructor renders six pictures up front, three looks without and three with the
 * highlight, and then watches the button as an event filter. Mouse events pass through
 * ButtonLookAfter, which gives the next look, and apply shows the picture for that look and the
 * button's checked state. A change of the checked state reaches apply through the toggled signal,
 * so the highlight follows without any mouse event.
 */
#include "player/transport_button_looks.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

ButtonLook ButtonLookAfter(ButtonLook current, ButtonLookEvent event)
{
    switch (event) {
    case ButtonLookEvent::Enter:
        // Pressed outlasts an Enter; only Release or Leave ends it.
        return current == ButtonLook::Pressed ? current : ButtonLook::Hover;
    case ButtonLookEvent::Leave:
        return ButtonLook::Normal;
    case ButtonLookEvent::Press:
        return ButtonLook::Pressed;
    case ButtonLookEvent::Release:
        // The pointer's position is not looked at here; the way back to Normal is a Leave event.
        return ButtonLook::Hover;
    }
    return current;
}

namespace {

constexpr int W = 36;
constexpr int H = 32;

// Places every shape relative to the picture's centre, (18, 16). Without a pen, the shapes keep
// exactly the sizes given, with no outline added.
void drawGlyph(QPainter &p, ButtonGlyph glyph, const QColor &ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const QPointF c(W / 2.0, H / 2.0);
    // The first argument is the x of the upright side, the second that of the tip, so the order of
    // the two decides which way the triangle points.
    auto triangle = [&](double left, double right) {
        QPainterPath path;
        path.moveTo(left, c.y() - 6);
        path.lineTo(right, c.y());
        path.lineTo(left, c.y() + 6);
        path.closeSubpath();
        p.drawPath(path);
    };
    switch (glyph) {
    case ButtonGlyph::Play:
        triangle(c.x() - 4, c.x() + 6);
        break;
    case ButtonGlyph::Pause:
        p.drawRect(QRectF(c.x() - 5, c.y() - 6, 3.5, 12));
        p.drawRect(QRectF(c.x() + 1.5, c.y() - 6, 3.5, 12));
        break;
    case ButtonGlyph::Stop:
        p.drawRect(QRectF(c.x() - 5, c.y() - 5, 10, 10));
        break;
    case ButtonGlyph::Previous:
        p.drawRect(QRectF(c.x() - 7, c.y() - 6, 2.5, 12));
        // The upright side lies to the right of the tip here (x 24 against 14), which makes the
        // triangle point left.
        triangle(c.x() + 6, c.x() - 4);
        break;
    case ButtonGlyph::Next:
        triangle(c.x() - 6, c.x() + 4);
        p.drawRect(QRectF(c.x() + 4.5, c.y() - 6, 2.5, 12));
        break;
    case ButtonGlyph::Playlist:
        // The bars are 2 high and 3.5 apart: their tops lie at 10, 13.5, 17 and 20.5.
        for (int i = 0; i < 4; ++i)
            p.drawRect(QRectF(c.x() - 7, c.y() - 6 + i * 3.5, 14, 2));
        break;
    }
}

} // namespace

QPixmap TransportButtonPicture(ButtonGlyph glyph, ButtonLook look, bool highlighted)
{
    QPixmap pm(W, H);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient face(0, 0, 0, H);
    QColor ink(0x30, 0x38, 0x48);
    switch (look) {
    case ButtonLook::Normal:
        face.setColorAt(0, QColor(0xF4, 0xF6, 0xF9));
        face.setColorAt(1, QColor(0xD9, 0xDE, 0xE6));
        break;
    case ButtonLook::Hover:
        face.setColorAt(0, QColor(0xEA, 0xF3, 0xFF));
        face.setColorAt(1, QColor(0xB8, 0xD4, 0xF5));
        ink = QColor(0x10, 0x40, 0x90);
        break;
    case ButtonLook::Pressed:
        face.setColorAt(0, QColor(0x9C, 0xBD, 0xE8));
        face.setColorAt(1, QColor(0xC8, 0xDC, 0xF5));
        ink = QColor(0x08, 0x28, 0x68);
        break;
    }
    // The half-pixel inset lets the one-pixel outline cover whole pixels: centred on 2.5 it fills
    // 2 to 3, which stays sharp under antialiasing.
    const QRectF body(2.5, 2.5, W - 5, H - 5);
    p.setPen(QColor(0x8C, 0x96, 0xA8));
    p.setBrush(face);
    p.drawRoundedRect(body, 5, 5);
    if (highlighted) {
        // The state mark: an amber ring and a bar under the glyph.
        p.setPen(QPen(QColor(0xF0, 0x9A, 0x1A), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        // Set after the look's own ink, so a highlighted glyph is amber in all three looks.
        ink = QColor(0xB0, 0x50, 0x00);
    }
    // The face is painted already, so the shift moves just the glyph and makes it look pushed in.
    if (look == ButtonLook::Pressed)
        p.translate(0.5, 1);
    drawGlyph(p, glyph, ink);
    return pm;
}

// The button becomes the parent and deletes this object with itself, so m_button stays valid for
// as long as the filter is used.
TransportButtonLooks::TransportButtonLooks(QToolButton *button, ButtonGlyph glyph)
    : QObject(button)
    , m_button(button)
    , m_glyph(glyph)
{
    // The indices are the numeric values of ButtonLook, so its enumerators must stay 0 to 2 in the
    // order Normal, Hover, Pressed.
    for (int h = 0; h < 2; ++h)
        for (int l = 0; l < 3; ++l)
            m_pictures[h][l] = TransportButtonPicture(glyph, ButtonLook(l), h == 1);
    button->setAutoRaise(true);
    button->setIconSize(QSize(W, H));
    button->setFixedSize(W, H);
    // The pictures are the whole button: no frame of the style around them.
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; }"));
    button->installEventFilter(this);
    connect(button, &QToolButton::toggled, this, [this] { apply(); });
    apply();
}

bool TransportButtonLooks::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_button) {
        const ButtonLook before = m_look;
        switch (event->type()) {
        case QEvent::Enter:
            m_look = ButtonLookAfter(m_look, ButtonLookEvent::Enter);
            break;
        case QEvent::Leave:
            m_look = ButtonLookAfter(m_look, ButtonLookEvent::Leave);
            break;
        case QEvent::MouseButtonPress:
        // Qt sends the second press of a quick pair as a double click; without this case the
        // button would not look pressed during it.
        case QEvent::MouseButtonDblClick:
            m_look = ButtonLookAfter(m_look, ButtonLookEvent::Press);
            break;
        case QEvent::MouseButtonRelease:
            m_look = ButtonLookAfter(m_look, ButtonLookEvent::Release);
            break;
        default:
            break;
        }
        if (m_look != before)
            apply();
    }
    // The event goes on to the button, which still does its own click handling.
    return QObject::eventFilter(watched, event);
}

void TransportButtonLooks::apply()
{
    m_button->setIcon(QIcon(m_pictures[m_button->isChecked() ? 1 : 0][int(m_look)]));
}
