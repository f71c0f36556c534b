/*
 * Runs the modal window in which the user lists root folders, picks file formats and builds a new
 * catalog from them. A scan has two halves: btnScanClick settles the old catalog, takes a snapshot
 * of the controls, empties the grid and runs the scan loop, then TimerCompleteTimer cuts the rows,
 * makes the backup copy and reports problems. The results pass between the halves in members such
 * as m_request, m_completeTag and m_foundFiles. Because the loop pumps events, m_scanning guards
 * the close, drop and show paths against acting during a scan, and Stop reaches the loop through
 * ScanStopRequested.
 */
#include "catalog/new_catalog_window.h"

#include "catalog/folder_scan.h"
#include "catalog/scan_groups_hooks.h"
#include "formats/catalog_columns.h"
#include "language/catalog_tool_texts.h"
#include "language/language_blocks.h"
#include "language/language_ini.h"
#include "platform/apptitle.h"
#include "platform/dialogs.h"
#include "platform/out_of_memory.h"
#include "platform/quit_requests.h"
#include "platform/fixed_border.h"
#include "platform/string_grid.h"
#include "settings/options_window.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_hooks.h"
#include "document/catalog_state.h"
#include "shell/drop_names.h"
#include "shell/main_window.h"
#include "document/recent_catalogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

// ShowNewCatalogWindow does nothing while this is null.
TfrmNewCatalog *frmNewCatalog = nullptr;

