#include "catalog/catalog_add_jobs.h"

#include "catalog/cancelled_files.h"
#include "catalog/folder_scan.h"
#include "catalog/job_runner.h"
#include "catalog/playlist_entries.h"
#include "catalog/process_param.h"
#include "catalog/read_ahead.h"
#include "language/catalog_column_captions.h"
#include "language/language_ini.h"
#include "platform/apptitle.h"
#include "platform/dialogs.h"
#include "platform/fileops.h"
#include "platform/string_grid.h"
#include "document/add_file_row.h"
#include "formats/catalog_columns.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_state.h"
#include "tags/ordered_tag_reader.h"
#include "tags/tag_io.h"
#include "views/import_playlist_window.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <algorithm>
#include <memory>

#include <sys/stat.h>

namespace {

// Writes one file into row (insert mode of the row writer).
void writeRow(StringGrid &sg, const QString &path, int &row)
{
    int unusedCounter = 0;
    AddFileRow(sg, path, true, unusedCounter, row);
}

// Writes file i of the reader into row and advances row, like writeRow (the row counts as used
// before the file is read).
void writeReadRow(StringGrid &sg, OrderedTagReader &reads, const QString &path, int i, int &row)
{
    const int target = row++;
    const FileTagRead read = reads.take(i);
    WriteCatalogRow(sg, target, path, read.tags, read.header);
}

// A path that names something on disk other than a regular file (FIFO, device, socket, folder).
// (One stat call: this runs once per file of an add job.)
bool isNonRegular(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return !S_ISREG(st.st_mode);
}

// Removes rows without the edited-row bookkeeping.
void removeRowsQuiet(StringGrid &sg, int first, int count)
{
    if (count <= 0 || first >= sg.rowCount())
        return;
    const bool locked = CellsChangeLocked;
    CellsChangeLocked = true;
    sg.removeRows(first, std::min(count, sg.rowCount() - first));
    CellsChangeLocked = locked;
}

bool isEmptyPlaceholder(const StringGrid &sg)
{
    return sg.rowCount() == 2 && CatalogDocument::IsBlankRow(sg, 1);
}

// After Cancel, when files were left: how many of them the catalog took.
void tellCancelled(JobRunner &runner, int taken, int total)
{
    if (!runner.cancelled() || taken >= total)
        return;
    ProgressUi *ui = runner.ui();
    TellCancelledFiles(ui ? ui->messageParent() : nullptr, FilesWork::Added, taken, total);
}

} // namespace

AddJobHooks &addJobHooks()
{
    static AddJobHooks hooks;
    return hooks;
}

QStringList ExpandDroppedFolders(const QStringList &folders, const std::function<void(int k)> &afterFolder,
                                 QStringList *leftOut)
{
    QStringList list;
    for (int k = 0; k < folders.size(); ++k) {
        const QString folder = WithTrailingSlash(folders.at(k));
        list << folder;
        ListSubFolders(folder, list, 0, leftOut);
        if (afterFolder)
            afterFolder(k);
    }
    SortFolderList(list);
    QStringList files;
    CollectAudioFiles(list, files, leftOut);
    return files;
}

int RunAddToCatalog(JobRunner &runner, StringGrid &sg, const QStringList &chosen, int startRow)
{
    const bool fresh = CatalogDocument::IsEmptyCatalog(sg);
    sg.beginUpdate();
    QStringList files;
    files.reserve(chosen.size());
    for (const QString &path : chosen) {
        if (!isNonRegular(path))
            files << path;
    }
    const int n = files.size();
    int written = 0;
    if (n > 0) {
        startRow = qBound(1, startRow, sg.rowCount());
        const bool placeholder = isEmptyPlaceholder(sg);
        const int inserted = placeholder ? n - 1 : n;
        try {
            if (inserted > 0)
                sg.insertRows(startRow, inserted);
        } catch (...) {
            // No memory for the rows: the catalog as it was.
            sg.endUpdate();
            throw;
        }
        int row = startRow;
        try {
            runner.beginItemCounter();
            const auto reads = ReadAhead(files);
            int percent = 0, lastPercent = 0;
            for (int i = 0; i < n; ++i) {
                writeReadRow(sg, *reads, files.at(i), i, row);
                ++written;
                runner.UpdateProgress(percent, lastPercent, i, n);
                runner.itemCounter(i, n);
                if (runner.cancelled())
                    break;
            }
        } catch (...) {
            // The rows written so far stay; the unfilled ones go below. A want of memory stops the
            // job, and is told once it has ended.
            runner.stopsForMemory();
        }
        if (written < n)
            removeRowsQuiet(sg, startRow + written, n - written);
        // A catalog whose placeholder row went with the unfilled rows gets it back.
        if (sg.rowCount() < 2)
            sg.setRowCount(2);
    }
    if (fresh && written > 0)
        WriteCatalogColumnCaptions(sg);
    sg.endUpdate();
    return written;
}

