#include "catalog/add_items_window.h"

#include "catalog/add_items_job.h"
#include "catalog/folder_scan.h"
#include "catalog/heading_band.h"
#include "catalog/process_param.h"
#include "catalog/scan_groups_hooks.h"
#include "language/catalog_tool_texts.h"
#include "language/language_blocks.h"
#include "language/language_ini.h"
#include "platform/dialogs.h"
#include "platform/fixed_border.h"
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_hooks.h"
#include "document/catalog_state.h"
#include "shell/main_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

TfrmAddItems *frmAddItems = nullptr;
QString AddItemsTarget = QStringLiteral("0");

namespace {

const char *const FormatCaptions[FormatCount] = {
    "MP3 - Mp3 Audio Files",      "OGG - OGG Vorbis Files", "WMA - Windows Media Audio",
    "APE - Monkey Audio Files",   "FLAC - FLAC Files",      "WAV - Wave Files",
    "SPX - Speex Files",          "TTA - True Audio Files", "AAC - Advanced Audio Coding",
    "MPC - Musepack (MPEG Plus)", "AC3 - AC3 Files",        "WV - WavPack Files",
};

// The filter of the "Add Files" dialog: all audio types, then one per type.
QString addFilesFilter()
{
    QStringList patterns;
    QStringList perType;
    for (int i = 0; i < FormatCount; ++i) {
        QStringList masks;
        for (const QString &ext : FormatExtensions(i))
            masks << QLatin1Char('*') + ext;
        patterns << masks;
        perType << QString::fromLatin1(FormatCaptions[i]) + QStringLiteral(" (") + masks.join(QLatin1Char(' '))
                       + QLatin1Char(')');
    }
    return QStringLiteral("Audio files (") + patterns.join(QLatin1Char(' ')) + QStringLiteral(");;")
           + perType.join(QStringLiteral(";;"));
}

AddItemsJobStarter &jobStarter()
{
    static AddItemsJobStarter starter;
    return starter;
}

} // namespace

QString TfrmAddItems::MultipleFilesText()
{
    return Lang(QStringLiteral("AddItems"), 10, QStringLiteral("<Multiple files>"));
}

TfrmAddItems::TfrmAddItems(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAddItems"));
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const HeadingBand heading = AddHeadingBand(
        this, layout, {{"imgAddFiles", QStyle::SP_FileIcon}, {"imgAddFolder", QStyle::SP_DirIcon}});
    imgAddFiles = heading.pictures.at(0);
    imgAddFolder = heading.pictures.at(1);
    imgAddFolder->hide();
    lblCaption = heading.caption;
    lblCaptionExt = heading.captionExt;

    lblPathCaption = new QLabel(this);
    lblPathCaption->setObjectName(QStringLiteral("lblPathCaption"));
    layout->addWidget(lblPathCaption);
    auto *pathRow = new QHBoxLayout;
    edPath = new QLineEdit(this);
    edPath->setObjectName(QStringLiteral("edPath"));
    edPath->setMinimumWidth(360);
    pathRow->addWidget(edPath, 1);
    btnBrowse = new QPushButton(QStringLiteral("..."), this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setFixedWidth(32);
    pathRow->addWidget(btnBrowse);
    layout->addLayout(pathRow);

    gbOptions = new QGroupBox(this);
    gbOptions->setObjectName(QStringLiteral("gbOptions"));
    auto *options = new QVBoxLayout(gbOptions);
    rbAddInEnd = new QRadioButton(gbOptions);
    rbAddInEnd->setObjectName(QStringLiteral("rbAddInEnd"));
    rbAddInEnd->setChecked(true);
    rbAddInSelected = new QRadioButton(gbOptions);
    rbAddInSelected->setObjectName(QStringLiteral("rbAddInSelected"));
    options->addWidget(rbAddInEnd);
    options->addWidget(rbAddInSelected);
    layout->addWidget(gbOptions);

    gbFormats = CreateFormatGroup(this, formats, false, FormatCaptions, [this] { gbFormatsContextPopup(); });
    layout->addWidget(gbFormats);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton *b : {btnOK, btnCancel, btnBrowse}) {
        b->setAutoDefault(false);
        if (b != btnBrowse) {
            b->setMinimumWidth(80);
            buttons->addWidget(b);
        }
    }
    layout->addLayout(buttons);

    TimerClose = new QTimer(this);
    TimerClose->setObjectName(QStringLiteral("TimerClose"));
    TimerClose->setInterval(1);

    connect(btnBrowse, &QPushButton::clicked, this, [this] { btnBrowseClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(TimerClose, &QTimer::timeout, this, [this] { TimerCloseTimer(); });
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, [this] { FormKeyPress(); });
    }
    ApplyLanguage();
    RegisterLanguageBlock(LanguageSlot::AddItems, this, QStringLiteral("Add Items"), [this] { ApplyLanguage(); });
    GiveFixedBorder(this, QSize());
}

void TfrmAddItems::ApplyLanguage()
{
    ApplyLanguageTableBlock(this, AddItemsTexts());
}

void TfrmAddItems::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The dialog of the mode opens as soon as the window stands on screen.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            FormShow();
    });
}

bool TfrmAddItems::runOpenDialogAdd()
{
    const QString start = edPath->text() == MultipleFilesText() ? QString() : edPath->text();
    const QStringList chosen = Dialogs::getOpenFileNames(this, windowTitle(), start, addFilesFilter());
    if (chosen.isEmpty())
        return false;
    OpenDialogAddFiles = chosen;
    return true;
}

void TfrmAddItems::setPathFromDialogFiles()
{
    edPath->setText(OpenDialogAddFiles.size() == 1 ? OpenDialogAddFiles.first() : MultipleFilesText());
}

