/*
 * Checks that UTF-8 XML, a whole document or a piece of element content, is well formed while its
 * bytes pass by in blocks, and keeps the first problem with its byte position. feed puts the bytes
 * left over from the block before in front of the new ones, and scan steps from construct to
 * construct; the method for each returns the index after it, or a negative value when it failed,
 * needs more bytes or is not of the form a quick path reads. A tag or reference cut by the end of
 * a block is read again from its start. finish must follow the last block.
 */
#include "formats/xml_well_formed.h"

#include <QByteArrayView>

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The longest construct (a tag, a reference, the XML declaration) a document may hold: one that
// goes on beyond it is refused rather than held.
constexpr qint64 LongestConstruct = qint64(1) << 20;

// The ASCII bytes each context passes over as they are: the characters XML allows (tab, line feed,
// carriage return and U+0020 to U+007F), but those that end a run there.
struct ByteTables {
    bool text[256] = {};  // character data: not "<", "&", "]"
    bool value[256] = {}; // attribute values: not "<", "&" or a quote
    bool plain[256] = {}; // comments, CDATA sections, processing instructions
    bool nameStart[256] = {};
    bool nameChar[256] = {};

    // Bytes from 0x80 on stay false in all five tables, so each run stops at them and the slower
    // code decodes and checks the character. The order counts: text and value are copied from the
    // full plain table before their own stops are taken out, and nameChar from the finished
    // nameStart.
    constexpr ByteTables()
    {
        for (int c = 0x20; c < 0x80; ++c)
            plain[c] = true;
        plain['\t'] = plain['\n'] = plain['\r'] = true;
        std::copy(std::begin(plain), std::end(plain), text);
        std::copy(std::begin(plain), std::end(plain), value);
        text['<'] = text['&'] = text[']'] = false;
        value['<'] = value['&'] = value['"'] = value['\''] = false;
        for (int c = 'a'; c <= 'z'; ++c)
            nameStart[c] = nameStart[c - 'a' + 'A'] = true;
        // A colon is a name character like others: prefixes are not split off or looked up here.
        nameStart[':'] = nameStart['_'] = true;
        std::copy(std::begin(nameStart), std::end(nameStart), nameChar);
        for (int c = '0'; c <= '9'; ++c)
            nameChar[c] = true;
        nameChar['-'] = nameChar['.'] = true;
    }
};

// Made by the compiler: no guard of a first use on the way to them.
constexpr ByteTables Tables;

constexpr const ByteTables &tables()
{
    return Tables;
}

bool isSpace(unsigned char c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

// Refuses surrogates (U+D800 to U+DFFF), U+FFFE and U+FFFF. utf8At lets a surrogate written in
// three bytes through, so this test has to follow it wherever character data is decoded.
bool isXmlChar(char32_t c)
{
    return c >= 0x20 ? (c < 0xD800 || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF))
                     : (c == '\t' || c == '\n' || c == '\r');
}

bool isNameStart(char32_t c)
{
    if (c < 0x80)
        return tables().nameStart[c];
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF)
           || (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D)
           || (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF)
           || (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameChar(char32_t c)
{
    if (c < 0x80)
        return tables().nameChar[c];
    return isNameStart(c) || c == 0xB7 || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// The UTF-8 sequence at b[i]: its length, its code point in c; 0 when it goes on beyond n, -1 when
// the bytes are no UTF-8 (a sequence too long for its code point, or beyond U+10FFFF, included).
int utf8At(const unsigned char *b, qint64 n, qint64 i, char32_t &c)
{
    const unsigned char first = b[i];
    int length;
    if (first < 0x80) {
        c = first;
        return 1;
    }
    // 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could begin only a two-byte form of
    // an ASCII character.
    if (first < 0xC2)
        return -1;
    if (first < 0xE0) {
        length = 2;
        c = first & 0x1F;
    } else if (first < 0xF0) {
        length = 3;
        c = first & 0x0F;
    } else if (first < 0xF5) {
        length = 4;
        c = first & 0x07;
    } else {
        return -1;
    }
    // The bytes at hand are checked before more are asked for: 0xE2 0x41 is refused at once, while
    // 0xE2 0x82 at the end of the bytes gives 0.
    for (int k = 1; k < length; ++k) {
        if (i + k >= n)
            return 0;
        if ((b[i + k] & 0xC0) != 0x80)
            return -1;
        c = c << 6 | (b[i + k] & 0x3F);
    }
    // 0xE0 0x80 0x80 would give U+0000 in three bytes, and 0xF4 0x90 0x80 0x80 gives 0x110000;
    // both are refused here.
    if ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)))
        return -1;
    return length;
}

