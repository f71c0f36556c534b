#include "views/text_rules.h"

#include <QChar>
#include <QCollator>
#include <QLocale>
#include <QThread>
#include <QVarLengthArray>

#include <unicode/ucol.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

namespace TextRules {

namespace {

template<typename Map>
QString mapChars(QStringView text, Map map)
{
    QString out;
    out.resize(text.size());
    QChar *dst = out.data();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            const char32_t cp = QChar::surrogateToUcs4(c, text[i + 1]);
            char32_t mapped = map(cp);
            if (!QChar::requiresSurrogates(mapped))
                mapped = cp; // keep the length: a pair maps to a pair
            dst[i] = QChar(QChar::highSurrogate(mapped));
            dst[i + 1] = QChar(QChar::lowSurrogate(mapped));
            ++i;
            continue;
        }
        char32_t mapped = map(char32_t(c.unicode()));
        if (QChar::requiresSurrogates(mapped))
            mapped = c.unicode();
        dst[i] = QChar(char16_t(mapped));
    }
    return out;
}

bool isAscii(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// ASCII texts (most tags and paths) map without a table look-up per character.
QString mapAscii(QStringView text, char16_t from, char16_t to, int delta)
{
    QString out(text.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        dst[i] = QChar(char16_t(c >= from && c <= to ? c + delta : c));
    }
    return out;
}

} // namespace

QString upper(QStringView text)
{
    if (isAscii(text))
        return mapAscii(text, u'a', u'z', -32);
    return mapChars(text, [](char32_t c) { return QChar::toUpper(c); });
}

QString lower(QStringView text)
{
    if (isAscii(text))
        return mapAscii(text, u'A', u'Z', 32);
    return mapChars(text, [](char32_t c) { return QChar::toLower(c); });
}

namespace {

// Writes the folded form of text (of the same length) to out. False when the text holds a NUL or a
// surrogate, whose order the fast sort below does not take on.
bool foldInto(QStringView text, char16_t *out)
{
    const qsizetype n = text.size();
    const char16_t *src = text.utf16();
    bool plain = true;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = src[i];
        if (c < 0x80) {
            out[i] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
            plain &= c != 0;
            continue;
        }
        if (QChar::isSurrogate(c)) {
            plain = false;
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(src[i + 1])) {
                const char32_t cp = QChar::surrogateToUcs4(c, src[i + 1]);
                char32_t m = QChar::toCaseFolded(cp);
                if (!QChar::requiresSurrogates(m))
                    m = cp; // keep the length: a pair maps to a pair
                out[i] = QChar::highSurrogate(m);
                out[i + 1] = QChar::lowSurrogate(m);
                ++i;
                continue;
            }
        }
        const char32_t m = QChar::toCaseFolded(char32_t(c));
        out[i] = QChar::requiresSurrogates(m) ? c : char16_t(m);
    }
    return plain;
}

quint64 hashOf(const char16_t *text, size_t n)
{
    quint64 h = 0x9E3779B97F4A7C15ull ^ n;
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        quint64 w;
        std::memcpy(&w, text + i, sizeof w);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 29;
    }
    quint64 w = 0;
    for (; i < n; ++i)
        w = w << 16 | text[i];
    h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 32);
}

// The folded form of one UTF-16 unit that is not part of a surrogate pair.
inline char16_t foldedUnit(char16_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    const char32_t m = QChar::toCaseFolded(char32_t(c));
    return QChar::requiresSurrogates(m) ? c : char16_t(m);
}

bool isPlain(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() == 0 || c.isSurrogate())
            return false;
    return true;
}

// Texts in their own spelling; the folded forms are made where they are compared.
struct TextTable {
    const QStringList &texts;
    bool plain; // no NUL and no surrogate in any text: each unit folds on its own

