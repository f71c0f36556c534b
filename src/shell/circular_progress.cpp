#include "shell/circular_progress.h"

#include <QPainter>
#include <QTimer>

#include <cmath>

namespace {
constexpr int Dots = 12;
}

CircularProgress::CircularProgress(QWidget *parent) : QWidget(parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % Dots;
        update();
    });
    m_timer->start();
}

int CircularProgress::interval() const
{
    return m_timer->interval();
}

void CircularProgress::setInterval(int ms)
{
    m_timer->setInterval(ms);
}

void CircularProgress::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    const double radius = side / 2.0 - side / 8.0;
    const double dot = side / 12.0;
    p.translate(width() / 2.0, height() / 2.0);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < Dots; ++i) {
        const int age = (m_step - i + Dots) % Dots;
        QColor c = palette().color(QPalette::Highlight);
        c.setAlphaF(1.0 - age / double(Dots));
        p.setBrush(c);
        const double a = 2.0 * M_PI * i / Dots;
        p.drawEllipse(QPointF(radius * std::sin(a), -radius * std::cos(a)), dot, dot);
    }
}
