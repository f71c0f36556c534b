// The main window's menus: the main menu, the popup menus and the tray menu, with their design
// captions and shortcuts.

#include "shell/main_window.h"

#include "shell/check_list_popup.h"
#include "platform/menu_builder.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace {

// The player commands shared by the Winamp, Media Player, AIMP and built-in player menus.
struct PlayerItems {
    // The fields start as null. playFile and queueFile stay null in a menu that leaves those
    // commands out, as the tray menus do; the other five are filled by every call of
    // addPlayerItems. The struct only carries the pointers to the caller and does not own the
    // actions.
    QAction *playFile = nullptr, *queueFile = nullptr, *pause = nullptr, *play = nullptr, *stop = nullptr,
            *next = nullptr, *prev = nullptr;
};

// Adds the player commands with the given names (nullptr: the item does not exist in that menu).
PlayerItems addPlayerItems(QMenu *menu, const char *playFile, const char *queueFile, const char *pause,
                           const char *play, const char *stop, const char *next, const char *prev)
{
    // The items appear in the menu in the order of the calls below, so moving a call moves the
    // command in every player menu built this way.
    PlayerItems items;
    // The name decides whether the item exists: a null name adds nothing and leaves the field
    // null.
    if (playFile)
        items.playFile = AddMenuItem(menu, playFile, QStringLiteral("Play File"));
    // Tested on its own, since a menu can have one file command without the other: the AIMP
    // drop-down passes a name for "Play File" but null here.
    if (queueFile)
        items.queueFile = AddMenuItem(menu, queueFile, QStringLiteral("Add to Playlist"));
    // The line parts the file commands from the transport commands. With neither file command
    // present it would stand at the top of the group with nothing above it, so it is left out.
    if (playFile || queueFile)
        menu->addSeparator();
    // From here on the names are used without a null test, so a caller has to give all five.
    items.pause = AddMenuItem(menu, pause, QStringLiteral("Pause"));
    items.play = AddMenuItem(menu, play, QStringLiteral("Play"));
    items.stop = AddMenuItem(menu, stop, QStringLiteral("Stop"));
    items.next = AddMenuItem(menu, next, QStringLiteral("Next Track"));
    items.prev = AddMenuItem(menu, prev, QStringLiteral("Previous Track"));
    // buildMenus stores the returned pointers in members. buildPopups and buildTray drop the
    // result, so their items have to be found by object name.
    return items;
}

// The eleven "Convert to" items; data() holds the format index.
void addConvertItems(QMenu *menu, const char *prefix)
{
    // The position in this list is the number stored with the item, from MP3 = 0 to AAC = 10. Add
    // a new format at the end: anywhere else it would shift the numbers of those after it, and
    // buildMenus also counts on MP3 being first.
    static const char *const formats[] = {"MP3", "WAV", "WMA", "OGG", "FLAC", "APE", "MPC", "SPX", "TTA", "WV", "AAC"};
    int index = 0;
    for (const char *format : formats) {
        // The prefix keeps the names apart between the three menus built here: FLAC becomes
        // mConvFLAC, pConvFLAC and pConvExpFLAC. The joined name is held in a variable so that the
        // pointer from constData stays valid during the call.
        const QByteArray name = QByteArray(prefix) + format;
        QAction *a = AddMenuItem(menu, name.constData(), QString::fromLatin1(format));
        // Stores the index and then steps it: FLAC gets 4 and the next one, APE, gets 5. The
        // numbers are the same in each menu, so the format can be told from data() without taking
        // the object name apart.
        a->setData(index++);
    }
}

// Adds the ratings from five stars down to one, then a separator and the item for no rating.
// data() holds the number of stars, and the object name ends in the same digit. The prefix has to
// agree with the language tables, which expect pRating for the catalog grid and pPlRating for the
// player popup.
void addRatingItems(QMenu *menu, const char *prefix)
{
    // Ordered from five stars down, which is why the loop below picks a word with 5 - stars.
    static const char *const words[] = {"Awesome", "Very Good", "Good", "Poor", "Bad"};
    for (int stars = 5; stars >= 1; --stars) {
        const QByteArray name = QByteArray(prefix) + QByteArray::number(stars);
        // For stars = 5 the index is 0 and the text is "[5] Awesome"; for stars = 1 it is 4 and
        // the text is "[1] Bad". The first arg fills %1 with the number, the second fills %2 with
        // the word. The language rows use the same form, with templates such as "[5] %1".
        AddMenuItem(menu, name.constData(), QStringLiteral("[%1] %2").arg(stars).arg(QLatin1String(words[5 - stars])))
            ->setData(stars);
    }
    menu->addSeparator();
    // Kept out of the loop because its text has no bracketed number. The joined name, such as
    // pRating0, is a temporary that lives until the end of the statement, so its pointer is valid
    // for the call.
    AddMenuItem(menu, (QByteArray(prefix) + "0").constData(), QStringLiteral("No Rating"))->setData(0);
}

} // namespace

