/*
 * Draws and moves the position and volume sliders, shows the time text and sends volume changes to
 * the player that is the target. The volume lives in the widgets: SetVolume places the thumbs, and
 * VolumePercent reads the percent back from the thumb's x. The title line lends its place to the
 * volume text for two seconds, while its own text waits in the core's PlayerModeTitle. Putting the
 * title back and the delayed seek share TimerPlayer and are told apart by its interval, so
 * starting one replaces the other.
 */
#include "player/player_bar.h"

#include "player/audio_engine.h"
#include "player/external_player_link.h"
#include "player/player_core.h"
#include "player/player_display.h"

#include <QFrame>
#include <QLinearGradient>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <algorithm>

namespace {

// A slider thumb of our own in one look: a small raised bar.
QPixmap thumbPicture(int width, int height, ButtonLook look)
{
    QPixmap pm(width, height);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QColor face(0xE8, 0xE8, 0xE8), edge(0x40, 0x40, 0x40);
    if (look == ButtonLook::Hover)
        face = QColor(0xC8, 0xE0, 0xFF), edge = QColor(0x10, 0x40, 0x90);
    else if (look == ButtonLook::Pressed)
        face = QColor(0x80, 0xA8, 0xE0), edge = QColor(0x08, 0x28, 0x68);
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, face.lighter(115));
    g.setColorAt(1, face.darker(110));
    p.setPen(edge);
    p.setBrush(g);
    // The half pixel puts the one-pixel pen on pixel centres, so the outline stays sharp and
    // inside the picture.
    p.drawRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), 2, 2);
    p.setPen(edge.lighter(150));
    // Three grip lines, 2.5 apart: a width of 16 puts them at 5.5, 8 and 10.5.
    for (int i = -1; i <= 1; ++i)
        p.drawLine(QPointF(width / 2.0 + i * 2.5, 3), QPointF(width / 2.0 + i * 2.5, height - 3));
    return pm;
}

QLabel *makeThumb(QWidget *parent, const char *name, int width)
{
    auto *thumb = new QLabel(parent);
    thumb->setObjectName(QString::fromLatin1(name));
    thumb->setGeometry(1, 1, width, std::max(6, parent->height() - 2));
    thumb->setCursor(Qt::PointingHandCursor);
    thumb->show();
    return thumb;
}

// Normal, hover and pressed thumbs of one slider; the hover thumb on top takes the mouse.
void makeThumbs(QWidget *track, const char *names[3], int width, QLabel **thumbs[3], std::array<QPixmap, 3> &pictures)
{
    // The index doubles as the ButtonLook value, so names, thumbs and pictures must follow that
    // order.
    for (int i = 0; i < 3; ++i) {
        *thumbs[i] = makeThumb(track, names[i], width);
        pictures[i] = thumbPicture(width, (*thumbs[i])->height(), ButtonLook(i));
        if (i != int(ButtonLook::Hover))
            (*thumbs[i])->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    (*thumbs[int(ButtonLook::Hover)])->raise();
}

// The thumbs of a slider in one look.
void showThumbLook(QLabel *normal, QLabel *hover, QLabel *pressed, const std::array<QPixmap, 3> &pictures,
                   ButtonLook look)
{
    // The thumbs out of turn lose their picture but are not hidden, since a hidden hover thumb
    // would get no mouse events.
    QLabel *thumbs[] = {normal, hover, pressed};
    for (int i = 0; i < 3; ++i)
        thumbs[i]->setPixmap(i == int(look) ? pictures[i] : QPixmap());
}

} // namespace

PlayerBar::PlayerBar(const PlayerBarWidgets &widgets, PlayerCore *core, QObject *parent)
    : QObject(parent)
    , m_w(widgets)
    , m_core(core)
{
    // Made before the thumbs, so that they are stacked above it.
    paPrFront = new QFrame(m_w.paPrBack);
    paPrFront->setObjectName(QStringLiteral("paPrFront"));
    paPrFront->setAutoFillBackground(true);
    paPrFront->setBackgroundRole(QPalette::Highlight);
    paPrFront->setGeometry(1, 1, 2, std::max(1, m_w.paPrBack->height() - 2));
    paPrFront->show();
    const char *posNames[3] = {"sl", "slAc", "slDn"};
    QLabel **posThumbs[3] = {&sl, &slAc, &slDn};
    makeThumbs(m_w.paPrBack, posNames, PositionThumbWidth, posThumbs, m_posPictures);
    const char *volNames[3] = {"slv", "slvAc", "slvDn"};
    QLabel **volThumbs[3] = {&slv, &slvAc, &slvDn};
    makeThumbs(m_w.paVolBack, volNames, VolumeThumbWidth, volThumbs, m_volPictures);
    ShowPosThumb(ButtonLook::Normal);
    ShowVolThumb(ButtonLook::Normal);
    m_w.lblTitle->setTextFormat(Qt::PlainText);
    connect(m_w.TimerPlayer, &QTimer::timeout, this, &PlayerBar::TimerPlayerTimer);
}

void PlayerBar::setExternalLinks(ExternalPlayerLink *winamp, ExternalPlayerLink *aimp)
{
    m_winamp = winamp;
    m_aimp = aimp;
}

int PlayerBar::PositionSliderXFor(int position, int length) const
{
    return PositionSliderX(position, length, m_w.paPrBack->width());
}

int PlayerBar::volumeFrontWidth() const
{
    return m_w.paVolFront->width();
}

