/*
 * Turns a block of grid cells into clipboard text in two passes that must run in order: measure()
 * adds up the length and marks the cells to quote, then write() reserves that length and copies
 * the cells. Each pass keeps its own next row, so both can go on a few rows at a time, and write()
 * stops where measure() has got to. The second pass reads the grid again, so its cells must not
 * change between the two.
 */
#include "platform/grid_clipboard_text.h"

#include "platform/string_grid.h"

#include <algorithm>

// An empty column list sets m_bottom to -1, below any m_top, so there are no rows and both passes
// report themselves done. The grid is held by reference and the line break as a view, so what they
// refer to must outlive this object.
GridClipboardText::GridClipboardText(const StringGrid &grid, QVector<int> columns, int top, int bottom, Style style)
    : m_grid(grid)
    , m_columns(std::move(columns))
    , m_top(std::max(top, 0))
    , m_bottom(m_columns.isEmpty() ? -1 : std::min(bottom, grid.rowCount() - 1))
    , m_style(style)
    , m_measuredTo(m_top)
    , m_writtenTo(m_top)
{
}

bool GridClipboardText::needsQuotes(QStringView cell)
{
    return cell.contains(u'\n') || cell.contains(u'\r') || cell.contains(u'\t') || cell.contains(u'"');
}

bool GridClipboardText::measure(int count)
{
    // Summed in 64 bits, so a huge count cannot overflow; a negative one counts as 0.
    const int end = int(std::min<qint64>(qint64(m_measuredTo) + std::max(count, 0), qint64(m_bottom) + 1));
    const qsizetype columns = m_columns.size();
    // Taken by the first pass, which may find that there is not memory enough for it.
    if (m_style.quoted && m_quotedCells.empty())
        m_quotedCells.resize(size_t(rows()) * size_t(columns));
    qint64 cellIndex = qint64(m_measuredTo - m_top) * columns;
    for (int r = m_measuredTo; r < end; ++r) {
        if (r > m_top)
            m_length += m_style.lineBreak.size();
        m_length += columns - 1;
        for (qsizetype i = 0; i < columns; ++i, ++cellIndex) {
            const QStringView cell = m_grid.cellView(m_columns[i], r);
            m_length += cell.size();
            if (m_style.quoted && needsQuotes(cell)) {
                // Two outer quotes and one more for each quote inside: a"b has 3 characters and
                // gives 3 + 2 + 1 = 6.
                m_length += 2 + cell.count(u'"');
                m_quotedCells[size_t(cellIndex)] = true;
            }
        }
    }
    // For an empty range end can lie below m_measuredTo, which must not move back.
    m_measuredTo = std::max(m_measuredTo, end);
    return m_measuredTo > m_bottom;
}

bool GridClipboardText::write(int count)
{
    if (m_writtenTo == m_top && m_writtenTo <= m_bottom)
        m_text.reserve(m_length);
    const int end = int(std::min<qint64>(qint64(m_writtenTo) + std::max(count, 0), qint64(m_measuredTo)));
    const qsizetype columns = m_columns.size();
    qint64 cellIndex = qint64(m_writtenTo - m_top) * columns;
    for (int r = m_writtenTo; r < end; ++r) {
        if (r > m_top)
            m_text.append(m_style.lineBreak);
        for (qsizetype i = 0; i < columns; ++i, ++cellIndex) {
            if (i > 0)
                m_text.append(u'\t');
            const QStringView cell = m_grid.cellView(m_columns[i], r);
            // m_quotedCells stays empty without quoting, so the style is tested before the index
            // is used.
            if (!m_style.quoted || !m_quotedCells[size_t(cellIndex)]) {
                m_text.append(cell);
                continue;
            }
            m_text.append(u'"');
            // For a"b the first turn copies a" and adds a quote; the second finds no more and
            // copies b.
            for (qsizetype from = 0;;) {
                const qsizetype quote = cell.indexOf(u'"', from);
                if (quote < 0) {
                    m_text.append(cell.mid(from));
                    break;
                }
                m_text.append(cell.mid(from, quote + 1 - from));
                m_text.append(u'"');
                from = quote + 1;
            }
            m_text.append(u'"');
        }
    }
    m_writtenTo = std::max(m_writtenTo, end);
    return m_writtenTo > m_bottom;
}

qsizetype GridClipboardText::cellChars(int count) const
{
    const int end = int(std::min<qint64>(qint64(m_writtenTo) + std::max(count, 0), qint64(m_bottom) + 1));
    qsizetype chars = 0;
    for (int r = m_writtenTo; r < end; ++r)
        chars += m_grid.rowChars(r);
    return chars;
}

QString GridClipboardText::whole()
{
    // The order matters: write() goes no further than the rows measured.
    measure(rows());
    write(rows());
    return take();
}

QString GridClipboardText::take()
{
    if (m_writtenTo <= m_bottom)
        return QString();
    return std::move(m_text);
}

QVector<int> GridClipboardText::ShownColumnsInDisplayOrder(const StringGrid &grid, int left, int right)
{
    QVector<int> columns;
    const int first = grid.positionOfColumn(left);
    const int last = grid.positionOfColumn(right);
    // A negative last is below first too, so a right column without a position gives an empty
    // list.
    if (first < 0 || last < first)
        return columns;
    for (int p = first; p <= last; ++p)
        columns.append(grid.columnAtPosition(p));
    return columns;
}

QVector<int> GridClipboardText::ShownColumns(const StringGrid &grid, int left, int right)
{
    QVector<int> columns;
    for (int c = std::max(left, 0); c <= right; ++c)
        if (!grid.isHiddenColumn(c))
            columns.append(c);
    return columns;
}
