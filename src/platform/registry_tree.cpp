/*
 * Holds a tree of named keys and values in flat arrays, with names and value texts packed into one
 * byte pool and referred to by offset. The children of a key and its values are each a ring of
 * linked records, reached through the last item so that insertion order survives. Short rings are
 * searched by walking; a ring that outgrows WalkedItems is entered in a hash table shared by all
 * owners. Removal only unlinks and counts the waste, and setting a value leaves its old text
 * behind, until compaction copies the live tree into a fresh one. Ids therefore hold only until
 * the next compaction.
 */
#include "platform/registry_tree.h"

#include <cstring>
#include <limits>

namespace {

// A text in the pool: its length times two, plus one for two bytes a character, in 7-bit groups
// (the low group first, the top bit set on all but the last), then its characters.
void appendLength(QByteArray &pool, quint64 header)
{
    // 100 one-byte characters give the header 200, stored as 0xC8 0x01; up to 63 characters need a
    // single length byte.
    while (header >= 0x80) {
        pool.append(char(0x80 | (header & 0x7F)));
        header >>= 7;
    }
    pool.append(char(header));
}

struct StoredText {
    const char *data = nullptr;
    qsizetype size = 0; // characters
    bool wide = false;
    qsizetype bytes = 0; // length included
};

StoredText storedAt(const QByteArray &pool, quint32 ref)
{
    // Offset 0 stands for the empty text and yields null data with 0 bytes, so empty texts add
    // nothing to the waste counters.
    if (ref == 0)
        return {};
    const char *p = pool.constData() + ref;
    quint64 header = 0;
    int shift = 0;
    qsizetype lengthBytes = 0;
    for (;; shift += 7) {
        const auto b = uchar(p[lengthBytes++]);
        header |= quint64(b & 0x7F) << shift;
        if (b < 0x80)
            break;
    }
    StoredText t;
    t.data = p + lengthBytes;
    t.size = qsizetype(header >> 1);
    t.wide = header & 1;
    t.bytes = lengthBytes + t.size * (t.wide ? 2 : 1);
    return t;
}

QString wideText(const StoredText &t)
{
    // Copied bytewise because a text may start at an odd offset in the pool, where reading it as
    // 16-bit characters would be misaligned.
    QString s(t.size, Qt::Uninitialized);
    std::memcpy(s.data(), t.data, size_t(t.size) * 2);
    return s;
}

} // namespace

// The pool starts with one filler byte so that no real text gets offset 0. The root key is record
// 0, and both flag lists grow in step with m_keys.
RegistryTree::RegistryTree() : m_pool(1, '\0')
{
    m_keys.emplace_back();
    m_childrenIndexed.push_back(false);
    m_valuesIndexed.push_back(false);
}

// Appends without looking for an equal text, so storing the same text twice takes the space twice.
quint32 RegistryTree::store(QStringView text)
{
    if (text.isEmpty())
        return 0;
    bool wide = false;
    for (QChar c : text)
        wide = wide || c.unicode() > 0xFF;
    const auto ref = m_pool.size();
    const qsizetype bytes = text.size() * (wide ? 2 : 1);
    // Checked before anything is appended, so a refused text leaves the pool as it was. The 10
    // covers the longest length prefix, a 64-bit header in 7-bit groups.
    if (quint64(ref) + quint64(bytes) + 10 > std::numeric_limits<quint32>::max())
        throw RegistryError(QStringLiteral("The registry holds too much text"));
    appendLength(m_pool, quint64(text.size()) << 1 | (wide ? 1 : 0));
    if (wide) {
        m_pool.append(reinterpret_cast<const char *>(text.utf16()), bytes);
    } else {
        const qsizetype at = m_pool.size();
        m_pool.resize(at + bytes);
        char *out = m_pool.data() + at;
        for (qsizetype i = 0; i < text.size(); ++i)
            out[i] = char(text[i].unicode());
    }
    return quint32(ref);
}

QString RegistryTree::text(quint32 ref) const
{
    const StoredText t = storedAt(m_pool, ref);
    if (!t.data)
        return QString();
    return t.wide ? wideText(t) : QString::fromLatin1(t.data, t.size);
}

