/*
 * Turns a range of selected grid rows into the status panel's text. The cells are read as text and
 * converted to numbers row by row into a running total, which is then formatted through language
 * strings. Callers can sum and format in one call, or fill the totals in pieces, show the bare
 * count meanwhile, and pass the finished totals in at the end. A range of several data rows uses
 * the totals, while a single row is read straight from its cells.
 */
#include "shell/selection_statistics.h"

#include "language/lang_format.h"
#include "language/language_ini.h"
#include "platform/shared_routines.h"
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "document/catalog_document.h"

#include <algorithm>

namespace {

// The File Size text without its last three characters (" MB") as a number; 0 when it does not read.
float sizeOf(QStringView cell)
{
    // A text of three characters or fewer has nothing in front of the suffix; "4.25 MB" leaves
    // "4.25".
    if (cell.size() <= 3)
        return 0;
    try {
        return StrToFloatAnySep(cell.chopped(3).toString());
    } catch (const ConversionError &) {
        return 0;
    }
}

int integerOf(QStringView text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// Minutes, a colon and seconds; a part that does not read counts 0.
qint64 secondsOf(QStringView cell)
{
    // "3:25" gives 3 * 60 + 25 = 205; a cell without a colon is whole minutes, so "4" gives 240.
    const qsizetype colon = cell.indexOf(u':');
    if (colon < 0)
        return qint64(integerOf(cell)) * 60;
    return qint64(integerOf(cell.first(colon))) * 60 + integerOf(cell.sliced(colon + 1));
}

QString itemsSelected()
{
    return LangText(QStringLiteral("Strings"), 47, QStringLiteral("items selected"));
}

} // namespace

SelectionTotals SumSelection(const StringGrid &grid, int top, int bottom)
{
    SelectionTotals t;
    AddToSelectionTotals(t, grid, top, bottom);
    return t;
}

void AddToSelectionTotals(SelectionTotals &t, const StringGrid &grid, int top, int bottom)
{
    // Row 0 is the header, so it is clipped off; a range outside the data rows leaves t unchanged.
    top = std::max(top, 1);
    bottom = std::min(bottom, grid.rowCount() - 1);
    for (int r = top; r <= bottom; ++r) {
        // The float sum depends on the order of additions, so a selection added in pieces must
        // come in row order to match one pass.
        t.sizeMB += sizeOf(grid.cellView(ColFileSize, r));
        t.bitrateSum += integerOf(grid.cellView(ColBitrate, r));
        t.seconds += secondsOf(grid.cellView(ColDuration, r));
        ++t.rows;
    }
}

QString TotalLengthText(qint64 seconds)
{
    // Hours are neither padded nor wrapped into days: 90000 seconds give "25:00:00".
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds - hours * 3600) / 60;
    const qint64 rest = seconds - hours * 3600 - minutes * 60;
    return QStringLiteral("%1:%2:%3")
        .arg(hours)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(rest, 2, 10, QLatin1Char('0'));
}

QString SelectionStatusText(const StringGrid &grid, int top, int bottom)
{
    // The rows are summed just for a multi-row selection, as the other texts do not use the
    // totals.
    return SelectionStatusText(grid, top, bottom,
                               top >= 1 && bottom > top ? SumSelection(grid, top, bottom) : SelectionTotals());
}

QString SelectionCountText(int count)
{
    return QString::number(count) + QLatin1Char(' ') + itemsSelected();
}

QString SelectionStatusText(const StringGrid &grid, int top, int bottom, const SelectionTotals &t)
{
    // Without the test, an empty selection of -1..-1 would count as one row.
    const int count = top < 0 ? 0 : bottom - top + 1;
    QString text;
    if (top >= 1 && bottom > top) {
        // Whole-number division drops the fraction: bitrates 128 and 193 average 160. Rows whose
        // bitrate does not read still count in the divisor.
        const qint64 average = t.rows > 0 ? t.bitrateSum / t.rows : 0;
        text = LangFormat(LangText(QStringLiteral("Strings"), 45,
                                   QStringLiteral("%d items selected (%f MB selected, %s total length, %d kbps in "
                                                  "average)")),
                          {count, double(t.sizeMB), TotalLengthText(t.seconds), average});
    } else if (top >= 1 && top == bottom && top < grid.rowCount() && !grid.isCellEmpty(ColFileSize, top)) {
        text = LangFormat(LangText(QStringLiteral("Strings"), 46,
                                   QStringLiteral("1 item selected (%f MB selected, %s length, %d kbps)")),
                          {double(sizeOf(grid.cellView(ColFileSize, top))), grid.cell(ColDuration, top),
                           integerOf(grid.cellView(ColBitrate, top))});
    }
    if (!text.isEmpty())
        return text;
    // An empty catalog reports 0 whatever range is selected.
    if (CatalogDocument::IsEmptyCatalog(grid) || count <= 0)
        return QStringLiteral("0 ") + itemsSelected();
    return SelectionCountText(count);
}