namespace {

// The order counts: the array goes whole to CreateFormatGroup, and currentRequest copies the boxes
// into ScanRequest::formats by position alone.
const char *const FormatCaptions[FormatCount] = {
    "MP3 - MP3 Audio Files",      "OGG - OGG Vorbis Files", "WMA - Windows Media Audio",
    "APE - Monkey Audio Files",   "FLAC - FLAC Files",      "WAV - Wave Files",
    "SPX - Speex Files",          "TTA - True Audio Files", "AAC - Advanced Audio Coding",
    "MPC - Musepack (MPEG Plus)", "AC3 - AC3 Files",        "WV - WavPack Files",
};

// Cuts after the last "/", so "/music/a.mp3" gives "/music/" and a path that already ends in "/"
// comes back unchanged. A name without any "/" gives an empty string.
QString folderPart(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

} // namespace

// The scan's progress shown in this window, the main window's title and the tray icon's hint.
class TfrmNewCatalog::View : public ScanView {
public:
    explicit View(TfrmNewCatalog &w) : m_w(w) {}
    void setStatus1(const QString &text) override { m_w.lblStatus1->setText(text); }
    void setStatus2(const QString &text) override { m_w.lblStatus2->setText(text); }
    // The bar repaints at once on every new value; during the scan it takes the latest value when
    // events are next processed, so it costs one repaint per pump, not one per percent.
    void setBarPosition(int percent) override
    {
        m_pendingBar = percent;
        // One timer shot is enough, as it reads m_pendingBar only when it runs: positions 12, 13
        // and 14 set between two pumps lead to a single setValue(14).
        if (m_barScheduled)
            return;
        m_barScheduled = true;
        // With the window as context object, Qt drops the shot if the window is destroyed first,
        // so the lambda does not run on a dead View.
        QTimer::singleShot(0, &m_w, [this] {
            m_barScheduled = false;
            m_w.AdvProgressBar->setValue(m_pendingBar);
        });
    }
    void setBarRunning(bool running) override
    {
        // A range of 0 to 0 is what puts QProgressBar into its busy animation; going back to 0 to
        // 100 makes percentages valid again.
        m_w.AdvProgressBar->setRange(0, running ? 0 : 100);
        m_w.AdvProgressBar->setTextVisible(!running);
    }
    void setAppTitle(const QString &text) override
    {
        if (!frmMain)
            return;
        if (text.isEmpty()) {
            // A scan that found no files never set a percentage title, so nothing was saved and
            // the main window's title is left alone.
            if (m_w.m_mainTitleSaved)
                frmMain->setWindowTitle(m_w.m_savedMainTitle);
            m_w.m_mainTitleSaved = false;
            return;
        }
        // Only the first title of a scan saves the old one. Without the flag the second call would
        // save "0% Scan complete..." as the normal title, and that would be put back at the end.
        if (!m_w.m_mainTitleSaved) {
            m_w.m_savedMainTitle = frmMain->windowTitle();
            m_w.m_mainTitleSaved = true;
        }
        frmMain->setWindowTitle(text);
    }
    void setTrayHint(const QString &text) override
    {
        if (frmMain && frmMain->TrayIcon)
            frmMain->TrayIcon->setToolTip(text);
    }

private:
    TfrmNewCatalog &m_w;
    int m_pendingBar = 0;
    bool m_barScheduled = false;
};

// The View is built before any child widget exists. That works because its constructor only stores
// the reference; its setters must not be called until the body below has made the labels and the
// bar.
TfrmNewCatalog::TfrmNewCatalog(QWidget *parent) : QDialog(parent), m_view(std::make_unique<View>(*this))
{
    setObjectName(QStringLiteral("frmNewCatalog"));
    setAcceptDrops(true);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(8, 8, 8, 8);

    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    QFont captionFont = lblCaption->font();
    captionFont.setBold(true);
    captionFont.setPointSizeF(captionFont.pointSizeF() * 1.4);
    lblCaption->setFont(captionFont);
    layout->addWidget(lblCaption);
    // The caption's second line repeats the caption; it is kept as a component but not shown.
    lblCaptionExt = new QLabel(this);
    lblCaptionExt->setObjectName(QStringLiteral("lblCaptionExt"));
    lblCaptionExt->hide();

    lblFolderPath = new QLabel(this);
    lblFolderPath->setObjectName(QStringLiteral("lblFolderPath"));
    layout->addWidget(lblFolderPath);

    auto *dirRow = new QHBoxLayout;
    lvDirList = new QListWidget(this);
    lvDirList->setObjectName(QStringLiteral("lvDirList"));
    lvDirList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvDirList->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvDirList->setIconSize(QSize(14, 14));
    lvDirList->setTextElideMode(Qt::ElideMiddle);
    dirRow->addWidget(lvDirList, 1);
    // A child of the viewport rather than of the dialog, so the hint lies over the empty list
    // area; updateDirListHint hides it once there is an entry.
    lblDirList = new QLabel(lvDirList->viewport());
    lblDirList->setObjectName(QStringLiteral("lblDirList"));
    lblDirList->setAlignment(Qt::AlignCenter);
    lblDirList->setWordWrap(true);
    lblDirList->setEnabled(false);
    // Without this the label would take the clicks meant for the list beneath it.
    lblDirList->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *hintLayout = new QVBoxLayout(lvDirList->viewport());
    hintLayout->addWidget(lblDirList);

    auto *dirButtons = new QVBoxLayout;
    btnListAdd = new QPushButton(this);
    btnListAdd->setObjectName(QStringLiteral("btnListAdd"));
    btnListAdd->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    btnListDel = new QPushButton(this);
    btnListDel->setObjectName(QStringLiteral("btnListDel"));
    btnListDel->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    btnListDel->setEnabled(false);
    for (QPushButton *b : {btnListAdd, btnListDel}) {
        b->setIconSize(QSize(20, 20));
        b->setFixedSize(32, 32);
        dirButtons->addWidget(b);
    }
    dirButtons->addStretch();
    dirRow->addLayout(dirButtons);
    layout->addLayout(dirRow, 1);

    cbScanSubDirs = new QCheckBox(this);
    cbScanSubDirs->setObjectName(QStringLiteral("cbScanSubDirs"));
    cbScanSubDirs->setChecked(true);
    layout->addWidget(cbScanSubDirs);
    cbScanComputer = new QCheckBox(this);
    cbScanComputer->setObjectName(QStringLiteral("cbScanComputer"));
    layout->addWidget(cbScanComputer);
    cbRemoveSpaces = new QCheckBox(this);
    cbRemoveSpaces->setObjectName(QStringLiteral("cbRemoveSpaces"));
    layout->addWidget(cbRemoveSpaces);

    gbFormats = CreateFormatGroup(this, formats, true, FormatCaptions, [this] { gbFormatsContextPopup(); });
    if (auto *grid = qobject_cast<QGridLayout *>(gbFormats->layout())) {
        // Narrow margins: the twelve captions fit two columns of the fixed-width window.
        grid->setContentsMargins(4, 4, 4, 4);
        grid->setHorizontalSpacing(4);
    }
    layout->addWidget(gbFormats);

    lblStatus1 = new ScanStatusLine(this);
    lblStatus1->setObjectName(QStringLiteral("lblStatus1"));
    layout->addWidget(lblStatus1);
    AdvProgressBar = new QProgressBar(this);
    AdvProgressBar->setObjectName(QStringLiteral("AdvProgressBar"));
    AdvProgressBar->setRange(0, 100);
    AdvProgressBar->setValue(0);
    layout->addWidget(AdvProgressBar);
    lblStatus2 = new ScanStatusLine(this, true);
    lblStatus2->setObjectName(QStringLiteral("lblStatus2"));
    layout->addWidget(lblStatus2);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnScan = new QPushButton(this);
    btnScan->setObjectName(QStringLiteral("btnScan"));
    btnStop = new QPushButton(this);
    btnStop->setObjectName(QStringLiteral("btnStop"));
    btnStop->setEnabled(false);
    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton *b : {btnScan, btnStop, btnClose}) {
        // QDialog lets auto-default buttons answer the Enter key. Turned off here and for the two
        // list buttons, so that Enter belongs to the shortcuts below, which choose between Scan
        // and Stop.
        b->setAutoDefault(false);
        b->setMinimumWidth(80);
        buttons->addWidget(b);
    }
    btnListAdd->setAutoDefault(false);
    btnListDel->setAutoDefault(false);
    layout->addLayout(buttons);

