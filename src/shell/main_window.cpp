#include "shell/main_window.h"
#include "shell/drop_files.h"
#include "shell/edits_popup.h"
#include "shell/main_launchers.h"
#include "shell/main_window_language.h"
#include "shell/search_footer_commands.h"
#include "catalog/add_items_window.h"
#include "catalog/new_catalog_window.h"

#include "language/language_menu.h"
#include "nametools/tag_to_filename_window.h"
#include "platform/apptitle.h"
#include "platform/dialogs.h"
#include "platform/long_step.h"
#include "platform/quit_after_step.h"
#include "platform/quit_requests.h"
#include "platform/registry.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "player/audio_output.h"
#include "player/player_wiring.h"
#include "settings/language_menu_choice.h"
#include "settings/options_window.h"
#include "shell/about_window.h"
#include "shell/app_icon.h"
#include "document/catalog_commands.h"
#include "document/catalog_data_folder.h"
#include "document/catalog_document.h"
#include "document/cells_change_lock.h"
#include "platform/out_of_memory.h"
#include "shell/catalog_grid_wiring.h"
#include "document/catalog_hooks.h"
#include "document/catalog_part_of_file.h"
#include "document/catalog_state.h"
#include "shell/catalog_view_hooks.h"
#include "shell/import_export_menus.h"
#include "player/playlist_current_row.h"
#include "document/recent_catalogs.h"
#include "settings/settings_ini.h"
#include "settings/settings_store_notice.h"
#include "shell/splash_window.h"
#include "shell/startup_catalog.h"
#include "shell/startup_settings.h"
#include "platform/status_bar_panels.h"
#include "shell/circular_progress.h"
#include "shell/tray_policy.h"
#include "views/catalog_views_wiring.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QSplitterHandle>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <utility>

TfrmMain *frmMain = nullptr;

bool (*TfrmMain::trayAvailable)() = &QSystemTrayIcon::isSystemTrayAvailable;

TfrmMain::TfrmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QString::fromLatin1(AppTitle));
    setWindowIcon(AppIcon());
    resize(1180, 760);

    buildMenus();
    buildPopups();
    buildToolbar();
    buildStatusBar();
    buildGroupsPanel();
    buildPager();
    buildPlayer();
    buildTray();

    // Groups panel | pager | playlist editor, with the player bar under them.
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("paMain"));
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *split = new QSplitter(Qt::Horizontal, central);
    split->setObjectName(QStringLiteral("splitMain"));
    split->setChildrenCollapsible(false);
    split->addWidget(Panel);
    split->addWidget(AdvOfficePager);
    split->addWidget(paFitPlayer);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setStretchFactor(2, 0);
    split->setSizes({195, 740, 248});
    split->handle(1)->setObjectName(QStringLiteral("Splitter2"));
    split->handle(2)->setObjectName(QStringLiteral("SplitterPlayer"));
    column->addWidget(split, 1);
    column->addWidget(paPlayer);
    setCentralWidget(central);

    // The catalog: sg with its 25 columns and the hidden full copy.
    sgtmp = new StringGrid(this);
    sgtmp->setObjectName(QStringLiteral("sgtmp"));
    CatalogDocument::InitCatalogGrid(*sg->grid());
    catalog = new CatalogDocument(*sg->grid(), *sgtmp, this);
    CatalogDocument::setCurrent(catalog);
    catalog->backupGrid();

    TimerAfterShowProcess = new QTimer(this);
    TimerAfterShowProcess->setObjectName(QStringLiteral("TimerAfterShowProcess"));
    TimerAfterShowProcess->setInterval(100);
    TimerWinamp = new QTimer(this);
    TimerWinamp->setObjectName(QStringLiteral("TimerWinamp"));
    TimerWinamp->setInterval(1000);
    TimerPlayer = new QTimer(this);
    TimerPlayer->setObjectName(QStringLiteral("TimerPlayer"));
    TimerPlayer->setInterval(2000);
    TimerPlayer->setSingleShot(true);
    TimerExplorerSel = new QTimer(this);
    TimerExplorerSel->setObjectName(QStringLiteral("TimerExplorerSel"));
    TimerExplorerSel->setInterval(100);
    TimerExplorerSel->setSingleShot(true);

    TrayIcon = new QSystemTrayIcon(AppIcon(), this);
    TrayIcon->setObjectName(QStringLiteral("TrayIcon"));
    TrayIcon->setToolTip(QString::fromLatin1(AppTitle));
    TrayIcon->setContextMenu(AdvPopupMenuTray);
    LongStep::setWatcher([this](bool underWay) {
        // Back after the events in hand: steps that follow one another keep the commands greyed.
        if (underWay)
            letTrayCommandsWait(true);
        else if (!std::exchange(m_trayCommandsBackDue, true))
            QTimer::singleShot(0, this, [this] {
                m_trayCommandsBackDue = false;
                letTrayCommandsWait(LongStep::anyLives());
            });
    });

    connectCommands();
    // The window's close and File > Exit reach closeEvent during long work too.
    RouteQuitRequests(this, mExit);
    WireCatalogGrid(this);
    RegisterMainWindowLanguage(this);
    FormCreate();
}

