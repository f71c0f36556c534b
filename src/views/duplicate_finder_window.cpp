/*
 * Finds catalog rows that agree in the ticked criteria, lists them and runs commands on the ticked
 * results: show, copy, play, remove from the catalog or move to the trash. The window gathers the
 * input and reports the outcome, while DuplicateList does the searching, ticking and removing on
 * the grid of the view. Search, removal and trashing share one pattern: a busy scope holds the
 * catalog, m_working bars a second command, and WindowWork lets events through and offers Cancel.
 * The catalog is fetched through catalogAccess at the start of each of these commands.
 */
#include "views/duplicate_finder_window.h"

#include "catalog/cancelled_files.h"
#include "catalog/job_runner.h"
#include "catalog/process_param.h"
#include "catalog/progress_window.h"
#include "document/catalog_busy_scope.h"
#include "language/catalog_tool_texts.h"
#include "language/lang_format.h"
#include "language/language_blocks.h"
#include "language/language_ini.h"
#include "platform/dialogs.h"
#include "platform/platform_shell.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "settings/color_swatch.h"
#include "settings/options_window.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "shell/catalog_grid_commands.h"
#include "shell/search_footer_commands.h"
#include "shell/catalog_grid_wiring.h"
#include "shell/clipboard_copy.h"
#include "document/catalog_state.h"
#include "shell/main_window.h"
#include "platform/menu_builder.h"
#include "views/explorer_page.h"
#include "views/widget_name.h"
#include "platform/out_of_memory.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeDatabase>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

TfrmDupFinder *frmDupFinder = nullptr;

namespace {

// Starting widths of the shown list columns, in column order. The constructor reads one for each
// column below DupCol::Shown, so that value must not exceed the number of entries here.
const int DesignWidths[] = {58, 110, 75, 90, 72, 36, 42, 44, 49, 65, 59, 55};

// One criterion's check box: its object name, its caption before a language is applied, and
// whether it starts ticked.
struct Criterion {
    const char *box;
    int captionKey;
    const char *caption;
    bool defaultOn;
};
// The order is shared by position with the boxes array in the constructor, criteriaBoxes() and
// DuplicateCriteriaColumns(). Moving an entry in just one of them would make a box search in
// another box's column.
const Criterion Criteria[] = {
    {"cbArtist", 1, "Artist", false},      {"cbTitle", 2, "Title", false},        {"cbAlbum", 3, "Album", false},
    {"cbYear", 4, "Year", false},          {"cbGenre", 6, "Genre", false},        {"cbBitrate", 16, "Bitrate", false},
    {"cbFreq", 17, "Frequency", false},    {"cbDuration", 18, "Duration", false}, {"cbFileName", 19, "File Name", true},
    {"cbFileSize", 21, "File Size", true},
};

// The icons of the list: one per file type, looked up by extension and kept.
class FileTypeIcons {
public:
    explicit FileTypeIcons(StringGridView *view) : m_view(view) {}
    // The key is the lower-case suffix, so "A.MP3" and "b.mp3" get the same index and the MIME
    // lookup runs once per extension. Names without a suffix share one entry as well.
    int indexOf(const QString &fileName)
    {
        const QString ext = QFileInfo(fileName).suffix().toLower();
        const auto it = m_index.constFind(ext);
        if (it != m_index.constEnd())
            return *it;
        // MatchExtension goes by the name alone, so the file is not opened and need not exist.
        const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
        // Three steps down: the theme's icon for the exact type, its generic icon, then the
        // style's plain file icon, so that a theme lacking both still gives a picture.
        QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
        if (icon.isNull())
            icon = m_view->style()->standardIcon(QStyle::SP_FileIcon);
        m_pixmaps.append(icon.pixmap(16, 16));
        const int index = int(m_pixmaps.size()) - 1;
        m_index.insert(ext, index);
        // The model gets the whole list again after each addition. Pixmaps are only appended, so
        // indexes handed out earlier keep their meaning.
        m_view->gridModel()->setImageList(m_pixmaps);
        return index;
    }

private:
    StringGridView *m_view;
    QHash<QString, int> m_index;
    QVector<QPixmap> m_pixmaps;
};

// Long work of the window on the program's thread: the events let through when the clock says so
// and, once the work has run a gap, the progress window with the caption, its bar and Cancel.
class WindowWork {
public:
    WindowWork(const QString &caption, const PumpClock::Source &clock) : m_caption(caption)
    {
        m_clock.setSource(clock);
        m_clock.pumped(); // the first pump a gap after the start: short work shows no window
    }
    // Closes the progress window on early returns and exceptions too. After an explicit end() this
    // is a second call, so end() has to stand being repeated. The wrapper keeps an exception from
    // leaving the destructor.
    ~WindowWork()
    {
        EndWithoutThrowing([this] { end(); });
    }
    WindowWork(const WindowWork &) = delete;
    WindowWork &operator=(const WindowWork &) = delete;

