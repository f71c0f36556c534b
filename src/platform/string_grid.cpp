#include "platform/string_grid.h"

#include "platform/allocator.h"
#include "platform/freed_aside.h"
#include "platform/work_aside.h"
#include "platform/work_in_parts.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>
#include <new>

namespace {

template<typename Vec>
auto findSpan(Vec &spans, int col)
{
    return std::lower_bound(spans.begin(), spans.end(), col, [](const auto &s, int c) { return s.col < c; });
}

// How many characters of a row's texts (count of them, size characters in all) loadRowCells puts in
// the row's text, the rest going in its tail: all of them when they fit in a block the allocator
// packs among others (LargestPackedBlock), else the most texts from the first on that fit in such a
// block while the rest do too; all of them again when no cell boundary parts them so.
qsizetype packedPart(const QStringView *texts, qsizetype count, qsizetype size)
{
    // A text's block holds its header and a closing null besides its characters.
    const qsizetype packed = (LargestPackedBlock() - qsizetype(sizeof(QArrayData)) - 16) / 2;
    if (packed <= 0 || size <= packed || size > 2 * packed)
        return size;
    qsizetype first = 0;
    for (qsizetype i = 0; i < count && first + texts[i].size() <= packed; ++i)
        first += texts[i].size();
    return size - first <= packed ? first : size;
}

// Where a text's shared header (its use count) lies: right before its characters.
const void *headerOf(const QString &text)
{
    return reinterpret_cast<const char *>(text.constData()) - sizeof(QArrayData);
}

// A long pass over rows goes in parts of this many rows on a few threads at once: short, so that the
// calling thread, which lets the events through only while no part runs, holds them up for no
// longer than such a part takes (about a millisecond; more on a busy machine, whose memory fresh
// to the process comes slowly).
constexpr qsizetype RowsPerPart = 2048;
// The threads a pass that makes rows works on at once (they mostly wait for memory).
constexpr int RowThreads = 4;

// between, given to RunParts as a pause that lets the parts go on; none when between is empty.
std::function<bool()> goingOn(const std::function<void()> &between)
{
    if (!between)
        return {};
    return [&between] {
        between();
        return true;
    };
}

} // namespace

StringGrid::StringGrid(QObject *parent) : QObject(parent)
{
    m_rows.resize(1);
    rebuildPositions();
}

StringGrid::~StringGrid() = default;

// ---------------------------------------------------------------------------------------------
// Dimensions

int StringGrid::rowCount() const
{
    return static_cast<int>(m_rows.size());
}

void StringGrid::setRowCount(int rows)
{
    rows = std::max(rows, 1);
    if (rows == rowCount())
        return;
    // The rows dropped are freed here, each while the next rows' texts and cells are already being
    // loaded into the cache (freeing waits for memory three times a row otherwise).
    constexpr size_t ahead = 8;
    for (size_t r = size_t(rows), end = m_rows.size(); r < end; ++r) {
        if (r + ahead < end)
            prefetchForFree(m_rows[r + ahead]);
        m_rows[r] = Row();
    }
    m_rows.resize(static_cast<size_t>(rows));
    notifyLayout();
}

void StringGrid::reserveRows(int rows)
{
    if (rows > 0)
        m_rows.reserve(static_cast<size_t>(rows));
}

void StringGrid::setRowCountInSteps(int rows, const std::function<void()> &between, FreedRowsMemory memory, int step)
{
    rows = std::max(rows, 1);
    step = std::max(step, 1);
    const int now = rowCount();
    if (rows == now)
        return;
    if (rows < now) {
        // releaseRowsFrom moves the shorter side, the rows kept or those given away.
        if (std::min(rows, now - rows) <= step) {
            FreeRowsAside(releaseRowsFrom(rows), memory);
            return;
        }
    } else if (rows - now <= step && size_t(rows) <= m_rows.capacity()) {
        setRowCount(rows);
        return;
    }
    // The list of the new length is made on a thread of its own (its memory, fresh to the process,
    // may come slowly), the rows kept move into it a part at a time.
    std::vector<Row> list = WorkAside([rows] { return std::vector<Row>(size_t(rows)); },
                                      [&between] {
                                          if (between)
                                              between();
                                      });
    const qsizetype kept = std::min(now, rows);
    WorkInParts(
        kept, ShortPartsFor(kept, step),
        [&](qsizetype from, qsizetype to, int) {
            std::move(m_rows.begin() + from, m_rows.begin() + to, list.begin() + from);
        },
        goingOn(between), PumpGapMs, RowThreads);
    Rows old;
    old.m_rows.swap(m_rows);
    m_rows.swap(list);
    FreeRowsAside(std::move(old), memory);
    notifyLayout();
}

int StringGrid::colCount() const
{
    return m_colCount;
}

void StringGrid::setColCount(int shownColumns)
{
    shownColumns = std::max(shownColumns, 1);
    if (shownColumns == m_colCount)
        return;
    const int oldTotal = totalColCount();
    m_colCount = shownColumns;
    const int newTotal = totalColCount();
    if (newTotal < oldTotal) {
        dropColumnRange(newTotal, oldTotal);
        if (m_widths.size() > newTotal)
            m_widths.resize(newTotal);
    }
    rebuildPositions();
    notifyLayout();
}

int StringGrid::hiddenColCount() const
{
    return static_cast<int>(m_hidden.size());
}

int StringGrid::totalColCount() const
{
    return m_colCount + hiddenColCount();
}

void StringGrid::dropColumnRange(int fromCol, int toCol)
{
    if (fromCol >= toCol)
        return;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const std::vector<Span> &spans = m_rows[r].spans;
        for (size_t i = spans.size(); i-- > 0;) {
            const int c = spans[i].col;
            if (c >= fromCol && c < toCol)
                setCellImpl(c, static_cast<int>(r), QStringView());
        }
    }
}

