#include "formats/grid_text_file.h"

#include "platform/fileops.h"
#include "platform/freed_aside.h"
#include "platform/input_hold.h"
#include "platform/pump_clock.h"
#include "platform/string_grid.h"
#include "platform/writable_target.h"
#include "platform/thread_start.h"
#include "platform/textcodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <future>
#include <memory>
#include <new>
#include <system_error>
#include <unistd.h>

namespace GridTextFile {

namespace {

constexpr char16_t CR = u'\r';
constexpr char16_t LF = u'\n';
constexpr char16_t TAB = u'\t';
constexpr char16_t BS = u'\b';
constexpr char16_t ONE = u'\x01';
constexpr char16_t NUL = u'\0';

const QStringView kExactPrefix = u"-1,-1,";

int s_busy = 0;
int s_eventInterval = PumpGapMs;

// A reading lets the events through as it goes: the user's input waits meanwhile (InputHold).
struct BusyScope {
    BusyScope() { ++s_busy; }
    ~BusyScope() { --s_busy; }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;
    InputHold hold;
};

QString busyMessage()
{
    return QStringLiteral("Another grid file is being read; try again when it is done.");
}

// ------------------------------------------------------------------------------------------
// Writing

void appendNumber(QString &out, int value)
{
    char16_t digits[12];
    int n = 0;
    unsigned v = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do {
        digits[n++] = static_cast<char16_t>(u'0' + v % 10);
        v /= 10;
    } while (v);
    if (value < 0)
        out.append(QLatin1Char('-'));
    while (n)
        out.append(QChar(digits[--n]));
}

// The old escape of a piece of a text appended to out: escape when the whole text holds a CR.
void appendEscapedPiece(QString &out, QStringView text, bool escape)
{
    if (!escape) {
        out.append(text);
        return;
    }
    const qsizetype old = out.size();
    out.resize(old + text.size());
    char16_t *dst = reinterpret_cast<char16_t *>(out.data()) + old;
    const char16_t *src = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = src[i];
        dst[i] = ch == CR ? TAB : ch == LF ? BS : ch == NUL ? ONE : ch;
    }
}

// The old escape appended to out.
void appendEscaped(QString &out, QStringView text)
{
    appendEscapedPiece(out, text, text.contains(QChar(CR)));
}

// The text as an old reader should see it: line breaks as CR LF, no NUL.
QString approximateText(QStringView text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == CR) {
            out.append(u"\r\n");
            if (i + 1 < text.size() && text[i + 1] == LF)
                ++i;
        } else if (ch == LF) {
            out.append(u"\r\n");
        } else if (ch != NUL) {
            out.append(ch);
        }
    }
    return out;
}

void appendExact(QString &out, QStringView text)
{
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case u'%':
            out.append(u"%25");
            break;
        case CR:
            out.append(u"%0D");
            break;
        case LF:
            out.append(u"%0A");
            break;
        case NUL:
            out.append(u"%00");
            break;
        default:
            out.append(ch);
        }
    }
}

int hexDigit(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

QString decodeExact(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == u'%' && i + 2 < text.size()) {
            const int hi = hexDigit(text[i + 1]);
            const int lo = hexDigit(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.append(QChar(static_cast<char16_t>(hi * 16 + lo)));
                i += 2;
                continue;
            }
        }
        out.append(ch);
    }
    return out;
}

