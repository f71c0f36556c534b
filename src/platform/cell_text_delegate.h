#pragma once

// The item delegate of every grid and list that shows catalog texts. It paints as
// QStyledItemDelegate does, but hands the style only the part of an item's text that the item's
// box can show (shown_text.h), so a text of millions of characters costs a repaint what a short
// one does. Size hints measure at most LongestShownLine characters. The delegates of the tool
// windows (editors of their own) derive from it.

#include <QStyledItemDelegate>

class CellTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // A text longer than LongestShownLine keeps its first and its last half of that, so that it
    // elides as the whole text at its end, start or middle; the rest is never read.
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};
