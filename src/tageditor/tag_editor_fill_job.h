#pragma once

// Job 10: files loaded into the tag editor. Each new file takes one row in both grids, with the
// second kind's fields in the main grid, its ID3v1 fields in the ID3v1 grid, its tag kind, and the
// catalog row it came from in the ID3v1 grid's hidden column.

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class JobRunner;
class StringGrid;

// One file to load and the catalog row it came from (empty: none).
struct EditorLoadEntry {
    QString path;
    QString catalogRow;
};

// The editor as the job sees it; the window implements it, tests use a plain one.
class EditorFillTarget {
public:
    virtual ~EditorFillTarget() = default;
    virtual StringGrid &v1Grid() = 0;
    virtual StringGrid &mainGrid() = 0;
    // Whether any row holds an unsaved edit of that grid.
    virtual bool isModified(bool v1) const = 0;
    // Rows top..bottom of both grids hold no unsaved edit (loading never counts as one).
    virtual void clearRowsModified(int top, int bottom) = 0;
    // The active grid's selection handler, then column 0 of row selected.
    virtual void selectLoadedRow(int row) { (void)row; }
    // Closing: colours, panels and status bar.
    virtual void fillEnded() {}
};

// The full paths of the editor's rows (File Path + File Name of the main grid, rows 1 on).
QStringList EditorListedPaths(const StringGrid &main);

// The files of sources 0 and 1: those not listed yet, taggable and existing regular files, in
// order; the catalog rows are kept only when recordRows is set. between, when given, is called after
// each candidate (a job lets the events through there).
QList<EditorLoadEntry> FilterCatalogEntries(const QList<EditorLoadEntry> &candidates, const QStringList &listed,
                                            bool recordRows, const std::function<void()> &between = {});
// The files of sources 2 and 3: every path, without a catalog row.
QList<EditorLoadEntry> PlainEntries(const QStringList &paths);

// The catalog rows top..bottom of a grid as entries: path from pathCol + nameCol (nameCol < 0:
// pathCol holds the whole path), catalog row the row index (rowCol < 0) or the text of rowCol;
// between, when given, is called after each row.
QList<EditorLoadEntry> GridEntries(const StringGrid &grid, int top, int bottom, int pathCol, int nameCol, int rowCol,
                                   const std::function<void()> &between = {});

// Reads one file into row of the two grids (its tag fields only) as the job loads it, and returns
// its kind.
QString LoadEditorFile(StringGrid &v1, StringGrid &main, const QString &path, int row);

struct EditorFillResult {
    int firstNewRow = 1;
    int loaded = 0;
    bool skipped = false; // a file was already listed
    bool cancelled = false;
};

// Fills the rows (steps of the job after collecting) and runs the closing steps.
EditorFillResult RunFillTagEditor(JobRunner &runner, EditorFillTarget &target, const QList<EditorLoadEntry> &entries,
                                  const QStringList &listed);

// The editor's side of the job record: sources and what they take.
struct EditorFillSources {
    // Source 0: the catalog grid page's selection (entries with their rows).
    std::function<QList<EditorLoadEntry>()> catalogSelection;
    // Source 1: Find's selected results.
    std::function<QList<EditorLoadEntry>()> findSelection;
    // "Refresh Tags in a Catalog" at the start of the job.
    std::function<bool()> refreshInCatalog;
};
EditorFillSources &editorFillSources();

// The entries of a source (0 to 3); 2 and 3 take ProcessParam.FileList. between, when given, is
// called after each candidate of sources 0 and 1 looked at; their long candidate lists are freed
// aside.
QList<EditorLoadEntry> CollectEditorEntries(int source, const StringGrid &main,
                                            const std::function<void()> &between = {});

// Registers jobs 10 and 5 with the runner, working on the tag editor window's grids.
void RegisterTagEditorJobs(JobRunner &runner);
// What job 5 runs (the tag editor window sets it).
void SetEditorSaveRunner(std::function<void(JobRunner &)> run);
// The target the registered job fills (the tag editor window sets itself).
void SetEditorFillTarget(EditorFillTarget *target);