    TimerComplete = new QTimer(this);
    TimerComplete->setObjectName(QStringLiteral("TimerComplete"));
    TimerComplete->setInterval(500);
    // The timer repeats until TimerCompleteTimer stops it, which that method therefore does before
    // anything else.
    TimerComplete->setSingleShot(false);

    connect(btnListAdd, &QPushButton::clicked, this, [this] { btnListAddClick(); });
    connect(btnListDel, &QPushButton::clicked, this, [this] { btnListDelClick(); });
    connect(lvDirList, &QListWidget::itemSelectionChanged, this, [this] { lvDirListClick(); });
    // Also when the settings set the box, so the folder controls always match it.
    connect(cbScanComputer, &QCheckBox::toggled, this, [this] { cbScanComputerClick(); });
    // Items put in by others (the settings) get the folder picture too.
    connect(lvDirList->model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) {
                // Both ends of the range are inclusive, as Qt's rowsInserted reports them.
                for (int i = first; i <= last; ++i) {
                    QListWidgetItem *item = lvDirList->item(i);
                    if (!item)
                        continue;
                    if (item->icon().isNull())
                        item->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
                    // The list elides long paths in the middle, so the tool tip is where the whole
                    // path can be read.
                    if (item->toolTip().isEmpty())
                        item->setToolTip(item->text());
                }
                updateDirListHint();
            });
    connect(lvDirList->model(), &QAbstractItemModel::rowsRemoved, this, [this] { updateDirListHint(); });
    // Uses clicked, not toggled: clicked does not fire on setChecked, so the value
    // ShowNewCatalogWindow copies in from the options is not sent straight back to them.
    connect(cbRemoveSpaces, &QCheckBox::clicked, this, [this] { cbRemoveSpacesClick(); });
    connect(btnScan, &QPushButton::clicked, this, [this] { btnScanClick(); });
    connect(btnStop, &QPushButton::clicked, this, [this] { btnStopClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    connect(TimerComplete, &QTimer::timeout, this, [this] { TimerCompleteTimer(); });
    // Qt has separate key codes for the main Return key and the Enter key of the number pad, so
    // each gets its own shortcut.
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, [this] { FormKeyPress(); });
    }

    // Has to come after all widgets are made, since it writes their texts. The registration that
    // follows hands over the same method for later language changes.
    ApplyLanguage();
    RegisterLanguageBlock(LanguageSlot::NewCatalog, this, QStringLiteral("New Catalog"), [this] { ApplyLanguage(); });
    updateDirListHint();
    GiveFixedBorder(this, QSize(440, 500), TitleButtons::MinimiseAndClose);
}

