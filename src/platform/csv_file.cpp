/*
 * Writes a grid as delimited UTF-8 records and reads such text back into a grid. On the way out
 * RecordWriter encodes one row at a time, and RowWriting gathers the rows or saves them. On the
 * way in the bytes are decoded, cut into lines, joined again where a quoted field spans lines, and
 * split into fields that go straight to the cells. Line breaks within a field travel as the
 * character 11, as "~" with javaCsv, or as LF between quotes, so the encoder and the decoding
 * steps must be changed together.
 */
#include "platform/csv_file.h"

#include "platform/grid_text_file.h"
#include "platform/row_writer.h"
#include "platform/string_grid.h"
#include "platform/textcodec.h"


#include <algorithm>

namespace CsvFile {

namespace {

// Stands for a line break inside a field, which keeps the record on one line of the file.
const QChar VerticalTab(11);
const QChar Quote(u'"');

// Counts the runs of c that have an odd length, so that doubled characters do not count: "a,b,,c"
// gives 1 for the comma, where plainCount() gives 3.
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
        // A run that reaches the end is left to the endsWith() test below, which counts it once
        // whatever its length.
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
        // Quotes in pairs are text; in an odd run the last one is left over and closes the field.
        // In a""";b the run covers 1 to 3, so 3 is returned.
        if ((j - i) % 2 == 1 && j < n)
            return j - 1;
        i = j;
    }
    // A run at the very end closes the field with its last quote, whatever its length.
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
        // Undoes what AppendEncodedField writes with javaCsv: "~" for a line break, and a lone "^"
        // for an empty text.
        field.replace(QLatin1Char('~'), QLatin1String("\r\n"));
        if (field == QLatin1String("^"))
            field.clear();
    } else if (field.contains(VerticalTab)) {
        field.replace(VerticalTab, QLatin1String("\r\n"));
    }
}

