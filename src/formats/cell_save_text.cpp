#include "formats/cell_save_text.h"

#include "platform/string_grid.h"
#include "platform/textcodec.h"

#include <algorithm>
#include <vector>

CellTextClass ClassifyCellText(QStringView text)
{
    if (text.startsWith(QLatin1Char('=')) || text.startsWith(QLatin1String("|\\")))
        return CellTextClass::Formula;
    if (text.startsWith(QLatin1String("{\\")))
        return CellTextClass::RichText;
    for (qsizetype i = text.indexOf(QLatin1Char('<')); i >= 0 && i + 1 < text.size();
         i = text.indexOf(QLatin1Char('<'), i + 1)) {
        switch (text.at(i + 1).toUpper().unicode()) {
        case '/':
        case 'P':
        case 'I':
        case 'B':
        case 'C':
            return CellTextClass::Html;
        default:
            break;
        }
    }
    return CellTextClass::Plain;
}

QString SaveTextOf(const QString &text, const CellSaveOptions &options)
{
    switch (ClassifyCellText(text)) {
    case CellTextClass::Plain:
    case CellTextClass::Formula:
        return text;
    case CellTextClass::Html:
        return options.saveWithHtml ? text : StripHtmlTags(text);
    case CellTextClass::RichText:
        if (!options.saveWithRtf)
            return RichTextToPlain(text);
        {
            QString kept = text;
            kept.remove(QLatin1Char('\r'));
            kept.remove(QLatin1Char('\n'));
            return kept;
        }
    }
    return text;
}

QString CellSaveText(const StringGrid &grid, int col, int row, const CellSaveOptions &options)
{
    if (options.mergedBase) {
        const QPoint base = options.mergedBase(col, row);
        col = base.x();
        row = base.y();
    }
    return SaveTextOf(grid.cell(col, row), options);
}

QStringView CellSaveTextView(const StringGrid &grid, int col, int row, QStringView stored, QString &scratch,
                             const CellSaveOptions &options)
{
    if (!options.mergedBase) {
        // Only rich text, and HTML when it is not kept, is changed on saving.
        const bool richText = stored.size() >= 2 && stored.at(0) == QLatin1Char('{')
                              && stored.at(1) == QLatin1Char('\\');
        if (!richText && (options.saveWithHtml || !stored.contains(QLatin1Char('<'))))
            return stored;
    }
    scratch = CellSaveText(grid, col, row, options);
    return scratch;
}

QStringView CellSaveTextView(const StringGrid &grid, int col, int row, QString &scratch, const CellSaveOptions &options)
{
    return CellSaveTextView(grid, col, row, options.mergedBase ? QStringView() : grid.cellView(col, row), scratch,
                            options);
}

QVector<int> SavedColumns(const StringGrid &grid)
{
    QVector<int> columns;
    if (grid.saveHiddenCells()) {
        const int total = grid.totalColCount();
        columns.reserve(total);
        for (int c = 0; c < total; ++c)
            columns << c;
        return columns;
    }
    const int shown = grid.colCount();
    columns.reserve(shown);
    for (int p = 0; p < shown; ++p)
        columns << grid.columnAtPosition(p);
    return columns;
}

// ---------------------------------------------------------------------------------------------

namespace {

bool isSkippedDestination(QStringView word)
{
    static const char *const names[] = {"fonttbl",  "colortbl", "stylesheet", "info",      "pict",
                                        "header",   "footer",   "headerl",    "headerr",   "footerl",
                                        "footerr",  "object",   "themedata",  "datastore", "listtable",
                                        "listoverridetable", "rsidtbl", "generator", "xmlnstbl"};
    for (const char *n : names)
        if (word == QLatin1String(n))
            return true;
    return false;
}

} // namespace

