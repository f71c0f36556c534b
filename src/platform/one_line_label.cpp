#include "platform/one_line_label.h"

#include "platform/shown_text.h"

#include <QPainter>
#include <QStyle>

OneLineLabel::OneLineLabel(QWidget *parent, Qt::TextElideMode mode) : QLabel(parent), m_mode(mode)
{
    setTextFormat(Qt::PlainText);
}

QRect OneLineLabel::textArea() const
{
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

QString OneLineLabel::shownText() const
{
    const QRect area = textArea();
    const QFontMetrics metrics = fontMetrics();
    const QString line = CutToShown(ShownFirstLine(text()), ShownCharacterLimit(area.size(), metrics, false), m_mode);
    return elided(metrics, line, area.width());
}

QString OneLineLabel::elided(const QFontMetrics &metrics, const QString &line, int width) const
{
    return metrics.elidedText(line, m_mode, width);
}

QSize OneLineLabel::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const QMargins m = contentsMargins();
    const int frame = 2 * margin();
    return {metrics.horizontalAdvance(ShownFirstLine(text())) + m.left() + m.right() + frame,
            metrics.height() + m.top() + m.bottom() + frame};
}

QSize OneLineLabel::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    const int frame = 2 * margin();
    return {m.left() + m.right() + frame, fontMetrics().height() + m.top() + m.bottom() + frame};
}

void OneLineLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    style()->drawItemText(&painter, textArea(), int(align), palette(), isEnabled(), shownText(), foregroundRole());
}
