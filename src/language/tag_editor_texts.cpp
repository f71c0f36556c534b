/*
 * Holds the tag editor's menu, label, button and popup texts as one table and applies them
 * together with the titles and filters of its file dialogs. ApplyTagEditorTexts runs the block
 * first, then copies the player submenus for both popups, then sets the dialog properties. The
 * dialogs are reached through named objects of the editor, and their texts are stored as
 * properties rather than shown at once. Titles are rewritten each time, while filters change only
 * when the language file provides them.
 */
#include "language/tag_editor_texts.h"

#include "language/language_ini.h"
#include "language/main_copy_rows.h"

#include <QWidget>

namespace {

constexpr LangProp C = LangProp::Caption;
// Hint rows set another property than caption rows, so one object can have both: lblSongImg gets
// its caption from key 91 and then copies that caption into its own hint.
constexpr LangProp H = LangProp::Hint;
// The section of nearly all rows. The two trimming items of the service menu name "DelSpaces"
// instead, the section that the trim dialog's own table uses.
constexpr const char *E = "TagsEditor";

// Each LangCopy row stands below the LangKey row that sets its source, and names that source
// directly instead of another copy: pImgAddDiz copies mOpenPic, not pImgAdd. Keep both habits when
// adding rows, so that a pass from top to bottom finds the source's new caption and no copy
// depends on another. Equal English texts do not mean a shared key: mUndo uses 15 and pCommentUndo
// 150, so a language can word them differently. A text that must stay the same in several places
// is a copy, such as pSelAll and pSelAllSg1, which both follow mSelAll.
constexpr LangRow Rows[] = {
    LangKey("frmTagEdit", C, E, 1, "Tag Editor"),
    LangKey("mFile", C, E, 2, "File"),
    LangKey("mEdit", C, E, 3, "Edit"),
    LangKey("mView", C, E, 4, "View"),
    LangKey("mService", C, E, 5, "Service"),
    LangKey("mProperties", C, E, 6, "Options"),
    LangKey("mAddFiles", C, E, 10, "Add Files"),
    LangKey("mAddFolder", C, E, 11, "Add Folder"),
    LangKey("mClose", C, E, 12, "Close"),
    LangKey("mUndo", C, E, 15, "Undo"),
    LangCopy("mUndoDiz", C, "mUndo"),
    LangKey("mRedo", C, E, 16, "Redo"),
    LangCopy("mRedoDiz", C, "mRedo"),
    LangKey("mSelAll", C, E, 17, "Select All"),
    LangKey("mEditSg", C, E, 18, "Edit"),
    LangKey("mClear", C, E, 19, "Clear Fields"),
    LangKey("mClearSg", C, E, 20, "Clear Selected"),
    LangKey("mDelRow", C, E, 21, "Remove Items"),
    LangKey("mReplaceOnlyEmpty", C, E, 22, "Fill Empty Fields Only"),
    LangKey("mTagsRefresh", C, E, 23, "Save Tags"),
    LangKey("mSongText", C, E, 24, "Lyrics"),
    LangKey("mOpenText", C, E, 25, "open"),
    LangCopy("mOpenTextDiz", C, "mOpenText"),
    LangKey("mSaveText", C, E, 26, "Save"),
    LangCopy("mSaveTextDiz", C, "mSaveText"),
    LangKey("mPic", C, E, 27, "Image"),
    LangKey("mPicFullSize", C, E, 28, "Show in Full Size"),
    LangKey("mPicAnimate", C, E, 29, "Animated"),
    LangKey("mOpenPic", C, E, 30, "Load From File..."),
    LangCopy("mOpenPicDiz", C, "mOpenPic"),
    LangKey("mSavePic", C, E, 31, "Save Selected..."),
    LangCopy("mSavePicDiz", C, "mSavePic"),
    LangKey("mSaveAllPic", C, E, 32, "Save All..."),
    LangKey("mPicDel", C, E, 33, "Delete Selected"),
    LangCopy("mPicDelDiz", C, "mPicDel"),
    LangKey("mPicDelAll", C, E, 34, "Delete All..."),
    LangKey("mID3v1Edit", C, E, 40, "ID3v1 Editing"),
    LangKey("mID3v2Edit", C, E, 41, "ID3v2 Editing"),
    LangKey("mTextPicEdit", C, E, 42, "Image and Lyrics"),
    LangKey("mID3v1TagsTab", C, E, 43, "ID3v1 Tags Tab"),
    LangKey("mID3v2TagsTab", C, E, 44, "ID3v2 Tags Tab"),
    LangKey("mTagTrack", C, E, 50, "Track Numbering"),
    LangKey("mSymbReg", C, E, 51, "Characters Case"),
    LangKey("mSRDown", C, E, 52, "lower case"),
    LangKey("mSRUp", C, E, 53, "UPPER CASE"),
    LangKey("mSREvFirstBig", C, E, 54, "Capitalize Every Word"),
    LangKey("mSRFirstWordBig", C, E, 55, "Capitalize first word"),
    LangKey("mAutorepace", C, E, 60, "Replace Character Combinations"),
    LangKey("mAutorepList", C, E, 61, "Character Combinations List..."),
    LangKey("mAddSymbols", C, E, 62, "Add Symbols..."),
    LangKey("mDelSymbols", C, E, 63, "Delete Symbols..."),
    LangKey("mDelSpaces", C, "DelSpaces", 10, "Trim spaces..."),
    LangKey("mDelSpacesAuto", C, "DelSpaces", 11, "Trim spaces automatically"),
    LangKey("mSaveID3v1", C, E, 65, "Save ID3v1"),
    LangKey("mSaveID3v2", C, E, 66, "Save ID3v2"),
    LangKey("mColorHighlight", C, E, 67, "Color Highlighting"),
    LangKey("mClearGrid", C, E, 68, "Clear the Grid on Close"),
    LangKey("mSynchGridPos", C, E, 69, "Synchronize Selected Positions"),
    LangKey("mRefreshInCatalog", C, E, 70, "Refresh Tags in a Catalog"),
    LangKey("lblTrack1", C, E, 75, "Track #"),
    LangCopy("lblTrack2", C, "lblTrack1"),
    LangKey("lblName1", C, E, 76, "Title"),
    LangCopy("lblName2", C, "lblName1"),
    LangKey("lblArtist1", C, E, 77, "Artist"),
    LangCopy("lblArtist2", C, "lblArtist1"),
    LangKey("lblAlbum1", C, E, 78, "Album"),
    LangCopy("lblAlbum2", C, "lblAlbum1"),
    LangKey("lblYear1", C, E, 79, "Year"),
    LangCopy("lblYear2", C, "lblYear1"),
    LangKey("lblGenre1", C, E, 80, "Genre"),
    LangCopy("lblGenre2", C, "lblGenre1"),
    LangKey("lblComment1", C, E, 81, "Comment"),
    LangCopy("lblComment2", C, "lblComment1"),
    LangKey("lblComposer", C, E, 82, "Composer"),
    LangKey("lblOriginalArtist", C, E, 83, "Original Artist"),
    LangKey("lblCopyright", C, E, 84, "Copyright"),
    LangKey("lblURL", C, E, 85, "URL"),
    LangKey("lblCodedBy", C, E, 86, "Encoded by"),
    LangKey("lblSongText", C, E, 90, "Lyrics"),
    LangKey("lblSongImg", C, E, 91, "Image"),
    LangCopy("lblSongImg", H, "lblSongImg"),
    LangKey("lblPicNoChange", C, E, 94, "<No Changes>"),
    LangKey("edPicComment", H, E, 100, "Image Comment"),
    LangKey("btnCopyFromID2", C, E, 101, "Copy from ID3v2"),
    LangKey("btnCopyToID2", C, E, 102, "Copy to ID3v2"),
    LangKey("btnRefresh", C, E, 103, "Save Tags"),
    LangKey("btnClose", C, E, 104, "Close"),
    LangCopy("pImgFullSize", C, "mPicFullSize"),
    LangCopy("pImgAnimate", C, "mPicAnimate"),
    LangCopy("pImgAdd", C, "mOpenPic"),
    LangCopy("pImgAddDiz", C, "mOpenPic"),
    LangCopy("pImgSaveSel", C, "mSavePic"),
    LangCopy("pImgSaveSelDiz", C, "mSavePic"),
    LangCopy("pImgSaveAll", C, "mSaveAllPic"),
    LangCopy("pImgDelSel", C, "mPicDel"),
    LangCopy("pImgDelSelDiz", C, "mPicDel"),
    LangCopy("pImgDelAll", C, "mPicDelAll"),
    LangKey("pCutSg1", C, E, 113, "Cut"),
    LangKey("pCopySg1", C, E, 114, "Copy"),
    LangKey("pPasteSg1", C, E, 115, "Paste"),
    LangKey("pShowID3v1", C, E, 116, "Show ID3v1 Tags"),
    LangCopy("pSelAllSg1", C, "mSelAll"),
    LangCopy("pEditSg1", C, "mEditSg"),
    LangCopy("pClearV1", C, "mClearSg"),
    LangCopy("pDelRowsSg1", C, "mDelRow"),
    LangCopy("pSymbCaseSg1", C, "mSymbReg"),
    LangCopy("pLowerCaseSg1", C, "mSRDown"),
    LangCopy("pUpperCaseSg1", C, "mSRUp"),
    LangCopy("pEvFirstWordCaseSg1", C, "mSREvFirstBig"),
    LangCopy("pFirstWordCaseSg1", C, "mSRFirstWordBig"),
    LangCopy("pCut", C, "pCutSg1"),
    LangCopy("pCopy", C, "pCopySg1"),
    LangCopy("pPaste", C, "pPasteSg1"),
    LangKey("pShowID3v2", C, E, 117, "Show ID3v2 Tags"),
    LangCopy("pSelAll", C, "mSelAll"),
    LangCopy("pEditSg", C, "mEditSg"),
    LangCopy("pClear", C, "mClearSg"),
    LangCopy("pDelRow", C, "mDelRow"),
    LangCopy("pCase", C, "mSymbReg"),
    LangCopy("pLowerCase", C, "mSRDown"),
    LangCopy("pUpperCase", C, "mSRUp"),
    LangCopy("pEvFirstWordCase", C, "mSREvFirstBig"),
    LangCopy("pFirstWordCase", C, "mSRFirstWordBig"),
    LangKey("pCommentUndo", C, E, 150, "Undo"),
    LangCopy("pCommentUndoDiz", C, "pCommentUndo"),
    LangKey("pCommentCut", C, E, 151, "Cut"),
    LangCopy("pCommentCutDiz", C, "pCommentCut"),
    LangKey("pCommentCopy", C, E, 152, "Copy"),
    LangCopy("pCommentCopyDiz", C, "pCommentCopy"),
    LangKey("pCommentPaste", C, E, 153, "Paste"),
    LangCopy("pCommentPasteDiz", C, "pCommentPaste"),
    LangKey("pCommentDelete", C, E, 154, "Delete"),
    LangCopy("pCommentDeleteDiz", C, "pCommentDelete"),
    LangKey("pCommentSelAll", C, E, 155, "Select All"),
    LangKey("pCommentLoadFile", C, E, 156, "Load From File"),
    LangKey("pCommentSaveFile", C, E, 157, "Save To File"),
    LangCopy("pLyricsUndo", C, "pCommentUndo"),
    LangCopy("pLyricsUndoDiz", C, "pCommentUndo"),
    LangCopy("pLyricsCut", C, "pCommentCut"),
    LangCopy("pLyricsCutDiz", C, "pCommentCut"),
    LangCopy("pLyricsCopy", C, "pCommentCopy"),
    LangCopy("pLyricsCopyDiz", C, "pCommentCopy"),
    LangCopy("pLyricsPaste", C, "pCommentPaste"),
    LangCopy("pLyricsPasteDiz", C, "pCommentPaste"),
    LangCopy("pLyricsDelete", C, "pCommentDelete"),
    LangCopy("pLyricsDeleteDiz", C, "pCommentDelete"),
    LangCopy("pLyricsSelAll", C, "pCommentSelAll"),
    LangCopy("pLyricsLoadFile", C, "pCommentLoadFile"),
    LangCopy("pLyricsSaveFile", C, "pCommentSaveFile"),
    LangKey("sbtnLoadText", H, E, 120, "Load from File"),
    LangKey("sbtnSaveText", H, E, 121, "Save to File"),
    LangKey("sbtnLoadImg", H, E, 122, "Load Image from File"),
    LangKey("sbtnSaveImg", H, E, 123, "Save Image to File"),
    LangKey("sbtnDelPic", H, E, 124, "Delete Current Image"),
};
// The source mSearchFooter belongs to the main window, not to the editor, so this row can't stand
// among Rows, whose copies name objects of the editor itself. The main window's captions have to
// be in the new language before this row is applied, or mFind would take the old one.
constexpr LangRow MainCopies[] = {
    LangCopy("mFind", C, "mSearchFooter"),
};

// The dialog field holds the name of the describing object and the property field the name of the
// dynamic property to set. Each title has its own key, 133 to 136, in contrast to the filters
// below.
constexpr DialogTextRow Titles[] = {
    {"OpenText", "Title", E, 133, "Load Lyrics"},
    {"SaveText", "Title", E, 135, "Save Lyrics"},
    {"OpenPic", "Title", E, 134, "Load Image"},
    {"SavePic", "Title", E, 136, "Save Image"},
};
// The open and save rows of a pair share a key, so one entry in the language file changes both:
// 131 for the lyrics, 132 for the pictures. Giving the rows of a pair different keys would let the
// two dialogs offer different file types.
constexpr DialogTextRow Filters[] = {
    {"OpenText", "Filter", E, 131, LyricsDialogFilter},
    {"SaveText", "Filter", E, 131, LyricsDialogFilter},
    {"OpenPic", "Filter", E, 132, PictureDialogFilterText},
    {"SavePic", "Filter", E, 132, PictureDialogFilterText},
};
// Finds the describing object by its name inside the editor. The result may be null, and both
// loops in ApplyTagEditorTexts test it before setting a property.
QObject *dialogOf(QWidget *editor, const char *name)
{
    return FindLanguageTarget(editor, QString::fromLatin1(name));
}

} // namespace

