/*
 * Holds the text tables of twelve windows as constant rows and hands each table out as a
 * LanguageTableBlock. A LangKey row names a component, the property to set, a language section
 * with its key number, and the English default; a LangCopy row names a component and the one whose
 * text it takes over, without a key of its own. Nothing here looks up a language or touches a
 * window: the functions only pair a window's name with its rows. Component names are plain
 * strings, so the compiler does not notice when one no longer matches its window.
 */
#include "language/catalog_tool_texts.h"

namespace {

constexpr LangProp C = LangProp::Caption;
// Only the logo row of AboutRows sets a hint; every other row here sets a caption.
constexpr LangProp H = LangProp::Hint;

// Keys 1, 2 and 10 have nearly the same English text but are separate entries, so a language can
// word the window title, the group heading and the button differently. The numbers are those of
// the language section, not row positions: they jump from 4 to 6 and from 14 to 25, and inserting
// a row must not renumber the others.
constexpr LangRow FindRows[] = {
    LangKey("frmFind", C, "Find", 1, "Find"),
    LangKey("AdvGroupBoxFind", C, "Find", 2, "Find:"),
    LangKey("cbWholeWords", C, "Find", 3, "Whole Word"),
    LangKey("cbCaseSens", C, "Find", 4, "Match Case"),
    LangKey("AdvGroupBoxFindIn", C, "Find", 6, "Find in:"),
    LangKey("btnFind", C, "Find", 10, "Find"),
    LangKey("btnShow", C, "Find", 13, "Show"),
    LangKey("btnClose", C, "Find", 14, "Close"),
    LangKey("pShowinCatalog", C, "Find", 25, "Show in Catalog"),
    LangKey("pExplore", C, "Find", 26, "Explore"),
};
// mID3Edit is no component of FindRows but an item of the main window, so its row stands in a
// table of its own.
constexpr LangRow FindMainCopies[] = {
    LangCopy("pTagEdit", C, "mID3Edit"),
};

// Row order is not key order: key 8 stands before key 2.
constexpr LangRow RefreshRows[] = {
    LangKey("frmRefresh", C, "Refresh", 1, "Update Catalog"),
    LangCopy("lblCaption", C, "frmRefresh"),
    LangKey("lblCaptionExt", C, "Refresh", 8, "Update, remove and add items to the catalog"),
    LangKey("lblFolder", C, "Refresh", 2, "Catalog Folder:"),
    LangKey("chbUpdate", C, "Refresh", 3, "Update existing items"),
    LangKey("chbRemove", C, "Refresh", 4, "Remove non-existent items"),
    LangKey("chbScan", C, "Refresh", 5, "Search for new files"),
    LangKey("chbAddEnd", C, "Refresh", 6, "Add new files to the end of the catalog"),
    LangKey("gbOptions", C, "Refresh", 7, "Options"),
    LangKey("btnStart", C, "Refresh", 20, "Update"),
    LangKey("btnClose", C, "Refresh", 21, "Close"),
    LangKey("btnStop", C, "Refresh", 22, "Stop"),
};

// The default of lblCaptionExt names the playlist types, as the one in ExportRows does. Another
// type means changing both defaults, and the translations under key 9 here and key 8 there.
constexpr LangRow ImportPlaylistRows[] = {
    LangKey("frmImportPlaylist", C, "ImportPlaylist", 1, "Import Playlist"),
    LangCopy("lblCaption", C, "frmImportPlaylist"),
    LangKey("lblCaptionExt", C, "ImportPlaylist", 9, "Import M3U, WPL or PLS playlist"),
    LangKey("lblPathCaption", C, "ImportPlaylist", 2, "Path to a playlist:"),
    LangKey("gbOptions", C, "ImportPlaylist", 3, "Options"),
    LangKey("rbtnScanTags", C, "ImportPlaylist", 4, "Scan Tags (Recommended)"),
    LangKey("rbtnSkip", C, "ImportPlaylist", 5, "Skip Scanning"),
    LangKey("btnImport", C, "ImportPlaylist", 6, "Import"),
    LangKey("btnClose", C, "ImportPlaylist", 7, "Close"),
    LangKey("chbImportExisting", C, "ImportPlaylist", 8, "Import existing files only"),
};

// gbOptions reads "Range" here but "Options" in other tables: a component name has a meaning only
// together with the window its block names.
constexpr LangRow ExportRows[] = {
    LangKey("frmExport", C, "Export", 1, "Export"),
    LangCopy("lblCaption", C, "frmExport"),
    LangKey("lblCaptionExt", C, "Export", 8, "Export items to M3U, WPL or PLS playlist"),
    LangKey("lblPathCaption", C, "Export", 2, "Save to:"),
    LangKey("gbOptions", C, "Export", 3, "Range"),
    LangKey("rbtnExportAll", C, "Export", 4, "Export All Items"),
    LangKey("rbtnExportSel", C, "Export", 5, "Export Selected Items"),
    LangKey("btnExport", C, "Export", 6, "Export"),
    LangKey("btnClose", C, "Export", 7, "Close"),
};

// gbFormats borrows key 10 of section NewCatalog, which NewCatalogRows uses for its own gbFormats,
// so one translation serves both windows. Keep the two defaults equal, or the windows would differ
// in English.
constexpr LangRow AddItemsRows[] = {
    LangKey("frmAddItems", C, "AddItems", 1, "Add Items"),
    LangCopy("lblCaption", C, "frmAddItems"),
    LangKey("lblCaptionExt", C, "AddItems", 8, "Add new items to the catalog"),
    LangKey("lblPathCaption", C, "AddItems", 2, "Path:"),
    LangKey("gbOptions", C, "AddItems", 3, "Options"),
    LangKey("rbAddInSelected", C, "AddItems", 4, "Insert after the selected item"),
    LangKey("rbAddInEnd", C, "AddItems", 5, "Add to the end of the catalog"),
    LangKey("gbFormats", C, "NewCatalog", 10, "File formats"),
    LangKey("btnOK", C, "AddItems", 6, "OK"),
    LangKey("btnCancel", C, "AddItems", 7, "Cancel"),
};

// The label that copies the title is called lblCaptionMain here, not lblCaption as in the other
// tables with such a copy.
constexpr LangRow AutoUpdateRows[] = {
    LangKey("frmAutoUpdate", C, "AutoUpdate", 1, "Quavrel update"),
    LangCopy("lblCaptionMain", C, "frmAutoUpdate"),
    LangKey("lblVerCurCapt", C, "AutoUpdate", 3, "Current version:"),
    LangKey("lblVerNewCapt", C, "AutoUpdate", 4, "New version:"),
    LangKey("lblWhatsNew", C, "AutoUpdate", 5, "What's new:"),
    LangKey("btnOK", C, "AutoUpdate", 6, "Download the latest version"),
    LangKey("btnClose", C, "AutoUpdate", 7, "Cancel"),
};

// The title and both caption labels each read key 1 themselves instead of copying frmNewCatalog,
// so they agree only as long as the three rows keep the same section, key and default.
// cbRemoveSpaces and lblDirList take their texts from the sections Options and Strings; changing
// those entries changes this window too.
constexpr LangRow NewCatalogRows[] = {
    LangKey("frmNewCatalog", C, "NewCatalog", 1, "Create New Catalog"),
    LangKey("lblCaption", C, "NewCatalog", 1, "Create New Catalog"),
    LangKey("lblCaptionExt", C, "NewCatalog", 1, "Create New Catalog"),
    LangKey("lblFolderPath", C, "NewCatalog", 2, "Path to the folder:"),
    LangKey("cbScanSubDirs", C, "NewCatalog", 3, "Include subfolders"),
    LangKey("btnScan", C, "NewCatalog", 4, "Scan"),
    LangKey("btnStop", C, "NewCatalog", 5, "Stop"),
    LangKey("btnClose", C, "NewCatalog", 6, "Close"),
    LangKey("cbRemoveSpaces", C, "Options", 39, "Remove unwanted spaces during the scan"),
    LangKey("gbFormats", C, "NewCatalog", 10, "File formats"),
    LangKey("cbScanComputer", C, "NewCatalog", 11, "Scan all hard drives"),
    // The status line (lblStatus1) shows the same text; the window copies it (a status line is no label).
    LangKey("lblDirList", C, "Strings", 1, "Specify a path to the folder"),
};

// The section is called Status, unlike the window.
constexpr LangRow ProgressRows[] = {
    LangKey("frmProgress", C, "Status", 1, "Status"),
    LangKey("btnCancel", C, "Status", 2, "Cancel"),
};

constexpr LangRow ColorHighlightingRows[] = {
    LangKey("frmFilter", C, "Filter", 1, "Color Highlighting"),
    LangCopy("lblCaption", C, "frmFilter"),
    LangKey("cbColor", C, "Filter", 2, "Enable color highlighting"),
    LangKey("lblCaptionExt", C, "Filter", 3, "Highlight items in the string grid browser"),
    LangKey("gbOptions", C, "Filter", 4, "Formats of files"),
    LangKey("btnClose", C, "Filter", 5, "Close"),
};

// Keys 7 and 9 to 11 have no row here. A number without a row is not thereby free, so look through
// the language section before giving it to a new text.
constexpr LangRow CopyMoveRows[] = {
    LangKey("frmCopyMove", C, "CopyMoveFiles", 1, "Copy / Move Files"),
    LangCopy("lblCaption", C, "frmCopyMove"),
    LangKey("lblCaptionExt", C, "CopyMoveFiles", 8, "Copy / move files"),
    LangKey("lblCSource", C, "CopyMoveFiles", 2, "Source:"),
    LangKey("lblCDest", C, "CopyMoveFiles", 3, "Destination:"),
    LangKey("btnCopy", C, "CopyMoveFiles", 4, "Copy"),
    LangKey("btnMove", C, "CopyMoveFiles", 5, "Move"),
    LangKey("btnCancel", C, "CopyMoveFiles", 6, "Cancel"),
    LangKey("cbFolderHierarchy", C, "CopyMoveFiles", 12, "Keep folder hierarchy "),
};

// The top panel keeps its centred paragraph around the language's text, whatever its length.
constexpr LangRow AboutRows[] = {
    LangKey("frmAbout", C, "About", 1, "About"),
    LangKey("AdvPanelTop", C, "About", 2, "Information", "<P align=\"center\">%1</P>"),
    LangKey("lblProductNamef", C, "About", 3, "Product name:"),
    LangKey("lblVersionf", C, "About", 4, "Version:"),
    LangKey("lblReleaseCapt", C, "About", 5, "Release date:"),
    LangKey("lblHomepagef", C, "About", 6, "Web Site:"),
    LangKey("lblMailTof", C, "About", 7, "Support:"),
    LangKey("advimgLogo", H, "About", 9, "Click to visit web site"),
};

// pShowinCatalog and pExplore occur in FindRows too, but with keys of section Find: each window
// has its own translation of these two texts.
constexpr LangRow DuplicateFinderRows[] = {
    LangKey("frmDupFinder", C, "DuplicateFinder", 1, "Search for Duplicates"),
    LangKey("btnSearch", C, "DuplicateFinder", 2, "Find"),
    LangKey("btnShow", C, "DuplicateFinder", 3, "Show"),
    LangKey("btnClose", C, "DuplicateFinder", 4, "Close"),
    LangKey("AdvGroupBox", C, "DuplicateFinder", 5, "Search in columns:"),
    LangKey("cbCaseSensitive", C, "DuplicateFinder", 6, "Search case sensitive"),
    LangKey("pSelectAll", C, "DuplicateFinder", 15, "Select all"),
    LangKey("pSelectNone", C, "DuplicateFinder", 16, "Select none"),
    LangKey("pInverseSelection", C, "DuplicateFinder", 17, "Inverse selection"),
    LangKey("pCopy", C, "DuplicateFinder", 20, "Copy text to clipboard"),
    LangKey("pShowinCatalog", C, "DuplicateFinder", 21, "Show in Catalog"),
    LangKey("pRemovefromCatalog", C, "DuplicateFinder", 22, "Remove from Catalog"),
    LangKey("pDeleteFile", C, "DuplicateFinder", 23, "Delete File"),
    LangKey("pExplore", C, "DuplicateFinder", 24, "Explore"),
};
// As in FindMainCopies, the sources are items of the main window, which is why these rows stay out
// of DuplicateFinderRows.
constexpr LangRow DuplicateFinderMainCopies[] = {
    LangCopy("pCopyMove", C, "mCopyMove"),
    // The grid popup's footer item reads like the main window's View item.
    LangCopy("pSearchFooter", C, "mSearchFooter"),
};

} // namespace