class Writer {
public:
    Writer(QSaveFile &file, bool unicode) : m_file(file), m_unicode(unicode)
    {
        m_buf.reserve(kFlushAt + 4096);
        if (unicode) {
            static const char bom[2] = {'\xFF', '\xFE'};
            put(QByteArrayView(bom, 2));
        }
    }
    QString &line() { return m_buf; }
    void endLine()
    {
        m_buf.append(u"\r\n");
        if (m_buf.size() >= kFlushAt)
            flush();
    }
    bool flush()
    {
        if (m_buf.isEmpty())
            return m_ok;
        if (m_unicode) {
            if (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
                put(QByteArrayView(reinterpret_cast<const char *>(m_buf.constData()), m_buf.size() * 2));
            } else {
                QByteArray le(m_buf.size() * 2, Qt::Uninitialized);
                for (qsizetype i = 0; i < m_buf.size(); ++i) {
                    const char16_t u = m_buf[i].unicode();
                    le[2 * i] = static_cast<char>(u & 0xFF);
                    le[2 * i + 1] = static_cast<char>(u >> 8);
                }
                put(le);
            }
        } else {
            put(TextCodec::encode8Bit(m_buf));
        }
        m_buf.resize(0);
        return m_ok;
    }
    bool ok() const { return m_ok; }
    // The system's reason of a failed write.
    QString error() const { return m_error; }

private:
    static constexpr qsizetype kFlushAt = 1 << 19;
    void put(QByteArrayView bytes)
    {
        if (m_ok) {
            const FileResult written = fileops::writeAll(m_file, bytes);
            m_ok = written.ok;
            m_error = written.error;
        }
    }
    QSaveFile &m_file;
    bool m_unicode;
    bool m_ok = true;
    QString m_error;
    QString m_buf;
};

// Texts longer than this are copied into their cell, or written, a piece at a time (characters).
constexpr qsizetype kLongCellPiece = qsizetype(1) << 20;

// Writes a cell's text to the writer's line as write(line, piece) gives a piece of it: with
// between(), a long text a piece of kLongCellPiece characters at a time, the line sent to the file
// and between() called after each piece but the last, so that no one step writes much. A piece
// never ends between the halves of a character or between a CR and its LF.
template<typename Write>
void writeInPieces(Writer &out, QStringView text, const std::function<void()> &between, Write &&write)
{
    if (!between || text.size() <= kLongCellPiece) {
        write(out.line(), text);
        return;
    }
    for (qsizetype at = 0; at < text.size() && out.ok();) {
        qsizetype end = std::min(at + kLongCellPiece, text.size());
        if (end < text.size() && (text[end].isLowSurrogate() || (text[end] == LF && text[end - 1] == CR)))
            ++end;
        write(out.line(), text.sliced(at, end - at));
        at = end;
        if (at < text.size()) {
            out.flush();
            between();
        }
    }
}

// ------------------------------------------------------------------------------------------
// Reading

// The text with the old escape reversed, whether or not it holds a BS.
QString unescaped(QStringView text)
{
    QString out = text.toString();
    char16_t *p = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (p[i] == TAB)
            p[i] = CR;
        else if (p[i] == BS)
            p[i] = LF;
        else if (p[i] == ONE)
            p[i] = NUL;
    }
    return out;
}

// Splits text fed in blocks into lines at CR LF, lone CR and lone LF; a NUL ends the text. The last
// piece after the final line break is a line only when it is not empty. A line that runs on over
// a few blocks is given room once for as much as the rest of the text can hold (memory that is
// not written to costs nothing): grown as it came, each growth would copy all of it in one step.
class LineSplitter {
public:
    LineSplitter() = default;
    LineSplitter(const LineSplitter &) = delete;
    LineSplitter &operator=(const LineSplitter &) = delete;
    ~LineSplitter()
    {
        // The room of a long line goes back to the system on a thread of its own.
        if (m_carry.capacity() > kLongLine)
            FreeAside(std::make_shared<QString>(std::move(m_carry)));
    }

    // The characters the text not fed yet holds at most.
    void setRestBound(qsizetype chars) { m_restBound = chars; }