// The index of the first byte from i on (n when none) that ends a run of plain character data:
// "<", "&", "]", a control character but tab, line feed and carriage return, or a byte of a
// character beyond ASCII. Sixteen bytes at a time where SSE2 is there.
qint64 textRun(const unsigned char *b, qint64 i, qint64 n)
{
#ifdef __SSE2__
    // Tab, line feed and carriage return stop a run too; the caller passes over them.
    const __m128i low = _mm_set1_epi8(0x20), open = _mm_set1_epi8('<'), amp = _mm_set1_epi8('&'),
                  bracket = _mm_set1_epi8(']');
    // Only whole groups of sixteen inside the bytes are loaded; the table loop below takes the
    // rest.
    for (; i + 16 <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + i));
        // Signed, the bytes of characters beyond ASCII are below 0x20 too.
        const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(x, low), _mm_cmpeq_epi8(x, open)),
                                           _mm_or_si128(_mm_cmpeq_epi8(x, amp), _mm_cmpeq_epi8(x, bracket)));
        // Bit k of the mask stands for byte k, so the lowest set bit is the first stop: a mask of
        // 0x0048 gives i + 3.
        if (const int mask = _mm_movemask_epi8(stops); mask != 0)
            return i + __builtin_ctz(unsigned(mask));
    }
#endif
    const bool *text = tables().text;
    while (i < n && text[b[i]])
        ++i;
    return i;
}

// The index of the first byte from i on (n when none) that ends a run of an attribute value's plain
// bytes: a quote, "<", "&", a control character or a byte of a character beyond ASCII.
qint64 valueRun(const unsigned char *b, qint64 i, qint64 n)
{
#ifdef __SSE2__
    const __m128i low = _mm_set1_epi8(0x20), open = _mm_set1_epi8('<'), amp = _mm_set1_epi8('&'),
                  quote = _mm_set1_epi8('"'), apostrophe = _mm_set1_epi8('\'');
    for (; i + 16 <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + i));
        const __m128i stops = _mm_or_si128(
            _mm_or_si128(_mm_cmplt_epi8(x, low), _mm_cmpeq_epi8(x, open)),
            _mm_or_si128(_mm_cmpeq_epi8(x, amp),
                         _mm_or_si128(_mm_cmpeq_epi8(x, quote), _mm_cmpeq_epi8(x, apostrophe))));
        // Here too a tab or line break stops the run, and so does either kind of quote. The caller
        // has to look at which byte it was before it takes the value as ended.
        if (const int mask = _mm_movemask_epi8(stops); mask != 0)
            return i + __builtin_ctz(unsigned(mask));
    }
#endif
    const bool *value = tables().value;
    while (i < n && value[b[i]])
        ++i;
    return i;
}

// Whether the bytes at p (available of them) begin with literal (at most 16 bytes, padded with
// zeros to 16), compared at once where SSE2 is there.
template<size_t Length>
bool beginsWithLiteral(const unsigned char *p, qint64 available, const char (&literal)[16])
{
    static_assert(Length <= 16);
    if (available < qint64(Length))
        return false;
#ifdef __SSE2__
    // The load reads sixteen bytes however short the literal is, so near the end of the bytes
    // memcmp compares just Length of them.
    if (available >= 16) {
        const __m128i same = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)),
                                            _mm_loadu_si128(reinterpret_cast<const __m128i *>(literal)));
        // For a literal of 7 bytes this is 0x7F: what follows it in the document is compared with
        // the padding, but does not count.
        constexpr int all = (1 << Length) - 1;
        return (_mm_movemask_epi8(same) & all) == all;
    }
#endif
    return std::memcmp(p, literal, Length) == 0;
}

// The end of an ASCII name at i that ends before n on an ASCII byte; -1 when it does not (no name,
// a name going on beyond n or holding a character beyond ASCII: name() then tells).
qint64 asciiName(const unsigned char *b, qint64 n, qint64 i)
{
    if (i >= n || !tables().nameStart[b[i]])
        return -1;
    const bool *nameChar = tables().nameChar;
    qint64 p = i + 1;
    while (p < n && nameChar[b[p]])
        ++p;
    // A name that reaches n may go on in the next block, and one that stops at a byte beyond ASCII
    // may go on with that character, so neither is taken as ended.
    return p < n && b[p] < 0x80 ? p : -1;
}

// Whether two short texts are the same, without a call for each.
bool sameBytes(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype k = 0; k < a.size(); ++k)
        if (a[k] != b[k])
            return false;
    return true;
}

QString codePoint(char32_t c)
{
    // At least four hexadecimal digits, in capitals: 0xB becomes "U+000B".
    return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

// Whether the n bytes at b begin literal: 1 yes, 0 they could once more bytes come, -1 no.
int beginsWith(const unsigned char *b, qint64 n, const char *literal)
{
    const qint64 length = qint64(std::strlen(literal));
    // Only the bytes there are compared: "<!" against "<!--" gives 0, "<!x" gives -1.
    const qint64 compared = std::min(n, length);
    if (std::memcmp(b, literal, size_t(compared)) != 0)
        return -1;
    return compared == length ? 1 : 0;
}

} // namespace

// A piece starts inside content with no element open, so it needs no root element and its end tags
// never lead to the epilog. A whole document starts where a byte-order mark may still come.
XmlWellFormedCheck::XmlWellFormedCheck(Checked checked)
    : m_piece(checked == Checked::ContentPiece)
    , m_where(m_piece ? Where::Content : Where::Start)
{
}

// Tells whether all bytes fed so far are used up and the next ones begin in element content.
// Elements may still be open, and a place in the middle of a run of text counts too.
bool XmlWellFormedCheck::betweenTokens() const
{
    return m_problem.isEmpty() && m_carry.isEmpty() && m_body == Body::None && m_where == Where::Content;
}

