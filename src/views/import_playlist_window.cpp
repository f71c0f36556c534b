/*
 * Takes a path from the path box, the browse button or a hook and turns it into a new catalog.
 * Browsing loads a data file on the spot but only fills the path box for a playlist; the action
 * button then hands path, scan mode and two callbacks to ImportPlaylistIntoCatalog, whose result
 * kind decides whether the window closes. File name and filter travel through the shared
 * ImportDialog().
 */
#include "views/import_playlist_window.h"

#include "catalog/catalog_add_jobs.h"
#include "catalog/job_runner.h"
#include "catalog/playlist_entries.h"
#include "catalog/progress_window.h"
#include "language/catalog_tool_texts.h"
#include "language/language_blocks.h"
#include "language/language_ini.h"
#include "platform/dialogs.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_hooks.h"
#include "platform/fixed_border.h"
#include "shell/drop_files.h"
#include "shell/import_catalog_file.h"
#include "views/export_window.h"
#include "views/file_window_frame.h"
#include "views/playlist_import.h"
#include "views/widget_name.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmImportPlaylist *frmImportPlaylist = nullptr;

namespace {

// Must not return before the job has ended: the import checks right afterwards whether the job
// reported that it finished, and otherwise counts as cancelled.
void runPlaylistJob()
{
    if (frmProgress)
        frmProgress->exec();
    else
        JobRunner::instance().runTick();
}

} // namespace

TfrmImportPlaylist::TfrmImportPlaylist(QWidget *parent)
    : FileWindowFrame(parent, QStyle::SP_DialogOpenButton, "btnImport")
{
    setObjectName(QStringLiteral("frmImportPlaylist"));
    // A second pointer to the frame's own button; its click arrives through the runAction()
    // override, so none is connected here.
    btnImport = action;
    rbtnScanTags = named(new QRadioButton(gbOptions), "rbtnScanTags");
    rbtnSkip = named(new QRadioButton(gbOptions), "rbtnSkip");
    chbImportExisting = named(new QCheckBox(gbOptions), "chbImportExisting");
    rbtnScanTags->setChecked(true);
    options->addWidget(rbtnScanTags);
    options->addWidget(rbtnSkip);
    options->addWidget(chbImportExisting);
    connect(btnPath, &QPushButton::clicked, this, [this] { btnPathClick(); });
    ApplyLanguage();
    RegisterLanguageBlock(LanguageSlot::ImportPlaylist, this, QStringLiteral("Import Playlist"),
                          [this] { ApplyLanguage(); });
    GiveFixedBorder(this, QSize(369, 308));
}

void TfrmImportPlaylist::ApplyLanguage()
{
    ApplyLanguageTableBlock(this, ImportPlaylistTexts());
}

void TfrmImportPlaylist::ShowForPath(const QString &path, int filterIndex, bool saveSettled)
{
    edPath->setText(path);
    // A drop passes 0, which keeps the filter the shared dialog already has.
    if (filterIndex > 0)
        ImportDialog().filterIndex = filterIndex;
    // Holds for this one modal showing; the reset after exec() makes the next showing ask about a
    // modified catalog again.
    m_saveSettled = saveSettled;
    exec();
    m_saveSettled = false;
}

bool TfrmImportPlaylist::settleCatalog()
{
    if (m_saveSettled)
        return true;
    return QuerySaveCatalog();
}

bool TfrmImportPlaylist::btnImportClick()
{
    if (!pathGiven())
        return false;
    const QString path = edPath->text();
    CatalogDocument *doc = TheCatalog();
    if (!doc)
        return false;
    const PlaylistImportMode mode = rbtnSkip->isChecked() ? PlaylistImportMode::SkipScanning
                                                          : PlaylistImportMode::ScanTags;
    // The save question goes in as a callback because it is due only once the playlist has been
    // read and found to hold entries, so an unreadable or empty one never raises it.
    const PlaylistImportResult result = ImportPlaylistIntoCatalog(
        *doc, path, mode, chbImportExisting->isChecked(), [this] { return settleCatalog(); }, runPlaylistJob);
    switch (result.kind) {
    case PlaylistImportResult::Imported:
        accept();
        return true;
    case PlaylistImportResult::Empty:
        Dialogs::messageBox(result.message, Dialogs::Icon::Information, Dialogs::Ok, Dialogs::NoButton, this,
                            windowTitle());
        // Closes the window although the return value is false, since the catalog was not
        // replaced.
        accept();
        return false;
    case PlaylistImportResult::Failed:
        Dialogs::messageBox(result.message, Dialogs::Icon::Error, Dialogs::Ok, Dialogs::NoButton, this, windowTitle());
        // The window stays open here so that the path can be corrected and tried again.
        edPath->setFocus();
        return false;
    case PlaylistImportResult::Cancelled:
    case PlaylistImportResult::Refused:
        break;
    }
    return false;
}

void TfrmImportPlaylist::btnPathClick()
{
    ImportDialog().fileName = edPath->text();
    if (!RunImportDialog(ImportDialog().filterIndex))
        return;
    const QString path = ImportDialog().fileName;
    if (DataFileKindOf(path) != DataFileKind::None) {
        // A data file replaces the catalog at once, once its format is known to be readable.
        if (!DataFileReadable(path))
            return;
        // Declining here closes the whole window, whereas declining during a playlist import
        // leaves it open.
        if (!settleCatalog()) {
            reject();
            return;
        }
        if (ImportCatalogFile(path, false))
            accept();
        return;
    }
    // Nothing is imported yet, so the scan mode and the existing-files option can still be changed
    // before the action button is pressed.
    if (PlaylistKindOf(path) != PlaylistKind::Other) {
        edPath->setText(path);
        return;
    }
    Dialogs::messageBox(QStringLiteral("Unsupported file format"), Dialogs::Icon::Warning, Dialogs::Ok,
                        Dialogs::NoButton, this, windowTitle());
}

void InstallPlaylistImportHooks()
{
    // An import sets these for its own run; outside one the job asks the window.
    AddJobHooks &jobs = addJobHooks();
    jobs.playlistFileName = [] { return ImportDialog().fileName; };
    // Without a window this yields false, so no entry is left out for a missing file.
    jobs.importExistingOnly = [] { return frmImportPlaylist && frmImportPlaylist->chbImportExisting->isChecked(); };
    catalogHooks().importPlaylist = [](const QString &path, int filterIndex) {
        // Passing true marks the catalog as settled, so the window does not repeat the save
        // question.
        if (frmImportPlaylist)
            frmImportPlaylist->ShowForPath(path, filterIndex, true);
    };
    dropHooks().openPlaylistImport = [](const QString &path) {
        if (frmImportPlaylist)
            frmImportPlaylist->ShowForPath(path, 0, true);
    };
}
