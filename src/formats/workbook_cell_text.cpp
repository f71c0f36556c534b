#include "formats/workbook_cell_text.h"

#include "formats/spreadsheet_file.h"

namespace {

// The length of an escape, "_xHHHH_".
constexpr qsizetype EscapeLength = 7;

bool isHex(char16_t u)
{
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f');
}

int hexValue(char16_t u)
{
    return u <= u'9' ? u - u'0' : (u | 0x20) - u'a' + 10;
}

// Whether the code unit at i of the n of p is a character XML does not allow that is escaped here:
// U+0000, a carriage return (which an XML reader would turn into a line feed), a surrogate that is
// not half of a pair, U+FFFE and U+FFFF.
bool escapedHere(const char16_t *p, qsizetype n, qsizetype i)
{
    const char16_t u = p[i];
    if (u == 0 || u == u'\r' || u >= 0xFFFE)
        return true;
    if (u < 0xD800 || u > 0xDFFF)
        return false;
    if (u <= 0xDBFF)
        return i + 1 >= n || p[i + 1] < 0xDC00 || p[i + 1] > 0xDFFF;
    return i == 0 || p[i - 1] < 0xD800 || p[i - 1] > 0xDBFF;
}

// Whether the code unit at i goes into the XML as an escape, made here or by the library.
bool writtenAsEscape(const char16_t *p, qsizetype n, qsizetype i)
{
    const char16_t u = p[i];
    return (u > 0 && u < 0x20 && u != u'\t' && u != u'\n') || escapedHere(p, n, i);
}

// Whether the underscore at i begins what a reader takes for an escape: "_x", four hex digits and
// an underscore, or the escape of the character after them.
bool beginsEscapeText(const char16_t *p, qsizetype n, qsizetype i)
{
    if (p[i] != u'_' || i + EscapeLength - 1 >= n || p[i + 1] != u'x')
        return false;
    for (qsizetype k = i + 2; k < i + 6; ++k)
        if (!isHex(p[k]))
            return false;
    return p[i + 6] == u'_' || writtenAsEscape(p, n, i + 6);
}

// Whether the code unit at i needs the slow way: an escape of its own or of its underscore.
bool needsEscape(const char16_t *p, qsizetype n, qsizetype i)
{
    return escapedHere(p, n, i) || beginsEscapeText(p, n, i);
}

void appendEscape(QByteArray &out, char16_t unit)
{
    static const char digits[] = "0123456789ABCDEF";
    const char escape[EscapeLength] = {
        '_', 'x', digits[(unit >> 12) & 15], digits[(unit >> 8) & 15], digits[(unit >> 4) & 15], digits[unit & 15],
        '_'};
    out.append(escape, EscapeLength);
}

void appendUtf8(QByteArray &out, char32_t c)
{
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)));
        out.append(char(0x80 | ((c >> 12) & 0x3F)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

} // namespace

bool WorkbookCellUtf8(QStringView text, QByteArray &utf8)
{
    bool cut = false;
    qsizetype n = text.size();
    if (n > SpreadsheetMaxCellText) {
        n = SpreadsheetMaxCellText;
        if (text[n - 1].isHighSurrogate())
            --n;
        cut = true;
    }
    const char16_t *p = text.utf16();
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t u = p[i];
        if (u >= 0x20 && u < 0xD800 && u != u'_')
            continue;
        if (needsEscape(p, n, i))
            break;
        if (u >= 0xD800 && u <= 0xDBFF)
            ++i; // a pair, whose low half follows
    }
    if (i >= n) {
        utf8 = text.first(n).toUtf8();
        return cut;
    }
    // The library counts characters (code points) of what it is handed.
    utf8.clear();
    utf8.reserve(n * 3);
    qsizetype counted = 0;
    for (qsizetype j = 0; j < n;) {
        const bool escape = needsEscape(p, n, j);
        const bool pair = !escape && p[j] >= 0xD800 && p[j] <= 0xDBFF;
        const qsizetype chars = escape ? EscapeLength : 1;
        if (counted + chars > SpreadsheetMaxCellText)
            return true;
        if (escape)
            appendEscape(utf8, p[j]); // an underscore becomes "_x005F_"
        else if (pair)
            appendUtf8(utf8, QChar::surrogateToUcs4(p[j], p[j + 1]));
        else
            appendUtf8(utf8, p[j]);
        counted += chars;
        j += pair ? 2 : 1;
    }
    return cut;
}

void DecodeWorkbookEscapes(QString &text, qsizetype from)
{
    qsizetype at = text.indexOf(QStringView(u"_x"), from);
    if (at < 0)
        return;
    const qsizetype n = text.size();
    QChar *d = text.data();
    qsizetype w = at;
    for (qsizetype r = at; r < n;) {
        if (d[r] == u'_' && r + EscapeLength - 1 < n && d[r + 1] == u'x' && d[r + 6] == u'_'
            && isHex(d[r + 2].unicode()) && isHex(d[r + 3].unicode()) && isHex(d[r + 4].unicode())
            && isHex(d[r + 5].unicode())) {
            d[w++] = QChar(char16_t(hexValue(d[r + 2].unicode()) << 12 | hexValue(d[r + 3].unicode()) << 8
                                    | hexValue(d[r + 4].unicode()) << 4 | hexValue(d[r + 5].unicode())));
            r += EscapeLength;
        } else {
            d[w++] = d[r++];
        }
    }
    text.truncate(w);
}
