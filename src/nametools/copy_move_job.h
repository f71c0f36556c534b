#pragma once

// Progress job 9: copies or moves the chosen files into ProcessParam.DestFolder, keeping their
// folders below it (source 0) or putting them straight into it (source 1, the Copy / Move window's
// plain way). CopyMode: true copy, false move. The job gathers the files itself when it runs.

#include "nametools/copy_move_run.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class JobRunner;
class QWidget;

// ProgressJobSource of job 9.
namespace CopyMoveSource {
inline constexpr qint16 KeepFolders = 0;
inline constexpr qint16 Flat = 1;
} // namespace CopyMoveSource

// The chosen files, each with the catalog row it came from (a row of sg on the grid page, a row of
// the full copy from the explorer page, -1 from the duplicate finder).
struct CopyMoveSelection {
    enum class From { DuplicateFinder, CatalogGrid, Explorer };
    From from = From::CatalogGrid;
    QStringList paths;
    QVector<int> rows;
};

// The files by the program's windows now: the duplicate finder's ticked rows while it is visible;
// else the catalog grid's selected rows (grid page); else the files under the explorer's selected
// items.
CopyMoveSelection CurrentCopyMoveSelection();
// Where the job takes its selection from (tests replace it); by default CurrentCopyMoveSelection.
std::function<CopyMoveSelection()> &copyMoveSelectionSource();

// The sources of a selection: each path once, in order; only existing files from the catalog grid,
// and on the plain way (flat) from every list.
// between() is called every CopyMoveRowsPerLook paths (a job lets the events through there).
QStringList CopyMoveSources(const CopyMoveSelection &selection, bool flat, const std::function<void()> &between = {});
constexpr int CopyMoveRowsPerLook = 1024;
// Source and target of every file below destFolder.
QVector<CopyMoveItem> CopyMoveItems(const QStringList &sources, const QString &destFolder, bool keepFolders);

// What the last run of job 9 worked on and did.
struct CopyMoveJobResult {
    CopyMoveSelection selection;
    QVector<CopyMoveItem> items; // every source with its target
    CopyMoveReport report;
};
CopyMoveJobResult &LastCopyMoveJob();

// The overwrite question: "File already exist: " ... "Overwrite it?"; Yes to All is offered on the
// plain way.
OverwriteAnswer AskOverwrite(const QString &target, bool offerYesToAll, QWidget *parent);

void RunCopyMoveJob(JobRunner &runner);
void RegisterCopyMoveJob(JobRunner &runner);