// The first failure is final: each later call returns false without looking at its bytes. The data
// need only last for the call, since what is still needed afterwards is copied into m_carry and
// m_owned.
bool XmlWellFormedCheck::feed(const char *data, qint64 size)
{
    if (!m_problem.isEmpty())
        return false;
    const unsigned char *b = reinterpret_cast<const unsigned char *>(data);
    qint64 n = size;
    if (!m_carry.isEmpty()) {
        m_carry.append(data, size);
        b = reinterpret_cast<const unsigned char *>(m_carry.constData());
        n = m_carry.size();
    }
    // Set before the scan, because elements opened in this block keep their names as offsets into
    // these bytes.
    m_bytes = reinterpret_cast<const char *>(b);
    const qint64 used = scan(b, n);
    if (used == Failed)
        return false;
    // The names of the elements left open are kept beyond these bytes.
    for (Open &e : m_open)
        if (!e.owned) {
            // The name is fetched while e still points into the block; only then is e turned to
            // its copy. Names are appended in the order of the open elements, outermost first, so
            // m_owned grows and shrinks as a stack together with m_open.
            const QByteArrayView name = openName(e);
            e.at = qint64(m_owned.size());
            e.owned = true;
            m_owned.append(name.data(), size_t(name.size()));
        }
    // This has to come after the names are copied: b may point into m_carry itself, whose old
    // bytes are given up here. The rest is copied into the new array before that happens.
    m_carry = QByteArray(reinterpret_cast<const char *>(b) + used, n - used);
    // Only the used bytes count, so m_offset is the document position of the first carried byte
    // and m_offset + i that of b[i] in the next scan.
    m_offset += used;
    // A carry of exactly 1048576 bytes is still kept. The position told is the start of the
    // unfinished construct, which is now at m_offset.
    if (m_carry.size() > LongestConstruct) {
        fail(QStringLiteral("a tag, reference or declaration longer than %1 bytes").arg(LongestConstruct), 0);
        return false;
    }
    return true;
}

// Only here can an end be told from a pause between blocks. A document must have reached the
// epilog; a piece must have closed the elements it opened. What is found missing is recorded as a
// problem, so a second call fails as well.
bool XmlWellFormedCheck::finish()
{
    if (!m_problem.isEmpty())
        return false;
    QString unfinished;
    if (!m_carry.isEmpty())
        unfinished = QStringLiteral("it ends inside a tag or reference");
    else if (m_body != Body::None)
        unfinished = m_body == Body::Comment ? QStringLiteral("it ends inside a comment")
                     : m_body == Body::CData ? QStringLiteral("it ends inside a CDATA section")
                                             : QStringLiteral("it ends inside a processing instruction");
    else if (m_piece && !m_open.empty())
        unfinished = QStringLiteral("it ends before the elements it opens are closed");
    else if (!m_piece && m_where != Where::Epilog)
        unfinished = m_where == Where::Content ? QStringLiteral("it ends before its root element is closed")
                                               : QStringLiteral("it holds no root element");
    if (unfinished.isEmpty())
        return true;
    // The carried bytes are not in m_offset yet; adding them makes the position told the end of
    // the document.
    fail(unfinished, m_carry.size());
    return false;
}

// Keeps the first problem only, placed at index i of the bytes being scanned, and returns Failed
// so that a method can report and leave in one statement.
qint64 XmlWellFormedCheck::fail(const QString &what, qint64 i)
{
    if (m_problem.isEmpty())
        m_problem = QStringLiteral("%1 at byte %2").arg(what).arg(m_offset + i);
    return Failed;
}

// Returns how many bytes are done with, or Failed. What lies behind that index is the start of a
// construct that needs more bytes, and feed hands it in again. Each turn picks the method by
// m_body first, then by m_where.
qint64 XmlWellFormedCheck::scan(const unsigned char *b, qint64 n)
{
    qint64 i = 0;
    while (i < n) {
        qint64 next;
        // An open comment, CDATA section or instruction goes before all else, as "<" and "&" mean
        // nothing inside it.
        if (m_body != Body::None) {
            next = body(b, n, i);
        } else if (m_where == Where::Content) {
            i = textRun(b, i, n);
            if (i >= n)
                break;
            switch (b[i]) {
            // These are allowed in text, but the sixteen-byte search in textRun stops at them.
            case '\t':
            case '\n':
            case '\r':
                next = i + 1;
                break;
            case '<':
                // From the narrowest form to the widest: the fixed cell tags, an end tag or plain
                // start tag, then the full parse. The quick paths change no element state before
                // they are sure of a match, so the next one can start again at the same "<".
                next = cellTags(b, n, i);
                if (next == NotPlain)
                    next = i + 1 < n && b[i + 1] == '/' ? endTag(b, n, i) : plainStartTag(b, n, i);
                if (next == NotPlain)
                    next = markup(b, n, i);
                break;
            case '&':
                next = reference(b, n, i);
                break;
            // A bracket that ends nothing moves on by one byte only. In "]]]>" the first bracket
            // is followed by "]]" and passed, and the second is then found to begin "]]>".
            case ']':
                // "]]>" may not stand in text.
                next = i + 1 >= n        ? NeedMore
                       : b[i + 1] != ']' ? i + 1
                       : i + 2 >= n      ? NeedMore
                       : b[i + 2] == '>' ? fail(QStringLiteral("\"]]>\" in text"), i)
                                         : i + 1;
                break;
            default:
                next = character(b, n, i);
            }
        } else {
            if (m_where == Where::Start) {
                // A byte-order mark may come first; the XML declaration only right after it.
                const int bom = beginsWith(b + i, n - i, "\xEF\xBB\xBF");
                // The bytes so far may be the first one or two of a mark, so they wait in the
                // carry.
                if (bom == 0)
                    break;
                if (bom > 0)
                    i += 3;
                // The one position where an XML declaration is accepted: 3 after a byte-order
                // mark, else 0. A space or comment before the declaration puts it elsewhere, and
                // instruction refuses it.
                m_declarationAt = m_offset + i;
                m_where = Where::Prolog;
                // The mark may have been all there was, so the loop tests i against n again before
                // a byte is read.
                continue;
            }
            while (i < n && isSpace(b[i]))
                ++i;
            if (i >= n)
                break;
            if (b[i] != '<')
                return fail(QStringLiteral("text outside the root element"), i);
            next = markup(b, n, i);
        }
        if (next == Failed)
            return Failed;
        // i still stands at the start of the construct, so feed carries it whole.
        if (next == NeedMore)
            break;
        i = next;
    }
    return i;
}