TfrmMain::~TfrmMain()
{
    LongStep::setWatcher({});
    // The hooks point at this window.
    CatalogHooks &hooks = catalogHooks();
    hooks.dialogParent = nullptr;
    hooks.options = nullptr;
    hooks.statusText = nullptr;
    hooks.untickedColumns = nullptr;
    hooks.itemCountChanged = nullptr;
    hooks.selection = nullptr;
    hooks.setSelection = nullptr;
    SetRecentMenuHook(nullptr);
    if (frmMain == this)
        frmMain = nullptr;
}

// What the catalog document asks of the main window.
static void installCatalogHooks(TfrmMain *w)
{
    CatalogHooks &hooks = catalogHooks();
    hooks.dialogParent = [w] { return static_cast<QWidget *>(w); };
    hooks.options = [w] {
        CatalogOptions o;
        o.autoSave = w->mAutosave->isChecked();
        return o;
    };
    hooks.statusText = [w](int panel, const QString &text) { w->SetStatusText(panel, text); };
    hooks.selection = [w] { return w->sg->selectionRect(); };
    hooks.setSelection = [w](const QRect &area) { w->sg->selectRect(area); };
    hooks.itemCountChanged = [w](int count) {
        const auto parts = w->itemCountParts;
        for (const auto &part : parts)
            part(count);
    };
    WireCatalogViewHooks(w);
    WireCatalogViews(w);
}

void TfrmMain::FormCreate()
{
    // The language menu, with the language chosen at the last run.
    BuildLanguageMenu(
        mLanguage,
        StartupSettingString(QStringLiteral("General"), QStringLiteral("Language"), QStringLiteral("English")),
        ChooseLanguageFromMenu);

    // The recent catalogs, when they are kept.
    SetRecentMenuHook([this](const QVector<RecentMenuItem> &items) { fillRecentMenu(items); });
    bool hasRecent = false;
    if (StartupSettingBool(QStringLiteral("General"), QStringLiteral("SaveRecent"), true)) {
        QStringList paths;
        try {
            if (SettingsIni)
                paths = SettingsIni->ReadSectionValueNames(QStringLiteral("Recent"));
        } catch (const std::exception &) {
        }
        hasRecent = LoadRecentList(paths, CatalogFileName.isEmpty() ? QStringLiteral("0") : CatalogFileName);
    }
    showRecentMenu(hasRecent);

    // The built-in player's audio output and the player itself.
    StartAudioOutput();
    WireBuiltInPlayer(this);

    std::srand(unsigned(std::time(nullptr)));
    CatalogSaved = true;
    InstallDropTarget(this);
    installCatalogHooks(this);

    // The playlist: hidden cells are kept in its file, row 1 selected.
    sgPlaylist->grid()->setSaveHiddenCells(true);
    sgPlaylist->setCurrentGridCell(0, 1);

    // The last playlist opened or saved names the playlist dialogs and the editor's title.
    playlistFileName = StartupSettingString(QStringLiteral("Player"), QStringLiteral("LastPlaylist"), QString());
    lblPlaylistTitle->setText(QFileInfo(playlistFileName).fileName());

    // The data folder exists from now on.
    DataFolder();

    // A store without the New Catalog section has never been closed by the program: the first run.
    try {
        m_firstRun = SettingsIni && !SettingsIni->KeyExists(QStringLiteral("NewCatalog"));
    } catch (const std::exception &) {
        m_firstRun = false;
    }
}

