#include "platform/cell_text_delegate.h"

#include "platform/shown_text.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

QString CellTextDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text.size() > LongestShownLine)
            return QStyledItemDelegate::displayText(CutToShown(text, LongestShownLine, Qt::ElideMiddle), locale);
    }
    return QStyledItemDelegate::displayText(value, locale);
}

void CellTextDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const qsizetype limit = ShownCharacterLimit(opt.rect.size(), opt.fontMetrics,
                                                opt.features & QStyleOptionViewItem::WrapText);
    if (opt.text.size() > limit)
        opt.text = CutToShown(opt.text, limit, opt.textElideMode);
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}
