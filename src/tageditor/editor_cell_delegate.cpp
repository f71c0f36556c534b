#include "tageditor/editor_cell_delegate.h"

#include "platform/string_grid_view.h"
#include "tageditor/editor_cell_commands.h"
#include "tageditor/tag_editor_columns.h"
#include "tageditor/tag_editor_window.h"

#include <QLineEdit>

EditorCellDelegate::EditorCellDelegate(TfrmTagEdit *window, StringGridView *view, bool v1)
    : CellTextDelegate(view)
    , m_window(window)
    , m_view(view)
    , m_v1(v1)
{
}

bool EditorCellDelegate::takesText(const QModelIndex &index) const
{
    const StringGridModel *model = m_view->gridModel();
    return model->grid() && index.isValid()
           && EditorCellTakesText(*model->grid(), m_v1, model->gridColumn(index.column()), model->gridRow(index.row()));
}

QWidget *EditorCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    const int col = m_view->gridModel()->gridColumn(index.column());
    // The picture comments are edited with the pictures, never in place.
    if (m_window->CellEditLocked || !takesText(index) || (!m_v1 && col >= EditCol::Image))
        return nullptr;
    QWidget *editor = CellTextDelegate::createEditor(parent, option, index);
    // What the user types shows in the panel field of the cell as well.
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        const int row = m_view->gridModel()->gridRow(index.row());
        QObject::connect(line, &QLineEdit::textEdited, m_window,
                         [w = m_window, v1 = m_v1, col, row](const QString &t) { w->GridEditChange(v1, col, row, t); });
    }
    return editor;
}

void EditorCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const QString before = index.data(Qt::EditRole).toString();
    CellTextDelegate::setModelData(editor, model, index);
    const QString after = index.data(Qt::EditRole).toString();
    if (after == before)
        return;
    m_window->RecordCellEdit(m_v1, m_view->gridModel()->gridColumn(index.column()),
                             m_view->gridModel()->gridRow(index.row()), before, after);
    m_window->GridCellEditing = true;
    m_window->EditingDone(m_v1, m_view->gridModel()->gridColumn(index.column()),
                          m_view->gridModel()->gridRow(index.row()));
}

void EditorCellDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    CellTextDelegate::initStyleOption(option, index);
    // A tag cell whose value no save would write is drawn disabled, in the grey of the window's
    // disabled fields: the grid's palette gives every colour group its one text colour.
    if (IsEditorTagCell(m_v1, m_view->gridModel()->gridColumn(index.column())) && !takesText(index)) {
        option->state &= ~QStyle::State_Enabled;
        option->palette.setColor(QPalette::Disabled, QPalette::Text,
                                 m_window->palette().color(QPalette::Disabled, QPalette::Text));
    }
}
