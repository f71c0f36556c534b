#pragma once

// The catalog rows that a tool window's removal of files takes, found for all the files at once as
// a removal of one file after another would find them. Each file is named by a row of the window's
// list (an item) with its remembered catalog row and its path; between two removals the list's
// remembered rows below the removed one would move up. So a file is taken from its remembered row
// while that row holds it; when another file took that row, from the row that moved into its
// place; otherwise from the first row not taken yet that holds it (with a group shown, the first
// row of the full copy, taken through the view row that shows it). Rows are numbered as before any
// removal; nothing in the catalog changes here.

#include "platform/row_text_slots.h"

#include <QVector>

#include <functional>
#include <optional>
#include <vector>

class StringGrid;

class CatalogFilesRemoval {
public:
    // The path of an item's file (File Path and File Name).
    using FileOf = std::function<TextParts(int item)>;
    // sg: the catalog view; sgtmp: its full copy; filterActive: a group is shown in sg (column 25
    // maps its rows to the rows of sgtmp).
    CatalogFilesRemoval(const StringGrid &sg, const StringGrid &sgtmp, bool filterActive, FileOf fileOf);
    ~CatalogFilesRemoval();

    // Takes the row of sg that holds item's file now, as the removal of one file after another
    // would find it, given the item's remembered row; -1 when no row holds it. Looking a file up by
    // its path needs index() first: takeRemembered finds the files at or after their remembered
    // row, takeByPath the others.
    int takeRemembered(int item, int rememberedRow);
    int takeByPath(int item);
    bool indexed() const { return m_index.has_value(); }
    // Makes the files of items (every item that may be looked up) ready to be found by their path:
    // one pass over the catalog's rows, between() after each piece of pieceRows rows; false when
    // between() answered false (not indexed then).
    bool index(const std::vector<int> &items, const std::function<bool()> &between, int pieceRows);

    // The rows of sg taken, ascending, a piece of pieceRows rows at a time with between() after
    // each (which cannot stop it).
    QVector<int> takenRows(const std::function<void()> &between, int pieceRows) const;
    int takenCount() const { return m_takenCount; }

private:
    int rowCount() const;
    bool holds(int sgRow, const TextParts &file) const;
    int nextUntaken(int row);
    void take(int sgRow);
    int fullRowOf(int sgRow) const;

    const StringGrid &m_sg;
    const StringGrid &m_sgtmp;
    bool m_filter;
    FileOf m_fileOf;
    std::vector<char> m_taken;     // by row of sg
    std::vector<char> m_fullTaken; // by row of sgtmp, with a group shown
    int m_takenCount = 0;
    std::vector<int> m_after; // the next row not taken is at or after m_after[row] (made when needed)
    // By path: each item's file, with the first row of the grid searched (sgtmp with a group shown,
    // else sg) that holds it and not taken, plus one; each row's next row of the same file, plus one.
    std::optional<RowTextSlots<qint32>> m_index;
    std::vector<qint32> m_nextOfFile;
    std::vector<qint32> m_viewRowOf; // with a group shown: the view row of each row of sgtmp, plus one
};
