#include "views/text_rules.h"

#include "platform/work_in_parts.h"

#include <QChar>
#include <QCollator>
#include <QLocale>
#include <QThread>
#include <QVarLengthArray>
#include <QtEndian>

#include <unicode/ucol.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <optional>
#include <vector>

namespace TextRules {

namespace {

// Memory for the large lists that gathering and sorting values work in, kept when freed for the
// next time: the same lists come and go every time a group is chosen or a folder listed, and memory
// given back to the system costs a page fault per page when it is taken again. Blocks of 64 KB and
// more are kept, by size rounded up to a power of two, up to 64 MB in all.
class ScratchMemory final : public std::pmr::memory_resource {
public:
    ~ScratchMemory() override
    {
        for (std::vector<void *> &blocks : m_free)
            for (void *p : blocks)
                ::operator delete(p);
    }

private:
    static constexpr size_t Smallest = 16, Largest = 40; // size classes 2^16 .. 2^40 bytes
    static constexpr size_t Kept = size_t(64) << 20;

    static size_t sizeClass(size_t bytes) { return size_t(std::bit_width(bytes - 1)); }

    void *do_allocate(size_t bytes, size_t alignment) override
    {
        if (bytes < (size_t(1) << Smallest) || alignment > alignof(std::max_align_t))
            return std::pmr::new_delete_resource()->allocate(bytes, alignment);
        const size_t c = sizeClass(bytes);
        {
            const std::lock_guard lock(m_mutex);
            if (c < m_free.size() && !m_free[c].empty()) {
                void *p = m_free[c].back();
                m_free[c].pop_back();
                m_kept -= size_t(1) << c;
                return p;
            }
        }
        return ::operator new(size_t(1) << c);
    }
    void do_deallocate(void *p, size_t bytes, size_t alignment) override
    {
        if (bytes < (size_t(1) << Smallest) || alignment > alignof(std::max_align_t)) {
            std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
            return;
        }
        const size_t c = sizeClass(bytes);
        {
            const std::lock_guard lock(m_mutex);
            if (m_kept + (size_t(1) << c) <= Kept && c <= Largest) {
                if (m_free.size() <= c)
                    m_free.resize(c + 1);
                m_free[c].push_back(p);
                m_kept += size_t(1) << c;
                return;
            }
        }
        ::operator delete(p);
    }
    bool do_is_equal(const std::pmr::memory_resource &other) const noexcept override { return this == &other; }

    std::mutex m_mutex;
    std::vector<std::vector<void *>> m_free; // per size class
    size_t m_kept = 0;
};

std::pmr::memory_resource *scratch()
{
    static ScratchMemory memory;
    return &memory;
}

// A list in scratch memory.
template<typename T>
using Scratch = std::pmr::vector<T>;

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
    const Scratch<QStringView> &texts;
    bool plain; // no NUL and no surrogate in any text: each unit folds on its own

