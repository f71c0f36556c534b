/*
 * Holds the caption tables of the two file-name tools and applies them to their windows. Each tool
 * has a table of its own rows, a second small table of copies from the main window, and a block
 * that joins both with the window's object name. The accessor functions build their block on the
 * first call, and the apply functions pass it to ApplyLanguageTableBlock together with the window.
 * The tag to file name tool then needs one step more, for a second set of player submenus.
 */
#include "language/name_tool_texts.h"

#include "language/main_copy_rows.h"

#include <QWidget>

namespace {

// All rows of the four tables set a caption; the short names here keep each row on one line.
constexpr LangProp C = LangProp::Caption;
// F and T are the sections in which the keys are looked up. A key has a meaning only within its
// section: 17 is "Cut" in the first and "Preview" in the second, so a row moved from one table to
// the other needs its key checked as well as its section.
constexpr const char *F = "FileNameToTag";
constexpr const char *T = "TagToFileName";

// LangKey rows take their text from a section and key, with the English text as default, while
// LangCopy rows repeat the caption of another item of this window. Each copy stands below the row
// that sets its source, so a pass from top to bottom finds the source already translated: key 28
// reaches mSymbCase first and pSymbCase after it. The first row names the window itself, and so
// sets its title. The two trim rows use section "DelSpaces", where 10 and 11 are other texts than
// "Add Files" and "Add Folder", which have the same numbers in F.
constexpr LangRow FileNameToTagRows[] = {
    LangKey("frmFNameTag", C, F, 1, "File Name to Tag"),
    LangKey("mFile", C, F, 2, "File"),
    LangKey("mEdit", C, F, 3, "Edit"),
    LangKey("mService", C, F, 4, "Service"),
    LangKey("mProperties", C, F, 5, "Options"),
    LangKey("mAddFiles", C, F, 10, "Add Files"),
    LangKey("mAddFolder", C, F, 11, "Add Folder"),
    LangKey("mClose", C, F, 12, "Close"),
    LangKey("mEditCell", C, F, 14, "Edit"),
    LangKey("mDelRow", C, F, 15, "Remove Items"),
    LangKey("mClear", C, F, 16, "Clear Selected"),
    LangKey("mCut", C, F, 17, "Cut"),
    LangKey("mCopy", C, F, 18, "Copy"),
    LangKey("mPaste", C, F, 19, "Paste"),
    LangKey("mPreView", C, F, 20, "Preview"),
    LangKey("mApply", C, F, 21, "Apply"),
    LangKey("mSelectAll", C, F, 22, "Select All"),
    LangKey("mReplace", C, F, 25, "Replace Character Combinations"),
    LangKey("mRepList", C, F, 26, "Character Combinations List..."),
    LangKey("mCounter", C, F, 27, "Track Numbering..."),
    LangKey("mSymbCase", C, F, 28, "Characters Case"),
    LangKey("mCaseLower", C, F, 30, "lower case"),
    LangKey("mCaseUpper", C, F, 31, "UPPER CASE"),
    LangKey("mCaseEveryWordBig", C, F, 32, "Capitalize Every Word"),
    LangKey("mCaseFirstWordBig", C, F, 33, "Capitalize first word"),
    LangKey("mAddSymbols", C, F, 34, "Add Symbols..."),
    LangKey("mDelSymbols", C, F, 35, "Delete Symbols..."),
    LangKey("mDelSpaces", C, "DelSpaces", 10, "Trim spaces..."),
    LangKey("mDelSpacesAuto", C, "DelSpaces", 11, "Trim unwanted spaces automatically"),
    LangCopy("pSymbCase", C, "mSymbCase"),
    LangCopy("pCaseLower", C, "mCaseLower"),
    LangCopy("pCaseUpper", C, "mCaseUpper"),
    LangCopy("pCaseEveryWordBig", C, "mCaseEveryWordBig"),
    LangCopy("pCaseFirstWordBig", C, "mCaseFirstWordBig"),
    LangKey("mReadID3v1", C, F, 40, "Read ID3v1 Tags"),
    LangKey("mReadID3v2", C, F, 41, "Read ID3v2 Tags"),
    LangKey("mSaveID3v1", C, F, 42, "Save ID3v1 Tags"),
    LangKey("mSaveID3v2", C, F, 43, "Save ID3v2 Tags"),
    LangKey("mReplaceEmp", C, F, 44, "Fill Empty Cells Only"),
    LangKey("mClearGrid", C, F, 45, "Clear the Grid on Close"),
    LangKey("mRefreshInCatalog", C, F, 46, "Refresh Tags in a Catalog"),
    LangKey("lblcTagsFormat", C, F, 50, "Tag format, based on file name:"),
    LangKey("AdvPanelTemplatesCaption", C, F, 51, "Templates"),
    LangKey("AdvPanelGeneralCaption", C, F, 52, "General information"),
    LangKey("btnReView", C, F, 53, "Preview"),
    LangKey("btnRename", C, F, 54, "Apply"),
    LangKey("btnClose", C, F, 55, "Close"),
    LangKey("lblcArtist", C, F, 56, " - Artist"),
    LangKey("lblcName", C, F, 57, " - Title"),
    LangKey("lblcAlbum", C, F, 58, " - Album"),
    LangKey("lblcYear", C, F, 59, " - Year"),
    LangKey("lblcTrack", C, F, 60, " - Track Number"),
    LangKey("lblcGenre", C, F, 61, " - Genre"),
    LangKey("lblcComment", C, F, 62, " - Comment"),
    LangKey("lblcComposer", C, F, 63, " - Composer"),
    LangKey("lblcOriginal", C, F, 64, " - Original Artist"),
    LangKey("lblcCopyright", C, F, 65, " - Copyright"),
    LangKey("lblcURL", C, F, 66, " - URL"),
    LangKey("lblcCodedby", C, F, 67, " - Encoded"),
    LangKey("lblaArtist", C, F, 68, "Artist"),
    LangKey("lblaAlbum", C, F, 69, "Album"),
    LangKey("lblaYear", C, F, 70, "Year"),
    LangKey("lblaGenre", C, F, 71, "Genre"),
    LangCopy("pSelectAll", C, "mSelectAll"),
    LangCopy("pDeleteRow", C, "mDelRow"),
    LangCopy("pClear", C, "mClear"),
    LangCopy("pEditCell", C, "mEditCell"),
    LangCopy("pCut", C, "mCut"),
    LangCopy("pCopy", C, "mCopy"),
    LangCopy("pPaste", C, "mPaste"),
    LangCopy("pTrackNum", C, "mCounter"),
    LangKey("pViewID3v1", C, F, 80, "Show ID3v1 Tags"),
    LangKey("pViewID3v2", C, F, 81, "Show ID3v2 Tags"),
};
// Kept apart from the rows above because the source, mSearchFooter, belongs to the main window and
// is not set by any row of this tool.
constexpr LangRow FileNameToTagMainCopies[] = {
    LangCopy("mFind", C, "mSearchFooter"),
};

// Many object names here also occur in the other tool's table, such as mFile or btnRename, but
// with other keys or defaults, so the rows must be applied to the right window: btnRename is
// "Rename" here and "Apply" there. Some copies form chains: key 20 gives mCut its text, pCut
// copies mCut and pID3Cut copies pCut. Such rows must keep this order, or the last popup would
// show the caption its source had before. Popup items with a key of their own, such as pEdit with
// 80, can be worded differently from the menu.
constexpr LangRow TagToFileNameRows[] = {
    LangKey("frmTagFName", C, T, 1, "Tag to File Name"),
    LangKey("mFile", C, T, 2, "File"),
    LangKey("mEdit", C, T, 3, "Edit"),
    LangKey("mService", C, T, 4, "Service"),
    LangKey("mProperties", C, T, 5, "Options"),
    LangKey("mAddFiles", C, T, 10, "Add Files"),
    LangKey("mAddFolder", C, T, 11, "Add Folder"),
    LangKey("mClose", C, T, 12, "Close"),
    LangKey("mDelRow", C, T, 15, "Remove Items"),
    LangKey("mClearSelected", C, T, 16, "Clear Selected"),
    LangKey("mPreView", C, T, 17, "Preview"),
    LangKey("mRename", C, T, 18, "Rename"),
    LangKey("mEditCell", C, T, 19, "Edit"),
    LangKey("mCut", C, T, 20, "Cut"),
    LangKey("mCopy", C, T, 21, "Copy"),
    LangKey("mPaste", C, T, 22, "Paste"),
    LangKey("mSelectAll", C, T, 23, "Select All"),
    LangKey("mReplace", C, T, 25, "Replace Character Combinations"),
    LangKey("mRepList", C, T, 26, "Character Combinations List..."),
    LangKey("mCounter", C, T, 27, "Counter..."),
    LangKey("mSymbCase", C, T, 28, "Characters Case"),
    LangKey("mCaseLower", C, T, 30, "lower case"),
    LangKey("mCaseUpper", C, T, 31, "UPPER CASE"),
    LangKey("mCaseEveryWordBig", C, T, 32, "Capitalize Every Word"),
    LangKey("mCaseFirstWordBig", C, T, 33, "Capitalize First Word"),
    LangKey("mApplyToExt", C, T, 34, "Include Extension"),
    LangKey("mAddSymbols", C, T, 35, "Add Symbols..."),
    LangKey("mDelSymbols", C, T, 36, "Delete Symbols..."),
    LangKey("mDelSpaces", C, "DelSpaces", 10, "Trim spaces..."),
    LangKey("mDelSpacesAuto", C, "DelSpaces", 11, "Trim unwanted spaces automatically"),
    LangKey("mReadID3v1", C, T, 40, "Read ID3v1 Tags"),
    LangKey("mReadID3v2", C, T, 41, "Read ID3v2 Tags"),
    LangKey("mShowPath", C, T, 42, "Show Path"),
    LangKey("mShowTags", C, T, 43, "Show Tags"),
    LangKey("mShowColor", C, T, 44, "Color Highlighting"),
    LangKey("mRefreshInCatalog", C, T, 46, "Update tags in the catalog"),
    LangCopy("cbRefreshInCatalog", C, "mRefreshInCatalog"),
    LangKey("lblcFNameFormat", C, T, 50, "File Name Format, Based on Tags:"),
    LangKey("AdvPanelTemplatesCaption", C, T, 51, "Templates"),
    LangKey("AdvPanelOptionsCaption", C, T, 52, "Options"),
    LangKey("btnPrev", C, T, 53, "Preview"),
    LangKey("btnRename", C, T, 54, "Rename"),
    LangKey("lblcArtist", C, T, 56, " - Artist"),
    LangKey("lblcName", C, T, 57, " - Title"),
    LangKey("lblcAlbum", C, T, 58, " - Album"),
    LangKey("lblcYear", C, T, 59, " - Year"),
    LangKey("lblcTrack", C, T, 60, " - Track Number"),
    LangKey("lblcGenre", C, T, 61, " - Genre"),
    LangKey("lblcComment", C, T, 62, " - Comment"),
    LangKey("lblcComposer", C, T, 63, " - Composer"),
    LangKey("lblcOriginal", C, T, 64, " - Original Artist"),
    LangKey("lblcCopyright", C, T, 65, " - Copyright"),
    LangKey("lblcURL", C, T, 66, " - URL"),
    LangKey("lblcEncoded", C, T, 67, " - Encoded"),
    LangKey("lblcLength", C, T, 68, " - Duration"),
    LangKey("lblcSize", C, T, 69, " - File Size"),
    LangKey("lblcBitrate", C, T, 70, " - Bitrate"),
    LangKey("lblcFreq", C, T, 71, " - Frequency"),
    LangKey("lblcFName", C, T, 72, " - File Name"),
    LangKey("lblcFDir", C, T, 73, " - File Folder"),
    LangCopy("cbReadID3v1", C, "mReadID3v1"),
    LangCopy("cbReadID3v2", C, "mReadID3v2"),
    LangCopy("cbShowFilePath", C, "mShowPath"),
    LangCopy("cbShowTags", C, "mShowTags"),
    LangCopy("cbShowColor", C, "mShowColor"),
    LangCopy("pCut", C, "mCut"),
    LangCopy("pCopy", C, "mCopy"),
    LangCopy("pPaste", C, "mPaste"),
    LangKey("pEdit", C, T, 80, "Edit"),
    LangKey("pClear", C, T, 81, "Clear Selected"),
    LangKey("pDelRow", C, T, 82, "Remove Items"),
    LangKey("pShowTags", C, T, 83, "Show Tags"),
    LangKey("pSg1SelAll", C, T, 85, "Select All"),
    LangCopy("pSymbCase", C, "mSymbCase"),
    LangCopy("pCaseLower", C, "mCaseLower"),
    LangCopy("pCaseUpper", C, "mCaseUpper"),
    LangCopy("pCaseEveryWordBig", C, "mCaseEveryWordBig"),
    LangCopy("pCaseFirstWordBig", C, "mCaseFirstWordBig"),
    LangCopy("pSymbCaseTag", C, "mSymbCase"),
    LangCopy("pCaseLowerTag", C, "mCaseLower"),
    LangCopy("pCaseUpperTag", C, "mCaseUpper"),
    LangCopy("pCaseEveryWordBigTag", C, "mCaseEveryWordBig"),
    LangCopy("pCaseFirstWordBigTag", C, "mCaseFirstWordBig"),
    LangCopy("pID3Cut", C, "pCut"),
    LangCopy("pID3Copy", C, "pCopy"),
    LangCopy("pID3Paste", C, "pPaste"),
    LangCopy("pSg2SelAll", C, "pSg1SelAll"),
    LangCopy("pEditID3", C, "pEdit"),
    LangCopy("pClearID3", C, "pClear"),
    LangCopy("pDelRowID3", C, "pDelRow"),
    LangKey("pShowFile", C, T, 84, "Show File"),
};
// The same single copy as for the other tool; the two tables are separate so that either window
// can gain a copy of its own.
constexpr LangRow TagToFileNameMainCopies[] = {
    LangCopy("mFind", C, "mSearchFooter"),
};

} // namespace

