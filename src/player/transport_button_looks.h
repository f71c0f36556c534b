#pragma once

#include <QObject>
#include <QPixmap>

#include <array>

class QToolButton;

// The three looks of a player-bar button: the normal picture, the hover picture while the pointer
// is over it and the pressed picture while a mouse button is held on it.
enum class ButtonLook { Normal, Hover, Pressed };
enum class ButtonLookEvent { Enter, Leave, Press, Release };

// The look after a mouse event (any mouse button counts).
ButtonLook ButtonLookAfter(ButtonLook current, ButtonLookEvent event);

// What a button shows.
enum class ButtonGlyph { Previous, Play, Pause, Stop, Next, Playlist };

// Our own 36 x 32 picture of a button in one look; highlighted adds the mark of the transport
// state (or of the shown playlist editor).
QPixmap TransportButtonPicture(ButtonGlyph glyph, ButtonLook look, bool highlighted);

// Gives a tool button the three looks; its checked state is the highlight.
class TransportButtonLooks : public QObject {
    Q_OBJECT
public:
    TransportButtonLooks(QToolButton *button, ButtonGlyph glyph);

    ButtonLook look() const { return m_look; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply();
    QToolButton *m_button;
    ButtonGlyph m_glyph;
    ButtonLook m_look = ButtonLook::Normal;
    // Normal, hover, pressed; without and with the highlight.
    std::array<std::array<QPixmap, 3>, 2> m_pictures;
};