void StringGrid::insertColumns(int atCol, int count)
{
    if (atCol < 0 || count <= 0)
        return;
    for (Row &row : m_rows) {
        for (auto it = findSpan(row.spans, atCol); it != row.spans.end(); ++it)
            it->col += count;
        if (row.extras) {
            for (auto &img : row.extras->images)
                if (img.first >= atCol)
                    img.first += count;
        }
    }
    for (int &h : m_hidden)
        if (h >= atCol)
            h += count;
    if (atCol < m_widths.size())
        m_widths.insert(atCol, count, -1);
    m_colCount += count;
    rebuildPositions();
    notifyLayout();
}

void StringGrid::removeColumns(int atCol, int count)
{
    if (atCol < 0 || count <= 0)
        return;
    const int end = atCol + count;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        Row &row = m_rows[r];
        // Drop the cells of the removed columns, then renumber the ones after them.
        for (size_t i = row.spans.size(); i-- > 0;) {
            const int c = row.spans[i].col;
            if (c >= atCol && c < end)
                setCellImpl(c, static_cast<int>(r), QStringView());
        }
        for (auto it = findSpan(row.spans, end); it != row.spans.end(); ++it)
            it->col -= count;
        if (row.extras) {
            auto &imgs = row.extras->images;
            imgs.erase(std::remove_if(imgs.begin(), imgs.end(),
                                      [&](const auto &i) { return i.first >= atCol && i.first < end; }),
                       imgs.end());
            for (auto &img : imgs)
                if (img.first >= end)
                    img.first -= count;
        }
    }
    // Columns of the removed range that existed reduce the shown or hidden counts.
    const int oldTotal = totalColCount();
    int removedShown = 0;
    QVector<int> hidden;
    for (int h : std::as_const(m_hidden)) {
        if (h >= atCol && h < end)
            continue;
        hidden.append(h >= end ? h - count : h);
    }
    for (int c = atCol; c < std::min(end, oldTotal); ++c)
        if (!m_hidden.contains(c))
            ++removedShown;
    m_hidden = hidden;
    m_colCount = std::max(1, m_colCount - removedShown);
    if (atCol < m_widths.size())
        m_widths.remove(atCol, std::min<int>(count, m_widths.size() - atCol));
    rebuildPositions();
    notifyLayout();
}

// ---------------------------------------------------------------------------------------------
// Hidden columns and positions

void StringGrid::rebuildPositions()
{
    m_posToCol.resize(m_colCount);
    int col = 0;
    int h = 0;
    for (int p = 0; p < m_colCount; ++p) {
        while (h < m_hidden.size() && m_hidden[h] < col)
            ++h;
        while (h < m_hidden.size() && m_hidden[h] == col) {
            ++col;
            ++h;
        }
        m_posToCol[p] = col++;
    }
}

void StringGrid::hideColumn(int col)
{
    if (col < 0 || isHiddenColumn(col) || positionOfColumn(col) < 0 || m_colCount <= 1)
        return;
    m_hidden.insert(std::lower_bound(m_hidden.begin(), m_hidden.end(), col), col);
    --m_colCount;
    rebuildPositions();
    notifyLayout();
}

void StringGrid::unhideColumn(int col)
{
    const auto it = std::lower_bound(m_hidden.begin(), m_hidden.end(), col);
    if (it == m_hidden.end() || *it != col)
        return;
    m_hidden.erase(it);
    ++m_colCount;
    rebuildPositions();
    notifyLayout();
}

void StringGrid::unhideAllColumns()
{
    if (m_hidden.isEmpty())
        return;
    m_colCount += m_hidden.size();
    m_hidden.clear();
    rebuildPositions();
    notifyLayout();
}

bool StringGrid::isHiddenColumn(int col) const
{
    return std::binary_search(m_hidden.begin(), m_hidden.end(), col);
}

QVector<int> StringGrid::hiddenColumns() const
{
    return m_hidden;
}

int StringGrid::columnAtPosition(int position) const
{
    if (position < 0 || position >= m_posToCol.size())
        return -1;
    return m_posToCol[position];
}

int StringGrid::positionOfColumn(int col) const
{
    if (col < 0 || isHiddenColumn(col))
        return -1;
    const int below = static_cast<int>(std::lower_bound(m_hidden.begin(), m_hidden.end(), col) - m_hidden.begin());
    const int pos = col - below;
    return pos < m_colCount ? pos : -1;
}

// ---------------------------------------------------------------------------------------------
// Cells

QString StringGrid::cell(int col, int row) const
{
    return cellView(col, row).toString();
}

QStringView StringGrid::cellView(int col, int row) const
{
    if (!validRow(row))
        return {};
    const Row &r = m_rows[static_cast<size_t>(row)];
    const auto it = findSpan(r.spans, col);
    if (it == r.spans.end() || it->col != col)
        return {};
    const quint32 start = it == r.spans.begin() ? 0 : (it - 1)->end;
    const quint32 textSize = static_cast<quint32>(r.text.size());
    if (start >= textSize && !r.tail.isEmpty())
        return QStringView(r.tail).mid(start - textSize, it->end - start);
    return QStringView(r.text).mid(start, it->end - start);
}

void StringGrid::prefetchSpans(int row) const
{
    __builtin_prefetch(m_rows[static_cast<size_t>(row)].spans.data());
}

void StringGrid::prefetchForFree(const Row &row)
{
    // The text's and tail's headers (their counts) and the cells' block header (freed with them).
    __builtin_prefetch(headerOf(row.text), 1);
    __builtin_prefetch(headerOf(row.tail), 1);
    if (!row.spans.empty())
        __builtin_prefetch(reinterpret_cast<const char *>(row.spans.data()) - 16, 1);
}

void StringGrid::prefetchCell(int col, int row) const
{
    const Row &r = m_rows[static_cast<size_t>(row)];
    const auto it = findSpan(r.spans, col);
    if (it == r.spans.end() || it->col != col)
        return;
    const quint32 start = it == r.spans.begin() ? 0 : (it - 1)->end;
    const quint32 textSize = static_cast<quint32>(r.text.size());
    if (start >= textSize && !r.tail.isEmpty())
        __builtin_prefetch(r.tail.constData() + (start - textSize));
    else
        __builtin_prefetch(r.text.constData() + start);
}

