/*
 * Does the text and grid work behind the bulk tools. Plain functions turn one string into another,
 * and ApplyTextTool runs such a function over the selected cells of a target. The replace list is
 * a grid with its header in row 0, which deleting and pruning leave with at least two rows. Track
 * numbers are first made as a list and then written down one column.
 */
#include "nametools/character_tools.h"

#include "platform/shared_routines.h"
#include "platform/string_grid.h"

int ApplyTextTool(TextToolTarget &target, const std::function<QString(const QString &)> &change)
{
    StringGrid &grid = target.toolGrid();
    const QRect sel = target.toolSelection();
    int changed = 0;
    grid.beginUpdate();
    // Row 0 is the header and is skipped even when selected. The selection's right and bottom
    // edges are inclusive, so an empty QRect gives no pass.
    for (int r = qMax(sel.top(), 1); r <= sel.bottom() && r < grid.rowCount(); ++r)
        for (int c = qMax(sel.left(), 0); c <= sel.right(); ++c) {
            if (!target.toolMayChange(c, r))
                continue;
            const QString before = grid.cell(c, r);
            const QString after = change(before);
            if (after != before) {
                grid.setCell(c, r, after);
                ++changed;
            }
        }
    grid.endUpdate();
    // The target is told once, after the update has ended, and not at all when every cell kept its
    // text.
    if (changed > 0)
        target.toolCellsChanged();
    return changed;
}

QString AddCharactersText(const QString &text, const QString &add, AddWhere where, int position)
{
    switch (where) {
    case AddWhere::Start:
        return add + text;
    case AddWhere::End:
        return text + add;
    case AddWhere::Position:
        break;
    }
    // Positions count from 1: adding "X" at 3 to "abcd" gives index 2 and "abXcd". A position past
    // the end appends.
    const qsizetype at = qBound<qsizetype>(0, qsizetype(position) - 1, text.size());
    QString out = text;
    out.insert(at, add);
    return out;
}

QString DeleteCharactersText(const QString &text, int count, DeleteWhere where, int position)
{
    if (count <= 0)
        return text;
    switch (where) {
    case DeleteWhere::Start:
        return text.mid(qMin<qsizetype>(count, text.size()));
    case DeleteWhere::End:
        return text.left(qMax<qsizetype>(0, text.size() - count));
    case DeleteWhere::Position:
        break;
    }
    // Unlike adding, a position outside the text changes nothing. Within it, a count that is too
    // large just removes the rest: "abcdef" with position 5 and count 9 becomes "abcd".
    if (position < 1 || position > text.size())
        return text;
    QString out = text;
    out.remove(position - 1, count);
    return out;
}

// Each pair works on the result of the one before, so the order matters: with a to b and then b to
// c, "a" ends as "c".
QString ApplyReplacePairs(const QString &text, const ReplacePairs &pairs, bool caseSensitive)
{
    QString out = text;
    for (const auto &[find, replace] : pairs)
        out = ReplaceAll(out, find, replace, caseSensitive);
    return out;
}

ReplacePairs ReplacePairsOf(const StringGrid &list)
{
    ReplacePairs pairs;
    for (int r = 1; r < list.rowCount(); ++r)
        pairs.emplace_back(list.cell(0, r), list.cell(1, r));
    return pairs;
}

void ReplaceListAddRow(StringGrid &list)
{
    list.insertRows(list.rowCount(), 1);
}

void ReplaceListDeleteRows(StringGrid &list, int top, int bottom)
{
    if (list.rowCount() <= 2) {
        list.clearRow(1);
        list.setRowCount(2);
        return;
    }
    top = qMax(top, 1);
    bottom = qMin(bottom, list.rowCount() - 1);
    if (bottom >= top)
        list.removeRows(top, bottom - top + 1);
    // Deleting every entry leaves only the header, so one row is put back to type into.
    if (list.rowCount() < 2)
        list.setRowCount(2);
}

void ReplaceListPrune(StringGrid &list)
{
    // Going from the bottom up keeps a removal from shifting rows that are still to be tested.
    if (list.rowCount() >= 3)
        for (int r = list.rowCount() - 1; r >= 1; --r)
            if (list.isCellEmpty(0, r) && list.isCellEmpty(1, r))
                list.removeRows(r, 1);
    if (list.rowCount() < 2) {
        list.setRowCount(2);
        list.clearRow(1);
    }
}

QStringList TrackNumbers(int start, int step, int count, bool zeros)
{
    QStringList out;
    // With start 1, step 1 and count 12 this measures 12, so the width is 2 and the list runs from
    // "01" to "12". The 64-bit sums keep large starts and steps from overflowing int.
    const int width = zeros ? int(QString::number(qint64(start) + qint64(count) * step - 1).size()) : 0;
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("%1").arg(qint64(start) + qint64(i) * step, width, 10, QLatin1Char('0'));
    return out;
}

int WriteTrackNumbers(StringGrid &grid, int col, int top, int bottom, int start, int step, bool zeros)
{
    // A selection of a single row means the whole column: in a grid of 10 rows, top and bottom
    // both 4 become 1 and 9.
    if (top == bottom) {
        top = 1;
        bottom = grid.rowCount() - 1;
    }
    top = qMax(top, 1);
    bottom = qMin(bottom, grid.rowCount() - 1);
    if (bottom < top)
        return 0;
    const QStringList numbers = TrackNumbers(start, step, bottom - top + 1, zeros);
    grid.beginUpdate();
    for (int r = top; r <= bottom; ++r)
        grid.setCell(col, r, numbers.at(r - top));
    grid.endUpdate();
    return bottom - top + 1;
}

QString CounterToken(const QString &start, const QString &step, bool zeros)
{
    // Start 1, step 2 and zeros give "%#[1,2,1]". All three values go in with one arg call, so a
    // "%1" typed in start is not itself replaced.
    return QStringLiteral("%#[%1,%2,%3]").arg(start, step, zeros ? QStringLiteral("1") : QStringLiteral("0"));
}

QString TemplateWithCounter(const QString &tpl, const QString &token, bool selectedAll, bool caretAtStart)
{
    // An empty template gets the token alone, without the " - " separator.
    if (tpl.isEmpty())
        return token;
    if (!selectedAll && caretAtStart)
        return tpl + token + QStringLiteral(" - ");
    return tpl + QStringLiteral(" - ") + token;
}