    // Calls onLine(QStringView) for every complete line; returns false once onLine returned false or
    // a NUL ended the text.
    template<typename F>
    bool feed(QStringView block, bool last, F &&onLine)
    {
        if (m_ended)
            return false;
        const char16_t *p = block.utf16();
        const qsizetype n = block.size();
        qsizetype pos = 0;
        if (m_skipLF && n > 0) {
            if (p[0] == LF)
                pos = 1;
            m_skipLF = false;
        }
        while (pos < n || (last && !m_carry.isEmpty())) {
            qsizetype i = pos;
            while (i < n && p[i] != CR && p[i] != LF && p[i] != NUL)
                ++i;
            if (i == n && !last) {
                carry(QStringView(p + pos, n - pos));
                return true;
            }
            const bool atEnd = i == n || p[i] == NUL;
            QStringView piece(p + pos, i - pos);
            // The text ends inside this line: no line break closes it.
            m_openLine = atEnd && (!piece.isEmpty() || !m_carry.isEmpty());
            m_endedByNul = atEnd && i < n;
            bool go;
            if (!m_carry.isEmpty()) {
                carry(piece);
                go = onLine(QStringView(m_carry));
                m_carry.resize(0); // its room stays for the next long line
            } else {
                go = (atEnd && piece.isEmpty()) ? true : onLine(piece);
            }
            if (!go) {
                m_ended = true;
                return false;
            }
            if (atEnd) {
                if (i < n) // a NUL
                    m_ended = true;
                return !m_ended;
            }
            pos = i + 1;
            if (p[i] == CR) {
                if (pos < n) {
                    if (p[pos] == LF)
                        ++pos;
                } else {
                    m_skipLF = true;
                }
            }
        }
        return true;
    }

    // True while onLine is given a last line that no line break ends (the text was cut within it),
    // and after it.
    bool openLine() const { return m_openLine; }
    // True when a NUL, not the end of the input, ended the text.
    bool endedByNul() const { return m_endedByNul; }

private:
    // A line longer than this (characters) is long.
    static constexpr qsizetype kLongLine = qsizetype(1) << 22;

    void carry(QStringView text)
    {
        const qsizetype size = m_carry.size() + text.size();
        if (size > m_carry.capacity() && size > kLongLine) {
            try {
                m_carry.reserve(size + m_restBound);
            } catch (const std::bad_alloc &) {
                // No room for that much at once: the line grows as it comes.
            }
        }
        m_carry.append(text);
    }

    QString m_carry; // the start of a line not ended yet
    qsizetype m_restBound = 0;
    bool m_skipLF = false;
    bool m_ended = false;
    bool m_openLine = false;
    bool m_endedByNul = false;
};

// A last line that no line break ends is whole as a cell line when its column and its row are whole
// numbers, each followed by its comma, and a text follows them (an exact-text line likewise): what
// is cut off there cannot be told from a text that ends there. A line that ends inside its column,
// its row or a character is cut.
bool wholeLastCellLine(QStringView line)
{
    qsizetype i = 0;
    if (line.startsWith(kExactPrefix)) {
        i = kExactPrefix.size();
    } else {
        for (int field = 0; field < 2; ++field) {
            const qsizetype from = i;
            while (i < line.size() && line[i] >= u'0' && line[i] <= u'9')
                ++i;
            if (i == from || i == line.size() || line[i] != u',')
                return false;
            ++i;
        }
    }
    return i < line.size() && !line.back().isHighSurrogate();
}

qsizetype indexOfChar(QStringView s, char16_t ch, qsizetype from = 0)
{
    return s.indexOf(QChar(ch), from);
}

class Loader {
public:
    // read: the bytes of the file read so far, of size in all.
    Loader(StringGrid &grid, const LoadProgress &progress, const qint64 &read, qint64 size)
        : m_grid(&grid)
        , m_progress(progress)
        , m_read(read)
        , m_size(size)
        , m_pumpClock(PumpClock::First::AfterGap, s_eventInterval)
    {
    }

    // Returns false to stop reading.
    bool line(QStringView text)
    {
        if (m_firstLine) {
            m_firstLine = false;
            return header(text);
        }
        StringGrid &g = *m_grid;
        if (text.startsWith(u"cw")) {
            width(text);
            m_lastCol = -1;
        } else if (text.startsWith(kExactPrefix)) {
            if (m_lastCol >= 0)
                exact(text.mid(kExactPrefix.size()));
            m_lastCol = -1;
        } else if (!cellLine(g, text)) {
            return false;
        }
        return tick();
    }

    // Lets events through when it is time to; false to stop reading.
    bool tick() { return !m_pumpClock.pumpDue() || pump(); }

    void finish()
    {
        if (m_lastRow >= 0)
            m_grid->squeezeRow(m_lastRow);
    }