void StringGrid::rowViews(int row, const QVector<int> &columns, QStringView *views) const
{
    if (!validRow(row)) {
        std::fill_n(views, columns.size(), QStringView());
        return;
    }
    const Row &r = m_rows[static_cast<size_t>(row)];
    const QStringView text(r.text), tail(r.tail);
    const quint32 textSize = static_cast<quint32>(text.size());
    const auto begin = r.spans.begin(), end = r.spans.end();
    auto it = begin;
    int last = -1;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const int col = columns.at(i);
        if (col < last)
            it = begin;
        last = col;
        while (it != end && it->col < col)
            ++it;
        if (it == end || it->col != col) {
            views[i] = QStringView();
            continue;
        }
        const quint32 start = it == begin ? 0 : (it - 1)->end;
        if (start >= textSize && !tail.isEmpty())
            views[i] = tail.sliced(start - textSize, it->end - start);
        else
            views[i] = text.sliced(start, it->end - start);
    }
}

void StringGrid::setCell(int col, int row, const QString &text)
{
    setCell(col, row, QStringView(text));
}

void StringGrid::setCell(int col, int row, QStringView text)
{
    if (col < 0 || !validRow(row))
        return;
    if (cellView(col, row) == text)
        return;
    const Row &r = m_rows[static_cast<size_t>(row)];
    const auto within = [&text](const QString &buffer) {
        return text.data() >= buffer.constData() && text.data() < buffer.constData() + buffer.size();
    };
    if (!text.isEmpty() && (within(r.text) || within(r.tail))) {
        const QString copy = text.toString(); // the text is a view into this very row
        setCellImpl(col, row, copy);
    } else {
        setCellImpl(col, row, text);
    }
    notifyCells(QRect(col, row, 1, 1));
}

qsizetype StringGrid::rowChars(int row) const
{
    if (!validRow(row))
        return 0;
    const Row &r = m_rows[static_cast<size_t>(row)];
    return r.spans.empty() ? 0 : qsizetype(r.spans.back().end);
}

bool StringGrid::loadsAtRowEnd(int col, int row) const
{
    if (col < 0 || !validRow(row))
        return false;
    const Row &r = m_rows[static_cast<size_t>(row)];
    return r.spans.empty() || r.spans.back().col < col;
}

void StringGrid::loadCell(int col, int row, QStringView text)
{
    if (col < 0 || !validRow(row))
        return;
    Row &r = m_rows[static_cast<size_t>(row)];
    if (!r.spans.empty() && r.spans.back().col >= col) {
        setCell(col, row, text);
        return;
    }
    appendCell(r, col, text);
}

namespace {

// Where appendCell puts a cell of chars characters, in a row r: after its text, or apart from it in
// its tail. A row's text of CharsPerPiece characters or more is never grown for more cells (a long
// cell is not copied whole in one step when a next one comes, reserveForCells included).
template<typename Row>
QString &appendTarget(Row &r, qsizetype chars)
{
    // A text shared with another row (copied from another grid) stays shared: the cell goes after it.
    if (!r.tail.isEmpty() || (!r.text.isEmpty() && !r.text.isDetached()))
        return r.tail;
    // A long text is not grown for more cells (which would copy it whole in one step): they go after
    // it, as do those of a room made there for them (reserveForCells).
    if (r.text.size() >= StringGrid::CharsPerPiece
        && (r.tail.capacity() > 0 || r.text.capacity() - r.text.size() < chars))
        return r.tail;
    return r.text;
}

} // namespace

void StringGrid::appendCell(Row &r, int col, QStringView text)
{
    if (text.isEmpty())
        return;
    appendTarget(r, text.size()).append(text);
    r.spans.push_back(Span {col, static_cast<quint32>(r.text.size() + r.tail.size())});
}

void StringGrid::appendToCell(int col, int row, QStringView text)
{
    if (col < 0 || !validRow(row) || text.isEmpty())
        return;
    Row &r = m_rows[static_cast<size_t>(row)];
    if (r.spans.empty() || r.spans.back().col != col) {
        loadCell(col, row, cell(col, row).append(text));
        return;
    }
    // The last cell lies in the tail when there is one (see appendCell).
    if (!r.tail.isEmpty())
        r.tail.append(text);
    else
        r.text.append(text);
    r.spans.back().end = static_cast<quint32>(r.text.size() + r.tail.size());
}

void StringGrid::reserveForCells(int row, qsizetype chars)
{
    if (!validRow(row) || chars <= 0)
        return;
    QString &target = appendTarget(m_rows[static_cast<size_t>(row)], chars);
    target.reserve(target.size() + chars);
}

void StringGrid::loadRowCells(int row, const int *columns, const QStringView *texts, qsizetype count)
{
    if (!validRow(row))
        return;
    Row &r = m_rows[static_cast<size_t>(row)];
    qsizetype size = 0, cells = 0;
    bool ascending = r.spans.empty();
    for (qsizetype i = 0; i < count && ascending; ++i) {
        ascending = columns[i] >= 0 && (i == 0 || columns[i] > columns[i - 1]);
        size += texts[i].size();
        cells += texts[i].isEmpty() ? 0 : 1;
    }
    if (!ascending || size > std::numeric_limits<quint32>::max()) {
        for (qsizetype i = 0; i < count; ++i)
            loadCell(columns[i], row, texts[i]);
        return;
    }
    // A text too long for a block the allocator packs goes in two that it packs when a cell
    // boundary parts it so, the cells from it on in the row's tail: one block would touch a page
    // more than it fills (LargestPackedBlock), a cost each of many such rows pays in fresh memory.
    const qsizetype first = packedPart(texts, count, size);
    QString text(first, Qt::Uninitialized), tail(size - first, Qt::Uninitialized);
    r.spans.reserve(size_t(cells));
    QChar *at = text.data();
    qsizetype end = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (texts[i].isEmpty())
            continue;
        if (end == first)
            at = tail.data();
        at = std::copy_n(texts[i].data(), texts[i].size(), at);
        end += texts[i].size();
        r.spans.push_back(Span {columns[i], static_cast<quint32>(end)});
    }
    r.text = std::move(text);
    if (!tail.isEmpty())
        r.tail = std::move(tail);
}

