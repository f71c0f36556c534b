#pragma once

// The item delegate of the explorer page's list. In the list style every column of names is as
// wide as the widest name of the list, as a file manager's list is, so each name shows whole (a
// name wider than the whole list is shortened in its middle). In the icon style a name wraps on
// the lines below its icon, broken between words (inside a word only where the word is longer than
// a line); only a name longer than those lines is shortened, on its last line.
//
// The views lay their items out at one size (uniform item sizes): the list style's size is found
// once for the items and the font, never by measuring every name again on a repaint.

#include "platform/cell_text_delegate.h"

#include <QFont>
#include <QSize>
#include <QString>

#include <functional>

// The widest of count texts (textAt(i) gives text i) in a font: its index (-1 when there are none)
// and a width no text of them exceeds. Each text's width is first summed from the advances of its
// characters (looked up once per character and font); only the few texts that come widest by that
// sum are laid out in full.
struct WidestText {
    qsizetype index = -1;
    qreal width = 0;
};
WidestText FindWidestText(qsizetype count, const std::function<QString(qsizetype)> &textAt, const QFont &font);

// A name broken into at most maxLines lines of at most width pixels in font: between words, and
// inside a word only where the word is longer than a line (as a file manager's icons are). A name
// that needs more lines keeps its first lines and ends in a last line shortened by elideMode. The
// lines are joined by QChar::LineSeparator.
QString NameInLines(const QString &name, const QFont &font, int width, int maxLines, Qt::TextElideMode elideMode);

class ExplorerItemDelegate : public CellTextDelegate {
    Q_OBJECT
public:
    using CellTextDelegate::CellTextDelegate;

    // The icon style, whose items take cells of iconCell, or the list style.
    void setIconStyle(bool icons, const QSize &iconCell = {});
    // The list's items were replaced by count items named nameAt(i), which the list shows in font:
    // the list style's width is found from their names.
    void itemsChanged(qsizetype count, const std::function<QString(qsizetype)> &nameAt, const QFont &font);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    // In the icon style the name is broken into its lines (QChar::LineSeparator between them).
    void prepareShownText(QStyleOptionViewItem &option) const override;

private:
    bool m_icons = false;
    QSize m_iconCell;
    // The widest name of the items in m_widestFont, and the list style's item size in m_listFont.
    mutable WidestText m_widest;
    mutable QFont m_widestFont;
    mutable bool m_widestKnown = false;
    mutable QSize m_listItem;
    mutable QFont m_listFont;
    mutable bool m_listItemKnown = false;
};