FoldedName RegistryTree::folded(quint32 ref) const
{
    const StoredText t = storedAt(m_pool, ref);
    if (t.wide)
        return FoldedName(wideText(t));
    return FoldedName::fromLatin1(QLatin1StringView(t.data, t.size));
}

qsizetype RegistryTree::storedSize(quint32 ref) const
{
    return storedAt(m_pool, ref).bytes;
}

// ---- lists and the table ----

size_t RegistryTree::slotHash(Id owner, size_t nameHash)
{
    // The owner is mixed in because all keys share one table: equal names under different keys
    // then start at different cells. The shifts carry high bits down to the low ones, which the
    // mask selects.
    quint64 h = nameHash ^ (quint64(owner) * 0x9E3779B97F4A7C15ULL);
    h ^= h >> 31;
    h *= 0xC2B2AE3D27D4EB4FULL;
    h ^= h >> 29;
    return size_t(h);
}

qsizetype RegistryTree::count(Id owner, bool keys) const
{
    if (indexed(owner, keys))
        return m_indexedCounts.value(countKey(owner, keys));
    qsizetype n = 0;
    // The list is a ring, so the walk must stop at the last item; following next from there would
    // start over at the first.
    const Id lastItem = last(owner, keys);
    for (Id item = first(lastItem, keys); item != None; item = item == lastItem ? None : links(item, keys).next)
        ++n;
    return n;
}

RegistryTree::Id RegistryTree::find(Id owner, const FoldedName &name, bool keys) const
{
    if (indexed(owner, keys)) {
        const Table &t = table(keys);
        const size_t mask = t.cells.size() - 1;
        const size_t hash = slotHash(owner, name.hash());
        const quint8 tag = tagOf(hash);
        // Probing passes over removed cells and ends at an empty one, which exists because
        // tableInsert keeps part of the table free. The tag is compared first, so names are
        // unpacked from the pool only for likely matches.
        for (size_t i = hash & mask; t.cells[i].owner != None; i = (i + 1) & mask)
            if (t.tags[i] == tag && t.cells[i].owner == owner && folded(nameOf(t.cells[i].item, keys)) == name)
                return t.cells[i].item;
        return None;
    }
    const Id lastItem = last(owner, keys);
    for (Id item = first(lastItem, keys); item != None; item = item == lastItem ? None : links(item, keys).next)
        if (folded(nameOf(item, keys)) == name)
            return item;
    return None;
}

void RegistryTree::tableInsert(Id owner, Id item, bool keys)
{
    Table &t = table(keys);
    // Rebuilds when the new item would fill 70% of the cells, removed ones included. With 16 cells
    // that is the twelfth: 112 <= 120. If all 11 others are live the size becomes 32; if only 5
    // are, it stays 16 and just sheds the removed cells. An empty table also passes this test and
    // gets its first 16 cells.
    if (qsizetype(t.cells.size()) * 7 <= (t.used + 1) * 10) {
        // Grown (or cleared of removed cells) to twice the items it holds.
        std::vector<Slot> old;
        old.swap(t.cells);
        // Starts at 1 for the item being inserted. At least twice that many cells follow, so the
        // nested inserts below can't trigger another rebuild.
        qsizetype live = 1;
        for (const Slot &c : old)
            live += c.owner != None && c.owner != Removed;
        size_t size = 16;
        while (qsizetype(size) < live * 2)
            size *= 2;
        t.cells.assign(size, Slot());
        t.tags.assign(size, 0);
        t.used = 0;
        for (const Slot &c : old)
            if (c.owner != None && c.owner != Removed)
                tableInsert(c.owner, c.item, keys);
    }
    const size_t mask = t.cells.size() - 1;
    const size_t hash = slotHash(owner, folded(nameOf(item, keys)).hash());
    size_t i = hash & mask;
    while (t.cells[i].owner != None && t.cells[i].owner != Removed)
        i = (i + 1) & mask;
    // A reused removed cell is already counted in used, since tableRemove doesn't lower it.
    if (t.cells[i].owner == None)
        ++t.used;
    t.cells[i] = Slot {owner, item};
    t.tags[i] = tagOf(hash);
}

