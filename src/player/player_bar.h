#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>

#include "player/transport_button_looks.h"

#include <array>

class ExternalPlayerLink;
class PlayerCore;
class QFrame;
class QLabel;
class QTimer;

// The widgets of the player bar that show the position, the volume and the title line.
struct PlayerBarWidgets {
    QLabel *lblTitle = nullptr;
    QLabel *lblPos = nullptr;
    QFrame *paPrBack = nullptr;    // position track
    QFrame *paVolBack = nullptr;   // volume track, VolumeMax + 3 wide
    QFrame *paVolFront = nullptr;  // filled part of the volume track
    QTimer *TimerPlayer = nullptr; // one shot: 2000 ms restores the title line, any other seeks
};

// The position and volume display of the player bar and the title line's passing volume text.
// Slider geometry is in logical pixels: the volume's filled part is at most VolumeMax wide, its
// thumb's Left runs from 1 to VolumeMax - 10, and the percent is Left * 100 div (VolumeMax - 10).
class PlayerBar : public QObject {
    Q_OBJECT
public:
    static constexpr int VolumeMax = 130;
    static constexpr int PositionThumbWidth = 16;
    static constexpr int VolumeThumbWidth = 12;

    PlayerBar(const PlayerBarWidgets &widgets, PlayerCore *core, QObject *parent = nullptr);

    // External players (Winamp's and AIMP's places); null: not running.
    void setExternalLinks(ExternalPlayerLink *winamp, ExternalPlayerLink *aimp);

    QFrame *paPrFront = nullptr; // filled part of the position track
    // The thumbs in their normal, hover and pressed looks, sharing one Left. The hover thumb lies
    // on top and takes the mouse in every look; it is painted only in the hover look.
    QLabel *sl = nullptr, *slAc = nullptr, *slDn = nullptr;
    QLabel *slv = nullptr, *slvAc = nullptr, *slvDn = nullptr;
    ButtonLook positionThumbLook() const { return m_posLook; }
    ButtonLook volumeThumbLook() const { return m_volLook; }
    void ShowPosThumb(ButtonLook look);
    // The hover look turns the volume track's hint on, the pressed look off.
    void ShowVolThumb(ButtonLook look);
    // Turn Volume Down and Up: 12 pixels (10 points) a step.
    void VolumeDown();
    void VolumeUp();
    // The filled part of the position track may be the track's width less 6.
    int positionFrontMax() const;
    // The thumb place of a position within the track.
    int PositionSliderXFor(int position, int length) const;
    int volumeFrontWidth() const;
    // The position thumb is held by the mouse: the display does not move it.
    bool positionHeld = false;
    // A drag of the position slider from the track, the filled part or the thumb (or a redisplay
    // that keeps the slider where it is): ShowPlayPosition leaves the slider alone.
    std::array<bool, 3> PosDragging {};
    bool positionSliderKept() const { return positionHeld || PosDragging[0] || PosDragging[1] || PosDragging[2]; }
    // The filled width chosen for the external players (the "Tag" of paVolFront, kept between
    // runs as WinampVolume).
    int externalVolumeWidth() const;
    // Seconds the next non-2000 tick of TimerPlayer seeks to.
    int seekTag = 0;
    bool remainingTime = false; // live options of the time text
    bool hoursFormat = false;

    void SetPositionSlider(int x);
    void ShowPlayPosition(int position, int length);
    void SetVolume(int x, bool showInTitle);
    int VolumePercent() const;
    // Start-up: the volume bar from the stored filled width.
    void RestoreVolume(int storedWidth);
    // Seeks the built-in stream after interval milliseconds (the rating writes use it).
    void SeekLater(int seconds, int interval = 51);
    void TimerPlayerTimer();

private:
    PlayerBarWidgets m_w;
    ButtonLook m_posLook = ButtonLook::Normal;
    ButtonLook m_volLook = ButtonLook::Normal;
    QString m_volumeHint;
    std::array<QPixmap, 3> m_posPictures, m_volPictures;
    PlayerCore *m_core;
    ExternalPlayerLink *m_winamp = nullptr;
    ExternalPlayerLink *m_aimp = nullptr;
};
