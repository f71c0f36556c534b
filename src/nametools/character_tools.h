#pragma once

// The text tools the three tool windows share: adding and deleting characters,
// the replace list, letter case, trimming, and track numbers. Each works on the
// changeable cells of a target: the selection of one grid of a tool window and
// the mask of the cells the tools may change there.

#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class StringGrid;

// Where the tools act: the tag editor now, the file-name windows in their own
// code.
class TextToolTarget {
public:
    virtual ~TextToolTarget() = default;
    virtual StringGrid &toolGrid() = 0;
    // The selected cells (columns left..right, rows top..bottom; data rows only).
    virtual QRect toolSelection() const = 0;
    // The tools may change this cell of the grid.
    virtual bool toolMayChange(int col, int row) const = 0;
    // Called once after cells changed (the window refreshes what shows them).
    virtual void toolCellsChanged() {}
};

// Every changeable selected cell through change(text); the number of cells
// whose text changed.
int ApplyTextTool(TextToolTarget &target, const std::function<QString(const QString &)> &change);

enum class AddWhere { Start, End, Position };
// add put in front of, after, or before the character at position (from 1) of
// text; a position past the end appends, one below 1 inserts at the start.
QString AddCharactersText(const QString &text, const QString &add, AddWhere where, int position);

enum class DeleteWhere { Start, End, Position };
// count characters removed from the start, the end, or from position (from 1)
// on; a position outside the text changes nothing, a count of 0 nothing.
QString DeleteCharactersText(const QString &text, int count, DeleteWhere where, int position);

// The replace list: pairs of (find, replace) applied in order, each on the
// result of those before.
using ReplacePairs = std::vector<std::pair<QString, QString>>;
QString ApplyReplacePairs(const QString &text, const ReplacePairs &pairs, bool caseSensitive);
// The pairs of the list grid (rows 1 on, find in column 0, replace in column
// 1).
ReplacePairs ReplacePairsOf(const StringGrid &list);

// The list grid's commands: a blank row appended; the rows top..bottom removed
// (the only row emptied instead; a blank row added when none is left); rows
// whose two cells are both empty removed when there are at least two rows (one
// blank row kept when none is left).
void ReplaceListAddRow(StringGrid &list);
void ReplaceListDeleteRows(StringGrid &list, int top, int bottom);
void ReplaceListPrune(StringGrid &list);

// Track numbers for count rows: start, start + step, ...; with zeros, padded to
// the digits of start + count * step - 1.
QStringList TrackNumbers(int start, int step, int count, bool zeros);
// Track numbers written into column col of the rows top..bottom, or of every
// data row when top == bottom; the number of rows numbered.
int WriteTrackNumbers(StringGrid &grid, int col, int top, int bottom, int start, int step, bool zeros);
// The counter token "%#[start,step,zeros]" of the renamer and the template it
// is added to: selectedAll / caretAtStart tell where the template box's
// selection or caret stands.
QString CounterToken(const QString &start, const QString &step, bool zeros);
QString TemplateWithCounter(const QString &tpl, const QString &token, bool selectedAll, bool caretAtStart);
