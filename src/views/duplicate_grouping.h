#pragma once

// The grouping engine of the duplicate finder: the catalog rows that agree in
// every chosen column. The first pass splits the rows by one column into groups
// of rows sharing a value; each further pass splits every group again by
// another column and keeps the sub-groups of two or more rows.
//
// Equality is exact, or, without case sensitivity, equality after mapping each
// character to its lower case. Every value held by two or more rows is one
// group, wherever its rows lie. Groups are listed in the case-insensitive order
// of the locale's collation, values that this order cannot tell apart
// (differing in case only) then by code points. Rows of a first-pass group stay
// in ascending catalog order, rows of a refined group in their order in the
// list before.

#include <QString>
#include <QStringView>
#include <QVector>

#include "views/text_case.h"

#include <functional>
#include <vector>

class StringGrid;

struct DupRow {
    int catalogRow = -1;
    int group = 0;                                 // 0, 1, 2 ... in list order
    bool marked() const { return group % 2 == 0; } // "+" on the first, third, fifth ... group
};
using DupList = std::vector<DupRow>;

// The catalog columns of the ten criteria, in the order the passes run.
const QVector<int> &DuplicateCriteriaColumns();

class DuplicateGrouping {
public:
    DuplicateGrouping(const StringGrid &catalog, bool caseSensitive);

    // The work is done a piece at a time (the values of many rows taken on a few threads at once):
    // after each piece between(done) is called with the share of the whole run done (0 to 1). When
    // it answers false the work stops: the passes then give an empty list and stopped() is true.
    // The catalog must not change meanwhile.
    using Between = std::function<bool(double done)>;
    void setBetween(Between between) { m_between = std::move(between); }
    // About how many rows or groups a piece takes (StringGrid::RowsPerPiece unless told).
    void setPieceItems(int items);
    bool stopped() const { return m_stopped; }
    // The hash of a value's text (folded when case does not count), by which equal values are found;
    // null: the program's own. Tests give one under which different values meet.
    using TextHash = quint64 (*)(QStringView text);
    void setTextHash(TextHash hash) { m_textHash = hash; }

    // First pass over data rows 1 .. rowCount-1 of the catalog.
    DupList groupByFirstColumn(int column);
    // A further pass over the groups of list (a group is a run of equal group
    // numbers).
    DupList refineGroupsByColumn(const DupList &list, int column);
    // Every pass over the ticked criteria (catalog columns, in pass order); none
    // gives an empty list.
    DupList run(const QVector<int> &columns);

private:
    // One pass: the rows of list (null: every data row of the catalog) split by column, within
    // their groups; the share of the run done goes from `from` to `to` meanwhile.
    DupList pass(const DupList *list, int column, double from, double to);
    bool step(double done);

    const StringGrid &m_catalog;
    bool m_caseSensitive;
    Between m_between;
    size_t m_piece;
    bool m_stopped = false;
    TextHash m_textHash = nullptr;
};

// Writes a list into the hidden working cells of the duplicate finder's grid
// (column 12 the catalog row, column 13 the marker "+" or empty) from row 1 on;
// returns the next free row.
int WriteDupList(StringGrid &results, const DupList &list);
// Reads the working cells of rows 1 .. count-1 back (a marker change starts a
// new group).
DupList ReadDupList(const StringGrid &results, int count);
