#pragma once

// Rows of long lists told apart by a text of two parts (a folder and a name), found without making
// the text: a table keyed by a hash of the text's characters, where two hashes meet the characters
// are compared. Nothing is allocated per row: millions of rows leave no small blocks to free.

#include "platform/zeroed_array.h"

#include <QStringView>

#include <cstddef>
#include <utility>

// A text of two parts, looked at where it lies.
using TextParts = std::pair<QStringView, QStringView>;

// Whether two texts of two parts are the same text, wherever each is cut.
inline bool SameText(const TextParts &a, const TextParts &b)
{
    if (a.first.size() + a.second.size() != b.first.size() + b.second.size())
        return false;
    if (a.first.size() == b.first.size())
        return a.first == b.first && a.second == b.second;
    const auto at = [](const TextParts &p, qsizetype i) {
        return i < p.first.size() ? p.first[i] : p.second[i - p.first.size()];
    };
    for (qsizetype i = 0, n = a.first.size() + a.second.size(); i < n; ++i)
        if (at(a, i) != at(b, i))
            return false;
    return true;
}

// The hash of a text of two parts: the same wherever the text is cut.
struct TextPartsHash {
    quint64 operator()(const TextParts &parts) const
    {
        quint64 h = 14695981039346656037ull;
        for (QStringView part : {parts.first, parts.second})
            for (const QChar c : part)
                h = (h ^ c.unicode()) * 1099511628211ull;
        return h ^ (h >> 29);
    }
};

// Each distinct text keeps a Value (zero at first) for the caller, found by its first row. Hash
// gives a text's hash for the calls by the text's parts (tests give one that makes every text
// collide); the calls that pass a hash of their own compare the texts by their own same(row).
template<typename Value, typename Hash = TextPartsHash>
class RowTextSlots {
public:
    // Room for the texts of up to rows rows.
    explicit RowTextSlots(qsizetype rows) : m_mask(slotsFor(rows) - 1), m_slots(m_mask + 1) {}

    // The value of row's text, whose hash is hash, new when no row before had the same text (same(r)
    // tells whether row r's text is that text); added tells which.
    template<typename Same>
    Value &of(int row, quint64 hash, const Same &same, bool &added)
    {
        Slot *slot = lookUp(hash, same);
        added = slot->rowAfter == 0;
        if (added) {
            slot->tag = tagOf(hash);
            slot->rowAfter = row + 1;
        }
        return slot->value;
    }
    // The same by the parts of the rows' texts (partsOf(row) gives a row's parts).
    template<typename PartsOf>
    Value &of(int row, const PartsOf &partsOf, bool &added)
    {
        const TextParts parts = partsOf(row);
        return of(
            row, Hash()(parts), [&](int r) { return SameText(parts, partsOf(r)); }, added);
    }

    // The value of a text that a row had before (the rows' parts given by partsOf), or null.
    template<typename PartsOf>
    Value *find(const TextParts &parts, const PartsOf &partsOf)
    {
        Slot *slot = lookUp(Hash()(parts), [&](int r) { return SameText(parts, partsOf(r)); });
        return slot->rowAfter == 0 ? nullptr : &slot->value;
    }

private:
    struct Slot {
        quint32 tag;
        qint32 rowAfter; // the first row of the text plus one; 0: free
        [[no_unique_address]] Value value;
    };
    static size_t slotsFor(qsizetype rows)
    {
        size_t size = 16;
        while (size < size_t(rows + rows / 3 + 1))
            size *= 2;
        return size;
    }
    static quint32 tagOf(quint64 hash) { return quint32(hash >> 32); }
    // The slot of the text, or the free slot where it would go: where two hashes meet, the texts
    // themselves are compared.
    template<typename Same>
    Slot *lookUp(quint64 hash, const Same &same)
    {
        const quint32 tag = tagOf(hash);
        for (size_t i = size_t(hash) & m_mask;; i = (i + 1) & m_mask) {
            Slot &slot = m_slots[i];
            if (slot.rowAfter == 0 || (slot.tag == tag && same(slot.rowAfter - 1)))
                return &slot;
        }
    }

    size_t m_mask;
    ZeroedArray<Slot> m_slots;
};