// Takes any construct that begins with "<", at b[i]. Comments and CDATA sections are only opened
// here: the index after their opening is returned and body reads on from there.
qint64 XmlWellFormedCheck::markup(const unsigned char *b, qint64 n, qint64 i)
{
    if (i + 1 >= n)
        return NeedMore;
    switch (b[i + 1]) {
    case '/':
        return endTag(b, n, i);
    case '?':
        return instruction(b, n, i);
    case '!': {
        const int comment = beginsWith(b + i, n - i, "<!--"), cdata = beginsWith(b + i, n - i, "<![CDATA["),
                  doctype = beginsWith(b + i, n - i, "<!DOCTYPE");
        if (comment > 0) {
            m_body = Body::Comment;
            return i + 4;
        }
        if (cdata > 0) {
            if (m_where != Where::Content)
                return fail(QStringLiteral("a CDATA section outside the root element"), i);
            m_body = Body::CData;
            return i + 9;
        }
        if (doctype > 0)
            return fail(QStringLiteral("a document type declaration"), i);
        // "<!" could still become each of the three and "<!D" only a document type declaration, so
        // both wait; "<!x" fits none and fails below.
        if (comment == 0 || cdata == 0 || doctype == 0)
            return NeedMore;
        return fail(QStringLiteral("markup that is no comment, CDATA section or declaration"), i);
    }
    default:
        return startTag(b, n, i);
    }
}

// Returns the index of the byte that ends the name, which is always below n and may be read by the
// caller. The result is i itself when no name begins there, and NeedMore when the name reaches n,
// since it may go on in the next block. Bytes that are no UTF-8 simply end the name, and the
// caller then fails on them as an unexpected character.
qint64 XmlWellFormedCheck::name(const unsigned char *b, qint64 n, qint64 i)
{
    if (i >= n)
        return NeedMore;
    char32_t c;
    qint64 p = i;
    if (b[p] < 0x80) {
        if (!tables().nameStart[b[p]])
            return i;
        ++p;
    } else {
        const int length = utf8At(b, n, p, c);
        if (length == 0)
            return NeedMore;
        if (length < 0 || !isNameStart(c))
            return i;
        p += length;
    }
    const bool *nameChar = tables().nameChar;
    for (;;) {
        while (p < n && nameChar[b[p]])
            ++p;
        if (p >= n)
            return NeedMore;
        if (b[p] < 0x80)
            return p;
        const int length = utf8At(b, n, p, c);
        if (length == 0)
            return NeedMore;
        if (length < 0 || !isNameChar(c))
            return p;
        p += length;
    }
}

// The tags around the text of every cell a workbook's sheet holds inline, at a glance: "<is><t>"
// opens them, "</t></is></c>" closes them with their cell; NotPlain for any other.
qint64 XmlWellFormedCheck::cellTags(const unsigned char *b, qint64 n, qint64 i)
{
    // The arrays are padded to sixteen bytes because beginsWithLiteral loads that many from them.
    static constexpr char open[16] = "<is><t>", close[16] = "</t></is></c>";
    constexpr qint64 openLength = 7, closeLength = 13;
    // Compares two characters at most, which is enough for the names asked for here: "t", "is" and
    // "c".
    const auto is = [this](const Open &e, const char *name, int length) {
        const char *at = (e.owned ? m_owned.data() : m_bytes) + e.at;
        return e.length == length && at[0] == name[0] && (length == 1 || at[1] == name[1]);
    };
    // The text alone is not enough: the three innermost open elements must be c, is and t, in that
    // order. If they are not, endTag reads the tags one by one and reports the one that does not
    // fit.
    if (beginsWithLiteral<closeLength>(b + i, n - i, close) && m_open.size() >= 3 && is(m_open.back(), "t", 1)
        && is(m_open[m_open.size() - 2], "is", 2) && is(m_open[m_open.size() - 3], "c", 1)) {
        // From the innermost outwards, so that each cut of m_owned takes away just the last name
        // in it.
        for (int k = 0; k < 3; ++k) {
            if (m_open.back().owned)
                m_owned.resize(size_t(m_open.back().at));
            m_open.pop_back();
        }
        if (m_open.empty() && !m_piece)
            m_where = Where::Epilog;
        return i + closeLength;
    }
    if (beginsWithLiteral<openLength>(b + i, n - i, open)) {
        // The names stand one and five bytes after i: "is" behind the first "<", "t" behind
        // "<is><".
        m_open.push_back({i + 1, 2, false});
        m_open.push_back({i + 5, 1, false});
        return i + openLength;
    }
    return NotPlain;
}

