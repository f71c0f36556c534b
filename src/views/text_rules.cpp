#include "views/text_rules.h"

#include <QChar>
#include <QCollator>
#include <QHash>
#include <QThread>

#include <algorithm>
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

QString fold(QStringView text)
{
    if (isAscii(text))
        return mapAscii(text, u'A', u'Z', 32);
    return mapChars(text, [](char32_t c) { return QChar::toCaseFolded(c); });
}

bool equalsIgnoreCase(QStringView a, QStringView b)
{
    return a.size() == b.size() && fold(a) == fold(b);
}

namespace {

// Orders texts with their folded forms given: the empty text first, then by collation without
// regard to case, then by the folded and the own text.
QStringList sortedWithFolded(const QStringList &values, const QStringList &folded)
{
    struct Entry {
        int index;
        bool empty;
    };
    const int n = int(values.size());
    std::vector<Entry> entries;
    entries.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        entries.push_back({i, values[i].isEmpty()});
    std::vector<std::optional<QCollatorSortKey>> keys(static_cast<size_t>(n));
    // The sort keys, the costly part, on a few threads for long lists (a collator each).
    const auto makeKeys = [&](int from, int to) {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        for (int i = from; i < to; ++i)
            keys[size_t(i)].emplace(collator.sortKey(folded[i]));
    };
    constexpr int PerThread = 8192;
    const int threads = std::clamp(n / PerThread, 1, std::max(QThread::idealThreadCount(), 1));
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t)
        workers.emplace_back(makeKeys, int(qint64(n) * t / threads), int(qint64(n) * (t + 1) / threads));
    makeKeys(0, int(qint64(n) / threads));
    for (std::thread &w : workers)
        w.join();
    std::sort(entries.begin(), entries.end(), [&](const Entry &a, const Entry &b) {
        if (a.empty != b.empty)
            return a.empty;
        if (const int c = keys[size_t(a.index)]->compare(*keys[size_t(b.index)]); c != 0)
            return c < 0;
        if (folded[a.index] != folded[b.index])
            return folded[a.index] < folded[b.index];
        return values[a.index] < values[b.index];
    });
    QStringList sorted;
    sorted.reserve(values.size());
    for (const Entry &e : entries)
        sorted << values[e.index];
    return sorted;
}

} // namespace

void sortForDisplay(QStringList &values)
{
    QStringList folded;
    folded.reserve(values.size());
    for (const QString &v : values)
        folded << fold(v);
    values = sortedWithFolded(values, folded);
}

struct SortedValueList::Data {
    QHash<QString, int> byFolded; // folded text -> index in order
    QStringList order;            // values in the order added
    QStringList folded;           // their folded texts
};

SortedValueList::SortedValueList() : d(std::make_unique<Data>()) {}
SortedValueList::~SortedValueList() = default;
SortedValueList::SortedValueList(SortedValueList &&) noexcept = default;
SortedValueList &SortedValueList::operator=(SortedValueList &&) noexcept = default;

bool SortedValueList::add(const QString &value)
{
    const QString key = fold(value);
    if (d->byFolded.contains(key))
        return false;
    d->byFolded.insert(key, int(d->order.size()));
    d->order << value;
    d->folded << key;
    return true;
}

bool SortedValueList::contains(QStringView value) const
{
    return d->byFolded.contains(fold(value));
}

int SortedValueList::count() const
{
    return int(d->order.size());
}

QStringList SortedValueList::values() const
{
    return sortedWithFolded(d->order, d->folded);
}

} // namespace TextRules