    QString error() const { return m_error; }
    const LoadReport &report() const { return m_report; }
    // The grid read into, or null once it was destroyed.
    StringGrid *grid() const { return m_grid; }

private:
    // False to stop reading.
    bool header(QStringView text)
    {
        if (text.isEmpty())
            return true;
        const qsizetype comma = indexOfChar(text, u',');
        int cols = 0;
        int rows;
        if (comma >= 0) {
            cols = ReadNumber(text.first(comma));
            rows = ReadNumber(text.mid(comma + 1));
        } else {
            rows = ReadNumber(text);
        }
        m_report.columns = cols;
        m_report.rows = rows;
        m_grid->setColCount(cols);
        // Many rows are made a piece at a time, letting events through in between.
        return SetRowCountInPieces(*m_grid, rows, [this] { return tick(); });
    }

    void width(QStringView text)
    {
        const qsizetype comma = indexOfChar(text, u',');
        const int col = comma > 3 ? ReadNumber(text.mid(3, comma - 3)) : 0;
        const int w = ReadNumber(text.mid(comma + 1, 255));
        if (col >= 0 && col < m_grid->colCount())
            m_grid->setColWidth(col, w);
    }

    // False to stop reading.
    bool cellLine(StringGrid &g, QStringView text)
    {
        m_lastCol = -1;
        int col = 0;
        int row = 0;
        qsizetype comma = indexOfChar(text, u',');
        if (comma >= 0) {
            col = parseField(text.first(comma));
            text = text.mid(comma + 1);
        }
        comma = indexOfChar(text, u',');
        if (comma >= 0) {
            row = parseField(text.first(comma));
            text = text.mid(comma + 1);
        }
        if (col < 0 || col >= g.colCount() || row < 0 || row >= g.rowCount())
            return true;
        if (row != m_lastRow) {
            if (m_lastRow >= 0)
                g.squeezeRow(m_lastRow);
            m_lastRow = row;
        }
        // Cells come row by row, left to right: each is appended to its row (the whole grid is
        // reported as changed at the end).
        if (text.size() > kLongCellPiece) {
            if (!loadLongCell(g, col, row, text))
                return false;
        } else if (indexOfChar(text, BS) < 0) {
            g.loadCell(col, row, text); // nothing to decode, and a line never holds a CR
        } else {
            g.loadCell(col, row, DecodeCellLineBreaks(text, g.multilineCells()));
        }
        m_lastCol = col;
        m_lastCellRow = row;
        m_report.lastCellRow = std::max(m_report.lastCellRow, row);
        return true;
    }

    // A long text is copied into its cell a piece at a time, letting events through in between,
    // and decoded piece by piece as DecodeCellLineBreaks decodes it whole. False to stop reading.
    bool loadLongCell(StringGrid &g, int col, int row, QStringView text)
    {
        bool escaped = false;
        for (qsizetype at = 0; at < text.size() && !escaped; at += kLongCellPiece) {
            if (at > 0 && !tick())
                return false;
            escaped = indexOfChar(text.sliced(at, std::min(kLongCellPiece, text.size() - at)), BS) >= 0;
        }
        if (!escaped)
            return LoadCellInPieces(g, col, row, text, kLongCellPiece, [this] { return tick(); });
        if (!g.multilineCells()) {
            const qsizetype cr = indexOfChar(text, TAB); // a CR once decoded
            if (cr >= 0)
                text.truncate(cr);
        }
        return LoadCellInPieces(
            g, col, row, text, kLongCellPiece, [this] { return tick(); },
            [](QStringView part) { return unescaped(part); });
    }

    void exact(QStringView text)
    {
        QString value = decodeExact(text);
        if (!m_grid->multilineCells()) {
            qsizetype cut = value.size();
            for (qsizetype i = 0; i < value.size(); ++i)
                if (value[i] == CR || value[i] == LF) {
                    cut = i;
                    break;
                }
            value.truncate(cut);
        }
        if (m_lastCellRow < m_grid->rowCount())
            m_grid->setCell(m_lastCol, m_lastCellRow, value);
    }