void StringGrid::setCellImpl(int col, int row, QStringView text)
{
    Row &r = m_rows[static_cast<size_t>(row)];
    auto it = findSpan(r.spans, col);
    const quint32 start = it == r.spans.begin() ? 0 : (it - 1)->end;
    // A cell of the tail is edited there, leaving a shared text shared; any other edit joins them.
    const bool inTail = !r.tail.isEmpty() && start >= static_cast<quint32>(r.text.size());
    if (!inTail)
        r.joinTail();
    QString &buffer = inTail ? r.tail : r.text;
    const quint32 at = start - (inTail ? static_cast<quint32>(r.text.size()) : 0);
    qint64 delta;
    if (it != r.spans.end() && it->col == col) {
        const quint32 oldLen = it->end - start;
        if (text.isEmpty()) {
            buffer.remove(at, oldLen);
            it = r.spans.erase(it);
        } else {
            buffer.replace(at, oldLen, text.data(), text.size());
            it->end = start + static_cast<quint32>(text.size());
            ++it;
        }
        delta = text.size() - static_cast<qint64>(oldLen);
    } else {
        if (text.isEmpty())
            return;
        if (at == static_cast<quint32>(buffer.size()))
            buffer.append(text);
        else
            buffer.insert(at, text.data(), text.size());
        it = r.spans.insert(it, Span {col, start + static_cast<quint32>(text.size())});
        ++it;
        delta = text.size();
    }
    if (delta != 0)
        for (; it != r.spans.end(); ++it)
            it->end = static_cast<quint32>(it->end + delta);
    if (r.spans.empty()) {
        r.text = QString();
        r.tail = QString();
    }
}

QStringList StringGrid::rowCells(int row, int columns) const
{
    QStringList out;
    out.reserve(std::max(columns, 0));
    for (int c = 0; c < columns; ++c)
        out.append(cell(c, row));
    return out;
}

void StringGrid::setRowCells(int row, const QStringList &cells)
{
    if (!validRow(row) || cells.isEmpty())
        return;
    bool changed = false;
    for (int c = 0; c < cells.size(); ++c) {
        if (cellView(c, row) != cells[c]) {
            setCellImpl(c, row, cells[c]);
            changed = true;
        }
    }
    if (changed)
        notifyCells(QRect(0, row, static_cast<int>(cells.size()), 1));
}

bool StringGrid::cellsWithin(const Row &row, int columns)
{
    return row.spans.empty() || row.spans.back().col < columns;
}

size_t StringGrid::cellsInTailFrom(const Row &row, int columns)
{
    const size_t below = size_t(findSpan(row.spans, columns) - row.spans.begin());
    if (below < row.spans.size() && !row.tail.isEmpty()
        && (below == 0 ? 0 : row.spans[below - 1].end) == quint32(row.text.size()))
        return below;
    return NoTailCells;
}

bool StringGrid::copyRowCells(const StringGrid &from, int fromRow, int toRow, int columns)
{
    const Row &src = from.m_rows[static_cast<size_t>(fromRow)];
    Row &dst = m_rows[static_cast<size_t>(toRow)];
    const auto within = [columns](const Row &r) { return cellsWithin(r, columns); };
    const auto sameText = [&] { return dst.text.constData() == src.text.constData() || dst.text == src.text; };
    const auto sameSpans = [&](size_t count) {
        return std::equal(src.spans.begin(), src.spans.end(), dst.spans.begin(), dst.spans.begin() + count,
                          [](const Span &x, const Span &y) { return x.col == y.col && x.end == y.end; });
    };
    if (within(src) && within(dst)) {
        if (sameSpans(dst.spans.size()) && sameText() && dst.tail == src.tail)
            return false;
        dst.text = src.text;
        dst.tail = src.tail;
        dst.spans = src.spans;
        return true;
    }
    // The cells right of the columns are those of dst's tail (a view's row map loaded after a text
    // shared with the full grid): the text is shared with src's, and they stay in the tail.
    const size_t below = within(src) && src.tail.isEmpty() ? cellsInTailFrom(dst, columns) : NoTailCells;
    const quint32 textSize = quint32(dst.text.size());
    if (below != NoTailCells) {
        if (sameSpans(below) && sameText())
            return false;
        const size_t extra = dst.spans.size() - below, now = src.spans.size();
        if (now > below) {
            dst.spans.resize(now + extra);
            std::move_backward(dst.spans.begin() + below, dst.spans.begin() + below + extra, dst.spans.end());
        } else if (now < below) {
            std::move(dst.spans.begin() + below, dst.spans.end(), dst.spans.begin() + now);
            dst.spans.resize(now + extra);
        }
        std::copy(src.spans.begin(), src.spans.end(), dst.spans.begin());
        const quint32 srcSize = quint32(src.text.size());
        for (size_t i = now; i < dst.spans.size(); ++i)
            dst.spans[i].end = dst.spans[i].end - textSize + srcSize;
        dst.text = src.text;
        return true;
    }
    bool changed = false;
    for (int c = 0; c < columns; ++c) {
        const QStringView text = from.cellView(c, fromRow);
        if (cellView(c, toRow) != text) {
            setCellImpl(c, toRow, text);
            changed = true;
        }
    }
    return changed;
}

