/*
 * Builds the two grids a tag editor works on, without opening its window. One struct fills every
 * data row with texts that name their own column and row, so a test can tell an untouched cell
 * from a written one. The other leaves its grids empty for a fill job to load real files into.
 */
#pragma once

// Small editor grids for the tag editor's tests: one row per (file name, kind), with recognisable
// field texts.

#include "platform/string_grid.h"
#include "tageditor/tag_editor_columns.h"

#include <QString>

#include <utility>
#include <vector>

using EditorRows = std::vector<std::pair<QString, QString>>;

struct EditorGrids {
    StringGrid v1;
    StringGrid main;

    explicit EditorGrids(const std::vector<std::pair<QString, QString>> &rows)
    {
        v1.setColCount(V1Col::Count);
        main.setColCount(EditCol::Count);
        const int n = int(rows.size());
        // Row 0 is left for the header, so entry i lands in row i + 1. An empty list still gives
        // two rows.
        v1.setRowCount(qMax(2, n + 1));
        main.setRowCount(qMax(2, n + 1));
        for (int i = 0; i < n; ++i) {
            const int r = i + 1;
            const auto &[name, kind] = rows[size_t(i)];
            for (int c = 0; c <= V1Col::Comment; ++c)
                v1.setCell(c, r, QStringLiteral("v1-%1-%2").arg(c).arg(r));
            for (int c = 0; c <= EditCol::Lyrics; ++c)
                main.setCell(c, r, QStringLiteral("m-%1-%2").arg(c).arg(r));
            // Set after the filler loops, so these values replace any filler text in the same
            // cells.
            v1.setCell(V1Col::TagsVersion, r, kind);
            main.setCell(EditCol::TagsVersion, r, kind);
            v1.setCell(V1Col::FileName, r, name);
            main.setCell(EditCol::FileName, r, name);
            v1.setCell(V1Col::FilePath, r, QStringLiteral("/music/"));
            main.setCell(EditCol::FilePath, r, QStringLiteral("/music/"));
            // Row 3 gets "30", which cannot be mistaken for its own row number.
            v1.setCell(V1Col::CatalogRow, r, QString::number(r * 10));
        }
    }
};

// A fill target over two bare grids, for loading real files with the fill job.
#include "tageditor/tag_editor_fill_job.h"

struct BareEditorTarget : EditorFillTarget {
    StringGrid a, b;
    BareEditorTarget()
    {
        a.setColCount(V1Col::Count);
        b.setColCount(EditCol::Count);
        a.setRowCount(2);
        b.setRowCount(2);
    }
    StringGrid &v1Grid() override { return a; }
    StringGrid &mainGrid() override { return b; }
    bool isModified(bool) const override { return false; }
    void clearRowsModified(int, int) override {}
};