    // Plain decimal digits are by far the common case.
    static int parseField(QStringView f)
    {
        if (f.size() > 0 && f.size() <= 9) {
            int v = 0;
            bool plain = true;
            for (const QChar ch : f) {
                const char16_t u = ch.unicode();
                if (u < u'0' || u > u'9') {
                    plain = false;
                    break;
                }
                v = v * 10 + (u - u'0');
            }
            if (plain)
                return v;
        }
        return ReadNumber(f);
    }

    bool pump()
    {
        if (m_progress) {
            if (!m_progress(m_size > 0 ? double(m_read) / double(m_size) : 1.0)) {
                m_error = QStringLiteral("The reading was cancelled.");
                return false;
            }
        } else {
            InputHold::letEventsThrough();
            if (InputHold::cancelRequested()) {
                m_error = QStringLiteral("The reading was cancelled.");
                return false;
            }
        }
        if (!m_grid) {
            m_error = QStringLiteral("The grid was closed while the file was being read.");
            return false;
        }
        return true;
    }

    QPointer<StringGrid> m_grid;
    const LoadProgress &m_progress;
    const qint64 &m_read;
    qint64 m_size;
    PumpClock m_pumpClock;
    QString m_error;
    LoadReport m_report;
    bool m_firstLine = true;
    int m_lastRow = -1; // row being filled, squeezed when the next one starts
    int m_lastCol = -1; // cell taken from the previous line (for an exact-text line), or -1
    int m_lastCellRow = -1;
};

// Reads a file in blocks of a mebibyte, so that a load never holds the whole file in memory.
class BlockReader {
public:
    static constexpr qint64 BlockSize = qint64(1) << 20;

    explicit BlockReader(QFile &file) : m_file(file) {}

    // The next block into m_block (empty at the end); false on a read error.
    bool next()
    {
        m_block.resize(BlockSize);
        qint64 got = 0;
        while (got < BlockSize) {
            const qint64 n = m_file.read(m_block.data() + got, BlockSize - got);
            if (n < 0) {
                m_block.clear();
                return false;
            }
            if (n == 0)
                break;
            got += n;
        }
        m_block.truncate(got);
        return true;
    }
    const QByteArray &block() const { return m_block; }

private:
    QFile &m_file;
    QByteArray m_block;
};

// Where a block ends that holds only whole UTF-8 sequences: before a lead byte whose sequence the
// block cuts off.
qsizetype wholeUtf8End(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    for (qsizetype k = 1; k <= 3 && k <= n; ++k) {
        const auto b = static_cast<unsigned char>(bytes[n - k]);
        if ((b & 0xC0) == 0x80)
            continue; // a continuation byte: look further back
        if (b >= 0xC0) {
            const int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
            return length > k ? n - k : n;
        }
        return n;
    }
    return n;
}

// Whether the whole file is well-formed UTF-8 (read block by block); the file is left at offset.
bool fileIsUtf8(QFile &file, qint64 offset, bool *readFailed)
{
    BlockReader reader(file);
    QByteArray pending;
    bool valid = true;
    *readFailed = !file.seek(0);
    while (valid && !*readFailed) {
        if (!reader.next()) {
            *readFailed = true;
            break;
        }
        if (reader.block().isEmpty()) {
            // What is left is the start of a sequence the end of the file cut off (see wholeUtf8End):
            // a file cut within a character is still UTF-8 text.
            const auto lead = pending.isEmpty() ? 0 : static_cast<unsigned char>(pending[0]);
            valid = pending.isEmpty() || (lead >= 0xC2 && lead <= 0xF4);
            break;
        }
        QByteArrayView bytes = reader.block();
        if (!pending.isEmpty()) {
            pending += reader.block();
            bytes = pending;
        }
        const qsizetype end = wholeUtf8End(bytes);
        valid = TextCodec::isValidUtf8(bytes.first(end));
        pending = bytes.sliced(end).toByteArray();
    }
    if (!file.seek(offset))
        *readFailed = true;
    return valid;
}

