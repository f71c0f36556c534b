#include "formats/csv_file.h"

#include "formats/grid_text_file.h"
#include "formats/row_writer.h"
#include "platform/string_grid.h"
#include "platform/textcodec.h"

#include <algorithm>
#include <deque>
#include <numeric>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace CsvFile {

namespace {

const QChar VerticalTab(11);
const QChar Quote(u'"');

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

int countQuotes(QStringView line)
{
    return int(line.count(Quote));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Writing

namespace {

// Whether text holds the delimiter, a double quote, a CR or an LF.
bool hasSpecial(QStringView text, char16_t delimiter)
{
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i d = _mm_set1_epi16(short(delimiter)), q = _mm_set1_epi16('"'), cr = _mm_set1_epi16('\r'),
                  lf = _mm_set1_epi16('\n');
    for (; i + 8 <= n; i += 8) {
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(u, d), _mm_cmpeq_epi16(u, q)),
                                         _mm_or_si128(_mm_cmpeq_epi16(u, cr), _mm_cmpeq_epi16(u, lf)));
        if (_mm_movemask_epi8(hit))
            return true;
    }
#endif
    for (; i < n; ++i) {
        const char16_t u = p[i];
        if (u == delimiter || u == u'"' || u == u'\r' || u == u'\n')
            return true;
    }
    return false;
}

// The CSV form of text written at dst, which has room for 3 * text.size() + 2 bytes; returns the end.
char *writeEncodedField(char *dst, QStringView text, QChar delimiter, const Options &options)
{
    if (text.isEmpty()) {
        if (options.alwaysQuotes || (!options.javaCsv && options.quoteEmptyCells)) {
            *dst++ = '"';
            *dst++ = '"';
        } else if (options.javaCsv) {
            *dst++ = '^';
        }
        return dst;
    }
    if (!options.alwaysQuotes && !hasSpecial(text, delimiter.unicode()))
        return TextCodec::writeUtf8(dst, text);
    bool hasDelimiter = false, hasQuote = false, hasBreak = false;
    for (QChar ch : text) {
        hasDelimiter |= ch == delimiter;
        hasQuote |= ch == Quote;
        hasBreak |= ch == QLatin1Char('\r') || ch == QLatin1Char('\n');
    }
    // Quoted (always, or for a quote without the delimiter): line breaks become LF; enclosed for the
    // delimiter or a line break: they become the character 11; javaCsv writes them as "~".
    const bool quoted = options.alwaysQuotes || (!hasDelimiter && hasQuote);
    const bool enclosed = !quoted && !options.javaCsv && (hasDelimiter || hasBreak);
    const char lineBreak = options.javaCsv ? '~' : quoted ? '\n' : char(VerticalTab.unicode());
    if (quoted || enclosed)
        *dst++ = '"';
    const qsizetype n = text.size();
    qsizetype from = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        if (ch != Quote && ch != QLatin1Char('\r') && ch != QLatin1Char('\n'))
            continue;
        dst = TextCodec::writeUtf8(dst, text.sliced(from, i - from));
        if (ch == Quote) {
            *dst++ = '"';
            *dst++ = '"';
        } else {
            *dst++ = lineBreak;
            if (ch == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        }
        from = i + 1;
    }
    dst = TextCodec::writeUtf8(dst, text.sliced(from));
    if (quoted || enclosed)
        *dst++ = '"';
    return dst;
}

} // namespace

