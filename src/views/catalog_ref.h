#pragma once

// Finds the catalog rows of a file that a tool window remembered by row: given the remembered row
// (a row of sg, or of the full copy sgtmp for entries from the explorer page) and the file's full
// path, the sg and sgtmp rows that now hold exactly that File Path + File Name. The remembered row is
// taken when its path matches (directly or through the view's row map); otherwise the path is looked
// up in an index built once per CatalogRef; a file the catalog no longer holds gives nothing, so no
// write-back ever lands in another file's row.

#include <QHash>
#include <QString>

#include <optional>

class StringGrid;

struct CatalogRows {
    int sgRow = -1;    // -1: not in sg (not shown by the group view)
    int sgtmpRow = -1; // -1: not in the full copy
    bool found() const { return sgRow >= 0 || sgtmpRow >= 0; }
};

class CatalogRef {
public:
    // filterActive: a group view is shown in sg (its column 25 maps view rows to sgtmp rows);
    // otherwise sg and sgtmp hold the same rows.
    CatalogRef(const StringGrid &sg, const StringGrid &sgtmp, bool filterActive);

    CatalogRows resolve(int rememberedRow, const QString &path);

    // File Path + File Name of a catalog row.
    static QString pathOf(const StringGrid &grid, int row);

private:
    int viewRowOf(int fullRow);
    int fullRowOf(int viewRow) const;
    int lookupFull(const QString &path);

    const StringGrid &m_sg;
    const StringGrid &m_sgtmp;
    bool m_filter;
    std::optional<QHash<QString, int>> m_byPath; // path -> row of the grid searched (first match)
    std::optional<QHash<int, int>> m_viewRows;   // sgtmp row -> sg view row
};
