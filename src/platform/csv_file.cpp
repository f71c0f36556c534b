#include "platform/csv_file.h"

#include "platform/grid_text_file.h"
#include "platform/string_grid.h"
#include "platform/textcodec.h"


#include <algorithm>

namespace CsvFile {

namespace {

const QChar VerticalTab(11);
const QChar Quote(u'"');

bool hasLineBreak(QStringView text)
{
    for (QChar ch : text)
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n'))
            return true;
    return false;
}

// Every line break (CR LF, lone CR, lone LF) of text replaced by replacement.
QString replaceLineBreaks(QStringView text, QStringView replacement)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('\r')) {
            if (i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out.append(replacement);
        } else if (ch == QLatin1Char('\n')) {
            out.append(replacement);
        } else {
            out.append(ch);
        }
    }
    return out;
}

int loneCount(QStringView line, QChar c)
{
    int count = 0;
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n) {
        if (line.at(i) != c) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < n && line.at(j) == c)
            ++j;
        if ((j - i) % 2 == 1 && j < n)
            ++count;
        i = j;
    }
    if (line.endsWith(c))
        ++count;
    return count;
}

int plainCount(QStringView line, QChar c)
{
    return int(line.count(c));
}

// The closing quote of a quoted field whose text starts at start; -1 when there is none.
qsizetype closingQuote(QStringView line, qsizetype start)
{
    const qsizetype n = line.size();
    qsizetype i = start;
    while (i < n) {
        if (line.at(i) != Quote) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < n && line.at(j) == Quote)
            ++j;
        if ((j - i) % 2 == 1 && j < n)
            return j - 1;
        i = j;
    }
    if (n > start && line.at(n - 1) == Quote)
        return n - 1;
    return -1;
}

QString unquote(QStringView text)
{
    QString s = text.toString();
    s.replace(QLatin1String("\"\""), QLatin1String("\""));
    return s;
}

void decodeField(QString &field, const Options &options)
{
    if (options.javaCsv) {
        field.replace(QLatin1Char('~'), QLatin1String("\r\n"));
        if (field == QLatin1String("^"))
            field.clear();
    } else if (field.contains(VerticalTab)) {
        field.replace(VerticalTab, QLatin1String("\r\n"));
    }
}

// A stored text that is its own saved text and needs no quoting (most cells): taken over directly.
bool writtenAsItIs(QStringView text, QChar delimiter, const Options &options)
{
    if (text.isEmpty() || options.alwaysQuotes || options.save.mergedBase || text.startsWith(QLatin1Char('{')))
        return false;
    for (QChar ch : text) {
        if (ch == delimiter || ch == Quote || ch == QLatin1Char('\r') || ch == QLatin1Char('\n')
            || (ch == QLatin1Char('<') && !options.save.saveWithHtml))
            return false;
    }
    return true;
}

