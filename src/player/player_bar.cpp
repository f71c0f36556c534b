#include "player/player_bar.h"

#include "player/audio_engine.h"
#include "player/external_player_link.h"
#include "player/player_core.h"
#include "player/player_display.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <algorithm>

namespace {

// A slider thumb of our own: a small raised bar.
QLabel *makeThumb(QWidget *parent, const char *name)
{
    const int h = std::max(6, parent->height());
    QPixmap pm(PlayerBar::ThumbWidth, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(QColor(0xE8, 0xE8, 0xE8));
    p.drawRoundedRect(QRectF(0.5, 0.5, PlayerBar::ThumbWidth - 1, h - 1), 2, 2);
    p.end();
    auto *thumb = new QLabel(parent);
    thumb->setObjectName(QString::fromLatin1(name));
    thumb->setPixmap(pm);
    thumb->setGeometry(1, 0, PlayerBar::ThumbWidth, h);
    thumb->show();
    return thumb;
}

} // namespace

PlayerBar::PlayerBar(const PlayerBarWidgets &widgets, PlayerCore *core, QObject *parent)
    : QObject(parent)
    , m_w(widgets)
    , m_core(core)
{
    paPrFront = new QFrame(m_w.paPrBack);
    paPrFront->setObjectName(QStringLiteral("paPrFront"));
    paPrFront->setAutoFillBackground(true);
    paPrFront->setBackgroundRole(QPalette::Highlight);
    paPrFront->setGeometry(1, 1, 2, std::max(1, m_w.paPrBack->height() - 2));
    paPrFront->show();
    sl = makeThumb(m_w.paPrBack, "sl");
    slv = makeThumb(m_w.paVolBack, "slv");
    m_w.lblTitle->setTextFormat(Qt::PlainText);
    connect(m_w.TimerPlayer, &QTimer::timeout, this, &PlayerBar::TimerPlayerTimer);
}

void PlayerBar::setExternalLinks(ExternalPlayerLink *winamp, ExternalPlayerLink *aimp)
{
    m_winamp = winamp;
    m_aimp = aimp;
}

void PlayerBar::SetPositionSlider(int x)
{
    const int maxFront = std::max(2, m_w.paPrBack->width() - 6);
    const SliderPlace place = PositionSliderPlace(x, maxFront);
    if (!place.changed)
        return;
    paPrFront->resize(std::clamp(place.frontWidth, 1, maxFront), paPrFront->height());
    sl->move(place.thumbLeft, sl->y());
}

void PlayerBar::ShowPlayPosition(int position, int length)
{
    if (!positionHeld && length != 0)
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
    slv->move(place.thumbLeft, slv->y());

    const int target = m_core->PlayerTarget();
    if (!m_w.lblTitle->text().contains(QLatin1String("Volume")))
        m_core->state.PlayerModeTitle[target] = m_w.lblTitle->text();
    const int percent = VolumePercent();
    const QString text = QStringLiteral("Volume: %1%").arg(percent);
    if (showInTitle)
        m_w.lblTitle->setText(text);
    m_w.paVolBack->setToolTip(text);

    if (target == TargetBuiltIn) {
        if (m_core->engine())
            m_core->engine()->setVolume(m_core->state.PlayerChannel, percent * 0.01);
    } else {
        ExternalPlayerLink *link = target == TargetWinamp ? m_winamp : m_aimp;
        if (link)
            link->setVolumePercent(percent);
        m_w.paVolFront->setProperty("Tag", m_w.paVolFront->width());
    }
    if (showInTitle) {
        m_w.TimerPlayer->stop();
        m_w.TimerPlayer->setInterval(2000);
        m_w.TimerPlayer->start();
    }
}

void PlayerBar::RestoreVolume(int storedWidth)
{
    m_core->state.PlayerVolume = storedWidth;
    SetVolume((m_core->PlayerTarget() == TargetBuiltIn ? storedWidth : externalVolumeWidth()) - 3, true);
}

void PlayerBar::SeekLater(int seconds, int interval)
{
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
    m_w.TimerPlayer->stop();
}
