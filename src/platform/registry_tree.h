#pragma once

// The keys and values of the program's registry (platform/registry.h) in memory, kept compact so
// that a store costs a small multiple of its file whatever its keys and values hold:
// - every name and text lies in one pool of bytes (one byte a character when all its characters
//   are Latin-1, else two), referred to by its offset;
// - keys (16 bytes) and values (20 bytes) are records in blocks, linked in insertion order; a
//   key's sub-keys and values are found by walking that list while it is short, and through one
//   open-addressing table of (owner, case-folded name) for the owners with many;
// - what deleting and replacing leave unused is reclaimed by compact(), which copies the tree.
// Names compare in their case-folded form and keep the spelling they were created with.

#include "platform/folded_name.h"
#include "platform/registry.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>

#include <deque>
#include <vector>

class RegistryTree {
public:
    using Id = quint32;
    static constexpr Id None = 0xFFFFFFFFu;
    static constexpr Id Root = 0;

    RegistryTree();

    // Sub-keys of key.
    Id child(Id key, QStringView name) const;
    Id child(Id key, const FoldedName &name) const;
    Id childOrCreate(Id key, QStringView name);
    // Deletes the sub-key name of key with everything below it; false when there is none.
    bool removeChild(Id key, QStringView name);
    // The sub-keys in insertion order: first, then next until None.
    Id firstChild(Id key) const { return first(m_keys[key].lastChild, true); }
    Id nextChild(Id key, Id child) const;
    QString keyName(Id key) const { return text(m_keys[key].name); }

    // Values of key.
    Id value(Id key, QStringView name) const;
    // The value name of key, created (an empty string) when missing; *created tells which.
    Id valueOrCreate(Id key, QStringView name, bool *created = nullptr);
    bool removeValue(Id key, QStringView name);
    Id firstValue(Id key) const { return first(last(key, false), false); }
    Id nextValue(Id key, Id value) const;
    qsizetype valueCount(Id key) const { return count(key, false); }
    QString valueName(Id value) const { return text(m_values[value].name); }
    RegDataType valueType(Id value) const { return m_values[value].type; }
    // String: the text; Other: the data as written after "=".
    QString valueText(Id value) const;
    quint32 valueNumber(Id value) const;
    void setValue(Id value, RegDataType type, QStringView text, quint32 number);
    bool valueEquals(Id value, RegDataType type, QStringView text, quint32 number) const;

    // Copies the tree when deleting and replacing have left much of it unused.
    void compactWhenWasteful();

private:
    // Lists this long and shorter are walked; longer ones go into the table.
    static constexpr qsizetype WalkedItems = 8;

    struct Links {
        Id prev = None; // siblings in a ring
        Id next = None;
    };
    struct KeyRecord {
        quint32 name = 0;
        Links links;
        Id lastChild = None;
    };
    struct ValueRecord {
        quint32 name = 0;
        Links links;
        quint32 data = 0; // String, Other: the text in the pool; Integer: the number
        RegDataType type = RegDataType::String;
    };
    struct Slot {
        Id owner = None; // None: free; Removed: an item was removed here
        Id item = None;
    };
    static constexpr Id Removed = 0xFFFFFFFEu;

    // The pool: offset 0 is the empty text.
    quint32 store(QStringView text);
    QString text(quint32 ref) const;
    FoldedName folded(quint32 ref) const;
    qsizetype storedSize(quint32 ref) const;

    // keys: the item is a key and its owner's list is the sub-keys; else a value.
    Id first(Id last, bool keys) const { return last == None ? None : links(last, keys).next; }
    quint32 nameOf(Id item, bool keys) const { return keys ? m_keys[item].name : m_values[item].name; }
    Links &links(Id item, bool keys) { return keys ? m_keys[item].links : m_values[item].links; }
    const Links &links(Id item, bool keys) const { return keys ? m_keys[item].links : m_values[item].links; }
    // The last item of a list (None when it is empty); the keys that hold values have theirs in
    // m_lastValues, so that a key without values (most keys of a deep path) costs nothing for them.
    Id last(Id owner, bool keys) const { return keys ? m_keys[owner].lastChild : m_lastValues.value(owner, None); }
    void setLast(Id owner, bool keys, Id item);
    bool indexed(Id owner, bool keys) const { return (keys ? m_childrenIndexed : m_valuesIndexed)[owner]; }
    qsizetype count(Id owner, bool keys) const;
    static quint64 countKey(Id owner, bool keys) { return quint64(owner) << 1 | (keys ? 1 : 0); }
    Id find(Id owner, const FoldedName &name, bool keys) const;
    Id add(Id owner, QStringView name, bool keys);
    void unlink(Id owner, Id item, bool keys);
    void dropKey(Id key);

    // The table of the owners with long lists.
    static size_t slotHash(Id owner, size_t nameHash);
    struct Table {
        std::vector<Slot> cells;
        // The top byte of each cell's hash: most cells of other names are passed over without
        // reading their names.
        std::vector<quint8> tags;
        qsizetype used = 0; // cells taken or removed
    };
    static quint8 tagOf(size_t hash) { return quint8(hash >> 56); }
    Table &table(bool keys) { return keys ? m_keyTable : m_valueTable; }
    const Table &table(bool keys) const { return keys ? m_keyTable : m_valueTable; }
    void tableInsert(Id owner, Id item, bool keys);
    void tableRemove(Id owner, Id item, bool keys);
    void indexAll(Id owner, bool keys);

    void copyKey(RegistryTree &to, Id from, Id into) const;

    QByteArray m_pool;
    std::deque<KeyRecord> m_keys;
    std::deque<ValueRecord> m_values;
    QHash<Id, Id> m_lastValues;
    // Which keys' sub-keys and values are in the table, and how many such lists hold.
    std::vector<bool> m_childrenIndexed;
    std::vector<bool> m_valuesIndexed;
    QHash<quint64, qsizetype> m_indexedCounts;
    Table m_keyTable;
    Table m_valueTable;
    qsizetype m_unusedBytes = 0; // pool bytes no record refers to any more
    qsizetype m_unusedRecords = 0;
};
