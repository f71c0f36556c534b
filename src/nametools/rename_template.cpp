/*
 * Turns a template with % placeholders into new file names, and holds the helpers for letter case,
 * extensions, folder names and the template list. The RenameTemplate constructor cuts the template
 * once into pieces; appendTo then walks them for each row, and sizeFor counts the same characters
 * without building the text. A counter's value is worked out from the row's index alone, not from
 * the row before, so the plan keeps no running state. ExpandRenameTemplate does the whole path for
 * a single row, taking the index from the counters it is given.
 */
#include "nametools/rename_template.h"

#include <algorithm>
#include <array>

namespace {

struct Keyword {
    QLatin1StringView text;
    int tagColumn; // >= 0: the sgTmp column; below: special
};

// Below zero, so that they cannot meet a tag column, which counts from 0; the constructor's switch
// takes whatever is not one of these three as a column.
constexpr int KwFileName = -1;
constexpr int KwFileDir = -2;
constexpr int KwCounter = -3;

// Tried in this order; the first whose text starts the rest of the template wins.
const std::array<Keyword, 19> &keywords()
{
    // No text here is the beginning of another, so the order decides nothing at present. A new
    // keyword that begins with an existing one must stand before it, or the shorter one would
    // match first. Letter case counts: %artist is not a placeholder.
    static const std::array<Keyword, 19> list {{
        {QLatin1StringView("FILENAME"), KwFileName},
        {QLatin1StringView("FILEDIR"), KwFileDir},
        {QLatin1StringView("ARTIST"), 0},
        {QLatin1StringView("TITLE"), 1},
        {QLatin1StringView("ALBUM"), 2},
        {QLatin1StringView("YEAR"), 3},
        {QLatin1StringView("TRACK"), 4},
        {QLatin1StringView("GENRE"), 5},
        {QLatin1StringView("COMMENT"), 6},
        {QLatin1StringView("COMPOSER"), 7},
        {QLatin1StringView("ORIGINAL"), 8},
        {QLatin1StringView("COPYRIGHT"), 9},
        {QLatin1StringView("URL"), 10},
        {QLatin1StringView("ENCODED"), 11},
        {QLatin1StringView("DURATION"), 12},
        {QLatin1StringView("SIZE"), 13},
        {QLatin1StringView("BITRATE"), 14},
        {QLatin1StringView("FREQ"), 15},
        {QLatin1StringView("#["), KwCounter},
    }};
    return list;
}

// The numbers stay 0 where the token leaves them out or they cannot be read.
struct CounterToken {
    qint64 start = 0, step = 0, zeros = 0;
    qsizetype length = 0; // characters after the "%", "#[" and the closing character included
};

// Reads a counter token at tpl[from] ("#[" ...).
CounterToken readCounterToken(const QString &tpl, qsizetype from)
{
    // For "#[5,2,1]" the commas store start 5 and step 2, the bracket stores zeros 1, and length
    // ends at 8, which lets the constructor skip the token whole.
    CounterToken t;
    t.length = 2;
    QString buffer;
    int field = 0;
    for (qsizetype i = from + 2; i < tpl.size(); ++i) {
        const QChar c = tpl.at(i);
        ++t.length;
        qint64 value = 0;
        if (c == u',') {
            if (ParseCounterField(buffer, value)) {
                if (field == 0)
                    t.start = value;
                else if (field == 1)
                    t.step = value;
                else if (field == 2)
                    t.zeros = value;
                else
                    return t; // a fourth number ends the token at its comma
            }
            // A field that could not be read still counts, so the later ones keep their places:
            // "#[,2,1]" has start 0, step 2 and zeros 1.
            ++field;
            buffer.clear();
        } else if (c == u']') {
            if (ParseCounterField(buffer, value))
                t.zeros = value;
            return t;
        } else {
            buffer += c;
        }
    }
    return t; // no closing "]": the token runs to the end
}

QString caseMapped(const QString &text, bool upper)
{
    // Code point by code point, so that a text keeps its length.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const char32_t cp = QChar::surrogateToUcs4(c, text.at(i + 1));
            const char32_t m = upper ? QChar::toUpper(cp) : QChar::toLower(cp);
            // The mapped character is taken only if it needs two units as well; otherwise the
            // original pair stays, since one unit in place of two would change the length.
            if (QChar::requiresSurrogates(m)) {
                out += QChar(QChar::highSurrogate(m));
                out += QChar(QChar::lowSurrogate(m));
            } else {
                out += QChar(c);
                out += text.at(i + 1);
            }
            ++i;
            continue;
        }
        // Maps one unit to one unit, so a letter whose capital form is several letters, such as ß,
        // stays as it is.
        out += upper ? c.toUpper() : c.toLower();
    }
    return out;
}

