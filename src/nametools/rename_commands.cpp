#include "nametools/rename_commands.h"

#include "views/catalog_ref.h"
#include "platform/shared_routines.h"
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "document/catalog_state.h"

void PreviewNewNames(StringGrid &names, StringGrid &tags, const QString &tpl, const PreviewOptions &options)
{
    const bool trim = options.trim && options.trimText;
    names.beginUpdate();
    tags.beginUpdate();
    const auto between = [&options] {
        if (options.between)
            options.between();
    };
    if (trim)
        for (int r = 1; r < tags.rowCount(); ++r) {
            for (int c = 0; c <= RenameTagCol::LastText; ++c)
                if (!tags.isCellEmpty(c, r))
                    tags.setCell(c, r, options.trimText(tags.cell(c, r)));
            between();
        }
    RenameCounters counters(names.rowCount() - 1);
    int row = 0;
    const RenameRowSource source {[&] { return names.cell(RenameCol::OldName, row); },
                                  [&] { return names.cell(RenameCol::Path, row); },
                                  [&](int c) { return tags.cell(c, row); }};
    for (row = 1; row < names.rowCount(); ++row) {
        QString name;
        if (!tpl.isEmpty())
            name = ExpandRenameTemplate(tpl, source, counters) + NameExtension(names.cell(RenameCol::OldName, row));
        if (trim)
            name = options.trimText(name);
        names.setCell(RenameCol::NewName, row, name);
        between();
    }
    tags.endUpdate();
    names.endUpdate();
}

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
    const CatalogRows rows = ref.resolve(ok ? k : -1, oldPath);
    if (!rows.found())
        return false;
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