    // After a piece of the work, with the share done: false once the user pressed Cancel.
    bool between(double done)
    {
        // Between two pumps this costs just a look at the clock, and an earlier Cancel keeps
        // answering false without letting events through again.
        if (m_cancelled || !m_clock.pumpDue())
            return !m_cancelled;
        show();
        // The share runs from 0 to 1 and the bar in whole percent, cut off rather than rounded:
        // 0.379 shows as 37.
        if (TfrmProgress *window = m_progress.window())
            window->setBarPosition(int(done * 100));
        InputHold::letEventsThrough();
        // Read again after the events, since a click on Cancel is handled inside
        // letEventsThrough() and sets the flag there.
        return !m_cancelled;
    }
    // From here on the work cannot be stopped: Cancel is disabled, and when what is left is long
    // the window shows at once.
    void committing(bool longRest)
    {
        // Cleared before show(), which hands the value to a window it opens. A window that is
        // already open is switched by the lines below, and one that between() opens later also
        // starts with Cancel disabled.
        m_stoppable = false;
        if (longRest)
            show();
        if (TfrmProgress *window = m_progress.window())
            window->setCancelEnabled(false);
    }
    // The window closes (before a message of the work's end).
    void end()
    {
        m_progress.end();
        // Cleared with the window, so that a Cancel given to this work does not outlast it.
        ProgressCancelled = false;
    }
    // Packs between() and committing() for the list's removal methods. Both functions capture this
    // object, so it must outlive the returned steps. longRest is asked at the moment of
    // committing, not now; an empty one counts as a short rest.
    DupSteps steps(std::function<bool()> longRest)
    {
        return {[this](double done) { return between(done); },
                [this, longRest = std::move(longRest)] { committing(longRest && longRest()); }};
    }

private:
    void show()
    {
        if (m_shown)
            return;
        // Set before begin(), so the window is asked for once per work, even if begin() gives
        // none.
        m_shown = true;
        if (TfrmProgress *window = m_progress.begin(m_caption, QString(), [this] { m_cancelled = true; })) {
            window->setMarquee(false);
            window->setBarPosition(0);
            window->setCancelEnabled(m_stoppable);
        }
    }

    QString m_caption;
    PumpClock m_clock;
    OwnWorkProgress m_progress;
    bool m_shown = false, m_cancelled = false, m_stoppable = true;
};

} // namespace

// One hook shared by the program, returned by reference so that it can be installed from outside.
// While it is empty, the Copy / Move command stays disabled and its handler returns at once.
std::function<void(const QString &source)> &TfrmDupFinder::copyMoveHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