int countQuotes(QStringView line)
{
    return int(line.count(Quote));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Writing

QString EncodeField(const QString &text, QChar delimiter, const Options &options)
{
    const bool hasDelimiter = text.contains(delimiter);
    const bool hasQuote = text.contains(Quote);
    if (!text.isEmpty() && !hasDelimiter && !hasQuote && !options.alwaysQuotes && !hasLineBreak(text))
        return text;

    QString t = text;
    t.replace(Quote, QLatin1String("\"\""));
    bool quoted = false;
    if (options.alwaysQuotes || (!hasDelimiter && hasQuote)) {
        t = Quote + t + Quote;
        quoted = true;
    }
    if (t.isEmpty()) {
        if (options.javaCsv)
            t = QStringLiteral("^");
        else if (options.quoteEmptyCells)
            t = QStringLiteral("\"\"");
    }
    if (hasDelimiter || hasLineBreak(t)) {
        if (options.javaCsv)
            t = replaceLineBreaks(t, u"~");
        else if (quoted)
            t = replaceLineBreaks(t, u"\n");
        else
            t = Quote + replaceLineBreaks(t, QStringView(&VerticalTab, 1)) + Quote;
    }
    return t;
}

QString GridToCsv(const StringGrid &grid, const Options &options)
{
    const QChar delimiter = options.delimiter.isNull() ? QChar(u',') : options.delimiter;
    const QVector<int> columns = SavedColumns(grid);
    const int rows = grid.rowCount();
    QString out;
    out.reserve(qsizetype(rows) * (columns.size() * 12 + 2));
    for (int r = 0; r < rows; ++r) {
        bool first = true;
        for (int c : columns) {
            if (!first)
                out.append(delimiter);
            first = false;
            const QStringView text = grid.cellView(c, r);
            if (writtenAsItIs(text, delimiter, options))
                out.append(text);
            else
                out.append(EncodeField(CellSaveText(grid, c, r, options.save), delimiter, options));
        }
        out.append(QLatin1String("\r\n"));
    }
    return out;
}

FileResult SaveToCSV(const StringGrid &grid, const QString &path, bool unicode, const Options &options)
{
    const QString text = GridToCsv(grid, options);
    QByteArray bytes;
    if (unicode) {
        bytes = QByteArrayLiteral("\xEF\xBB\xBF");
        bytes += text.toUtf8();
    } else {
        bytes = TextCodec::encode8Bit(text);
    }
    return fileops::saveWholeFile(path, bytes);
}

// ---------------------------------------------------------------------------------------------
// Reading

QVector<int> ReadColumns(const StringGrid &grid)
{
    QVector<int> columns;
    const int shown = grid.colCount();
    columns.reserve(grid.totalColCount());
    for (int p = 0; p < shown; ++p)
        columns << grid.columnAtPosition(p);
    const QVector<int> hidden = grid.hiddenColumns();
    for (int c : hidden)
        columns << c;
    return columns;
}

QStringList SplitLines(QStringView text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        if (ch != QLatin1Char('\r') && ch != QLatin1Char('\n'))
            continue;
        lines << text.mid(start, i - start).toString();
        if (ch == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << text.mid(start).toString();
    return lines;
}

QStringList JoinRecords(const QStringList &lines)
{
    QStringList records;
    records.reserve(lines.size());
    const qsizetype n = lines.size();
    qsizetype i = 0;
    while (i < n) {
        if (countQuotes(lines.at(i)) % 2 == 0) {
            records << lines.at(i);
            ++i;
            continue;
        }
        // An open quote: look for the line that closes it.
        qsizetype end = -1;
        for (qsizetype j = i + 1; j < n && j - i < MaxRecordLines; ++j) {
            if (countQuotes(lines.at(j)) % 2 == 1) {
                end = j;
                break;
            }
        }
        if (end < 0) {
            records << lines.at(i);
            ++i;
            continue;
        }
        QString record = lines.at(i);
        for (qsizetype j = i + 1; j <= end; ++j) {
            record += QLatin1String("\r\n");
            record += lines.at(j);
        }
        records << record;
        i = end + 1;
    }
    return records;
}

QChar DetectDelimiter(QStringView first, QStringView second)
{
    static const char16_t candidates[] = {u',', u';', u'#', u'\t', u'|', u'@', u'*', u'-', u'+', u'&'};
    using Counter = int (*)(QStringView, QChar);
    for (Counter count : {Counter(loneCount), Counter(plainCount)}) {
        int best = 0;
        QChar chosen;
        for (char16_t c : candidates) {
            const int a = count(first, QChar(c));
            const int b = count(second, QChar(c));
            if (a == b && a > best) {
                best = a;
                chosen = QChar(c);
            }
        }
        if (!chosen.isNull())
            return chosen;
    }
    int best = 0;
    QChar chosen;
    for (char16_t c : candidates) {
        const int m = std::max(plainCount(first, QChar(c)), plainCount(second, QChar(c)));
        if (m > best) {
            best = m;
            chosen = QChar(c);
        }
    }
    return chosen;
}

QStringList SplitFields(QStringView line, QChar delimiter, const Options &options)
{
    QStringList fields;
    const qsizetype n = line.size();
    qsizetype pos = 0;
    auto skipSpaces = [&] {
        while (pos < n - 1 && line.at(pos) == QLatin1Char(' '))
            ++pos;
    };
    while (!delimiter.isNull()) {
        qsizetype p = line.indexOf(delimiter, pos);
        if (p < 0)
            break;
        skipSpaces();
        QString field;
        if (line.at(pos) == Quote) {
            ++pos;
            const qsizetype q = closingQuote(line, pos);
            if (q >= 0) {
                field = unquote(line.mid(pos, q - pos));
                pos = q + 1;
            }
            p = line.indexOf(delimiter, pos);
        } else {
            p = line.indexOf(delimiter, pos);
            field = line.mid(pos, p - pos).toString();
        }
        decodeField(field, options);
        fields << field;
        if (p < 0)
            break;
        pos = p + 1;
    }
    if (pos < n) {
        skipSpaces();
        QStringView rest = line.mid(pos);
        QString field;
        if (rest.startsWith(Quote)) {
            rest = rest.mid(1);
            if (rest.endsWith(Quote))
                rest.chop(1);
            field = unquote(rest);
        } else {
            field = rest.toString();
        }
        decodeField(field, options);
        fields << field;
    }
    return fields;
}

FileResult ReadCsvText(StringGrid &grid, QStringView text, int maxRows, const Options &options)
{
    const QStringList records = JoinRecords(SplitLines(text));
    if (records.isEmpty())
        return FileResult::failure(QStringLiteral("File is empty"));
    qsizetype count = records.size();
    if (maxRows > 0)
        count = std::min<qsizetype>(count, maxRows);
    if (count > GridTextFile::MaxRows)
        return FileResult::failure(QStringLiteral("The file has more rows than a grid can hold"));

    QChar delimiter = options.delimiter;
    if (delimiter.isNull())
        delimiter = DetectDelimiter(records.at(0), records.size() > 1 ? QStringView(records.at(1)) : QStringView());

    const QVector<int> columns = ReadColumns(grid);
    grid.beginUpdate();
    grid.setRowCount(int(count));
    for (qsizetype r = 0; r < count; ++r) {
        const QStringList fields = SplitFields(records.at(r), delimiter, options);
        const qsizetype used = std::min<qsizetype>(fields.size(), columns.size());
        for (qsizetype f = 0; f < used; ++f)
            grid.setCell(columns.at(f), int(r), fields.at(f));
    }
    grid.endUpdate();
    grid.reportCellsChanged(QRect(QPoint(0, 0), QPoint(grid.colCount(), grid.rowCount())));
    return FileResult::success();
}

QString DecodeCsvBytes(const QByteArray &bytes)
{
    const TextCodec::Bom bom = TextCodec::detectBom(bytes);
    if (!bom.found)
        return TextCodec::decode8Bit(bytes);
    TextCodec::StreamDecoder decoder(bom.encoding);
    QString text;
    decoder.decode(QByteArrayView(bytes).sliced(bom.length), text);
    decoder.finish(text);
    return text;
}

FileResult LoadFromCSV(StringGrid &grid, const QString &path, int maxRows, const Options &options)
{
    QByteArray bytes;
    const FileResult read = fileops::readWholeFile(path, MaxFileBytes, &bytes);
    if (!read)
        return read;
    if (bytes.isEmpty())
        return FileResult::success();
    return ReadCsvText(grid, DecodeCsvBytes(bytes), maxRows, options);
}

} // namespace CsvFile
