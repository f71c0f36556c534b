/*
 * Gives the main window its words in the chosen language. Constant tables tie named widgets and
 * actions to keys of the language file or to the text of another item, and one callback per block
 * writes its tables into the window. After the tables, the callbacks read finished texts back from
 * the widgets to build rating hints and dialog titles, and fit a status panel and the playlist
 * header to the language. The widget texts are thus the shared state: later blocks copy captions
 * that the main menu block writes, so that block has to run before them.
 */
#include "shell/main_window_language.h"

#include "language/language_blocks.h"
#include "language/language_ini.h"
#include "language/language_table.h"
#include "platform/dialog_filter.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "player/playlist_editor.h"
#include "document/catalog_hooks.h"
#include "shell/main_window.h"
#include "platform/status_bar_panels.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

// The main window's texts, in three blocks that run first when a language is applied: the main
// menu and explorer page; the popup, tray and rating menus; the toolbars, player and dialogs. Most
// commands have one key, on their main-menu item; every other menu copies that item's caption.

namespace {

// ---- Main menu and explorer page ---------------------------------------------------------------

// The Winamp submenu is the one source of the player commands' words: the other player menus of
// this window copy its items.
const LangRow MainMenuRows[] = {
    LangKey("mFile", LangProp::Caption, "Catalog", 1, "File"),
    LangKey("mEdit", LangProp::Caption, "Catalog", 2, "Edit"),
    LangKey("mView", LangProp::Caption, "Catalog", 3, "View"),
    LangKey("mService", LangProp::Caption, "Catalog", 4, "Service"),
    LangKey("mHelp", LangProp::Caption, "Catalog", 5, "Help"),
    LangKey("mCreate", LangProp::Caption, "Catalog", 10, "Create New Catalog..."),
    LangKey("mOpen", LangProp::Caption, "Catalog", 11, "Open Catalog"),
    LangKey("mImport", LangProp::Caption, "Catalog", 12, "Import"),
    LangKey("mImpBin", LangProp::Caption, "Catalog", 13, "Binary [BIN]"),
    LangKey("mImpCSV", LangProp::Caption, "Catalog", 14, "Excel Book [CSV]"),
    LangKey("mImpSQL", LangProp::Caption, "Catalog", 15, "SQL-File [SQL]"),
    LangKey("mImpXLS", LangProp::Caption, "Catalog", 16, "Excel Book [XLS]"),
    LangKey("mRecent", LangProp::Caption, "Catalog", 17, "Open Recent"),
    LangKey("mSave", LangProp::Caption, "Catalog", 20, "Save Catalog"),
    LangKey("mSaveAs", LangProp::Caption, "Catalog", 21, "Save Catalog As..."),
    LangKey("mAutosave", LangProp::Caption, "Catalog", 22, "Autosave"),
    LangKey("mExport", LangProp::Caption, "Catalog", 23, "Export"),
    LangKey("mExpBin", LangProp::Caption, "Catalog", 24, "Binary [BIN]"),
    LangKey("mExpCSV", LangProp::Caption, "Catalog", 25, "Excel Book [CSV]"),
    LangKey("mExpHTML", LangProp::Caption, "Catalog", 26, "HTML Document [HTML]"),
    LangKey("mExpM3U", LangProp::Caption, "Catalog", 27, "Playlist [M3U]"),
    LangKey("mExpPLS", LangProp::Caption, "Catalog", 28, "Playlist [PLS]"),
    LangKey("mExpASCII", LangProp::Caption, "Catalog", 29, "ASCII-Text [TXT]"),
    LangKey("mExpXLS", LangProp::Caption, "Catalog", 30, "Excel Book [XLS]"),
    LangKey("mExpXML", LangProp::Caption, "Catalog", 31, "XML-Data [XML]"),
    LangCopy("mImpM3U", LangProp::Caption, "mExpM3U"),
    LangCopy("mImpPLS", LangProp::Caption, "mExpPLS"),
    LangKey("mAddFiles", LangProp::Caption, "Catalog", 40, "Add Files to Catalog"),
    LangKey("mAddFolder", LangProp::Caption, "Catalog", 41, "Add Folder to Catalog"),
    LangKey("mRefreshDisk", LangProp::Caption, "Catalog", 35, "Update Catalog"),
    LangKey("mPrint", LangProp::Caption, "Catalog", 36, "Print..."),
    LangKey("mPrintProp", LangProp::Caption, "Catalog", 37, "Print Options..."),
    LangKey("mExit", LangProp::Caption, "Catalog", 39, "Exit"),
    LangKey("mCopy", LangProp::Caption, "Catalog", 48, "Copy"),
    LangKey("mSelAll", LangProp::Caption, "Catalog", 50, "Select All"),
    LangKey("mRowsDel", LangProp::Caption, "Catalog", 53, "Remove Items"),
    LangKey("mFileDel", LangProp::Caption, "Catalog", 54, "Delete File"),
    LangKey("mElProp", LangProp::Caption, "Catalog", 111, "File Properties..."),
    LangKey("mTagsRefresh", LangProp::Caption, "Catalog", 55, "Refresh Changed Tags"),
    LangKey("mFind", LangProp::Caption, "Catalog", 56, "Find..."),
    LangKey("mExplore", LangProp::Caption, "Catalog", 58, "Explore..."),
    LangKey("mCopyMove", LangProp::Caption, "Catalog", 59, "Copy / Move Files..."),
    LangKey("mToolbar", LangProp::Caption, "Catalog", 60, "Tool Bar"),
    LangKey("mStatusBar", LangProp::Caption, "Catalog", 61, "Hint Bar"),
    LangKey("mGroups", LangProp::Caption, "Catalog", 62, "Groups"),
    LangKey("mCols", LangProp::Caption, "Catalog", 63, "Columns..."),
    LangKey("mFilter", LangProp::Caption, "Catalog", 112, "Color Highlighting..."),
    LangKey("mSearchFooter", LangProp::Caption, "Catalog", 64, "Search Footer"),
    LangKey("mSFooterOptions", LangProp::Caption, "Catalog", 65, "Search Footer Options"),
    LangKey("mSFAutosearch", LangProp::Caption, "Catalog", 66, "Autosearch"),
    LangKey("mSFSearchActiveCol", LangProp::Caption, "Catalog", 67, "Search Active Column Only"),
    LangKey("mSFShowMatchCase", LangProp::Caption, "Catalog", 68, "Show \"Match Case\""),
    LangKey("mPlayer", LangProp::Caption, "Catalog", 69, "Built-in Player"),
    LangKey("mPlaylistEditor", LangProp::Caption, "Catalog", 110, "Playlist Editor"),
    LangKey("mTagFName", LangProp::Caption, "Catalog", 70, "Tag To Filename..."),
    LangKey("mFNameTag", LangProp::Caption, "Catalog", 71, "Filename To Tag..."),
    LangKey("mID3Edit", LangProp::Caption, "Catalog", 72, "ID3-Tags Editor..."),
    LangKey("mWinAmp", LangProp::Caption, "Catalog", 73, "Winamp Controls"),
    LangKey("mWAPlayFile", LangProp::Caption, "Catalog", 74, "Play File"),
    LangKey("mWAQueueFile", LangProp::Caption, "Catalog", 75, "Add to Playlist"),
    LangKey("mWAPause", LangProp::Caption, "Catalog", 76, "Pause"),
    LangKey("mWAPlay", LangProp::Caption, "Catalog", 77, "Play"),
    LangKey("mWAStop", LangProp::Caption, "Catalog", 78, "Stop"),
    LangKey("mWANextTrack", LangProp::Caption, "Catalog", 79, "Next Track"),
    LangKey("mWAPrevTrack", LangProp::Caption, "Catalog", 80, "Previous Track"),
    LangKey("mWMP", LangProp::Caption, "Catalog", 82, "Media Player Controls"),
    LangCopy("mWMPPlayFile", LangProp::Caption, "mWAPlayFile"),
    LangCopy("mWMPQueueFile", LangProp::Caption, "mWAQueueFile"),
    LangCopy("mWMPPause", LangProp::Caption, "mWAPause"),
    LangCopy("mWMPPlay", LangProp::Caption, "mWAPlay"),
    LangCopy("mWMPStop", LangProp::Caption, "mWAStop"),
    LangCopy("mWMPNextTrack", LangProp::Caption, "mWANextTrack"),
    LangCopy("mWMPPrevTrack", LangProp::Caption, "mWAPrevTrack"),
    LangKey("mAIMP", LangProp::Caption, "Catalog", 88, "AIMP Controls"),
    LangCopy("mAIMPPlayFile", LangProp::Caption, "mWAPlayFile"),
    LangCopy("mAIMPPause", LangProp::Caption, "mWAPause"),
    LangCopy("mAIMPPlay", LangProp::Caption, "mWAPlay"),
    LangCopy("mAIMPStop", LangProp::Caption, "mWAStop"),
    LangCopy("mAIMPNextTrack", LangProp::Caption, "mWANextTrack"),
    LangCopy("mAIMPPrevTrack", LangProp::Caption, "mWAPrevTrack"),
    LangKey("mIntPlayer", LangProp::Caption, "Catalog", 85, "Built-in Player Controls"),
    LangCopy("mIntPlayFile", LangProp::Caption, "mWAPlayFile"),
    LangCopy("mIntQueueFile", LangProp::Caption, "mWAQueueFile"),
    LangCopy("mIntPause", LangProp::Caption, "mWAPause"),
    LangCopy("mIntPlay", LangProp::Caption, "mWAPlay"),
    LangCopy("mIntStop", LangProp::Caption, "mWAStop"),
    LangCopy("mIntNextTrack", LangProp::Caption, "mWANextTrack"),
    LangCopy("mIntPrevTrack", LangProp::Caption, "mWAPrevTrack"),
    LangKey("mJumptotime", LangProp::Caption, "Catalog", 86, "Jump to time..."),
    LangCopy("pJumptotime", LangProp::Caption, "mJumptotime"),
    LangKey("mOptions", LangProp::Caption, "Catalog", 81, "Options"),
    LangKey("mDupFinder", LangProp::Caption, "Catalog", 83, "Duplicates Finder..."),
    LangKey("mCDDatabase", LangProp::Caption, "Catalog", 84, "Get Album Titles from Online Database..."),
    LangKey("mConvertTo", LangProp::Caption, "Catalog", 87, "Convert to"),
    LangKey("mAdjustIntPlayer", LangProp::Caption, "Catalog", 113, "Tie Built-in Player To..."),
    LangKey("pIntToItself", LangProp::Caption, "Catalog", 114, "Built-in Player"),
    LangKey("pIntToWinamp", LangProp::Caption, "Catalog", 115, "Winamp"),
    LangKey("mHelpProgram", LangProp::Caption, "Catalog", 90, "Quavrel Help"),
    LangKey("mQvWWW", LangProp::Caption, "Catalog", 91, "Quavrel on the Web"),
    LangKey("mTellFriend", LangProp::Caption, "Catalog", 121, "Tell a Friend About Quavrel"),
    LangKey("mAbout", LangProp::Caption, "Catalog", 94, "About"),
    LangKey("mCheckUpdates", LangProp::Caption, "Catalog", 101, "Check for updates"),
    LangKey("btnNext", LangProp::Hint, "Catalog", 95, "Find Next"),
    LangKey("mGridBrowser", LangProp::Caption, "Catalog", 160, "String Grid Browser"),
    LangKey("mCatExplorer", LangProp::Caption, "Catalog", 161, "Catalog Explorer"),
    LangCopy("aopStringGrid", LangProp::Caption, "mGridBrowser"),
    LangCopy("aopExplorer", LangProp::Caption, "mCatExplorer"),
    LangKey("lblExplorerPath", LangProp::Caption, "Catalog", 162, "Address:", "  %1 "),
    LangKey("atbExpBack", LangProp::Caption, "Catalog", 163, "Back"),
    LangKey("atbExpForw", LangProp::Caption, "Catalog", 164, "Forward"),
    LangKey("atbExpUp", LangProp::Caption, "Catalog", 165, "Up"),
    LangKey("atbExpDelete", LangProp::Caption, "Catalog", 166, "Delete"),
    LangKey("atbExpRefresh", LangProp::Caption, "Catalog", 167, "Refresh"),
    LangKey("atbExpView", LangProp::Caption, "Catalog", 168, "View"),
    LangKey("pExpOpen", LangProp::Caption, "Catalog", 169, "open"),
    LangKey("pExpShowCatalog", LangProp::Caption, "Catalog", 170, "Show in catalog"),
    LangKey("pExpViewMarks", LangProp::Caption, "Catalog", 171, "Marks"),
    LangKey("pExpViewList", LangProp::Caption, "Catalog", 172, "List"),
    LangKey("pPlAdjustInt", LangProp::Caption, "Catalog", 118, "Tied to Built-in Player"),
    LangKey("pPlAdjustWinamp", LangProp::Caption, "Catalog", 119, "Tied to Winamp"),
    LangKey("pPlAdjustAIMP", LangProp::Caption, "Catalog", 122, "Tied to AIMP"),
    LangKey("pPlFindInCatalog", LangProp::Caption, "Catalog", 120, "Find in catalog"),
    LangCopy("pExpDelete", LangProp::Caption, "atbExpDelete"),
    LangCopy("pExpView", LangProp::Caption, "atbExpView"),
    LangCopy("pExpRefresh", LangProp::Caption, "atbExpRefresh"),
    LangCopy("pExpViewMarksSp", LangProp::Caption, "pExpViewMarks"),
    LangCopy("pExpViewListSp", LangProp::Caption, "pExpViewList"),
    LangKey("pInvert", LangProp::Caption, "Catalog", 97, "Invert"),
    LangKey("pSelectAll", LangProp::Caption, "Catalog", 98, "Check All"),
    LangKey("pSelectNone", LangProp::Caption, "Catalog", 99, "Uncheck All"),
};

// ---- Popup menus, tray menu and ratings --------------------------------------------------------

const LangRow PopupRows[] = {
    // The toolbar's drop-down menus of the external players.
    LangCopy("pwaPlayFile", LangProp::Caption, "mWAPlayFile"),
    LangCopy("pwaPlayQ", LangProp::Caption, "mWAQueueFile"),
    LangCopy("pwaPause", LangProp::Caption, "mWAPause"),
    LangCopy("pwaPlay", LangProp::Caption, "mWAPlay"),
    LangCopy("pwaStop", LangProp::Caption, "mWAStop"),
    LangCopy("pwaNextTrack", LangProp::Caption, "mWANextTrack"),
    LangCopy("pwaPrewTrack", LangProp::Caption, "mWAPrevTrack"),
    LangCopy("pAIMPPlayFile", LangProp::Caption, "mWAPlayFile"),
    LangCopy("pAIMPPause", LangProp::Caption, "mWAPause"),
    LangCopy("pAIMPPlay", LangProp::Caption, "mWAPlay"),
    LangCopy("pAIMPStop", LangProp::Caption, "mWAStop"),
    LangCopy("pAIMPNext", LangProp::Caption, "mWANextTrack"),
    LangCopy("pAIMPPrev", LangProp::Caption, "mWAPrevTrack"),
    LangCopy("pWMPPlayFile", LangProp::Caption, "mWAPlayFile"),
    LangCopy("pWMPPlayQ", LangProp::Caption, "mWAQueueFile"),
    LangCopy("pWMPPause", LangProp::Caption, "mWAPause"),
    LangCopy("pWMPPlay", LangProp::Caption, "mWAPlay"),
    LangCopy("pWMPStop", LangProp::Caption, "mWAStop"),
    LangCopy("pWMPNextTrack", LangProp::Caption, "mWANextTrack"),
    LangCopy("pWMPPrevTrack", LangProp::Caption, "mWAPrevTrack"),
    // The tray menu.
    LangKey("pTrayShow", LangProp::Caption, "TrayIconPopupMenu", 1, "Show Quavrel"),
    LangKey("pTrayClose", LangProp::Caption, "TrayIconPopupMenu", 3, "Exit Quavrel"),
    LangCopy("pWinampTray", LangProp::Caption, "mWinAmp"),
    LangCopy("pWMPTray", LangProp::Caption, "mWMP"),
    LangCopy("pIntPlayerTray", LangProp::Caption, "mIntPlayer"),
    LangCopy("pTrayAbout", LangProp::Caption, "mAbout"),
    LangCopy("pWAPauseTray", LangProp::Caption, "mWAPause"),
    LangCopy("pWAPlayTray", LangProp::Caption, "mWAPlay"),
    LangCopy("pWAStopTray", LangProp::Caption, "mWAStop"),
    LangCopy("pWANextTray", LangProp::Caption, "mWANextTrack"),
    LangCopy("pWAPrevTray", LangProp::Caption, "mWAPrevTrack"),
    LangCopy("pWMPPauseTray", LangProp::Caption, "mWMPPause"),
    LangCopy("pWMPPlayTray", LangProp::Caption, "mWMPPlay"),
    LangCopy("pWMPStopTray", LangProp::Caption, "mWMPStop"),
    LangCopy("pWMPNextTray", LangProp::Caption, "mWMPNextTrack"),
    LangCopy("pWMPPrevTray", LangProp::Caption, "mWMPPrevTrack"),
    LangCopy("pIntPauseTray", LangProp::Caption, "mWMPPause"),
    LangCopy("pIntPlayTray", LangProp::Caption, "mWMPPlay"),
    LangCopy("pIntStopTray", LangProp::Caption, "mWMPStop"),
    LangCopy("pIntNextTray", LangProp::Caption, "mWMPNextTrack"),
    LangCopy("pIntPrevTray", LangProp::Caption, "mWMPPrevTrack"),
    // The catalog grid's popup menu.
    LangCopy("pCopy", LangProp::Caption, "mCopy"),
    LangCopy("pDelRows", LangProp::Caption, "mRowsDel"),
    LangKey("pRefreshGrid", LangProp::Caption, "Catalog", 117, "Repaint Grid"),
    LangCopy("pDelFile", LangProp::Caption, "mFileDel"),
    LangCopy("pCopyMove", LangProp::Caption, "mCopyMove"),
    LangCopy("pSgWinAmp", LangProp::Caption, "mWinAmp"),
    LangCopy("pSgPlayWinamp", LangProp::Caption, "mWAPlayFile"),
    LangCopy("pSgAddWinamp", LangProp::Caption, "mWAQueueFile"),
    LangCopy("pSgWMP", LangProp::Caption, "mWMP"),
    LangCopy("pSgPlayWMP", LangProp::Caption, "mWAPlayFile"),
    LangCopy("pSgAddWMP", LangProp::Caption, "mWAQueueFile"),
    LangCopy("pSgIntPlayer", LangProp::Caption, "mIntPlayer"),
    LangCopy("pSgPlayInt", LangProp::Caption, "mWAPlayFile"),
    LangCopy("pSgAddInt", LangProp::Caption, "mWAQueueFile"),
    LangCopy("pTagFName", LangProp::Caption, "mTagFName"),
    LangCopy("pFNameTag", LangProp::Caption, "mFNameTag"),
    LangCopy("pTagEdit", LangProp::Caption, "mID3Edit"),
    LangCopy("pSgExplore", LangProp::Caption, "mExplore"),
    LangCopy("pConvertTo", LangProp::Caption, "mConvertTo"),
    // Ratings: the grid popup's submenu, then the player popup's copies. The star prefixes are
    // fixed texts outside the language file.
    LangKey("pRating", LangProp::Caption, "Catalog", 116, "Set Rating"),
    LangKey("pRating0", LangProp::Caption, "Strings", 72, "No Rating"),
    LangKey("pRating1", LangProp::Caption, "Strings", 71, "Bad", "[1] %1"),
    LangKey("pRating2", LangProp::Caption, "Strings", 70, "Poor", "[2] %1"),
    LangKey("pRating3", LangProp::Caption, "Strings", 69, "Good", "[3] %1"),
    LangKey("pRating4", LangProp::Caption, "Strings", 68, "Very Good", "[4] %1"),
    LangKey("pRating5", LangProp::Caption, "Strings", 67, "Awesome", "[5] %1"),
    LangCopy("pSetRatingPlayer", LangProp::Caption, "pRating"),
    LangCopy("pPlRating5", LangProp::Caption, "pRating5"),
    LangCopy("pPlRating4", LangProp::Caption, "pRating4"),
    LangCopy("pPlRating3", LangProp::Caption, "pRating3"),
    LangCopy("pPlRating2", LangProp::Caption, "pRating2"),
    LangCopy("pPlRating1", LangProp::Caption, "pRating1"),
    LangCopy("pPlRating0", LangProp::Caption, "pRating0"),
};

// ---- Toolbars, edit popup, dialogs, player -----------------------------------------------------

const LangRow ToolbarHintRows[] = {
    LangKey("tbNew", LangProp::Hint, "ToolBar", 2, "Create new catalog"),
    LangKey("tbOpen", LangProp::Hint, "ToolBar", 4, "Load catalog from file"),
    LangKey("tbSave", LangProp::Hint, "ToolBar", 6, "Save catalog"),
    LangKey("tbAddFolder", LangProp::Hint, "ToolBar", 34, "Add folder to the catalog"),
    LangKey("tbAddFiles", LangProp::Hint, "ToolBar", 36, "Add files to the catalog"),
    LangKey("tbGroups", LangProp::Hint, "ToolBar", 20, "Groups"),
    LangKey("tbRefresh", LangProp::Hint, "ToolBar", 22, "Update catalog"),
    LangKey("tbFind", LangProp::Hint, "ToolBar", 24, "Search in catalog"),
    LangKey("tbOptions", LangProp::Hint, "ToolBar", 26, "Options"),
    LangKey("tbTagEdit", LangProp::Hint, "ToolBar", 28, "Edit tags"),
    LangKey("tbWinamp", LangProp::Hint, "ToolBar", 30, "Winamp management"),
    LangKey("tbWMP", LangProp::Hint, "ToolBar", 32, "Windows Media Plager management"),
    LangCopy("tbAIMP", LangProp::Hint, "mAIMP"),
};

// Applied only when the language file differs from the one these captions were set from last.
const LangRow ToolbarCaptionRows[] = {
    LangKey("tbNew", LangProp::Caption, "ToolBar", 1, "New Catalog"),
    LangKey("tbOpen", LangProp::Caption, "ToolBar", 3, "Open Catalog"),
    LangKey("tbSave", LangProp::Caption, "ToolBar", 5, "Save Catalog"),
    LangKey("tbAddFolder", LangProp::Caption, "ToolBar", 33, "Add Folder"),
    LangKey("tbAddFiles", LangProp::Caption, "ToolBar", 35, "Add Files"),
    LangCopy("atbSgDeleteFile", LangProp::Caption, "mFileDel"),
    LangCopy("atbSgCopyMoveFiles", LangProp::Caption, "mCopyMove"),
    LangCopy("atbSgExplore", LangProp::Caption, "mExplore"),
    LangCopy("atbSGRemove", LangProp::Caption, "mRowsDel"),
    LangKey("tbGroups", LangProp::Caption, "ToolBar", 19, "Groups"),
    LangKey("tbRefresh", LangProp::Caption, "ToolBar", 21, "Update Catalog"),
    LangKey("tbFind", LangProp::Caption, "ToolBar", 23, "Find"),
    LangKey("tbOptions", LangProp::Caption, "ToolBar", 25, "Options"),
    LangKey("tbTagEdit", LangProp::Caption, "ToolBar", 27, "Tag Editor"),
    LangKey("tbWinamp", LangProp::Caption, "ToolBar", 29, "Winamp"),
    LangKey("tbWMP", LangProp::Caption, "ToolBar", 31, "Media Player"),
    LangCopy("tbAIMP", LangProp::Caption, "mAIMP"),
};

// Each copy row here takes its caption from the row directly above it, so a twin reads the same as
// its command whichever of the two is on show. pEdSelAll has no twin, just as in buildPopups. The
// English texts of the first three rows are not the design captions: "No text labels" here is "No
// Text Labels" in buildPopups.
const LangRow ToolbarPopupRows[] = {
    LangKey("pToolBarShowText", LangProp::Caption, "ToolBarPopup", 3, "Show text labels"),
    LangKey("pToolBarSelTextRight", LangProp::Caption, "ToolBarPopup", 4, "Show certain text labels on the right"),
    LangKey("pToolBarNoText", LangProp::Caption, "ToolBarPopup", 5, "No text labels"),
    // The shared edit popup: each command has a greyed twin that copies its caption.
    LangKey("pEdUndo", LangProp::Caption, "EditsPopupMenu", 1, "Undo"),
    LangCopy("pEdUndoDiz", LangProp::Caption, "pEdUndo"),
    LangKey("pEdCut", LangProp::Caption, "EditsPopupMenu", 2, "Cut"),
    LangCopy("pEdCutDiz", LangProp::Caption, "pEdCut"),
    LangKey("pEdCopy", LangProp::Caption, "EditsPopupMenu", 3, "Copy"),
    LangCopy("pEdCopyDiz", LangProp::Caption, "pEdCopy"),
    LangKey("pEdPaste", LangProp::Caption, "EditsPopupMenu", 4, "Paste"),
    LangCopy("pEdPasteDiz", LangProp::Caption, "pEdPaste"),
    LangKey("pEdDelete", LangProp::Caption, "EditsPopupMenu", 5, "Delete"),
    LangCopy("pEdDeleteDiz", LangProp::Caption, "pEdDelete"),
    LangKey("pEdSelAll", LangProp::Caption, "EditsPopupMenu", 6, "Select All"),
};

// Some rows copy across properties: pRemoveItem gets as its caption the hint of btnDelete, which
// is why those rows name LangProp::Hint a second time for the source. Sources within the table
// stand above the rows that copy them, as pShuffle does for pPlShuffle; keep that order for new
// rows. Others, such as mPrint and mElProp, are set by the main menu table.
const LangRow PlayerRows[] = {
    LangKey("btnNew", LangProp::Hint, "Player", 2, "New Playlist (Clear)"),
    LangKey("btnOpen", LangProp::Hint, "Player", 3, "Open Playlist"),
    LangKey("btnSave", LangProp::Hint, "Player", 4, "Save Playlist"),
    LangCopy("btnPlaylistPrint", LangProp::Hint, "mPrint"),
    LangKey("btnAddFiles", LangProp::Hint, "Player", 5, "Add Files"),
    LangKey("btnAddFolder", LangProp::Hint, "Player", 6, "Add Folder"),
    LangKey("btnDelete", LangProp::Hint, "Player", 7, "Remove Item(s)"),
    LangKey("btnShuffle", LangProp::Hint, "Player", 8, "Toggle Playlist Shuffling"),
    LangKey("btnRepeat", LangProp::Hint, "Player", 9, "Toggle Playlist Repeating"),
    LangKey("pPlayItem", LangProp::Caption, "Player", 15, "Play Item"),
    LangCopy("pRemoveItem", LangProp::Caption, "btnDelete", LangProp::Hint),
    LangCopy("pElProp", LangProp::Caption, "mElProp"),
    LangKey("pShuffle", LangProp::Caption, "Player", 16, "Playlist Shuffling"),
    LangKey("pRepeat", LangProp::Caption, "Player", 17, "Playlist Repeating"),
    LangKey("pFadeOut", LangProp::Caption, "Player", 18, "Fadeout and stop"),
    LangKey("pStopCurTr", LangProp::Caption, "Player", 19, "Stop after the current track"),
    LangCopy("pSearchFooter", LangProp::Caption, "mSearchFooter"),
    LangCopy("pWinamp", LangProp::Caption, "mWinAmp"),
    LangCopy("pPlayWinamp", LangProp::Caption, "mWAPlayFile"),
    LangCopy("pAddWinamp", LangProp::Caption, "mWAQueueFile"),
    LangCopy("pWMP", LangProp::Caption, "mWMP"),
    LangCopy("pPlayWMP", LangProp::Caption, "mWAPlayFile"),
    LangCopy("pAddWMP", LangProp::Caption, "mWAQueueFile"),
    LangKey("lblPrev", LangProp::Hint, "Player", 35, "Previous"),
    LangKey("lblPlay", LangProp::Hint, "Player", 36, "Play"),
    LangKey("lblPause", LangProp::Hint, "Player", 37, "Pause"),
    LangKey("lblStop", LangProp::Hint, "Player", 38, "Stop"),
    LangKey("lblNext", LangProp::Hint, "Player", 39, "Next"),
    LangKey("panPosLeft", LangProp::Hint, "Player", 40, "Backward 5 seconds"),
    LangKey("panPosRight", LangProp::Hint, "Player", 41, "Forward 5 seconds"),
    LangCopy("mIntForward", LangProp::Caption, "panPosRight", LangProp::Hint),
    LangCopy("mIntBackward", LangProp::Caption, "panPosLeft", LangProp::Hint),
    LangKey("panVolLeft", LangProp::Hint, "Player", 42, "Turn Volume Down"),
    LangKey("panVolRight", LangProp::Hint, "Player", 43, "Turn Volume Up"),
    LangCopy("mIntVolTurnUp", LangProp::Caption, "panVolRight", LangProp::Hint),
    LangCopy("mIntVolTurnDown", LangProp::Caption, "panVolLeft", LangProp::Hint),
    LangKey("lblPos", LangProp::Hint, "Player", 44, "Toggle Elapsed/Remaining Time"),
    LangKey("lblPlaylist", LangProp::Hint, "Player", 45, "Show/Hide Playlist Editor"),
    LangCopy("pPlShuffle", LangProp::Caption, "pShuffle"),
    LangCopy("pPlRepeat", LangProp::Caption, "pRepeat"),
    LangCopy("pPlFadeOut", LangProp::Caption, "pFadeOut"),
    LangCopy("pPlStopCurTr", LangProp::Caption, "pStopCurTr"),
    LangCopy("pPropery", LangProp::Caption, "mElProp"),
};

// Reads a text back from the window instead of from the language file, so the caller gets what the
// tables have written, with copies resolved and fixed prefixes added. For pRating5 the English
// answer is "[5] Awesome", not the bare "Awesome" of the language key. The table that sets the
// name must therefore have been applied before the call.
QString textOf(TfrmMain *w, const char *name, LangProp prop = LangProp::Caption)
{
    // The object names are plain ASCII, so the Latin-1 conversion changes nothing in them.
    return LanguageText(FindLanguageTarget(w, QString::fromLatin1(name)), prop);
}

// Writes the captions that the other two blocks copy from. For example, mAIMP supplies both the
// caption and the hint of the toolbar button tbAIMP in the third block.
void applyMainMenu(TfrmMain *w)
{
    // The table has a row for mCDDatabase as well, so the item keeps a translated caption; the
    // step below changes only its visibility.
    ApplyLanguageTable(w, MainMenuRows);
    // No command of the program fetches album titles from an online service: the item stays hidden.
    w->mCDDatabase->setVisible(false);
}

// Applies the captions, then builds two things that no table row expresses: a hint made of two
// texts for the rating stars, and a panel width measured from a translated text. Both are worked
// out again on each run, because they depend on the wording of the language.
void applyPopups(TfrmMain *w)
{
    // Must come before the loop below, which reads pRating and pRating1 to pRating5 back from the
    // menu. The other way round, the star hints would be built from the captions of the language
    // applied before.
    ApplyLanguageTable(w, PopupRows);
    // The player's rating stars: "Set Rating: [5] Awesome" and so on.
    const QString rating = textOf(w, "pRating");
    // Zero is left out: "No Rating" is a menu item and gets no star hint.
    for (int stars = 1; stars <= 5; ++stars) {
        // For stars = 1 this joins "Set Rating", ": " and "[1] Bad" into "Set Rating: [1] Bad" in
        // English. The bracketed number is already part of the caption, so it is not added here.
        // The temporary byte array that holds "pRating1" lives until the end of the whole
        // statement, long enough for textOf to use its pointer.
        const QString hint = rating + QStringLiteral(": ")
                             + textOf(w, QByteArray("pRating" + QByteArray::number(stars)).constData());
        // Each rating number stands for two names that share one hint: for stars = 3 they are
        // imgRating3Hi and imgRating3. Setting both keeps the hint the same for either of them.
        for (const QString &name :
             {QStringLiteral("imgRating%1Hi").arg(stars), QStringLiteral("imgRating%1").arg(stars)})
            SetLanguageText(FindLanguageTarget(w, name), LangProp::Hint, hint);
    }
    // Status panel 0 is as wide as the count text in the status bar's font, with 35 pixels to
    // spare; never narrower than a six-digit count needs.
    if (w->AdvStatusBar && w->AdvStatusBar->panelCount() > 0) {
        // This is the translated pattern, so a longer wording widens the panel. It is measured
        // once as it stands, with the %d still in it, and once with a number filled in.
        const QString pattern = Lang(QStringLiteral("Strings"), 11, QStringLiteral("Items in database: %d"));
        // Measures with the font of the panel itself, because the same text has another width in
        // another font. Panel 0 may be read here only because the condition above has checked that
        // the bar exists and has a panel.
        const QFontMetrics metrics(w->AdvStatusBar->panel(0)->font());
        // A copy is needed, since replace changes the string in place and the width of the
        // untouched pattern is used as well.
        QString counted = pattern;
        // Six zeros stand in for a count such as 123456. A pattern without %d stays as it is; both
        // texts are then equally wide and the candidate with 35 pixels to spare wins.
        counted.replace(QStringLiteral("%d"), QStringLiteral("000000"));
        // Takes the larger of two candidates. With a pattern of 120 pixels and a counted text of
        // 150 they are 155 and 166, so the panel gets 166. With a counted text of 130 they are 155
        // and 146, and 155 wins. The second takes over once the counted text is more than 19
        // pixels wider than the pattern.
        w->AdvStatusBar->setPanelWidth(
            0, std::max(metrics.horizontalAdvance(pattern) + 35, metrics.horizontalAdvance(counted) + 16));
    }
}

// Finishes the window after the two menu blocks. It leans on the main menu block in two ways:
// through copy rows, such as btnPlaylistPrint from mPrint, and through the direct reads of mOpen
// and mSave. Within the function, PlayerRows has to precede the titles of the playlist editor,
// which are read back from the button hints.
void applyToolbarsAndPlayer(TfrmMain *w)
{
    // The hints have no condition like the one on the captions below: they are written on every
    // pass, also when the same language file is applied again.
    ApplyLanguageTable(w, ToolbarHintRows);
    // The captions are written again only for another file than the one they came from last.
    const char *const captionsFile = "languageToolbarCaptionsFile";
    // The file name alone decides whether the captions are due; the contents of the file are not
    // compared. LanguageIni must already be set when this block runs.
    const QString file = LanguageIni->fileName();
    // The window itself remembers the last file in a Qt property, so a new window starts without
    // one and gets its captions on the first pass.
    const QVariant last = w->property(captionsFile);
    // A property that was never set gives an invalid QVariant, which counts as a change. A first
    // run with file A writes the captions, a second run with A skips them, and a run with B writes
    // them again. Testing isValid apart from the text keeps "never written" distinct from a stored
    // name that happens to be empty.
    if (!last.isValid() || last.toString() != file) {
        // Overwrites the button captions whatever they read at this moment. When the branch is
        // skipped they stay as they stand, including those copied from menu items, such as
        // atbSgExplore from mExplore.
        ApplyLanguageTable(w, ToolbarCaptionRows);
        // Records the file for the next pass; without this line the branch would be taken every
        // time.
        w->setProperty(captionsFile, file);
    }
    // This table copies only from its own rows, and no other table here copies from it, so its
    // place within the function does not matter.
    ApplyLanguageTable(w, ToolbarPopupRows);

    // The catalog's open and save dialogs: the titles copy the menu items; the filter changes only
    // when the language file gives one.
    CatalogHooks &dialogs = catalogHooks();
    // The main menu block has to have run in the same pass, or the title would still be in the
    // previous language. It is a snapshot of the action's text: a later change to mOpen reaches
    // the dialog title only when this block runs again.
    dialogs.openDialogTitle = w->mOpen->text();
    // The title comes from mSave and not from mSaveAs, so the English dialog reads "Save Catalog"
    // without the "As..." of the other item.
    dialogs.saveDialogTitle = w->mSave->text();
    // Unlike the Lang calls in this function, LangProvided is given no English default. Its result
    // is optional, and an empty one leaves the filter already held by the hooks untouched. A
    // filter that is present passes through QtNameFilter before it is stored.
    if (const std::optional<QString> filter = LangProvided(QStringLiteral("Catalog"), 100))
        dialogs.dialogFilter = QtNameFilter(*filter);

    // Sets the hints of btnOpen and btnSave that are read back just below, so it cannot move
    // behind them.
    ApplyLanguageTable(w, PlayerRows);
    // The editor is looked up by type and object name among the children of the window, at any
    // depth. Without a match findChild returns null and the two titles are skipped, while the rest
    // of the block goes on.
    if (auto *editor = w->findChild<PlaylistEditor *>(QStringLiteral("playlistEditor"))) {
        // The playlist dialogs take their titles from button hints, in English "Open Playlist" and
        // "Save Playlist", because the table gives these buttons a hint and no caption.
        editor->openDialogTitle = textOf(w, "btnOpen", LangProp::Hint);
        // LangProp::Hint has to be named, since textOf asks for the caption by default and no row
        // here sets one for btnSave.
        editor->saveDialogTitle = textOf(w, "btnSave", LangProp::Hint);
    }
    // The playlist's header row: "#", "Artist - Title", "Length".
    if (StringGrid *playlist = w->sgPlaylist ? w->sgPlaylist->grid() : nullptr) {
        // The words for artist and title are keys 1 and 2 of this section. The word for the length
        // comes from the Player section instead, under key 22.
        const QString headers = QStringLiteral("ColumnsHeaders");
        const QString title = Lang(headers, 2, QStringLiteral("Title"));
        const QString artist = Lang(headers, 1, QStringLiteral("Artist"));
        // setCell takes the column first and the row second, so the three calls fill columns 0 to
        // 2 of row 0. The number sign is fixed text and is not looked up in the language file.
        playlist->setCell(0, 0, QStringLiteral("#"));
        // The parts are joined in code, so the order of artist, dash and title is the same in
        // every language and only the two words are translated.
        playlist->setCell(1, 0, artist + QStringLiteral(" - ") + title);
        playlist->setCell(2, 0, Lang(QStringLiteral("Player"), 22, QStringLiteral("Length")));
    }
}

} // namespace

