#pragma once

// The item delegate of every grid and list that shows catalog texts. It paints as
// QStyledItemDelegate does, but hands the style only the part of an item's text that the item's
// box can show (shown_text.h), so a text of millions of characters costs a repaint what a short
// one does. Size hints measure at most LongestShownLine characters. Its in-place editor holds the
// cell's whole text (line_box.h); a text too long to edit in place is not edited, and the user is
// told so. The delegates of the tool windows (editors of their own) derive from it.

#include <QStyledItemDelegate>

class CellTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The line editor of the cell, taking its whole text; none for a text longer than
    // LongestLineBoxText, of which the user is told by a message once the view's event is done.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // A text longer than LongestShownLine keeps its first and its last half of that, so that it
    // elides as the whole text at its end, start or middle; the rest is never read.
    QString displayText(const QVariant &value, const QLocale &locale) const override;

protected:
    // The text of an option made for painting (initStyleOption done) cut to what its box can show;
    // a view that lays its texts out otherwise prepares them here.
    virtual void prepareShownText(QStyleOptionViewItem &option) const;
};
