#include "player/track_notification_window.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace {

QLabel *plainLabel(QWidget *parent, const char *name, int pointSize, bool bold = false)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setPointSize(pointSize);
    f.setBold(bold);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(0x10, 0x20, 0x40));
    l->setPalette(pal);
    return l;
}

} // namespace

bool TrackNotificationDue(bool optionOn, bool mainWindowInFront, bool force)
{
    return optionOn && (force || !mainWindowInFront);
}

TrackNotificationWindow::TrackNotificationWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("TrackNotification"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(300, 100);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(10, 6, 10, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(1);
    title = plainLabel(this, "lblNotifyTitle", 12, true);
    title->setTextInteractionFlags(Qt::NoTextInteraction);
    grid->addWidget(title, 0, 0, 1, 2);
    const char *captions[] = {"Album:", "Year:", "Duration:"};
    QLabel **values[] = {&album, &year, &duration};
    const char *names[] = {"lblNotifyAlbum", "lblNotifyYear", "lblNotifyDuration"};
    for (int i = 0; i < 3; ++i) {
        auto *caption = plainLabel(this, "", 10);
        caption->setText(QString::fromLatin1(captions[i]));
        caption->setFixedWidth(62);
        grid->addWidget(caption, i + 1, 0);
        *values[i] = plainLabel(this, names[i], 10);
        grid->addWidget(*values[i], i + 1, 1);
    }
    grid->setColumnStretch(1, 1);
    m_hide = new QTimer(this);
    m_hide->setSingleShot(true);
    m_hide->setInterval(4000);
    connect(m_hide, &QTimer::timeout, this, &QWidget::hide);
    m_fade = new QTimer(this);
    m_fade->setInterval(10);
    connect(m_fade, &QTimer::timeout, this, &TrackNotificationWindow::fadeStep);
}

void TrackNotificationWindow::showFields(const TrackNotificationFields &fields)
{
    const QFontMetrics fm(title->font());
    title->setText(fm.elidedText(fields.title, Qt::ElideRight, width() - 20));
    title->setToolTip(fields.title);
    album->setText(fields.album);
    year->setText(fields.year);
    duration->setText(fields.duration);
    hide();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.right() - width() - 8, area.bottom() - height() - 8);
    }
    m_alpha = 0;
    setWindowOpacity(0.0);
    show();
    m_fade->start();
    m_hide->start();
}

void TrackNotificationWindow::fadeStep()
{
    m_alpha = std::min(180, m_alpha + 2);
    setWindowOpacity(m_alpha / 255.0);
    if (m_alpha >= 180)
        m_fade->stop();
}

void TrackNotificationWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0xC4, 0xDA, 0xFA));
    g.setColorAt(1, QColor(0xA0, 0xBF, 0xF5));
    p.fillRect(rect(), g);
    p.setPen(QColor(0x00, 0x2D, 0x96));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TrackNotificationWindow::mousePressEvent(QMouseEvent *)
{
    hide();
    if (onClick)
        onClick();
}