void RegistryTree::tableRemove(Id owner, Id item, bool keys)
{
    Table &t = table(keys);
    const size_t mask = t.cells.size() - 1;
    for (size_t i = slotHash(owner, folded(nameOf(item, keys)).hash()) & mask; t.cells[i].owner != None;
         i = (i + 1) & mask) {
        if (t.cells[i].owner == owner && t.cells[i].item == item) {
            // Marked rather than emptied: an empty cell would end the probe in find early and hide
            // items placed further along.
            t.cells[i].owner = Removed;
            return;
        }
    }
}

void RegistryTree::indexAll(Id owner, bool keys)
{
    // Counted before the flag is set, because count then reads m_indexedCounts, which has no entry
    // for this list yet.
    const qsizetype n = count(owner, keys);
    const Id lastItem = last(owner, keys);
    for (Id item = first(lastItem, keys); item != None; item = item == lastItem ? None : links(item, keys).next)
        tableInsert(owner, item, keys);
    (keys ? m_childrenIndexed : m_valuesIndexed)[owner] = true;
    m_indexedCounts.insert(countKey(owner, keys), n);
}

// Doesn't check for an existing name; callers look it up first, or copy from a list whose names
// are already distinct.
RegistryTree::Id RegistryTree::add(Id owner, QStringView name, bool keys)
{
    const size_t size = keys ? m_keys.size() : m_values.size();
    // Ids stay below Removed, so a table cell's owner can't be mistaken for the removed mark.
    if (size >= Removed)
        throw RegistryError(QStringLiteral("The registry holds too many keys or values"));
    const Id id = Id(size);
    // Stored before the record is added, so a failure here leaves no record without a name.
    const quint32 ref = store(name);
    if (keys) {
        m_keys.push_back(KeyRecord {ref, {}, None});
        m_childrenIndexed.push_back(false);
        m_valuesIndexed.push_back(false);
    } else
        m_values.push_back(ValueRecord {ref, {}, 0, RegDataType::String});
    const Id lastItem = last(owner, keys);
    // Taken only after the push_back above, which may move the records.
    Links &l = links(id, keys);
    if (lastItem == None) {
        l = Links {id, id};
    } else {
        // Read before the links change. Adding B to a ring of A alone gives B both neighbours A,
        // then sets A's next and prev to B.
        const Id firstItem = links(lastItem, keys).next;
        l = Links {lastItem, firstItem};
        links(lastItem, keys).next = id;
        links(firstItem, keys).prev = id;
    }
    setLast(owner, keys, id);
    if (indexed(owner, keys)) {
        ++m_indexedCounts[countKey(owner, keys)];
        // The item is linked by now, so indexAll in the other branch picks it up by itself;
        // inserting it there too would enter it twice.
        tableInsert(owner, id, keys);
    } else if (count(owner, keys) > WalkedItems) {
        indexAll(owner, keys);
    }
    return id;
}

void RegistryTree::setLast(Id owner, bool keys, Id item)
{
    // A key record carries its last child, while last values sit in a map that has no entry for a
    // key without values.
    if (keys)
        m_keys[owner].lastChild = item;
    else if (item == None)
        m_lastValues.remove(owner);
    else
        m_lastValues.insert(owner, item);
}

// Takes the item out of its list but keeps its record and text, which are only counted as unused.
// Its id isn't given out again.
void RegistryTree::unlink(Id owner, Id item, bool keys)
{
    if (indexed(owner, keys)) {
        --m_indexedCounts[countKey(owner, keys)];
        tableRemove(owner, item, keys);
    }
    const Links l = links(item, keys);
    // An item that is its own neighbour is the only one, so the list becomes empty.
    if (l.next == item) {
        setLast(owner, keys, None);
    } else {
        links(l.prev, keys).next = l.next;
        links(l.next, keys).prev = l.prev;
        if (last(owner, keys) == item)
            setLast(owner, keys, l.prev);
    }
    ++m_unusedRecords;
    m_unusedBytes += storedSize(nameOf(item, keys));
    // An Integer keeps the number itself in data; taken as a pool offset it would point at
    // arbitrary bytes.
    if (!keys && m_values[item].type != RegDataType::Integer)
        m_unusedBytes += storedSize(m_values[item].data);
}

// Empties the key depth first, recursing once per level. The key itself must already be unlinked
// by the caller.
void RegistryTree::dropKey(Id key)
{
    while (m_keys[key].lastChild != None) {
        const Id c = m_keys[key].lastChild;
        unlink(key, c, true);
        dropKey(c);
    }
    while (last(key, false) != None)
        unlink(key, last(key, false), false);
    // Done after the loops, because unlink decrements these entries through operator[] and would
    // create them again.
    m_indexedCounts.remove(countKey(key, true));
    m_indexedCounts.remove(countKey(key, false));
}

