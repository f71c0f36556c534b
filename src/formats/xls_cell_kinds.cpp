#include "formats/xls_cell_kinds.h"

#include "formats/xls_records.h"

#include <algorithm>

XlsCellKinds::XlsCellKinds(const XlsWorkbook &book) : m_book(book), m_sheets(std::max(book.sheetCount(), 0)) {}

XlsCellKinds::Sheet &XlsCellKinds::sheet(int index)
{
    Sheet &s = m_sheets[index];
    if (s.read)
        return s;
    s.read = true;
    // The sheet's cell records (an embedded chart's passed over), as far as they can be read.
    const QByteArrayView stream = m_book.stream();
    qint64 pos = m_book.sheetStart(index);
    const qint64 end = m_book.sheetEnd(index);
    XlsRecord record;
    if (!XlsNextRecord(stream, pos, record) || record.type != XlsType::Bof)
        return s;
    const auto add = [&s](int row, int col, XlsResultKinds kinds, quint32 at = 0, bool known = true) {
        if (col < 256)
            s.cells.push_back({key(row, col), at, kinds, known});
    };
    for (int depth = 1; depth > 0 && pos < end;) {
        const qint64 at = pos;
        if (!XlsNextRecord(stream, pos, record))
            break;
        const QByteArrayView d = record.data;
        if (record.type == XlsType::Bof)
            ++depth;
        else if (record.type == XlsType::Eof)
            --depth;
        if (depth > 1)
            continue;
        switch (record.type) {
        case XlsType::Number:
        case XlsType::Rk:
            if (d.size() >= 10)
                add(XlsU16(d, 0), XlsU16(d, 2), XlsNumberResult);
            break;
        case XlsType::MulRk:
            if (d.size() >= 12)
                for (qsizetype i = 0, n = (d.size() - 6) / 6; i < n; ++i)
                    add(XlsU16(d, 0), XlsU16(d, 2) + int(i), XlsNumberResult);
            break;
        case XlsType::Label:
        case XlsType::RString:
        case XlsType::LabelSst:
            if (d.size() >= 8)
                add(XlsU16(d, 0), XlsU16(d, 2), XlsTextResult);
            break;
        case XlsType::BoolErr:
            if (d.size() >= 8)
                add(XlsU16(d, 0), XlsU16(d, 2), d[7] == 0 ? XlsBooleanResult : 0);
            break;
        case XlsType::Formula:
            if (d.size() < 14)
                break;
            if (XlsU16(d, 12) != 0xFFFF) {
                add(XlsU16(d, 0), XlsU16(d, 2), XlsAnyResult, quint32(at), false);
                break;
            }
            // A text (in the STRING record after it, or the empty text), a boolean, an error.
            add(XlsU16(d, 0), XlsU16(d, 2), d[6] == 1 ? XlsBooleanResult : d[6] == 2 ? 0 : XlsTextResult);
            break;
        case XlsType::ShrFmla:
        case XlsType::Array:
            s.shared.note(record.type, d);
            break;
        default:
            break;
        }
    }
    // Writers put the cells row by row, left to right: sorted already, as a rule.
    const auto byKey = [](const Cell &a, const Cell &b) { return a.key < b.key; };
    if (!std::is_sorted(s.cells.begin(), s.cells.end(), byKey))
        std::stable_sort(s.cells.begin(), s.cells.end(), byKey);
    return s;
}

XlsResultKinds XlsCellKinds::cellKinds(int sheet, Cell &cell, int depth)
{
    if (cell.known)
        return cell.kinds;
    // A formula that leads back to itself gives anything.
    cell.known = true;
    cell.kinds = XlsAnyResult;
    qint64 pos = cell.at;
    XlsRecord record;
    if (!XlsNextRecord(m_book.stream(), pos, record))
        return cell.kinds;
    const QByteArrayView d = record.data;
    const double kept = XlsDouble(d, 6);
    const bool booleanStyle = m_book.styleKind(XlsU16(d, 4)) == SpreadsheetFormatKind::Boolean;
    const XlsFormulaPlace place {sheet, int(cell.key >> 8), int(cell.key & 0xFF), m_book.biff8()};
    const XlsResultKinds kinds = XlsFormulaResultKinds(followed(XlsFormulaTokens(d)), place, this, depth);
    switch (XlsKeptNumberOf(kept, kinds, booleanStyle)) {
    case XlsKeptNumber::Number:
        cell.kinds = XlsNumberResult;
        break;
    case XlsKeptNumber::Boolean:
        cell.kinds = XlsBooleanResult;
        break;
    case XlsKeptNumber::Nothing:
        cell.kinds = kinds ? kinds : XlsAnyResult;
        break;
    }
    return cell.kinds;
}

XlsResultKinds XlsCellKinds::areaKinds(int sheetIndex, int firstRow, int firstCol, int lastRow, int lastCol, int depth)
{
    if (sheetIndex < 0 || sheetIndex >= int(m_sheets.size()) || firstRow < 0 || firstCol < 0 || lastCol > 255
        || lastRow > 0xFFFF || firstRow > lastRow || firstCol > lastCol)
        return XlsAnyResult;
    Sheet &s = sheet(sheetIndex);
    // A cell alone: its own kinds, kept with it.
    if (firstRow == lastRow && firstCol == lastCol) {
        const auto cell = std::lower_bound(s.cells.begin(), s.cells.end(), key(firstRow, firstCol),
                                           [](const Cell &c, quint32 k) { return c.key < k; });
        return cell != s.cells.end() && cell->key == key(firstRow, firstCol) ? cellKinds(sheetIndex, *cell, depth)
                                                                             : XlsNumberResult;
    }
    const quint64 area = quint64(firstRow) << 40 | quint64(firstCol) << 32 | quint64(lastRow) << 8 | quint64(lastCol);
    const auto told = s.areas.constFind(area);
    if (told != s.areas.cend())
        return *told;
    XlsResultKinds kinds = 0;
    qint64 held = 0;
    auto cell = std::lower_bound(s.cells.begin(), s.cells.end(), key(firstRow, firstCol),
                                 [](const Cell &c, quint32 k) { return c.key < k; });
    for (; cell != s.cells.end() && cell->key <= key(lastRow, lastCol); ++cell) {
        if (++m_lookedAt > MaxCellsLookedAt)
            return XlsAnyResult;
        const int col = int(cell->key & 0xFF);
        if (col < firstCol || col > lastCol || (cell != s.cells.begin() && (cell - 1)->key == cell->key))
            continue;
        ++held;
        kinds |= cellKinds(sheetIndex, *cell, depth);
        if (kinds == XlsAnyResult)
            break;
    }
    // An empty cell gives 0.
    if (held < qint64(lastRow - firstRow + 1) * (lastCol - firstCol + 1))
        kinds |= XlsNumberResult;
    s.areas.insert(area, kinds);
    return kinds;
}

QByteArrayView XlsCellKinds::sharedTokens(int sheetIndex, int row, int col)
{
    if (sheetIndex < 0 || sheetIndex >= int(m_sheets.size()) || col > 255)
        return QByteArrayView();
    return followed(sheet(sheetIndex).shared.at(row, col));
}