void RunDropFiles(JobRunner &runner, StringGrid &sg, const QStringList &names, const QStringList &droppedLeftOut)
{
    ProgressUi *ui = runner.ui();
    const int originalRows = sg.rowCount();
    const bool placeholder = isEmptyPlaceholder(sg);
    const bool fresh = CatalogDocument::IsEmptyCatalog(sg);
    const int firstRow = placeholder ? 1 : originalRows;
    int row = firstRow;
    EnableAllFormats();
    sg.beginUpdate();
    QStringList leftOut = droppedLeftOut;
    int found = 0; // files of the add phase
    // Listing a dropped tree of many folders lets the messages through as the items do.
    const FolderScanStep listing([&runner] { runner.pumpWhenDue(); });
    try {
        QStringList toAdd;
        bool addPhase = false;
        if (names.size() == 1) {
            const QString &name = names.first();
            const QFileInfo info(name);
            if (info.isDir()) {
                toAdd = ExpandDroppedFolders({name}, {}, &leftOut);
                addPhase = true;
            } else if (info.isFile() && IsAudioFileExt(name)) {
                writeRow(sg, name, row);
            } else if (info.isFile()) {
                Dialogs::messageBox(QStringLiteral("Unsupported file format"), Dialogs::Icon::Error, Dialogs::Ok,
                                    Dialogs::NoButton, ui ? ui->messageParent() : nullptr, AppTitle);
            }
        } else if (names.size() > 1) {
            QStringList folders;
            for (const QString &name : names) {
                const QFileInfo info(name);
                if (info.isDir())
                    folders << name;
                else if (info.isFile() && IsAudioFileExt(name))
                    toAdd << name;
            }
            toAdd << ExpandDroppedFolders(folders, {}, &leftOut);
            addPhase = true;
        }

        if (addPhase) {
            if (ui) {
                ui->setCancelEnabled(true);
                ui->setMarquee(false);
                ui->setBarPosition(0);
                ui->setCaption(Lang(QStringLiteral("Strings"), 22, QStringLiteral("Scanning Tags...")));
            }
            runner.beginItemCounter();
            const int n = toAdd.size();
            found = n;
            if (n > 0)
                sg.setRowCount(std::max(sg.rowCount(), firstRow + n)); // one block
            const auto reads = ReadAhead(toAdd);
            int percent = 0, lastPercent = 0;
            for (int i = 0; i < n; ++i) {
                writeReadRow(sg, *reads, toAdd.at(i), i, row);
                runner.UpdateProgress(percent, lastPercent, i, n);
                runner.itemCounter(i, n);
                if (runner.cancelled())
                    break;
            }
        }
    } catch (...) {
        // The rows written so far stay; the row of the file that failed was counted before it was
        // written and must not stay behind as an empty row. A want of memory is told once the job
        // has ended.
        runner.stopsForMemory();
        if (row > firstRow && sg.isCellEmpty(ColFilePath, row - 1))
            --row;
    }
    if (ui)
        ui->setMarquee(false);
    sg.setRowCount(std::max(row, placeholder ? originalRows : firstRow));
    if (fresh && row > firstRow)
        WriteCatalogColumnCaptions(sg);
    sg.endUpdate();
    tellCancelled(runner, row - firstRow, found);
    if (!leftOut.isEmpty())
        Dialogs::messageBox(LeftOutNamesText(leftOut), Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::NoButton,
                            ui ? ui->messageParent() : nullptr, AppTitle);
}