    size_t size() const { return texts.size(); }
    bool isEmpty(size_t i) const { return texts[i].isEmpty(); }
    // The folded texts compared unit by unit, from unit `from` on (plain texts only).
    int compareFoldedFrom(size_t a, size_t b, qsizetype from) const
    {
        const QStringView x = texts[a], y = texts[b];
        const qsizetype n = std::min(x.size(), y.size());
        const char16_t *p = x.utf16();
        const char16_t *q = y.utf16();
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
        const QStringView x = texts[a], y = texts[b];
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

// Sorts the texts of a table on keys read eight bytes at a time: the entries are sorted on their
// first chunk, then each run of entries whose chunks agree on the next one, and so on, so that
// most comparisons are of two numbers held side by side. Keys is a source of
//   quint64 chunk(index, level): the key's bytes [8 * level, 8 * level + 8), the first the highest;
//   bool endsIn(index, level): whether the key ends within that chunk (keys with equal chunks that
//   end there are equal);
//   bool less(a, b): the order of texts whose keys are equal.
struct ChunkEntry {
    quint64 chunk;
    quint32 index;
};

template<typename Keys>
class ChunkSorter {
public:
    explicit ChunkSorter(const Keys &keys) : m_keys(keys) {}

    // Sorts the entries on their keys from chunk `level` on.
    void sort(ChunkEntry *from, ChunkEntry *to, size_t level) const
    {
        sortOnChunk(from, to, level);
        sortRuns(from, to, level);
    }
    // Sorts the entries on their chunk `level` only.
    void sortOnChunk(ChunkEntry *from, ChunkEntry *to, size_t level) const
    {
        for (ChunkEntry *e = from; e != to; ++e)
            e->chunk = m_keys.chunk(e->index, level);
        std::sort(from, to, [](const ChunkEntry &a, const ChunkEntry &b) { return a.chunk < b.chunk; });
    }
    // Entries sorted on their chunk `level`: each run of equal chunks sorted on what follows.
    void sortRuns(ChunkEntry *from, ChunkEntry *to, size_t level) const
    {
        for (ChunkEntry *run = from; run != to;) {
            ChunkEntry *end = run + 1;
            while (end != to && end->chunk == run->chunk)
                ++end;
            if (end - run > 1) {
                if (m_keys.endsIn(run->index, level))
                    std::sort(run, end,
                              [&](const ChunkEntry &a, const ChunkEntry &b) { return m_keys.less(a.index, b.index); });
                else
                    sort(run, end, level + 1);
            }
            run = end;
        }
    }

private:
    const Keys &m_keys;
};

// Sorts entries [begin, end) on their keys. A long list is spread over the values of its keys'
// first two bytes, which no run of equal chunks crosses, and then sorted in a few parts at once.
template<typename Keys>
void sortInChunks(const Keys &keys, ChunkEntry *begin, ChunkEntry *end)
{
    const ChunkSorter<Keys> sorter(keys);
    const size_t n = size_t(end - begin);
    const size_t parts = n >= 32768 ? size_t(std::clamp(QThread::idealThreadCount(), 1, 4)) : 1;
    if (parts == 1) {
        sorter.sort(begin, end, 0);
        return;
    }
    RunParts(int(parts), [&](size_t p) {
        for (ChunkEntry *e = begin + n * p / parts; e != begin + n * (p + 1) / parts; ++e)
            e->chunk = keys.chunk(e->index, 0);
    });
    // Spread by the first two bytes (a counting sort).
    constexpr size_t Heads = 65536;
    Scratch<quint32> first(Heads + 1, 0, scratch());
    for (const ChunkEntry *e = begin; e != end; ++e)
        ++first[size_t(e->chunk >> 48) + 1];
    for (size_t h = 1; h <= Heads; ++h)
        first[h] += first[h - 1];
    Scratch<ChunkEntry> spread(n, scratch());
    {
        Scratch<quint32> at(first.begin(), first.end() - 1, scratch());
        for (const ChunkEntry *e = begin; e != end; ++e)
            spread[at[size_t(e->chunk >> 48)]++] = *e;
    }
    std::copy(spread.begin(), spread.end(), begin);
    // Parts of about equal length, each made of whole heads.
    std::vector<ChunkEntry *> bounds {begin};
    for (size_t h = 0, p = 1; h < Heads && p < parts; ++h)
        if (first[h + 1] >= n * p / parts && first[h + 1] > size_t(bounds.back() - begin)) {
            bounds.push_back(begin + first[h + 1]);
            ++p;
        }
    while (bounds.size() <= parts)
        bounds.push_back(end);
    RunParts(int(parts), [&](size_t p) {
        ChunkEntry *from = bounds[p], *to = bounds[p + 1];
        std::sort(from, to, [](const ChunkEntry &a, const ChunkEntry &b) { return a.chunk < b.chunk; });
        sorter.sortRuns(from, to, 0);
    });
}

// Plain texts keyed by their folded code units, four to a chunk, then ordered by their own text.
// Without NULs, a text that ends pads its chunk with units below any of its own, so texts whose
// chunks agree and that end within them are equal when folded. The folded texts lie one after
// another in one block, each text's units from its start.
struct FoldedUnitKeys {
    const TextTable &t;
    const char16_t *folded;
    const Scratch<size_t> &start;
    quint64 chunk(quint32 index, size_t level) const
    {
        const size_t at = level * 4, size = size_t(t.texts[index].size());
        const char16_t *p = folded + start[index] + at;
        if (at + 4 <= size) {
            quint64 u;
            std::memcpy(&u, p, sizeof u);
            u = qFromLittleEndian(u); // the first unit the lowest
            return u << 48 | (u & 0xFFFF0000u) << 16 | (u >> 16 & 0xFFFF0000u) | u >> 48;
        }
        quint64 u = 0;
        for (size_t k = 0; k < 4; ++k)
            u = u << 16 | (at + k < size ? p[k] : 0);
        return u;
    }
    bool endsIn(quint32 index, size_t level) const { return t.texts[index].size() < qsizetype(level) * 4 + 4; }
    bool less(quint32 a, quint32 b) const { return t.texts[a] < t.texts[b]; }
};

void sortByFoldedUnits(const TextTable &t, Scratch<quint32> &order)
{
    const size_t n = t.size();
    // The folded texts, made in a few parts at once for a long list.
    Scratch<size_t> start(n + 1, 0, scratch());
    for (size_t i = 0; i < n; ++i)
        start[i + 1] = start[i] + size_t(t.texts[i].size());
    Scratch<char16_t> folded(start[n], scratch());
    const size_t parts = n >= 32768 ? size_t(std::clamp(QThread::idealThreadCount(), 1, 4)) : 1;
    WorkInParts(qsizetype(n), int(parts), [&](size_t from, size_t to, int) {
        for (size_t i = from; i < to; ++i)
            foldInto(t.texts[i], folded.data() + start[i]);
    });
    Scratch<ChunkEntry> entries(n, scratch());
    for (size_t i = 0; i < n; ++i)
        entries[i].index = quint32(i);
    sortInChunks(FoldedUnitKeys {t, folded.data(), start}, entries.data(), entries.data() + n);
    for (size_t i = 0; i < n; ++i)
        order[i] = entries[i].index;
}

// The sort keys, the costly part, made on a few threads for long lists: work(from, to, part) for
// each part of [0, n).
template<typename Work>
void inParts(size_t n, const Work &work)
{
    WorkInParts(qsizetype(n), PartsFor(qsizetype(n), 8192, QThread::idealThreadCount()), work);
}

// Orders texts whose collation keys compare as given: the empty text first, ties by tieBreak.
template<typename Compare>
void sortWithKeys(const TextTable &t, Scratch<quint32> &order, Compare compareKeys)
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

void sortByQtKeys(const TextTable &t, Scratch<quint32> &order)
{
    const size_t n = t.size();
    std::vector<std::optional<QCollatorSortKey>> keys(n);
    inParts(n, [&](size_t from, size_t to, size_t) {
        QCollator own;
        own.setCaseSensitivity(Qt::CaseInsensitive);
        QString folded;
        for (size_t i = from; i < to; ++i) {
            const QStringView text = t.texts[i];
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

// ICU sort keys kept as bytes, each ending in its only zero byte; texts with equal keys are
// ordered by their folded and their own text.
struct IcuKeys {
    const TextTable &t;
    Scratch<const uint8_t *> keys;
    quint64 chunk(quint32 index, size_t level) const
    {
        // Only a key that did not end in the chunks before is read on. Eight bytes are read at once
        // (a block of keys ends in eight zero bytes), the bytes after the key's end cleared.
        quint64 bytes;
        std::memcpy(&bytes, keys[index] + level * 8, sizeof bytes);
        bytes = qFromLittleEndian(bytes); // the first byte the lowest
        constexpr quint64 ones = 0x0101010101010101ull;
        // The lowest zero byte is flagged exactly (others only above it).
        if (const quint64 zero = (bytes - ones) & ~bytes & (ones << 7); zero != 0) {
            const int end = std::countr_zero(zero) / 8;
            bytes &= end == 0 ? 0 : ~quint64(0) >> (64 - 8 * end);
        }
        return qbswap(bytes); // the first byte the highest
    }
    // The chunk's last byte is zero only when the key ended within it.
    bool endsIn(quint32 index, size_t level) const { return (chunk(index, level) & 0xFF) == 0; }
    bool less(quint32 a, quint32 b) const { return t.tieBreak(a, b); }
};

// Sorts on ICU sort keys, those of each part of the list made on a thread of its own into one
// block; the empty texts first.
void sortByIcuKeys(const TextTable &t, const UCollator *icu, Scratch<quint32> &order)
{
    const size_t n = t.size();
    struct Place {
        size_t part, offset;
    };
    Scratch<Place> places(n, scratch());
    Scratch<Scratch<uint8_t>> blocks(size_t(std::max(QThread::idealThreadCount(), 1)), scratch());
    inParts(n, [&](size_t from, size_t to, size_t part) {
        Scratch<uint8_t> &block = blocks[part];
        block.reserve((to - from) * 48);
        std::vector<char16_t> folded;
        for (size_t i = from; i < to; ++i) {
            const QStringView text = t.texts[i];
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
            places[i] = {part, at};
        }
        block.resize(block.size() + 8, 0);
    });
    IcuKeys keys {t, Scratch<const uint8_t *>(n, scratch())};
    for (size_t i = 0; i < n; ++i)
        keys.keys[i] = blocks[places[i].part].data() + places[i].offset;
    Scratch<ChunkEntry> entries(scratch());
    entries.reserve(n);
    size_t empties = 0;
    for (size_t i = 0; i < n; ++i)
        if (t.isEmpty(i))
            order[empties++] = quint32(i);
        else
            entries.push_back({0, quint32(i)});
    sortInChunks(keys, entries.data(), entries.data() + entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        order[empties + i] = entries[i].index;
}

// The order in which the texts of a table are shown: the empty text first, then by the locale's
// collation of the folded texts without regard to case, then by the folded and the own text.
Scratch<quint32> displayOrder(const TextTable &t)
{
    const size_t n = t.size();
    Scratch<quint32> order(n, scratch());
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
    Scratch<QStringView> texts(scratch());
    texts.reserve(size_t(values.size()));
    for (const QString &v : values) {
        plain = plain && isPlain(v);
        texts.push_back(v);
    }
    const TextTable t {texts, plain};
    const Scratch<quint32> order = displayOrder(t);
    QStringList sorted;
    sorted.reserve(values.size());
    for (quint32 i : order)
        sorted << values[qsizetype(i)];
    values = std::move(sorted);
}

namespace {

// Copies of texts, each followed by a NUL, in blocks of QString data that never move: the lists
// of values made from them share the blocks rather than copying the texts again.
class TextBlocks {
public:
    using Block = QTypedArrayData<char16_t>;
    static constexpr quint32 None = ~quint32(0);

    TextBlocks() = default;
    TextBlocks(const TextBlocks &) = delete;
    TextBlocks &operator=(const TextBlocks &) = delete;
    ~TextBlocks()
    {
        for (Block *b : m_blocks)
            if (!b->deref())
                Block::deallocate(b);
    }

    // A copy of text; block is set to the block holding it (None for a null text, which has none).
    QStringView copy(QStringView text, quint32 &block)
    {
        if (text.isNull()) {
            block = None;
            return {};
        }
        const size_t n = size_t(text.size());
        if (m_blocks.empty() || n + 1 > m_left) {
            // Blocks grow with the list, from a few texts to about 64 KB.
            m_room = std::min<size_t>(m_room * 2, 32768);
            const size_t room = std::max(n + 1, m_room);
            auto [header, data] = Block::allocate(qsizetype(room));
            Q_CHECK_PTR(header);
            m_blocks.push_back(header);
            m_at = data;
            m_left = room;
        }
        char16_t *at = m_at;
        std::copy_n(text.utf16(), n, at);
        at[n] = u'\0';
        m_at += n + 1;
        m_left -= n + 1;
        block = quint32(m_blocks.size() - 1);
        return QStringView(at, qsizetype(n));
    }
    // Shares the blocks of other; the blocks of other are numbered from the returned number on.
    quint32 adopt(const TextBlocks &other)
    {
        const quint32 first = quint32(m_blocks.size());
        for (Block *b : other.m_blocks) {
            b->ref();
            m_blocks.push_back(b);
        }
        m_left = 0; // the next copy starts a block of its own
        return first;
    }
    Block *block(quint32 index) const { return m_blocks[index]; }
    size_t count() const { return m_blocks.size(); }

private:
    std::vector<Block *> m_blocks; // one reference to each held here
    char16_t *m_at = nullptr;
    size_t m_left = 0, m_room = 128;
};

// Whether held is the value text is without regard to case (folded: text's folded form, or null to
// fold it here when needed).
bool sameValue(QStringView held, QStringView text, const char16_t *folded)
{
    if (held.size() != text.size())
        return false;
    // Most repeated values are spelled alike: their folded forms need no comparing.
    if (held == text)
        return true;
    QVarLengthArray<char16_t, 128> other, mine;
    if (!folded) {
        mine.resize(text.size());
        foldInto(text, mine.data());
        folded = mine.data();
    }
    other.resize(held.size());
    foldInto(held, other.data());
    return std::equal(other.begin(), other.end(), folded);
}

// Per bucket of a table of values: the entry + 1 (0 = free) in the low half, the high half of the
// value's hash above.
inline quint64 hashTag(quint64 hash)
{
    return hash & 0xFFFFFFFF00000000ull;
}

// A table of the given size (a power of two) holding entries 0 .. count-1 by their hashes.
template<typename HashOf>
Scratch<quint64> hashTable(size_t size, size_t count, const HashOf &hashOf)
{
    Scratch<quint64> table(size, 0, scratch());
    const size_t mask = size - 1;
    for (size_t e = 0; e < count; ++e) {
        const quint64 hash = hashOf(e);
        size_t s = size_t(hash) & mask;
        while (table[s] != 0)
            s = (s + 1) & mask;
        table[s] = hashTag(hash) | quint64(e + 1);
    }
    return table;
}

} // namespace

// The distinct values, found through an open-addressing table of their folded texts' hashes.
struct SortedValueList::Data {
    struct Entry {
        QStringView text; // in one of blocks
        quint64 hash;     // of the folded text
        quint32 block;
    };
    Scratch<Entry> entries {scratch()}; // in the order added
    TextBlocks blocks;
    bool plain = true;
    Scratch<quint64> buckets = Scratch<quint64>(64, 0, scratch());
    std::vector<char16_t> folded; // scratch of add()

    // The bucket holding the value equal to text without regard to case (folded: its folded
    // form, or null to fold it here when needed), or the free bucket where it would go.
    size_t find(QStringView text, const char16_t *folded, quint64 hash) const
    {
        const size_t mask = buckets.size() - 1;
        for (size_t s = size_t(hash) & mask;; s = (s + 1) & mask) {
            const quint64 b = buckets[s];
            if (b == 0)
                return s;
            if (hashTag(b) == hashTag(hash) && sameValue(entries[size_t(quint32(b)) - 1].text, text, folded))
                return s;
        }
    }
    void insert(size_t bucket, const Entry &entry)
    {
        entries.push_back(entry);
        buckets[bucket] = hashTag(entry.hash) | quint64(entries.size());
        if (entries.size() * 2 > buckets.size())
            rehash(buckets.size() * 2);
    }
    void rehash(size_t size)
    {
        buckets = hashTable(size, entries.size(), [&](size_t e) { return entries[e].hash; });
    }
    static size_t tableSizeFor(size_t values)
    {
        size_t size = 64;
        while (size < values * 2)
            size *= 2;
        return size;
    }
};

SortedValueList::SortedValueList() : d(std::make_unique<Data>()) {}
SortedValueList::~SortedValueList() = default;
SortedValueList::SortedValueList(SortedValueList &&) noexcept = default;
SortedValueList &SortedValueList::operator=(SortedValueList &&) noexcept = default;

bool SortedValueList::add(QStringView value)
{
    d->folded.resize(size_t(value.size()));
    const bool plain = foldInto(value, d->folded.data());
    const quint64 hash = hashOf(d->folded.data(), d->folded.size());
    const size_t bucket = d->find(value, d->folded.data(), hash);
    if (d->buckets[bucket] != 0)
        return false;
    d->plain = d->plain && plain;
    Data::Entry e {{}, hash, 0};
    e.text = d->blocks.copy(value, e.block);
    d->insert(bucket, e);
    return true;
}

void SortedValueList::addAll(const SortedValueList &other)
{
    const quint32 first = d->blocks.adopt(other.d->blocks);
    for (Data::Entry e : other.d->entries) {
        const size_t bucket = d->find(e.text, nullptr, e.hash);
        if (d->buckets[bucket] == 0) {
            if (e.block != TextBlocks::None)
                e.block += first;
            d->insert(bucket, e);
        }
    }
    d->plain = d->plain && other.d->plain;
}

namespace {

// Texts in blocks of TextBlocks, to be listed in display order sharing the blocks.
struct BlockTexts {
    Scratch<QStringView> texts {scratch()};
    Scratch<quint32> blockOf {scratch()}; // an index into blocks, or TextBlocks::None
    std::vector<TextBlocks::Block *> blocks;
    bool plain = true;

    QStringList sorted() const
    {
        const TextTable t {texts, plain};
        const Scratch<quint32> order = displayOrder(t);
        // One reference more to a block per text made.
        QStringList out;
        out.reserve(qsizetype(order.size()));
        std::vector<int> refs(blocks.size(), 0);
        for (quint32 i : order) {
            const quint32 b = blockOf[i];
            if (b == TextBlocks::None) {
                out.emplace_back();
                continue;
            }
            ++refs[b];
            out.emplace_back(
                QString::DataPointer(blocks[b], const_cast<char16_t *>(texts[i].utf16()), texts[i].size()));
        }
        for (size_t b = 0; b < refs.size(); ++b)
            if (refs[b] != 0)
                blocks[b]->ref_.fetchAndAddRelaxed(refs[b]);
        return out;
    }
};

} // namespace

QStringList SortedValueList::valuesOf(const std::vector<SortedValueList> &lists)
{
    size_t total = 0;
    for (const SortedValueList &l : lists)
        total += l.d->entries.size();
    const size_t shards = std::min<size_t>(lists.size(), size_t(std::max(QThread::idealThreadCount(), 1)));
    if (total < 32768 || shards < 2) {
        SortedValueList all;
        for (const SortedValueList &l : lists)
            all.addAll(l);
        return all.values();
    }
    // The values split by their hash into shards, each shard's repeats found on a thread of its
    // own; the lists are read in order, so each shard keeps the first spelling added.
    Scratch<Scratch<char>> keep(lists.size(), scratch());
    for (size_t l = 0; l < lists.size(); ++l)
        keep[l].assign(lists[l].d->entries.size(), 0);
    const auto shardOf = [&](quint64 hash) { return size_t((hash >> 24) & 0xFFFF) % shards; };
    const auto work = [&](size_t shard) {
        Scratch<quint64> buckets(Data::tableSizeFor(total / shards + 1024), 0, scratch());
        struct Held {
            QStringView text;
            quint64 hash;
        };
        Scratch<Held> held(scratch());
        size_t mask = buckets.size() - 1;
        for (size_t l = 0; l < lists.size(); ++l) {
            const Scratch<Data::Entry> &entries = lists[l].d->entries;
            for (size_t i = 0; i < entries.size(); ++i) {
                const Data::Entry &e = entries[i];
                if (shardOf(e.hash) != shard)
                    continue;
                size_t s = size_t(e.hash) & mask;
                for (; buckets[s] != 0; s = (s + 1) & mask)
                    if (hashTag(buckets[s]) == hashTag(e.hash)
                        && sameValue(held[size_t(quint32(buckets[s])) - 1].text, e.text, nullptr))
                        break;
                if (buckets[s] != 0)
                    continue;
                held.push_back({e.text, e.hash});
                buckets[s] = hashTag(e.hash) | quint64(held.size());
                keep[l][i] = 1;
                if (held.size() * 2 > buckets.size()) {
                    // A shard holding more than its share: its table grows.
                    buckets = hashTable(buckets.size() * 2, held.size(), [&](size_t h) { return held[h].hash; });
                    mask = buckets.size() - 1;
                }
            }
        }
    };
    RunParts(int(shards), work);
    BlockTexts kept;
    kept.texts.reserve(total);
    kept.blockOf.reserve(total);
    for (size_t l = 0; l < lists.size(); ++l) {
        const Data &from = *lists[l].d;
        const quint32 first = quint32(kept.blocks.size());
        for (size_t b = 0; b < from.blocks.count(); ++b)
            kept.blocks.push_back(from.blocks.block(quint32(b)));
        for (size_t i = 0; i < from.entries.size(); ++i)
            if (keep[l][i]) {
                const Data::Entry &e = from.entries[i];
                kept.texts.push_back(e.text);
                kept.blockOf.push_back(e.block == TextBlocks::None ? e.block : e.block + first);
            }
        kept.plain = kept.plain && from.plain;
    }
    return kept.sorted();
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
    d->entries.reserve(size_t(std::max(values, 0)));
    const size_t size = Data::tableSizeFor(size_t(std::max(values, 0)));
    if (size > d->buckets.size())
        d->rehash(size);
}

int SortedValueList::count() const
{
    return int(d->entries.size());
}

QStringList SortedValueList::values() const
{
    BlockTexts all;
    all.texts.reserve(d->entries.size());
    all.blockOf.reserve(d->entries.size());
    for (const Data::Entry &e : d->entries) {
        all.texts.push_back(e.text);
        all.blockOf.push_back(e.block);
    }
    for (size_t b = 0; b < d->blocks.count(); ++b)
        all.blocks.push_back(d->blocks.block(quint32(b)));
    all.plain = d->plain;
    return all.sorted();
}

QStringList sortedForDisplay(const std::vector<QStringView> &texts)
{
    TextBlocks copies;
    BlockTexts all;
    all.texts.reserve(texts.size());
    all.blockOf.reserve(texts.size());
    for (const QStringView text : texts) {
        quint32 block;
        all.texts.push_back(copies.copy(text, block));
        all.blockOf.push_back(block);
        all.plain = all.plain && isPlain(text);
    }
    for (size_t b = 0; b < copies.count(); ++b)
        all.blocks.push_back(copies.block(quint32(b)));
    return all.sorted();
}

} // namespace TextRules
