#pragma once

// Files and folders dropped on the main window. The first name's extension decides: a catalog is
// opened, a data file or a playlist is imported, anything else is handed to the drop job, which
// appends the audio files among the names, and those inside dropped folders, to the catalog.

#include "shell/drop_names.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

enum class DropAction { OpenCatalog, ImportDataFile, ImportPlaylist, AddFiles };

DropAction DropActionFor(const QString &firstName);

// What the drop handling needs of windows that are not the shell's; empty hooks fall back to the
// behaviour noted.
struct DropHooks {
    // Returns the groups panel to "All Files" (fallback: the full catalog is restored when a group
    // is shown).
    std::function<void()> showAllFiles;
    // A ".bin", ".csv", ".xls", ".xlsx", ".sql" or ".mdb" file (fallback: catalogHooks().importDataFile).
    std::function<void(const QString &path)> importDataFile;
    // A ".m3u" or ".pls" file (fallback: the Import Playlist window shown modally with its path).
    std::function<void(const QString &path)> openPlaylistImport;
    // Shows the progress window modally for the drop job (fallback: frmProgress, or the runner's
    // tick straight away when there is no window).
    std::function<void()> runProgressJob;
    // After the drop job: the drive commands and the colour highlighting renewed.
    std::function<void()> afterAddFiles;
};
DropHooks &dropHooks();

// Handles one drop of names (whole local paths, in drop order). leftOut: dropped names that cannot
// be kept (DroppedFileNames); they are named with the drop job's own in one message.
void HandleDroppedFiles(const QStringList &names, const QStringList &leftOut = {});

// Makes a window accept drops of local files and hand them to HandleDroppedFiles (after the drop
// event has returned, so the dragging program is not kept waiting).
void InstallDropTarget(QWidget *window);