// Hands out a view of the table, not a copy. The array has static storage, so the span stays valid
// while the program runs. The arrays sit in an unnamed namespace, which is why code outside needs
// a function to reach them.
std::span<const LangRow> MainMenuLanguageRows()
{
    return MainMenuRows;
}

// Many rows of this table copy from names such as mWinAmp or mAbout, whose own rows are in
// MainMenuLanguageRows; follow a copy there to find its language key.
std::span<const LangRow> MainPopupLanguageRows()
{
    return PopupRows;
}

// Some rows take a hint as the source of a caption, so a reader of this table has to look at the
// source property as well as at the source name.
std::span<const LangRow> MainPlayerLanguageRows()
{
    return PlayerRows;
}

// Serves two tables of different length, 17 caption rows and 13 hint rows. The four more are
// atbSgDeleteFile, atbSgCopyMoveFiles, atbSgExplore and atbSGRemove, which have a caption row but
// no hint row.
std::span<const LangRow> MainToolbarLanguageRows(bool captions)
{
    // Each array is turned into a span before the choice is made. Without that, both would decay
    // to a plain pointer in the conditional expression and the number of rows would be lost.
    return captions ? std::span<const LangRow>(ToolbarCaptionRows) : std::span<const LangRow>(ToolbarHintRows);
}

