#include "platform/rating_images.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int StarSize = 12; // five stars fit the default column width

QPainterPath starPath(QPointF centre, double outer)
{
    QPainterPath path;
    const double inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? outer : inner;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF p(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

} // namespace

QVector<QImage> RatingStarImages()
{
    QVector<QImage> images;
    for (int stars = 1; stars <= 5; ++stars) {
        QImage image(5 * StarSize, StarSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < 5; ++i) {
            const QPainterPath path = starPath(QPointF(i * StarSize + StarSize / 2.0, StarSize / 2.0 + 0.5),
                                               StarSize / 2.0 - 0.5);
            if (i < stars) {
                p.setPen(QPen(QColor(0xB0, 0x78, 0x00), 1));
                p.setBrush(QColor(0xF5, 0xB4, 0x00));
            } else {
                p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1));
                p.setBrush(QColor(0xE8, 0xE8, 0xE8));
            }
            p.drawPath(path);
        }
        p.end();
        images << image;
    }
    return images;
}
