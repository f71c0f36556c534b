#include "nametools/copy_move_job.h"

#include "catalog/cancelled_files.h"
#include "catalog/job_runner.h"
#include "catalog/process_param.h"
#include "nametools/copy_move_targets.h"
#include "platform/dialogs.h"
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_hooks.h"
#include "shell/main_window.h"
#include "views/duplicate_finder_window.h"
#include "views/explorer_page.h"

#include <QFileInfo>
#include <QSet>
#include <QTabWidget>

CopyMoveSelection CurrentCopyMoveSelection()
{
    CopyMoveSelection s;
    if (frmDupFinder && frmDupFinder->isVisible()) {
        s.from = CopyMoveSelection::From::DuplicateFinder;
        s.paths = frmDupFinder->GetCheckedFiles();
        s.rows.fill(-1, s.paths.size());
        return s;
    }
    if (frmMain && frmMain->AdvOfficePager && frmMain->AdvOfficePager->currentIndex() != 0) {
        s.from = CopyMoveSelection::From::Explorer;
        QStringList entries;
        ExplorerCollectSelection(entries, true, false);
        for (const QString &entry : entries) {
            const qsizetype bar = entry.lastIndexOf(u'|');
            bool ok = false;
            const int row = entry.mid(bar + 1).toInt(&ok);
            s.paths << (bar < 0 ? entry : entry.left(bar));
            s.rows << (ok ? row : -1);
        }
        return s;
    }
    s.from = CopyMoveSelection::From::CatalogGrid;
    CatalogDocument *doc = TheCatalog();
    if (!doc || !catalogHooks().selection)
        return s;
    const StringGrid &sg = doc->sg();
    const QRect area = catalogHooks().selection();
    if (area.isNull() || CatalogDocument::IsEmptyCatalog(sg))
        return s;
    // Taken in the job (its progress window shown): a selection of millions of rows lets the
    // events through now and then.
    for (int row = std::max(area.top(), 1); row <= area.bottom() && row < sg.rowCount(); ++row) {
        if (row % CopyMoveRowsPerLook == 0)
            JobRunner::instance().pumpWhenDue();
        s.paths << sg.cell(ColFilePath, row) + sg.cell(ColFileName, row);
        s.rows << row;
    }
    return s;
}

std::function<CopyMoveSelection()> &copyMoveSelectionSource()
{
    static std::function<CopyMoveSelection()> source = &CurrentCopyMoveSelection;
    return source;
}

QStringList CopyMoveSources(const CopyMoveSelection &selection, bool flat, const std::function<void()> &between)
{
    QStringList sources;
    QSet<QString> seen;
    const bool existingOnly = flat || selection.from == CopyMoveSelection::From::CatalogGrid;
    qsizetype looked = 0;
    for (const QString &path : selection.paths) {
        if (between && ++looked % CopyMoveRowsPerLook == 0)
            between();
        if (path.isEmpty() || seen.contains(path) || (existingOnly && !QFileInfo(path).isFile()))
            continue;
        seen.insert(path);
        sources << path;
    }
    return sources;
}

QVector<CopyMoveItem> CopyMoveItems(const QStringList &sources, const QString &destFolder, bool keepFolders)
{
    const QStringList places = keepFolders ? KeptFolderPaths(sources) : FlatPaths(sources);
    QVector<CopyMoveItem> items;
    items.reserve(sources.size());
    for (qsizetype i = 0; i < sources.size(); ++i)
        items.append({sources.at(i), TargetBelow(destFolder, places.at(i))});
    return items;
}

CopyMoveJobResult &LastCopyMoveJob()
{
    static CopyMoveJobResult result;
    return result;
}

OverwriteAnswer AskOverwrite(const QString &target, bool offerYesToAll, QWidget *parent)
{
    const int buttons = Dialogs::Yes | (offerYesToAll ? Dialogs::YesToAll : 0) | Dialogs::No | Dialogs::Cancel;
    const int answer = Dialogs::messageBox(QStringLiteral("File already exist: \n%1\nOverwrite it?").arg(target),
                                           Dialogs::Icon::Question, buttons, Dialogs::NoButton, parent,
                                           QStringLiteral("Overwrite file?"));
    switch (answer) {
    case Dialogs::Yes:
        return OverwriteAnswer::Yes;
    case Dialogs::YesToAll:
        return OverwriteAnswer::YesToAll;
    case Dialogs::No:
        return OverwriteAnswer::No;
    default:
        return OverwriteAnswer::Cancel;
    }
}

void RunCopyMoveJob(JobRunner &runner)
{
    const bool copy = ProcessParam.CopyMode;
    const bool keepFolders = ProcessParam.ProgressJobSource != CopyMoveSource::Flat;
    CopyMoveJobResult &last = LastCopyMoveJob();
    last = {};
    last.selection = copyMoveSelectionSource() ? copyMoveSelectionSource()() : CopyMoveSelection();
    // Cancel while the files are gathered: nothing was copied or moved.
    QStringList sources;
    if (!runner.cancelled())
        sources = CopyMoveSources(last.selection, !keepFolders, [&runner] { runner.pumpWhenDue(); });
    if (runner.cancelled()) {
        last.report.cancelled = true;
        return;
    }
    const QVector<CopyMoveItem> items = CopyMoveItems(sources, WithClosingSlash(ProcessParam.DestFolder), keepFolders);

    ProgressUi *ui = runner.ui();
    QWidget *parent = ui ? ui->messageParent() : nullptr;
    CopyMoveRun run(copy);
    run.askOverwrite = [parent, keepFolders](const QString &target) {
        return AskOverwrite(target, !keepFolders, parent);
    };
    int percent = 0, lastPercent = -1;
    run.afterFile = [&](int index, int total, const QString &source) {
        if (ProgressUi *u = runner.ui())
            u->setProgressText(QFileInfo(source).fileName());
        runner.UpdateProgress(percent, lastPercent, index, total);
        runner.pumpMessages();
        return !runner.cancelled();
    };
    last.items = items;
    last.report = run.run(items);
    if (last.report.cancelled && !ProgressCancelled) {
        // Cancel in the overwrite question works as the window's Cancel.
        ProgressCancelled = true;
        if (ui)
            ui->closeNow();
    }
    if (last.report.left > 0)
        TellCancelledFiles(parent, copy ? FilesWork::Copied : FilesWork::Moved, last.report.done.size(), items.size());
    const QString problems = CopyMoveProblemsText(last.report, copy);
    if (!problems.isEmpty())
        Dialogs::messageBox(problems, Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::NoButton, parent);
}

void RegisterCopyMoveJob(JobRunner &runner)
{
    runner.registerJob(ProgressJobCode::CopyMoveKeepFolders, &RunCopyMoveJob);
}
