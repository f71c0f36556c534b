#pragma once

#include "platform/cell_text_delegate.h"

#include <QColor>
#include <QPalette>

class StringGridView;
class TfrmTagEdit;

// The text colour of a greyed cell in the selection of a grid with the palette given: the
// selection's text colour halfway to the selection's background, so that it stands apart from
// the selected cells that take typing as greyed (the colour given) stands apart from the others.
// Greyed itself where the grid draws no selection.
QColor GreyedSelectionText(const QPalette &grid, const QColor &greyed);

// The in-place editor of the tag editor's grids: opens only on the tag cells that a save of their
// row writes, draws the other tag cells greyed as the disabled panel fields are, and tells the
// window when an edit has been written.
class EditorCellDelegate : public CellTextDelegate {
    Q_OBJECT
public:
    EditorCellDelegate(TfrmTagEdit *window, StringGridView *view, bool v1);

    // The cell at index takes typing.
    bool takesText(const QModelIndex &index) const;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    // Public so that the look of a cell can be asked for.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    TfrmTagEdit *m_window;
    StringGridView *m_view;
    bool m_v1;
};