void TfrmMain::fillRecentMenu(const QVector<RecentMenuItem> &items)
{
    mRecent->clear();
    for (const RecentMenuItem &item : items) {
        QAction *a = mRecent->addAction(item.caption);
        a->setToolTip(item.path);
        a->setEnabled(item.enabled);
        if (item.isDefault) {
            QFont bold = a->font();
            bold.setBold(true);
            a->setFont(bold);
        }
        const QString path = item.path;
        connect(a, &QAction::triggered, this, [path] { OpenRecentCatalog(path); });
    }
    showRecentMenu(!items.isEmpty());
}

// The Open Recent menu and the Open button's drop-down arrow show while the list has entries.
void TfrmMain::showRecentMenu(bool show)
{
    mRecent->menuAction()->setVisible(show);
    tbOpen->setMenu(show ? mRecent : nullptr);
    tbOpen->setPopupMode(QToolButton::MenuButtonPopup);
}

void TfrmMain::connectCommands()
{
    // Catalog document.
    connect(mOpen, &QAction::triggered, this, [] { CatalogOpen(); });
    connect(tbOpen, &QToolButton::clicked, this, [] { CatalogOpen(); });
    connect(mSave, &QAction::triggered, this, [] { CatalogSave(); });
    connect(tbSave, &QToolButton::clicked, this, [] { CatalogSave(); });
    connect(mSaveAs, &QAction::triggered, this, [] { CatalogSaveAs(); });
    WireImportExportMenus(this);

    // Building the catalog.
    connect(tbNew, &QToolButton::clicked, mCreate, &QAction::trigger);
    connect(mAddFiles, &QAction::triggered, this, [] { ShowAddItemsWindow(0, QStringLiteral("0")); });
    connect(tbAddFiles, &QToolButton::clicked, mAddFiles, &QAction::trigger);
    connect(mAddFolder, &QAction::triggered, this, [] { ShowAddItemsWindow(1, QStringLiteral("0")); });
    connect(tbAddFolder, &QToolButton::clicked, mAddFolder, &QAction::trigger);
    connect(mExit, &QAction::triggered, this, &QWidget::close);
    connect(pTrayClose, &QAction::triggered, this, &QWidget::close);

    // Windows that open as they are.
    connect(tbOptions, &QToolButton::clicked, mOptions, &QAction::trigger);
    auto about = [] {
        if (frmAbout)
            frmAbout->exec();
    };
    connect(mAbout, &QAction::triggered, this, about);
    connect(mTagFName, &QAction::triggered, this, [] { ShowTagToFileNameWindow(); });
    if (auto *p = findChild<QAction *>(QStringLiteral("pTagFName")))
        connect(p, &QAction::triggered, mTagFName, &QAction::trigger);
    connect(pTrayAbout, &QAction::triggered, this, about);

    // View menu.
    connect(mToolbar, &QAction::toggled, AdvToolBar, &QWidget::setVisible);
    connect(mStatusBar, &QAction::toggled, AdvStatusBar, &QWidget::setVisible);
    connect(mGroups, &QAction::toggled, this, [this](bool on) {
        Panel->setVisible(on);
        tbGroups->setChecked(on);
    });
    connect(tbGroups, &QToolButton::clicked, mGroups, &QAction::setChecked);
    connect(mPlayer, &QAction::toggled, paPlayer, &QWidget::setVisible);
    connect(mPlaylistEditor, &QAction::triggered, this, &TfrmMain::lblPlaylistClick);
    connect(lblPlaylist, &QToolButton::clicked, this, &TfrmMain::lblPlaylistClick);
    connect(mGridBrowser, &QAction::triggered, this, [this] { AdvOfficePager->setCurrentIndex(0); });
    connect(mCatExplorer, &QAction::triggered, this, [this] { AdvOfficePager->setCurrentIndex(1); });
    connect(mView, &QMenu::aboutToShow, this, [this] {
        // Ctrl+Tab always reaches the page that is not shown.
        const bool gridPage = AdvOfficePager->currentIndex() == 0;
        mGridBrowser->setEnabled(!gridPage);
        mGridBrowser->setShortcut(gridPage ? QKeySequence() : QKeySequence(Qt::CTRL | Qt::Key_Tab));
        mCatExplorer->setEnabled(gridPage);
        mCatExplorer->setShortcut(gridPage ? QKeySequence(Qt::CTRL | Qt::Key_Tab) : QKeySequence());
    });

    // Toolbar caption modes.
    connect(AdvToolBar, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { AdvPopupMenuToolbar->popup(AdvToolBar->mapToGlobal(pos)); });
    connect(pToolBarShowText, &QAction::triggered, this, &TfrmMain::pToolBarShowTextClick);
    connect(pToolBarSelTextRight, &QAction::triggered, this, &TfrmMain::pToolBarSelTextRightClick);
    connect(pToolBarNoText, &QAction::triggered, this, &TfrmMain::pToolBarNoTextClick);

    // Popup menus of the grid, the explorer and the player bar.
    connect(sg, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { sgPopupMenu->popup(sg->mapToGlobal(pos)); });
    connect(lvExplorer, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { AdvPopupMenuExplorer->popup(lvExplorer->mapToGlobal(pos)); });
    connect(paPlayer, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { AdvPMPlayer->popup(paPlayer->mapToGlobal(pos)); });
    connect(sgPlaylist, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { AdvPopupMenuPlaylist->popup(sgPlaylist->mapToGlobal(pos)); });

    // Tray.
    connect(pTrayShow, &QAction::triggered, this, &TfrmMain::TrayIconDblClick);
    connect(TrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger)
            TrayIconDblClick();
    });

    connect(TimerAfterShowProcess, &QTimer::timeout, this, &TfrmMain::TimerAfterShowProcessTimer);

    // Launchers of the other windows, the shared edit menu and the search footer.
    WireMainLaunchers(this);
    WireEditsPopup(AdvPMEdits);
    WireSearchFooterMenu(this);
}

