#pragma once

// Small catalogs for the view tests: rows given by the few columns a test cares about.

#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "document/catalog_document.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <map>

struct RowSpec {
    std::map<int, QString> cells; // column -> text
};

// A catalog grid (header and rows); every row gets a File Size so that it counts as a file.
inline void FillCatalog(StringGrid &grid, std::initializer_list<RowSpec> rows)
{
    CatalogDocument::InitCatalogGrid(grid);
    grid.setRowCount(int(rows.size()) + 1);
    int r = 1;
    for (const RowSpec &row : rows) {
        grid.setCell(ColFileSize, r, QStringLiteral("1.00 MB"));
        for (const auto &[col, text] : row.cells)
            grid.setCell(col, r, text);
        ++r;
    }
    if (rows.size() == 0)
        grid.setRowCount(2);
}

// A row for a file: folder and name.
inline RowSpec FileRow(const QString &folder, const QString &name, std::map<int, QString> more = {})
{
    RowSpec s;
    s.cells = std::move(more);
    s.cells[ColFilePath] = folder;
    s.cells[ColFileName] = name;
    return s;
}

inline QStringList Column(const StringGrid &g, int col)
{
    QStringList out;
    for (int r = 1; r < g.rowCount(); ++r)
        out << g.cell(col, r);
    return out;
}
