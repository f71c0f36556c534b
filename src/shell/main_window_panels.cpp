// The main window's frame: toolbar, status bar, groups panel, pager pages and player bar.

#include "shell/main_window.h"

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "platform/menu_builder.h"
#include "platform/one_line_label.h"
#include "platform/status_bar_panels.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Creates the window's widgets with fixed sizes, icons and captions and keeps them in TfrmMain
// members. Small local helpers make named panels, fixed toolbars and buttons, and each build
// method assembles one region from them. The toolbar and status bar are attached to the main
// window straight away, while Panel, AdvOfficePager, paPlayer and paFitPlayer are only made its
// children and still need a place in a layout. The popup menus and the three caption actions must
// exist before buildToolbar runs, because it hands out the menus and ticks one of the actions. The
// build methods connect no signals; they only set the starting state.
QFrame *makePanel(QWidget *parent, const char *name)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    return f;
}

// Turns off moving and floating, so the user cannot drag the bar out of its place. The 20 pixel
// icon size is only a default: the main toolbar raises it to 24 and the bars inside pages and
// panels lower it to 16.
QToolBar *makeToolBar(QWidget *parent, const char *name)
{
    auto *bar = new QToolBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(20, 20));
    return bar;
}

// Appends the button to the right of what the bar already holds, so call order is display order.
// QToolBar::addWidget wraps the button in an action owned by the bar; to hide a button later,
// change the visibility of that action rather than of the button.
QToolButton *addToolButton(QToolBar *bar, const char *name, const QString &text, QStyle::StandardPixmap icon,
                           const QString &hint = QString())
{
    QToolButton *b = MakeToolButton(bar, name, text, icon, hint);
    bar->addWidget(b);
    return b;
}

} // namespace

// Run this once the popup menus and the pToolBar actions have been created. A null menu would
// leave its button without a drop-down, and a null pToolBarSelTextRight would be dereferenced by
// the applyToolbarCaptions call at the end.
void TfrmMain::buildToolbar()
{
    AdvToolBar = makeToolBar(this, "AdvToolBar");
    AdvToolBar->setIconSize(QSize(24, 24));
    // With this policy a right click emits customContextMenuRequested. Under the default policy
    // QMainWindow would answer with its own menu for showing and hiding toolbars.
    AdvToolBar->setContextMenuPolicy(Qt::CustomContextMenu);
    addToolBar(Qt::TopToolBarArea, AdvToolBar);

    tbNew = addToolButton(AdvToolBar, "tbNew", QStringLiteral("New Catalog"), QStyle::SP_FileIcon,
                          QStringLiteral("Create new catalog"));
    tbOpen = addToolButton(AdvToolBar, "tbOpen", QStringLiteral("Open Catalog"), QStyle::SP_DialogOpenButton,
                           QStringLiteral("Load catalog from file"));
    tbSave = addToolButton(AdvToolBar, "tbSave", QStringLiteral("Save Catalog"), QStyle::SP_DialogSaveButton,
                           QStringLiteral("Save catalog"));
    AdvToolBar->addSeparator();
    tbAddFiles = addToolButton(AdvToolBar, "tbAddFiles", QStringLiteral("Add Files"), QStyle::SP_FileDialogNewFolder,
                               QStringLiteral("Add files to the catalog"));
    // Replaces the icon passed at creation, so the button ends up with the same standard file icon
    // that tbNew asks for.
    tbAddFiles->setIcon(QApplication::style()->standardIcon(QStyle::SP_FileIcon));
    tbAddFolder = addToolButton(AdvToolBar, "tbAddFolder", QStringLiteral("Add Folder"), QStyle::SP_DirIcon,
                                QStringLiteral("Add folder to the catalog"));
    AdvToolBar->addSeparator();
    tbGroups = addToolButton(AdvToolBar, "tbGroups", QStringLiteral("Groups"), QStyle::SP_FileDialogListView,
                             QStringLiteral("Groups"));
    // The button starts unchecked, which agrees with buildGroupsPanel leaving Panel hidden. If
    // either starting state changes, change the other with it.
    tbGroups->setCheckable(true);
    tbRefresh = addToolButton(AdvToolBar, "tbRefresh", QStringLiteral("Update Catalog"), QStyle::SP_BrowserReload,
                              QStringLiteral("Update catalog"));
    tbFind = addToolButton(AdvToolBar, "tbFind", QStringLiteral("Find"), QStyle::SP_FileDialogContentsView,
                           QStringLiteral("Search in catalog"));
    tbOptions = addToolButton(AdvToolBar, "tbOptions", QStringLiteral("Options"), QStyle::SP_FileDialogDetailedView,
                              QStringLiteral("Options"));
    AdvToolBar->addSeparator();
    tbTagEdit = addToolButton(AdvToolBar, "tbTagEdit", QStringLiteral("Tag Editor"), QStyle::SP_FileDialogInfoView,
                              QStringLiteral("Edit tags"));
    tbWinamp = addToolButton(AdvToolBar, "tbWinamp", QStringLiteral("Winamp"), QStyle::SP_MediaVolume,
                             QStringLiteral("Winamp management"));
    tbWinamp->setMenu(AdvPopupWA);
    // MenuButtonPopup splits the button: the arrow opens the menu, while the main part still emits
    // clicked. The button does not take ownership of the menu, so the menu must outlive it or be
    // detached. The two player buttons below work the same way.
    tbWinamp->setPopupMode(QToolButton::MenuButtonPopup);
    tbAIMP = addToolButton(AdvToolBar, "tbAIMP", QStringLiteral("AIMP Controls"), QStyle::SP_MediaPlay,
                           QStringLiteral("AIMP Controls"));
    tbAIMP->setMenu(AdvPopupAIMP);
    tbAIMP->setPopupMode(QToolButton::MenuButtonPopup);
    tbWMP = addToolButton(AdvToolBar, "tbWMP", QStringLiteral("Media Player"), QStyle::SP_DesktopIcon,
                          QStringLiteral("Windows Media Plager management"));
    tbWMP->setMenu(AdvPopupWMP);
    tbWMP->setPopupMode(QToolButton::MenuButtonPopup);

    // Has to stay last, because it dereferences all the buttons created above. Mode 1 is the
    // starting state, with captions on part of the buttons.
    applyToolbarCaptions(1);
}