void TfrmMain::SetStatusText(int panel, const QString &text)
{
    AdvStatusBar->setPanelText(panel, text);
}

bool TfrmMain::LoadStartupCatalog(const StartupCatalogChoice &choice)
{
    try {
        CatalogFileShortfall shortfall;
        bool read = false;
        {
            // Reading fills cells: no row counts as edited by it.
            const CellsChangeLock lock;
            read = ReadStartupCatalog(choice, *sg->grid(), &shortfall);
        }
        if (!read) {
            // Other failures pass without a word; a catalog file cut short is worth one.
            if (shortfall.cut)
                Dialogs::messageBox(CatalogShortfallMessage(choice.readPath, shortfall), Dialogs::Icon::Error,
                                    Dialogs::Ok, Dialogs::NoButton, this);
            return false;
        }
        CatalogFileName = choice.catalogName;
        SetStatusText(StatusPanelName, choice.catalogName);
        if (shortfall.cut)
            CheckCutCatalogVersion(*catalog, choice.catalogName, shortfall);
        else
            catalog->checkVersion(choice.catalogName);
        return true;
    } catch (const std::exception &) {
        if (IsOutOfMemory(std::current_exception())) {
            // Not memory enough for the catalog, its reading or its full copy: the rows read are freed
            // and the start goes on with the empty catalog, unnamed, told as File > Open tells it.
            catalog->emptyForWantOfMemory();
            SetStatusText(StatusPanelName, QString());
            TellOutOfMemory(MemoryTask::OpenAtStart, choice.catalogName, this);
            return false;
        }
        CatalogDocument::InitCatalogGrid(*sg->grid());
        CatalogFileName.clear();
        SetStatusText(StatusPanelName, QString());
        return false;
    }
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // A show by the program (the first show and the return from the tray); the window manager's
    // own restore of a minimised window is no new show.
    if (!event->spontaneous())
        FormShow();
}

void TfrmMain::FormShow()
{
    if (m_firstShowPending) {
        m_firstShowPending = false;
        ++m_firstShowRuns;
        catalog->updateItemCount();
        CatalogSaved = !CatalogHoldsPartOfFile();
        const int mode = StartupSettingInt(QStringLiteral("ToolBar"), QStringLiteral("ButtonsText"), 1);
        if (mode == 2)
            pToolBarNoTextClick();
        else if (mode == 0)
            pToolBarShowTextClick();
    }
    if (frmSplashScr)
        frmSplashScr->AdvCircularProgress->setInterval(600000);
    TimerAfterShowProcess->start();
}

bool TfrmMain::optionChecked(const char *name) const
{
    if (!frmOptions)
        return false;
    auto *box = frmOptions->findChild<QCheckBox *>(QString::fromLatin1(name));
    return box && box->isChecked();
}