// Reads the first line's two counts without touching the grid, to refuse absurd ones: beyond the
// limits, or more rows and columns than a file of fileSize bytes can hold (each row holds a cell
// line and each column a width line, so each takes at least one byte).
Result checkHeader(QStringView firstLine, qint64 fileSize)
{
    const qsizetype comma = indexOfChar(firstLine, u',');
    const qint64 cols = comma >= 0 ? ReadNumber(firstLine.first(comma)) : 0;
    const qint64 rows = ReadNumber(comma >= 0 ? firstLine.mid(comma + 1) : firstLine);
    if (rows > MaxRows || cols > MaxColumns || std::max<qint64>(rows, 0) + std::max<qint64>(cols, 0) > fileSize)
        return Result::failure(
            QStringLiteral("The file is damaged or no grid file: it declares %1 columns and %2 rows.")
                .arg(cols)
                .arg(rows));
    return {};
}

} // namespace

// ----------------------------------------------------------------------------------------------

void setEventInterval(int milliseconds)
{
    s_eventInterval = std::max(milliseconds, 0);
}

int eventInterval()
{
    return s_eventInterval;
}

bool isBusy()
{
    return s_busy > 0;
}

QString EncodeCellLineBreaks(QStringView text)
{
    QString out;
    appendEscaped(out, text);
    return out;
}

QString DecodeCellLineBreaks(QStringView text, bool multiline)
{
    QString out = text.contains(QChar(BS)) ? unescaped(text) : text.toString();
    if (!multiline) {
        const qsizetype cr = out.indexOf(QChar(CR));
        if (cr >= 0)
            out.truncate(cr);
    }
    return out;
}

bool EscapeRoundTrips(QStringView text)
{
    bool cr = false, lf = false, nul = false, tab = false, bs = false, one = false;
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case CR:
            cr = true;
            break;
        case LF:
            lf = true;
            break;
        case NUL:
            nul = true;
            break;
        case TAB:
            tab = true;
            break;
        case BS:
            bs = true;
            break;
        case ONE:
            one = true;
            break;
        default:
            break;
        }
    }
    if (!cr)
        return !lf && !nul && !bs;
    return lf && !tab && !bs && !one;
}

QString GetNextToken(QString &line, QChar delimiter)
{
    const qsizetype at = line.indexOf(delimiter);
    if (at < 0)
        return QString();
    QString token = line.left(at);
    line.remove(0, at + 1);
    return token;
}