void StringGrid::copyCellsFrom(const StringGrid &from, int columns)
{
    if (&from == this)
        return;
    setRowCount(from.rowCount());
    if (copyCellsOfRows(from, columns, 0, rowCount()) && columns > 0)
        notifyCells(QRect(0, 0, columns, rowCount()));
}

bool StringGrid::copyCellsOfRows(const StringGrid &from, int columns, int firstRow, int endRow,
                                 const std::function<void()> &between)
{
    if (&from == this)
        return false;
    firstRow = std::max(firstRow, 0);
    endRow = std::min({endRow, rowCount(), from.rowCount()});
    if (firstRow >= endRow)
        return false;
    // Each part of the rows on a thread of its own (a row's copy writes only that row; shared texts
    // are counted atomically).
    const qsizetype count = endRow - firstRow;
    const int parts = ShortPartsFor(count, RowsPerPart);
    std::vector<char> changed(size_t(parts), 0);
    WorkInParts(
        count, parts,
        [&](qsizetype begin, qsizetype end, int part) {
            bool any = false;
            for (qsizetype i = begin; i < end; ++i)
                any |= copyRowCells(from, firstRow + int(i), firstRow + int(i), columns);
            changed[size_t(part)] = any;
        },
        goingOn(between), PumpGapMs, RowThreads);
    return std::find(changed.begin(), changed.end(), 1) != changed.end();
}

bool StringGrid::reserveForCopyOfRows(const StringGrid &from, int columns, int firstRow, int endRow,
                                      const std::function<void()> &between)
{
    if (&from == this)
        return true;
    firstRow = std::max(firstRow, 0);
    endRow = std::min({endRow, rowCount(), from.rowCount()});
    if (firstRow >= endRow)
        return true;
    // A row's copy of a row whose cells all lie in the columns, into a row whose cells do too or whose
    // cells right of them lie in its tail, takes the text over shared and the cell table into the
    // room the table has (copyRowCells); that room is made here, where a failure leaves the table as
    // it was.
    const qsizetype count = endRow - firstRow;
    const int parts = ShortPartsFor(count, RowsPerPart);
    std::vector<char> plain(size_t(parts), 1);
    WorkInParts(
        count, parts,
        [&](qsizetype begin, qsizetype end, int part) {
            for (qsizetype i = begin; i < end; ++i) {
                const Row &src = from.m_rows[size_t(firstRow + i)];
                Row &dst = m_rows[size_t(firstRow + i)];
                if (!cellsWithin(src, columns)) {
                    plain[size_t(part)] = 0;
                } else if (cellsWithin(dst, columns)) {
                    dst.spans.reserve(src.spans.size());
                } else if (const size_t below = src.tail.isEmpty() ? cellsInTailFrom(dst, columns) : NoTailCells;
                           below != NoTailCells) {
                    dst.spans.reserve(src.spans.size() + (dst.spans.size() - below));
                } else {
                    plain[size_t(part)] = 0;
                }
            }
        },
        goingOn(between), PumpGapMs, RowThreads);
    return std::find(plain.begin(), plain.end(), 0) == plain.end();
}

void StringGrid::dropCellsRightOf(int columns, int firstRow, int endRow)
{
    firstRow = std::max(firstRow, 0);
    endRow = std::min(endRow, rowCount());
    for (int r = firstRow; r < endRow; ++r) {
        Row &row = m_rows[size_t(r)];
        while (!row.spans.empty() && row.spans.back().col >= columns)
            setCellImpl(row.spans.back().col, r, QStringView());
        if (row.extras)
            std::erase_if(row.extras->images, [columns](const auto &image) { return image.first >= columns; });
    }
}

void StringGrid::exchangeRowsWith(StringGrid &other)
{
    if (&other == this)
        return;
    m_rows.swap(other.m_rows);
    notifyLayout();
    other.notifyLayout();
}

StringGrid::Rows StringGrid::releaseRows()
{
    // The one row left is made first: where there is no memory for it, nothing has changed.
    std::vector<Row> one(1);
    Rows given;
    given.m_rows.swap(m_rows);
    m_rows.swap(one);
    notifyLayout();
    return given;
}

StringGrid::Rows StringGrid::releaseRowsFrom(int firstRow)
{
    Rows given;
    firstRow = std::max(firstRow, 1);
    if (firstRow >= rowCount())
        return given;
    if (size_t(firstRow) <= m_rows.size() / 2) {
        // Most rows go: the list is given whole and the rows that stay move back (the places they
        // leave go with it, empty). Their list is made first: where there is no memory for it,
        // nothing has changed.
        std::vector<Row> kept;
        kept.reserve(size_t(firstRow));
        given.m_rows.swap(m_rows);
        std::move(given.m_rows.begin(), given.m_rows.begin() + firstRow, std::back_inserter(kept));
        m_rows.swap(kept);
    } else {
        given.m_rows.reserve(m_rows.size() - size_t(firstRow));
        std::move(m_rows.begin() + firstRow, m_rows.end(), std::back_inserter(given.m_rows));
        m_rows.erase(m_rows.begin() + firstRow, m_rows.end());
    }
    notifyLayout();
    return given;
}

void FreeRowsAside(StringGrid::Rows &&rows, FreedRowsMemory memory)
{
    if (rows.size() < StringGrid::RowsPerPiece) {
        const StringGrid::Rows gone = std::move(rows);
        return;
    }
    rows.m_givesMemoryBack = memory == FreedRowsMemory::GivenBack;
    std::shared_ptr<StringGrid::Rows> held;
    try {
        held = std::make_shared<StringGrid::Rows>(std::move(rows));
    } catch (const std::bad_alloc &) {
        // No memory for the hand-over: the rows are freed here (and their memory is back at once).
        const StringGrid::Rows gone = std::move(rows);
        return;
    }
    FreeAside(std::move(held));
}

void FreeRowsHere(StringGrid::Rows &&rows, FreedRowsMemory memory)
{
    rows.m_givesMemoryBack = memory == FreedRowsMemory::GivenBack;
    const StringGrid::Rows gone = std::move(rows);
}

