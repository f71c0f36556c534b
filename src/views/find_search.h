#pragma once

// The search of the Find window, without the window: the catalog columns it
// visits, the case mapping and word splitting of its two modes, one column
// searched into the result list, the history of search texts and the status
// texts.
//
// The result list is a grid of 8 shown columns: 0-5 Artist to Genre of the
// catalog row, 6 "Found at" (the caption of the column in which the row was
// first found), 7 File Path + File Name, and a hidden cell in column 8 with the
// catalog row. An empty list is one blank data row.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include "views/text_case.h"

#include <functional>
#include <vector>

class StringGrid;

// One searchable catalog column: its check box, the catalog column, its caption
// (ColumnsHeaders key and English text) and whether it is ticked by default.
struct FindColumn {
    const char *box;
    int catalogColumn;
    int captionKey;
    const char *caption;
    bool defaultOn;
};

// The 14 columns in the order the search visits them.
const std::vector<FindColumn> &FindColumns();

// Result list columns.
namespace FindResultCol {
inline constexpr int FoundAt = 6;
inline constexpr int Path = 7;
inline constexpr int CatalogRow = 8; // hidden cell beyond the shown columns
inline constexpr int Shown = 8;
} // namespace FindResultCol

// Word separators of the whole-word mode: space . , ( ) [ ] CR, LF and TAB.
bool IsFindSeparator(QChar c);

// Tests cells against one search text. An empty search text matches nothing in
// either mode.
class FindMatcher {
public:
    FindMatcher(const QString &text, bool caseSensitive, bool wholeWords);
    bool matches(QStringView cell);

private:
    QString m_text; // upper-cased unless case counts
    bool m_caseSensitive;
    bool m_wholeWords;
    QString m_buffer;
};

// One search over the catalog grid into the result list; each catalog row is
// listed once, at the first column (in the order of the searches) where it
// matched.
class FindRun {
public:
    FindRun(const StringGrid &catalog, StringGrid &results, const QString &text, bool caseSensitive, bool wholeWords);

    // The result list emptied: two rows, row 1 blank.
    static void ResetResults(StringGrid &results);
    // The number of results of a list (0 for the blank row).
    static int ResultCount(const StringGrid &results);

    // Searches one catalog column of every data row and appends the new matches
    // with foundAt in their "Found at" cell. Returns the number of results so
    // far. pump is called after every pumpRows rows searched or listed (a long
    // catalog lets the events through there).
    int searchColumn(int catalogColumn, const QString &foundAt, const std::function<void()> &pump = {});
    static int pumpRows;
    int resultCount() const { return m_count; }

private:
    const StringGrid &m_catalog;
    StringGrid &m_results;
    FindMatcher m_matcher;
    std::vector<bool> m_listed; // by catalog row
    int m_count = 0;
};

// The history after a search for text: an empty text changes nothing; a text
// already held (letter case ignored) moves to the top keeping its stored
// spelling; a new one is inserted at the top.
QStringList FindHistoryAfter(const QStringList &items, const QString &text);

// Status panel 0: "Found: n".
QString FoundStatusText(int count);