int PlayerBar::positionFrontMax() const
{
    // A track 300 wide gives 294. The floor of 2 keeps the bounds of std::clamp in
    // SetPositionSlider in order on a tiny track.
    return std::max(2, m_w.paPrBack->width() - 6);
}

void PlayerBar::SetPositionSlider(int x)
{
    const int maxFront = positionFrontMax();
    const SliderPlace place = PositionSliderPlace(x, maxFront);
    if (!place.changed)
        return;
    paPrFront->resize(std::clamp(place.frontWidth, 1, maxFront), paPrFront->height());
    for (QLabel *thumb : {sl, slAc, slDn})
        thumb->move(place.thumbLeft, thumb->y());
}

void PlayerBar::ShowPosThumb(ButtonLook look)
{
    m_posLook = look;
    showThumbLook(sl, slAc, slDn, m_posPictures, look);
}

void PlayerBar::ShowVolThumb(ButtonLook look)
{
    m_volLook = look;
    showThumbLook(slv, slvAc, slvDn, m_volPictures, look);
    // The hint shows while the thumb is hovered, not while it is held.
    if (look == ButtonLook::Hover)
        m_w.paVolBack->setToolTip(m_volumeHint);
    else if (look == ButtonLook::Pressed)
        m_w.paVolBack->setToolTip(QString());
}

void PlayerBar::VolumeDown()
{
    // SetVolume's x is the filled width less 3, as in RestoreVolume, so -15 here and +9 in
    // VolumeUp are both steps of 12.
    SetVolume(m_w.paVolFront->width() - 15, true);
}

void PlayerBar::VolumeUp()
{
    // A nearly empty bar first jumps to 10, so one step up asks for x = 19.
    if (m_w.paVolFront->width() < 6)
        m_w.paVolFront->resize(10, m_w.paVolFront->height());
    SetVolume(m_w.paVolFront->width() + 9, true);
}

void PlayerBar::ShowPlayPosition(int position, int length)
{
    // A length of 0 leaves the slider where it is; the time text below is updated in any case.
    if (!positionSliderKept() && length != 0)
        SetPositionSlider(PositionSliderX(position, length, m_w.paPrBack->width()));
    m_w.lblPos->setText(FormatPlayPosition(position, length, remainingTime, hoursFormat));
}

int PlayerBar::externalVolumeWidth() const
{
    bool ok = false;
    const int width = m_w.paVolFront->property("Tag").toInt(&ok);
    return ok ? width : 51;
}

int PlayerBar::VolumePercent() const
{
    return VolumePercentForThumb(slv->x(), VolumeMax);
}

void PlayerBar::SetVolume(int x, bool showInTitle)
{
    const SliderPlace place = VolumeSliderPlace(x, VolumeMax);
    m_w.paVolFront->resize(place.frontWidth, m_w.paVolFront->height());
    for (QLabel *thumb : {slv, slvAc, slvDn})
        thumb->move(place.thumbLeft, thumb->y());

    const int target = m_core->PlayerTarget();
    // On repeated steps the line already shows the volume text, which must not overwrite the saved
    // title.
    if (!m_w.lblTitle->text().contains(QLatin1String("Volume")))
        m_core->state.PlayerModeTitle[target] = m_w.lblTitle->text();
    // Read after the thumbs have moved, as the percent comes from their place.
    const int percent = VolumePercent();
    const QString text = QStringLiteral("Volume: %1%").arg(percent);
    if (showInTitle)
        m_w.lblTitle->setText(text);
    m_volumeHint = text;
    if (m_volLook != ButtonLook::Pressed)
        m_w.paVolBack->setToolTip(text);

    if (target == TargetBuiltIn) {
        if (m_core->engine())
            m_core->engine()->setVolume(m_core->state.PlayerChannel, percent * 0.01);
    } else {
        ExternalPlayerLink *link = target == TargetWinamp ? m_winamp : m_aimp;
        if (link)
            link->setVolumePercent(percent);
        // Written for the external players alone, so the built-in volume does not change their
        // stored width.
        m_w.paVolFront->setProperty("Tag", m_w.paVolFront->width());
    }
    if (showInTitle) {
        // Restarted with each change, so the two seconds count from the last one.
        m_w.TimerPlayer->stop();
        m_w.TimerPlayer->setInterval(2000);
        m_w.TimerPlayer->start();
    }
}

void PlayerBar::RestoreVolume(int storedWidth)
{
    m_core->state.PlayerVolume = storedWidth;
    // An external target with no stored width starts from 51, thus x = 51 - 3 = 48.
    SetVolume((m_core->PlayerTarget() == TargetBuiltIn ? storedWidth : externalVolumeWidth()) - 3, true);
}

void PlayerBar::SeekLater(int seconds, int interval)
{
    // The interval must not be 2000, or the tick would restore the title instead of seeking.
    seekTag = seconds;
    m_w.TimerPlayer->stop();
    m_w.TimerPlayer->setInterval(interval);
    m_w.TimerPlayer->start();
}

void PlayerBar::TimerPlayerTimer()
{
    if (m_w.TimerPlayer->interval() == 2000) {
        m_w.lblTitle->setText(m_core->state.PlayerModeTitle[m_core->PlayerTarget()]);
    } else {
        if (m_core->engine())
            m_core->engine()->seek(m_core->state.PlayerChannel, seekTag);
        m_w.TimerPlayer->setInterval(2000);
        seekTag = 0;
    }
    // setInterval on a running timer starts it anew, so the stop comes last and makes each start a
    // single tick.
    m_w.TimerPlayer->stop();
}