// The third field passes MainCopies, which ApplyLanguageTableBlock handles after Rows. The
// playerSubmenus flag stays false because ApplyTagEditorTexts makes those copies itself, once for
// each popup; setting it would run the copies for "" twice.
const LanguageTableBlock &TagEditorTexts()
{
    static const LanguageTableBlock b {"frmTagEdit", Rows, MainCopies};
    return b;
}

// The span refers to a constant table that lives as long as the program, so the caller owns
// nothing and may keep it. The same holds for the filters.
std::span<const DialogTextRow> TagEditorDialogTitles()
{
    return Titles;
}

std::span<const DialogTextRow> TagEditorDialogFilters()
{
    return Filters;
}

void ApplyTagEditorTexts(QWidget *editor)
{
    ApplyLanguageTableBlock(editor, TagEditorTexts());
    // The editor has two popups whose items differ by the ending of their names, as in pCut and
    // pCutSg1. The block's flag covers only the empty ending, so both calls are made here.
    ApplyPlayerSubmenuCopies(editor, "");
    ApplyPlayerSubmenuCopies(editor, "Sg1");
    // Filters first (keys 131 and 132), each pair from one lookup, then the titles.
    for (const DialogTextRow &row : Filters) {
        // LangProvided tells a missing entry apart from a given one, so a filter row's
        // englishDefault is not read here. Lang with that default would replace the filter even
        // when the language file has no such key.
        if (const auto text = LangProvided(QString::fromLatin1(row.section), row.key))
            if (QObject *d = dialogOf(editor, row.dialog))
                d->setProperty(row.property, *text);
    }
    // Here the English default does count: after a change to a language without key 133, the title
    // of OpenText becomes "Load Lyrics" again instead of keeping the earlier translation.
    for (const DialogTextRow &row : Titles)
        if (QObject *d = dialogOf(editor, row.dialog))
            d->setProperty(row.property,
                           Lang(QString::fromLatin1(row.section), row.key, QString::fromUtf8(row.englishDefault)));
}