    size_t size() const { return size_t(texts.size()); }
    bool isEmpty(size_t i) const { return texts[qsizetype(i)].isEmpty(); }
    // The folded texts compared unit by unit, from unit `from` on (plain texts only).
    int compareFoldedFrom(size_t a, size_t b, qsizetype from) const
    {
        const QString &x = texts[qsizetype(a)], &y = texts[qsizetype(b)];
        const qsizetype n = std::min(x.size(), y.size());
        const char16_t *p = reinterpret_cast<const char16_t *>(x.constData());
        const char16_t *q = reinterpret_cast<const char16_t *>(y.constData());
        for (qsizetype i = from; i < n; ++i)
            if (p[i] != q[i]) {
                const char16_t f = foldedUnit(p[i]), g = foldedUnit(q[i]);
                if (f != g)
                    return f < g ? -1 : 1;
            }
        return x.size() == y.size() ? 0 : x.size() < y.size() ? -1 : 1;
    }
    // Texts whose collation keys are equal: by the folded, then by the own text.
    bool tieBreak(size_t a, size_t b) const
    {
        const QString &x = texts[qsizetype(a)], &y = texts[qsizetype(b)];
        if (const int c = plain ? compareFoldedFrom(a, b, 0) : fold(x).compare(fold(y)); c != 0)
            return c < 0;
        return x < y;
    }
};

// Whether the collator orders texts as their UTF-16 code units do (the C locale): checked on texts
// that any real collation orders otherwise, so that a collator that does not simply compare code
// units is never taken for one that does.
bool collatesByCodeUnits(const QCollator &collator)
{
    if (collator.locale().language() != QLocale::C)
        return false;
    static const QString probe[] = {QStringLiteral(" "),      QStringLiteral("-a"),     QStringLiteral("0"),
                                    QStringLiteral("10"),     QStringLiteral("9"),      QStringLiteral("_"),
                                    QStringLiteral("a"),      QStringLiteral("a b"),    QStringLiteral("ab"),
                                    QStringLiteral("b"),      QStringLiteral("z"),      QStringLiteral("\u00e9"),
                                    QStringLiteral("\u00f6"), QStringLiteral("\u4e00"), QStringLiteral("\uff21")};
    constexpr size_t n = std::size(probe);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(n);
    for (const QString &p : probe)
        keys.push_back(collator.sortKey(p));
    for (size_t i = 0; i + 1 < n; ++i)
        if (keys[i].compare(keys[i + 1]) >= 0)
            return false;
    return true;
}

// Sorts plain texts by their folded code units, then by their own text: four folded units at a
// time, each run of texts that agree so far sorted again on the next four. Without NULs, a text
// that ends pads its four units with units below any of its own, so texts agreeing on four units
// that hold an end are equal when folded.
class FoldedUnitSorter {
public:
    struct Entry {
        quint64 units;
        quint32 index;
    };
    explicit FoldedUnitSorter(const std::vector<QStringView> &texts) : m_texts(texts) {}

    // Sorts the entries on the units from `at` on.
    void sort(Entry *from, Entry *to, qsizetype at) const
    {
        sortOnUnits(from, to, at);
        sortRuns(from, to, at);
    }
    // Sorts the entries on their four units from `at` on only.
    void sortOnUnits(Entry *from, Entry *to, qsizetype at) const
    {
        for (Entry *e = from; e != to; ++e) {
            const QStringView text = m_texts[e->index];
            quint64 u = 0;
            for (qsizetype k = at; k < at + 4; ++k)
                u = u << 16 | (k < text.size() ? foldedUnit(text[k].unicode()) : 0);
            e->units = u;
        }
        std::sort(from, to, [](const Entry &a, const Entry &b) { return a.units < b.units; });
    }
    // Entries sorted on their units from `at`: each run of equal units sorted on what follows.
    void sortRuns(Entry *from, Entry *to, qsizetype at) const
    {
        for (Entry *run = from; run != to;) {
            Entry *end = run + 1;
            while (end != to && end->units == run->units)
                ++end;
            if (end - run > 1) {
                if (m_texts[run->index].size() < at + 4)
                    std::sort(run, end,
                              [&](const Entry &a, const Entry &b) { return m_texts[a.index] < m_texts[b.index]; });
                else
                    sort(run, end, at + 4);
            }
            run = end;
        }
    }

private:
    const std::vector<QStringView> &m_texts;
};

