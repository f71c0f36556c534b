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

namespace {

// The colour the selection is drawn on: its brush's colour, a gradient's colours averaged. Invalid
// when the selection is not drawn (no brush: selected cells keep their own background).
QColor selectionBackground(const QBrush &brush)
{
    if (brush.style() == Qt::NoBrush)
        return {};
    const QGradient *g = brush.gradient();
    if (!g || g->stops().isEmpty())
        return brush.color();
    int r = 0, gr = 0, b = 0;
    for (const QGradientStop &stop : g->stops()) {
        r += stop.second.red();
        gr += stop.second.green();
        b += stop.second.blue();
    }
    const int n = int(g->stops().size());
    return QColor(r / n, gr / n, b / n);
}

// Halfway between two colours.
QColor blended(const QColor &a, const QColor &b)
{
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

} // namespace

QColor GreyedSelectionText(const QPalette &grid, const QColor &greyed)
{
    const QColor background = selectionBackground(grid.brush(QPalette::Active, QPalette::Highlight));
    if (!background.isValid())
        return greyed;
    return blended(grid.color(QPalette::Active, QPalette::HighlightedText), background);
}

void EditorCellDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    CellTextDelegate::initStyleOption(option, index);
    // A tag cell whose value no save would write is drawn disabled, in the grey of the window's
    // disabled fields: the grid's palette gives every colour group its one text colour. Selected
    // (the current row, the current cell), it is drawn in the selection's text colour greyed.
    if (IsEditorTagCell(m_v1, m_view->gridModel()->gridColumn(index.column())) && !takesText(index)) {
        option->state &= ~QStyle::State_Enabled;
        const QColor greyed = m_window->palette().color(QPalette::Disabled, QPalette::Text);
        option->palette.setColor(QPalette::Disabled, QPalette::HighlightedText,
                                 GreyedSelectionText(option->palette, greyed));
        option->palette.setColor(QPalette::Disabled, QPalette::Text, greyed);
    }
}