StringGrid::Rows::Rows() = default;
StringGrid::Rows::Rows(Rows &&other) noexcept = default;
StringGrid::Rows &StringGrid::Rows::operator=(Rows &&other) noexcept = default;

StringGrid::Rows::~Rows()
{
    // Each row freed while the next rows' texts and cells are already being loaded into the cache.
    // A long list (freed aside) has its freed blocks merged every few pieces of rows (left to the
    // next large allocation, millions of them would hold the user interface for seconds), and one
    // whose memory goes back to the system gives it back once its last row is freed: the rows that
    // took its place were made while it stood, so its memory lies below theirs, where the allocator
    // would keep it for the process. Giving back walks every free block of the heap with the
    // allocator held, the user interface's allocations waiting meanwhile: done at every step, a
    // catalog's rows held them for about a second every two seconds.
    constexpr size_t ahead = 8, mergedEvery = 4 * size_t(RowsPerPiece);
    const size_t end = m_rows.size();
    for (size_t r = 0; r < end; ++r) {
        if (r + ahead < end)
            prefetchForFree(m_rows[r + ahead]);
        m_rows[r] = Row();
        if (end >= size_t(RowsPerPiece) && (r + 1) % mergedEvery == 0)
            MergeFreedMemory();
    }
    // The list itself too, before its memory is given back.
    std::vector<Row>().swap(m_rows);
    if (end >= size_t(RowsPerPiece)) {
        if (m_givesMemoryBack)
            GiveBackFreedMemory();
        else
            MergeFreedMemory();
    }
}

void StringGrid::copyRowFrom(const StringGrid &from, int fromRow, int toRow, int columns)
{
    if (&from == this || !from.validRow(fromRow) || !validRow(toRow))
        return;
    if (copyRowCells(from, fromRow, toRow, columns) && columns > 0)
        notifyCells(QRect(0, toRow, columns, 1));
}

void StringGrid::setRowFrom(const StringGrid &from, int fromRow, int toRow, int columns)
{
    if (&from == this || !from.validRow(fromRow) || !validRow(toRow))
        return;
    assignRowFrom(from, fromRow, toRow, columns);
    notifyCells(QRect(0, toRow, std::max(columns, totalColCount()), 1));
}

void StringGrid::setRowsFrom(const StringGrid &from, const int *fromRows, int count, int firstRow, int columns,
                             int rowMapCol, const std::function<void()> &between)
{
    if (&from == this || count <= 0)
        return;
    const bool withMap = rowMapCol >= 0 && rowMapCol >= columns;
    const auto valid = [&](qsizetype i) { return from.validRow(fromRows[i]) && validRow(firstRow + int(i)); };
    // Each part of the rows on a thread of its own (the rows are independent; shared texts are
    // counted atomically). Every row waits for memory several times, for its source row, that row's
    // cells and text, and its own old text and cells: those of the rows a few steps ahead are loaded
    // meanwhile.
    WorkInParts(
        count, ShortPartsFor(count, RowsPerPart),
        [&](qsizetype begin, qsizetype end, int) {
            constexpr qsizetype near = 4, far = 8;
            char16_t digits[12];
            for (qsizetype i = begin; i < end; ++i) {
                if (i + far < end && valid(i + far))
                    __builtin_prefetch(&from.m_rows[size_t(fromRows[i + far])]);
                if (i + near < end && valid(i + near)) {
                    const Row &src = from.m_rows[size_t(fromRows[i + near])];
                    const Row &dst = m_rows[size_t(firstRow + int(i + near))];
                    __builtin_prefetch(src.spans.data());
                    __builtin_prefetch(headerOf(src.text), 1);
                    __builtin_prefetch(headerOf(dst.text), 1);
                    __builtin_prefetch(dst.spans.data(), 1);
                    __builtin_prefetch(headerOf(dst.tail), 1);
                }
                if (!valid(i))
                    continue;
                const int fromRow = fromRows[i], toRow = firstRow + int(i);
                assignRowFrom(from, fromRow, toRow, columns);
                if (withMap) {
                    qsizetype n = 0;
                    for (unsigned v = unsigned(fromRow); v != 0 || n == 0; v /= 10)
                        digits[n++] = char16_t(u'0' + v % 10);
                    std::reverse(digits, digits + n);
                    appendCell(m_rows[size_t(toRow)], rowMapCol, QStringView(digits, n));
                }
            }
        },
        goingOn(between), PumpGapMs, RowThreads);
    notifyLayout();
}

void StringGrid::assignRowFrom(const StringGrid &from, int fromRow, int toRow, int columns)
{
    const Row &src = from.m_rows[static_cast<size_t>(fromRow)];
    Row &dst = m_rows[static_cast<size_t>(toRow)];
    dst.extras.reset();
    dst.color = QColor();
    // The cells below columns alone fill the text, those right of them lie in the tail (a view's
    // row map): the text is shared all the same.
    const auto below = findSpan(src.spans, columns);
    const bool textBelow = below != src.spans.end() && !src.tail.isEmpty()
                           && (below == src.spans.begin() ? 0 : (below - 1)->end) == quint32(src.text.size());
    if (src.spans.empty() || src.spans.back().col < columns) {
        dst.text = src.text;
        if (src.tail.isEmpty())
            dst.tail.resize(0); // keeps its room for the cells loaded next
        else
            dst.tail = src.tail;
        dst.spans.assign(src.spans.begin(), src.spans.end());
    } else if (textBelow) {
        dst.text = src.text;
        dst.tail.resize(0);
        dst.spans.assign(src.spans.cbegin(), below);
    } else {
        dst.text = QString();
        dst.tail.resize(0);
        dst.spans.clear();
        copyRowCells(from, fromRow, toRow, columns);
    }
}

