#pragma once

// The jobs that put new rows into the catalog grid, one row per audio file:
// job 6 inserts chosen files at a row, job 1 appends dropped files and folders, job 3 fills a grid
// with the entries of an imported playlist (the import keeps it apart from the catalog until the
// job is done). Jobs 6 and 1 keep the rows they wrote when they are cancelled, and say how many of
// their files they took.

#include <QString>
#include <QStringList>

#include <functional>

class JobRunner;
class StringGrid;

// What the add jobs need of windows that are not theirs; empty hooks do nothing.
struct AddJobHooks {
    std::function<void()> updateDriveCommands;
    // Job 3: the imported playlist's path (without a hook: the Import Playlist window's path) and
    // whether only existing files are imported ("Import existing files only"; without a hook: no).
    std::function<QString()> playlistFileName;
    std::function<bool()> importExistingOnly;
    // Job 3: the grid its rows go to (without a hook: the catalog grid), and what it calls when it
    // went through every line, neither cancelled nor stopped by an error.
    std::function<StringGrid *()> playlistGrid;
    std::function<void()> playlistFinished;
};
AddJobHooks &addJobHooks();

// Registers jobs 1, 3 and 6 with the runner; their bodies work on the program's catalog grid.
void RegisterCatalogAddJobs(JobRunner &runner);

// Job 6 on a grid: inserts rows at startRow for the files (one row fewer when row 1 is the empty
// placeholder, which takes the last file) and writes them. Cancel or an error removes the inserted
// rows that were not written. Files that exist but are no regular files are passed over. Files
// written into an empty catalog start a new one: its header row takes the catalog's captions.
// Returns the number of rows written. (The job itself, after Cancel, also says how many of its
// files were added.)
int RunAddToCatalog(JobRunner &runner, StringGrid &sg, const QStringList &files, int startRow);

// Job 1 on a grid: the dropped names (files and folders) appended to the catalog. Folders and
// files of dropped folders whose names cannot be kept are named, after leftOut (dropped names that
// could not be kept), in one message at the end. Files written into an empty catalog start a new
// one, whose header row takes the catalog's captions. After Cancel a message says how many of the
// files found were added (CancelledFilesText).
void RunDropFiles(JobRunner &runner, StringGrid &sg, const QStringList &names, const QStringList &leftOut = {});

// Job 3 on a grid: the playlist's lines turned into paths and written from row 1 on. False when
// Cancel stopped it before the last line.
bool RunImportPlaylistFiles(JobRunner &runner, StringGrid &sg, const QString &playlistPath, const QStringList &lines,
                            int startRow, bool existingOnly);

// The drop job's expansion of folders (the types of FormatFlags): each folder and all folders below it,
// sorted, then the audio files of each folder, sorted per folder. Folders end in "/". Symbolic
// links to folders are not followed, /proc, /sys and /dev are never entered, and only regular
// files are listed. afterFolder(k) runs after dropped folder k has been walked. Folders and files
// whose names cannot be kept go to leftOut.
QStringList ExpandDroppedFolders(const QStringList &folders, const std::function<void(int k)> &afterFolder = {},
                                 QStringList *leftOut = nullptr);
