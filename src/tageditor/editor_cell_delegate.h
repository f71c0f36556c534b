#pragma once

#include "platform/cell_text_delegate.h"

class StringGridView;
class TfrmTagEdit;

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