void StringGrid::clearRow(int row)
{
    if (!validRow(row))
        return;
    Row &r = m_rows[static_cast<size_t>(row)];
    if (r.spans.empty())
        return;
    const int right = std::max(r.spans.back().col, totalColCount() - 1);
    r.text = QString();
    r.tail = QString();
    r.spans = {};
    notifyCells(QRect(QPoint(0, row), QPoint(right, row)));
}

void StringGrid::clear()
{
    clearRows(0, rowCount() - 1);
}

void StringGrid::clearRows(int fromRow, int toRow)
{
    fromRow = std::max(fromRow, 0);
    toRow = std::min(toRow, rowCount() - 1);
    if (fromRow > toRow)
        return;
    int right = totalColCount() - 1;
    bool changed = false;
    for (int r = fromRow; r <= toRow; ++r) {
        Row &row = m_rows[static_cast<size_t>(r)];
        if (row.spans.empty())
            continue;
        right = std::max(right, row.spans.back().col);
        row.text = QString();
        row.tail = QString();
        row.spans = {};
        changed = true;
    }
    if (changed)
        notifyCells(QRect(QPoint(0, fromRow), QPoint(right, toRow)));
}

void StringGrid::resetRows(int firstRow, int endRow)
{
    firstRow = std::max(firstRow, 0);
    endRow = std::min(endRow, rowCount());
    for (int r = firstRow; r < endRow; ++r) {
        Row &row = m_rows[size_t(r)];
        row.text = QString();
        row.tail = QString();
        row.spans.clear();
        row.extras.reset();
        row.color = QColor();
    }
    if (firstRow < endRow)
        notifyLayout();
}

void StringGrid::squeezeRow(int row)
{
    if (!validRow(row))
        return;
    Row &r = m_rows[static_cast<size_t>(row)];
    if (r.text.capacity() > r.text.size())
        r.text.squeeze();
    if (r.spans.capacity() > r.spans.size())
        r.spans.shrink_to_fit();
}

void StringGrid::squeeze()
{
    for (int r = 0; r < rowCount(); ++r)
        squeezeRow(r);
}

// ---------------------------------------------------------------------------------------------
// Rows