TfrmDupFinder::TfrmDupFinder(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDupFinder"));
    setWindowTitle(QStringLiteral("Search for Duplicates"));
    setMinimumSize(600, 280);

    auto *root = new QVBoxLayout(this);
    PanelMain = named(new QFrame(this), "PanelMain");
    root->addWidget(PanelMain);
    auto *top = new QHBoxLayout(PanelMain);
    top->setContentsMargins(0, 0, 0, 0);
    AdvGroupBox = named(new QGroupBox(QStringLiteral("Search in columns:"), PanelMain), "AdvGroupBox");
    top->addWidget(AdvGroupBox, 1);
    auto *boxLayout = new QGridLayout(AdvGroupBox);
    // Same order as Criteria: entry i there makes the box stored through boxes[i].
    QCheckBox **boxes[] = {&cbArtist,  &cbTitle, &cbAlbum,    &cbYear,     &cbGenre,
                           &cbBitrate, &cbFreq,  &cbDuration, &cbFileName, &cbFileSize};
    for (int i = 0; i < 10; ++i) {
        auto *box = new QCheckBox(QString::fromLatin1(Criteria[i].caption), AdvGroupBox);
        box->setObjectName(QString::fromLatin1(Criteria[i].box));
        box->setChecked(Criteria[i].defaultOn);
        *boxes[i] = box;
        // Five boxes to a row: index 7, the duration, lands in row 1, column 2. The case switch
        // then takes the whole of row 2.
        boxLayout->addWidget(box, i / 5, i % 5);
    }
    cbCaseSensitive = named(new QCheckBox(QStringLiteral("Search case sensitive"), AdvGroupBox), "cbCaseSensitive");
    cbCaseSensitive->setChecked(true);
    boxLayout->addWidget(cbCaseSensitive, 2, 0, 1, 5);
    auto *buttons = new QVBoxLayout;
    top->addLayout(buttons);
    btnSearch = named(new QPushButton(QStringLiteral("Find"), PanelMain), "btnSearch");
    btnShow = named(new QPushButton(QStringLiteral("Show"), PanelMain), "btnShow");
    btnClose = named(new QPushButton(QStringLiteral("Close"), PanelMain), "btnClose");
    for (QPushButton *b : {btnSearch, btnShow, btnClose}) {
        // Without this, QDialog would let Enter press one of these buttons; now the key reaches
        // keyPressEvent(), which starts the search.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);

    sg = named(new StringGridView(this), "sg");
    root->addWidget(sg, 1);
    // The list works directly on the view's own grid and keeps no second table, so what it writes
    // there is what the view shows.
    m_list = std::make_unique<DuplicateList>(*sg->grid());
    m_list->setupColumns();
    for (int c = 0; c < DupCol::Shown; ++c)
        sg->grid()->setColWidth(c, DesignWidths[c]);
    sg->verticalHeader()->setDefaultSectionSize(18);
    sg->verticalHeader()->hide();
    sg->setSelectionBehavior(QAbstractItemView::SelectItems);
    sg->setSelectionMode(QAbstractItemView::ContiguousSelection);
    sg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg->gridModel()->setCheckColumn(DupCol::Path, DupCol::Tick);
    // The callback owns the icon cache through the shared pointer, so the cache lives as long as
    // the list keeps the callback, and copies of the callback use the same cache.
    auto icons = std::make_shared<FileTypeIcons>(sg);
    m_list->setIconIndex([icons](const QString &name) { return icons->indexOf(name); });
    InstallRightClickSelect(sg);

    AdvStatusBar = named(new QStatusBar(this), "AdvStatusBar");
    AdvStatusBar->setSizeGripEnabled(true);
    StatusPanels[0] = new QLabel(AdvStatusBar);
    StatusPanels[0]->setObjectName(QStringLiteral("AdvStatusBarPanel0"));
    StatusPanels[0]->setFixedWidth(200);
    StatusPanels[1] = new QLabel(AdvStatusBar);
    StatusPanels[1]->setObjectName(QStringLiteral("AdvStatusBarPanel1"));
    StatusPanels[1]->setMinimumWidth(410);
    AdvStatusBar->addWidget(StatusPanels[0]);
    AdvStatusBar->addWidget(StatusPanels[1], 1);
    root->addWidget(AdvStatusBar);
    m_player.attach(this, root, AdvStatusBar);

    AdvPopupMenuSg = MakePopupMenu(this, "AdvPopupMenuSg");
    pSelectAll = AddMenuItem(AdvPopupMenuSg, "pSelectAll", QStringLiteral("Select all"));
    pSelectNone = AddMenuItem(AdvPopupMenuSg, "pSelectNone", QStringLiteral("Select none"));
    pInverseSelection = AddMenuItem(AdvPopupMenuSg, "pInverseSelection", QStringLiteral("Inverse selection"));
    AdvPopupMenuSg->addSeparator();
    pCopy = AddMenuItem(AdvPopupMenuSg, "pCopy", QStringLiteral("Copy text to clipboard"));
    pShowinCatalog = AddMenuItem(AdvPopupMenuSg, "pShowinCatalog", QStringLiteral("Show in Catalog"));
    AdvPopupMenuSg->addSeparator();
    pRemovefromCatalog = AddMenuItem(AdvPopupMenuSg, "pRemovefromCatalog", QStringLiteral("Remove from Catalog"),
                                     QKeySequence(Qt::CTRL | Qt::Key_Delete));
    pCopyMove = AddMenuItem(AdvPopupMenuSg, "pCopyMove", QStringLiteral("Copy / Move Files..."),
                            QKeySequence(Qt::CTRL | Qt::Key_M));
    pDeleteFile = AddMenuItem(AdvPopupMenuSg, "pDeleteFile", QStringLiteral("Delete File"),
                              QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    pExplore = AddMenuItem(AdvPopupMenuSg, "pExplore", QStringLiteral("Explore"), QKeySequence(Qt::CTRL | Qt::Key_E));
    AdvPopupMenuSg->addSeparator();
    pSearchFooter = AddCheckItem(AdvPopupMenuSg, "pSearchFooter", QStringLiteral("Search Footer"), false);
    pSearchFooter->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    AdvPopupMenuSg->addSeparator();
    players = AddPlayerSubmenus(AdvPopupMenuSg);
    // The shortcuts work in the whole window, also while the menu is closed.
    for (QAction *a : {pRemovefromCatalog, pCopyMove, pDeleteFile, pExplore, pSearchFooter}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }

    connect(btnSearch, &QPushButton::clicked, this, [this] { btnSearchClick(); });
    connect(btnShow, &QPushButton::clicked, this, [this] { btnShowClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { hide(); });
    connect(pSelectAll, &QAction::triggered, this, [this] { pSelectAllClick(); });
    connect(pSelectNone, &QAction::triggered, this, [this] { pSelectNoneClick(); });
    connect(pInverseSelection, &QAction::triggered, this, [this] { pInverseSelectionClick(); });
    connect(pCopy, &QAction::triggered, this, [this] { pCopyClick(); });
    connect(pShowinCatalog, &QAction::triggered, this, [this] { btnShowClick(); });
    connect(pRemovefromCatalog, &QAction::triggered, this, [this] { pRemovefromCatalogClick(); });
    connect(pCopyMove, &QAction::triggered, this, [this] { pCopyMoveClick(); });
    connect(pDeleteFile, &QAction::triggered, this, [this] { pDeleteFileClick(); });
    connect(pExplore, &QAction::triggered, this, [this] { pExploreClick(); });
    WireSearchFooterItem(pSearchFooter, sg);
    players.connectTo(this, [this](PlayerCommand command) { playerCommand(command); });
    InstallGridPopup(sg, AdvPopupMenuSg, [this] { AdvPopupMenuSgPopup(); });
    connect(sg->gridModel(), &StringGridModel::checkBoxToggled, this,
            [this](int row, bool checked) { sgCheckBoxClick(row, checked); });
    // Both signals are needed: the current cell can move without a change of selection, and the
    // selection can change while the current cell stays.
    connect(sg->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { sgSelectionChanged(); });
    connect(sg->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { sgSelectionChanged(); });
    connect(sg, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            btnShowClick();
    });

    // The default source of the catalog. It is a replaceable function, and the commands that use
    // it go on with an empty DupCatalog when none is set.
    catalogAccess = [this] { return programCatalog(); };
    ApplyLanguage();
    RegisterLanguageBlock(LanguageSlot::DuplicateFinder, this, QStringLiteral("Duplicate Finder"),
                          [this] { ApplyLanguage(); });
    // Sets the enabled states before the menu is first opened, because the shortcuts of these
    // actions work without it.
    AdvPopupMenuSgPopup();
}

TfrmDupFinder::~TfrmDupFinder()
{
    // The global pointer is cleared only if it names this window, so destroying another instance
    // leaves it alone.
    if (frmDupFinder == this)
        frmDupFinder = nullptr;
}

QList<QCheckBox *> TfrmDupFinder::criteriaBoxes() const
{
    return {cbArtist, cbTitle, cbAlbum, cbYear, cbGenre, cbBitrate, cbFreq, cbDuration, cbFileName, cbFileSize};
}

void TfrmDupFinder::ApplyLanguage()
{
    ApplyLanguageTableBlock(this, DuplicateFinderTexts());
}

void TfrmDupFinder::setStatus(int panel, const QString &text)
{
    StatusPanels[panel]->setText(text);
}

// Light grey serves until the options window and its three swatches exist; from then on the band
// follows their colours. It is read anew for each search, so a changed option shows from the next
// search on.
void TfrmDupFinder::applyBandColor()
{
    QColor band(0xF0, 0xF0, 0xF0);
    if (frmOptions && frmOptions->shBandsPrimary && frmOptions->shBandsSecondary && frmOptions->shGridBackground)
        band = DupBandColor(frmOptions->shBandsPrimary->color(), frmOptions->shBandsSecondary->color(),
                            frmOptions->shGridBackground->color());
    m_list->setBandColor(band);
}

void TfrmDupFinder::btnSearchClick()
{
    // The events let through during long work can bring another click or Enter, which ends here.
    if (m_working)
        return;
    QVector<int> criteria;
    const QList<QCheckBox *> boxes = criteriaBoxes();
    // The position of a ticked box picks the catalog column, so both lists must have the same
    // length and order. With only File Name and File Size ticked, entries 8 and 9 are taken.
    for (int i = 0; i < boxes.size(); ++i)
        if (boxes[i]->isChecked())
            criteria << DuplicateCriteriaColumns()[i];
    // The status text and the band colour are changed before the outcome is known. Both old values
    // are kept so that a search that does not finish can put them back beside the old results.
    const QString statusBefore = StatusPanels[0]->text();
    const QString searching = Lang(QStringLiteral("Strings"), 59, QStringLiteral("Searching, please wait..."));
    setStatus(0, searching);
    const QColor bandBefore = m_list->bandColor();
    applyBandColor();
    const DupCatalog catalog = catalogAccess ? catalogAccess() : DupCatalog();
    // Stands in when there is no catalog, because search() takes a reference and needs some grid.
    static StringGrid emptyCatalog;

    // A long search lets the events through by the clock and, once it has run a while, shows the
    // progress window with its Cancel; meanwhile the catalog it reads waits (no open, save, drop or
    // job), and a second search does not start.
    int surplus = -1;
    // surplus starts at -1 and stays so when search() throws, so a cancelled search and one out of
    // memory share the negative path below; this flag tells them apart for the message.
    bool outOfMemory = false;
    {
        // The three objects go in reverse order at the end of the block: first the progress
        // window, then m_working, then the hold on the catalog. Messages after the block therefore
        // meet a window that is free again.
        const CatalogBusyScope busy(QString(), InputHold::Progress::OwnWindow);
        const QScopedValueRollback<bool> working(m_working, true);
        WindowWork work(searching, m_searchClock);
        // Memory that runs out (on the pool's threads too) leaves the list as it was: the search
        // makes its rows beside it.
        try {
            surplus = m_list->search(
                catalog.sg ? *catalog.sg : emptyCatalog, criteria, cbCaseSensitive->isChecked(),
                [&work](double done) { return work.between(done); }, m_searchPiece);
        } catch (...) {
            // Only lack of memory is handled here. Other exceptions go on to the caller, with the
            // block's objects undone on the way.
            if (!CaughtOutOfMemory())
                throw;
            outOfMemory = true;
        }
        work.end();
    }
    if (surplus < 0) {
        m_list->setBandColor(bandBefore);
        setStatus(0, statusBefore);
        if (outOfMemory)
            TellOutOfMemory(MemoryTask::FindDuplicates, QString(), this);
        return;
    }
    // Zero is a finished search as well and shows as "Found: 0"; only negative values mean that
    // the list was not replaced.
    setStatus(0, Lang(QStringLiteral("Strings"), 13, QStringLiteral("Found:")) + QLatin1Char(' ')
                     + QString::number(surplus));
    sgSelectionChanged();
}

// Sets how many items make a piece and which clock decides when events are due. Despite the name,
// the removal and trash commands use both values too.
void TfrmDupFinder::setSearchPieces(int items, PumpClock::Source clock)
{
    m_searchPiece = items;
    m_searchClock = std::move(clock);
}

// The view's row is turned into a grid row first, since the two are numbered differently. Without
// a current cell the result is an empty string.
QString TfrmDupFinder::currentFile() const
{
    const QModelIndex index = sg->currentIndex();
    return index.isValid() ? m_list->fileOfRow(sg->gridModel()->gridRow(index.row())) : QString();
}

void TfrmDupFinder::btnShowClick()
{
    const QModelIndex index = sg->currentIndex();
    const int row = index.isValid() ? sg->gridModel()->gridRow(index.row()) : -1;
    bool ok = false;
    // Grid row 0 is the header, so only rows from 1 on are read. ok stays false without such a
    // row, and also when the cell holds no number; then the catalog is left where it is.
    const int catalogRow = row >= 1 ? sg->grid()->cellView(DupCol::CatalogRow, row).toInt(&ok) : -1;
    // The stored number is not used as it is: CatalogRowNow() gets it together with the row's file
    // and gives the row to go to.
    if (ok)
        GotoCatalogRow(CatalogRowNow(catalogRow, m_list->fileOfRow(row)), true, false);
    hide();
}

// Counts the ticked rows, not the selected cells: three ticks in a list of twenty give "3 of 20
// Items selected".
void TfrmDupFinder::UpdateStatusBar()
{
    setStatus(0, LangFormat(Lang(QStringLiteral("Strings"), 41, QStringLiteral("%d of %d Items selected")),
                            {m_list->countChecked(), m_list->dataRowCount()}));
}

void TfrmDupFinder::sgSelectionChanged()
{
    const QRect sel = sg->selectionRect();
    // With several rows selected the topmost one names the file in the second panel; without a
    // selection the current row does.
    const int row = sel.isNull() ? sg->currentGridRow() : sel.top();
    setStatus(1, m_list->fileOfRow(row));
}

void TfrmDupFinder::sgCheckBoxClick(int row, bool checked)
{
    m_list->setTicked(row, checked);
    UpdateStatusBar();
}

// Reading commands need results, while commands that act on files or the catalog need at least one
// tick. Copy / Move also needs an installed hook. The search footer stays available in an empty
// list.
void TfrmDupFinder::AdvPopupMenuSgPopup()
{
    const bool results = m_list->hasResults();
    const bool ticked = results && m_list->countChecked() > 0;
    for (QAction *a : {pSelectAll, pSelectNone, pInverseSelection, pCopy, pExplore, pShowinCatalog})
        a->setEnabled(results);
    pRemovefromCatalog->setEnabled(ticked);
    pDeleteFile->setEnabled(ticked);
    pCopyMove->setEnabled(ticked && bool(copyMoveHook()));
    pSearchFooter->setEnabled(true);
    players.enable(ticked);
}

void TfrmDupFinder::pSelectAllClick()
{
    // The ticks change in one call for the whole list, so the count in the status bar is renewed
    // once, afterwards.
    m_list->tickAll(DuplicateList::TickAction::All);
    UpdateStatusBar();
}

void TfrmDupFinder::pSelectNoneClick()
{
    m_list->tickAll(DuplicateList::TickAction::None);
    UpdateStatusBar();
}

void TfrmDupFinder::pInverseSelectionClick()
{
    m_list->tickAll(DuplicateList::TickAction::Invert);
    UpdateStatusBar();
}

void TfrmDupFinder::pCopyClick()
{
    const QRect sel = sg->selectionRect();
    if (sel.isNull())
        return;
    // The selection is one block because the view allows only contiguous selection. Its bottom row
    // is included: a block three rows high from row 5 copies rows 5 to 7. With nothing selected
    // the clipboard keeps its content.
    GridClipboardText text(*sg->grid(), CatalogGridCommands::ClipboardColumns(*sg->grid(), sel), sel.top(),
                           sel.bottom(), CatalogGridCommands::ClipboardStyle);
    CopyToClipboard(text);
}

DupCatalog TfrmDupFinder::programCatalog()
{
    DupCatalog c;
    CatalogDocument *doc = TheCatalog();
    if (!doc)
        return c;
    // These are pointers to the document's own grids, not copies, so the result is meant for one
    // command and not for keeping. filterActive likewise holds the state of this moment.
    c.sg = &doc->sg();
    c.sgtmp = &doc->sgtmp();
    c.filterActive = FilterActive;
    // The catalog's own removal of a set of rows, as Remove Items removes its selection (without the
    // catalog's commands the list removes nothing).
    if (CatalogGridCommands *commands = frmMain ? CatalogGridCommandsOf(frmMain) : nullptr)
        c.removeRows = [commands = QPointer<CatalogGridCommands>(commands)](QVector<int> rows, int selectRow) {
            if (commands)
                commands->removeRowSet(std::move(rows), selectRow);
        };
    return c;
}

// Three conditions must hold: no long work in this window, no running job and a catalog that is
// not busy. Each of them could otherwise meet rows that are just being changed.
bool TfrmDupFinder::mayChangeCatalog() const
{
    return !m_working && !JobRunner::jobRunning() && !CatalogDocument::busy();
}

void TfrmDupFinder::pRemovefromCatalogClick()
{
    if (!mayChangeCatalog() || !m_list->hasTicked())
        return;
    DupCatalog catalog = catalogAccess ? catalogAccess() : DupCatalog();
    StringGridView *view = frmMain ? frmMain->sg : nullptr;
    // Taken before the removal, because the rows below the removed ones move up and the old
    // selection is then lost as a place to return to.
    const QRect before = view ? view->selectionRect() : QRect();
    // Meanwhile the catalog waits for it (no open, save, drop or job) and a second command of this
    // window does not start; a long removal shows the progress window, whose Cancel stops it while
    // it has changed nothing yet.
    const CatalogBusyScope busy(QString(), InputHold::Progress::OwnWindow);
    const QScopedValueRollback<bool> working(m_working, true);
    WindowWork work(Lang(QStringLiteral("Strings"), 63, QStringLiteral("Removing items...")), m_searchClock);
    // The steps refer to the local work and catalog, which both last until the end of this method.
    // A negative result means cancelled before anything was changed.
    const int removed = m_list->removeCheckedFromCatalog(catalog, work.steps([&] { return longRest(catalog); }),
                                                         m_searchPiece);
    work.end();
    if (removed < 0)
        return; // cancelled: the catalog and the list as they were
    if (view && catalog.sg) {
        // Returns to the old place or the nearest row left: from row 40 in a grid that now has 31
        // rows, header included, it goes to row 30. Without an earlier selection it is row 1. The
        // inner max keeps the upper bound from falling below 1, which std::clamp requires.
        const int row = std::clamp(before.isNull() ? 1 : before.top(), 1, std::max(catalog.sg->rowCount() - 1, 1));
        view->setCurrentGridCell(catalog.sg->columnAtPosition(0), row);
    }
}

// Decides whether the progress window opens at once when the work can no longer be stopped. With
// pieces of 1000 rows, a catalog of 900 and a list of 200 count as long (1100); exactly 1000
// together does not.
bool TfrmDupFinder::longRest(const DupCatalog &catalog) const
{
    // The catalog's rows and the list's pass a piece of rows at a time from here on.
    return (catalog.sg ? catalog.sg->rowCount() : 0) + m_list->dataRowCount() > m_searchPiece;
}

void TfrmDupFinder::pDeleteFileClick()
{
    const int n = m_list->countChecked();
    if (!mayChangeCatalog() || n == 0)
        return;
    // A single file is named in the question, several are only counted. No is the default button,
    // so a hasty Enter moves nothing.
    const QString question =
        n == 1 ? QStringLiteral("Move the file \"%1\" to the trash?").arg(m_list->checkedFiles().first())
               : QStringLiteral("Move the %1 ticked files to the trash?").arg(n);
    if (Dialogs::messageBox(question, Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No, Dialogs::No, this,
                            windowTitle())
        != Dialogs::Yes)
        return;
    DupCatalog catalog = catalogAccess ? catalogAccess() : DupCatalog();
    // The files are moved one after another, the events let through and the progress window shown
    // when it runs long; its Cancel ends the moves, and the rows of the files moved leave the catalog.
    DupTrashResult result;
    {
        const CatalogBusyScope busy(QString(), InputHold::Progress::OwnWindow);
        const QScopedValueRollback<bool> working(m_working, true);
        WindowWork work(Lang(QStringLiteral("Strings"), 63, QStringLiteral("Removing items...")), m_searchClock);
        // The block ends right after this, which closes the progress window and frees the catalog
        // before the messages below appear.
        result = m_list->trashChecked(platformShell(), catalog, work.steps([&] { return longRest(catalog); }),
                                      m_searchPiece);
    }
    // Renewed after a cancelled run as well, since files moved before the Cancel have already left
    // the list.
    UpdateStatusBar();
    // The two reports are independent: a run can be cancelled and also have failures, and then
    // both messages follow one another.
    if (result.cancelled())
        TellCancelledFiles(this, FilesWork::Trashed, result.trashed, result.total);
    if (!result.failures.isEmpty())
        Dialogs::messageBox(QStringLiteral("These files could not be moved to the "
                                           "trash; their rows stay in the "
                                           "catalog:\n\n%1")
                                .arg(result.failures.join(QLatin1Char('\n'))),
                            Dialogs::Icon::Error, Dialogs::Ok, Dialogs::NoButton, this, windowTitle());
}

void TfrmDupFinder::pExploreClick()
{
    ExploreFile(currentFile(), this, windowTitle());
}

void TfrmDupFinder::pCopyMoveClick()
{
    if (m_list->countChecked() == 0 || !copyMoveHook())
        return;
    const QStringList files = m_list->checkedFiles();
    // The hook receives only a text for its source field: the path of a single file, or the
    // placeholder for several. The full list is available from GetCheckedFiles().
    copyMoveHook()(files.size() == 1 ? files.first()
                                     : Lang(QStringLiteral("CopyMoveFiles"), 7, QStringLiteral("<Multiple files>")));
}

void TfrmDupFinder::playerCommand(PlayerCommand command)
{
    if (m_list->countChecked() == 0)
        return;
    // Sends the ticked files and, beside them, the file of the current row, which need not be
    // ticked.
    SendToPlayer(command, m_list->checkedFiles(), currentFile(), this);
}

QStringList TfrmDupFinder::GetCheckedFiles() const
{
    return m_list->checkedFiles();
}

int TfrmDupFinder::CountCheckedRows() const
{
    return m_list->countChecked();
}

void TfrmDupFinder::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Close only hides the window, so it can come back with its old results; the file panel is
    // matched to the current row at each showing.
    sgSelectionChanged();
}

void TfrmDupFinder::keyPressEvent(QKeyEvent *event)
{
    // Enter without a modifier starts the search and goes no further. Other keys, Escape among
    // them, keep the handling of QDialog.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        btnSearchClick();
        return;
    }
    QDialog::keyPressEvent(event);
}
