/*
 * Paints one colour setting as an outlined rectangle and reports clicks on it. A new brush colour
 * repaints the swatch and is announced by a signal; a new pen colour just repaints it.
 */
#include "settings/color_swatch.h"

#include "settings/tcolor.h"

#include <QMouseEvent>
#include <QPainter>

ColorSwatch::ColorSwatch(const QString &name, qint32 brushColor, QWidget *parent)
    : QWidget(parent)
    , m_brush(brushColor)
    , m_pen(TColors::clBlack)
{
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void ColorSwatch::setBrushColor(qint32 value)
{
    // An equal value emits nothing, so a receiver that writes the same colour back starts no loop.
    if (m_brush == value)
        return;
    m_brush = value;
    update();
    Q_EMIT brushColorChanged(value);
}

void ColorSwatch::setPenColor(qint32 value)
{
    if (m_pen == value)
        return;
    m_pen = value;
    update();
}

QColor ColorSwatch::color() const
{
    return TColors::toQColor(m_brush);
}

void ColorSwatch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QPen(TColors::toQColor(m_pen), 1));
    p.setBrush(color());
    // A one-pixel pen draws one pixel past the rectangle's right and bottom edges, hence 39 x 17
    // in a 40 x 18 widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ColorSwatch::mouseReleaseEvent(QMouseEvent *event)
{
    // The widget where the press began also gets a release outside it; dragging off cancels the
    // click.
    if (rect().contains(event->position().toPoint()))
        Q_EMIT mouseUp(this);
    QWidget::mouseReleaseEvent(event);
}
