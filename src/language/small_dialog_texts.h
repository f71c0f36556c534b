#pragma once

#include "language/table_block.h"

class QWidget;

// The texts of the player's Jump to time dialog and of the five dialogs that the tag editor and
// the file-name tools open for bulk text work. Each bold title label copies its window's caption.
const LanguageTableBlock &JumpToTimeTexts();
const LanguageTableBlock &ReplaceListTexts();
const LanguageTableBlock &AddCharactersTexts();
const LanguageTableBlock &DeleteCharactersTexts();
const LanguageTableBlock &TrimSpacesTexts();
const LanguageTableBlock &TrackNumberingTexts();

// The gap between Jump to time's track-length caption and the length it shows.
inline constexpr int TrackLengthGap = 8;

// The rules beside the tables: Jump to time's caption label takes the width of its text, which
// moves the length display to 8 pixels after it; the replace list's two header cells.
void ApplyJumpToTimeTexts(QWidget *dialog);
void ApplyReplaceListTexts(QWidget *dialog);
// The keys of the replace list's two header cells (section SymbReplace).
struct HeaderCellRow {
    const char *grid;
    int column;
    const char *section;
    int key;
    const char *englishDefault;
};
std::span<const HeaderCellRow> ReplaceListHeaderRows();
