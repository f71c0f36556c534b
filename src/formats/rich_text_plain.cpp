#include "formats/rich_text_plain.h"

#include "platform/textcodec.h"

#include <algorithm>
#include <vector>

namespace {

// Destinations whose text is not part of the document's text.
bool isSkippedDestination(QStringView word)
{
    static const char *const names[] = {
        "fonttbl",      "colortbl",          "stylesheet", "info",      "pict",     "object",    "header",
        "headerl",      "headerr",           "headerf",    "footer",    "footerl",  "footerr",   "footerf",
        "listtable",    "listoverridetable", "rsidtbl",    "generator", "xmlnstbl", "themedata", "colorschememapping",
        "latentstyles", "datastore",         "filetbl",    "revtbl",    "fldinst",  "footnote",  "annotation",
        "bkmkstart",    "bkmkend",           "nonshppict", "shppict",   "template",
    };
    for (const char *n : names)
        if (word == QLatin1String(n))
            return true;
    return false;
}

// The character a control word stands for, or a null character.
QChar namedCharacter(QStringView word)
{
    static const struct {
        const char *word;
        char16_t ch;
    } named[] = {
        {"lquote", u'\u2018'},    {"rquote", u'\u2019'},  {"ldblquote", u'\u201C'},
        {"rdblquote", u'\u201D'}, {"emdash", u'\u2014'},  {"endash", u'\u2013'},
        {"bullet", u'\u2022'},    {"emspace", u'\u2003'}, {"enspace", u'\u2002'},
    };
    for (const auto &n : named)
        if (word == QLatin1String(n.word))
            return QChar(n.ch);
    return QChar();
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

} // namespace

QString RichTextToPlain(QStringView rtf, QStringView lineBreak)
{
    struct Group {
        bool skip = false;
        int uc = 1; // characters that follow a \uN in its place
    };
    std::vector<Group> stack {Group {}};
    QString out;
    int skipAfterUnicode = 0;
    // One character of text, or one line break: the unit a \uN's stand-in characters are counted in.
    auto put = [&](QStringView text) {
        if (skipAfterUnicode > 0) {
            --skipAfterUnicode;
            return;
        }
        if (!stack.back().skip)
            out.append(text);
    };
    auto putChar = [&](QChar ch) { put(QStringView(&ch, 1)); };
    const qsizetype n = rtf.size();
    qsizetype i = 0;
    // A group that begins with "\*" or with a destination word is left out whole.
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
            putChar(ch);
            ++i;
            continue;
        }
        // A control sequence.
        ++i;
        if (i >= n)
            break;
        const QChar c = rtf.at(i);
        if (c == QLatin1Char('*')) {
            if (groupStart)
                stack.back().skip = true;
            ++i;
            continue;
        }
        const bool atGroupStart = groupStart;
        groupStart = false;
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            putChar(c);
            ++i;
            continue;
        }
        if (c == QLatin1Char('\'')) {
            if (i + 2 >= n)
                break; // cut off by the end of the document
            bool ok = false;
            const uint byte = rtf.mid(i + 1, 2).toUInt(&ok, 16);
            i += ok ? 3 : 1; // without two hex digits, what follows is text
            if (ok)
                putChar(QChar(TextCodec::windows1252ToUnicode(static_cast<unsigned char>(byte))));
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            put(lineBreak); // a backslash before a line end is a paragraph mark
            ++i;
            continue;
        }
        if (c == QLatin1Char('~') || c == QLatin1Char('_')) {
            putChar(QChar(c == QLatin1Char('~') ? u'\u00A0' : u'\u2011'));
            ++i;
            continue;
        }
        if (!isAsciiLetter(c)) {
            ++i; // other control symbols (\-, \:, \|) carry no text
            continue;
        }
        const qsizetype wordStart = i;
        while (i < n && isAsciiLetter(rtf.at(i)))
            ++i;
        const QStringView word = rtf.mid(wordStart, i - wordStart);
        bool hasParam = false;
        int param = 0;
        {
            const qsizetype numStart = i;
            if (i < n && rtf.at(i) == QLatin1Char('-'))
                ++i;
            while (i < n && rtf.at(i) >= QLatin1Char('0') && rtf.at(i) <= QLatin1Char('9') && i - numStart < 10)
                ++i;
            if (i > numStart) {
                bool ok = false;
                param = rtf.mid(numStart, i - numStart).toInt(&ok);
                hasParam = ok;
            }
        }
        if (i < n && rtf.at(i) == QLatin1Char(' '))
            ++i; // the delimiter of the control word
        if (atGroupStart && isSkippedDestination(word)) {
            stack.back().skip = true;
        } else if (word == QLatin1String("par") || word == QLatin1String("line") || word == QLatin1String("sect")
                   || word == QLatin1String("page")) {
            put(lineBreak);
        } else if (word == QLatin1String("tab")) {
            putChar(QLatin1Char('\t'));
        } else if (word == QLatin1String("uc") && hasParam) {
            stack.back().uc = std::max(0, param);
        } else if (word == QLatin1String("u") && hasParam) {
            const char16_t unit = static_cast<char16_t>(param < 0 ? param + 65536 : param);
            skipAfterUnicode = 0;
            putChar(QChar(unit));
            skipAfterUnicode = stack.back().uc;
        } else if (const QChar named = namedCharacter(word); !named.isNull()) {
            putChar(named);
        }
    }
    // A final paragraph mark ends the document, not a line of it.
    if (!lineBreak.isEmpty() && out.endsWith(lineBreak))
        out.chop(lineBreak.size());
    return out;
}