// Defined here and not in the class, because destroying the unique_ptr to View needs the complete
// type, which only this file has.
TfrmNewCatalog::~TfrmNewCatalog() = default;

void TfrmNewCatalog::ApplyLanguage()
{
    ApplyLanguageTableBlock(this, NewCatalogTexts());
    // The status line shows the same prompt; a running scan keeps its progress line.
    if (!m_scanning)
        lblStatus1->setText(lblDirList->text());
    btnListAdd->setToolTip(QStringLiteral("Add folder"));
    btnListDel->setToolTip(QStringLiteral("Remove selected item"));
}

QStringList TfrmNewCatalog::listedFolders() const
{
    QStringList folders;
    for (int i = 0; i < lvDirList->count(); ++i)
        folders << lvDirList->item(i)->text();
    return folders;
}

void TfrmNewCatalog::updateDirListHint()
{
    lblDirList->setVisible(lvDirList->count() == 0);
}

// Adds a folder once. The path gets its trailing "/" before the comparison, so "/music" finds an
// existing "/music/" and selects that entry instead of adding a second one.
void TfrmNewCatalog::AddFolderToList(const QString &folder)
{
    const QString path = WithTrailingSlash(folder);
    for (int i = 0; i < lvDirList->count(); ++i) {
        QListWidgetItem *item = lvDirList->item(i);
        if (folderPart(item->text()) == path) {
            item->setSelected(true);
            // The Select flag makes the entry current while leaving the other selected entries
            // selected; the plain overload would clear them in this selection mode.
            lvDirList->setCurrentItem(item, QItemSelectionModel::Select);
            return;
        }
    }
    // The rowsInserted handler set up in the constructor gives the new entry its tool tip and
    // hides the hint, so neither is done here.
    lvDirList->addItem(new QListWidgetItem(style()->standardIcon(QStyle::SP_DirIcon), path));
}

void TfrmNewCatalog::WMDropFiles(const QStringList &names)
{
    for (const QString &name : names) {
        // A dropped file stands for the folder it lies in. Dropping "/music/a.mp3" and
        // "/music/b.mp3" together gives one entry, "/music/", since AddFolderToList finds the
        // first one again.
        if (QFileInfo(name).isFile())
            AddFolderToList(folderPart(name));
        else
            AddFolderToList(name);
    }
}

void TfrmNewCatalog::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void TfrmNewCatalog::dragMoveEvent(QDragMoveEvent *event)
{
    if (!m_scanning && event->mimeData()->hasUrls())
        AcceptDropAsCopy(event);
    else
        event->ignore();
}

void TfrmNewCatalog::dropEvent(QDropEvent *event)
{
    // The scanning test comes first, so that a drop refused for a running scan is not accepted as
    // a side effect of AcceptDropAsCopy.
    if (m_scanning || !AcceptDropAsCopy(event))
        return;
    QStringList leftOut;
    WMDropFiles(DroppedFileNames(event->mimeData(), &leftOut));
    if (!leftOut.isEmpty()) {
        // Told after the drop returns, so the dragging program is not kept waiting.
        QTimer::singleShot(0, this, [this, leftOut] {
            Dialogs::messageBox(LeftOutNamesText(leftOut), Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::NoButton,
                                this);
        });
    }
}

void TfrmNewCatalog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Show events also arrive when a minimised window is restored, which can happen in the middle
    // of a scan; the selection is then left as it is.
    if (!m_scanning)
        FormShow();
}

// Selects the whole list each time the window appears, so the remove button at first acts on all
// entries.
void TfrmNewCatalog::FormShow()
{
    lvDirList->selectAll();
    // Called directly because an empty list gives no selection change, and so no signal that would
    // update the remove button.
    lvDirListClick();
}

// Enter starts or stops according to which button is enabled, and setScanning keeps exactly one of
// the two enabled once a scan has begun.
void TfrmNewCatalog::FormKeyPress()
{
    if (btnScan->isEnabled())
        btnScanClick();
    else if (btnStop->isEnabled())
        btnStopClick();
}

