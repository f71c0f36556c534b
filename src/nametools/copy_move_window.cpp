/*
 * Lets the user pick a destination, runs the copy or move as a progress job and then brings the
 * open catalog in line with what was moved. Both action buttons lead to startCopyMove, which
 * checks the destination, fills ProcessParam, runs the job and reads the outcome from
 * LastCopyMoveJob. After a move that kept the folders, FollowKeptFolderMove rewrites the path
 * cells; after a flat move, MovedCatalogRows names the rows to take out. Both look rows up through
 * CatalogRef from the row numbers and paths of the selection, and both leave the catalog alone
 * when the files came from the duplicate finder.
 */
#include "nametools/copy_move_window.h"

#include "catalog/job_runner.h"
#include "catalog/process_param.h"
#include "catalog/progress_window.h"
#include "language/catalog_tool_texts.h"
#include "language/language_blocks.h"
#include "language/language_ini.h"
#include "nametools/copy_move_job.h"
#include "nametools/copy_move_targets.h"
#include "platform/dialogs.h"
#include "platform/fixed_border.h"
#include "platform/shared_routines.h"
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "shell/catalog_grid_commands.h"
#include "document/catalog_state.h"
#include "document/cells_change_lock.h"
#include "platform/named_widgets.h"
#include "views/catalog_ref.h"
#include "views/duplicate_finder_window.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QToolButton>

TfrmCopyMove *frmCopyMove = nullptr;

