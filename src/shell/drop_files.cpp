#include "shell/drop_files.h"

#include "catalog/folder_scan.h"
#include "catalog/job_runner.h"
#include "catalog/process_param.h"
#include "catalog/progress_window.h"
#include "language/language_ini.h"
#include "platform/apptitle.h"
#include "platform/dialogs.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_hooks.h"
#include "document/catalog_state.h"
#include "shell/import_catalog_file.h"
#include "shell/main_window.h"
#include "document/recent_catalogs.h"
#include "views/import_playlist_window.h"
#include "platform/file_extension.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QWidget>

namespace {

bool s_handling = false;

void showAllFiles()
{
    if (dropHooks().showAllFiles) {
        dropHooks().showAllFiles();
    } else if (FilterActive && RestoreFullGrid()) {
        FilterActive = false;
    }
}

void runDropJob()
{
    if (dropHooks().runProgressJob) {
        dropHooks().runProgressJob();
    } else if (frmProgress) {
        frmProgress->exec();
    } else {
        JobRunner::instance().runTick();
    }
}

class DropFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            QStringList leftOut;
            if (!DroppedFileNames(drag->mimeData(), &leftOut).isEmpty() || !leftOut.isEmpty()) {
                AcceptDropAsCopy(drag);
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            QStringList leftOut;
            const QStringList names = DroppedFileNames(drop->mimeData(), &leftOut);
            if (names.isEmpty() && leftOut.isEmpty())
                break;
            if (!AcceptDropAsCopy(drop))
                return true;
            QTimer::singleShot(0, this, [names, leftOut] { HandleDroppedFiles(names, leftOut); });
            return true;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

DropHooks &dropHooks()
{
    static DropHooks hooks;
    return hooks;
}

DropAction DropActionFor(const QString &firstName)
{
    const QString ext = LowerExtension(firstName);
    if (ext == QLatin1String(".qv"))
        return DropAction::OpenCatalog;
    if (DataFileKindOf(firstName) != DataFileKind::None)
        return DropAction::ImportDataFile;
    if (ext == QLatin1String(".m3u") || ext == QLatin1String(".pls"))
        return DropAction::ImportPlaylist;
    return DropAction::AddFiles;
}

void HandleDroppedFiles(const QStringList &names, const QStringList &leftOut)
{
    // A drop never starts inside a running job, load, save or another drop.
    if (s_handling || JobRunner::jobRunning() || CatalogDocument::busy())
        return;
    // Names that cannot be kept are told at once unless the drop job runs, which tells them with
    // its own.
    const auto tellLeftOut = [&leftOut] {
        if (!leftOut.isEmpty())
            Dialogs::messageBox(LeftOutNamesText(leftOut), Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::NoButton,
                                frmMain, AppTitle);
    };
    if (names.isEmpty()) {
        tellLeftOut();
        return;
    }
    s_handling = true;
    struct Reset {
        ~Reset() { s_handling = false; }
    } reset;

    const QString first = names.first();
    const DropAction action = DropActionFor(first);
    if (action != DropAction::AddFiles) {
        // A data file that cannot be read is refused before anyone is asked to save.
        if (action == DropAction::ImportDataFile && !DataFileReadable(first))
            return;
        if (!QuerySaveCatalog())
            return;
        // The imports return the groups panel to all files themselves once their rows replace the
        // catalog's: one that is cancelled or refused leaves the group shown.
        switch (action) {
        case DropAction::OpenCatalog:
            showAllFiles();
            UpdateRecent(first);
            LoadCatalog(first);
            ShowRatingImages();
            break;
        case DropAction::ImportDataFile:
            if (dropHooks().importDataFile)
                dropHooks().importDataFile(first);
            else if (catalogHooks().importDataFile)
                catalogHooks().importDataFile(first);
            break;
        case DropAction::ImportPlaylist:
            if (dropHooks().openPlaylistImport) {
                dropHooks().openPlaylistImport(first);
            } else if (frmImportPlaylist && frmImportPlaylist->edPath) {
                frmImportPlaylist->edPath->setText(first);
                frmImportPlaylist->exec();
            } else if (catalogHooks().importPlaylist)
                catalogHooks().importPlaylist(first, LowerExtension(first) == QLatin1String(".m3u") ? 3 : 4);
            break;
        case DropAction::AddFiles:
            break;
        }
        return;
    }

    // Rows are added to the whole catalog only: where it cannot be shown again (not memory enough,
    // told), nothing is added.
    showAllFiles();
    if (FilterActive)
        return;
    StartProgressJob(Lang(QStringLiteral("Strings"), 6, QStringLiteral("Making List of Files...")), QString(),
                     ProgressJobCode::DropFiles, 0, false);
    ProcessParam.DropHandle = names;
    ProcessParam.DropLeftOut = leftOut;
    if (ProgressUi *ui = JobRunner::instance().ui()) {
        ui->setCancelEnabled(false);
        ui->setMarquee(true);
    }
    runDropJob();
    ProcessParam.DropHandle.clear();
    ProcessParam.DropLeftOut.clear();

    CatalogSaved = false;
    ExplorerStale = true;
    UpdateItemCount();
    if (dropHooks().afterAddFiles)
        dropHooks().afterAddFiles();
    BackupGrid();
    ShowRatingImages();
}

void InstallDropTarget(QWidget *window)
{
    if (!window)
        return;
    window->setAcceptDrops(true);
    window->installEventFilter(new DropFilter(window));
}
