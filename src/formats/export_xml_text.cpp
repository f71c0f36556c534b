/*
 * Turns a grid into XML bytes or into fixed-width UTF-8 text. One writer object per format holds
 * the saved columns and appends one row at a time to a byte buffer, and the RowWriting functions
 * drive it over the rows into memory or into a file. The XML path checks the element names before
 * it makes its writer. The fixed-width path has to count the column widths over the whole grid
 * before its first row is written, because the padding depends on them. Both writers reuse scratch
 * storage from cell to cell, so a cell's text has to be written out before the next one is
 * fetched.
 */
#include "formats/export_xml_text.h"

#include "formats/cell_save_text.h"
#include "formats/csv_file.h"
#include "formats/row_writer.h"
#include "platform/string_grid.h"
#include "platform/textcodec.h"

#include <algorithm>

namespace {

// IsXmlName uses this for the first character and again for the later ones, where digits, "-" and
// "." are allowed as well.
bool isNameStart(QChar ch)
{
    return ch.isLetter() || ch == QLatin1Char('_') || ch == QLatin1Char(':');
}

// The gap between 0xD7FF and 0xE000 holds the surrogates, so half a pair that reaches this test
// alone is refused.
bool allowedInXml(char32_t u)
{
    return u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) || (u >= 0xE000 && u <= 0xFFFD)
           || (u >= 0x10000 && u <= 0x10FFFF);
}

// The escaped text in ISO-8859-1 bytes.
void appendEscaped(QByteArray &out, QStringView text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t u = text.at(i).unicode();
        // A pair is joined first so that it gives one reference: D83D DE00 becomes U+1F600 and is
        // written as "&#128512;". A high surrogate at the text's end finds no partner and is
        // dropped below.
        if (QChar::isHighSurrogate(u) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            u = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (!allowedInXml(u))
            continue; // lone surrogates and forbidden controls
        switch (u) {
        case '&':
            out += "&amp;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // Below 0x100 the code is the ISO-8859-1 byte itself, so U+00E9 is the byte E9, while
            // U+20AC becomes "&#8364;".
            if (u < 0x100)
                out += char(u);
            else
                out += "&#" + QByteArray::number(quint32(u)) + ';';
        }
    }
}

// Appends count spaces.
void appendSpaces(QByteArray &out, qsizetype count)
{
    // A count of zero or less adds nothing, so callers can pass a difference without testing it.
    if (count > 0)
        out.append(count, ' ');
}

// Writes the fixed-width text of a grid as UTF-8, row by row. Widths and padding count UTF-16 units,
// as the text's length does.
class FixedWidthWriter {
public:
    // The grid and the look are held by reference and must outlive the writer. The widths stay 0
    // until measureWidths has run.
    FixedWidthWriter(const StringGrid &grid, const GridCellLookFn &look)
        : m_grid(grid)
        , m_look(look)
        , m_columns(SavedColumns(grid))
        , m_widths(m_columns.size(), 0)
    {
    }

    // Every column's width, from all its texts, the rows told to progress; false when its Cancel
    // stopped the count.
    bool measureWidths(const ProgressPart &progress = {})
    {
        const int rows = m_grid.rowCount();
        for (int r = 0; r < rows; ++r) {
            // The longest line counts, not the whole text: "ab", a line break and "abcd" give
            // width 4.
            for (qsizetype j = 0; j < m_columns.size(); ++j)
                for (QStringView line : CsvFile::SplitLineViews(cellText(j, r), m_lines))
                    m_widths[j] = std::max(m_widths[j], line.size());
            if (!progress.at(r + 1, rows))
                return false;
        }
        return true;
    }

