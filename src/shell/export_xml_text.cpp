/*
 * Turns the saved columns of a string grid into XML or into fixed-width text, each built whole in
 * memory before it goes to a file. BuildXml checks the element names before it writes anything,
 * and SaveToXML learns of a refusal through the error text. BuildFixedWidthText reads the cells
 * twice, first to measure the columns and then to lay them out, so the grid must not change in
 * between.
 */
#include "shell/export_xml_text.h"

#include "platform/cell_save_text.h"
#include "platform/csv_file.h"
#include "platform/string_grid.h"
#include "platform/textcodec.h"

#include <algorithm>

namespace {

bool isNameStart(QChar ch)
{
    return ch.isLetter() || ch == QLatin1Char('_') || ch == QLatin1Char(':');
}

// The character ranges of XML 1.0: below U+0020 just tab, LF and CR pass, and surrogates, U+FFFE
// and U+FFFF are left out.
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
        // A pair is joined so that it gives one reference: D83D DE00 becomes U+1F600, written as
        // "&#128512;". A half without its partner keeps its own value and falls to the test below.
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
            // ISO-8859-1 bytes equal the first 256 code points, so U+00E9 is the one byte E9,
            // while U+20AC needs the reference "&#8364;".
            if (u < 0x100)
                out += char(u);
            else
                out += "&#" + QByteArray::number(quint32(u)) + ';';
        }
    }
}

// A text's lines (CR LF, CR or LF); an empty text is one empty line.
QStringList textLines(QStringView text)
{
    QStringList lines = CsvFile::SplitLines(text);
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

// Left-aligned text comes back unpadded; the caller fills it up where needed.
QString aligned(const QString &text, int width, GridCellLook::HAlign align)
{
    QString t = text;
    if (align == GridCellLook::Right) {
        if (t.size() < width)
            t = QString(width - t.size(), QLatin1Char(' ')) + t;
    } else if (align == GridCellLook::Center) {
        // Adding a space on both sides can overshoot by one: "abc" in width 6 grows to 5, then 7.
        // The caller lets that extra space serve as the gap between columns.
        while (t.size() < width)
            t = QLatin1Char(' ') + t + QLatin1Char(' ');
    }
    return t;
}

} // namespace

// "a-1" passes; "1a", "-a" and the empty text do not.
bool IsXmlName(const QString &name)
{
    if (name.isEmpty() || !isNameStart(name.at(0)))
        return false;
    for (QChar ch : name)
        if (!(isNameStart(ch) || ch.isDigit() || ch == QLatin1Char('-') || ch == QLatin1Char('.')))
            return false;
    return true;
}

QByteArray BuildXml(const StringGrid &grid, const QString &listName, const QString &recordName,
                    const QStringList &fieldNames, QString *error)
{
    // One bad name refuses the whole document, even a field name beyond the last column.
    for (const QString &name : QStringList{listName, recordName} + fieldNames) {
        if (!IsXmlName(name)) {
            if (error)
                *error = QStringLiteral("\"%1\" is no valid XML element name").arg(name);
            return QByteArray();
        }
    }
    const QVector<int> columns = SavedColumns(grid);
    QList<QByteArray> tags;
    // Columns without a given name are called by their position among the saved columns: with two
    // names, the third column becomes FIELD2.
    for (int j = 0; j < columns.size(); ++j)
        tags << (j < fieldNames.size() ? fieldNames.at(j).toLatin1() : "FIELD" + QByteArray::number(j));
    const QByteArray list = listName.toLatin1(), record = recordName.toLatin1();

    QByteArray out;
    out += "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n";
    out += '<' + list + ">\r\n";
    const int rows = grid.rowCount();
    for (int r = 0; r < rows; ++r) {
        out += '<' + record + ">\r\n";
        for (int j = 0; j < columns.size(); ++j) {
            const QString text = CellSaveText(grid, columns.at(j), r);
            // An empty cell writes no element, so a record's elements must be told apart by tag,
            // not by position.
            if (text.isEmpty())
                continue;
            out += '<' + tags.at(j) + '>';
            appendEscaped(out, text);
            out += "</" + tags.at(j) + ">\r\n";
        }
        out += "</" + record + ">\r\n";
    }
    out += "</" + list + ">\r\n";
    return out;
}

FileResult SaveToXML(const StringGrid &grid, const QString &path, const QString &listName,
                     const QString &recordName, const QStringList &fieldNames)
{
    QString error;
    const QByteArray bytes = BuildXml(grid, listName, recordName, fieldNames, &error);
    // BuildXml sets the text only when it refuses a name, so an empty one means the bytes are
    // complete.
    if (!error.isEmpty())
        return FileResult::failure(error);
    const FileResult r = fileops::saveWholeFile(path, bytes);
    if (!r)
        return FileResult::failure(QStringLiteral("Cannot Create file ") + path + QStringLiteral(": ") + r.error);
    return r;
}

QString BuildFixedWidthText(const StringGrid &grid, const GridCellLookFn &look)
{
    const QVector<int> columns = SavedColumns(grid);
    const int rows = grid.rowCount();
    // The longest single line of each column, in UTF-16 units; a column of empty cells stays at 0
    // and still takes its one space of gap.
    QVector<int> widths(columns.size(), 0);
    for (int r = 0; r < rows; ++r)
        for (int j = 0; j < columns.size(); ++j) {
            const QString text = CellSaveText(grid, columns.at(j), r);
            if (text.isEmpty())
                continue;
            for (const QString &line : textLines(text))
                widths[j] = std::max(widths[j], int(line.size()));
        }

    QString out;
    const QString crlf = QStringLiteral("\r\n");
    for (int r = 0; r < rows; ++r) {
        QString line;
        QStringList continuation;
        for (int j = 0; j < columns.size(); ++j) {
            const QString text = CellSaveText(grid, columns.at(j), r);
            const GridCellLook::HAlign align = look ? look(columns.at(j), r).hAlign : GridCellLook::Left;
            QStringList parts = textLines(text);
            // Later lines of this cell are filled with spaces up to here: after a first column of
            // width 5 the second starts at 6.
            const int fieldStart = int(line.size());
            for (int k = 1; k < parts.size(); ++k) {
                // k rises by one, so at most one line is missing. The reference below is taken
                // after the append, which may move the elements.
                if (continuation.size() < k)
                    continuation << QString();
                QString &cont = continuation[k - 1];
                if (cont.size() < fieldStart)
                    cont += QString(fieldStart - cont.size(), QLatin1Char(' '));
                cont += aligned(parts.at(k), widths[j], align);
            }
            // textLines gives at least one line, so first() is valid for an empty cell too.
            const QString field = aligned(parts.first(), widths[j], align);
            line += field;
            // Whatever the alignment, a field ends up widths[j] + 1 long, so a column starts at
            // the same place in every row.
            if (field.size() < widths[j] + 1)
                line += QString(widths[j] + 1 - field.size(), QLatin1Char(' '));
        }
        out += line + crlf;
        for (const QString &cont : continuation)
            out += cont + crlf;
    }
    return out;
}

FileResult SaveToASCII(const StringGrid &grid, const QString &path, bool unicode, const GridCellLookFn &look)
{
    const QString text = BuildFixedWidthText(grid, look);
    // Only the UTF-8 form starts with a byte order mark.
    const QByteArray bytes = unicode ? QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8() : TextCodec::encode8Bit(text);
    return fileops::saveWholeFile(path, bytes);
}