int ReadNumber(QStringView field)
{
    qsizetype i = 0;
    const qsizetype n = field.size();
    while (i < n && (field[i] == u' ' || field[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (field[i] == u'+' || field[i] == u'-')) {
        negative = field[i] == u'-';
        ++i;
    }
    const qsizetype digitsFrom = i;
    // A whole number: decimal digits, or "$" / "0x" and hexadecimal digits, to the end.
    {
        int base = 10;
        qsizetype j = i;
        if (j < n && field[j] == u'$') {
            base = 16;
            ++j;
        } else if (j + 1 < n && field[j] == u'0' && (field[j + 1] == u'x' || field[j + 1] == u'X')) {
            base = 16;
            j += 2;
        }
        qint64 value = 0;
        bool whole = j < n;
        for (; j < n && whole; ++j) {
            const int d = hexDigit(field[j]);
            if (d < 0 || d >= base) {
                whole = false;
                break;
            }
            value = value * base + d;
            if (value > 0xFFFFFFFFLL)
                whole = false;
        }
        if (whole) {
            if (base == 16 && value > INT_MAX)
                value = static_cast<qint32>(static_cast<quint32>(value)); // "$FFFFFFFF" is -1
            if (negative)
                value = -value;
            if (value >= INT_MIN && value <= INT_MAX)
                return static_cast<int>(value);
        }
    }
    // Otherwise the leading digits, without the sign.
    qint64 value = 0;
    for (i = digitsFrom; i < n && field[i] >= u'0' && field[i] <= u'9'; ++i) {
        value = value * 10 + (field[i].unicode() - u'0');
        if (value > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(value);
}

Result SaveToFile(const StringGrid &grid, const QString &path, bool unicode, const SaveSteps &steps)
{
    if (isBusy())
        return Result::failure(busyMessage());
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return Result::failure(QStringLiteral("%1 is not a regular file.").arg(path));
    if (const FileResult writable = fileops::targetWritable(path); !writable)
        return Result::failure(writable.error);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Result::failure(file.errorString());

    const int columns = grid.colCount() + (grid.saveHiddenCells() ? grid.hiddenColCount() : 0);
    const int rows = grid.rowCount();
    Writer out(file, unicode);
    appendNumber(out.line(), columns);
    out.line().append(u',');
    appendNumber(out.line(), rows);
    out.endLine();
    for (int c = 0; c < columns; ++c) {
        out.line().append(u"cw ");
        appendNumber(out.line(), c);
        out.line().append(u',');
        appendNumber(out.line(), grid.colWidth(c));
        out.endLine();
    }
    if (steps.head)
        steps.head();
    for (int r = 0; r < rows && out.ok(); ++r) {
        if (steps.between && r > 0 && r % SaveRowsPerLook == 0)
            steps.between();
        for (int c = 0; c < columns; ++c) {
            const QStringView text = grid.cellView(c, r);
            if (text.isEmpty())
                continue;
            QString &line = out.line();
            appendNumber(line, c);
            line.append(u',');
            appendNumber(line, r);
            line.append(u',');
            // A long text is written a piece at a time, the events let through between the pieces.
            if (EscapeRoundTrips(text)) {
                const bool escape = text.contains(QChar(CR));
                writeInPieces(out, text, steps.between,
                              [escape](QString &to, QStringView piece) { appendEscapedPiece(to, piece, escape); });
                out.endLine();
            } else {
                // The approximate text holds a CR wherever the text has a line break.
                const bool escape = text.contains(QChar(CR)) || text.contains(QChar(LF));
                writeInPieces(out, text, steps.between, [escape](QString &to, QStringView piece) {
                    appendEscapedPiece(to, approximateText(piece), escape);
                });
                out.endLine();
                out.line().append(kExactPrefix);
                writeInPieces(out, text, steps.between, appendExact);
                out.endLine();
            }
        }
    }
    out.flush();
    if (!out.ok()) {
        file.cancelWriting();
        return Result::failure(out.error());
    }
    // The file is put to disk and in place on a thread of its own while between() goes on (a file of
    // gigabytes takes a while to reach the disk).
    // Without a thread for it (no memory for its stack), here.
    bool committed = false;
    std::future<bool> commit;
    if (steps.between) {
        try {
            CheckThreadStart();
            commit = std::async(std::launch::async, [&file] { return file.commit(); });
        } catch (const std::system_error &) {
        }
    }
    if (commit.valid()) {
        while (commit.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready)
            steps.between();
        committed = commit.get();
    } else {
        committed = file.commit();
    }
    if (!committed)
        return Result::failure(file.errorString());
    return {};
}

Result LoadFromFile(StringGrid &grid, const QString &path, LoadReport *report, const LoadProgress &progress)
{
    if (isBusy())
        return Result::failure(busyMessage());
    BusyScope busy;

    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return Result::failure(QStringLiteral("%1 is not a regular file.").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result::failure(file.errorString());
    // The grid holds at least as many bytes as the file: a file larger than the machine's memory is
    // no grid file of ours, and refusing it beats ending the program.
    const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0 && file.size() / pageSize > pages)
        return Result::failure(QStringLiteral("%1 is too large to read.").arg(path));

    // The file is read a block at a time; only its first block is looked at before the grid changes.
    BlockReader reader(file);
    if (!reader.next())
        return Result::failure(file.errorString());
    const TextCodec::Bom bom = TextCodec::detectBom(reader.block());
    TextCodec::Encoding encoding = bom.encoding;
    if (!bom.found) {
        bool readFailed = false;
        encoding = fileIsUtf8(file, reader.block().size(), &readFailed) ? TextCodec::Encoding::Utf8
                                                                        : TextCodec::Encoding::Windows1252;
        if (readFailed)
            return Result::failure(file.errorString());
    }

    qint64 bytesRead = reader.block().size();
    Loader loader(grid, progress, bytesRead, file.size());
    LineSplitter splitter;
    bool headerChecked = false;
    bool partialCharacter = false;
    bool lastLineCut = false;
    Result refused;
    const auto onLine = [&](QStringView line) {
        if (report && splitter.openLine()
            && (!headerChecked || splitter.endedByNul() || partialCharacter || !wholeLastCellLine(line))) {
            lastLineCut = true;
            return false; // cut within: not read
        }
        if (!headerChecked) {
            headerChecked = true;
            refused = checkHeader(line, file.size());
            if (!refused)
                return false;
            grid.beginUpdate();
        }
        return loader.line(line);
    };

    bool readFailed = false;
    QByteArrayView body = QByteArrayView(reader.block()).sliced(bom.length);
    // The characters the bytes not read yet decode to at most (and a character begun before them).
    const bool twoByteUnits = encoding == TextCodec::Encoding::Utf16LE || encoding == TextCodec::Encoding::Utf16BE;
    const auto restBound = [&] {
        const qint64 rest = std::max<qint64>(file.size() - bytesRead, 0);
        return qsizetype(twoByteUnits ? rest / 2 + 2 : rest + 4);
    };
    if (encoding == TextCodec::Encoding::Utf16LE && QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        // The file's text is in our own form: each block is read in place (an odd byte at the end of a
        // block waits for the next one).
        QByteArray odd;
        bool going = true;
        while (going && !body.isEmpty()) {
            splitter.setRestBound(restBound());
            QByteArrayView bytes = body;
            if (!odd.isEmpty()) {
                odd += body.first(1);
                const char16_t unit = char16_t(quint8(odd[0]) | quint8(odd[1]) << 8);
                odd.clear();
                going = splitter.feed(QStringView(&unit, 1), false, onLine);
                bytes = body.sliced(1);
            }
            const qsizetype units = bytes.size() / 2;
            if (going)
                going = splitter.feed(QStringView(reinterpret_cast<const char16_t *>(bytes.data()), units), false,
                                      onLine);
            if (bytes.size() % 2)
                odd = bytes.last(1).toByteArray();
            // Events go through inside a long line too.
            going = going && loader.tick();
            if (going && !(readFailed = !reader.next())) {
                body = reader.block();
                bytesRead += body.size();
            } else {
                body = {};
            }
        }
        partialCharacter = !odd.isEmpty(); // an odd last byte is no character
        if (going && !readFailed)
            splitter.feed(QStringView(), true, onLine);
    } else {
        TextCodec::StreamDecoder decoder(encoding);
        QString block;
        bool going = true;
        while (going && !body.isEmpty()) {
            splitter.setRestBound(restBound());
            block.resize(0);
            decoder.decode(body, block);
            going = splitter.feed(block, false, onLine) && loader.tick();
            if (going && !(readFailed = !reader.next())) {
                body = reader.block();
                bytesRead += body.size();
            } else {
                body = {};
            }
        }
        if (going && !readFailed) {
            block.resize(0);
            decoder.finish(block);
            partialCharacter = !block.isEmpty(); // what is left of a character the end cut off
            splitter.feed(block, true, onLine);
        }
    }
    if (!refused)
        return refused;
    if (report) {
        *report = loader.report();
        report->cut = lastLineCut || partialCharacter;
    }
    if (!headerChecked && !readFailed) { // an empty file: nothing changes
        grid.reportCellsChanged(QRect(QPoint(0, 0), QPoint(grid.colCount(), grid.rowCount())));
        return {};
    }
    if (!loader.error().isEmpty()) {
        if (headerChecked && loader.grid())
            grid.endUpdate();
        return Result::failure(loader.error());
    }
    if (readFailed) {
        const QString error = file.errorString();
        if (headerChecked)
            grid.endUpdate();
        return Result::failure(error);
    }
    loader.finish();
    grid.endUpdate();
    grid.reportCellsChanged(QRect(QPoint(0, 0), QPoint(grid.colCount(), grid.rowCount())));
    return {};
}

} // namespace GridTextFile
