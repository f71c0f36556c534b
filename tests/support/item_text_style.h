#pragma once

// A style that notes the longest text an item view hands it to paint an item and to measure one,
// for tests that views lay out no more of a text than they show.

#include <QProxyStyle>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace testsupport {

class ItemTextStyle : public QProxyStyle {
public:
    mutable qsizetype painted = 0;  // longest text of a painted item
    mutable qsizetype measured = 0; // longest text of a measured item (size hints)

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element == CE_ItemViewItem)
            if (const auto *item = qstyleoption_cast<const QStyleOptionViewItem *>(option))
                painted = std::max(painted, item->text.size());
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override
    {
        if (type == CT_ItemViewItem)
            if (const auto *item = qstyleoption_cast<const QStyleOptionViewItem *>(option))
                measured = std::max(measured, item->text.size());
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
};

} // namespace testsupport