QString upper(const QString &t)
{
    return caseMapped(t, true);
}
QString lower(const QString &t)
{
    return caseMapped(t, false);
}

// Characters after which CapitalizeEveryWord starts a new word. The apostrophe and the underscore
// are not among them, so "don't" becomes "Don't".
bool isWordSeparator(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u',':
    case u'.':
    case u'-':
    case u'[':
    case u']':
    case u'(':
    case u')':
        return true;
    default:
        return false;
    }
}

// ext comes with its dot, so the first letter is at index 1: EveryWord and FirstWord both turn
// ".MP3" into ".Mp3". An empty extension stays empty in every mode.
QString extensionInCase(const QString &ext, NameCase mode)
{
    switch (mode) {
    case NameCase::Lower:
        return lower(ext);
    case NameCase::Upper:
        return upper(ext);
    case NameCase::EveryWord: {
        if (ext.size() < 3)
            return upper(ext);
        QString out = ext.left(1) + upper(ext.mid(1, 1));
        // A letter after a space inside the extension is raised too: ".a b" becomes ".A B".
        for (qsizetype i = 2; i < ext.size(); ++i) {
            const QString c = ext.mid(i, 1);
            out += ext.at(i - 1) == u' ' ? upper(c) : lower(c);
        }
        return out;
    }
    case NameCase::FirstWord: {
        QString out = lower(ext);
        if (out.size() > 1)
            out = out.left(1) + upper(out.mid(1, 1)) + out.mid(2);
        return out;
    }
    }
    return ext;
}

} // namespace

// Takes an optional sign and the digits 0 to 9, nothing else. value is written only on success, so
// a caller's number survives a field that is refused.
bool ParseCounterField(const QString &text, qint64 &value)
{
    if (text.isEmpty())
        return false;
    qsizetype i = 0;
    if (text.at(0) == u'+' || text.at(0) == u'-')
        i = 1;
    if (i == text.size())
        return false;
    // Checked by hand before the conversion, so that a field with a space in it, such as " 5", is
    // refused.
    for (qsizetype j = i; j < text.size(); ++j)
        if (text.at(j) < u'0' || text.at(j) > u'9')
            return false;
    bool ok = false;
    const qint64 parsed = text.toLongLong(&ok, 10);
    // ok is false when the digits overflow 64 bits; the limit then narrows what is left to the
    // counter range.
    if (!ok || parsed > CounterLimit || parsed < -CounterLimit)
        return false;
    value = parsed;
    return true;
}

namespace {

// a + b × n kept within the counter range; no intermediate value leaves 64 bits.
qint64 clampedCounter(qint64 a, qint64 b, qint64 n)
{
    // The product of two 64-bit numbers fits in 128 bits with room for the sum. A run that goes
    // past the limit repeats the limit value for its remaining rows.
    const __int128 v = static_cast<__int128>(a) + static_cast<__int128>(b) * n;
    return static_cast<qint64>(std::clamp<__int128>(v, -CounterLimit, CounterLimit));
}

} // namespace

