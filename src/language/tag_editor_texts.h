#pragma once

#include "language/table_block.h"

#include <span>

class QObject;
class QWidget;

// The texts of the tag editor (section "TagsEditor", two of section "DelSpaces"). Greyed twins
// (names ending in Diz) carry their working item's caption; the popups copy the menus' captions
// and the main window's player items.
const LanguageTableBlock &TagEditorTexts();

// The four file dialogs of the lyrics and the pictures are described by objects of the editor
// named OpenText, SaveText, OpenPic and SavePic, whose properties "Title" and "Filter" (the
// description|patterns form) the dialogs are opened with.
struct DialogTextRow {
    const char *dialog;
    const char *property; // "Title" or "Filter"
    const char *section;
    int key;
    const char *englishDefault;
};
// The titles: applied at every application of a language.
std::span<const DialogTextRow> TagEditorDialogTitles();
// The filters: looked up with the default "not found" and applied only when the language file
// gives another text, to both dialogs of the pair; otherwise they keep the filter they have,
// also one from an earlier language.
std::span<const DialogTextRow> TagEditorDialogFilters();
// The built-in filters the dialogs start with, in the language file's form (the dialogs show them
// as QtNameFilter makes them; PNG is one of the picture types the editor reads and writes).
inline constexpr const char *LyricsDialogFilter =
    "Text Files [*.txt]|*.txt|Formatted Text [*.rtf]|*.rtf|All Known [*.txt,*.rtf]|*.txt;*.rtf|All Files|*.*";
inline constexpr const char *PictureDialogFilterText =
    "JPG - JPEG|*.jpg;*.jpeg|BMP - Windows Bitmap|*.bmp|GIF - CompuServe|*.gif|PNG - Portable Network "
    "Graphics|*.png|All Known|*.jpg;*.jpeg;*.bmp;*.gif;*.png|All Files|*.*";

void ApplyTagEditorTexts(QWidget *editor);