bool RunImportPlaylistFiles(JobRunner &runner, StringGrid &sg, const QString &playlistPath, const QStringList &lines,
                            int startRow, bool existingOnly)
{
    sg.beginUpdate();
    sg.setRowCount(2);
    sg.clearRow(1); // nothing of the previous first row (user field, row map) joins the new one
    // The lines are resolved one by one as the rows are written: no list of all paths.
    const PlaylistKind kind = PlaylistKindOf(playlistPath);
    const QString folder = PlaylistEntryFolder(playlistPath);
    const int entryCount = kind == PlaylistKind::Pls ? startRow : -1;
    int row = 1;
    int total = int(lines.size()) - 1;
    if (total <= 0)
        total = 1;
    // Room for a row a line, made a piece at a time (a long list's take a while) and cut to the
    // rows written below; without memory for them, none is kept.
    bool roomMade = true;
    try {
        roomMade = lines.isEmpty() || SetRowCountInPieces(sg, 1 + int(lines.size()), [&runner] {
                       runner.pumpWhenDue();
                       return !runner.cancelled();
                   });
    } catch (...) {
        if (!runner.stopsForMemory())
            throw;
        roomMade = false;
    }
    if (!roomMade) {
        sg.setRowCount(1);
        sg.endUpdate();
        return false;
    }
    int percent = 0, lastPercent = 0, entries = 0;
    QString owned;
    QStringView path;
    for (int i = 0; i < lines.size(); ++i) {
        if (entryCount >= 0 && entries >= entryCount)
            break;
        if (!PlaylistLineEntry(kind, folder, lines.at(i), owned, path))
            continue;
        ++entries;
        const int before = row;
        try {
            if (fileops::tooLongForAFile(path)) {
                // No file has such a path: the row of a missing file, made from the line's text
                // without a copy of it or a question to the file system, a long one a piece at a
                // time with the events let through (a Cancel there leaves the row out).
                if (!existingOnly) {
                    if (!WriteMissingFileRow(sg, row, path, [&runner] {
                            runner.pumpWhenDue();
                            return !runner.cancelled();
                        }))
                        break;
                    ++row;
                }
            } else {
                const QString file = path.toString();
                struct stat st;
                if (::stat(QFile::encodeName(file).constData(), &st) != 0) {
                    // Nothing there: the row of a missing file, without handing the path to the tag
                    // reader and the file-date cell to find out twice more.
                    if (!existingOnly)
                        WriteMissingFileRow(sg, row++, path);
                } else if (S_ISREG(st.st_mode)) {
                    writeRow(sg, file, row);
                }
            }
        } catch (...) {
            // This entry's row stays as far as it was written; a row left without its file's
            // name is taken by the next entry instead of staying empty in the catalog. A want of
            // memory stops the job (its rows are given up), told once it has ended.
            if (row > before && sg.isCellEmpty(ColFilePath, before)) {
                sg.clearRow(before);
                row = before;
            }
            if (runner.stopsForMemory())
                break;
        }
        runner.UpdateProgress(percent, lastPercent, i, total);
        if (runner.cancelled())
            break;
    }
    sg.setRowCount(row);
    sg.endUpdate();
    return !runner.cancelled() && !runner.stoppedForMemory();
}

void RegisterCatalogAddJobs(JobRunner &runner)
{
    runner.registerJob(ProgressJobCode::AddToCatalog, [](JobRunner &r) {
        CatalogDocument *doc = TheCatalog();
        if (!doc)
            return;
        const int taken = RunAddToCatalog(r, doc->sg(), ProcessParam.FileList, ProcessParam.StartRow);
        ExplorerStale = true;
        CatalogSaved = false;
        if (addJobHooks().updateDriveCommands)
            addJobHooks().updateDriveCommands();
        ShowRatingImages();
        UpdateItemCount();
        tellCancelled(r, taken, int(ProcessParam.FileList.size()));
    });
    runner.registerJob(ProgressJobCode::DropFiles, [](JobRunner &r) {
        const QStringList names = ProcessParam.DropHandle;
        const QStringList leftOut = ProcessParam.DropLeftOut;
        ProcessParam.DropHandle.clear(); // the drop is released whatever happens
        ProcessParam.DropLeftOut.clear();
        if (CatalogDocument *doc = TheCatalog())
            RunDropFiles(r, doc->sg(), names, leftOut);
    });
    runner.registerJob(ProgressJobCode::ImportPlaylistFiles, [](JobRunner &r) {
        const AddJobHooks &hooks = addJobHooks();
        CatalogDocument *doc = TheCatalog();
        StringGrid *grid = hooks.playlistGrid ? hooks.playlistGrid() : doc ? &doc->sg() : nullptr;
        if (!grid)
            return;
        QString playlist;
        if (hooks.playlistFileName)
            playlist = hooks.playlistFileName();
        else if (frmImportPlaylist && frmImportPlaylist->edPath)
            playlist = frmImportPlaylist->edPath->text();
        const bool existingOnly = hooks.importExistingOnly && hooks.importExistingOnly();
        if (RunImportPlaylistFiles(r, *grid, playlist, ProcessParam.FileList, ProcessParam.StartRow, existingOnly)
            && hooks.playlistFinished)
            hooks.playlistFinished();
    });
}
