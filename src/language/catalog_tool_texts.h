#pragma once

#include "language/table_block.h"

// The texts of the windows that work on the catalog as a whole. Most have a white band whose bold
// title label copies the window's caption right after the caption row, so a language file cannot
// give the title another text.
const LanguageTableBlock &FindTexts();
const LanguageTableBlock &RefreshTexts();
const LanguageTableBlock &ImportPlaylistTexts();
const LanguageTableBlock &ExportTexts();
const LanguageTableBlock &AddItemsTexts();
const LanguageTableBlock &AutoUpdateTexts();
const LanguageTableBlock &NewCatalogTexts();
const LanguageTableBlock &ProgressTexts();
const LanguageTableBlock &ColorHighlightingTexts();
const LanguageTableBlock &CopyMoveTexts();
const LanguageTableBlock &AboutTexts();
const LanguageTableBlock &DuplicateFinderTexts();