    // The row's line and its continuation lines.
    void appendRow(QByteArray &out, int r)
    {
        // Where the next field starts, in UTF-16 units. The size of out cannot serve for this, as
        // a character may take several bytes.
        qsizetype lineSize = 0;
        // How many continuation lines this row uses. m_continuation may hold more from earlier
        // rows, and those must not be written.
        int continued = 0;
        for (qsizetype j = 0; j < m_columns.size(); ++j) {
            const qsizetype width = m_widths[j];
            // The list is the shared m_lines, which the next textLines call overwrites, so this
            // field is finished within the pass.
            const QList<QStringView> &parts = textLines(cellText(j, r));
            // The look is asked only where the alignment shows: a line shorter than its column.
            bool padded = false;
            for (QStringView part : parts)
                padded |= part.size() < width;
            const GridCellLook::HAlign align = m_look && padded ? m_look(m_columns.at(j), r).hAlign
                                                                : GridCellLook::Left;
            const qsizetype fieldStart = lineSize;
            for (qsizetype k = 1; k < parts.size(); ++k) {
                // k rises by one, so at most one line has to be added here. A line is emptied when
                // the row first uses it, since it may still hold an earlier row's text.
                if (continued < k) {
                    if (qsizetype(m_continuation.size()) < k)
                        m_continuation.emplace_back();
                    m_continuation[k - 1].bytes.resize(0);
                    m_continuation[k - 1].size = 0;
                    continued = int(k);
                }
                Line &cont = m_continuation[k - 1];
                // Brings the continuation line up to the field's start: with a first column of
                // width 3, the second begins at 4, and a still empty line gets four spaces.
                appendSpaces(cont.bytes, fieldStart - cont.size);
                cont.size = std::max(cont.size, fieldStart);
                cont.size += appendAligned(cont.bytes, parts.at(k), width, align);
            }
            const qsizetype field = appendAligned(out, parts.first(), width, align);
            appendSpaces(out, width + 1 - field);
            lineSize += std::max(field, width + 1);
        }
        out.append("\r\n", 2);
        for (int k = 0; k < continued; ++k) {
            out.append(m_continuation[k].bytes);
            out.append("\r\n", 2);
        }
    }
    qsizetype rowChars(int r) const { return m_grid.rowChars(r); }

private:
    struct Line {
        QByteArray bytes;
        qsizetype size = 0; // in UTF-16 units
    };

    QStringView cellText(qsizetype j, int r) { return CellSaveTextView(m_grid, m_columns.at(j), r, m_scratch); }

    // A text's lines; an empty text is one empty line.
    const QList<QStringView> &textLines(QStringView text)
    {
        // appendRow takes the first line without a test, so the list must not be empty.
        CsvFile::SplitLineViews(text, m_lines);
        if (m_lines.isEmpty())
            m_lines.append(QStringView());
        return m_lines;
    }

    // Appends the text aligned in width (right: leading spaces; centre: a space on each side at a
    // time); answers its length.
    static qsizetype appendAligned(QByteArray &out, QStringView text, qsizetype width, GridCellLook::HAlign align)
    {
        qsizetype before = 0, after = 0;
        if (text.size() < width) {
            if (align == GridCellLook::Right) {
                before = width - text.size();
            } else if (align == GridCellLook::Center) {
                // An odd gap is rounded up: "ab" in width 5 gets two spaces on each side, 6 in
                // all, which also uses up the separating space that appendRow would add.
                before = after = (width - text.size() + 1) / 2;
            }
        }
        appendSpaces(out, before);
        TextCodec::appendUtf8(out, text);
        appendSpaces(out, after);
        // Counted in UTF-16 units like the widths, not in the bytes just appended.
        return before + text.size() + after;
    }

    const StringGrid &m_grid;
    const GridCellLookFn &m_look;
    const QVector<int> m_columns;
    std::vector<qsizetype> m_widths;
    QString m_scratch;
    QList<QStringView> m_lines;
    std::vector<Line> m_continuation;
};

} // namespace

bool IsXmlName(const QString &name)
{
    if (name.isEmpty() || !isNameStart(name.at(0)))
        return false;
    for (QChar ch : name)
        if (!(isNameStart(ch) || ch.isDigit() || ch == QLatin1Char('-') || ch == QLatin1Char('.')))
            return false;
    return true;
}

