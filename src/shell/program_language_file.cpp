#include "shell/program_language_file.h"

#include "platform/grid_search_footer.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "shell/main_window_language.h"
#include "views/group_values.h"

QList<LangEntry> ProgramLanguageFileEntries()
{
    QList<LangEntry> all = ProgramLanguageEntries();
    for (const auto &rows :
         {MainMenuLanguageRows(), MainPopupLanguageRows(), MainPlayerLanguageRows(), MainToolbarLanguageRows(false),
          MainToolbarLanguageRows(true), MainToolbarPopupLanguageRows()})
        AppendLanguageEntries(all, rows);
    for (int g = 0; g < CatalogGroupCount; ++g)
        all.append({QStringLiteral("Groups"), CatalogGroupLanguageKey(g), CatalogGroupCaption(g)});
    const GridSearchFooterTexts footer;
    const QString footerTexts[] = {footer.findNext,      footer.findPrevious, footer.highlight,
                                   footer.matchCase,     footer.hintFindNext, footer.hintFindPrevious,
                                   footer.hintHighlight, footer.hintClose};
    for (int k = 0; k < 8; ++k)
        all.append({QStringLiteral("SearchFooter"), k + 1, footerTexts[k]});
    // The catalog dialogs keep their built-in filter unless a language file gives one.
    all.append({QStringLiteral("Catalog"), 100, QStringLiteral("Catalog files|*.qv|All files|*.*"), true});
    // The global texts the explorer page and the status bars format later.
    all.append({QStringLiteral("Catalog"), 150, QStringLiteral("Local Catalog")});
    all.append({QStringLiteral("Catalog"), 151, QStringLiteral("Total Items:")});
    all.append({QStringLiteral("Catalog"), 152, QStringLiteral("Selected items:")});
    return all;
}