int countQuotes(QStringView line)
{
    return int(line.count(Quote));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Writing

void AppendEncodedField(QByteArray &out, QStringView text, QChar delimiter, const Options &options)
{
    bool hasDelimiter = false, hasQuote = false, hasBreak = false;
    for (QChar ch : text) {
        hasDelimiter |= ch == delimiter;
        hasQuote |= ch == Quote;
        hasBreak |= ch == QLatin1Char('\r') || ch == QLatin1Char('\n');
    }
    // The order decides when several options are set: alwaysQuotes wins over javaCsv, and that
    // over quoteEmptyCells. With none of them nothing is written between the delimiters.
    if (text.isEmpty()) {
        if (options.alwaysQuotes)
            out.append("\"\"", 2);
        else if (options.javaCsv)
            out.append('^');
        else if (options.quoteEmptyCells)
            out.append("\"\"", 2);
        return;
    }
    if (!hasDelimiter && !hasQuote && !hasBreak && !options.alwaysQuotes) {
        TextCodec::appendUtf8(out, text);
        return;
    }
    // Quoted (always, or for a quote without the delimiter): line breaks become LF; enclosed for the
    // delimiter or a line break: they become the character 11; javaCsv writes them as "~".
    const bool quoted = options.alwaysQuotes || (!hasDelimiter && hasQuote);
    const bool enclosed = !quoted && !options.javaCsv && (hasDelimiter || hasBreak);
    // With a comma as delimiter and no options set, say "x" becomes "say ""x""", while a text with
    // a comma and a line break is enclosed and its break becomes the character 11.
    const char lineBreak = options.javaCsv ? '~' : quoted ? '\n' : char(VerticalTab.unicode());
    if (quoted || enclosed)
        out.append('"');
    const qsizetype n = text.size();
    qsizetype from = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        if (ch != Quote && ch != QLatin1Char('\r') && ch != QLatin1Char('\n'))
            continue;
        // The stretch since the last special character goes out in one piece; from marks where the
        // next one starts.
        TextCodec::appendUtf8(out, text.sliced(from, i - from));
        if (ch == Quote) {
            out.append("\"\"", 2);
        } else {
            out.append(lineBreak);
            // CR LF is one break, so its LF is passed over; a lone CR or LF counts as one too.
            if (ch == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        }
        from = i + 1;
    }
    TextCodec::appendUtf8(out, text.sliced(from));
    if (quoted || enclosed)
        out.append('"');
}

QString EncodeField(const QString &text, QChar delimiter, const Options &options)
{
    QByteArray out;
    AppendEncodedField(out, text, delimiter, options);
    return QString::fromUtf8(out);
}

namespace {

// Writes the records of a grid as UTF-8, row by row.
class RecordWriter {
public:
    // Keeps references to the grid and the options, so both must outlive the writer. The columns
    // and the delimiter (a comma when none is set) are fixed here for all rows.
    RecordWriter(const StringGrid &grid, const Options &options)
        : m_grid(grid)
        , m_options(options)
        , m_columns(SavedColumns(grid))
        , m_delimiter(options.delimiter.isNull() ? QChar(u',') : options.delimiter)
    {
    }

    void appendRow(QByteArray &out, int r) const
    {
        bool first = true;
        for (int c : m_columns) {
            if (!first)
                TextCodec::appendUtf8(out, QStringView(&m_delimiter, 1));
            first = false;
            // Encoded at once, as the view may lie in m_scratch, which the next cell uses again.
            AppendEncodedField(out, CellSaveTextView(m_grid, c, r, m_scratch, m_options.save), m_delimiter, m_options);
        }
        out.append("\r\n", 2);
    }

private:
    const StringGrid &m_grid;
    const Options &m_options;
    const QVector<int> m_columns;
    const QChar m_delimiter;
    // Changed from the const appendRow(), so one writer must not serve two threads at the same
    // time.
    mutable QString m_scratch;
};

} // namespace

QString GridToCsv(const StringGrid &grid, const Options &options)
{
    RecordWriter writer(grid, options);
    return QString::fromUtf8(RowWriting::bytes(writer, grid.rowCount()));
}

FileResult SaveToCSV(const StringGrid &grid, const QString &path, bool unicode, const Options &options)
{
    // 8-bit text is UTF-8 on this system as well (TextCodec::encode8Bit): the records are written as
    // UTF-8 either way, piece by piece.
    RecordWriter writer(grid, options);
    // The three bytes are the UTF-8 byte order mark, by which DecodeCsvBytes recognises the
    // encoding when the file is read again.
    return RowWriting::save(writer, grid.rowCount(), path, unicode ? "\xEF\xBB\xBF" : "");
}

// ---------------------------------------------------------------------------------------------
// Reading

QVector<int> ReadColumns(const StringGrid &grid)
{
    // The order in which a record's fields fill the grid: the shown columns by position, then the
    // hidden ones.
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

// The lines are views into text and hold only as long as it does. The caller's list is cleared and
// returned, so it can be used again. A CR LF, b, LF gives "a" and "b": a break at the end adds no
// empty line.
const QList<QStringView> &SplitLineViews(QStringView text, QList<QStringView> &lines)
{
    lines.clear();
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        if (ch != QLatin1Char('\r') && ch != QLatin1Char('\n'))
            continue;
        lines.append(text.sliced(start, i - start));
        if (ch == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.sliced(start));
    return lines;
}

QStringList SplitLines(QStringView text)
{
    QList<QStringView> views;
    QStringList lines;
    for (QStringView line : SplitLineViews(text, views))
        lines << line.toString();
    return lines;
}

QStringList JoinRecords(const QStringList &lines)
{
    QStringList records;
    records.reserve(lines.size());
    const qsizetype n = lines.size();
    qsizetype i = 0;
    while (i < n) {
        // Doubled quotes add two, so only an odd count leaves a field open at the line's end.
        if (countQuotes(lines.at(i)) % 2 == 0) {
            records << lines.at(i);
            ++i;
            continue;
        }
        // An open quote: look for the line that closes it.
        qsizetype end = -1;
        // The first later line with an odd count closes the field; lines with an even count
        // between belong to it. The limit keeps a stray quote from searching the rest of a long
        // file.
        for (qsizetype j = i + 1; j < n && j - i < MaxRecordLines; ++j) {
            if (countQuotes(lines.at(j)) % 2 == 1) {
                end = j;
                break;
            }
        }
        // Nothing closes the quote: the line stands as a record of its own, and the next line is
        // judged afresh.
        if (end < 0) {
            records << lines.at(i);
            ++i;
            continue;
        }
        QString record = lines.at(i);
        for (qsizetype j = i + 1; j <= end; ++j) {
            // The break inside the field becomes CR LF, whichever kind the file had.
            record += QLatin1String("\r\n");
            record += lines.at(j);
        }
        records << record;
        i = end + 1;
    }
    return records;
}

// Looks for a candidate that occurs equally often in the first two records, and takes the most
// frequent one; on a tie the earlier in the list wins. For "a;b;c" and "1;2,5;3" the semicolon
// counts 2 and 2 and the comma 0 and 1, so the semicolon is chosen.
QChar DetectDelimiter(QStringView first, QStringView second)
{
    static const char16_t candidates[] = {u',', u';', u'#', u'\t', u'|', u'@', u'*', u'-', u'+', u'&'};
    using Counter = int (*)(QStringView, QChar);
    // Doubled characters are left out at first; the plain count is tried only when that finds
    // nothing.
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
    // No candidate agrees, as with a single record, whose partner is empty: the highest count in
    // either record decides. The result is null when no candidate occurs at all.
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

namespace {

// Calls fn(QStringView) with each field of a record in turn (see SplitFields). A field that needs no
// change is a view into the record; others are made in a scratch text.
template<typename F>
void forEachField(QStringView line, QChar delimiter, const Options &options, F &&fn)
{
    // Shared by all fields of the record, so a view given to fn holds only during that call.
    QString scratch;
    // raw: the field's text; quoted: raw lies between quotes and its doubled quotes are made one.
    const auto field = [&](QStringView raw, bool quoted) {
        const bool decode = options.javaCsv ? raw.contains(QLatin1Char('~')) || raw == QLatin1String("^")
                                            : raw.contains(VerticalTab);
        if (!decode && !(quoted && raw.contains(Quote))) {
            fn(raw);
            return;
        }
        scratch = quoted ? unquote(raw) : raw.toString();
        decodeField(scratch, options);
        fn(QStringView(scratch));
    };
    const qsizetype n = line.size();
    qsizetype pos = 0;
    auto skipSpaces = [&] {
        // Stops at the last character at the latest, so line.at(pos) stays within the line after
        // it.
        while (pos < n - 1 && line.at(pos) == QLatin1Char(' '))
            ++pos;
    };
    while (!delimiter.isNull()) {
        // Only tells whether a delimiter is left; the text after the last one is handled below the
        // loop.
        qsizetype p = line.indexOf(delimiter, pos);
        if (p < 0)
            break;
        skipSpaces();
        if (line.at(pos) == Quote) {
            ++pos;
            const qsizetype q = closingQuote(line, pos);
            if (q >= 0) {
                field(line.mid(pos, q - pos), true);
                pos = q + 1;
            } else {
                field(QStringView(), false);
            }
            // Searched again from behind the closing quote, since the first hit may lie inside the
            // quotes: in "a,b",c the comma at 2 is text and the one at 5 ends the field.
            p = line.indexOf(delimiter, pos);
        } else {
            p = line.indexOf(delimiter, pos);
            field(line.mid(pos, p - pos), false);
        }
        if (p < 0)
            break;
        pos = p + 1;
    }
    // The last field, or the whole record when the delimiter is null. After a delimiter at the
    // very end there is nothing left, so "a,b," gives two fields.
    if (pos < n) {
        skipSpaces();
        QStringView rest = line.mid(pos);
        const bool quoted = rest.startsWith(Quote);
        if (quoted) {
            rest = rest.mid(1);
            if (rest.endsWith(Quote))
                rest.chop(1);
        }
        field(rest, quoted);
    }
}

} // namespace

QStringList SplitFields(QStringView line, QChar delimiter, const Options &options)
{
    QStringList fields;
    // Copied, because the views do not outlive the call.
    forEachField(line, delimiter, options, [&fields](QStringView f) { fields << f.toString(); });
    return fields;
}

FileResult ReadCsvText(StringGrid &grid, QStringView text, int maxRows, const Options &options)
{
    const QStringList records = JoinRecords(SplitLines(text));
    if (records.isEmpty())
        return FileResult::failure(QStringLiteral("File is empty"));
    qsizetype count = records.size();
    // Applied before the check below, so a file too long for a grid can still be read in part; 0
    // or less means no limit.
    if (maxRows > 0)
        count = std::min<qsizetype>(count, maxRows);
    if (count > GridTextFile::MaxRows)
        return FileResult::failure(QStringLiteral("The file has more rows than a grid can hold"));

    QChar delimiter = options.delimiter;
    if (delimiter.isNull())
        delimiter = DetectDelimiter(records.at(0), records.size() > 1 ? QStringView(records.at(1)) : QStringView());

    const QVector<int> columns = ReadColumns(grid);
    grid.beginUpdate();
    // The rows must exist before cells are loaded into them. A record with few fields loads only
    // the cells it has fields for.
    grid.setRowCount(int(count));
    for (qsizetype r = 0; r < count; ++r) {
        qsizetype f = 0;
        forEachField(records.at(r), delimiter, options, [&](QStringView field) {
            // Fields beyond the grid's columns are dropped.
            if (f < columns.size())
                grid.loadCell(columns.at(f), int(r), field);
            ++f;
        });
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
    // The mark itself is sliced off so that it does not become part of the first field.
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
    // An empty file succeeds and leaves the grid untouched, whereas ReadCsvText reports a text
    // without lines as a failure.
    if (bytes.isEmpty())
        return FileResult::success();
    return ReadCsvText(grid, DecodeCsvBytes(bytes), maxRows, options);
}

} // namespace CsvFile