namespace {

// The first name XML does not accept, with its message; empty when all are valid.
QString invalidNameError(const QString &listName, const QString &recordName, const QStringList &fieldNames)
{
    // The list name comes first, then the record name and the field names, and the first bad one
    // is reported. Field names beyond the grid's columns are checked too.
    for (const QString &name : QStringList {listName, recordName} + fieldNames)
        if (!IsXmlName(name))
            return QStringLiteral("\"%1\" is no valid XML element name").arg(name);
    return QString();
}

// Writes the XML of a grid with valid names, record by record.
class XmlWriter {
public:
    XmlWriter(const StringGrid &grid, const QString &listName, const QString &recordName, const QStringList &fieldNames)
        : m_grid(grid)
        , m_columns(SavedColumns(grid))
        , m_list(listName.toLatin1())
        , m_record(recordName.toLatin1())
    {
        // Names go by position and missing ones are made up: two names for three columns give
        // those two and "FIELD2".
        for (int j = 0; j < m_columns.size(); ++j)
            m_tags << (j < fieldNames.size() ? fieldNames.at(j).toLatin1() : "FIELD" + QByteArray::number(j));
    }
    void appendHead(QByteArray &out) const
    {
        out += "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n";
        out += '<' + m_list + ">\r\n";
    }
    void appendRow(QByteArray &out, int r)
    {
        out += '<' + m_record + ">\r\n";
        for (int j = 0; j < m_columns.size(); ++j) {
            const QStringView text = CellSaveTextView(m_grid, m_columns.at(j), r, m_scratch);
            // An empty cell gives no element, but the later tags keep their position: with the
            // second cell empty, "FIELD0" is followed by "FIELD2".
            if (text.isEmpty())
                continue;
            out += '<';
            out += m_tags.at(j);
            out += '>';
            appendEscaped(out, text);
            out += "</";
            out += m_tags.at(j);
            out += ">\r\n";
        }
        out += "</" + m_record + ">\r\n";
    }
    void appendTail(QByteArray &out) const { out += "</" + m_list + ">\r\n"; }
    qsizetype rowChars(int r) const { return m_grid.rowChars(r); }

private:
    const StringGrid &m_grid;
    const QVector<int> m_columns;
    QList<QByteArray> m_tags;
    const QByteArray m_list, m_record;
    QString m_scratch;
};

} // namespace

QByteArray BuildXml(const StringGrid &grid, const QString &listName, const QString &recordName,
                    const QStringList &fieldNames, QString *error)
{
    // *error is written only on failure, so a caller must not expect it to be cleared on success.
    if (const QString invalid = invalidNameError(listName, recordName, fieldNames); !invalid.isEmpty()) {
        if (error)
            *error = invalid;
        return QByteArray();
    }
    XmlWriter writer(grid, listName, recordName, fieldNames);
    return RowWriting::bytes(writer, grid.rowCount());
}

FileResult SaveToXML(const StringGrid &grid, const QString &path, const QString &listName, const QString &recordName,
                     const QStringList &fieldNames, const ProgressPart &progress)
{
    // Checked before the save starts, so a bad name does not touch the file.
    if (const QString invalid = invalidNameError(listName, recordName, fieldNames); !invalid.isEmpty())
        return FileResult::failure(invalid);
    XmlWriter writer(grid, listName, recordName, fieldNames);
    return RowWriting::save(writer, grid.rowCount(), path, {}, progress);
}

QString BuildFixedWidthText(const StringGrid &grid, const GridCellLookFn &look)
{
    FixedWidthWriter writer(grid, look);
    // Without this call the widths would be 0 and the columns would not line up.
    writer.measureWidths();
    return QString::fromUtf8(RowWriting::bytes(writer, grid.rowCount()));
}

FileResult SaveToASCII(const StringGrid &grid, const QString &path, bool unicode, const GridCellLookFn &look,
                       const ProgressPart &progress)
{
    // 8-bit text is UTF-8 on this system as well (TextCodec::encode8Bit). The widths are counted
    // before the file is opened: a Cancel then leaves nothing behind.
    FixedWidthWriter writer(grid, look);
    // The count takes the first 30 percent of the progress and the writing the rest.
    if (!writer.measureWidths(progress.part(0, 0.3)))
        return ProgressPart::cancelledResult();
    return RowWriting::save(writer, grid.rowCount(), path, unicode ? "\xEF\xBB\xBF" : "", progress.part(0.3, 1));
}
