/*
 * Builds the English template language file from the tables that the windows take their texts
 * from. ProgramLanguageEntries flattens those tables into one list, in which a key used in several
 * places appears several times. LanguageFileBytes groups that list by section and key, and
 * LanguageFileCanHold decides for each entry whether its text survives a trip through the reader.
 * Keys that pass and have a single default become live lines; the others become comment lines, so
 * that the lookup falls back on each place's own default.
 */
#include "language/language_file_template.h"

#include "language/catalog_tool_texts.h"
#include "language/column_header_texts.h"
#include "language/language_ini.h"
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

// The rank is the index in SectionOrder: "Strings" gives 0, "Catalog" 2. An unlisted section gets
// the index one past the end, so all of those share a rank and their names decide the order among
// them.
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

// Copy rows take their text from another object and have no key of their own to list, so they are
// skipped.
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

// Repeated keys are left in on purpose: LanguageFileBytes needs every place's default to notice
// that they differ. The order of the calls also sets the order in which differing defaults are
// written as comment lines.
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
    // The dialogs' filters (their built-in filters for the comment lines) and titles.
    for (const DialogTextRow &r : TagEditorDialogFilters())
        all.append({QString::fromLatin1(r.section), r.key, QString::fromUtf8(r.englishDefault), true});
    // Unlike the filters above, titles leave keepsBuiltIn false, so they can become live lines.
    for (const DialogTextRow &r : TagEditorDialogTitles())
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

bool LanguageFileCanHold(const LangEntry &entry)
{
    // Decided before the text is looked at: even a filter that reads back unchanged must not
    // become a live line, because its place would then take the file's text over its built-in one.
    if (entry.keepsBuiltIn)
        return false;
    // Read back through the reader itself, so the rule is the reader's.
    const QString marker = QString::fromLatin1(LangNotFound);
    // A one-entry file is parsed in memory. The default " and " comes back as "and", and "a\nb"
    // comes back as "a" because the rest falls on another line; both are refused. A text the
    // reader shortens for display fails in the same way, and a failed lookup returns the marker,
    // which differs from the default.
    const auto probe = TLanguageIni::fromBytes("[s]\n1=" + entry.englishDefault.toUtf8() + '\n');
    return probe->ReadString(QStringLiteral("s"), QStringLiteral("1"), marker) == entry.englishDefault;
}

QByteArray LanguageFileBytes(const QList<LangEntry> &entries)
{
    // What all places of one key add up to. One entry that cannot be held makes holds false for
    // good, whatever the other entries say.
    struct Key {
        QStringList defaults; // distinct, in the order of the places
        bool holds = true;
    };
    // Section (by rank, then name) -> key -> its places' defaults.
    QMap<std::pair<int, QString>, QMap<int, Key>> sections;
    // Sections whose names differ only in case are merged under one header. Two headers of the
    // same name would not do: the reader lets the later block hide the earlier one, and its keys
    // would be lost.
    QMap<QString, QString> spelling; // case-folded section -> the spelling first seen
    for (const LangEntry &e : entries) {
        const QString folded = e.section.toLower();
        if (!spelling.contains(folded))
            spelling.insert(folded, e.section);
        // The map's sorting gives the file its order: rank first, then folded name, and inside a
        // section the keys as numbers, so 9 comes before 10.
        Key &k = sections[{sectionRank(e.section), folded}][e.key];
        if (!k.defaults.contains(e.englishDefault))
            k.defaults << e.englishDefault;
        k.holds = k.holds && LanguageFileCanHold(e);
    }
    // The reader skips exactly one byte-order mark, so it is written once, at the very start.
    QByteArray out("\xEF\xBB\xBF");
    // These lines stand before the first section header and begin with ";", so the reader takes
    // none of them for an entry.
    out += "; Quavrel language file: English, the program's built-in texts.\r\n"
           "; Copy it under the name of your language and translate the texts after \"=\".\r\n"
           "; Keep the placeholders (%d, %s, %f) of a text in their order.\r\n"
           "; A line that begins with \";\" is a key whose English text this file cannot hold exactly:\r\n"
           "; a text with a blank at its start or end or with a line break (the file drops them), a\r\n"
           "; key shown with different English texts in different places, or a file dialog's filter\r\n"
           "; (the dialog keeps its built-in one). Without a line of its own every place shows its\r\n"
           "; English text; remove the \";\" to give your own text, which then serves every place.\r\n";
    for (auto s = sections.cbegin(); s != sections.cend(); ++s) {
        out += "\r\n[" + spelling.value(s.key().second).toUtf8() + "]\r\n";
        for (auto k = s.value().cbegin(); k != s.value().cend(); ++k) {
            const Key &key = k.value();
            // Both tests are needed: two places with the defaults "Open" and "Open file" may each
            // read back exactly, yet one live line would give both the same text.
            if (key.holds && key.defaults.size() == 1) {
                out += QByteArray::number(k.key()) + '=' + key.defaults.first().toUtf8() + "\r\n";
                continue;
            }
            // Taken by value, since the text is reshaped for the comment while the stored default
            // stays as it is.
            for (QString text : key.defaults) {
                // A comment is one line: a line break at the end goes, one inside becomes a blank.
                while (text.endsWith(u'\n') || text.endsWith(u'\r'))
                    text.chop(1);
                // The pair CR LF is replaced first, so "a\r\nb" becomes "a b" with one blank, not
                // two. A break left in would put the rest on a line without ";", which the reader
                // could take for an entry or a header.
                text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
                // The leading ";" makes entryKey return null, so the key counts as absent and each
                // place shows its own default.
                out += ';' + QByteArray::number(k.key()) + '=' + text.toUtf8() + "\r\n";
            }
        }
    }
    return out;
}
