#include "shell/app_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

QImage AppIconImage(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QLinearGradient bg(0, 0, 0, s);
    bg.setColorAt(0, QColor(0x3b, 0x7d, 0xd8));
    bg.setColorAt(1, QColor(0x1d, 0x4f, 0x9c));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(0.5, 0.5, s - 1, s - 1), s * 0.2, s * 0.2);
    // A pair of beamed notes.
    p.setBrush(Qt::white);
    const qreal r = s * 0.11;
    p.drawEllipse(QPointF(s * 0.33, s * 0.70), r * 1.2, r);
    p.drawEllipse(QPointF(s * 0.70, s * 0.62), r * 1.2, r);
    const qreal stem = s * 0.06;
    p.drawRect(QRectF(s * 0.33 + r * 1.2 - stem, s * 0.26, stem, s * 0.44));
    p.drawRect(QRectF(s * 0.70 + r * 1.2 - stem, s * 0.18, stem, s * 0.44));
    QPainterPath beam;
    beam.moveTo(s * 0.33 + r * 1.2 - stem, s * 0.26);
    beam.lineTo(s * 0.70 + r * 1.2, s * 0.18);
    beam.lineTo(s * 0.70 + r * 1.2, s * 0.30);
    beam.lineTo(s * 0.33 + r * 1.2 - stem, s * 0.38);
    beam.closeSubpath();
    p.drawPath(beam);
    p.end();
    return img;
}

QIcon AppIcon()
{
    static const QIcon icon = [] {
        QIcon i;
        for (int size : {16, 24, 32, 48, 64, 128})
            i.addPixmap(QPixmap::fromImage(AppIconImage(size)));
        return i;
    }();
    return icon;
}