// Which toolbar buttons show their caption in each mode (0 all, 1 some, 2 none).
void TfrmMain::applyToolbarCaptions(int mode)
{
    // The selective flag marks a button that keeps its caption in mode 1; modes 0 and 2 ignore it.
    struct Entry {
        QToolButton *button;
        bool selective;
    };
    // The table copies the member pointers on each call, so it sees the current buttons. A button
    // added to AdvToolBar needs a row here too, or it keeps its creation style in all modes. The
    // style is set per button because QToolBar does not pass its own button style on to widgets
    // inserted with addWidget.
    const Entry entries[] = {{tbNew, true},       {tbOpen, false},   {tbSave, false},    {tbAddFiles, true},
                             {tbAddFolder, true}, {tbGroups, true},  {tbRefresh, false}, {tbFind, true},
                             {tbOptions, false},  {tbTagEdit, true}, {tbWinamp, true},   {tbAIMP, false},
                             {tbWMP, false}};
    for (const Entry &e : entries) {
        // In mode 1 tbNew (true) shows its caption and tbOpen (false) only its icon; mode 0 gives
        // both a caption and mode 2 gives neither. Callers must stay within 0 to 2: a 3 would
        // strip the captions here, yet tick the mode 1 action below.
        const bool caption = mode == 0 || (mode == 1 && e.selective);
        e.button->setToolButtonStyle(caption ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    }
    QAction *item = mode == 0 ? pToolBarShowText : mode == 2 ? pToolBarNoText : pToolBarSelTextRight;
    // Ticks the matching action so that the menu agrees with the buttons, also at startup when
    // nobody has clicked it. The other two are not cleared here, so a single tick depends on the
    // three forming an exclusive group. setChecked emits toggled but not triggered, so a slot on
    // triggered is not run again.
    item->setChecked(true);
}

// The three click handlers differ only in the mode number, which must match the action chosen in
// applyToolbarCaptions; otherwise clicking one item would tick another.
void TfrmMain::pToolBarShowTextClick()
{
    applyToolbarCaptions(0);
}

void TfrmMain::pToolBarSelTextRightClick()
{
    applyToolbarCaptions(1);
}

void TfrmMain::pToolBarNoTextClick()
{
    applyToolbarCaptions(2);
}

void TfrmMain::buildStatusBar()
{
    AdvStatusBar = new StatusBarPanels({190, 470, 200}, this);
    AdvStatusBar->setObjectName(QStringLiteral("AdvStatusBar"));
    // The window takes ownership and discards a status bar it already had, so a pointer obtained
    // earlier from statusBar() must not be used after this.
    setStatusBar(AdvStatusBar);
}

// Stacks two lists in a vertical splitter above a search row. The splitter has stretch 1 in the
// layout and the row has none, so extra height goes to the lists.
void TfrmMain::buildGroupsPanel()
{
    Panel = makePanel(this, "Panel");
    Panel->setMinimumWidth(150);
    auto *layout = new QVBoxLayout(Panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    SplitterGroups = new QSplitter(Qt::Vertical, Panel);
    SplitterGroups->setObjectName(QStringLiteral("SplitterGroups"));
    ListBoxGr = new QListWidget(SplitterGroups);
    ListBoxGr->setObjectName(QStringLiteral("ListBoxGr"));
    ListBox = new QListWidget(SplitterGroups);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    // Allows several rows to be picked with Ctrl and Shift. ListBoxGr keeps the QListWidget
    // default of one selected row.
    ListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A QSplitter already adopts widgets created as its children; these calls move them to the end
    // in turn and so fix the order. ListBoxGr becomes index 0 and ListBox index 1, which is what
    // the sizes and the stretch factor below refer to.
    SplitterGroups->addWidget(ListBoxGr);
    SplitterGroups->addWidget(ListBox);
    SplitterGroups->setSizes({175, 400});
    SplitterGroups->setStretchFactor(1, 1); // the group list keeps its height, the groups take the rest
    layout->addWidget(SplitterGroups, 1);

    PanelSearch = makePanel(Panel, "PanelSearch");
    auto *search = new QHBoxLayout(PanelSearch);
    search->setContentsMargins(2, 2, 2, 2);
    search->setSpacing(2);
    Edit = new QLineEdit(PanelSearch);
    Edit->setObjectName(QStringLiteral("Edit"));
    search->addWidget(Edit, 1);
    btnNext = MakeToolButton(PanelSearch, "btnNext", QString(), QStyle::SP_ArrowRight, QStringLiteral("Find Next"));
    search->addWidget(btnNext);
    layout->addWidget(PanelSearch);
    // An explicit hide persists when the window is shown, so the panel stays out of sight until it
    // is made visible itself.
    Panel->setVisible(false);
}

// Page indexes come from the order of the addTab calls. Inserting a page before an existing one
// shifts the later indexes, so code that selects pages by number would have to change as well.
void TfrmMain::buildPager()
{
    AdvOfficePager = new QTabWidget(this);
    AdvOfficePager->setObjectName(QStringLiteral("AdvOfficePager"));
    AdvOfficePager->setDocumentMode(true);

    // Page 0: the catalog grid.
    aopStringGrid = new QWidget(AdvOfficePager);
    aopStringGrid->setObjectName(QStringLiteral("aopStringGrid"));
    auto *gridPage = new QVBoxLayout(aopStringGrid);
    gridPage->setContentsMargins(0, 0, 0, 0);
    gridPage->setSpacing(0);
    AdvToolBarSG = makeToolBar(aopStringGrid, "AdvToolBarSG");
    AdvToolBarSG->setIconSize(QSize(16, 16));
    AdvToolBarSG->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    atbSGCopy = addToolButton(AdvToolBarSG, "atbSGCopy", QStringLiteral("Copy"), QStyle::SP_FileDialogDetailedView);
    atbSGRemove = addToolButton(AdvToolBarSG, "atbSGRemove", QStringLiteral("Remove Items"),
                                QStyle::SP_DialogCancelButton);
    atbSgDeleteFile = addToolButton(AdvToolBarSG, "atbSgDeleteFile", QStringLiteral("Delete File"),
                                    QStyle::SP_TrashIcon);
    atbSgCopyMoveFiles = addToolButton(AdvToolBarSG, "atbSgCopyMoveFiles", QStringLiteral("Copy / Move Files..."),
                                       QStyle::SP_DirLinkIcon);
    atbSgExplore = addToolButton(AdvToolBarSG, "atbSgExplore", QStringLiteral("Explore..."), QStyle::SP_DirOpenIcon);
    // Buttons inserted with addWidget do not follow the bar's button style, so each one needs it
    // set directly. The icon size needs no such loop, since a QToolButton takes it from its parent
    // toolbar.
    for (QToolButton *b : {atbSGCopy, atbSGRemove, atbSgDeleteFile, atbSgCopyMoveFiles, atbSgExplore})
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    gridPage->addWidget(AdvToolBarSG);
    sg = new StringGridView(aopStringGrid);
    sg->setObjectName(QStringLiteral("sg"));
    // A right click on the grid only emits customContextMenuRequested; a menu appears only if a
    // connected slot opens one.
    sg->setContextMenuPolicy(Qt::CustomContextMenu);
    gridPage->addWidget(sg, 1);
    AdvOfficePager->addTab(aopStringGrid, QStringLiteral("String Grid Browser"));

    // Page 1: the catalog explorer.
    aopExplorer = new QWidget(AdvOfficePager);
    aopExplorer->setObjectName(QStringLiteral("aopExplorer"));
    auto *explorerPage = new QVBoxLayout(aopExplorer);
    explorerPage->setContentsMargins(0, 0, 0, 0);
    explorerPage->setSpacing(0);
    AdvToolBarExplorer = makeToolBar(aopExplorer, "AdvToolBarExplorer");
    AdvToolBarExplorer->setIconSize(QSize(16, 16));
    atbExpBack = addToolButton(AdvToolBarExplorer, "atbExpBack", QStringLiteral("Back"), QStyle::SP_ArrowBack);
    atbExpForw = addToolButton(AdvToolBarExplorer, "atbExpForw", QStringLiteral("Forward"), QStyle::SP_ArrowForward);
    atbExpUp = addToolButton(AdvToolBarExplorer, "atbExpUp", QStringLiteral("Up"), QStyle::SP_FileDialogToParent);
    atbExpDelete = addToolButton(AdvToolBarExplorer, "atbExpDelete", QStringLiteral("Delete"), QStyle::SP_TrashIcon);
    atbExpRefresh = addToolButton(AdvToolBarExplorer, "atbExpRefresh", QStringLiteral("Refresh"),
                                  QStyle::SP_BrowserReload);
    atbExpView = addToolButton(AdvToolBarExplorer, "atbExpView", QStringLiteral("View"), QStyle::SP_FileDialogListView);
    for (QToolButton *b : {atbExpBack, atbExpForw, atbExpUp, atbExpDelete, atbExpRefresh, atbExpView})
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Nothing has been visited at this point, so there is nowhere to go back or forward to.
    // Disabled buttons emit no clicked signal, so navigation code has to enable them.
    atbExpBack->setEnabled(false);
    atbExpForw->setEnabled(false);
    explorerPage->addWidget(AdvToolBarExplorer);
    paExplorerAddress = makePanel(aopExplorer, "paExplorerAddress");
    auto *address = new QHBoxLayout(paExplorerAddress);
    address->setContentsMargins(2, 2, 2, 2);
    lblExplorerPath = new QLabel(QStringLiteral("  Address: "), paExplorerAddress);
    lblExplorerPath->setObjectName(QStringLiteral("lblExplorerPath"));
    address->addWidget(lblExplorerPath);
    cbAddress = new QComboBox(paExplorerAddress);
    cbAddress->setObjectName(QStringLiteral("cbAddress"));
    // Lets the user type an address as well as pick one. With QComboBox defaults, pressing Enter
    // on text not yet in the list appends it as a new item.
    cbAddress->setEditable(true);
    address->addWidget(cbAddress, 1);
    explorerPage->addWidget(paExplorerAddress);
    lvExplorer = new QListWidget(aopExplorer);
    lvExplorer->setObjectName(QStringLiteral("lvExplorer"));
    lvExplorer->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvExplorer->setContextMenuPolicy(Qt::CustomContextMenu);
    explorerPage->addWidget(lvExplorer, 1);
    AdvOfficePager->addTab(aopExplorer, QStringLiteral("Catalog Explorer"));
}

// Builds the player bar from a fixed left part, a stretching middle and a fixed right part, then
// the separate playlist editor with its toolbar, grid and status bar. The grid's columns are set
// up last, once sgPlaylist exists.
void TfrmMain::buildPlayer()
{
    QStyle *style = QApplication::style();

    // The player bar along the bottom.
    paPlayer = makePanel(this, "paPlayer");
    paPlayer->setFrameShape(QFrame::StyledPanel);
    paPlayer->setFixedHeight(48);
    paPlayer->setContextMenuPolicy(Qt::CustomContextMenu);
    // This only lets drag events reach the panel. A plain QFrame does nothing with them, so
    // accepting a drop takes extra handling such as an event filter.
    paPlayer->setAcceptDrops(true);
    auto *bar = new QHBoxLayout(paPlayer);
    bar->setContentsMargins(4, 2, 4, 2);
    bar->setSpacing(4);

    paPlayerPaLeft = makePanel(paPlayer, "paPlayerPaLeft");
    // Holds the five transport buttons: the left margin of 8 plus 5 times 36 is 188, which leaves
    // 18 pixels for the trailing stretch. Widen this when adding a button or enlarging them.
    paPlayerPaLeft->setFixedWidth(206);
    auto *transport = new QHBoxLayout(paPlayerPaLeft);
    transport->setContentsMargins(8, 0, 0, 0);
    transport->setSpacing(0);
    // The first field is the address of a TfrmMain member, so the loop below can store each new
    // button straight into it.
    struct Button {
        QToolButton **member;
        const char *name;
        const char *hint;
        QStyle::StandardPixmap icon;
    };
    // Row order is the order on screen, from left to right.
    const Button buttons[] = {{&lblPrev, "lblPrev", "Previous", QStyle::SP_MediaSkipBackward},
                              {&lblPlay, "lblPlay", "Play", QStyle::SP_MediaPlay},
                              {&lblPause, "lblPause", "Pause", QStyle::SP_MediaPause},
                              {&lblStop, "lblStop", "Stop", QStyle::SP_MediaStop},
                              {&lblNext, "lblNext", "Next", QStyle::SP_MediaSkipForward}};
    for (const Button &b : buttons) {
        *b.member = MakeToolButton(paPlayerPaLeft, b.name, QString(), b.icon, QString::fromLatin1(b.hint));
        (*b.member)->setIconSize(QSize(24, 24));
        (*b.member)->setFixedSize(36, 32);
        transport->addWidget(*b.member);
    }
    transport->addStretch();
    bar->addWidget(paPlayerPaLeft);

    paPlayerPosVol = makePanel(paPlayer, "paPlayerPosVol");
    auto *middle = new QVBoxLayout(paPlayerPosVol);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(2);
    // Created without a parent; addLayout further down hands it to the middle column. The widgets
    // in it already have paPlayerPosVol as their parent, the widget that column lays out.
    auto *titleRow = new QHBoxLayout;
    imgIntPlayer = new QLabel(paPlayerPosVol);
    imgIntPlayer->setObjectName(QStringLiteral("imgIntPlayer"));
    imgIntPlayer->setPixmap(style->standardIcon(QStyle::SP_MediaVolume).pixmap(16, 16));
    titleRow->addWidget(imgIntPlayer);
    imgWinamp = new QLabel(paPlayerPosVol);
    imgWinamp->setObjectName(QStringLiteral("imgWinamp"));
    imgWinamp->setPixmap(style->standardIcon(QStyle::SP_ComputerIcon).pixmap(16, 16));
    // A hidden widget takes no room in a layout, so the two icons can share one spot before the
    // title as long as only one of them is visible. imgIntPlayer is the one shown at the start.
    imgWinamp->setVisible(false);
    titleRow->addWidget(imgWinamp);
    lblTitle = new OneLineLabel(paPlayerPosVol);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setMinimumWidth(100);
    // Ignored makes the layout disregard the width of the text, so a long title cannot push the
    // bar wider. The minimum of 100 still holds, and the stretch of 1 gives the label the rest of
    // the row.
    lblTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titleRow->addWidget(lblTitle, 1);
    lblPos = new QLabel(QStringLiteral("00:00/00:00"), paPlayerPosVol);
    lblPos->setObjectName(QStringLiteral("lblPos"));
    lblPos->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The cursor and tooltip present the label as clickable, but QLabel has no clicked signal, so
    // mouse presses have to be caught separately, for example by an event filter.
    lblPos->setCursor(Qt::PointingHandCursor);
    lblPos->setToolTip(QStringLiteral("Toggle Elapsed/Remaining Time"));
    titleRow->addWidget(lblPos);
    middle->addLayout(titleRow);

    auto *sliders = new QHBoxLayout;
    sliders->setSpacing(2);
    panPosLeft = MakeToolButton(paPlayerPosVol, "panPosLeft", QString(), QStyle::SP_MediaSeekBackward,
                                QStringLiteral("Backward 5 seconds"));
    panPosLeft->setIconSize(QSize(10, 10));
    sliders->addWidget(panPosLeft);
    paPrBack = makePanel(paPlayerPosVol, "paPrBack");
    paPrBack->setFrameShape(QFrame::Panel);
    paPrBack->setFrameShadow(QFrame::Sunken);
    // Only the height is fixed; the stretch of 1 lets this bar take the width left over by the
    // buttons and the volume bar.
    paPrBack->setFixedHeight(8);
    sliders->addWidget(paPrBack, 1);
    panPosRight = MakeToolButton(paPlayerPosVol, "panPosRight", QString(), QStyle::SP_MediaSeekForward,
                                 QStringLiteral("Forward 5 seconds"));
    panPosRight->setIconSize(QSize(10, 10));
    sliders->addWidget(panPosRight);
    sliders->addSpacing(8);
    panVolLeft = MakeToolButton(paPlayerPosVol, "panVolLeft", QString(), QStyle::SP_ArrowDown,
                                QStringLiteral("Turn Volume Down"));
    panVolLeft->setIconSize(QSize(10, 10));
    sliders->addWidget(panVolLeft);
    paVolBack = makePanel(paPlayerPosVol, "paVolBack");
    paVolBack->setFrameShape(QFrame::Panel);
    paVolBack->setFrameShadow(QFrame::Sunken);
    paVolBack->setFixedSize(80, 8);
    paVolFront = makePanel(paVolBack, "paVolFront");
    // A plain QFrame does not paint its palette background unless this is on. The Highlight role
    // then fills it with the selection colour of the current palette.
    paVolFront->setAutoFillBackground(true);
    paVolFront->setBackgroundRole(QPalette::Highlight);
    // paVolBack has no layout, so this child is placed by hand. Inside the one pixel frame, 80 by
    // 8 leaves 78 by 6, hence the offset of 1 and the height of 6. A width of 60 fills about 77
    // percent, and 78 would fill the bar.
    paVolFront->setGeometry(1, 1, 60, 6);
    sliders->addWidget(paVolBack);
    panVolRight = MakeToolButton(paPlayerPosVol, "panVolRight", QString(), QStyle::SP_ArrowUp,
                                 QStringLiteral("Turn Volume Up"));
    panVolRight->setIconSize(QSize(10, 10));
    sliders->addWidget(panVolRight);
    middle->addLayout(sliders);
    // The middle is the only part with stretch. With 1000 pixels inside the frame, margins of 8,
    // two gaps of 4 and sides of 206 and 74 leave it 704.
    bar->addWidget(paPlayerPosVol, 1);

    paPlayerPaRight = makePanel(paPlayer, "paPlayerPaRight");
    paPlayerPaRight->setFixedWidth(74);
    auto *right = new QHBoxLayout(paPlayerPaRight);
    right->setContentsMargins(0, 0, 0, 0);
    imgHgPl = new QLabel(paPlayerPaRight);
    imgHgPl->setObjectName(QStringLiteral("imgHgPl"));
    // The label is a child of the panel but is not added to its layout, so it does not shift the
    // playlist button. Code that shows it must also set its position.
    imgHgPl->setVisible(false);
    lblPlaylist = MakeToolButton(paPlayerPaRight, "lblPlaylist", QString(), QStyle::SP_FileDialogDetailedView,
                                 QStringLiteral("Show/Hide Playlist Editor"));
    lblPlaylist->setIconSize(QSize(24, 24));
    lblPlaylist->setFixedSize(36, 32);
    // Equal stretches on both sides keep the button centred in the fixed 74 pixels.
    right->addStretch();
    right->addWidget(lblPlaylist);
    right->addStretch();
    bar->addWidget(paPlayerPaRight);

    // The playlist editor beside the pager.
    paFitPlayer = makePanel(this, "paFitPlayer");
    paFitPlayer->setMinimumWidth(200);
    paFitPlayer->setAcceptDrops(true);
    auto *editor = new QVBoxLayout(paFitPlayer);
    editor->setContentsMargins(0, 0, 0, 0);
    editor->setSpacing(0);
    paPlaylistTitle = makePanel(paFitPlayer, "paPlaylistTitle");
    auto *title = new QHBoxLayout(paPlaylistTitle);
    title->setContentsMargins(4, 2, 4, 2);
    lblPlaylistTitle = new QLabel(paPlaylistTitle);
    lblPlaylistTitle->setObjectName(QStringLiteral("lblPlaylistTitle"));
    title->addWidget(lblPlaylistTitle, 1);
    editor->addWidget(paPlaylistTitle);
    AdvToolBarPlaylist = makeToolBar(paFitPlayer, "AdvToolBarPlaylist");
    AdvToolBarPlaylist->setIconSize(QSize(16, 16));
    // These buttons have no text, so the hint matters: btnNew and btnAddFiles, for instance, use
    // the same icon.
    btnNew = addToolButton(AdvToolBarPlaylist, "btnNew", QString(), QStyle::SP_FileIcon,
                           QStringLiteral("New Playlist (Clear)"));
    btnOpen = addToolButton(AdvToolBarPlaylist, "btnOpen", QString(), QStyle::SP_DialogOpenButton,
                            QStringLiteral("Open Playlist"));
    btnSave = addToolButton(AdvToolBarPlaylist, "btnSave", QString(), QStyle::SP_DialogSaveButton,
                            QStringLiteral("Save Playlist"));
    btnPlaylistPrint = addToolButton(AdvToolBarPlaylist, "btnPlaylistPrint", QString(),
                                     QStyle::SP_FileDialogDetailedView, QStringLiteral("Print..."));
    AdvToolBarPlaylist->addSeparator();
    btnAddFiles = addToolButton(AdvToolBarPlaylist, "btnAddFiles", QString(), QStyle::SP_FileIcon,
                                QStringLiteral("Add Files"));
    btnAddFolder = addToolButton(AdvToolBarPlaylist, "btnAddFolder", QString(), QStyle::SP_DirIcon,
                                 QStringLiteral("Add Folder"));
    btnDelete = addToolButton(AdvToolBarPlaylist, "btnDelete", QString(), QStyle::SP_DialogCancelButton,
                              QStringLiteral("Remove Item(s)"));
    AdvToolBarPlaylist->addSeparator();
    btnShuffle = addToolButton(AdvToolBarPlaylist, "btnShuffle", QString(), QStyle::SP_BrowserReload,
                               QStringLiteral("Toggle Playlist Shuffling"));
    // A checkable button flips its own state on each click. Code that changes shuffling or
    // repeating in another way must call setChecked to keep the matching button in step.
    btnShuffle->setCheckable(true);
    btnRepeat = addToolButton(AdvToolBarPlaylist, "btnRepeat", QString(), QStyle::SP_MediaSeekForward,
                              QStringLiteral("Toggle Playlist Repeating"));
    btnRepeat->setCheckable(true);
    editor->addWidget(AdvToolBarPlaylist);
    sgPlaylist = new StringGridView(paFitPlayer);
    sgPlaylist->setObjectName(QStringLiteral("sgPlaylist"));
    sgPlaylist->setContextMenuPolicy(Qt::CustomContextMenu);
    editor->addWidget(sgPlaylist, 1);
    AdvStatusBarPlaylist = new StatusBarPanels({100}, paFitPlayer);
    AdvStatusBarPlaylist->setObjectName(QStringLiteral("AdvStatusBarPlaylist"));
    // QStatusBar shows a window resize grip by default, which would be out of place on a bar
    // inside a panel.
    AdvStatusBarPlaylist->setSizeGripEnabled(false);
    editor->addWidget(AdvStatusBarPlaylist);
    paFitPlayer->setVisible(false);

    // The playlist grid: number, "Artist - Title", length, path; the header plus one empty row.
    StringGrid *playlist = sgPlaylist->grid();
    playlist->setColCount(4);
    // Row 0 is the header, so a count of 2 does not prove that a track is present; row 1 may be
    // the blank one set up here.
    playlist->setRowCount(2);
    // setCell takes the column first and then the row, so these three calls fill the header from
    // left to right.
    playlist->setCell(0, 0, QStringLiteral("#"));
    playlist->setCell(1, 0, QStringLiteral("Artist - Title"));
    playlist->setCell(2, 0, QStringLiteral("Length"));
    playlist->setColWidth(0, 28);
    playlist->setColWidth(1, 150);
    playlist->setColWidth(2, 48);
    // Column 3 gets no header or width because it is not displayed, but it still counts among the
    // four columns, so its index must stay reserved.
    playlist->hideColumn(3);
}