void TfrmNewCatalog::btnListAddClick()
{
    // A browser not used yet has no folder of its own (the dialog seam chooses one); like one still
    // in the program's folder, it starts at the last folder of the list when there is one.
    QString start = m_folderDialogDir;
    const QString programFolder = QCoreApplication::applicationDirPath();
    // cleanPath makes different spellings of one folder equal, for example with and without a
    // trailing "/", before they are compared.
    if ((start.isEmpty() || QDir::cleanPath(start) == QDir::cleanPath(programFolder)) && lvDirList->count() > 0)
        start = lvDirList->item(lvDirList->count() - 1)->text();
    const QString chosen = Dialogs::getExistingDirectory(
        this, Lang(QStringLiteral("Strings"), 1, QStringLiteral("Specify a path to the folder")), start);
    if (chosen.isEmpty())
        return;
    // Remembered only after a real choice; a cancelled dialog leaves the earlier start folder in
    // place.
    m_folderDialogDir = chosen;
    AddFolderToList(chosen);
}

void TfrmNewCatalog::btnListDelClick()
{
    if (lvDirList->count() == 0)
        return;
    // The topmost selected row has to be found before anything is removed, as it decides which
    // entry is selected afterwards.
    int first = -1;
    for (int i = 0; i < lvDirList->count(); ++i) {
        if (lvDirList->item(i)->isSelected()) {
            first = i;
            break;
        }
    }
    if (first < 0)
        return;
    // Goes from the bottom up, so that removing a row does not shift the rows still to be looked
    // at. takeItem hands ownership to the caller, hence the delete.
    for (int i = lvDirList->count() - 1; i >= 0; --i) {
        if (lvDirList->item(i)->isSelected())
            delete lvDirList->takeItem(i);
    }
    if (lvDirList->count() > 0) {
        // Selects the entry above the removed block. With four entries and the last two removed,
        // first is 2 and the bound gives row 1; with the top entry removed, first - 1 is -1 and is
        // raised to row 0.
        const int index = qBound(0, first - 1, lvDirList->count() - 1);
        lvDirList->clearSelection();
        lvDirList->setCurrentRow(index, QItemSelectionModel::Select);
        lvDirList->setFocus();
    } else {
        btnListDel->setEnabled(false);
    }
    updateDirListHint();
}

void TfrmNewCatalog::lvDirListClick()
{
    // The list's own enabled state counts too: FormShow selects entries even while "scan all hard
    // drives" has the list greyed, and the button must then stay off.
    btnListDel->setEnabled(!lvDirList->selectedItems().isEmpty() && lvDirList->isEnabled());
}

void TfrmNewCatalog::cbScanComputerClick()
{
    const bool folders = !cbScanComputer->isChecked();
    for (QWidget *w :
         std::initializer_list<QWidget *> {lblFolderPath, lvDirList, cbScanSubDirs, btnListAdd, btnListDel})
        w->setEnabled(folders);
    // The loop above has just enabled the remove button along with the rest, which is wrong when
    // no entry is selected.
    if (folders && lvDirList->selectedItems().isEmpty())
        btnListDel->setEnabled(false);
}

void TfrmNewCatalog::cbRemoveSpacesClick()
{
    // The options window's box holds the shared setting; ShowNewCatalogWindow copies it back into
    // this window on each opening.
    if (frmOptions && frmOptions->cbRemoveSpaces)
        frmOptions->cbRemoveSpaces->setChecked(cbRemoveSpaces->isChecked());
}

void TfrmNewCatalog::gbFormatsContextPopup()
{
    // The main window's check-box menu acts on the group named by its Tag: 0 is this window's.
    if (frmMain && frmMain->AdvPMCheckBoxes) {
        frmMain->AdvPMCheckBoxes->setProperty("Tag", 0);
        frmMain->AdvPMCheckBoxes->popup(QCursor::pos());
    }
}

void TfrmNewCatalog::btnStopClick()
{
    // Only raises the flag. The scan loop tests it after each file, and the click gets here at all
    // because the loop pumps events. ScanFolders clears the flag at its start, so a press that
    // comes too late does not affect the next scan.
    ScanStopRequested = true;
}

void TfrmNewCatalog::btnCloseClick()
{
    if (!m_scanning)
        close();
}

void TfrmNewCatalog::reject()
{
    // Escape reaches a dialog through reject without a close event, so closeEvent's guard alone
    // would not keep the window open during a scan.
    if (!m_scanning)
        QDialog::reject();
}