// The block is created on the first call and lives until the program ends, so callers may keep the
// reference. Its window name must match the target of the first row of the table, or the title and
// the block would speak of different windows.
const LanguageTableBlock &FileNameToTagTexts()
{
    static const LanguageTableBlock b {"frmFNameTag", FileNameToTagRows, FileNameToTagMainCopies, true};
    return b;
}

// Works like FileNameToTagTexts, with a block of its own. The submenus with the suffix "2" are not
// part of this block: code that applies the block directly has to copy them too, as
// ApplyTagToFileNameTexts does.
const LanguageTableBlock &TagToFileNameTexts()
{
    static const LanguageTableBlock b {"frmTagFName", TagToFileNameRows, TagToFileNameMainCopies, true};
    return b;
}

void ApplyFileNameToTagTexts(QWidget *window)
{
    ApplyLanguageTableBlock(window, FileNameToTagTexts());
}

// Runs the block first and then the extra copies. The second step writes items such as pWinamp2
// and pPlayWMP2, which no row of the table names, so neither step overwrites the other's captions.
void ApplyTagToFileNameTexts(QWidget *window)
{
    ApplyLanguageTableBlock(window, TagToFileNameTexts());
    // The tag grid's popup has its own set of player submenus.
    ApplyPlayerSubmenuCopies(window, "2");
}
