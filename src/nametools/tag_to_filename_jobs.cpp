/*
 * Fills the window's two grids, names and tags, in step: row r of one and row r of the other
 * describe the same file. The registered jobs gather the entries or files, take the reading
 * options from the window and hand its grids to the two Run functions. Loading builds new rows
 * aside and exchanges them for the old ones, while adding appends to the grids in place. Tags read
 * from a file pass through the shared CurrentTags and CurrentHeaderInfo, so each file's values
 * must be copied into cells before the next file is read.
 */
#include "nametools/tag_to_filename_jobs.h"

#include "catalog/job_runner.h"
#include "catalog/process_param.h"
#include "language/language_ini.h"
#include "views/catalog_ref.h"
#include "nametools/name_validation.h"
#include "nametools/rename_template.h"
#include "nametools/tag_to_filename_window.h"
#include "platform/dialogs.h"
#include "platform/freed_aside.h"
#include "platform/out_of_memory.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "formats/catalog_columns.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_hooks.h"
#include "document/catalog_state.h"
#include "shell/main_window.h"
#include "tags/audio_format.h"
#include "tags/tag_io.h"
#include "tags/tag_readers.h"
#include "tags/tag_records.h"
#include "views/explorer_page.h"
#include "platform/file_extension.h"

#include <QFileInfo>
#include <QLocale>
#include <QSet>

TagToFileNameJobHooks &tagToFileNameJobHooks()
{
    static TagToFileNameJobHooks hooks;
    return hooks;
}

namespace {

bool isRegularFile(const QString &path)
{
    return RenameFileSystem::real().exists(path);
}

// Reads the file's tags by the reading options and writes the tag cells they give, then the stream
// values. ID3v1 only fills Artist to Comment.
void readRowTags(const QString &path, RenameReadOptions read, StringGrid &tags, int row)
{
    const bool mp3 = LowerExtension(path) == QLatin1String(".mp3");
    int lastColumn = RenameTagCol::LastText;
    // A single option picks one tag version, which only an .mp3 can be asked for. With both
    // options on, or both off, the reader chosen by extension decides.
    if (read.id3v1 && !read.id3v2) {
        mp3 ? ReadTagsMp3(path, 1) : ReadTagsByExtension(path);
        // Columns 7 to 11 are then not written and keep what the row held, so the row should come
        // in blank.
        lastColumn = 6;
    } else if (read.id3v2 && !read.id3v1 && mp3) {
        ReadTagsMp3(path, 2);
    } else {
        ReadTagsByExtension(path);
    }
    const StructTags &t = CurrentTags;
    // The order is that of the tag grid's columns: the index in this array is the column number, 0
    // for Artist to 11 for EncodedBy.
    const QString values[] = {t.Artist,  t.Title,    t.Album,      t.Year,      t.Track, t.Genre,
                              t.Comment, t.Composer, t.OrigArtist, t.Copyright, t.URL,   t.EncodedBy};
    for (int c = 0; c <= lastColumn; ++c)
        tags.setCell(c, row, values[c]);
    const StructHeaderInfo &h = CurrentHeaderInfo;
    tags.setCell(12, row, h.Duration);
    // Two decimals in the user's number format: 3.456 becomes "3.46" in English and "3,46" in
    // German.
    tags.setCell(13, row, QLocale().toString(double(h.SizeMB), 'f', 2));
    tags.setCell(14, row, h.Bitrate);
    tags.setCell(15, row, h.SampleRate);
}

void setProgressText(JobRunner &runner, const QString &text)
{
    if (ProgressUi *ui = runner.ui())
        ui->setProgressText(text);
}

RenameReadOptions windowReadOptions()
{
    RenameReadOptions read;
    // Without the window both options stay off.
    if (frmTagFName) {
        read.id3v1 = frmTagFName->mReadID3v1->isChecked();
        read.id3v2 = frmTagFName->mReadID3v2->isChecked();
    }
    return read;
}

} // namespace

QVector<CatalogFileEntry> CatalogSelectionEntries(const StringGrid &sg, int top, int bottom,
                                                  const std::function<void()> &between)
{
    QVector<CatalogFileEntry> entries;
    // Keeps the range off the heading and within the grid: 0 to 99 in a grid of 10 rows becomes 1
    // to 9, nine entries. A range that ends before it starts gives none.
    top = std::max(top, 1);
    bottom = std::min(bottom, sg.rowCount() - 1);
    // Made at its full length at once: grown as it fills, a list of millions moves its entries in one
    // step each time.
    entries.reserve(std::max(0, bottom - top + 1));
    for (int r = top; r <= bottom; ++r) {
        entries.push_back({CatalogRef::pathOf(sg, r), r});
        if (between)
            between();
    }
    return entries;
}