QString TfrmAddItems::browseFolder(const QString &start)
{
    const QString chosen = Dialogs::getExistingDirectory(
        this, Lang(QStringLiteral("Strings"), 40, QStringLiteral("Specify a path to the folder")), start);
    return chosen.isEmpty() ? QString() : WithTrailingSlash(chosen);
}

void TfrmAddItems::FormShow()
{
    const bool files = m_mode == 0;
    imgAddFiles->setVisible(files);
    imgAddFolder->setVisible(!files);
    // The insertion choice only concerns the catalog.
    gbOptions->setVisible(AddItemsTarget == QLatin1String("0"));
    gbFormats->setEnabled(!files);
    if (m_mode == 0) {
        if (!runOpenDialogAdd())
            TimerClose->start();
        setPathFromDialogFiles();
    } else if (m_mode == 1) {
        const QString start = edPath->text() == MultipleFilesText() ? QString() : edPath->text();
        QString result = browseFolder(start);
        if (result.isEmpty()) {
            TimerClose->start();
            result = start;
        }
        edPath->setText(result);
    }
}

void TfrmAddItems::btnBrowseClick()
{
    if (m_mode == 0) {
        if (runOpenDialogAdd())
            setPathFromDialogFiles();
        return;
    }
    const QString chosen = browseFolder(edPath->text());
    if (!chosen.isEmpty())
        edPath->setText(chosen);
}

void TfrmAddItems::btnOKClick()
{
    const bool files = m_mode == 0;
    const QString root = edPath->text().trimmed();
    if (!files && root.isEmpty()) {
        // An emptied path is never read as the whole disk.
        Dialogs::messageBox(Lang(QStringLiteral("Strings"), 40, QStringLiteral("Specify a path to the folder")),
                            Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::NoButton, this);
        edPath->setFocus();
        return;
    }
    hide();
    int i = 0;
    for (QCheckBox *box : formats.all())
        FormatFlags[static_cast<size_t>(i++)] = box->isChecked();

    const AddItemsJob job = AddItemsJobFor(files ? QStringLiteral("0") : AddItemsTarget);
    int startRow = 0;
    if (job.catalog) {
        ReturnCatalogToAllFiles();
        if (FilterActive) {
            // The whole catalog could not be shown again (told): nothing is added to a group's rows.
            close();
            return;
        }
        if (CatalogDocument *doc = TheCatalog()) {
            const QRect selection = catalogHooks().selection ? catalogHooks().selection() : QRect();
            startRow = AddItemsInsertionRow(doc->sg(), rbAddInSelected->isChecked(), selection.bottom());
        }
    }
    QStringList leftOut;
    const QStringList list = files ? OpenDialogAddFiles : AddItemsFolderFiles(root, AddItemsTarget, &leftOut);
    StartAddItemsJob(job, startRow, list);
    if (job.catalog)
        BackupGrid();
    close();
    if (!leftOut.isEmpty())
        Dialogs::messageBox(LeftOutNamesText(leftOut), Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::NoButton,
                            parentWidget());
}

void TfrmAddItems::btnCancelClick()
{
    close();
}

void TfrmAddItems::TimerCloseTimer()
{
    TimerClose->stop();
    close();
}

void TfrmAddItems::FormKeyPress()
{
    btnOKClick();
}

void TfrmAddItems::gbFormatsContextPopup()
{
    // The main window's check-box menu acts on the group named by its Tag: 3 is this window's.
    if (frmMain && frmMain->AdvPMCheckBoxes) {
        frmMain->AdvPMCheckBoxes->setProperty("Tag", 3);
        frmMain->AdvPMCheckBoxes->popup(QCursor::pos());
    }
}

void ShowAddItemsWindow(int mode, const QString &target)
{
    if (!frmAddItems)
        return;
    frmAddItems->setMode(mode);
    AddItemsTarget = target;
    const bool catalog = target == QLatin1String("0");
    if (catalog)
        CellsChangeLocked = true;
    frmAddItems->exec();
    if (catalog)
        CellsChangeLocked = false;
}

AddItemsJob AddItemsJobFor(const QString &target)
{
    if (target == QLatin1String("0"))
        return {ProgressJobCode::AddToCatalog, 0, false, true};
    if (target == QLatin1String("1"))
        return {ProgressJobCode::LoadTagEditor, 3, true, false};
    if (target == QLatin1String("2"))
        return {ProgressJobCode::AddToTagToFileName, 1, true, false};
    return {ProgressJobCode::AddToFileNameToTag, 1, true, false};
}

int AddItemsInsertionRow(const StringGrid &sg, bool insertAfterSelection, int selectionBottom)
{
    if (sg.rowCount() < 2 || sg.isCellEmpty(ColFileName, 1))
        return 1;
    if (insertAfterSelection && selectionBottom >= 1)
        return qMin(selectionBottom + 1, sg.rowCount());
    return sg.rowCount();
}

QStringList AddItemsFolderFiles(const QString &root, const QString &target, QStringList *leftOut)
{
    QStringList folders;
    folders << WithTrailingSlash(root);
    ListSubFolders(folders.first(), folders, 0, leftOut);
    QStringList files;
    if (target == QLatin1String("0") || target == QLatin1String("2"))
        CollectAudioFiles(folders, files, leftOut);
    else
        CollectAudioFilesNoWavMp4(folders, files, leftOut);
    return files;
}

void SetAddItemsJobStarter(AddItemsJobStarter starter)
{
    jobStarter() = std::move(starter);
}

void StartAddItemsJob(const AddItemsJob &job, int startRow, const QStringList &files)
{
    if (jobStarter()) {
        jobStarter()(job, startRow, files);
        return;
    }
    RunAddItemsJobInProgressWindow(job, startRow, files);
}