void StringGrid::insertRows(int atRow, int count)
{
    if (count <= 0 || atRow < 0 || atRow > rowCount())
        return;
    std::vector<Row> fresh(static_cast<size_t>(count));
    m_rows.insert(m_rows.begin() + atRow, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    notifyLayout();
}

void StringGrid::removeRows(int atRow, int count)
{
    if (count <= 0 || !validRow(atRow))
        return;
    count = std::min(count, rowCount() - atRow);
    m_rows.erase(m_rows.begin() + atRow, m_rows.begin() + atRow + count);
    if (m_rows.empty())
        m_rows.resize(1);
    notifyLayout();
}

void StringGrid::moveRow(int fromRow, int toRow)
{
    if (!validRow(fromRow) || !validRow(toRow) || fromRow == toRow)
        return;
    auto b = m_rows.begin();
    if (fromRow < toRow)
        std::rotate(b + fromRow, b + fromRow + 1, b + toRow + 1);
    else
        std::rotate(b + toRow, b + fromRow, b + fromRow + 1);
    notifyLayout();
}

void StringGrid::swapRows(int a, int b)
{
    if (!validRow(a) || !validRow(b) || a == b)
        return;
    std::swap(m_rows[static_cast<size_t>(a)], m_rows[static_cast<size_t>(b)]);
    notifyLayout();
}

void StringGrid::permuteRows(int firstRow, const QVector<int> &order)
{
    const int n = static_cast<int>(order.size());
    if (n == 0 || firstRow < 0 || firstRow + n > rowCount())
        return;
    // Absolute indexes, or indexes relative to firstRow.
    const auto isPermutation = [&](int base) {
        std::vector<bool> seen(static_cast<size_t>(n), false);
        for (int v : order) {
            const int i = v - base;
            if (i < 0 || i >= n || seen[static_cast<size_t>(i)])
                return false;
            seen[static_cast<size_t>(i)] = true;
        }
        return true;
    };
    int base;
    if (isPermutation(firstRow))
        base = firstRow;
    else if (isPermutation(0))
        base = 0;
    else
        return;
    std::vector<Row> moved;
    moved.reserve(static_cast<size_t>(n));
    for (int v : order)
        moved.push_back(std::move(m_rows[static_cast<size_t>(v - base + firstRow)]));
    std::move(moved.begin(), moved.end(), m_rows.begin() + firstRow);
    notifyLayout();
}

bool StringGrid::permuteRowsInPieces(const QVector<StringGrid *> &grids, int firstRow, const QVector<int> &order,
                                     const std::function<bool()> &between, int piece)
{
    const int n = static_cast<int>(order.size());
    piece = std::max(piece, 1);
    if (n == 0 || firstRow < 0)
        return true;
    for (const StringGrid *grid : grids)
        if (!grid || firstRow + n > grid->rowCount())
            return true;
    // The places already holding their rows; first the rows named, to see that each is named once.
    std::vector<bool> placed(static_cast<size_t>(n), false);
    for (int i = 0; i < n; ++i) {
        if (i > 0 && i % piece == 0 && !between())
            return false;
        const int from = order[i] - firstRow;
        if (from < 0 || from >= n || placed[size_t(from)])
            return true;
        placed[size_t(from)] = true;
    }
    std::fill(placed.begin(), placed.end(), false);
    // Each cycle of the order by swaps: the row of the cycle's first place travels along it, every
    // other place gets its row at once, and no row is ever out of a grid.
    int moved = 0;
    bool going = true;
    for (int start = 0; start < n && going; ++start) {
        if (placed[size_t(start)])
            continue;
        placed[size_t(start)] = true;
        for (int at = start;;) {
            const int from = order[at] - firstRow;
            if (from == start)
                break;
            for (StringGrid *grid : grids)
                std::swap(grid->m_rows[size_t(firstRow + at)], grid->m_rows[size_t(firstRow + from)]);
            placed[size_t(from)] = true;
            at = from;
            if (++moved % piece == 0 && !between()) {
                going = false;
                break;
            }
        }
    }
    for (StringGrid *grid : grids)
        grid->notifyLayout();
    return going;
}

// ---------------------------------------------------------------------------------------------
// Widths

int StringGrid::colWidth(int position) const
{
    const int col = columnAtPosition(position);
    if (col < 0 || col >= m_widths.size() || m_widths[col] < 0)
        return m_defaultWidth;
    return m_widths[col];
}

void StringGrid::setColWidth(int position, int width)
{
    const int col = columnAtPosition(position);
    if (col < 0)
        return;
    width = std::max(width, 0);
    if (col >= m_widths.size())
        m_widths.resize(col + 1, -1);
    if (m_widths[col] == width)
        return;
    m_widths[col] = width;
    notifyWidths();
}

int StringGrid::defaultColWidth() const
{
    return m_defaultWidth;
}

void StringGrid::setDefaultColWidth(int width)
{
    width = std::max(width, 0);
    if (width == m_defaultWidth)
        return;
    m_defaultWidth = width;
    notifyWidths();
}

// ---------------------------------------------------------------------------------------------
// Colours and images

QColor StringGrid::rowColor(int row) const
{
    if (!validRow(row))
        return QColor();
    return m_rows[static_cast<size_t>(row)].color;
}

void StringGrid::setRowColor(int row, const QColor &color)
{
    if (!validRow(row))
        return;
    Row &r = m_rows[static_cast<size_t>(row)];
    if (r.color == color)
        return;
    r.color = color;
    notifyCells(QRect(QPoint(0, row), QPoint(std::max(totalColCount() - 1, 0), row)));
}

void StringGrid::clearRowColors()
{
    bool changed = false;
    for (Row &r : m_rows) {
        if (!r.color.isValid())
            continue;
        r.color = QColor();
        changed = true;
    }
    if (changed)
        notifyLayout();
}

int StringGrid::cellImage(int col, int row) const
{
    if (!validRow(row) || !m_rows[static_cast<size_t>(row)].extras)
        return -1;
    const auto &imgs = m_rows[static_cast<size_t>(row)].extras->images;
    const auto it = std::lower_bound(imgs.begin(), imgs.end(), col, [](const auto &p, int c) { return p.first < c; });
    return (it != imgs.end() && it->first == col) ? it->second : -1;
}

void StringGrid::setCellImage(int col, int row, int imageIndex)
{
    if (storeCellImage(col, row, imageIndex))
        notifyCells(QRect(col, row, 1, 1));
}

bool StringGrid::storeCellImage(int col, int row, int imageIndex)
{
    if (col < 0 || !validRow(row))
        return false;
    if (imageIndex < 0)
        imageIndex = -1;
    if (cellImage(col, row) == imageIndex)
        return false;
    Row &r = m_rows[static_cast<size_t>(row)];
    if (!r.extras)
        r.extras = std::make_unique<RowExtras>();
    auto &imgs = r.extras->images;
    auto it = std::lower_bound(imgs.begin(), imgs.end(), col, [](const auto &p, int c) { return p.first < c; });
    if (imageIndex < 0) {
        imgs.erase(it);
        if (imgs.empty())
            r.extras.reset();
    } else if (it != imgs.end() && it->first == col) {
        it->second = imageIndex;
    } else {
        imgs.insert(it, {col, imageIndex});
    }
    return true;
}

void StringGrid::setCellImagesOfRows(int col, int firstRow, int endRow, const std::function<int(QStringView)> &image,
                                     const std::function<void()> &between)
{
    firstRow = std::max(firstRow, 0);
    endRow = std::min(endRow, rowCount());
    if (col < 0 || endRow <= firstRow)
        return;
    // Each part writes its own rows only.
    std::vector<char> changed(size_t(ShortPartsFor(endRow - firstRow, RowsPerPart)), 0);
    WorkInParts(
        endRow - firstRow, int(changed.size()),
        [&](qsizetype from, qsizetype to, int part) {
            for (int row = firstRow + int(from); row < firstRow + int(to); ++row) {
                const int wanted = image(cellView(col, row));
                if (wanted >= -1 && storeCellImage(col, row, wanted))
                    changed[size_t(part)] = 1;
            }
        },
        goingOn(between), PumpGapMs, 8);
    if (std::find(changed.begin(), changed.end(), 1) != changed.end())
        notifyCells(QRect(QPoint(col, firstRow), QPoint(col, endRow - 1)));
}

void StringGrid::clearCellImages()
{
    bool changed = false;
    for (Row &r : m_rows) {
        if (!r.extras || r.extras->images.empty())
            continue;
        r.extras.reset();
        changed = true;
    }
    if (changed)
        notifyLayout();
}

// ---------------------------------------------------------------------------------------------
// Notification

void StringGrid::beginUpdate()
{
    ++m_updateDepth;
}

void StringGrid::endUpdate()
{
    if (m_updateDepth <= 0)
        return;
    if (--m_updateDepth > 0)
        return;
    const bool layout = m_pendingLayout;
    const bool widths = m_pendingWidths;
    m_pendingLayout = false;
    m_pendingWidths = false;
    if (layout)
        Q_EMIT layoutChanged();
    if (widths)
        Q_EMIT columnWidthsChanged();
}

void StringGrid::reportCellsChanged(const QRect &area)
{
    notifyCells(area);
}

void StringGrid::notifyCells(const QRect &area)
{
    if (m_updateDepth > 0) {
        m_pendingLayout = true;
        return;
    }
    Q_EMIT cellsChanged(area);
}

void StringGrid::notifyLayout()
{
    if (m_updateDepth > 0) {
        m_pendingLayout = true;
        return;
    }
    Q_EMIT layoutChanged();
}

void StringGrid::notifyWidths()
{
    if (m_updateDepth > 0) {
        m_pendingWidths = true;
        return;
    }
    Q_EMIT columnWidthsChanged();
}