// The block is built on the first call and the same object is returned from then on, so a caller
// may keep the reference. The other functions below work the same way.
const LanguageTableBlock &FindTexts()
{
    // Only this block and the duplicate finder's pass a table of main window copies and the
    // closing true; the others leave both at their defaults.
    static const LanguageTableBlock b {"frmFind", FindRows, FindMainCopies, true};
    return b;
}

const LanguageTableBlock &RefreshTexts()
{
    static const LanguageTableBlock b {"frmRefresh", RefreshRows};
    return b;
}

const LanguageTableBlock &ImportPlaylistTexts()
{
    static const LanguageTableBlock b {"frmImportPlaylist", ImportPlaylistRows};
    return b;
}

const LanguageTableBlock &ExportTexts()
{
    static const LanguageTableBlock b {"frmExport", ExportRows};
    return b;
}

const LanguageTableBlock &AddItemsTexts()
{
    static const LanguageTableBlock b {"frmAddItems", AddItemsRows};
    return b;
}

const LanguageTableBlock &AutoUpdateTexts()
{
    static const LanguageTableBlock b {"frmAutoUpdate", AutoUpdateRows};
    return b;
}

const LanguageTableBlock &NewCatalogTexts()
{
    static const LanguageTableBlock b {"frmNewCatalog", NewCatalogRows};
    return b;
}

const LanguageTableBlock &ProgressTexts()
{
    static const LanguageTableBlock b {"frmProgress", ProgressRows};
    return b;
}

const LanguageTableBlock &ColorHighlightingTexts()
{
    static const LanguageTableBlock b {"frmFilter", ColorHighlightingRows};
    return b;
}

const LanguageTableBlock &CopyMoveTexts()
{
    static const LanguageTableBlock b {"frmCopyMove", CopyMoveRows};
    return b;
}

// The one table here with a pattern: the panel's text, "Information" by default, goes in place of
// %1, so a translation holds the bare words without the paragraph around them.
const LanguageTableBlock &AboutTexts()
{
    static const LanguageTableBlock b {"frmAbout", AboutRows};
    return b;
}

const LanguageTableBlock &DuplicateFinderTexts()
{
    // Both tables have to be passed: pCopyMove and pSearchFooter have no row in the first one.
    static const LanguageTableBlock b {"frmDupFinder", DuplicateFinderRows, DuplicateFinderMainCopies, true};
    return b;
}