void AppendEncodedField(QByteArray &out, QStringView text, QChar delimiter, const Options &options)
{
    RowWriting::ByteCursor cursor(out);
    cursor.advance(writeEncodedField(cursor.room(3 * text.size() + 2), text, delimiter, options));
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
    RecordWriter(const StringGrid &grid, const Options &options)
        : m_grid(grid)
        , m_options(options)
        , m_columns(SavedColumns(grid))
        , m_cells(size_t(m_columns.size()))
        , m_delimiter(options.delimiter.isNull() ? QChar(u',') : options.delimiter)
    {
        TextCodec::appendUtf8(m_delimiterBytes, QStringView(&m_delimiter, 1));
    }

    void appendRow(QByteArray &out, int r) const
    {
        RowWriting::ByteCursor cursor(out);
        if (!m_options.save.mergedBase)
            m_grid.rowViews(r, m_columns, m_cells.data());
        for (qsizetype i = 0; i < m_columns.size(); ++i) {
            if (i)
                cursor.append(m_delimiterBytes.constData(), m_delimiterBytes.size());
            const int c = m_columns.at(i);
            const QStringView text = m_options.save.mergedBase
                                         ? CellSaveTextView(m_grid, c, r, m_scratch, m_options.save)
                                         : CellSaveTextView(m_grid, c, r, m_cells[size_t(i)], m_scratch,
                                                            m_options.save);
            cursor.advance(writeEncodedField(cursor.room(3 * text.size() + 2), text, m_delimiter, m_options));
        }
        cursor.append("\r\n");
    }

private:
    const StringGrid &m_grid;
    const Options &m_options;
    const QVector<int> m_columns;
    mutable std::vector<QStringView> m_cells; // the stored texts of the row being written
    const QChar m_delimiter;
    QByteArray m_delimiterBytes;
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
    return RowWriting::save(writer, grid.rowCount(), path, unicode ? "\xEF\xBB\xBF" : "");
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

namespace {

// Joins the lines of quoted records that span several lines into records. With text, the text the
// lines are views of, a record whose lines were parted by CR LF is a view of it too; others are made
// in joined.
void joinRecordViews(const QList<QStringView> &lines, QStringView text, std::vector<QStringView> &records,
                     std::deque<QString> &joined)
{
    records.reserve(size_t(lines.size()));
    const qsizetype n = lines.size();
    qsizetype i = 0;
    while (i < n) {
        if (countQuotes(lines.at(i)) % 2 == 0) {
            records.push_back(lines.at(i));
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
            records.push_back(lines.at(i));
            ++i;
            continue;
        }
        bool crLf = !text.isNull();
        for (qsizetype j = i; crLf && j < end; ++j) // a line break of two characters is CR LF
            crLf = lines.at(j + 1).data() - (lines.at(j).data() + lines.at(j).size()) == 2;
        if (crLf) {
            const QChar *from = lines.at(i).data();
            records.push_back(QStringView(from, lines.at(end).data() + lines.at(end).size() - from));
        } else {
            QString &record = joined.emplace_back(lines.at(i).toString());
            for (qsizetype j = i + 1; j <= end; ++j) {
                record += QLatin1String("\r\n");
                record += lines.at(j);
            }
            records.push_back(record);
        }
        i = end + 1;
    }
}

} // namespace

QStringList JoinRecords(const QStringList &lines)
{
    const QList<QStringView> views(lines.begin(), lines.end());
    std::vector<QStringView> records;
    std::deque<QString> joined;
    joinRecordViews(views, QStringView(), records, joined);
    QStringList out;
    out.reserve(qsizetype(records.size()));
    for (QStringView record : records)
        out << record.toString();
    return out;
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

namespace {

// A quoted field's text with its doubled quotes made one and (not javaCsv) the character 11 as CR LF,
// in one pass, into out.
void unquoteInto(QString &out, QStringView raw)
{
    out.resize(2 * raw.size());
    QChar *dst = out.data();
    const qsizetype n = raw.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = raw.at(i);
        if (ch == Quote && i + 1 < n && raw.at(i + 1) == Quote) {
            *dst++ = Quote;
            ++i;
        } else if (ch == VerticalTab) {
            *dst++ = QLatin1Char('\r');
            *dst++ = QLatin1Char('\n');
        } else {
            *dst++ = ch;
        }
    }
    out.resize(dst - out.constData());
}

// Calls fn(QStringView) with each field of a record in turn (see SplitFields). A field that needs no
// change is a view into the record; others are made in scratch[k] for field k, so that the views of
// one record stay valid together.
template<typename F>
void forEachField(QStringView line, QChar delimiter, const Options &options, std::vector<QString> &scratch, F &&fn)
{
    qsizetype k = 0; // the field's number
    // Without the character 11 in the record, no field has it.
    const bool anyTab = !options.javaCsv && line.contains(VerticalTab);
    // raw: the field's text; quoted: raw lies between quotes and its doubled quotes are made one.
    const auto field = [&](QStringView raw, bool quoted) {
        const qsizetype at = k++;
        const bool decode = options.javaCsv ? raw.contains(QLatin1Char('~')) || raw == QLatin1String("^")
                                            : anyTab && raw.contains(VerticalTab);
        if (!decode && !(quoted && raw.contains(Quote))) {
            fn(raw);
            return;
        }
        if (scratch.size() <= size_t(at))
            scratch.resize(size_t(at) + 1);
        QString &text = scratch[size_t(at)];
        if (quoted && !options.javaCsv) {
            unquoteInto(text, raw);
        } else {
            text = quoted ? unquote(raw) : raw.toString();
            decodeField(text, options);
        }
        fn(QStringView(text));
    };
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
        if (line.at(pos) == Quote) {
            ++pos;
            const qsizetype q = closingQuote(line, pos);
            if (q >= 0) {
                field(line.mid(pos, q - pos), true);
                pos = q + 1;
            } else {
                field(QStringView(), false);
            }
            p = line.indexOf(delimiter, pos);
        } else {
            p = line.indexOf(delimiter, pos);
            field(line.mid(pos, p - pos), false);
        }
        if (p < 0)
            break;
        pos = p + 1;
    }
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
    std::vector<QString> scratch;
    forEachField(line, delimiter, options, scratch, [&fields](QStringView f) { fields << f.toString(); });
    return fields;
}

FileResult ReadCsvText(StringGrid &grid, QStringView text, int maxRows, const Options &options)
{
    QList<QStringView> lines;
    std::vector<QStringView> records;
    std::deque<QString> joined;
    joinRecordViews(SplitLineViews(text, lines), text, records, joined);
    lines = {};
    if (records.empty())
        return FileResult::failure(QStringLiteral("File is empty"));
    qsizetype count = qsizetype(records.size());
    if (maxRows > 0)
        count = std::min<qsizetype>(count, maxRows);
    if (count > GridTextFile::MaxRows)
        return FileResult::failure(QStringLiteral("The file has more rows than a grid can hold"));

    QChar delimiter = options.delimiter;
    if (delimiter.isNull())
        delimiter = DetectDelimiter(records.at(0), records.size() > 1 ? records.at(1) : QStringView());

    const QVector<int> columns = ReadColumns(grid);
    // A row's fields are gathered, then given to the grid in column order.
    std::vector<int> order(size_t(columns.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return columns.at(a) < columns.at(b); });
    std::vector<QStringView> fields(order.size()), sortedFields(order.size());
    std::vector<int> sortedColumns(order.size());
    std::vector<QString> scratch;
    grid.beginUpdate();
    grid.setRowCount(int(count));
    for (qsizetype r = 0; r < count; ++r) {
        qsizetype f = 0;
        forEachField(records.at(size_t(r)), delimiter, options, scratch, [&](QStringView field) {
            if (f < columns.size())
                fields[size_t(f)] = field;
            ++f;
        });
        // Only the fields the record has: a column it lacks keeps its text.
        qsizetype given = 0;
        for (int at : order) {
            if (at >= f)
                continue;
            sortedColumns[size_t(given)] = columns.at(at);
            sortedFields[size_t(given)] = fields[size_t(at)];
            ++given;
        }
        grid.loadRowCells(int(r), sortedColumns.data(), sortedFields.data(), given);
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