// The start tags writers write, at a glance: an ASCII name, attributes each after one space, of an
// ASCII name and a quoted value of plain ASCII, then ">" or "/>", all in the bytes at hand; NotPlain
// for any other (the full parse then takes it from its start).
qint64 XmlWellFormedCheck::plainStartTag(const unsigned char *b, qint64 n, qint64 i)
{
    // Nothing is reported from here, and m_open and m_where change only once the whole tag is
    // read; m_few is scratch space that startTag fills anew.
    const ByteTables &t = tables();
    qint64 p = i + 1;
    if (p >= n || !t.nameStart[b[p]] || m_where == Where::Epilog)
        return NotPlain;
    for (++p; p < n && t.nameChar[b[p]];)
        ++p;
    const qint64 nameEnd = p;
    int count = 0;
    for (;;) {
        // Two bytes are needed to tell "/>" and to see what follows a space. With fewer, startTag
        // decides whether the tag is cut or wrong.
        if (p + 1 >= n)
            return NotPlain;
        if (b[p] == '>' || (b[p] == '/' && b[p + 1] == '>'))
            break;
        // A second space, a line break, or one attribute more than m_few is used for leaves the
        // tag to the full parse.
        if (b[p] != ' ' || !t.nameStart[b[p + 1]] || count == FewAttributes)
            return NotPlain;
        const qint64 attribute = ++p;
        for (++p; p < n && t.nameChar[b[p]];)
            ++p;
        if (p + 1 >= n || b[p] != '=' || (b[p + 1] != '"' && b[p + 1] != '\''))
            return NotPlain;
        const QByteArrayView named(reinterpret_cast<const char *>(b) + attribute, p - attribute);
        // A repeated name is left to startTag, which finds it again and reports it.
        for (int k = 0; k < count; ++k)
            if (sameBytes(named, QByteArrayView(reinterpret_cast<const char *>(b) + m_few[k].first, m_few[k].second)))
                return NotPlain;
        m_few[count++] = {attribute, p - attribute};
        const unsigned char quote = b[p + 1];
        p = valueRun(b, p + 2, n);
        // The run may have stopped at a reference, the other quote or a character beyond ASCII;
        // all of these may be correct, but need attributeValue.
        if (p >= n || b[p] != quote)
            return NotPlain;
        ++p;
    }
    // An empty element is never put on the stack. If none is open around it in a whole document,
    // it was the root element, and the epilog follows.
    if (b[p] == '/') {
        m_where = m_open.empty() && !m_piece ? Where::Epilog : Where::Content;
        return p + 2;
    }
    // Only the place of the name is kept: for "<row>" at index 10 that is 11 with length 3. feed
    // copies the name if the element is still open when the block ends.
    m_open.push_back({i + 1, int(nameEnd - i - 1), false});
    m_where = Where::Content;
    return p + 1;
}

// The full parse of a start tag, with spaces, names and values of each form XML allows. It keeps
// no state for a cut tag: on NeedMore it runs again from "<" with more bytes, so m_open and
// m_where are touched only at the closing ">".
qint64 XmlWellFormedCheck::startTag(const unsigned char *b, qint64 n, qint64 i)
{
    const qint64 ascii = asciiName(b, n, i + 1);
    const qint64 nameEnd = ascii >= 0 ? ascii : name(b, n, i + 1);
    if (nameEnd < 0)
        return nameEnd;
    if (nameEnd == i + 1)
        return fail(QStringLiteral("\"<\" that begins no tag"), i);
    if (m_where == Where::Epilog)
        return fail(QStringLiteral("a second root element"), i);
    m_attributeCount = 0;
    for (qint64 p = nameEnd;;) {
        const qint64 before = p;
        while (p < n && isSpace(b[p]))
            ++p;
        if (p >= n)
            return NeedMore;
        const bool empty = b[p] == '/';
        if (b[p] == '>' || empty) {
            if (empty && p + 1 >= n)
                return NeedMore;
            if (empty && b[p + 1] != '>')
                return fail(QStringLiteral("\"/\" inside a tag"), p);
            // Checked once all names are known, because a tag with many attributes is sorted as a
            // whole rather than compared name by name.
            if (m_attributeCount > 1 && repeatsAttribute(b))
                return fail(QStringLiteral("an attribute given twice in a tag"), i);
            if (empty) {
                m_where = m_open.empty() && !m_piece ? Where::Epilog : Where::Content;
            } else {
                m_open.push_back({i + 1, int(nameEnd - i - 1), false});
                m_where = Where::Content;
            }
            return p + (empty ? 2 : 1);
        }
        // Reached only when another attribute should follow, so a="1"b="2" fails here, while ">"
        // or "/>" may come straight after a value.
        if (p == before)
            return fail(QStringLiteral("an attribute without a space before it"), p);
        const qint64 asciiAttribute = asciiName(b, n, p);
        const qint64 attributeEnd = asciiAttribute >= 0 ? asciiAttribute : name(b, n, p);
        if (attributeEnd < 0)
            return attributeEnd;
        if (attributeEnd == p)
            return fail(QStringLiteral("a character that begins no attribute name in a tag"), p);
        if (m_attributeCount < FewAttributes) {
            m_few[m_attributeCount] = {p, attributeEnd - p};
        } else {
            // At the first attribute that no longer fits, the ones in m_few are copied over,
            // replacing what an earlier tag left. From then on m_many holds all attributes of the
            // tag.
            if (m_attributeCount == FewAttributes)
                m_many.assign(std::begin(m_few), std::end(m_few));
            m_many.emplace_back(p, attributeEnd - p);
        }
        ++m_attributeCount;
        p = attributeEnd;
        while (p < n && isSpace(b[p]))
            ++p;
        if (p >= n)
            return NeedMore;
        if (b[p] != '=')
            return fail(QStringLiteral("an attribute without a value"), p);
        ++p;
        while (p < n && isSpace(b[p]))
            ++p;
        if (p >= n)
            return NeedMore;
        if (b[p] != '"' && b[p] != '\'')
            return fail(QStringLiteral("an attribute value without quotes"), p);
        p = attributeValue(b, n, p);
        if (p < 0)
            return p;
    }
}