// Builds the main menu top to bottom; the order of the calls is the order on screen. The string
// given to each item is its object name, by which the language tables find it, so a name changed
// here has to change there too. The captions are the texts shown until a language is applied. It
// has to run before RegisterMainWindowLanguage, which reads AdvMainMenu.
void TfrmMain::buildMenus()
{
    // QMainWindow makes its menu bar on the first request and returns the same one afterwards. A
    // second run of this function would therefore append all the menus to that bar again.
    AdvMainMenu = menuBar();
    AdvMainMenu->setObjectName(QStringLiteral("AdvMainMenu"));

    // File
    mFile = AddSubMenu(AdvMainMenu, "mFile", QStringLiteral("File"));
    // Shortcuts are given only to items of the main menu; the popup and tray items that repeat
    // these commands carry none. In Qt, two active actions with the same key make it ambiguous and
    // neither is triggered, so each key sequence in this function has to stay unique.
    mCreate = AddMenuItem(mFile, "mCreate", QStringLiteral("Create New Catalog..."),
                          QKeySequence(Qt::CTRL | Qt::Key_N));
    mOpen = AddMenuItem(mFile, "mOpen", QStringLiteral("Open Catalog"));
    mRecent = AddSubMenu(mFile, "mRecent", QStringLiteral("Open Recent"));
    // The submenu has no entries yet, so it starts hidden. The visibility is set on menuAction(),
    // the entry in the File menu, because hiding the QMenu itself would only close its window and
    // leave the entry in place.
    mRecent->menuAction()->setVisible(false);
    mImport = AddSubMenu(mFile, "mImport", QStringLiteral("Import"));
    mImpBin = AddMenuItem(mImport, "mImpBin", QStringLiteral("Binary [BIN]"));
    mImpCSV = AddMenuItem(mImport, "mImpCSV", QStringLiteral("Excel Book [CSV]"));
    mImpXLS = AddMenuItem(mImport, "mImpXLS", QStringLiteral("Excel Book [XLS]"));
    mImpSQL = AddMenuItem(mImport, "mImpSQL", QStringLiteral("SQL-File [SQL]"));
    mImport->addSeparator();
    // In the language tables this caption and the next one are copied from mExpM3U and mExpPLS, so
    // one wording has to suit both the import and the export submenu.
    mImpM3U = AddMenuItem(mImport, "mImpM3U", QStringLiteral("Playlist [M3U]"));
    mImpPLS = AddMenuItem(mImport, "mImpPLS", QStringLiteral("Playlist [PLS]"));
    mImpWPL = AddMenuItem(mImport, "mImpWPL", QStringLiteral("Playlist [WPL]"));
    mFile->addSeparator();
    mSave = AddMenuItem(mFile, "mSave", QStringLiteral("Save Catalog"));
    mSaveAs = AddMenuItem(mFile, "mSaveAs", QStringLiteral("Save Catalog As..."));
    // The bool given to AddCheckItem is the check state the item starts with, here unchecked.
    mAutosave = AddCheckItem(mFile, "mAutosave", QStringLiteral("Autosave"), false);
    mExport = AddSubMenu(mFile, "mExport", QStringLiteral("Export"));
    mExpBin = AddMenuItem(mExport, "mExpBin", QStringLiteral("Binary [BIN]"));
    mExpCSV = AddMenuItem(mExport, "mExpCSV", QStringLiteral("Excel Book [CSV]"));
    mExpXLS = AddMenuItem(mExport, "mExpXLS", QStringLiteral("Excel Book [XLS]"));
    mExpHTML = AddMenuItem(mExport, "mExpHTML", QStringLiteral("HTML Document [HTML]"));
    mExpXML = AddMenuItem(mExport, "mExpXML", QStringLiteral("XML-Data [XML]"));
    mExpASCII = AddMenuItem(mExport, "mExpASCII", QStringLiteral("ASCII-Text [TXT]"));
    mExport->addSeparator();
    mExpM3U = AddMenuItem(mExport, "mExpM3U", QStringLiteral("Playlist [M3U]"));
    mExpPLS = AddMenuItem(mExport, "mExpPLS", QStringLiteral("Playlist [PLS]"));
    mExpWPL = AddMenuItem(mExport, "mExpWPL", QStringLiteral("Playlist [WPL]"));
    mExport->addSeparator();
    mExpJpeg = AddMenuItem(mExport, "mExpJpeg", QStringLiteral("JPEG Image [JPG]"));
    mExpBitmap = AddMenuItem(mExport, "mExpBitmap", QStringLiteral("Bitmap Image [BMP]"));
    mExpToClipboard = AddMenuItem(mExport, "mExpToClipboard", QStringLiteral("Image to Clipboard"));
    mFile->addSeparator();
    mAddFiles = AddMenuItem(mFile, "mAddFiles", QStringLiteral("Add Files to Catalog"));
    mAddFolder = AddMenuItem(mFile, "mAddFolder", QStringLiteral("Add Folder to Catalog"));
    mRefreshDisk = AddMenuItem(mFile, "mRefreshDisk", QStringLiteral("Update Catalog"), QKeySequence(Qt::Key_F5));
    mFile->addSeparator();
    // Print is on Alt+P; Ctrl+P belongs to mOptions in the Service menu.
    mPrint = AddMenuItem(mFile, "mPrint", QStringLiteral("Print..."), QKeySequence(Qt::ALT | Qt::Key_P));
    mPrintProp = AddMenuItem(mFile, "mPrintProp", QStringLiteral("Print Options..."));
    mFile->addSeparator();
    mExit = AddMenuItem(mFile, "mExit", QStringLiteral("Exit"), QKeySequence(Qt::ALT | Qt::Key_F4));

    // Edit
    mEdit = AddSubMenu(AdvMainMenu, "mEdit", QStringLiteral("Edit"));
    mCopy = AddMenuItem(mEdit, "mCopy", QStringLiteral("Copy"));
    mSelAll = AddMenuItem(mEdit, "mSelAll", QStringLiteral("Select All"), QKeySequence(Qt::CTRL | Qt::Key_A));
    mEdit->addSeparator();
    // Two removal commands sit side by side on similar keys: Ctrl+Delete here removes items,
    // Shift+Delete on the next line deletes the file. Only the modifier tells them apart, so take
    // care when changing either.
    mRowsDel = AddMenuItem(mEdit, "mRowsDel", QStringLiteral("Remove Items"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    mFileDel = AddMenuItem(mEdit, "mFileDel", QStringLiteral("Delete File"), QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    mElProp = AddMenuItem(mEdit, "mElProp", QStringLiteral("File Properties..."));
    mEdit->addSeparator();
    mTagsRefresh = AddMenuItem(mEdit, "mTagsRefresh", QStringLiteral("Refresh Changed Tags"));
    mEdit->addSeparator();
    mFind = AddMenuItem(mEdit, "mFind", QStringLiteral("Find..."), QKeySequence(Qt::CTRL | Qt::Key_F));
    mExplore = AddMenuItem(mEdit, "mExplore", QStringLiteral("Explore..."), QKeySequence(Qt::CTRL | Qt::Key_E));
    mCopyMove = AddMenuItem(mEdit, "mCopyMove", QStringLiteral("Copy / Move Files..."),
                            QKeySequence(Qt::CTRL | Qt::Key_M));

    // View
    mView = AddSubMenu(AdvMainMenu, "mView", QStringLiteral("View"));
    // Sets only the mark of the menu item. Nothing in this function shows or hides the bar, so the
    // start state has to agree with the code that does.
    mToolbar = AddCheckItem(mView, "mToolbar", QStringLiteral("Tool Bar"), true);
    mStatusBar = AddCheckItem(mView, "mStatusBar", QStringLiteral("Hint Bar"), true);
    mGroups = AddCheckItem(mView, "mGroups", QStringLiteral("Groups"), false);
    mCols = AddMenuItem(mView, "mCols", QStringLiteral("Columns..."));
    mFilter = AddMenuItem(mView, "mFilter", QStringLiteral("Color Highlighting..."));
    mView->addSeparator();
    // Starts checked, while pSearchFooter in the playlist popup starts unchecked. The two share a
    // caption through the language table but are separate actions with their own state.
    mSearchFooter = AddCheckItem(mView, "mSearchFooter", QStringLiteral("Search Footer"), true,
                                 QKeySequence(Qt::ALT | Qt::Key_F));
    mSFooterOptions = AddSubMenu(mView, "mSFooterOptions", QStringLiteral("Search Footer Options"));
    mSFAutosearch = AddCheckItem(mSFooterOptions, "mSFAutosearch", QStringLiteral("Autosearch"), true);
    mSFSearchActiveCol = AddCheckItem(mSFooterOptions, "mSFSearchActiveCol",
                                      QStringLiteral("Search Active Column Only"), false);
    mSFShowMatchCase = AddCheckItem(mSFooterOptions, "mSFShowMatchCase", QStringLiteral("Show \"Match Case\""), false);
    mView->addSeparator();
    mPlayer = AddCheckItem(mView, "mPlayer", QStringLiteral("Built-in Player"), true);
    mPlaylistEditor = AddCheckItem(mView, "mPlaylistEditor", QStringLiteral("Playlist Editor"), false,
                                   QKeySequence(Qt::ALT | Qt::Key_G));
    mView->addSeparator();
    mGridBrowser = AddMenuItem(mView, "mGridBrowser", QStringLiteral("String Grid Browser"));
    // Starts disabled, while mCatExplorer below starts enabled. Nothing in the three build
    // functions enables it again.
    mGridBrowser->setEnabled(false);
    mCatExplorer = AddMenuItem(mView, "mCatExplorer", QStringLiteral("Catalog Explorer"),
                               QKeySequence(Qt::CTRL | Qt::Key_Tab));

    // Service
    mService = AddSubMenu(AdvMainMenu, "mService", QStringLiteral("Service"));
    mTagFName = AddMenuItem(mService, "mTagFName", QStringLiteral("Tag To Filename..."),
                            QKeySequence(Qt::ALT | Qt::Key_1));
    mFNameTag = AddMenuItem(mService, "mFNameTag", QStringLiteral("Filename To Tag..."),
                            QKeySequence(Qt::ALT | Qt::Key_2));
    mID3Edit = AddMenuItem(mService, "mID3Edit", QStringLiteral("ID3-Tags Editor..."),
                           QKeySequence(Qt::ALT | Qt::Key_3));
    mService->addSeparator();
    mWinAmp = AddSubMenu(mService, "mWinAmp", QStringLiteral("Winamp Controls"));
    // The names have to be given in the order of the parameters: the two file commands, then
    // pause, play, stop, next and previous. They are all plain strings, so a swapped pair compiles
    // and puts a command under the wrong name and caption.
    const PlayerItems wa = addPlayerItems(mWinAmp, "mWAPlayFile", "mWAQueueFile", "mWAPause", "mWAPlay", "mWAStop",
                                          "mWANextTrack", "mWAPrevTrack");
    // The captions of these seven items are the source for the other player menus in the language
    // tables.
    mWAPlayFile = wa.playFile, mWAQueueFile = wa.queueFile, mWAPause = wa.pause, mWAPlay = wa.play, mWAStop = wa.stop,
    mWANextTrack = wa.next, mWAPrevTrack = wa.prev;
    mWMP = AddSubMenu(mService, "mWMP", QStringLiteral("Media Player Controls"));
    const PlayerItems wmp = addPlayerItems(mWMP, "mWMPPlayFile", "mWMPQueueFile", "mWMPPause", "mWMPPlay", "mWMPStop",
                                           "mWMPNextTrack", "mWMPPrevTrack");
    mWMPPlayFile = wmp.playFile, mWMPQueueFile = wmp.queueFile, mWMPPause = wmp.pause, mWMPPlay = wmp.play,
    mWMPStop = wmp.stop, mWMPNextTrack = wmp.next, mWMPPrevTrack = wmp.prev;
    mAIMP = AddSubMenu(mService, "mAIMP", QStringLiteral("AIMP Controls"));
    // The queue item is called mAIMPAddtoPlaylist here, not mAIMPQueueFile as the pattern of the
    // other menus would suggest. A lookup by name has to use this spelling.
    const PlayerItems aimp = addPlayerItems(mAIMP, "mAIMPPlayFile", "mAIMPAddtoPlaylist", "mAIMPPause", "mAIMPPlay",
                                            "mAIMPStop", "mAIMPNextTrack", "mAIMPPrevTrack");
    mAIMPPlayFile = aimp.playFile, mAIMPAddtoPlaylist = aimp.queueFile, mAIMPPause = aimp.pause, mAIMPPlay = aimp.play,
    mAIMPStop = aimp.stop, mAIMPNextTrack = aimp.next, mAIMPPrevTrack = aimp.prev;
    mIntPlayer = AddSubMenu(mService, "mIntPlayer", QStringLiteral("Built-in Player Controls"));
    const PlayerItems in = addPlayerItems(mIntPlayer, "mIntPlayFile", "mIntQueueFile", "mIntPause", "mIntPlay",
                                          "mIntStop", "mIntNextTrack", "mIntPrevTrack");
    mIntPlayFile = in.playFile, mIntQueueFile = in.queueFile, mIntPause = in.pause, mIntPlay = in.play,
    mIntStop = in.stop, mIntNextTrack = in.next, mIntPrevTrack = in.prev;
    mIntPlayer->addSeparator();
    // The language tables fill this caption and the next three from the hints of the player's own
    // controls. The texts therefore come with the player table and not with the main menu table.
    mIntForward = AddMenuItem(mIntPlayer, "mIntForward", QStringLiteral("Forward 5 seconds"));
    mIntBackward = AddMenuItem(mIntPlayer, "mIntBackward", QStringLiteral("Backward 5 seconds"));
    mIntVolTurnUp = AddMenuItem(mIntPlayer, "mIntVolTurnUp", QStringLiteral("Turn Volume Up"));
    mIntVolTurnDown = AddMenuItem(mIntPlayer, "mIntVolTurnDown", QStringLiteral("Turn Volume Down"));
    mAdjustIntPlayer = AddSubMenu(mService, "mAdjustIntPlayer", QStringLiteral("Tie Built-in Player To..."));
    // A QActionGroup is exclusive by default: checking one of its actions unchecks the others. The
    // group only ties the states together; where the items appear is still decided by the menu.
    auto *targets = new QActionGroup(this);
    // The one item of the three that starts checked. A group does not check a member by itself, so
    // without this no target would be marked at the start.
    pIntToItself = AddCheckItem(mAdjustIntPlayer, "pIntToItself", QStringLiteral("Built-in Player"), true);
    pIntToWinamp = AddCheckItem(mAdjustIntPlayer, "pIntToWinamp", QStringLiteral("Winamp"), false);
    pIntToAIMP = AddCheckItem(mAdjustIntPlayer, "pIntToAIMP", QStringLiteral("AIMP"), false);
    for (QAction *a : {pIntToItself, pIntToWinamp, pIntToAIMP})
        targets->addAction(a);
    mJumptotime = AddMenuItem(mService, "mJumptotime", QStringLiteral("Jump to time..."),
                              QKeySequence(Qt::CTRL | Qt::Key_J));
    mService->addSeparator();
    mDupFinder = AddMenuItem(mService, "mDupFinder", QStringLiteral("Duplicates Finder..."),
                             QKeySequence(Qt::CTRL | Qt::Key_D));
    // Kept for its language key; no command fetches album titles, so the item is never shown.
    mCDDatabase = AddMenuItem(mService, "mCDDatabase", QStringLiteral("Get Album Titles from Online Database..."));
    mCDDatabase->setVisible(false);
    mConvertTo = AddSubMenu(mService, "mConvertTo", QStringLiteral("Convert to"));
    addConvertItems(mConvertTo, "mConv");
    // Takes the first action of the submenu, which is MP3 because addConvertItems has just filled
    // an empty menu and MP3 leads its list. value(0) gives null on an empty list, where an index
    // access would be invalid.
    mConvMP3 = mConvertTo->actions().value(0);
    mService->addSeparator();
    // Stays empty here; this function only fixes its place in the Service menu, above the options.
    mLanguage = AddSubMenu(mService, "mLanguage", QStringLiteral("Language"));
    mOptions = AddMenuItem(mService, "mOptions", QStringLiteral("Options"), QKeySequence(Qt::CTRL | Qt::Key_P));

    // Help
    mHelp = AddSubMenu(AdvMainMenu, "mHelp", QStringLiteral("Help"));
    mHelpProgram = AddMenuItem(mHelp, "mHelpProgram", QStringLiteral("Quavrel Help"), QKeySequence(Qt::Key_F1));
    mQvWWW = AddMenuItem(mHelp, "mQvWWW", QStringLiteral("Quavrel on the Web"));
    mTellFriend = AddMenuItem(mHelp, "mTellFriend", QStringLiteral("Tell a Friend About Quavrel"));
    mCheckUpdates = AddMenuItem(mHelp, "mCheckUpdates", QStringLiteral("Check for updates"));
    mHelp->addSeparator();
    mAbout = AddMenuItem(mHelp, "mAbout", QStringLiteral("About"));
}

// Builds the popup menus once, as children of the window. Few items are kept in members; the
// others are reached by object name, so each name has to be unique in the window and match its
// language row. Apart from the check-list popup nothing is connected here.
void TfrmMain::buildPopups()
{
    // Catalog grid popup.
    sgPopupMenu = MakePopupMenu(this, "sgPopupMenu");
    AddMenuItem(sgPopupMenu, "pCopy", QStringLiteral("Copy"));
    AddMenuItem(sgPopupMenu, "pDelRows", QStringLiteral("Remove Items"));
    AddMenuItem(sgPopupMenu, "pDelFile", QStringLiteral("Delete File"));
    AddMenuItem(sgPopupMenu, "pCopyMove", QStringLiteral("Copy / Move Files..."));
    sgPopupMenu->addSeparator();
    QMenu *rating = AddSubMenu(sgPopupMenu, "pRating", QStringLiteral("Set Rating"));
    // Gives the items pRating5 to pRating0 under the submenu pRating. applyPopups reads pRating
    // and pRating1 to pRating5 back to build the hints of the player's rating stars.
    addRatingItems(rating, "pRating");
    sgPopupMenu->addSeparator();
    // The player submenus of this popup hold only the two file commands. They are made by hand
    // because addPlayerItems would add the five transport commands as well.
    QMenu *sgWa = AddSubMenu(sgPopupMenu, "pSgWinAmp", QStringLiteral("Winamp Controls"));
    AddMenuItem(sgWa, "pSgPlayWinamp", QStringLiteral("Play File"));
    AddMenuItem(sgWa, "pSgAddWinamp", QStringLiteral("Add to Playlist"));
    QMenu *sgWmp = AddSubMenu(sgPopupMenu, "pSgWMP", QStringLiteral("Media Player Controls"));
    AddMenuItem(sgWmp, "pSgPlayWMP", QStringLiteral("Play File"));
    AddMenuItem(sgWmp, "pSgAddWMP", QStringLiteral("Add to Playlist"));
    QMenu *sgAimp = AddSubMenu(sgPopupMenu, "pSgAIMP", QStringLiteral("AIMP Controls"));
    AddMenuItem(sgAimp, "pSgPlayAIMP", QStringLiteral("Play File"));
    AddMenuItem(sgAimp, "pSgAddAIMP", QStringLiteral("Add to Playlist"));
    QMenu *sgInt = AddSubMenu(sgPopupMenu, "pSgIntPlayer", QStringLiteral("Built-in Player Controls"));
    AddMenuItem(sgInt, "pSgPlayInt", QStringLiteral("Play File"));
    AddMenuItem(sgInt, "pSgAddInt", QStringLiteral("Add to Playlist"));
    sgPopupMenu->addSeparator();
    AddMenuItem(sgPopupMenu, "pTagFName", QStringLiteral("Tag To Filename..."));
    AddMenuItem(sgPopupMenu, "pFNameTag", QStringLiteral("Filename To Tag..."));
    AddMenuItem(sgPopupMenu, "pTagEdit", QStringLiteral("ID3-Tags Editor..."));
    QMenu *convert = AddSubMenu(sgPopupMenu, "pConvertTo", QStringLiteral("Convert to"));
    // The items become pConvMP3 to pConvAAC; the explorer popup uses the prefix pConvExp, so the
    // two sets do not collide.
    addConvertItems(convert, "pConv");
    sgPopupMenu->addSeparator();
    AddMenuItem(sgPopupMenu, "pSgExplore", QStringLiteral("Explore..."));
    AddMenuItem(sgPopupMenu, "pRefreshGrid", QStringLiteral("Repaint Grid"));

    // Explorer page popup.
    AdvPopupMenuExplorer = MakePopupMenu(this, "AdvPopupMenuExplorer");
    AddMenuItem(AdvPopupMenuExplorer, "pExpOpen", QStringLiteral("open"));
    AddMenuItem(AdvPopupMenuExplorer, "pExpShowCatalog", QStringLiteral("Show in catalog"));
    QMenu *expConvert = AddSubMenu(AdvPopupMenuExplorer, "pExpConvert", QStringLiteral("Convert to"));
    addConvertItems(expConvert, "pConvExp");
    AdvPopupMenuExplorer->addSeparator();
    AddMenuItem(AdvPopupMenuExplorer, "pExpDelete", QStringLiteral("Delete"));
    AddMenuItem(AdvPopupMenuExplorer, "pExpRefresh", QStringLiteral("Refresh"));
    QMenu *expView = AddSubMenu(AdvPopupMenuExplorer, "pExpView", QStringLiteral("View"));
    // Makes the two view modes exclusive, with the list view checked at the start.
    auto *viewGroup = new QActionGroup(this);
    viewGroup->addAction(AddCheckItem(expView, "pExpViewMarks", QStringLiteral("Marks"), false));
    viewGroup->addAction(AddCheckItem(expView, "pExpViewList", QStringLiteral("List"), true));

    // Shared edit popup: each command has a greyed twin shown when it does not apply.
    AdvPMEdits = MakePopupMenu(this, "AdvPMEdits");
    // Each row holds the name of the command, the name of its twin and the caption that both
    // share.
    static const char *const edits[][3] = {{"pEdUndo", "pEdUndoDiz", "Undo"},
                                           {"pEdCut", "pEdCutDiz", "Cut"},
                                           {"pEdCopy", "pEdCopyDiz", "Copy"},
                                           {"pEdPaste", "pEdPasteDiz", "Paste"},
                                           {"pEdDelete", "pEdDeleteDiz", "Delete"}};
    // The loop variable has to be a reference, because the test at the end of the body compares
    // its address with that of the first row. A copy would never match and the separator after
    // Undo would be missing.
    for (const auto &e : edits) {
        AddMenuItem(AdvPMEdits, e[0], QString::fromLatin1(e[2]));
        // The twin stands directly below its command, so swapping the visibility of the two leaves
        // the line in the same place of the menu.
        QAction *twin = AddMenuItem(AdvPMEdits, e[1], QString::fromLatin1(e[2]));
        // Twins start both disabled and hidden, so at first the popup shows just the real
        // commands.
        twin->setEnabled(false);
        twin->setVisible(false);
        // True only for the Undo row, which puts a separator after the Undo pair. The popup then
        // runs: Undo, separator, Cut, Copy, Paste, Delete, separator, Select All. The separators
        // have object names, so they can be found like the items.
        if (&e == &edits[0])
            AdvPMEdits->addSeparator()->setObjectName(QStringLiteral("N17"));
    }
    AdvPMEdits->addSeparator()->setObjectName(QStringLiteral("N25"));
    AddMenuItem(AdvPMEdits, "pEdSelAll", QStringLiteral("Select All"));

    // Shared check-list popup.
    AdvPMCheckBoxes = MakePopupMenu(this, "AdvPMCheckBoxes");
    // Makes an item and connects it to its action. The action is captured by value, but the Tag
    // property of the popup is read only when the item is clicked. Whoever opens this shared menu
    // must therefore set Tag for the list at hand beforehand; an unset property reads as 0. With
    // the window as context object, the connection ends when the window is destroyed.
    const auto checkListItem = [this](const char *name, const QString &text, CheckListAction action) {
        QAction *a = AddMenuItem(AdvPMCheckBoxes, name, text);
        connect(a, &QAction::triggered, this,
                [this, action] { ApplyCheckListAction(AdvPMCheckBoxes->property("Tag").toInt(), action); });
    };
    checkListItem("pInvert", QStringLiteral("Invert"), CheckListAction::Invert);
    AdvPMCheckBoxes->addSeparator()->setObjectName(QStringLiteral("N24"));
    checkListItem("pSelectAll", QStringLiteral("Check All"), CheckListAction::CheckAll);
    checkListItem("pSelectNone", QStringLiteral("Uncheck All"), CheckListAction::UncheckAll);

    // Toolbar popup: the caption modes.
    AdvPopupMenuToolbar = MakePopupMenu(this, "AdvPopupMenuToolbar");
    // One caption mode is active at a time; pToolBarSelTextRight is the one checked at the start.
    auto *modes = new QActionGroup(this);
    pToolBarShowText = AddCheckItem(AdvPopupMenuToolbar, "pToolBarShowText", QStringLiteral("All Text Labels"), false);
    pToolBarSelTextRight = AddCheckItem(AdvPopupMenuToolbar, "pToolBarSelTextRight",
                                        QStringLiteral("Selective Text Labels on Right"), true);
    pToolBarNoText = AddCheckItem(AdvPopupMenuToolbar, "pToolBarNoText", QStringLiteral("No Text Labels"), false);
    for (QAction *a : {pToolBarShowText, pToolBarSelTextRight, pToolBarNoText})
        modes->addAction(a);

    // Drop-down menus of the external player buttons.
    AdvPopupWA = MakePopupMenu(this, "AdvPopupWA");
    // The last name is spelled pwaPrewTrack, and the language table uses the same spelling. Change
    // both together or the item loses its translation.
    addPlayerItems(AdvPopupWA, "pwaPlayFile", "pwaPlayQ", "pwaPause", "pwaPlay", "pwaStop", "pwaNextTrack",
                   "pwaPrewTrack");
    AdvPopupWMP = MakePopupMenu(this, "AdvPopupWMP");
    addPlayerItems(AdvPopupWMP, "pWMPPlayFile", "pWMPPlayQ", "pWMPPause", "pWMPPlay", "pWMPStop", "pWMPNextTrack",
                   "pWMPPrevTrack");
    AdvPopupAIMP = MakePopupMenu(this, "AdvPopupAIMP");
    // The null leaves out "Add to Playlist", so this drop-down has six commands. The separator
    // still appears, because "Play File" is there.
    addPlayerItems(AdvPopupAIMP, "pAIMPPlayFile", nullptr, "pAIMPPause", "pAIMPPlay", "pAIMPStop", "pAIMPNext",
                   "pAIMPPrev");

    // Player popup.
    AdvPMPlayer = MakePopupMenu(this, "AdvPMPlayer");
    // pPlShuffle and pShuffle in the playlist popup are separate actions for one setting, as are
    // pPlRepeat and pRepeat. Checking one does not check the other by itself; both are members, so
    // code can keep them in step.
    pPlShuffle = AddCheckItem(AdvPMPlayer, "pPlShuffle", QStringLiteral("Playlist Shuffling"), false);
    pPlRepeat = AddCheckItem(AdvPMPlayer, "pPlRepeat", QStringLiteral("Playlist Repeating"), false);
    AddMenuItem(AdvPMPlayer, "pPlFadeOut", QStringLiteral("Fadeout and stop"));
    AddCheckItem(AdvPMPlayer, "pPlStopCurTr", QStringLiteral("Stop after the current track"), false);
    AdvPMPlayer->addSeparator();
    QMenu *playerRating = AddSubMenu(AdvPMPlayer, "pSetRatingPlayer", QStringLiteral("Set Rating"));
    // The same ratings under another prefix: pPlRating5 to pPlRating0. Their captions are copied
    // from the grid popup's items in the language table.
    addRatingItems(playerRating, "pPlRating");
    AddMenuItem(AdvPMPlayer, "pPlFindInCatalog", QStringLiteral("Find in catalog"));
    // The name is spelled pPropery in the language table too, so a corrected spelling would have
    // to go into both places.
    AddMenuItem(AdvPMPlayer, "pPropery", QStringLiteral("File Properties..."));
    AddMenuItem(AdvPMPlayer, "pJumptotime", QStringLiteral("Jump to time..."));
    AdvPMPlayer->addSeparator();
    // A group of its own, apart from the one over the pIntTo items in the Service menu. Both start
    // with the built-in player checked, but a choice made in one does not move the mark in the
    // other by itself.
    auto *tied = new QActionGroup(this);
    tied->addAction(AddCheckItem(AdvPMPlayer, "pPlAdjustInt", QStringLiteral("Tied to Built-in Player"), true));
    tied->addAction(AddCheckItem(AdvPMPlayer, "pPlAdjustWinamp", QStringLiteral("Tied to Winamp"), false));
    tied->addAction(AddCheckItem(AdvPMPlayer, "pPlAdjustAIMP", QStringLiteral("Tied to AIMP"), false));

    // Playlist popup.
    AdvPopupMenuPlaylist = MakePopupMenu(this, "AdvPopupMenuPlaylist");
    AddMenuItem(AdvPopupMenuPlaylist, "pPlayItem", QStringLiteral("Play Item"));
    AddMenuItem(AdvPopupMenuPlaylist, "pRemoveItem", QStringLiteral("Remove Item(s)"));
    AddMenuItem(AdvPopupMenuPlaylist, "pElProp", QStringLiteral("File Properties..."));
    AdvPopupMenuPlaylist->addSeparator();
    // Kept in a member, like pRepeat, while the similar pStopCurTr below can be reached only by
    // its object name.
    pShuffle = AddCheckItem(AdvPopupMenuPlaylist, "pShuffle", QStringLiteral("Playlist Shuffling"), false);
    pRepeat = AddCheckItem(AdvPopupMenuPlaylist, "pRepeat", QStringLiteral("Playlist Repeating"), false);
    AddMenuItem(AdvPopupMenuPlaylist, "pFadeOut", QStringLiteral("Fadeout and stop"));
    AddCheckItem(AdvPopupMenuPlaylist, "pStopCurTr", QStringLiteral("Stop after the current track"), false);
    AdvPopupMenuPlaylist->addSeparator();
    AddCheckItem(AdvPopupMenuPlaylist, "pSearchFooter", QStringLiteral("Search Footer"), false);
    // As in the catalog grid popup, only the two file commands are offered here, so the items are
    // added one by one.
    QMenu *plWa = AddSubMenu(AdvPopupMenuPlaylist, "pWinamp", QStringLiteral("Winamp Controls"));
    AddMenuItem(plWa, "pPlayWinamp", QStringLiteral("Play File"));
    AddMenuItem(plWa, "pAddWinamp", QStringLiteral("Add to Playlist"));
    QMenu *plWmp = AddSubMenu(AdvPopupMenuPlaylist, "pWMP", QStringLiteral("Media Player Controls"));
    AddMenuItem(plWmp, "pPlayWMP", QStringLiteral("Play File"));
    AddMenuItem(plWmp, "pAddWMP", QStringLiteral("Add to Playlist"));
}

// Builds the menu of the tray icon: show, the controls of three players, about and exit. Its
// captions belong to the popup table of the language code, so it has to exist before that block is
// applied.
void TfrmMain::buildTray()
{
    AdvPopupMenuTray = MakePopupMenu(this, "AdvPopupMenuTray");
    pTrayShow = AddMenuItem(AdvPopupMenuTray, "pTrayShow", QStringLiteral("Show Quavrel"));
    // font() returns a copy, so the bold setting has no effect until the font is set on the action
    // again. Starting from the action's own font keeps its family and size.
    QFont bold = pTrayShow->font();
    bold.setBold(true);
    pTrayShow->setFont(bold);
    AdvPopupMenuTray->addSeparator();
    QMenu *wa = AddSubMenu(AdvPopupMenuTray, "pWinampTray", QStringLiteral("Winamp Controls"));
    // The two nulls leave out the file commands, and with them the separator, so the submenu
    // starts with "Pause".
    addPlayerItems(wa, nullptr, nullptr, "pWAPauseTray", "pWAPlayTray", "pWAStopTray", "pWANextTray", "pWAPrevTray");
    QMenu *wmp = AddSubMenu(AdvPopupMenuTray, "pWMPTray", QStringLiteral("Media Player Controls"));
    addPlayerItems(wmp, nullptr, nullptr, "pWMPPauseTray", "pWMPPlayTray", "pWMPStopTray", "pWMPNextTray",
                   "pWMPPrevTray");
    QMenu *in = AddSubMenu(AdvPopupMenuTray, "pIntPlayerTray", QStringLiteral("Built-in Player Controls"));
    // The language table copies these captions from the Media Player items, which in turn copy the
    // Winamp ones, so all three tray submenus end up with the same words.
    addPlayerItems(in, nullptr, nullptr, "pIntPauseTray", "pIntPlayTray", "pIntStopTray", "pIntNextTray",
                   "pIntPrevTray");
    AdvPopupMenuTray->addSeparator();
    // The caption follows mAbout in the language table, whereas "Show Quavrel" and "Exit Quavrel"
    // have keys of their own in the section TrayIconPopupMenu.
    pTrayAbout = AddMenuItem(AdvPopupMenuTray, "pTrayAbout", QStringLiteral("About"));
    pTrayClose = AddMenuItem(AdvPopupMenuTray, "pTrayClose", QStringLiteral("Exit Quavrel"));
}
