/*
 * Holds the texts of six small dialogs as constant tables and puts them on the widgets. Each table
 * pairs an object name with a section, a key and an English default, and each accessor wraps its
 * table in a block that ApplyLanguageTableBlock can run. Two dialogs need more than their rows:
 * the jump dialog has a label width to set once its text is in place, and the replace list has
 * header cells inside a grid. Their Apply functions run the block first and then do that extra
 * step.
 */
#include "language/small_dialog_texts.h"

#include "language/language_ini.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"

#include <QLabel>
#include <QWidget>

namespace {

constexpr LangProp C = LangProp::Caption;

// The key numbers tie a row to its entry in the language file, not to its place here: the second
// key row uses 6, the last one 5. Rows may move, but a changed number would fetch another text.
// The LangCopy row stays below the row that sets the caption it copies.
constexpr LangRow JumpToTimeRows[] = {
    LangKey("frmJumpToTime", C, "JumpToTime", 1, "Jump to time"),
    LangCopy("lblCaption", C, "frmJumpToTime"),
    LangKey("lblCaptionExt", C, "JumpToTime", 6, "Enter the desired time"),
    LangKey("gbOptions", C, "JumpToTime", 2, "Options"),
    LangKey("lblMinSecCapt", C, "JumpToTime", 3, "Jump to (mm:ss):"),
    LangKey("lblTrackLenCapt", C, "JumpToTime", 4, "Current track length:"),
    LangKey("btnCancel", C, "JumpToTime", 5, "Cancel"),
};

// Keys 2 and 3 of SymbReplace are absent here because they belong to the grid's header cells in
// ReplaceListHeaders.
constexpr LangRow ReplaceListRows[] = {
    LangKey("frmSymbReplace", C, "SymbReplace", 1, "Autoreplace List"),
    LangCopy("lblCaption", C, "frmSymbReplace"),
    LangKey("lblCaptionExt", C, "SymbReplace", 8, "Select text replacement parameters"),
    LangKey("btnAdd", C, "SymbReplace", 4, "Add"),
    LangKey("btnDel", C, "SymbReplace", 5, "Delete"),
    LangKey("btnOK", C, "SymbReplace", 6, "OK"),
    LangKey("cbCase", C, "SymbReplace", 7, "Case sensitive"),
};
// Grid cells are not objects with a caption, so they can't be LangRow entries. Each row names the
// grid view and the column instead; the cell is in row 0.
constexpr HeaderCellRow ReplaceListHeaders[] = {
    {"sg", 0, "SymbReplace", 2, "Find Text"},
    {"sg", 1, "SymbReplace", 3, "Repace Text"},
};

constexpr LangRow AddCharactersRows[] = {
    LangKey("frmSymbAdd", C, "SymbAdd", 1, "Add Symbols"),
    LangCopy("lblCaption", C, "frmSymbAdd"),
    LangKey("lblCaptionExt", C, "SymbAdd", 9, "Select where you want to add symbols"),
    LangKey("lblAddSymb", C, "SymbAdd", 2, "Add Symbols"),
    LangKey("gbOptions", C, "SymbAdd", 3, "Options"),
    LangKey("rbAddToStart", C, "SymbAdd", 4, "Add to the beginning"),
    LangKey("rbAddToEnd", C, "SymbAdd", 5, "Add to the end"),
    LangKey("rbAddToPos", C, "SymbAdd", 6, "Add at the position"),
    LangKey("btnAdd", C, "SymbAdd", 7, "Add"),
    LangKey("btnClose", C, "SymbAdd", 8, "Close"),
};

constexpr LangRow DeleteCharactersRows[] = {
    LangKey("frmSymbDel", C, "SymbDel", 1, "Delete Symbols"),
    LangCopy("lblCaption", C, "frmSymbDel"),
    LangKey("lblCaptionExt", C, "SymbDel", 9, "Select where to remove symbols from"),
    LangKey("lblDelSymb", C, "SymbDel", 2, "Number of symbols"),
    LangKey("gbOptions", C, "SymbDel", 3, "Options"),
    LangKey("rbDelStart", C, "SymbDel", 4, "Delete from the beginning"),
    LangKey("rbDelEnd", C, "SymbDel", 5, "Delete from the end"),
    LangKey("rbDelPos", C, "SymbDel", 6, "Delete from the position"),
    LangKey("btnDelete", C, "SymbDel", 7, "Delete"),
    LangKey("btnClose", C, "SymbDel", 8, "Close"),
};

// The keys jump from 8 to 12 because DelSpaces is shared: 10 and 11 are the tag editor's two menu
// items for trimming. A new text for this dialog must not take those numbers.
constexpr LangRow TrimSpacesRows[] = {
    LangKey("frmDelSpaces", C, "DelSpaces", 1, "Trim spaces"),
    LangCopy("lblCaption", C, "frmDelSpaces"),
    LangKey("lblCaptionExt", C, "DelSpaces", 12, "Select trim options"),
    LangKey("gbOptions", C, "DelSpaces", 2, "Options"),
    LangKey("rbDelStart", C, "DelSpaces", 3, "Trim from the beginning"),
    LangKey("rbDelEnd", C, "DelSpaces", 4, "Trim from the end"),
    LangKey("rbDelBoth", C, "DelSpaces", 5, "Trim both"),
    LangKey("chbDelBetween", C, "DelSpaces", 6, "Trim spaces between words"),
    LangKey("btnDelete", C, "DelSpaces", 7, "Delete"),
    LangKey("btnClose", C, "DelSpaces", 8, "Close"),
};

constexpr LangRow TrackNumberingRows[] = {
    LangKey("frmTagTrackNum", C, "TrackNum", 1, "Track numbering"),
    LangCopy("lblCaption", C, "frmTagTrackNum"),
    LangKey("lblCaptionExt", C, "TrackNum", 8, "Select numbering parameters"),
    LangKey("lblBeginNum", C, "TrackNum", 2, "Start from Number:"),
    LangKey("lblStep", C, "TrackNum", 3, "Numbering step:"),
    LangKey("cbZeroAdd", C, "TrackNum", 4, "Add leading zeros to the track number"),
    LangKey("btnOK", C, "TrackNum", 5, "OK"),
    LangKey("btnClose", C, "TrackNum", 6, "Close"),
    LangKey("gbOptions", C, "TrackNum", 7, "Options"),
};

} // namespace