// Compares names byte by byte as written, prefix included. The views point into b, so they are
// good only for this call.
bool XmlWellFormedCheck::repeatsAttribute(const unsigned char *b)
{
    const auto view = [b](const std::pair<qint64, qint64> &a) {
        return QByteArrayView(reinterpret_cast<const char *>(b) + a.first, a.second);
    };
    // A few are compared with each other; many are sorted.
    if (m_attributeCount <= FewAttributes) {
        for (int k = 1; k < m_attributeCount; ++k)
            for (int j = 0; j < k; ++j)
                if (sameBytes(view(m_few[j]), view(m_few[k])))
                    return true;
        return false;
    }
    // Sorting brings equal names next to each other, which keeps a tag with thousands of
    // attributes from needing a comparison of each pair.
    m_sortedNames.clear();
    for (const auto &a : m_many)
        m_sortedNames.push_back(view(a));
    std::sort(m_sortedNames.begin(), m_sortedNames.end());
    return std::adjacent_find(m_sortedNames.begin(), m_sortedNames.end()) != m_sortedNames.end();
}

// Expects the opening quote at i and returns the index after the closing one. Tabs and line breaks
// pass with the plain bytes; other control characters stop the run and are refused by character.
qint64 XmlWellFormedCheck::attributeValue(const unsigned char *b, qint64 n, qint64 i)
{
    const bool *value = tables().value;
    const unsigned char quote = b[i];
    for (qint64 p = i + 1;;) {
        while (p < n && value[b[p]])
            ++p;
        if (p >= n)
            return NeedMore;
        const unsigned char c = b[p];
        qint64 next;
        if (c == quote)
            return p + 1;
        // The other kind of quote is ordinary text here, as in "it's".
        if (c == '"' || c == '\'')
            next = p + 1;
        else if (c == '<')
            next = fail(QStringLiteral("\"<\" in an attribute value"), p);
        else if (c == '&')
            next = reference(b, n, p);
        else
            next = character(b, n, p);
        if (next < 0)
            return next;
        p = next;
    }
}

// The caller has seen "</" at i, so at least two bytes are there and the view behind them has no
// negative size. The name must match the innermost open element byte for byte.
qint64 XmlWellFormedCheck::endTag(const unsigned char *b, qint64 n, qint64 i)
{
    const QByteArrayView open = m_open.empty() ? QByteArrayView() : openName(m_open.back());
    const QByteArrayView at(reinterpret_cast<const char *>(b) + i + 2, n - i - 2);
    qint64 p;
    // The size must be greater, not equal, so that the ">" after the name can be read. If anything
    // differs, the full parse below decides whether it is a space, a cut or a wrong name.
    if (!open.isEmpty() && at.size() > open.size() && at[open.size()] == '>'
        && std::equal(open.begin(), open.end(), at.begin())) {
        p = i + 2 + open.size(); // the usual case: the end tag of the open element, without spaces
    } else {
        const qint64 nameEnd = name(b, n, i + 2);
        if (nameEnd < 0)
            return nameEnd;
        p = nameEnd;
        while (p < n && isSpace(b[p]))
            ++p;
        if (p >= n)
            return NeedMore;
        if (b[p] != '>' || nameEnd == i + 2)
            return fail(QStringLiteral("a malformed end tag"), i);
        const QByteArrayView closed = at.first(nameEnd - i - 2);
        // This happens before the root element, after it, or in a piece that closes an element it
        // did not open.
        if (m_open.empty())
            return fail(QStringLiteral("the end tag </%1> without its start tag").arg(QString::fromUtf8(closed)), i);
        if (!sameBytes(open, closed))
            return fail(QStringLiteral("the end tag </%1> of the element <%2>")
                            .arg(QString::fromUtf8(closed), QString::fromUtf8(open)),
                        i);
    }
    // The closed element is the innermost one, so its name is the last in m_owned, and cutting
    // back to its start leaves the names of the outer elements whole.
    if (m_open.back().owned)
        m_owned.resize(size_t(m_open.back().at));
    m_open.pop_back();
    if (m_open.empty() && !m_piece)
        m_where = Where::Epilog;
    return p + 1;
}