void sortByFoldedUnits(const TextTable &t, std::vector<quint32> &order)
{
    using Entry = FoldedUnitSorter::Entry;
    const size_t n = t.size();
    std::vector<QStringView> texts(n);
    std::vector<Entry> entries(n);
    for (size_t i = 0; i < n; ++i) {
        texts[i] = t.texts[qsizetype(i)];
        entries[i].index = quint32(i);
    }
    const FoldedUnitSorter sorter(texts);
    Entry *const begin = entries.data(), *const end = begin + n;
    sorter.sortOnUnits(begin, end, 0);
    // The runs of a long list are sorted further in a few parts at once, split between runs.
    const size_t parts = n >= 32768 ? size_t(std::clamp(QThread::idealThreadCount(), 1, 4)) : 1;
    std::vector<Entry *> bounds {begin};
    for (size_t p = 1; p < parts; ++p) {
        Entry *at = std::max(begin + n * p / parts, bounds.back());
        while (at != begin && at != end && at->units == (at - 1)->units)
            ++at;
        bounds.push_back(at);
    }
    bounds.push_back(end);
    std::vector<std::thread> workers;
    for (size_t p = 1; p + 1 < bounds.size(); ++p)
        workers.emplace_back([&, p] { sorter.sortRuns(bounds[p], bounds[p + 1], 0); });
    sorter.sortRuns(bounds[0], bounds[1], 0);
    for (std::thread &w : workers)
        w.join();
    for (size_t i = 0; i < n; ++i)
        order[i] = entries[i].index;
}

// The sort keys, the costly part, made on a few threads for long lists: work(from, to, part) for
// each part of [0, n).
template<typename Work>
void inParts(size_t n, Work work)
{
    constexpr size_t PerThread = 8192;
    const size_t threads = std::clamp<size_t>(n / PerThread, 1, size_t(std::max(QThread::idealThreadCount(), 1)));
    std::vector<std::thread> workers;
    for (size_t w = 1; w < threads; ++w)
        workers.emplace_back(work, n * w / threads, n * (w + 1) / threads, w);
    work(0, n / threads, 0);
    for (std::thread &w : workers)
        w.join();
}

// Orders texts whose collation keys compare as given: the empty text first, ties by tieBreak.
template<typename Compare>
void sortWithKeys(const TextTable &t, std::vector<quint32> &order, Compare compareKeys)
{
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = quint32(i);
    std::sort(order.begin(), order.end(), [&](quint32 a, quint32 b) {
        if (t.isEmpty(a) != t.isEmpty(b))
            return t.isEmpty(a);
        if (const int c = compareKeys(a, b); c != 0)
            return c < 0;
        return t.tieBreak(a, b);
    });
}

void sortByQtKeys(const TextTable &t, std::vector<quint32> &order)
{
    const size_t n = t.size();
    std::vector<std::optional<QCollatorSortKey>> keys(n);
    inParts(n, [&](size_t from, size_t to, size_t) {
        QCollator own;
        own.setCaseSensitivity(Qt::CaseInsensitive);
        QString folded;
        for (size_t i = from; i < to; ++i) {
            const QString &text = t.texts[qsizetype(i)];
            folded.resize(text.size());
            foldInto(text, reinterpret_cast<char16_t *>(folded.data()));
            keys[i].emplace(own.sortKey(folded));
        }
    });
    sortWithKeys(t, order, [&](quint32 a, quint32 b) { return keys[a]->compare(*keys[b]); });
}

struct CollatorCloser {
    void operator()(UCollator *c) const { ucol_close(c); }
};
using CollatorHandle = std::unique_ptr<UCollator, CollatorCloser>;