namespace {

QString text(int key, const char *english)
{
    return Lang(QStringLiteral("CopyMoveFiles"), key, QString::fromUtf8(english));
}

// Hands the widget back with its own type, so that creating, naming and storing it fit in one
// expression.
template<class W>
W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

TfrmCopyMove::TfrmCopyMove(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCopyMove"));
    auto *root = new QVBoxLayout(this);
    // No margins here, so the caption band reaches the window's edges; the body below it brings
    // its own.
    root->setContentsMargins(0, 0, 0, 0);
    const CaptionBand band = AddCaptionBand(this, QString(), QString());
    lblCaption = band.caption;
    lblCaptionExt = band.captionExt;

    auto *body = new QGridLayout;
    body->setContentsMargins(12, 8, 12, 12);
    body->setVerticalSpacing(6);
    root->addLayout(body, 1);
    lblCSource = named(new QLabel(this), "lblCSource");
    edSource = named(new QLineEdit(this), "edSource");
    // Display only: Open fills it, and startCopyMove never reads it.
    edSource->setEnabled(false);
    lblCDest = named(new QLabel(this), "lblCDest");
    edDest = named(new QLineEdit(this), "edDest");
    btnBrowse = named(new QToolButton(this), "btnBrowse");
    btnBrowse->setText(QStringLiteral("..."));
    btnBrowse->setFixedSize(21, 21);
    cbFolderHierarchy = named(new QCheckBox(this), "cbFolderHierarchy");
    cbFolderHierarchy->setChecked(true);
    body->addWidget(lblCSource, 0, 0, 1, 2);
    body->addWidget(edSource, 1, 0, 1, 2);
    body->addWidget(lblCDest, 2, 0, 1, 2);
    body->addWidget(edDest, 3, 0);
    body->addWidget(btnBrowse, 3, 1);
    body->addWidget(cbFolderHierarchy, 4, 0, 1, 2);
    // The empty row 5 takes the spare height and so keeps the buttons in row 6 at the bottom.
    body->setRowStretch(5, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnCopy = named(new QPushButton(this), "btnCopy");
    btnMove = named(new QPushButton(this), "btnMove");
    btnCancel = named(new QPushButton(this), "btnCancel");
    btnCopy->setDefault(true);
    for (QPushButton *b : {btnCopy, btnMove, btnCancel}) {
        b->setMinimumWidth(80);
        buttons->addWidget(b);
    }
    body->addLayout(buttons, 6, 0, 1, 2);

    connect(btnBrowse, &QToolButton::clicked, this, [this] { btnBrowseClick(); });
    connect(edDest, &QLineEdit::textChanged, this, [this] { edDestChange(); });
    connect(btnCopy, &QPushButton::clicked, this, [this] { btnCopyClick(); });
    connect(btnMove, &QPushButton::clicked, this, [this] { btnMoveClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject); // Esc rejects as well
    ApplyLanguage();
    RegisterLanguageBlock(LanguageSlot::CopyMove, this, QStringLiteral("Copy / Move"), [this] { ApplyLanguage(); });
    // The field starts empty and textChanged has not fired yet, so the buttons are greyed by hand
    // once.
    edDestChange();
    GiveFixedBorder(this, QSize(392, 268));
}

void TfrmCopyMove::ApplyLanguage()
{
    ApplyLanguageTableBlock(this, CopyMoveTexts());
}

void TfrmCopyMove::edDestChange()
{
    // Only emptiness counts here: a single space enables the buttons, and startCopyMove then
    // refuses it because it does not start with "/".
    const bool any = !edDest->text().isEmpty();
    btnCopy->setEnabled(any);
    btnMove->setEnabled(any);
}

void TfrmCopyMove::btnBrowseClick()
{
    const QString folder = Dialogs::getExistingDirectory(this, text(3, "Destination:"), edDest->text());
    // An empty result leaves the folder typed before as it is.
    if (!folder.isEmpty())
        edDest->setText(WithClosingSlash(folder));
}

bool TfrmCopyMove::startCopyMove(bool copy)
{
    // The text is taken once, so the checks, the folder creation and the job all work on the same
    // destination.
    const QString dest = edDest->text();
    if (dest.isEmpty())
        return false;
    // Without this test QFileInfo would look for a relative text below the working folder of the
    // program.
    if (!dest.startsWith(u'/')) {
        Dialogs::messageBox(QStringLiteral("The destination must be a full folder path, starting with \"/\"."),
                            Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::NoButton, this, windowTitle());
        return false;
    }
    // The disk is asked again after each attempt: when ForceFolders did not produce the folder,
    // the question comes back, until the folder exists or the answer is not Yes.
    while (!QFileInfo(dest).isDir()) {
        const int answer = Dialogs::messageBox(
            text(11, "The specified folder does not exist. Do you want to create it?"), Dialogs::Icon::Question,
            Dialogs::Yes | Dialogs::No, Dialogs::NoButton, this, windowTitle());
        if (answer != Dialogs::Yes)
            return false;
        ForceFolders(dest);
    }

    const bool keepFolders = cbFolderHierarchy->isChecked();
    StartProgressJob(text(1, "Copy / Move Files"), QString(), ProgressJobCode::CopyMoveKeepFolders,
                     keepFolders ? CopyMoveSource::KeepFolders : CopyMoveSource::Flat, false);
    // The mode and the folder must be in ProcessParam before the job is run below. The closing
    // slash lets a relative path be appended directly.
    ProcessParam.CopyMode = copy;
    ProcessParam.DestFolder = WithClosingSlash(dest);
    // exec returns only when the progress window has closed, so the catalog update below works on
    // the job's outcome. Without that window the runner is called directly.
    if (frmProgress)
        frmProgress->exec();
    else
        JobRunner::instance().runTick();

    // The duplicate finder's files leave the catalog as it is.
    const bool fromDupFinder = frmDupFinder && frmDupFinder->isVisible();
    // A copy leaves the sources where they were, so the catalog rows still name existing files and
    // need no change.
    if (!copy && !fromDupFinder) {
        // The files live on below the destination, so their rows stay and only their paths change.
        // The explorer is marked stale even when no catalog row followed.
        if (keepFolders) {
            ExplorerStale = true;
            if (CatalogDocument *doc = TheCatalog())
                if (FollowKeptFolderMove(LastCopyMoveJob(), doc->sg(), doc->sgtmp(), FilterActive) > 0)
                    CatalogSaved = false;
        } else if (CatalogDocument *doc = TheCatalog()) {
            const CopyMoveJobResult &last = LastCopyMoveJob();
            // Only files the job reports as done count; a file that failed or was not reached
            // keeps its row.
            const QVector<int> rows = MovedCatalogRows(last.selection, last.report.done, doc->sg(), doc->sgtmp(),
                                                       FilterActive);
            if (!rows.isEmpty()) {
                {
                    // The lock and the update bracket cover just this inner block: the lock is
                    // gone before the item count and the rating images are refreshed below.
                    const CellsChangeLock lock;
                    doc->sg().beginUpdate();
                    CatalogGridCommands::RemoveCatalogRowSet(doc->sg(), doc->sgtmp(), rows);
                    // Comes after the removal, which may have taken the last data row.
                    doc->ensureDataRow();
                    doc->sg().endUpdate();
                }
                CatalogSaved = false;
                ExplorerStale = true;
                doc->updateItemCount();
                doc->showRatingImages();
            }
        }
    }
    // Reached whatever the job reported: files that could not be moved do not keep the window
    // open.
    accept();
    return true;
}

void TfrmCopyMove::Open(const QString &sourceText)
{
    if (!frmCopyMove)
        return;
    // Only the source text is replaced; the destination keeps what it held when the window was
    // last closed.
    frmCopyMove->edSource->setText(sourceText);
    frmCopyMove->exec();
}

// Walks the selection, not the moved list, because only the selection pairs a path with its row.
// The result follows the selection's order and is not sorted: with rows 5, 2, 9 selected, still in
// place, and the files of 5 and 9 moved, it is 5, 9.
QVector<int> MovedCatalogRows(const CopyMoveSelection &selection, const QStringList &moved, const StringGrid &sg,
                              const StringGrid &sgtmp, bool filterActive)
{
    QVector<int> rows;
    if (selection.from == CopyMoveSelection::From::DuplicateFinder || moved.isEmpty())
        return rows;
    // A set, so that a long selection does not search the whole moved list once per file.
    const QSet<QString> gone(moved.cbegin(), moved.cend());
    CatalogRef ref(sg, sgtmp, filterActive);
    QSet<int> taken;
    for (qsizetype i = 0; i < selection.paths.size(); ++i) {
        const QString &path = selection.paths.at(i);
        if (!gone.contains(path))
            continue;
        // The stored row is only a hint that goes to the lookup along with the path; -1 stands in
        // when the selection has fewer rows than paths.
        const int row = ref.resolve(selection.rows.value(i, -1), path).sgRow;
        // Row 0 is no data row, and lower values mean the file has no row in sg. A path selected
        // twice must not put its row into the list twice.
        if (row >= 1 && !taken.contains(row)) {
            taken.insert(row);
            rows << row;
        }
    }
    return rows;
}

// Works in two passes: first it pairs each moved file's rows with the new folder and name, then it
// writes both grids. A file without a target or a catalog row is left out.
int FollowKeptFolderMove(const CopyMoveJobResult &last, StringGrid &sg, StringGrid &sgtmp, bool filterActive)
{
    if (last.selection.from == CopyMoveSelection::From::DuplicateFinder || last.report.done.isEmpty())
        return 0;
    QHash<QString, QString> targets;
    // Maps each source to its planned target. A planned target does not prove a move, so the done
    // list is checked as well below.
    for (const CopyMoveItem &item : last.items)
        if (!item.target.isEmpty())
            targets.insert(item.source, item.target);
    const QSet<QString> moved(last.report.done.cbegin(), last.report.done.cend());
    // All rows are found before any changes, while the catalog still names the old paths.
    struct Follow {
        CatalogRows rows;
        QString folder, name;
    };
    QList<Follow> follows;
    CatalogRef ref(sg, sgtmp, filterActive);
    for (qsizetype i = 0; i < last.selection.paths.size(); ++i) {
        const QString &path = last.selection.paths.at(i);
        const QString target = targets.value(path);
        if (!moved.contains(path) || target.isEmpty())
            continue;
        const CatalogRows rows = ref.resolve(last.selection.rows.value(i, -1), path);
        if (!rows.found())
            continue;
        // The folder keeps its closing slash: "/b/x/a.mp3" has its last slash at 4 and splits into
        // "/b/x/" and "a.mp3".
        const qsizetype slash = target.lastIndexOf(u'/');
        follows.append({rows, target.left(slash + 1), target.mid(slash + 1)});
    }
    const CellsChangeLock lock;
    // Each grid has its own row number for the file. One may lack it, for instance sg while a
    // filter hides the row, so each number is checked against its own grid.
    for (const Follow &f : follows)
        for (auto [grid, row] : {std::pair<StringGrid *, int>(&sg, f.rows.sgRow), {&sgtmp, f.rows.sgtmpRow}})
            if (row >= 1 && row < grid->rowCount()) {
                grid->setCell(ColFilePath, row, f.folder);
                grid->setCell(ColFileName, row, f.name);
            }
    // Counts files, not cells or grids: a file written in both grids is one.
    return int(follows.size());
}
