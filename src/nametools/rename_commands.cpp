/*
 * Changes ranges of names-grid and tag-grid cells in place and carries a renamed file's new name
 * into the catalog grids. The range commands clamp the rows they are given to the grid, leave row
 * 0 alone and write between beginUpdate and endUpdate. The catalog update first resolves the row
 * and writes nothing when none is found.
 */
#include "nametools/rename_commands.h"

#include "views/catalog_ref.h"
#include "platform/shared_routines.h"
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "document/catalog_state.h"

void ApplyCaseToNames(StringGrid &names, int top, int bottom, NameCase mode, bool includeExtension)
{
    names.beginUpdate();
    for (int r = std::max(top, 1); r <= bottom && r < names.rowCount(); ++r)
        names.setCell(RenameCol::NewName, r, ApplyNameCase(names.cell(RenameCol::NewName, r), mode, includeExtension));
    names.endUpdate();
}

void ApplyCaseToTags(StringGrid &tags, int left, int top, int right, int bottom, NameCase mode)
{
    tags.beginUpdate();
    for (int r = std::max(top, 1); r <= bottom && r < tags.rowCount(); ++r)
        for (int c = std::max(left, 0); c <= right && c <= RenameTagCol::LastText; ++c)
            tags.setCell(c, r, ApplyTextCase(tags.cell(c, r), mode));
    tags.endUpdate();
}

void ReplaceInNames(StringGrid &names, int top, int bottom, const std::vector<std::pair<QString, QString>> &pairs,
                    bool caseSensitive)
{
    names.beginUpdate();
    for (int r = std::max(top, 1); r <= bottom && r < names.rowCount(); ++r) {
        QString name = names.cell(RenameCol::NewName, r);
        // Each pair works on the result of the one before, so the order of the list matters.
        for (const auto &[find, replace] : pairs)
            name = ReplaceAll(name, find, replace, caseSensitive);
        names.setCell(RenameCol::NewName, r, name);
    }
    names.endUpdate();
}

bool UpdateCatalogAfterRename(StringGrid &sg, StringGrid &sgtmp, bool filterActive, const QString &rememberedRow,
                              const QString &oldPath, const QString &newName)
{
    bool ok = false;
    const int k = rememberedRow.toInt(&ok);
    CatalogRef ref(sg, sgtmp, filterActive);
    // A remembered row that is not a number goes in as -1, which leaves the old path to find the
    // row by.
    const CatalogRows rows = ref.resolve(ok ? k : -1, oldPath);
    if (!rows.found())
        return false;
    // The former value is put back at the end, not false, so a caller that had already set the
    // flag keeps it set.
    const bool locked = CellsChangeLocked;
    CellsChangeLocked = true;
    if (rows.sgRow >= 0) {
        sg.setCell(ColFileName, rows.sgRow, newName);
        sg.setCell(ColEditedMark, rows.sgRow, QString());
    }
    if (rows.sgtmpRow >= 0) {
        sgtmp.setCell(ColFileName, rows.sgtmpRow, newName);
        sgtmp.setCell(ColEditedMark, rows.sgtmpRow, QString());
    }
    CellsChangeLocked = locked;
    CatalogSaved = false;
    return true;
}
