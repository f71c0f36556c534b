#pragma once

// Text rules shared by the catalog views and the tool windows: letter case mapped character by
// character (a text keeps its length), equality without regard to case, and the sorted list of
// distinct values that the groups panel and the explorer show. Paths and file names are never
// compared through these rules: they compare exactly.

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace TextRules {

// Upper / lower case of every character on its own (simple case mapping, so "ß" stays "ß" and the
// text keeps its length).
QString upper(QStringView text);
QString lower(QStringView text);
// The case-folded text that equality without regard to case compares.
QString fold(QStringView text);
bool equalsIgnoreCase(QStringView a, QStringView b);
// A quick hash of the exact text, for tables of texts.
quint64 hashText(QStringView text);

// A sorted list of distinct values: duplicates are found on the folded text and the first spelling
// added is kept; the list is ordered by the locale's collation without regard to case, with the
// empty value first. Adding is a hash look-up that makes no text of its own for a value present
// already; sorting happens once, when the list is read.
class SortedValueList {
public:
    SortedValueList();
    ~SortedValueList();
    SortedValueList(SortedValueList &&) noexcept;
    SortedValueList &operator=(SortedValueList &&) noexcept;

    // Adds a value unless one equal to it without regard to case is present; true when added.
    bool add(QStringView value);
    // Adds the values of another list in the order they were added there.
    void addAll(const SortedValueList &other);
    // The values of lists added in turn, list after list, in their sorted order (long lists are
    // joined on a few threads at once).
    static QStringList valuesOf(const std::vector<SortedValueList> &lists);
    bool contains(QStringView value) const;
    // The place, in the order added, of the value equal to value without regard to case; -1 when
    // none is. Safe to call from several threads at once.
    int indexOf(QStringView value) const;
    // Room for about the given number of values.
    void reserve(int values);
    int count() const;
    // The values in their sorted order; their texts share the few blocks the list copied them into.
    QStringList values() const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// Sorts texts by the locale's collation without regard to case, the empty text first; texts the
// collation takes as equal keep their order by their folded and then their own text.
void sortForDisplay(QStringList &values);
// Copies of texts in that order, their texts sharing a few blocks of memory.
QStringList sortedForDisplay(const std::vector<QStringView> &texts);

} // namespace TextRules
