#pragma once

// The item delegate of the explorer page's list. In the list style every column of names is as
// wide as the widest name of the list, as a file manager's list is, so each name shows whole (a
// name wider than the whole list is shortened in its middle). In the icon style a name wraps on
// the lines below its icon, broken between words where it can and inside a word where it must;
// only a name longer than those lines is shortened, on its last line.
//
// The views lay their items out at one size (uniform item sizes): the list style's size is found
// once for the names and the font, never by measuring every name again on a repaint.

#include "platform/cell_text_delegate.h"

#include <QFont>
#include <QSize>
#include <QStringList>

class ExplorerItemDelegate : public CellTextDelegate {
    Q_OBJECT
public:
    using CellTextDelegate::CellTextDelegate;

    // The icon style, whose items take cells of iconCell, or the list style.
    void setIconStyle(bool icons, const QSize &iconCell = {});
    // The names of the list's items (the list style's columns are as wide as the widest of them).
    void setNames(const QStringList &names);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The text the style is handed for an item: the name, cut to what its box can show, and in the
    // icon style broken into its lines (QChar::LineSeparator between them). option is the view's
    // option for the item, its rect the item's.
    QString shownText(const QStyleOptionViewItem &option, const QModelIndex &index) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    void prepareShownText(QStyleOptionViewItem &option) const override;

private:
    bool m_icons = false;
    QSize m_iconCell;
    QStringList m_names;
    // The list style's item size, found for m_names in m_listFont.
    mutable QSize m_listItem;
    mutable QFont m_listFont;
    mutable bool m_listItemKnown = false;
};

// The widest of texts in a font: its index (-1 when there are none) and a width no text of them
// exceeds. Each text's width is first summed from the advances of its characters (looked up once
// per character and font); only the few texts that come widest by that sum are laid out in full.
struct WidestText {
    qsizetype index = -1;
    qreal width = 0;
};
WidestText FindWidestText(const QStringList &texts, const QFont &font);

// A name broken into at most maxLines lines of at most width pixels in font: between words where
// it can, inside a word where it must. A name that needs more lines keeps its first lines (broken
// between words) and ends in a last line shortened by elideMode. The lines are joined by
// QChar::LineSeparator.
QString NameInLines(const QString &name, const QFont &font, int width, int maxLines, Qt::TextElideMode elideMode);