namespace {

// The characters of the decimal text of value with its sign, padded to width.
int counterSize(qint64 value, int width)
{
    // Starts with the first digit and the sign, if there is one: -12 counts 2, then 1 more for its
    // second digit, which gives 3. Must agree with what appendCounter writes.
    int count = value < 0 ? 2 : 1;
    for (quint64 rest = value < 0 ? quint64(-value) : quint64(value); rest >= 10; rest /= 10)
        ++count;
    return std::max(count, width);
}

// The decimal text of value, its sign in front of the zeros that pad it to width characters.
void appendCounter(QString &out, qint64 value, int width)
{
    // A 64-bit value has at most 20 digits, so 24 places are enough. The digits are stored last
    // one first and written out from the back.
    char16_t digits[24];
    int count = 0;
    quint64 rest = value < 0 ? quint64(-value) : quint64(value);
    // Runs at least once, so that 0 gives one digit.
    do {
        digits[count++] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    const int sign = value < 0 ? 1 : 0;
    if (sign)
        out.append(u'-');
    // The sign takes one place of the width: -7 at width 3 gets a single zero and reads "-07".
    for (int k = sign + count; k < width; ++k)
        out.append(u'0');
    while (count > 0)
        out.append(QChar(digits[--count]));
}

} // namespace

RenameTemplate::RenameTemplate(const QString &tpl, qint64 rows) : m_tpl(tpl)
{
    // textFrom marks where the text not yet stored as a piece begins. "%ARTIST - %TITLE" gives tag
    // column 0, the text of length 3 from position 7, and tag column 1.
    qsizetype i = 0, textFrom = 0;
    while (i < tpl.size()) {
        if (tpl.at(i) != u'%') {
            ++i;
            continue;
        }
        const QStringView rest = QStringView(tpl).mid(i + 1);
        const Keyword *match = nullptr;
        for (const Keyword &k : keywords())
            if (rest.startsWith(k.text)) {
                match = &k;
                break;
            }
        // textFrom stays where it is, so the % joins the next text piece: "%%ARTIST" gives the
        // text "%" and then the artist.
        if (!match) { // an unknown placeholder stays as written
            ++i;
            continue;
        }
        if (i > textFrom)
            m_pieces.push_back({Kind::Text, textFrom, i - textFrom});
        Piece piece;
        qsizetype consumed = match->text.size();
        switch (match->tagColumn) {
        case KwFileName:
            piece.kind = Kind::FileName;
            break;
        case KwFileDir:
            piece.kind = Kind::FileDir;
            break;
        case KwCounter: {
            const CounterToken t = readCounterToken(tpl, i + 1);
            // The keyword is only the opening "#["; the whole token has to be skipped, or its
            // numbers would show up as text in the name.
            consumed = t.length;
            piece.kind = Kind::Counter;
            piece.start = t.start;
            piece.step = t.step;
            if (t.zeros == 1) {
                // Wide enough for the widest of the values the run will give.
                const qint64 last = clampedCounter(t.start, t.step, std::max<qint64>(0, rows - 1));
                // The values only rise or only fall, so the widest is the first or the last. Start
                // 1, step 1 and 100 rows end at 100, so the width is 3 and the first row gets
                // "001". With no rows, last equals start.
                piece.width = int(std::max(QString::number(t.start).size(), QString::number(last).size()));
            }
            break;
        }
        default:
            piece.kind = Kind::Tag;
            piece.column = match->tagColumn;
        }
        m_pieces.push_back(piece);
        // The 1 is the % itself, which consumed leaves out.
        i += 1 + consumed;
        textFrom = i;
    }
    if (tpl.size() > textFrom)
        m_pieces.push_back({Kind::Text, textFrom, tpl.size() - textFrom});
}

// Adds to what out already holds. index counts from 0, as the counter's width was worked out for a
// last index of rows - 1.
void RenameTemplate::appendTo(QString &out, const RenameRowViews &row, qint64 index) const
{
    for (const Piece &piece : m_pieces) {
        switch (piece.kind) {
        case Kind::Text:
            out.append(QStringView(m_tpl).sliced(piece.from, piece.length));
            break;
        case Kind::FileName:
            out.append(NameWithoutExtension(row.oldName));
            break;
        case Kind::FileDir:
            out.append(ExtractLastFolderName(row.folder));
            break;
        case Kind::Tag: {
            // A row without tags gives empty values and is not an error.
            const QStringView value = row.tags ? row.tags[piece.column] : QStringView();
            if (piece.column == RenameTagCol::Duration) {
                // Only the part added here has its colons replaced, "3:45" becoming "3 45"; text
                // already in out keeps its own.
                const qsizetype at = out.size();
                out.append(value);
                std::replace(out.begin() + at, out.end(), QChar(u':'), QChar(u' '));
            } else if (piece.column == RenameTagCol::Track) {
                out.append(TrackNumberOf(value));
            } else {
                out.append(value);
            }
            break;
        }
        case Kind::Counter:
            appendCounter(out, clampedCounter(piece.start, piece.step, index), piece.width);
            break;
        }
    }
}

// Has to follow appendTo piece by piece. The duration needs no case of its own because a colon is
// swapped for one space, which keeps the length.
qsizetype RenameTemplate::sizeFor(const RenameRowViews &row, qint64 index) const
{
    qsizetype size = 0;
    for (const Piece &piece : m_pieces) {
        switch (piece.kind) {
        case Kind::Text:
            size += piece.length;
            break;
        case Kind::FileName:
            size += NameWithoutExtension(row.oldName).size();
            break;
        case Kind::FileDir:
            size += ExtractLastFolderName(row.folder).size();
            break;
        case Kind::Tag: {
            const QStringView value = row.tags ? row.tags[piece.column] : QStringView();
            size += piece.column == RenameTagCol::Track ? TrackNumberOf(value).size() : value.size();
            break;
        }
        case Kind::Counter:
            size += counterSize(clampedCounter(piece.start, piece.step, index), piece.width);
            break;
        }
    }
    return size;
}

QString ExpandRenameTemplate(const QString &tpl, const RenameRowSource &row, RenameCounters &counters)
{
    // The width of a counter depends on the rows of the whole run, so it is the same for each row
    // although the plan is built anew.
    const RenameTemplate plan(tpl, counters.rows());
    const QString oldName = row.oldName ? row.oldName() : QString();
    const QString folder = row.folder ? row.folder() : QString();
    // The strings own the text that views points into, so both arrays must live until appendTo is
    // done. Sources that are not set leave their values empty.
    QString tags[RenameTagCol::Count];
    QStringView views[RenameTagCol::Count];
    for (int c = 0; c < RenameTagCol::Count; ++c) {
        if (row.tag)
            tags[c] = row.tag(c);
        views[c] = tags[c];
    }
    QString result;
    // An index is taken on every call, even when the template has no counter.
    plan.appendTo(result, {oldName, folder, views}, counters.takeIndex());
    return result;
}

// "03/12" gives "03", and a track without a slash comes back whole, with the blanks around it
// gone. The result is a view into the argument and is valid only as long as that text.
QStringView TrackNumberOf(QStringView track)
{
    const qsizetype slash = track.indexOf(u'/');
    return (slash < 0 ? track : track.left(slash)).trimmed();
}

QString TrackNumberOf(const QString &track)
{
    return TrackNumberOf(QStringView(track)).toString();
}

// The dot belongs to the extension, and a dot in a folder part does not count: "a.b/c" has none. A
// name whose only dot comes first, like ".hidden", is all extension, so NameWithoutExtension gives
// nothing for it.
QStringView NameExtension(QStringView name)
{
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > slash ? name.sliced(dot) : QStringView();
}

QString NameExtension(const QString &name)
{
    const qsizetype size = NameExtension(QStringView(name)).size();
    return size > 0 ? name.right(size) : QString();
}

QStringView NameWithoutExtension(QStringView name)
{
    return name.left(name.size() - NameExtension(name).size());
}

QString NameWithoutExtension(const QString &name)
{
    return name.left(name.size() - NameExtension(QStringView(name)).size());
}

QStringView ExtractLastFolderName(QStringView path)
{
    // One closing slash is dropped first, or "/music/Live/" would give an empty name in place of
    // "Live".
    if (path.endsWith(u'/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.sliced(slash + 1);
}

QString ExtractLastFolderName(const QString &path)
{
    return ExtractLastFolderName(QStringView(path)).toString();
}

QString CapitalizeEveryWord(const QString &text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    if (!text.isEmpty()) {
        out += upper(text.left(1));
        i = 1;
    }
    while (i < text.size()) {
        const QChar c = text.at(i);
        // A separator followed by another is written alone and the next turn looks at the second
        // one. In "a - b" it is therefore the last space that raises the b, giving "A - B"; "the
        // who-live" becomes "The Who-Live".
        if (isWordSeparator(c) && i + 1 < text.size() && !isWordSeparator(text.at(i + 1))) {
            out += c;
            out += upper(text.mid(i + 1, 1));
            i += 2;
            continue;
        }
        out += isWordSeparator(c) ? QString(c) : lower(text.mid(i, 1));
        ++i;
    }
    return out;
}

QString ApplyTextCase(const QString &text, NameCase mode)
{
    switch (mode) {
    case NameCase::Lower:
        return lower(text);
    case NameCase::Upper:
        return upper(text);
    case NameCase::EveryWord:
        return CapitalizeEveryWord(text);
    // The whole text goes to lower case first, so "THE WHO" becomes "The who".
    case NameCase::FirstWord: {
        const QString l = lower(text);
        return l.isEmpty() ? l : upper(l.left(1)) + l.mid(1);
    }
    }
    return text;
}

// The extension is split off first, so without includeExtension it keeps its case: "SONG.MP3" in
// lower case becomes "song.MP3".
QString ApplyNameCase(const QString &name, NameCase mode, bool includeExtension)
{
    const QString ext = NameExtension(name);
    const QString base = name.left(name.size() - ext.size());
    return ApplyTextCase(base, mode) + (includeExtension ? extensionInCase(ext, mode) : ext);
}

// Returns only the text to insert at caret, with " - " on the side that needs it. caret must not
// be past the end of tpl, as the character before it is read.
QString PlaceholderInsertText(const QString &tpl, int caret, const QString &caption)
{
    static const QString sep = QStringLiteral(" - ");
    if (tpl.isEmpty())
        return caption;
    if (caret <= 0)
        return caption + sep;
    // With at least two characters after the caret, a placeholder starting there gets the
    // separator between itself and the new one: caret 10 in "%ARTIST - %TITLE" inserts the caption
    // and then " - ".
    if (tpl.size() - caret >= 2)
        return tpl.at(caret) == u'%' ? caption + sep : sep + caption;
    const QChar before = tpl.at(caret - 1);
    // A dash just before the caret, with or without a space after it, already separates, so no
    // second one is added.
    if (before == u'-' || (before == u' ' && caret >= 2 && tpl.at(caret - 2) == u'-'))
        return caption;
    return sep + caption;
}

namespace {
qsizetype indexOfItem(const QStringList &items, const QString &text)
{
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
} // namespace

// Items that differ only in letter case count as the same, so the list keeps the spelling it had
// first.
bool AddTemplateItem(QStringList &items, const QString &text)
{
    if (indexOfItem(items, text) >= 0)
        return false;
    items << text;
    return true;
}

QString DeleteTemplateItem(QStringList &items, const QString &text)
{
    const qsizetype i = indexOfItem(items, text);
    if (i < 0)
        return QString();
    items.removeAt(i);
    // After the removal, i is the place of the item that followed: deleting B from A, B, C returns
    // C. Deleting the last item returns an empty string, as does a text that was not found.
    return i < items.size() ? items.at(i) : QString();
}