void TfrmMain::TimerAfterShowProcessTimer()
{
    TimerAfterShowProcess->stop();
    ++m_afterShowRuns;

    if (AdvOfficePager->currentIndex() == 0) {
        ShowSearchFooter(sg, mSearchFooter->isChecked());
        sg->setFocus();
    }

    // The playlist's current row.
    const int row = RestorePlaylistCurrentRow(*sgPlaylist->grid());
    if (row > 0)
        sgPlaylist->setCurrentGridCell(0, row);

    const bool first = m_firstAfterShowPending;
    m_firstAfterShowPending = false;

    // A settings file the start could not read completely is told once the window is up.
    if (first)
        TellDamagedSettingsStore(RegistryStore::instance(), this);

    // Bring back the playlist editor that was open at the last close (once: a return from the tray
    // keeps the editor as the user left it).
    if (first && mPlaylistEditor->isChecked() && paFitPlayer->isHidden())
        lblPlaylistClick();

    if (pIntToWinamp->isChecked()) {
        TimerWinamp->start();
        imgIntPlayer->setVisible(false);
        imgWinamp->setVisible(true);
    }

    // The silent update check runs once per run.
    if (first && optionChecked("cbAutoCheckUpdates"))
        Q_EMIT automaticUpdateCheckRequested();

    // On the first run, or when the start-up option asks for it, the user starts with a new catalog.
    if (first
        && NewCatalogAtStartup(
            StartupSettingInt(QStringLiteral("General"), QStringLiteral("OnStartup"), StartupOpenLastCatalog),
            m_firstRun)) {
        startedWithNewCatalog = true;
        QTimer::singleShot(0, mCreate, &QAction::trigger);
    }
}

void TfrmMain::lblPlaylistClick()
{
    const bool show = paFitPlayer->isHidden();
    paFitPlayer->setVisible(show);
    mPlaylistEditor->setChecked(show);
    imgHgPl->setVisible(show);
}

void TfrmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !(windowState() & Qt::WindowMinimized))
        return;
    const auto *change = static_cast<QWindowStateChangeEvent *>(event);
    if (change->oldState() & Qt::WindowMinimized)
        return;
    if (MinimiseActionFor(optionChecked("cbSysTray"), trayAvailable()) == MinimiseAction::ToTray)
        minimiseToTray(change->oldState());
}

void TfrmMain::minimiseToTray(Qt::WindowStates previous)
{
    TrayRestoreState = previous & (Qt::WindowMaximized | Qt::WindowFullScreen);
    TrayIcon->setVisible(true);
    // Hiding from inside the state change confuses some window managers: hide right after it.
    QTimer::singleShot(0, this, [this] {
        if (windowState() & Qt::WindowMinimized)
            hide();
    });
}

void TfrmMain::TrayIconDblClick()
{
    TrayIcon->setVisible(false);
    setWindowState(TrayRestoreState);
    show();
    raise();
    activateWindow();
}

void TfrmMain::letTrayCommandsWait(bool wait)
{
    // The tray menu's commands come without an input event, so that the hold of the user's input
    // does not keep them out: they wait as every other command does while a long step is under
    // way. Show brings the window (its input still held) and Exit waits for the step (closeEvent).
    const std::function<void(QMenu *)> each = [&](QMenu *menu) {
        for (QAction *a : menu->actions()) {
            if (a == pTrayShow || a == pTrayClose || a->isSeparator())
                continue;
            a->setEnabled(!wait);
            if (a->menu())
                each(a->menu());
        }
    };
    each(AdvPopupMenuTray);
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // A quit that comes in the middle of a long step (the tray's Exit, File > Exit, the window
    // manager's close, a close the program makes itself) never runs inside it: the step stops where
    // it can without losing anything, and the quit comes once it is over, or the user is asked while
    // the step goes on (QuitAfterStep).
    if (LongStep::underWay()) {
        event->ignore();
        QuitAfterStep::request(
            [window = QPointer<TfrmMain>(this)] {
                if (window)
                    window->close();
            },
            this);
        return;
    }
    if (!QuerySaveCatalog()) {
        event->ignore();
        return;
    }
    hide();
    TrayIcon->setVisible(false);
    Q_EMIT closing();
    event->accept();
    // The program ends with the main window, whatever tool window is still open.
    QCoreApplication::quit();
}