QString RichTextToPlain(QStringView rtf)
{
    struct Group {
        bool skip = false;
        int uc = 1; // characters that follow a \uN in its place
    };
    std::vector<Group> stack{Group{}};
    QString out;
    int skipAfterUnicode = 0;
    const qsizetype n = rtf.size();
    qsizetype i = 0;
    // A group that begins with "\*" or a known destination word is left out whole.
    auto put = [&](QChar ch) {
        if (skipAfterUnicode > 0) {
            --skipAfterUnicode;
            return;
        }
        if (!stack.back().skip)
            out.append(ch);
    };
    bool groupStart = false;
    while (i < n) {
        const QChar ch = rtf.at(i);
        if (ch == QLatin1Char('{')) {
            stack.push_back(stack.back());
            if (stack.size() > 256)
                stack.pop_back(); // nesting this deep is no document; the text stays flat
            groupStart = true;
            skipAfterUnicode = 0;
            ++i;
            continue;
        }
        if (ch == QLatin1Char('}')) {
            if (stack.size() > 1)
                stack.pop_back();
            groupStart = false;
            skipAfterUnicode = 0;
            ++i;
            continue;
        }
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            ++i;
            continue;
        }
        if (ch != QLatin1Char('\\')) {
            groupStart = false;
            put(ch);
            ++i;
            continue;
        }
        // A control sequence.
        ++i;
        if (i >= n)
            break;
        const QChar c = rtf.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            put(c);
            ++i;
            groupStart = false;
            continue;
        }
        if (c == QLatin1Char('*')) {
            if (groupStart)
                stack.back().skip = true;
            ++i;
            continue;
        }
        if (c == QLatin1Char('\'')) {
            bool ok = false;
            const uint byte = i + 2 < n ? rtf.mid(i + 1, 2).toUInt(&ok, 16) : 0;
            i += ok ? 3 : 1;
            if (ok)
                put(QChar(TextCodec::windows1252ToUnicode(static_cast<unsigned char>(byte))));
            groupStart = false;
            continue;
        }
        if (c == QLatin1Char('~')) {
            put(QChar(0xA0));
            ++i;
            continue;
        }
        if (!c.isLetter()) {
            ++i; // other control symbols (\-, \_, \:) carry no text
            continue;
        }
        const qsizetype wordStart = i;
        while (i < n && rtf.at(i).isLetter() && rtf.at(i).unicode() < 128)
            ++i;
        const QStringView word = rtf.mid(wordStart, i - wordStart);
        bool hasParam = false;
        int param = 0;
        {
            const qsizetype numStart = i;
            if (i < n && rtf.at(i) == QLatin1Char('-'))
                ++i;
            while (i < n && rtf.at(i).isDigit() && i - numStart < 10)
                ++i;
            if (i > numStart) {
                bool ok = false;
                param = rtf.mid(numStart, i - numStart).toInt(&ok);
                hasParam = ok;
            }
        }
        if (i < n && rtf.at(i) == QLatin1Char(' '))
            ++i; // the delimiter of the control word
        const bool atGroupStart = groupStart;
        groupStart = false;
        if (atGroupStart && isSkippedDestination(word)) {
            stack.back().skip = true;
        } else if (word == QLatin1String("par") || word == QLatin1String("line")) {
            put(QLatin1Char('\r'));
            put(QLatin1Char('\n'));
        } else if (word == QLatin1String("tab")) {
            put(QLatin1Char('\t'));
        } else if (word == QLatin1String("uc") && hasParam) {
            stack.back().uc = std::max(0, param);
        } else if (word == QLatin1String("u") && hasParam) {
            const char16_t unit = static_cast<char16_t>(param < 0 ? param + 65536 : param);
            skipAfterUnicode = 0;
            put(QChar(unit));
            skipAfterUnicode = stack.back().uc;
        }
    }
    // A final paragraph mark ends the document, not a line of it.
    if (out.endsWith(QLatin1String("\r\n")))
        out.chop(2);
    return out;
}

QString StripHtmlTags(QStringView html)
{
    QString out;
    out.reserve(html.size());
    qsizetype i = 0;
    while (i < html.size()) {
        const QChar ch = html.at(i);
        if (ch == QLatin1Char('<')) {
            const qsizetype close = html.indexOf(QLatin1Char('>'), i + 1);
            if (close < 0) {
                out.append(html.mid(i));
                break;
            }
            const QStringView tag = html.mid(i + 1, close - i - 1).trimmed();
            if (tag.compare(QLatin1String("br"), Qt::CaseInsensitive) == 0
                || tag.compare(QLatin1String("br/"), Qt::CaseInsensitive) == 0
                || tag.compare(QLatin1String("br /"), Qt::CaseInsensitive) == 0)
                out.append(QLatin1String("\r\n"));
            i = close + 1;
            continue;
        }
        if (ch == QLatin1Char('&')) {
            static const struct {
                const char *entity;
                char ch;
            } entities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&nbsp;", ' '}};
            bool done = false;
            for (const auto &e : entities) {
                const QLatin1String name(e.entity);
                if (html.mid(i).startsWith(name, Qt::CaseInsensitive)) {
                    out.append(QLatin1Char(e.ch));
                    i += name.size();
                    done = true;
                    break;
                }
            }
            if (done)
                continue;
        }
        out.append(ch);
        ++i;
    }
    return out;
}