// Reads the name only; what follows is left to body, which can go on over many blocks. The name
// "xml" in any mix of capitals is kept for the declaration, so "<?XML" fails even at the start.
qint64 XmlWellFormedCheck::instruction(const unsigned char *b, qint64 n, qint64 i)
{
    const qint64 targetEnd = name(b, n, i + 2);
    if (targetEnd < 0)
        return targetEnd;
    if (targetEnd == i + 2)
        return fail(QStringLiteral("a processing instruction without a name"), i);
    const QByteArrayView target(reinterpret_cast<const char *>(b) + i + 2, targetEnd - i - 2);
    if (target.compare("xml", Qt::CaseInsensitive) == 0) {
        if (target == "xml" && m_offset + i == m_declarationAt && m_where == Where::Prolog)
            return declaration(b, n, i);
        return fail(QStringLiteral("an XML declaration that is not at the start"), i);
    }
    // Both bytes of "?>" must be there to tell an instruction without content, such as "<?a?>".
    if (targetEnd + 1 >= n)
        return NeedMore;
    if (b[targetEnd] == '?' && b[targetEnd + 1] == '>')
        return targetEnd + 2;
    if (!isSpace(b[targetEnd]))
        return fail(QStringLiteral("a processing instruction without a space after its name"), i);
    m_body = Body::Instruction;
    // The space after the name is not passed over, so body starts with it and finds the end of
    // "<?a ?>" as usual.
    return targetEnd;
}

// Waits until the closing "?>" is there and then reads the whole declaration at once. For <?xml
// version="1.0"?> end is 19, the text looked at is the 14 bytes after "<?xml", and the index
// returned is i + 21.
qint64 XmlWellFormedCheck::declaration(const unsigned char *b, qint64 n, qint64 i)
{
    const QByteArrayView rest(reinterpret_cast<const char *>(b) + i, n - i);
    const qsizetype end = rest.indexOf("?>");
    if (end < 0)
        return NeedMore;
    // <?xml version="1.x" [encoding="UTF-8"] [standalone="yes|no"] ?>
    const QByteArrayView text = rest.sliced(5, end - 5);
    qsizetype p = 0;
    int field = 0; // 0 version, 1 encoding, 2 standalone
    const char *const names[] = {"version", "encoding", "standalone"};
    const QString malformed = QStringLiteral("a malformed XML declaration");
    while (true) {
        const qsizetype spaceStart = p;
        while (p < text.size() && isSpace(uchar(text[p])))
            ++p;
        if (p >= text.size())
            break;
        if (p == spaceStart)
            return fail(malformed, i);
        int which = field;
        // Searching from field onwards keeps the order and refuses repeats, yet lets a field be
        // left out: after version, field is 1, and "standalone" is found at 2. After standalone,
        // field is 3 and nothing more is accepted.
        while (which < 3 && !text.sliced(p).startsWith(names[which]))
            ++which;
        if (which >= 3 || (field == 0 && which != 0))
            return fail(malformed, i);
        p += qsizetype(std::strlen(names[which]));
        while (p < text.size() && isSpace(uchar(text[p])))
            ++p;
        if (p >= text.size() || text[p] != '=')
            return fail(malformed, i);
        ++p;
        while (p < text.size() && isSpace(uchar(text[p])))
            ++p;
        if (p >= text.size() || (text[p] != '"' && text[p] != '\''))
            return fail(malformed, i);
        // The value ends at the same kind of quote that opened it.
        const qsizetype close = text.indexOf(text[p], p + 1);
        if (close < 0)
            return fail(malformed, i);
        const QByteArrayView value = text.sliced(p + 1, close - p - 1);
        // "1.0" and "1.10" pass, "1." and "2.0" do not. Since utf8At is what decodes the document,
        // no encoding but UTF-8 is accepted, in capitals or not.
        const bool ok = which == 0 ? value.size() > 2 && value.startsWith("1.")
                                         && std::all_of(value.begin() + 2, value.end(),
                                                        [](char c) { return c >= '0' && c <= '9'; })
                        : which == 1 ? value.compare("UTF-8", Qt::CaseInsensitive) == 0
                                     : value == "yes" || value == "no";
        if (!ok)
            return fail(
                which == 1
                    ? QStringLiteral("an XML declaration of the encoding %1, not UTF-8").arg(QString::fromUtf8(value))
                    : malformed,
                i);
        p = close + 1;
        field = which + 1;
    }
    // "<?xml ?>" comes here: a declaration must give at least its version.
    if (field == 0)
        return fail(malformed, i);
    return i + end + 2;
}