// One span covers both popups: the three caption modes come first, then the edit commands with
// their twins.
std::span<const LangRow> MainToolbarPopupLanguageRows()
{
    return ToolbarPopupRows;
}

// Writes no text itself; it hands over what is to run when a language is applied. The widgets
// given to the bracket must exist by now, because their pointers are read at this moment, so
// buildMenus must already have set AdvMainMenu. The callbacks keep the bare pointer w, hence the
// window must still be alive whenever one of them runs.
void RegisterMainWindowLanguage(TfrmMain *w)
{
    // The list holds the pointers as they are now. A toolbar or grid put in place of one of these
    // later would not be part of the bracket.
    SetLanguageUpdateBracket(
        w, {w->AdvToolBar, w->AdvToolBarSG, w->AdvToolBarExplorer, w->sg, w->sgPlaylist, w->AdvMainMenu});
    // This block supplies the captions that the next two copy, so its slot has to keep it ahead of
    // them.
    RegisterLanguageBlock(LanguageSlot::MainMenu, w, QStringLiteral("Main menu"), [w] { applyMainMenu(w); });
    // The callback holds only the window pointer. applyPopups looks at AdvStatusBar anew on each
    // run, so the bar need not exist yet at registration.
    RegisterLanguageBlock(LanguageSlot::MainPopups, w, QStringLiteral("Popup menus"), [w] { applyPopups(w); });
    // Has to follow the main menu block, since it reads mOpen and mSave directly and copies
    // further captions such as mPrint.
    RegisterLanguageBlock(LanguageSlot::MainToolbarsPlayer, w, QStringLiteral("Toolbars and player"),
                          [w] { applyToolbarsAndPlayer(w); });
}
