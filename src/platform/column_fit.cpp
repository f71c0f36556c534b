#include "platform/column_fit.h"

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

QVector<int> FitColumnWidths(const QVector<int> &headerWidths, const QVector<int> &wanted, int available, int floor)
{
    const int n = int(wanted.size());
    QVector<int> want(n), least(n);
    for (int c = 0; c < n; ++c) {
        const int header = c < headerWidths.size() ? headerWidths[c] : 0;
        want[c] = std::max(header, wanted[c]);
        if (available > 0)
            want[c] = std::min(want[c], std::max(header, available));
        least[c] = std::min(want[c], std::max(header, floor));
    }
    const auto total = [&](int limit) {
        qint64 sum = 0;
        for (int c = 0; c < n; ++c)
            sum += std::max(least[c], std::min(want[c], limit));
        return sum;
    };
    const int widest = n ? *std::max_element(want.begin(), want.end()) : 0;
    if (available <= 0 || total(widest) <= available)
        return want;
    // When even the least widths need more room than there is, the grid scrolls sideways anyway:
    // cutting texts would win nothing, so every column shows its texts, up to half the room.
    if (total(0) > available) {
        for (int c = 0; c < n; ++c) {
            const int header = c < headerWidths.size() ? headerWidths[c] : 0;
            want[c] = std::min(want[c], std::max(header, available / 2));
        }
        return want;
    }
    // The largest common limit whose total still fits (or the least widths when none does).
    int lo = 0, hi = widest;
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (total(mid) <= available)
            lo = mid;
        else
            hi = mid - 1;
    }
    QVector<int> out(n);
    for (int c = 0; c < n; ++c)
        out[c] = std::max(least[c], std::min(want[c], lo));
    return out;
}

void FitColumnsToFirstScreen(StringGridView *view)
{
    if (!view || !view->grid() || !view->model())
        return;
    QHeaderView *header = view->horizontalHeader();
    const int columns = view->model()->columnCount();
    if (columns <= 0)
        return;
    // The rows one screen shows: the viewport's height in rows (the view measures at most that
    // many rows from the top).
    const int rowHeight = std::max(1, view->verticalHeader()->defaultSectionSize());
    const int rowsOnScreen = std::clamp(view->viewport()->height() / rowHeight + 1, 1, 200);
    const int precision = header->resizeContentsPrecision();
    header->setResizeContentsPrecision(rowsOnScreen);
    QVector<int> headers(columns), wanted(columns);
    for (int c = 0; c < columns; ++c) {
        headers[c] = header->sectionSizeHint(c);
        wanted[c] = static_cast<const QAbstractItemView *>(view)->sizeHintForColumn(c);
    }
    header->setResizeContentsPrecision(precision);
    int available = view->viewport()->width();
    if (view->verticalScrollBar() && !view->verticalScrollBar()->isVisible()
        && view->model()->rowCount() > rowsOnScreen)
        available -= view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    const int floor = view->fontMetrics().averageCharWidth() * 12;
    const QVector<int> widths = FitColumnWidths(headers, wanted, available, floor);
    StringGrid *grid = view->grid();
    for (int c = 0; c < columns; ++c)
        grid->setColWidth(c, widths[c]);
}