void RunLoadTagToFileName(JobRunner &runner, StringGrid &names, StringGrid &tags, const StringGrid &sg,
                          const StringGrid &sgtmp, bool filterActive, const QVector<CatalogFileEntry> &entries,
                          RenameReadOptions read)
{
    const bool reading = read.id3v1 || read.id3v2;
    CatalogRef ref(sg, sgtmp, filterActive);
    // The rows are made beside the window's lists and take their place at the end: memory that runs
    // out meanwhile stops the job (which tells it) with the lists as they were. The rows not taken,
    // or the lists' rows before, are freed aside.
    StringGrid newNames, newTags;
    // Declared after the two grids and therefore destroyed before them, while their rows still
    // exist.
    const RowsFreedAsideAtEnd freeNames(newNames), freeTags(newTags);
    // Row 0 is copied too, since the new rows replace the old ones together with their heading.
    newNames.copyRowFrom(names, 0, 0, names.totalColCount());
    newTags.copyRowFrom(tags, 0, 0, tags.totalColCount());
    // A long list's rows are made a piece at a time, the events let through between.
    const auto pause = [&runner] {
        runner.pumpWhenDue();
        return true;
    };
    for (StringGrid *g : {&newNames, &newTags})
        SetRowCountInPieces(*g, entries.size() + 1, pause);
    int next = 1;
    int percent = 0, lastPercent = 0;
    const int total = entries.size();
    try {
        for (int i = 0; i < total; ++i) {
            runner.pumpWhenDue();
            // Cancelling leaves the loop, not the function: the rows filled so far still go into
            // the window.
            if (runner.cancelled())
                break;
            const CatalogFileEntry &e = entries.at(i);
            const CatalogRows rows = ref.resolve(e.row, e.path);
            if (!rows.found())
                continue;
            // A row found in sg is preferred and sgtmp serves otherwise; k counts in whichever of
            // the two was chosen.
            const StringGrid &cat = rows.sgRow >= 0 ? sg : sgtmp;
            const int k = rows.sgRow >= 0 ? rows.sgRow : rows.sgtmpRow;
            // A row is used up only once its entry is found, so skipped entries leave no gaps.
            const int r = next++;
            newNames.setCell(RenameCol::CatalogRow, r, QString::number(k));
            newNames.setCell(RenameCol::Path, r, cat.cell(ColFilePath, k));
            newNames.setCell(RenameCol::OldName, r, cat.cell(ColFileName, k));
            if (!reading) {
                // One number serves both grids here, so ColArtist to ColEncodedBy must match the
                // tag columns 0 to 11. The stream values below are placed one by one.
                for (int c = ColArtist; c <= ColEncodedBy; ++c)
                    newTags.setCell(c, r, cat.cell(c, k));
                newTags.setCell(12, r, cat.cell(ColDuration, k));
                newTags.setCell(13, r, cat.cell(ColFileSize, k));
                newTags.setCell(14, r, cat.cell(ColBitrate, k));
                newTags.setCell(15, r, cat.cell(ColFrequency, k));
                continue;
            }
            // A missing file keeps its row, with its names and the status but no tags.
            if (!isRegularFile(e.path)) {
                newNames.setCell(RenameCol::Status, r, RenameStatus::FileNotFound());
                continue;
            }
            setProgressText(runner, e.path);
            runner.UpdateProgress(percent, lastPercent, i, total);
            readRowTags(e.path, read, newTags, r);
            if (runner.cancelled())
                break;
        }
    } catch (...) {
        // Out of memory passes on before the window's grids are touched. After any other failure
        // the row being filled counts as written, as next has already moved past it.
        if (IsOutOfMemory(std::current_exception()))
            throw;
        // Another failure: the rows written so far stay.
    }
    // With five entries of which one was skipped, next is 5: the heading and four files. With none
    // found the count is 2, which leaves one blank row.
    newNames.setRowCount(std::max(2, next));
    newTags.setRowCount(std::max(2, next));
    // (An exchange gives the rows over before its views hear of it.)
    bool namesTaken = false, tagsTaken = false;
    try {
        // The flag is set before the call because a failure comes out of it after the rows have
        // changed hands, and that grid then has to be changed back.
        namesTaken = true;
        names.exchangeRowsWith(newNames);
        tagsTaken = true;
        tags.exchangeRowsWith(newTags);
    } catch (...) {
        // The window's views could not take the rows: the lists before come back.
        if (!CaughtOutOfMemory())
            throw;
        // A second exchange undoes the first. If tags failed, both grids are restored; if names
        // failed, tags was never touched.
        if (tagsTaken)
            tags.exchangeRowsWith(newTags);
        if (namesTaken)
            names.exchangeRowsWith(newNames);
        throw;
    }
    // Copying from the catalog never calls UpdateProgress, so the bar is filled here in one go.
    if (!reading)
        if (ProgressUi *ui = runner.ui())
            ui->setBarPosition(100);
}