// ---- keys and values ----

RegistryTree::Id RegistryTree::child(Id key, QStringView name) const
{
    return find(key, FoldedName(name), true);
}

RegistryTree::Id RegistryTree::child(Id key, const FoldedName &name) const
{
    return find(key, name, true);
}

RegistryTree::Id RegistryTree::childOrCreate(Id key, QStringView name)
{
    const FoldedName folded(name);
    const Id c = find(key, folded, true);
    // An existing key keeps the spelling it was created with; name is used only for a new one.
    return c != None ? c : add(key, name, true);
}

bool RegistryTree::removeChild(Id key, QStringView name)
{
    const Id c = find(key, FoldedName(name), true);
    if (c == None)
        return false;
    unlink(key, c, true);
    dropKey(c);
    return true;
}

RegistryTree::Id RegistryTree::nextChild(Id key, Id child) const
{
    return child == m_keys[key].lastChild ? None : m_keys[child].links.next;
}

RegistryTree::Id RegistryTree::value(Id key, QStringView name) const
{
    return find(key, FoldedName(name), false);
}

// A new value is a String with empty text until setValue is called.
RegistryTree::Id RegistryTree::valueOrCreate(Id key, QStringView name, bool *created)
{
    const FoldedName folded(name);
    Id v = find(key, folded, false);
    if (created)
        *created = v == None;
    if (v == None)
        v = add(key, name, false);
    return v;
}

bool RegistryTree::removeValue(Id key, QStringView name)
{
    const Id v = find(key, FoldedName(name), false);
    if (v == None)
        return false;
    unlink(key, v, false);
    return true;
}

RegistryTree::Id RegistryTree::nextValue(Id key, Id value) const
{
    return value == last(key, false) ? None : m_values[value].links.next;
}

QString RegistryTree::valueText(Id value) const
{
    const ValueRecord &v = m_values[value];
    return v.type == RegDataType::Integer ? QString() : text(v.data);
}

quint32 RegistryTree::valueNumber(Id value) const
{
    const ValueRecord &v = m_values[value];
    return v.type == RegDataType::Integer ? v.data : 0;
}

void RegistryTree::setValue(Id value, RegDataType type, QStringView text, quint32 number)
{
    // The reference stays valid across store, which grows the pool and not m_values.
    ValueRecord &v = m_values[value];
    if (v.type != RegDataType::Integer)
        m_unusedBytes += storedSize(v.data);
    v.type = type;
    v.data = type == RegDataType::Integer ? number : store(text);
}

// Text is compared exactly, letter case included, unlike names.
bool RegistryTree::valueEquals(Id value, RegDataType type, QStringView text, quint32 number) const
{
    const ValueRecord &v = m_values[value];
    if (v.type != type)
        return false;
    return type == RegDataType::Integer ? v.data == number : this->text(v.data) == text;
}

// ---- compaction ----

void RegistryTree::copyKey(RegistryTree &to, Id from, Id into) const
{
    for (Id v = firstValue(from); v != None; v = nextValue(from, v)) {
        const QString name = valueName(v);
        const Id copy = to.add(into, name, false);
        to.setValue(copy, valueType(v), valueText(v), valueNumber(v));
    }
    for (Id c = firstChild(from); c != None; c = nextChild(from, c)) {
        const QString name = keyName(c);
        copyKey(to, c, to.add(into, name, true));
    }
}

void RegistryTree::compactWhenWasteful()
{
    const qsizetype records = qsizetype(m_keys.size() + m_values.size());
    // Waste must exceed half of the total plus a fixed allowance, so small trees aren't copied
    // over and over. A pool of 1,000,000 bytes is compacted above 565,536 unused bytes, and 10,000
    // records above 9,096 unused ones.
    if (m_unusedBytes <= m_pool.size() / 2 + 65536 && m_unusedRecords <= records / 2 + 4096)
        return;
    // Built aside and moved in at the end, so an exception during copying leaves this tree
    // unchanged.
    RegistryTree copy;
    copyKey(copy, Root, Root);
    *this = std::move(copy);
}
