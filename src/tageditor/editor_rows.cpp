/*
 * Keeps the tag editor's two grids aligned, row for row, when files leave it, and marks rows with
 * unsaved edits. Row 0 is neither removed nor marked, and an emptied editor is reset to two rows.
 * The mark is the text "1" in a cell of the row itself, so it needs no bookkeeping of its own.
 */
#include "tageditor/editor_rows.h"

#include "platform/string_grid.h"
#include "tageditor/tag_editor_columns.h"

#include <QColor>

void ResetToEmptyEditor(StringGrid &v1, StringGrid &main)
{
    for (StringGrid *g : {&v1, &main}) {
        g->setRowCount(2);
        g->clearRow(1);
        g->setRowColor(1, QColor());
    }
}

int RemoveEditorRows(StringGrid &v1, StringGrid &main, int top, int bottom)
{
    // With at most one data row the range does not matter: the editor is emptied.
    if (main.rowCount() < 3) {
        ResetToEmptyEditor(v1, main);
        return 0;
    }
    top = qMax(top, 1);
    // The main grid's row count bounds the range for both grids, which are expected to have equal
    // rows.
    bottom = qMin(bottom, main.rowCount() - 1);
    if (bottom < top)
        return main.rowCount() - 1;
    if (top == 1 && bottom == main.rowCount() - 1) {
        ResetToEmptyEditor(v1, main);
        return 0;
    }
    v1.beginUpdate();
    main.beginUpdate();
    v1.removeRows(top, bottom - top + 1);
    main.removeRows(top, bottom - top + 1);
    main.endUpdate();
    v1.endUpdate();
    if (main.rowCount() <= 1) {
        ResetToEmptyEditor(v1, main);
        return 0;
    }
    return main.rowCount() - 1;
}

namespace {

int unsavedColumn(bool v1)
{
    return v1 ? V1Col::Unsaved : EditCol::Unsaved;
}

} // namespace

void SetRowsUnsaved(StringGrid &grid, bool v1, int top, int bottom, bool on)
{
    const QString mark = on ? QStringLiteral("1") : QString();
    const int col = unsavedColumn(v1);
    for (int r = qMax(top, 1); r <= bottom && r < grid.rowCount(); ++r)
        if (grid.cellView(col, r) != mark)
            grid.setCell(col, r, mark);
}

bool IsRowUnsaved(const StringGrid &grid, bool v1, int row)
{
    return !grid.isCellEmpty(unsavedColumn(v1), row);
}

bool AnyRowUnsaved(const StringGrid &grid, bool v1)
{
    for (int r = 1; r < grid.rowCount(); ++r)
        if (IsRowUnsaved(grid, v1, r))
            return true;
    return false;
}
