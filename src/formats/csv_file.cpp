#include "formats/csv_file.h"

#include "formats/read_progress.h"
#include "formats/row_writer.h"
#include "platform/string_grid.h"
#include "platform/textcodec.h"

#include <algorithm>
#include <numeric>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace CsvFile {

namespace {

const QChar VerticalTab(11);
const QChar Quote(u'"');

// The delimiters DetectDelimiter chooses from, in its order.
constexpr char16_t DelimiterCandidates[] = {u',', u';', u'#', u'\t', u'|', u'@', u'*', u'-', u'+', u'&'};
constexpr int CandidateCount = int(std::size(DelimiterCandidates));

int candidateIndex(QChar c)
{
    for (int k = 0; k < CandidateCount; ++k)
        if (c == QChar(DelimiterCandidates[k]))
            return k;
    return -1;
}

// How often each candidate occurs in a line: plain, every occurrence; lone, its maximal runs of odd
// length followed by another character, and one more when the line ends with it (a doubled
// candidate counts nothing). One pass over the line, however long.
struct CandidateCounts {
    int lone[CandidateCount] = {};
    int plain[CandidateCount] = {};

    explicit CandidateCounts(QStringView line)
    {
        const qsizetype n = line.size();
        for (qsizetype i = 0, j = 0; i < n; i = j) {
            const QChar c = line.at(i);
            for (j = i + 1; j < n && line.at(j) == c;)
                ++j;
            if (const int k = candidateIndex(c); k >= 0) {
                plain[k] += int(j - i);
                if ((j - i) % 2 == 1 && j < n)
                    ++lone[k];
            }
        }
        if (n > 0)
            if (const int k = candidateIndex(line.back()); k >= 0)
                ++lone[k];
    }
};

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
    qsizetype rowChars(int r) const { return m_grid.rowChars(r); }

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

FileResult SaveToCSV(const StringGrid &grid, const QString &path, bool unicode, const Options &options,
                     const ProgressPart &progress)
{
    // 8-bit text is UTF-8 on this system as well (TextCodec::encode8Bit): the records are written as
    // UTF-8 either way, piece by piece.
    RecordWriter writer(grid, options);
    return RowWriting::save(writer, grid.rowCount(), path, unicode ? "\xEF\xBB\xBF" : "", progress);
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

// The records of a CSV text one after another: a line, or the lines of a quoted record that spans
// several (see JoinRecords). A record is a view into the text when its lines are parted by CR LF;
// others are made anew and stay valid until the next record is asked for.
class RecordScanner {
public:
    explicit RecordScanner(QStringView text) : m_text(text) {}

    // Where the next record starts.
    qsizetype position() const { return m_pos; }

    // The next record into record; false at the end of the text.
    bool next(QStringView &record)
    {
        const qsizetype n = m_text.size();
        if (m_pos >= n)
            return false;
        qsizetype after = 0;
        const QStringView first = line(m_pos, after);
        record = first;
        if (countQuotes(first) % 2 == 0) {
            m_pos = after;
            return true;
        }
        // An open quote: look for the line that closes it.
        bool crLf = true;
        QStringView previous = first;
        qsizetype at = after;
        for (int k = 1; k < MaxRecordLines && at < n; ++k) {
            crLf = crLf && at - (previous.data() - m_text.data() + previous.size()) == 2;
            qsizetype next = 0;
            const QStringView current = line(at, next);
            if (countQuotes(current) % 2 == 1) {
                if (crLf) {
                    record = QStringView(first.data(), current.data() + current.size() - first.data());
                } else {
                    m_joined = first.toString();
                    for (qsizetype from = after; from < next;) {
                        m_joined += QLatin1String("\r\n");
                        m_joined += line(from, from);
                    }
                    record = m_joined;
                }
                m_pos = next;
                return true;
            }
            previous = current;
            at = next;
        }
        m_pos = after;
        return true;
    }

private:
    // The line starting at from (CR LF, a lone CR or a lone LF ends it); after: where the next starts.
    QStringView line(qsizetype from, qsizetype &after) const
    {
        const qsizetype n = m_text.size();
        const QChar *p = m_text.data();
        qsizetype i = from;
        while (i < n && p[i] != QLatin1Char('\r') && p[i] != QLatin1Char('\n'))
            ++i;
        after = i < n ? i + 1 : n;
        if (i < n && p[i] == QLatin1Char('\r') && after < n && p[after] == QLatin1Char('\n'))
            ++after;
        return m_text.sliced(from, i - from);
    }

    QStringView m_text;
    qsizetype m_pos = 0;
    QString m_joined;
};

} // namespace

QStringList JoinRecords(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1String("\r\n");
    RecordScanner scanner(text);
    QStringList out;
    for (QStringView record; scanner.next(record);)
        out << record.toString();
    return out;
}

QChar DetectDelimiter(QStringView first, QStringView second)
{
    const CandidateCounts a(first), b(second);
    for (const auto count : {&CandidateCounts::lone, &CandidateCounts::plain}) {
        int best = 0;
        QChar chosen;
        for (int k = 0; k < CandidateCount; ++k) {
            if ((a.*count)[k] == (b.*count)[k] && (a.*count)[k] > best) {
                best = (a.*count)[k];
                chosen = QChar(DelimiterCandidates[k]);
            }
        }
        if (!chosen.isNull())
            return chosen;
    }
    int best = 0;
    QChar chosen;
    for (int k = 0; k < CandidateCount; ++k) {
        const int m = std::max(a.plain[k], b.plain[k]);
        if (m > best) {
            best = m;
            chosen = QChar(DelimiterCandidates[k]);
        }
    }
    return chosen;
}

namespace {

// A quoted field's text with its doubled quotes made one and (not javaCsv) the character 11 as CR LF,
// in one pass, into out.
// within() is called after each piece of ReadPieceBytes() characters of a long field (the field
// decoded so far); false once it gave false.
template<typename Within>
bool unquoteInto(QString &out, QStringView raw, Within &&within)
{
    out.resize(2 * raw.size());
    QChar *dst = out.data();
    const qsizetype n = raw.size();
    const qsizetype piece = std::max<qsizetype>(ReadPieceBytes(), 1);
    for (qsizetype i = 0, look = piece; i < n; ++i) {
        if (i >= look) {
            look = i + piece;
            if (!within())
                return false;
        }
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
    return true;
}

// Calls fn(QStringView) with each field of a record in turn (see SplitFields). A field that needs no
// change is a view into the record; others are made in scratch[k] for field k, so that the views of
// one record stay valid together. within() is called inside a long field's decoding (unquoteInto);
// false once it gave false (the fields after it are not given).
template<typename F, typename Within>
bool forEachField(QStringView line, QChar delimiter, const Options &options, std::vector<QString> &scratch, F &&fn,
                  Within &&within)
{
    bool going = true;
    qsizetype k = 0; // the field's number
    // Without the character 11 in the record, no field has it.
    const bool anyTab = !options.javaCsv && line.contains(VerticalTab);
    // raw: the field's text; quoted: raw lies between quotes and its doubled quotes are made one.
    const auto field = [&](QStringView raw, bool quoted) {
        if (!going)
            return;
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
            going = going && unquoteInto(text, raw, within);
            if (!going)
                return;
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
    while (!delimiter.isNull() && going) {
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
    if (pos < n && going) {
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
    return going;
}

template<typename F>
void forEachField(QStringView line, QChar delimiter, const Options &options, std::vector<QString> &scratch, F &&fn)
{
    forEachField(line, delimiter, options, scratch, fn, [] { return true; });
}

} // namespace

QStringList SplitFields(QStringView line, QChar delimiter, const Options &options)
{
    QStringList fields;
    std::vector<QString> scratch;
    forEachField(line, delimiter, options, scratch, [&fields](QStringView f) { fields << f.toString(); });
    return fields;
}

namespace {

// The reading of a text's records into rows: the first record is the header row, each further one
// that holds a kept cell (a field with text at a position the grid has a column for) the next row.
class RowReading {
public:
    RowReading(StringGrid &grid, QStringView text, int maxRows, QChar delimiter, const Options &options,
               const Reading &reading)
        : m_text(text)
        , m_maxRows(maxRows)
        , m_delimiter(delimiter)
        , m_options(options)
        , m_progress(reading.progress)
        , m_lead(reading.progressLead)
        , m_columns(ReadColumns(grid))
        , m_order(size_t(m_columns.size()))
        , m_fields(m_order.size())
        , m_sortedFields(m_order.size())
        , m_sortedColumns(m_order.size())
    {
        std::iota(m_order.begin(), m_order.end(), 0);
        std::sort(m_order.begin(), m_order.end(), [&](int a, int b) { return m_columns.at(a) < m_columns.at(b); });
    }

    // Tells the progress the position where pass number starts (the rows made before the second
    // pass); false when the user cancelled.
    bool atStartOfPass(int number)
    {
        m_position = m_lead + qint64(number) * m_text.size();
        return told();
    }

    // One pass over the records (pass 0 or 1 of two, for the progress): row(fields, columns, count)
    // is called for each record that makes a row, with its fields in column order (a column the
    // record lacks is not given), and gives false when the user cancelled. So does pass then.
    template<typename F>
    bool pass(int number, F &&row)
    {
        RecordScanner scanner(m_text);
        QStringView record;
        for (qint64 r = 0; (m_maxRows <= 0 || r < m_maxRows) && scanner.next(record); ++r) {
            m_position = m_lead + qint64(number) * m_text.size() + scanner.position();
            if ((r & 63) == 0 && !told())
                return false;
            // Counting needs only whether a record makes a row, which most tell by their first
            // character.
            if (number == 0 && (r == 0 || firstFieldHasText(record))) {
                if (!row(nullptr, nullptr, 0))
                    return false;
                continue;
            }
            qsizetype f = 0;
            bool kept = false;
            // A long quoted field is decoded a piece at a time, the progress told between.
            const bool decoded = forEachField(
                record, m_delimiter, m_options, m_scratch,
                [&](QStringView field) {
                    if (f < m_columns.size()) {
                        m_fields[size_t(f)] = field;
                        kept = kept || !field.isEmpty();
                    }
                    ++f;
                },
                [this] { return told(); });
            if (!decoded)
                return false;
            if (r > 0 && !kept)
                continue;
            qsizetype given = 0;
            for (int at : m_order) {
                if (at >= f)
                    continue;
                m_sortedColumns[size_t(given)] = m_columns.at(at);
                m_sortedFields[size_t(given)] = m_fields[size_t(at)];
                ++given;
            }
            if (!row(m_sortedColumns.data(), m_sortedFields.data(), given))
                return false;
        }
        return true;
    }

    // Puts a record's fields (as pass gives them) into row r of the grid. A row that holds no cell of
    // the grid's columns and gets a field longer than a piece (ReadPieceBytes() characters) takes its memory once and
    // each long field a piece at a time, the progress told between, so that no one step writes
    // much fresh memory; any other row takes its fields in one step. False when the user cancelled.
    bool loadRow(StringGrid &grid, int r, const int *columns, const QStringView *fields, qsizetype given)
    {
        const qsizetype piece = qsizetype(ReadPieceBytes());
        qsizetype chars = 0;
        bool longField = false;
        for (qsizetype i = 0; i < given; ++i) {
            chars += fields[i].size();
            longField = longField || fields[i].size() > piece;
        }
        if (!longField || !holdsNoCell(grid, r)) {
            grid.loadRowCells(r, columns, fields, given);
            return true;
        }
        grid.reserveForCells(r, chars);
        for (qsizetype i = 0; i < given; ++i) {
            if (fields[i].size() <= piece)
                grid.loadCell(columns[i], r, fields[i]);
            else if (!LoadCellInPieces(grid, columns[i], r, fields[i], piece, [this] { return told(); }))
                return false;
        }
        return true;
    }

private:
    // Tells the progress the position of the record at hand; false when the user cancelled.
    bool told() { return !m_progress || m_progress->at(m_position, m_lead + 2 * qint64(m_text.size())); }

    static bool holdsNoCell(const StringGrid &grid, int r)
    {
        for (int c = 0; c < grid.totalColCount(); ++c)
            if (!grid.isCellEmpty(c, r))
                return false;
        return true;
    }

    // True when the record's first field certainly holds a kept text: its first character after the
    // leading spaces is one that no field reading drops or decodes (no delimiter, quote or
    // vertical tab; any in the Java form). False says nothing: the fields are read then.
    bool firstFieldHasText(QStringView record) const
    {
        if (m_columns.isEmpty() || m_options.javaCsv)
            return false;
        for (const QChar c : record) {
            if (c != QLatin1Char(' '))
                return c != m_delimiter && c != Quote && c != VerticalTab;
        }
        return false;
    }

    QStringView m_text;
    int m_maxRows;
    QChar m_delimiter;
    const Options &m_options;
    ReadProgress *m_progress;
    qint64 m_lead;
    qint64 m_position = 0; // of the record at hand, for the progress
    const QVector<int> m_columns;
    std::vector<int> m_order; // the field positions in the order of their columns
    std::vector<QStringView> m_fields, m_sortedFields;
    std::vector<int> m_sortedColumns;
    std::vector<QString> m_scratch;
};

} // namespace

FileResult ReadCsvText(StringGrid &grid, QStringView text, int maxRows, const Options &options, const Reading &reading)
{
    QChar delimiter = options.delimiter;
    {
        RecordScanner scanner(text);
        QStringView record;
        if (!scanner.next(record))
            return FileResult::failure(QStringLiteral("File is empty"));
        if (delimiter.isNull()) {
            // A record joined from lines parted otherwise than by CR LF lives in the scanner until
            // the next is asked for: the first is kept, the second read where it lies.
            const QString first = record.toString();
            QStringView second;
            scanner.next(second);
            delimiter = DetectDelimiter(first, second);
        }
    }
    const FileResult cancelled = FileResult::failure(QString());
    RowReading rows(grid, text, maxRows, delimiter, options, reading);
    // The rows are counted first: a text of more rows than a catalog takes changes nothing. Every
    // row below the header holds a cell, an item: a line that holds none makes no row, so the
    // file's size has nothing more to bound.
    qint64 count = 0;
    if (!rows.pass(0, [&count](const int *, const QStringView *, qsizetype) { return ++count > 0; }))
        return cancelled;
    if (!ImportItemsFit(count - 1))
        return FileResult::failure(ImportTooManyItemsMessage(count - 1));

    grid.beginUpdate();
    // The rows are made a piece at a time: a long list's take a while.
    if (!SetRowCountInPieces(grid, int(count), [&] { return rows.atStartOfPass(1); })) {
        grid.endUpdate();
        return cancelled;
    }
    int r = 0;
    const bool read = rows.pass(1, [&](const int *columns, const QStringView *fields, qsizetype given) {
        return rows.loadRow(grid, r++, columns, fields, given);
    });
    grid.endUpdate();
    if (!read)
        return cancelled;
    grid.reportCellsChanged(QRect(QPoint(0, 0), QPoint(grid.colCount(), grid.rowCount())));
    return FileResult::success();
}

namespace {

// Decodes file bytes by their byte-order mark, else as 8-bit text, ReadPieceBytes() at a time,
// telling part between the pieces: the first half of it for the check whether the bytes are UTF-8
// (none with a mark), the second for the decoding. False once the user cancelled.
bool decodeInPieces(QByteArrayView bytes, QString &text, const ProgressPart &part)
{
    const qsizetype piece = qsizetype(ReadPieceBytes());
    const TextCodec::Bom bom = TextCodec::detectBom(bytes);
    const QByteArrayView body = bytes.sliced(bom.length);
    const qsizetype size = body.size();
    TextCodec::Encoding encoding = bom.encoding;
    if (!bom.found) {
        // Well-formed UTF-8 throughout, else Windows-1252. Each piece ends before a character's
        // first byte (a character cut by the piece's end is taken whole), so that the pieces are
        // well-formed exactly when the whole is.
        encoding = TextCodec::Encoding::Utf8;
        const ProgressPart checking = part.part(0, 0.5);
        for (qsizetype at = 0, end = 0; at < size; at = end) {
            end = std::min(at + piece, size);
            for (int more = 0; more < 3 && end < size && (uchar(body[end]) & 0xC0) == 0x80; ++more)
                ++end;
            if (!TextCodec::isValidUtf8(body.sliced(at, end - at))) {
                encoding = TextCodec::Encoding::Windows1252;
                break;
            }
            if (!checking.at(end, size))
                return false;
        }
    }
    const bool wide = encoding == TextCodec::Encoding::Utf16LE || encoding == TextCodec::Encoding::Utf16BE;
    // At most a character a byte (two bytes one in UTF-16), and the one more that the decoding asks
    // room for (the UTF-8 decoder, an odd byte of UTF-16 at the end): the text is never copied to
    // grow.
    text.reserve((wide ? size / 2 : size) + 1);
    TextCodec::StreamDecoder decoder(encoding);
    const ProgressPart decoding = part.part(0.5, 1);
    for (qsizetype at = 0; at < size; at += piece) {
        const qsizetype end = std::min(at + piece, size);
        decoder.decode(body.sliced(at, end - at), text);
        if (!decoding.at(end, size))
            return false;
    }
    decoder.finish(text);
    return true;
}

} // namespace

QString DecodeCsvBytes(const QByteArray &bytes)
{
    QString text;
    decodeInPieces(bytes, text, ProgressPart());
    return text;
}

FileResult LoadFromCSV(StringGrid &grid, const QString &path, int maxRows, const Options &options)
{
    ReadProgress progress(path);
    // The file's reading and decoding are the first third of the progress, the records the rest.
    const ProgressPart first(&progress, 0, 1.0 / 3);
    QString text;
    {
        QByteArray bytes;
        const FileResult read = ReadWholeFileInPieces(path, MaxFileBytes, &bytes, first.part(0, 0.5));
        if (!read)
            return read;
        if (bytes.isEmpty())
            return FileResult::success();
        if (!decodeInPieces(bytes, text, first.part(0.5, 1)))
            return FileResult::failure(QString());
    }
    Reading reading;
    reading.progress = &progress;
    reading.progressLead = text.size();
    return ReadCsvText(grid, text, maxRows, options, reading);
}

} // namespace CsvFile
