#pragma once

// The jobs that fill the tag to file name window: job 12 from the catalog selection, job 13 with
// files from the window's own Add Files or the Add Items window; and the row source of job 18.

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class JobRunner;
class StringGrid;

// A file handed to job 12: its full path and the catalog row it was remembered by (a row of sg, or
// of sgtmp for explorer entries; -1 when unknown).
struct CatalogFileEntry {
    QString path;
    int row = -1;
};

// The reading options of the window.
struct RenameReadOptions {
    bool id3v1 = false;
    bool id3v2 = false;
};

// What job 12 needs of the main window; empty hooks take the catalog grid's selection.
struct TagToFileNameJobHooks {
    // The files collected from the explorer page when it is shown (nothing: the grid page is shown).
    std::function<bool(QVector<CatalogFileEntry> &entries)> explorerEntries;
};
TagToFileNameJobHooks &tagToFileNameJobHooks();

// The explorer page's selection when that page is shown: every audio file under the selected items
// with the full-catalog row it was listed by (-1 for an entry without one). False, with nothing
// added, when the grid page is shown. Goes through the hook when one is set.
bool ExplorerPageEntries(QVector<CatalogFileEntry> &entries);

// What the rename windows load from the catalog sg: the explorer page's selection when that page is
// shown, else the entries of the catalog grid's selected rows (between as below).
QVector<CatalogFileEntry> SelectedCatalogEntries(const StringGrid &sg, const std::function<void()> &between = {});

// The entries of the catalog rows top..bottom of sg; between, when given, is called after each row
// (a job lets the events through there).
QVector<CatalogFileEntry> CatalogSelectionEntries(const StringGrid &sg, int top, int bottom,
                                                  const std::function<void()> &between = {});

// Job 12 on grids: fills names and tags from row 1 on. Each entry is found in the catalog by its
// remembered row and path; one the catalog does not hold is skipped. With both reading options off,
// the catalog's values are copied; otherwise the file's tags are read (a missing file gets the
// status "File Not Found"). Both grids end with one row per file, at least one blank row. The rows
// are made beside the grids and take their place at the end: a want of memory leaves both as they
// were and passes on (the job stops and tells it).
void RunLoadTagToFileName(JobRunner &runner, StringGrid &names, StringGrid &tags, const StringGrid &sg,
                          const StringGrid &sgtmp, bool filterActive, const QVector<CatalogFileEntry> &entries,
                          RenameReadOptions read);

// Job 13 on grids: appends the files the window does not list yet (paths compare exactly). A single
// file already listed gives the message "File Already Exist in List".
void RunAddToTagToFileName(JobRunner &runner, StringGrid &names, StringGrid &tags, const QStringList &files,
                           RenameReadOptions read);

// Registers jobs 12 and 13 (on the program's tag to file name window and catalog).
void RegisterTagToFileNameJobs(JobRunner &runner);