// Reads on inside a comment, CDATA section or instruction and returns how far it got, with m_body
// still set if the end was not found. What has been read is then used up and never carried, so the
// length of a body is not bound by LongestConstruct.
qint64 XmlWellFormedCheck::body(const unsigned char *b, qint64 n, qint64 i)
{
    const bool *plain = tables().plain;
    const unsigned char stop = m_body == Body::Comment ? '-' : m_body == Body::CData ? ']' : '?';
    for (qint64 p = i;;) {
        while (p < n && plain[b[p]] && b[p] != stop)
            ++p;
        if (p >= n)
            return p;
        if (b[p] != stop) {
            const qint64 next = character(b, n, p);
            // A character cut by the end of the block: the bytes before it are handed back as used
            // first. scan then calls again with i at the character itself, and this time NeedMore
            // makes feed carry just those few bytes.
            if (next < 0)
                return next == NeedMore && p > i ? p : next;
            p = next;
            continue;
        }
        // The end of the body, or what only it may hold: "--" in a comment.
        const qint64 endLength = m_body == Body::Instruction ? 2 : 3;
        // The same two steps for an end that may be cut, so a comment that stops at "--" carries
        // only these two bytes.
        if (p + endLength - 1 >= n)
            return p > i ? p : NeedMore;
        const bool ends = m_body == Body::Comment ? b[p + 1] == '-' && b[p + 2] == '>'
                          : m_body == Body::CData ? b[p + 1] == ']' && b[p + 2] == '>'
                                                  : b[p + 1] == '>';
        if (ends) {
            m_body = Body::None;
            return p + endLength;
        }
        // For this reason "--->" does not end a comment: its first two hyphens are followed by a
        // third instead of ">".
        if (m_body == Body::Comment && b[p + 1] == '-')
            return fail(QStringLiteral("\"--\" inside a comment"), p);
        // One byte only, so that in "]]]>" the end is still found at the second bracket of a CDATA
        // section.
        ++p;
    }
}

// Returns the index after the ";" of a reference in text or in an attribute value. The replacement
// text is neither built nor checked again. With fewer than six bytes left, the quick comparisons
// are left out and the general code reads the same references.
qint64 XmlWellFormedCheck::reference(const unsigned char *b, qint64 n, qint64 i)
{
    // The references writers use most, at a glance.
    if (i + 6 <= n) {
        const char *r = reinterpret_cast<const char *>(b) + i + 1;
        if (std::memcmp(r, "amp;", 4) == 0)
            return i + 5;
        if ((r[0] == 'l' || r[0] == 'g') && r[1] == 't' && r[2] == ';')
            return i + 4;
        if (std::memcmp(r, "quot;", 5) == 0 || std::memcmp(r, "apos;", 5) == 0)
            return i + 6;
    }
    qint64 p = i + 1;
    if (p >= n)
        return NeedMore;
    if (b[p] == '#') {
        if (++p >= n)
            return NeedMore;
        // Only a small "x" begins a hexadecimal number; with "X" no digit is found and the
        // reference is malformed.
        const bool hex = b[p] == 'x';
        if (hex)
            ++p;
        char32_t value = 0;
        const qint64 first = p;
        for (; p < n; ++p) {
            const unsigned char c = b[p];
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'))
                digit = (c | 0x20) - 'a' + 10;
            else
                break;
            // Held at 0x110000, one above the last code point, so a long number cannot wrap round
            // to an allowed character: &#4294967361; would otherwise become 65, the letter A.
            // Times 16, the held value still fits 32 bits.
            value = std::min<char32_t>(value * (hex ? 16 : 10) + char32_t(digit), 0x110000);
        }
        if (p >= n)
            return NeedMore;
        // "&#;" and "&#x;" have no digits and fail here.
        if (b[p] != ';' || p == first)
            return fail(QStringLiteral("a malformed character reference"), i);
        // The number must name an allowed character too: &#9; passes, &#0; and &#xD800; do not.
        if (!isXmlChar(value))
            return fail(QStringLiteral("a reference to a character XML does not allow (%1)").arg(codePoint(value)), i);
        return p + 1;
    }
    const qint64 nameEnd = name(b, n, p);
    if (nameEnd < 0)
        return nameEnd;
    if (b[nameEnd] != ';' || nameEnd == p)
        return fail(QStringLiteral("\"&\" that begins no reference"), i);
    const QByteArrayView entity(reinterpret_cast<const char *>(b) + p, nameEnd - p);
    // Document type declarations are refused in markup, so no other entity can have been declared.
    // The names are compared with their case: &AMP; fails.
    if (entity != "amp" && entity != "lt" && entity != "gt" && entity != "quot" && entity != "apos")
        return fail(QStringLiteral("a reference to the undeclared entity &%1;").arg(QString::fromUtf8(entity)), i);
    return nameEnd + 1;
}

// Takes the one character a run stopped at. An ASCII control character decodes well and is then
// refused by isXmlChar; a sequence cut by the end of the bytes asks for more instead of failing.
qint64 XmlWellFormedCheck::character(const unsigned char *b, qint64 n, qint64 i)
{
    char32_t c;
    const int length = utf8At(b, n, i, c);
    if (length == 0)
        return NeedMore;
    if (length < 0)
        return fail(QStringLiteral("bytes that are no UTF-8"), i);
    if (!isXmlChar(c))
        return fail(QStringLiteral("a character XML does not allow (%1)").arg(codePoint(c)), i);
    return i + length;
}