// An ICU collator for the locale set up as QCollator sets up its own for comparing without regard
// to case; null unless it orders a set of probe texts exactly as the given collator does, so that
// a collator set up otherwise is never used in its place.
CollatorHandle icuCollatorLike(const QCollator &collator)
{
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray name = collator.locale().bcp47Name().replace(QLatin1Char('-'), QLatin1Char('_')).toLatin1();
    CollatorHandle icu(ucol_open(name.constData(), &status));
    ucol_setAttribute(icu.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(icu.get(), UCOL_STRENGTH, UCOL_SECONDARY, &status);
    ucol_setAttribute(icu.get(), UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    ucol_setAttribute(icu.get(), UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    if (U_FAILURE(status) || !icu)
        return {};
    static const QString probe[] = {QString(),
                                    QStringLiteral(" "),
                                    QStringLiteral("-a"),
                                    QStringLiteral("0"),
                                    QStringLiteral("10"),
                                    QStringLiteral("9"),
                                    QStringLiteral("_"),
                                    QStringLiteral("a"),
                                    QStringLiteral("A"),
                                    QStringLiteral("a b"),
                                    QStringLiteral("ab"),
                                    QStringLiteral("a-b"),
                                    QStringLiteral("b"),
                                    QStringLiteral("z"),
                                    QStringLiteral("\u00e9"),
                                    QStringLiteral("e"),
                                    QStringLiteral("\u00e4"),
                                    QStringLiteral("ae"),
                                    QStringLiteral("\u00f6"),
                                    QStringLiteral("o"),
                                    QStringLiteral("\u00df"),
                                    QStringLiteral("ss"),
                                    QStringLiteral("\u00e5"),
                                    QStringLiteral("ch"),
                                    QStringLiteral("\u0436"),
                                    QStringLiteral("\u03b1"),
                                    QStringLiteral("\u4e00"),
                                    QStringLiteral("\u3042"),
                                    QStringLiteral("\uff21"),
                                    QStringLiteral("\u0142"),
                                    QStringLiteral("\u00f8"),
                                    QStringLiteral("y"),
                                    QStringLiteral("\u0131"),
                                    QStringLiteral("\u0308a")};
    constexpr size_t n = std::size(probe);
    std::vector<QCollatorSortKey> qtKeys;
    std::vector<QByteArray> icuKeys;
    for (const QString &p : probe) {
        qtKeys.push_back(collator.sortKey(p));
        const auto *text = reinterpret_cast<const UChar *>(p.utf16());
        QByteArray key(ucol_getSortKey(icu.get(), text, int32_t(p.size()), nullptr, 0), Qt::Uninitialized);
        ucol_getSortKey(icu.get(), text, int32_t(p.size()), reinterpret_cast<uint8_t *>(key.data()),
                        int32_t(key.size()));
        icuKeys.push_back(key);
    }
    const auto sign = [](int c) { return (c > 0) - (c < 0); };
    for (size_t a = 0; a < n; ++a)
        for (size_t b = 0; b < n; ++b)
            if (sign(qtKeys[a].compare(qtKeys[b])) != sign(std::strcmp(icuKeys[a].constData(), icuKeys[b].constData())))
                return {};
    return icu;
}

// Sorts on ICU sort keys kept as bytes, those of each part of the list in one block, compared on
// their first eight bytes at once and then byte by byte (a key ends in its only zero byte).
void sortByIcuKeys(const TextTable &t, const UCollator *icu, std::vector<quint32> &order)
{
    const size_t n = t.size();
    struct Key {
        quint64 head; // the first eight bytes, the first the highest
        size_t part, offset;
    };
    std::vector<Key> keys(n);
    std::vector<std::vector<uint8_t>> blocks(size_t(std::max(QThread::idealThreadCount(), 1)));
    inParts(n, [&](size_t from, size_t to, size_t part) {
        std::vector<uint8_t> &block = blocks[part];
        block.reserve((to - from) * 48);
        std::vector<char16_t> folded;
        for (size_t i = from; i < to; ++i) {
            const QString &text = t.texts[qsizetype(i)];
            folded.resize(size_t(text.size()));
            foldInto(text, folded.data());
            const size_t at = block.size();
            size_t room = folded.size() * 4 + 16;
            for (;;) {
                block.resize(at + room);
                const size_t need = size_t(ucol_getSortKey(icu, reinterpret_cast<const UChar *>(folded.data()),
                                                           int32_t(folded.size()), block.data() + at, int32_t(room)));
                if (need <= room) {
                    block.resize(at + need);
                    break;
                }
                room = need;
            }
            quint64 head = 0;
            for (size_t k = 0; k < 8; ++k)
                head = head << 8 | (at + k < block.size() ? block[at + k] : 0);
            keys[i] = {head, part, at};
        }
    });
    sortWithKeys(t, order, [&](quint32 a, quint32 b) {
        const Key &x = keys[a], &y = keys[b];
        if (x.head != y.head)
            return x.head < y.head ? -1 : 1;
        // Equal heads: both keys are at least eight bytes long unless they ended within them.
        constexpr quint64 ones = 0x0101010101010101ull;
        if (((x.head - ones) & ~x.head & (ones << 7)) != 0)
            return 0; // a zero byte: the keys ended there, alike
        const uint8_t *p = blocks[x.part].data() + x.offset, *q = blocks[y.part].data() + y.offset;
        return std::strcmp(reinterpret_cast<const char *>(p + 8), reinterpret_cast<const char *>(q + 8));
    });
}

// The order in which the texts of a table are shown: the empty text first, then by the locale's
// collation of the folded texts without regard to case, then by the folded and the own text.
std::vector<quint32> displayOrder(const TextTable &t)
{
    const size_t n = t.size();
    std::vector<quint32> order(n);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    if (t.plain && collatesByCodeUnits(collator)) {
        sortByFoldedUnits(t, order);
        return order;
    }
    if (const CollatorHandle icu = collator.locale().language() == QLocale::C ? nullptr : icuCollatorLike(collator))
        sortByIcuKeys(t, icu.get(), order);
    else
        sortByQtKeys(t, order);
    return order;
}

QStringList textsInOrder(const TextTable &t, const std::vector<quint32> &order)
{
    QStringList out;
    out.reserve(qsizetype(order.size()));
    for (quint32 i : order)
        out << t.texts[i];
    return out;
}

} // namespace

QString fold(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    foldInto(text, reinterpret_cast<char16_t *>(out.data()));
    return out;
}

bool equalsIgnoreCase(QStringView a, QStringView b)
{
    return a.size() == b.size() && fold(a) == fold(b);
}

quint64 hashText(QStringView text)
{
    return hashOf(text.utf16(), size_t(text.size()));
}

void sortForDisplay(QStringList &values)
{
    bool plain = true;
    for (const QString &v : values)
        plain = plain && isPlain(v);
    const TextTable t {values, plain};
    values = textsInOrder(t, displayOrder(t));
}

// The distinct values, found through an open-addressing table of their folded texts' hashes.
struct SortedValueList::Data {
    QStringList texts; // in the order added
    bool plain = true;
    // Per bucket: the entry + 1 (0 = free) in the low half, the high half of its hash above.
    std::vector<quint64> buckets = std::vector<quint64>(64, 0);
    std::vector<quint64> hashes;  // of each value's folded text
    std::vector<char16_t> folded; // scratch of add()

    static quint64 tag(quint64 hash) { return hash & 0xFFFFFFFF00000000ull; }

    // The bucket holding the value equal to text without regard to case (folded: its folded
    // form, or null to fold it here when needed), or the free bucket where it would go.
    size_t find(QStringView text, const char16_t *folded, quint64 hash) const
    {
        QVarLengthArray<char16_t, 128> other, mine;
        const size_t mask = buckets.size() - 1;
        for (size_t s = size_t(hash) & mask;; s = (s + 1) & mask) {
            const quint64 b = buckets[s];
            if (b == 0)
                return s;
            if (tag(b) != tag(hash))
                continue;
            // Most repeated values are spelled alike: their folded forms need no comparing.
            const QString &held = texts[qsizetype(quint32(b)) - 1];
            if (held.size() != text.size())
                continue;
            if (held == text)
                return s;
            if (!folded) {
                mine.resize(text.size());
                foldInto(text, mine.data());
                folded = mine.data();
            }
            other.resize(held.size());
            foldInto(held, other.data());
            if (std::equal(other.begin(), other.end(), folded))
                return s;
        }
    }
    void insert(size_t bucket, const QString &text, quint64 hash)
    {
        texts << text;
        hashes.push_back(hash);
        buckets[bucket] = tag(hash) | quint64(texts.size());
        if (hashes.size() * 2 > buckets.size())
            rehash(buckets.size() * 2);
    }
    void rehash(size_t size)
    {
        std::vector<quint64> bigger(size, 0);
        const size_t mask = size - 1;
        for (size_t e = 0; e < hashes.size(); ++e) {
            size_t s = size_t(hashes[e]) & mask;
            while (bigger[s] != 0)
                s = (s + 1) & mask;
            bigger[s] = tag(hashes[e]) | quint64(e + 1);
        }
        buckets = std::move(bigger);
    }
};

SortedValueList::SortedValueList() : d(std::make_unique<Data>()) {}
SortedValueList::~SortedValueList() = default;
SortedValueList::SortedValueList(SortedValueList &&) noexcept = default;
SortedValueList &SortedValueList::operator=(SortedValueList &&) noexcept = default;

bool SortedValueList::add(QStringView value)
{
    return addText(value, nullptr);
}

bool SortedValueList::add(const QString &value)
{
    return addText(value, &value);
}

bool SortedValueList::addText(QStringView value, const QString *shared)
{
    d->folded.resize(size_t(value.size()));
    const bool plain = foldInto(value, d->folded.data());
    const quint64 hash = hashOf(d->folded.data(), d->folded.size());
    const size_t bucket = d->find(value, d->folded.data(), hash);
    if (d->buckets[bucket] != 0)
        return false;
    d->plain = d->plain && plain;
    d->insert(bucket, shared ? *shared : value.toString(), hash);
    return true;
}

void SortedValueList::addAll(const SortedValueList &other)
{
    const Data &o = *other.d;
    for (qsizetype i = 0; i < o.texts.size(); ++i) {
        const quint64 hash = o.hashes[size_t(i)];
        const size_t bucket = d->find(o.texts[i], nullptr, hash);
        if (d->buckets[bucket] == 0)
            d->insert(bucket, o.texts[i], hash);
    }
    d->plain = d->plain && o.plain;
}

bool SortedValueList::contains(QStringView value) const
{
    return indexOf(value) >= 0;
}

int SortedValueList::indexOf(QStringView value) const
{
    QVarLengthArray<char16_t, 128> folded(value.size());
    foldInto(value, folded.data());
    const quint64 hash = hashOf(folded.data(), size_t(folded.size()));
    const size_t bucket = d->find(value, folded.data(), hash);
    return int(quint32(d->buckets[bucket])) - 1;
}

void SortedValueList::reserve(int values)
{
    d->texts.reserve(std::max(values, 0));
    d->hashes.reserve(size_t(std::max(values, 0)));
    size_t size = d->buckets.size();
    while (size < size_t(std::max(values, 0)) * 2)
        size *= 2;
    if (size != d->buckets.size())
        d->rehash(size);
}

int SortedValueList::count() const
{
    return int(d->texts.size());
}

QStringList SortedValueList::values() const
{
    const TextTable t {d->texts, d->plain};
    return textsInOrder(t, displayOrder(t));
}

} // namespace TextRules
