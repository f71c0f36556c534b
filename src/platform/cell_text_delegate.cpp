/*
 * Puts a length check before the costly steps of QStyledItemDelegate. Painting cuts twice:
 * initStyleOption() fetches the text through displayText(), which caps its length, and
 * prepareShownText() then cuts it to the box being drawn. Editing is all or nothing, since an
 * editor holding a cut text would write the cut back to the cell.
 */
#include "platform/cell_text_delegate.h"

#include "platform/dialogs.h"
#include "platform/line_box.h"
#include "platform/shown_text.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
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

QWidget *CellTextDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    const QVariant value = index.data(Qt::EditRole);
    // The dialog may open after the window is gone; the QPointer is then null and the message has
    // no owner.
    if (value.typeId() == QMetaType::QString && value.toString().size() > LongestLineBoxText) {
        // Told once the view has finished the event that asked for the editor.
        QPointer<QWidget> window(parent ? parent->window() : nullptr);
        const QString text = TooLongToEditText(value.toString().size());
        QTimer::singleShot(0, parent, [window, text] {
            Dialogs::messageBox(text, Dialogs::Icon::Information, Dialogs::Ok, Dialogs::NoButton, window.data());
        });
        // Without an editor the view leaves the cell as it is.
        return nullptr;
    }
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Editors of other kinds, such as a number's spin box, stay as the base class made them.
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        TakeWholeTexts(line);
    return editor;
}

void CellTextDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    prepareShownText(opt);
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}

void CellTextDelegate::prepareShownText(QStyleOptionViewItem &opt) const
{
    // Depends on the box and on whether the text wraps, so it is worked out anew at each paint.
    const qsizetype limit = ShownCharacterLimit(opt.rect.size(), opt.fontMetrics,
                                                opt.features & QStyleOptionViewItem::WrapText);
    if (opt.text.size() > limit)
        opt.text = CutToShown(opt.text, limit, opt.textElideMode);
}