void TfrmNewCatalog::closeEvent(QCloseEvent *event)
{
    // The wait for TimerCompleteTimer counts as scanning as well: until it has run, the grid is
    // still inside beginUpdate and holds more rows than were read.
    if (m_scanning || TimerComplete->isActive()) {
        // The window stays while it scans; the window manager's close asks for the program's quit.
        event->ignore();
        RefusedCloseAsksToQuit(event);
    } else {
        QDialog::closeEvent(event);
    }
}

ScanRequest TfrmNewCatalog::currentRequest() const
{
    ScanRequest request;
    request.folders = listedFolders();
    request.includeSubDirs = cbScanSubDirs->isChecked();
    request.scanComputer = cbScanComputer->isChecked();
    // Relies on formats.all() giving the boxes in the order of the format flags, and no more of
    // them than FormatFlagArray has places.
    int i = 0;
    for (QCheckBox *box : formats.all())
        request.formats[static_cast<size_t>(i++)] = box->isChecked();
    return request;
}

// Switches all controls between idle and scanning. It has to be called with false on every way out
// of the completion, or the window could no longer be closed.
void TfrmNewCatalog::setScanning(bool on)
{
    m_scanning = on;
    setAcceptDrops(!on);
    btnClose->setEnabled(!on);
    btnScan->setEnabled(!on);
    btnStop->setEnabled(on);
    cbScanComputer->setEnabled(!on);
    cbRemoveSpaces->setEnabled(!on);
    gbFormats->setEnabled(!on);
    for (QCheckBox *box : formats.all())
        box->setEnabled(!on);
    if (on) {
        for (QWidget *w : std::initializer_list<QWidget *> {btnListAdd, btnListDel, lvDirList, cbScanSubDirs})
            w->setEnabled(false);
    } else {
        // After a scan the folder controls are not simply switched on: they stay grey while "scan
        // all hard drives" is ticked, matching cbScanComputerClick.
        const bool folders = !cbScanComputer->isChecked();
        for (QWidget *w :
             std::initializer_list<QWidget *> {lblFolderPath, lvDirList, cbScanSubDirs, btnListAdd, btnListDel})
            w->setEnabled(folders);
    }
}

// First half of a scan. It runs the whole loop before returning and leaves the end to
// TimerCompleteTimer, so between the two the window still counts as scanning.
void TfrmNewCatalog::btnScanClick()
{
    if (m_scanning)
        return;
    CatalogDocument *doc = TheCatalog();
    // Left only when the old catalog is settled and there is something to scan. With an empty list
    // the user is asked for a folder and the loop goes round, putting the question about the old
    // catalog again; cancelling either step leaves the current catalog untouched.
    for (;;) {
        const bool settled = QuerySaveCatalog();
        if (settled && (lvDirList->count() > 0 || cbScanComputer->isChecked()))
            break;
        if (lvDirList->count() > 0 || cbScanComputer->isChecked())
            return;
        const QString chosen = Dialogs::getExistingDirectory(
            this, Lang(QStringLiteral("Strings"), 1, QStringLiteral("Specify a path to the folder")), QString());
        if (chosen.isEmpty())
            return;
        AddFolderToList(chosen);
    }
    if (!doc)
        return;

    UpdateRecent(QStringLiteral("0"));

    // Every listed folder is shown with its trailing "/".
    for (int i = 0; i < lvDirList->count(); ++i) {
        QListWidgetItem *item = lvDirList->item(i);
        item->setText(WithTrailingSlash(item->text()));
        item->setToolTip(item->text());
    }
    // Taken after the paths got their trailing "/" and kept as a member, because the completion
    // needs the same request later: Complete writes its first folder and its subfolder choice into
    // the header row.
    m_request = currentRequest();

    setScanning(true);
    // Kept in a member since it must outlive this method; TimerCompleteTimer takes it over and
    // lets it go when the completion ends.
    m_step = std::make_unique<LongStep>();
    AdvProgressBar->setValue(0);
    lblStatus2->clear();

    // The main window: an unnamed catalog, empty status panels, the grid repainted at the end.
    ExplorerStale = true;
    CatalogFileName.clear();
    if (catalogHooks().statusText) {
        for (int panel = 0; panel < 3; ++panel)
            catalogHooks().statusText(panel, QString());
    }
    StringGrid &sg = doc->sg();
    // Stays open when this method returns; the matching endUpdate is in TimerCompleteTimer, so the
    // grid is not redrawn for every row.
    sg.beginUpdate();
    if (frmMain && frmMain->AdvOfficePager)
        frmMain->AdvOfficePager->setProperty("Tag", 3);
    // Without the hook no further columns are hidden beyond the two ResetGrid always hides.
    NewCatalogScan::ResetGrid(sg, catalogHooks().untickedColumns ? catalogHooks().untickedColumns() : QVector<int>());
    // The old full copy's rows go aside too: the copy of the new catalog is made at the end. Its
    // header row is the new one's already: where there is not memory enough for that copy, the
    // catalog put back from it is the new catalog, empty.
    FreeRowsAside(doc->sgtmp().releaseRowsFrom(1));
    doc->sgtmp().copyRowFrom(sg, 0, 0, CatalogColumnCount);

    NewCatalogScan scan(sg, *m_view);
    // These three may be null, in which case the scan uses its own pump, interval and tag reader.
    scan.setPump(scanPump);
    scan.setInterval(scanInterval);
    scan.setTagReader(scanTagReader);
    // Counts the header row too: three files read give 4. The scan object ends with this method,
    // so whatever the completion needs is copied into members here.
    m_completeTag = scan.ScanFolders(m_request);
    // Lets Complete tell a stopped scan from a full one. With 10 files found and Stop seen after
    // the fifth, that file's row is not counted, m_completeTag is 5, and the status says 4 of 10.
    m_foundFiles = scan.fileCount();
    m_outOfMemory = scan.outOfMemory();
    m_leftOut = scan.leftOut();
    TimerComplete->start();
}

