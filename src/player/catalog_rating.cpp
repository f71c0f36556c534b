#include "player/catalog_rating.h"

#include "catalog/cancelled_files.h"
#include "catalog/job_runner.h"
#include "catalog/process_param.h"
#include "catalog/progress_window.h"
#include "language/lang_format.h"
#include "language/language_ini.h"
#include "platform/apptitle.h"
#include "platform/dialogs.h"
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_hooks.h"
#include "document/catalog_state.h"
#include "document/cells_change_lock.h"
#include "player/player_popup.h"
#include "tags/file_rating.h"
#include "tags/tag_records.h"

#include <QFileInfo>
#include <QRect>

#include <algorithm>

QString RatingCellText(int value)
{
    if (value < 2)
        return QString();
    return QStringLiteral("\r\n") + QString::number(RatingValueToStars(value));
}

TagWriteResult SetFileRating(const QString &path, int value, int /*stars*/, int row)
{
    const TagWriteResult written = WriteFileRating(path, value);
    if (!written)
        return written;
    CatalogDocument *doc = TheCatalog();
    if (!doc)
        return written;
    StringGrid &sg = doc->sg();
    StringGrid &sgtmp = doc->sgtmp();
    const QString text = RatingCellText(value);
    const CellsChangeLock lock; // the copy into sgtmp is ours
    int full = -1;
    if (row >= 1 && row < sg.rowCount()) {
        sg.setCell(ColRating, row, text);
        full = FilterActive ? CatalogDocument::FullCopyRow(sg, row) : row;
        if (!sg.isHiddenColumn(ColRating)) {
            const int stars = RatingValueToStars(value);
            sg.setCellImage(ColRating, row, text.isEmpty() || stars < 1 ? -1 : stars - 1);
        }
    } else if (FilterActive) {
        // A file outside the group shown: its row of the full copy takes the rating, which All
        // Files and Save show.
        full = FindCatalogRowOfFile(sgtmp, path);
    }
    if (full >= 1 && full < sgtmp.rowCount())
        sgtmp.setCell(ColRating, full, text);
    return written;
}

RatingPlaybackHooks &ratingPlaybackHooks()
{
    static RatingPlaybackHooks hooks;
    return hooks;
}

QStringList RunRatingJob(JobRunner &runner, int top, int bottom, int stars, RatingJobCount *count)
{
    QStringList failed;
    CatalogDocument *doc = TheCatalog();
    if (!doc)
        return failed;
    const StringGrid &sg = doc->sg();
    top = std::max(1, top);
    bottom = std::min(bottom, sg.rowCount() - 1);
    const int value = StarsToRatingValue(stars);
    int percent = 0, last = 0;
    const int total = std::max(1, bottom - top + 1);
    RatingPlaybackHooks &playback = ratingPlaybackHooks();
    if (count) {
        // The rows whose file the job is to write: an MP3 or Ogg file by its name.
        *count = RatingJobCount();
        for (int row = top; row <= bottom; ++row)
            count->total += IsRateableName(sg.cell(ColFileName, row)) ? 1 : 0;
    }
    for (int row = top; row <= bottom; ++row) {
        if (runner.cancelled()) {
            // Stopped with files left to write, or only with rows the job passes over.
            for (int left = row; count && left <= bottom && !count->cancelled; ++left)
                count->cancelled = IsRateableName(sg.cell(ColFileName, left));
            break;
        }
        const QString path = sg.cell(ColFilePath, row) + sg.cell(ColFileName, row);
        if (!IsRateableFile(path)) {
            // One row whose file is missing says so; with several rows it is passed over.
            if (top == bottom && !QFileInfo(path).isFile())
                Dialogs::messageBox(
                    LangFormat(Lang(QStringLiteral("Strings"), 49, QStringLiteral("File '%s' Not Found")), {path}),
                    Dialogs::Icon::Error, Dialogs::Ok, Dialogs::NoButton,
                    runner.ui() ? runner.ui()->messageParent() : nullptr, QString::fromLatin1(AppTitle));
            runner.pumpMessages();
            continue;
        }
        if (playback.suspend)
            playback.suspend(path);
        const TagWriteResult result = SetFileRating(path, value, stars, row);
        if (playback.resume)
            playback.resume();
        if (!result)
            failed << path + QStringLiteral(": ") + result.error;
        else if (count)
            ++count->written;
        runner.UpdateProgress(percent, last, row - top + 1, total);
        // Cancel is answered after every row, not only every two seconds.
        runner.pumpMessages();
    }
    return failed;
}

namespace {
QStringList lastFailures;
}

void RegisterRatingJob(JobRunner &runner)
{
    runner.registerJob(ProgressJobCode::SetRating, [](JobRunner &r) {
        const QRect sel = catalogHooks().selection ? catalogHooks().selection() : QRect();
        RatingJobCount count;
        lastFailures = sel.isValid() ? RunRatingJob(r, sel.top(), sel.bottom(), ProcessParam.StartRow, &count)
                                     : QStringList();
        if (count.cancelled)
            TellCancelledFiles(r.ui() ? r.ui()->messageParent() : nullptr, FilesWork::Written, count.written,
                               count.total);
    });
}

void ApplyRatingToSelection(int stars)
{
    CatalogDocument *doc = TheCatalog();
    if (!doc || JobRunner::jobRunning())
        return;
    JobRunner &runner = JobRunner::instance();
    if (!runner.hasJob(ProgressJobCode::SetRating))
        RegisterRatingJob(runner);
    lastFailures.clear();
    doc->sg().beginUpdate();
    doc->beginCatalogSave();
    StartProgressJob(Lang(QStringLiteral("Strings"), 24, QStringLiteral("Saving Tags...")), QString(),
                     ProgressJobCode::SetRating, 0, false);
    ProcessParam.StartRow = stars;
    if (frmProgress)
        frmProgress->exec();
    else
        runner.runTick();
    CatalogSaved = false;
    doc->endCatalogSave();
    doc->sg().endUpdate();
    if (!lastFailures.isEmpty())
        Dialogs::showError(QStringLiteral("The rating could not be written into these files:\n")
                               + lastFailures.join(u'\n'),
                           catalogHooks().dialogParent ? catalogHooks().dialogParent() : nullptr);
}