// The block is built on the first call and lives until the program ends, as does the constexpr
// table its span points to, so callers may keep the reference. The other accessors here work the
// same way. With only two fields given, mainCopies stays empty and playerSubmenus false, so just
// the dialog's own rows apply.
const LanguageTableBlock &JumpToTimeTexts()
{
    static const LanguageTableBlock b {"frmJumpToTime", JumpToTimeRows};
    return b;
}

const LanguageTableBlock &ReplaceListTexts()
{
    static const LanguageTableBlock b {"frmSymbReplace", ReplaceListRows};
    return b;
}

const LanguageTableBlock &AddCharactersTexts()
{
    static const LanguageTableBlock b {"frmSymbAdd", AddCharactersRows};
    return b;
}

const LanguageTableBlock &DeleteCharactersTexts()
{
    static const LanguageTableBlock b {"frmSymbDel", DeleteCharactersRows};
    return b;
}

const LanguageTableBlock &TrimSpacesTexts()
{
    static const LanguageTableBlock b {"frmDelSpaces", TrimSpacesRows};
    return b;
}

const LanguageTableBlock &TrackNumberingTexts()
{
    static const LanguageTableBlock b {"frmTagTrackNum", TrackNumberingRows};
    return b;
}

std::span<const HeaderCellRow> ReplaceListHeaderRows()
{
    return ReplaceListHeaders;
}

void ApplyJumpToTimeTexts(QWidget *dialog)
{
    // The texts must go in before the label is measured; otherwise its width would fit the caption
    // of the previous language.
    ApplyLanguageTableBlock(dialog, JumpToTimeTexts());
    // The caption label is as wide as its text; the dialog's layout puts the length display
    // TrackLengthGap pixels after it.
    if (auto *caption = dialog->findChild<QLabel *>(QStringLiteral("lblTrackLenCapt")))
        caption->setFixedWidth(caption->fontMetrics().horizontalAdvance(caption->text()));
}

void ApplyReplaceListTexts(QWidget *dialog)
{
    ApplyLanguageTableBlock(dialog, ReplaceListTexts());
    // The headers are written anew at every application, so they follow a change of language like
    // the rows do. Column 0 takes key 2 and column 1 key 3, the same columns ReplacePairsOf reads
    // as find and replace text.
    for (const HeaderCellRow &row : ReplaceListHeaders) {
        auto *view = dialog->findChild<StringGridView *>(QString::fromLatin1(row.grid));
        // A view may exist without a grid, so both are tested before the cell is written.
        if (view && view->grid())
            view->grid()->setCell(
                row.column, 0, Lang(QString::fromLatin1(row.section), row.key, QString::fromUtf8(row.englishDefault)));
    }
}