void TfrmNewCatalog::TimerCompleteTimer()
{
    // Must come first: the message boxes below run their own event loop, in which the repeating
    // timer would otherwise fire again and start a second completion.
    TimerComplete->stop();
    const std::unique_ptr<LongStep> step = std::move(m_step); // to the end of the completion
    CatalogDocument *doc = TheCatalog();
    if (!doc) {
        setScanning(false);
        return;
    }
    StringGrid &sg = doc->sg();
    // A fresh object is enough, as Complete works only with the grid, the view and its arguments,
    // not with anything ScanFolders stored in the first one.
    NewCatalogScan scan(sg, *m_view);
    scan.Complete(m_completeTag, m_request, m_foundFiles);
    setScanning(false);
    // Comes after Complete, so that the copy has the final row count and header cells and not the
    // block of rows reserved for all files.
    BackupGrid();
    sg.endUpdate();
    // Set directly, because the 100 that Complete sends through the View waits for the next round
    // of events.
    AdvProgressBar->setValue(AdvProgressBar->maximum());
    UpdateItemCount();
    if (frmMain && frmMain->ListBoxGr && frmMain->ListBoxGr->currentRow() > 0 && scanGroupsHooks().rebuildGroup)
        scanGroupsHooks().rebuildGroup();
    ShowRatingImages();
    // The new catalog exists only in memory and its file name was cleared, so it counts as unsaved
    // from the start.
    CatalogSaved = false;
    // The rows read before the memory ran out are the catalog (the status line says how many).
    if (std::exchange(m_outOfMemory, false))
        TellOutOfMemory(MemoryTask::RunJob, QString(), this);
    // Shown last, when the grid and the controls are usable again. The exchange empties the member
    // before the box opens, so the same names are not reported twice.
    if (!m_leftOut.isEmpty())
        Dialogs::messageBox(LeftOutNamesText(std::exchange(m_leftOut, {})), Dialogs::Icon::Warning, Dialogs::Ok,
                            Dialogs::NoButton, this);
}

void ShowNewCatalogWindow()
{
    if (!frmNewCatalog)
        return;
    // Done before exec, so the box shows the current option even if it was changed in the options
    // window since the last opening.
    if (frmOptions && frmOptions->cbRemoveSpaces)
        frmNewCatalog->cbRemoveSpaces->setChecked(frmOptions->cbRemoveSpaces->isChecked());
    // Modal: returns only when the window closes, which its guards put off until a running scan is
    // complete.
    frmNewCatalog->exec();
}