void RunAddToTagToFileName(JobRunner &runner, StringGrid &names, StringGrid &tags, const QStringList &files,
                           RenameReadOptions read)
{
    QSet<QString> known;
    bool rowOneFilled = false;
    // Only the shown columns decide whether row 1 holds a file or is the blank row of an empty
    // window. A blank row's path must not enter the known ones.
    for (int c = 0; c < RenameCol::Shown; ++c)
        rowOneFilled = rowOneFilled || !names.isCellEmpty(c, 1);
    for (int r = 1; r < names.rowCount(); ++r)
        if (r > 1 || rowOneFilled)
            known.insert(OldPathOfRow(names, r));
    // An empty window takes its first file in the blank row 1.
    int row = names.rowCount() == 2 && !rowOneFilled ? 1 : names.rowCount();
    // (Ended however the job ends: a failure stops it with the rows added so far.)
    GridUpdateBracket namesUpdate(names), tagsUpdate(tags);
    int percent = 0, lastPercent = 0;
    for (int i = 0; i < files.size(); ++i) {
        const QString &f = files.at(i);
        if (known.contains(f)) {
            // The message is for a lone file; among several, those already listed are passed over
            // silently.
            if (files.size() == 1)
                Dialogs::messageBox(Lang(QStringLiteral("Strings"), 29, QStringLiteral("File Already Exist in List")),
                                    Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::NoButton,
                                    runner.ui() ? runner.ui()->messageParent() : nullptr);
            continue;
        }
        runner.UpdateProgress(percent, lastPercent, i, files.size());
        // The grids only grow here: the blank row 1 of an empty window is reused without adding
        // one.
        names.setRowCount(std::max(names.rowCount(), row + 1));
        tags.setRowCount(std::max(tags.rowCount(), row + 1));
        names.clearRow(row);
        tags.clearRow(row);
        // "/music/a.mp3" is split into "/music/" and "a.mp3". Without a slash the index is -1, so
        // the path is empty and the whole text is the name.
        const qsizetype slash = f.lastIndexOf(u'/');
        names.setCell(RenameCol::Path, row, f.left(slash + 1));
        names.setCell(RenameCol::OldName, row, f.mid(slash + 1));
        readRowTags(f, read, tags, row);
        setProgressText(runner, f);
        ++row;
        // Checked after the row is complete and counted, so the last file read stays in the list.
        if (runner.cancelled())
            break;
    }
    names.setRowCount(std::max(2, row));
    tags.setRowCount(std::max(2, row));
    tagsUpdate.end();
    namesUpdate.end();
}

bool ExplorerPageEntries(QVector<CatalogFileEntry> &entries)
{
    // A set hook replaces the page check and the collecting altogether, its answer included.
    if (tagToFileNameJobHooks().explorerEntries)
        return tagToFileNameJobHooks().explorerEntries(entries);
    if (!frmMain || !frmMain->AdvOfficePager || frmMain->AdvOfficePager->currentIndex() != 1)
        return false;
    QStringList list;
    ExplorerCollectSelection(list, true, false);
    for (const QString &item : list) {
        // An item is a path, with "|" and a row number after it when the row is known:
        // "/music/a.mp3|57" gives row 57. No bar, or no number after it, gives -1.
        const qsizetype bar = item.indexOf(u'|');
        bool ok = false;
        const int row = bar < 0 ? -1 : item.mid(bar + 1).toInt(&ok);
        entries.push_back({bar < 0 ? item : item.left(bar), ok ? row : -1});
    }
    return true;
}

QVector<CatalogFileEntry> SelectedCatalogEntries(const StringGrid &sg, const std::function<void()> &between)
{
    QVector<CatalogFileEntry> entries;
    // True ends the search even when the explorer selection is empty; the grid's selection is not
    // used in its place.
    if (ExplorerPageEntries(entries))
        return entries;
    const QRect sel = catalogHooks().selection ? catalogHooks().selection() : QRect();
    return sel.isNull() ? QVector<CatalogFileEntry>() : CatalogSelectionEntries(sg, sel.top(), sel.bottom(), between);
}

void RegisterTagToFileNameJobs(JobRunner &runner)
{
    runner.registerJob(ProgressJobCode::LoadTagToFileName, [](JobRunner &r) {
        // Window and catalog are looked up when the job runs, not when it is registered, so the
        // window may be made later.
        CatalogDocument *doc = TheCatalog();
        if (!frmTagFName || !doc)
            return;
        // A long selection is gathered letting the events through; its entries are freed aside.
        const FreedAsideAtEnd<QVector<CatalogFileEntry>> entries(
            SelectedCatalogEntries(doc->sg(), [&r] { r.pumpWhenDue(); }));
        RunLoadTagToFileName(r, *frmTagFName->sg->grid(), *frmTagFName->sgTmp->grid(), doc->sg(), doc->sgtmp(),
                             FilterActive, *entries, windowReadOptions());
    });
    runner.registerJob(ProgressJobCode::AddToTagToFileName, [](JobRunner &r) {
        if (!frmTagFName)
            return;
        // Any other source gives an empty list, with which the job leaves the rows as they are.
        const QStringList files = ProcessParam.ProgressJobSource == 0 || ProcessParam.ProgressJobSource == 1
                                      ? ProcessParam.FileList
                                      : QStringList();
        RunAddToTagToFileName(r, *frmTagFName->sg->grid(), *frmTagFName->sgTmp->grid(), files, windowReadOptions());
    });
}
