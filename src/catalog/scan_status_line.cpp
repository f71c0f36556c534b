/*
 * Paints one line of status text itself; setText stores the text and asks for a repaint, without
 * telling the layout.
 */
#include "catalog/scan_status_line.h"

#include <QPainter>

ScanStatusLine::ScanStatusLine(QWidget *parent, bool elide) : QWidget(parent), m_elide(elide)
{
    // The ignored width keeps a long text from widening the window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void ScanStatusLine::setText(const QString &text)
{
    // A repeated text costs no repaint.
    if (text == m_text)
        return;
    m_text = text;
    update();
}

QSize ScanStatusLine::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(m_text), fontMetrics().height() + 2};
}

QSize ScanStatusLine::minimumSizeHint() const
{
    // Zero width lets the line shrink below its text.
    return {0, fontMetrics().height() + 2};
}

void ScanStatusLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    const QString shown = m_elide ? fontMetrics().elidedText(m_text, Qt::ElideRight, area.width()) : m_text;
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, shown);
}
