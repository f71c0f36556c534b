#include "language/language_file_template.h"

#include "language/catalog_tool_texts.h"
#include "language/column_header_texts.h"
#include "language/name_tool_texts.h"
#include "language/options_texts.h"
#include "language/shown_texts.h"
#include "language/small_dialog_texts.h"
#include "language/tag_editor_texts.h"

#include <QMap>

namespace {

// The sections in the order of the program's section list; a section not named here follows in
// alphabetical order.
const char *const SectionOrder[] = {
    "Strings",        "Options",
    "Catalog",        "TagsEditor",
    "TagToFileName",  "FileNameToTag",
    "ColumnsHeaders", "Player",
    "ToolBar",        "DuplicateFinder",
    "DelSpaces",      "AutoUpdate",
    "Refresh",        "CopyMoveFiles",
    "Groups",         "Find",
    "AddItems",       "NewCatalog",
    "ImportPlaylist", "SymbAdd",
    "SymbDel",        "About",
    "SearchFooter",   "Export",
    "SymbReplace",    "TrackNum",
    "EditsPopupMenu", "JumpToTime",
    "Filter",         "Columns",
    "ToolBarPopup",   "TrayIconPopupMenu",
    "Status",         "Main",
};

int sectionRank(const QString &section)
{
    for (int i = 0; i < int(std::size(SectionOrder)); ++i)
        if (section.compare(QLatin1String(SectionOrder[i]), Qt::CaseInsensitive) == 0)
            return i;
    return int(std::size(SectionOrder));
}

void appendBlock(QList<LangEntry> &entries, const LanguageTableBlock &block)
{
    AppendLanguageEntries(entries, block.rows);
}

} // namespace

void AppendLanguageEntries(QList<LangEntry> &entries, std::span<const LangRow> rows)
{
    for (const LangRow &row : rows)
        if (!row.isCopy())
            entries.append({QString::fromLatin1(row.section), row.key, QString::fromUtf8(row.englishDefault)});
}

void AppendLanguageEntries(QList<LangEntry> &entries, std::span<const LangItemRow> rows)
{
    for (const LangItemRow &row : rows)
        entries.append({QString::fromLatin1(row.section), row.key, QString::fromUtf8(row.englishDefault)});
}

QList<LangEntry> ProgramLanguageEntries()
{
    QList<LangEntry> all;
    for (const LanguageTableBlock *b : {&FindTexts(),
                                        &RefreshTexts(),
                                        &ImportPlaylistTexts(),
                                        &ExportTexts(),
                                        &AddItemsTexts(),
                                        &AutoUpdateTexts(),
                                        &NewCatalogTexts(),
                                        &ProgressTexts(),
                                        &ColorHighlightingTexts(),
                                        &CopyMoveTexts(),
                                        &JumpToTimeTexts(),
                                        &ReplaceListTexts(),
                                        &AddCharactersTexts(),
                                        &DeleteCharactersTexts(),
                                        &TrimSpacesTexts(),
                                        &TrackNumberingTexts(),
                                        &AboutTexts(),
                                        &FileNameToTagTexts(),
                                        &TagToFileNameTexts(),
                                        &TagEditorTexts(),
                                        &DuplicateFinderTexts()})
        appendBlock(all, *b);
    for (const HeaderCellRow &h : ReplaceListHeaderRows())
        all.append({QString::fromLatin1(h.section), h.key, QString::fromUtf8(h.englishDefault)});
    // The dialogs' filters (their built-in filters as defaults) and titles.
    for (const auto &rows : {TagEditorDialogFilters(), TagEditorDialogTitles()})
        for (const DialogTextRow &r : rows)
            all.append({QString::fromLatin1(r.section), r.key, QString::fromUtf8(r.englishDefault)});
    AppendLanguageEntries(all, OptionsTextRows());
    AppendLanguageEntries(all, OptionsItemRows());
    for (const ColumnHeaderKey &k : ColumnHeaderKeys())
        all.append({QStringLiteral("ColumnsHeaders"), k.key, QString::fromLatin1(k.englishDefault)});
    AppendLanguageEntries(all, ColumnChooserRows());
    for (const ShownText &t : ShownTexts())
        all.append({QString::fromLatin1(t.section), t.key, QString::fromUtf8(t.englishDefault)});
    return all;
}

QByteArray LanguageFileBytes(const QList<LangEntry> &entries)
{
    // Section (by rank, then name) -> key -> text; the first entry of a key wins.
    QMap<std::pair<int, QString>, QMap<int, QString>> sections;
    QMap<QString, QString> spelling; // case-folded section -> the spelling first seen
    for (const LangEntry &e : entries) {
        const QString folded = e.section.toLower();
        if (!spelling.contains(folded))
            spelling.insert(folded, e.section);
        QMap<int, QString> &keys = sections[{sectionRank(e.section), folded}];
        if (!keys.contains(e.key))
            keys.insert(e.key, e.englishDefault);
    }
    QByteArray out("\xEF\xBB\xBF");
    out += "; Quavrel language file: English, the program's built-in texts.\r\n"
           "; Copy it under the name of your language and translate the texts after \"=\".\r\n"
           "; Keep the placeholders (%d, %s, %f) of a text in their order.\r\n";
    for (auto s = sections.cbegin(); s != sections.cend(); ++s) {
        out += "\r\n[" + spelling.value(s.key().second).toUtf8() + "]\r\n";
        for (auto k = s.value().cbegin(); k != s.value().cend(); ++k)
            out += QByteArray::number(k.key()) + '=' + k.value().toUtf8() + "\r\n";
    }
    return out;
}
