/*
 * Loads files into the tag editor's two grids, one row per file. The registered job gathers
 * entries from a numbered source, and RunFillTagEditor reserves rows for them, fills each through
 * LoadEditorFile and trims the rows it did not use. Tags pass through the global CurrentTags
 * record, which the next read overwrites, so its fields must be in a grid before that read starts.
 * Both grids keep the same row count and row numbers, with row 0 as the header. The jobs look up
 * the fill target and the save routine when they run, so these may be set after registration.
 */
#include "tageditor/tag_editor_fill_job.h"

#include "catalog/job_runner.h"
#include "catalog/process_param.h"
#include "language/language_ini.h"
#include "platform/dialogs.h"
#include "platform/freed_aside.h"
#include "platform/string_grid.h"
#include "tageditor/picture_jobs.h"
#include "tageditor/tag_editor_columns.h"
#include "tageditor/tag_kinds.h"
#include "tags/tag_io.h"
#include "tags/tag_readers.h"
#include "tags/tag_records.h"

#include <QFileInfo>
#include <QSet>

#include <memory>

namespace {

// Null until SetEditorFillTarget assigns through the returned reference. The pointer owns nothing,
// so a target must be reset to null here before it is destroyed.
EditorFillTarget *&fillTarget()
{
    static EditorFillTarget *target = nullptr;
    return target;
}

std::function<void(JobRunner &)> &saveRunner()
{
    static std::function<void(JobRunner &)> run;
    return run;
}

// A reader exists for the file type (.cda and .vqf files have none).
bool hasReader(const QString &ext)
{
    // .wav counts by itself, whatever SecondKindForExt returns for it.
    return ext == QLatin1String(".wav") || !EditorKinds::SecondKindForExt(ext).isEmpty();
}

void putV1Fields(StringGrid &v1, int row)
{
    v1.setCell(V1Col::Artist, row, CurrentTags.Artist);
    v1.setCell(V1Col::Title, row, CurrentTags.Title);
    v1.setCell(V1Col::Album, row, CurrentTags.Album);
    v1.setCell(V1Col::Year, row, CurrentTags.Year);
    v1.setCell(V1Col::Track, row, CurrentTags.Track);
    v1.setCell(V1Col::Genre, row, CurrentTags.Genre);
    v1.setCell(V1Col::Comment, row, CurrentTags.Comment);
}

void putMainFields(StringGrid &main, int row)
{
    // The pointers stand in the order of the main grid's columns from 0 to ImageComment, and the
    // loop takes one for each of them. A column added in that range needs its pointer at the same
    // place, or texts land in the wrong column and the loop reads past the array.
    const StructTags &t = CurrentTags;
    const QString *fields[] = {&t.Artist, &t.Title,     &t.Album,    &t.Year,       &t.Track,
                               &t.Genre,  &t.Comment,   &t.Composer, &t.OrigArtist, &t.Copyright,
                               &t.URL,    &t.EncodedBy, &t.Lyrics,   &t.Pictures,   &t.PictureComments};
    for (int c = 0; c <= EditCol::ImageComment; ++c)
        main.setCell(c, row, *fields[c]);
}

bool readForEditor(const QString &path, const QString &ext, int mode)
{
    // Clearing first keeps the fields of the file read before out of this row; NoTags is the kind
    // that stays if the reader sets none.
    ClearTagRecord();
    CurrentTags.TagType = TagKind::NoTags;
    ReadTagsForEditor(path, ext, mode);
    return CurrentTags.HasTag != 0;
}

// The ID3v1 tag a True Audio, Musepack or WavPack file read from its APE tag carries beside it:
// shown in the ID3v1 grid (a save of the row keeps it as it is).
void putV1BesideApe(StringGrid &v1, const QString &path, const QString &ext, int row)
{
    if (ext != QLatin1String(".tta") && ext != QLatin1String(".mpc") && ext != QLatin1String(".wv"))
        return;
    ClearTagRecord();
    // The file's own reader has reported the APE tag, so the MP3 reader is asked for the ID3v1 tag
    // alone. The row's kind stays APE whatever this finds, since the caller kept its label.
    ReadTagsMp3(path, 1);
    CleanTagRecordSpaces();
    if (CurrentTags.TagType == TagKind::ID3v1)
        putV1Fields(v1, row);
}

} // namespace

// Reads in one or two passes. For a file with both tags, mode 2 gives ID3v2 and fills the main
// grid, then mode 1 gives ID3v1 and fills the other grid, and the result is ID3v1v2. When mode 2
// already reports ID3v1, its fields go straight to the ID3v1 grid and there is no second pass.
QString LoadEditorFile(StringGrid &v1, StringGrid &main, const QString &path, int row)
{
    const QString ext = EditorKinds::ExtensionOf(path);
    // Only regular files are opened, whatever the source; types without a reader carry no tag.
    if (!hasReader(ext) || !QFileInfo(path).isFile())
        return TagKind::NoTags;
    const bool first = readForEditor(path, ext, 2);
    // A copy, because the second pass replaces CurrentTags while the result still depends on the
    // first label.
    const QString label = CurrentTags.TagType;
    if (first) {
        if (label == TagKind::ID3v1)
            putV1Fields(v1, row);
        else
            putMainFields(main, row);
    }
    if (label == TagKind::ID3v2 || label == TagKind::NoTags) {
        const bool second = readForEditor(path, ext, 1);
        if (second)
            putV1Fields(v1, row);
        if (first && second)
            return TagKind::ID3v1v2;
        if (second)
            return TagKind::ID3v1;
        if (first)
            return TagKind::ID3v2;
        // Neither pass found a tag; the kind the second one left is passed on, with NoTags in
        // place of an empty one.
        return CurrentTags.TagType.isEmpty() ? TagKind::NoTags : CurrentTags.TagType;
    }
    if (first && label == TagKind::APE)
        putV1BesideApe(v1, path, ext, row);
    return first ? label : TagKind::NoTags;
}

QStringList EditorListedPaths(const StringGrid &main)
{
    QStringList paths;
    for (int r = 1; r < main.rowCount(); ++r) {
        // A row without a file name is the blank row an empty editor keeps, not a file.
        if (main.isCellEmpty(EditCol::FileName, r))
            continue;
        paths << main.cell(EditCol::FilePath, r) + main.cell(EditCol::FileName, r);
    }
    return paths;
}

QList<EditorLoadEntry> FilterCatalogEntries(const QList<EditorLoadEntry> &candidates, const QStringList &listed,
                                            bool recordRows, const std::function<void()> &between)
{
    // Paths compare exactly: "Song.mp3" and "song.mp3" are two files.
    const QSet<QString> known(listed.cbegin(), listed.cend());
    QList<EditorLoadEntry> out;
    for (const EditorLoadEntry &e : candidates) {
        // Runs ahead of the tests, so candidates that are dropped let events through as well.
        if (between)
            between();
        // The file system is asked last, only for paths that passed the tests before it.
        if (e.path.isEmpty() || known.contains(e.path) || !IsTaggableFile(e.path) || !QFileInfo(e.path).isFile())
            continue;
        out.append({e.path, recordRows ? e.catalogRow : QString()});
    }
    return out;
}

QList<EditorLoadEntry> PlainEntries(const QStringList &paths)
{
    QList<EditorLoadEntry> out;
    out.reserve(paths.size());
    for (const QString &p : paths)
        out.append({p, QString()});
    return out;
}

QList<EditorLoadEntry> GridEntries(const StringGrid &grid, int top, int bottom, int pathCol, int nameCol, int rowCol,
                                   const std::function<void()> &between)
{
    QList<EditorLoadEntry> out;
    // Row 0 is the header. Asked for rows 0 to 9 of a grid with 5 rows, this gives rows 1 to 4; a
    // grid with only its header gives an empty list.
    top = qMax(top, 1);
    bottom = qMin(bottom, grid.rowCount() - 1);
    // Made at its full length at once: grown as it fills, a list of millions moves its entries in one
    // step each time.
    out.reserve(qMax(0, bottom - top + 1));
    for (int r = top; r <= bottom; ++r) {
        QString path = grid.cell(pathCol, r);
        if (nameCol >= 0)
            path += grid.cell(nameCol, r);
        out.append({path, rowCol < 0 ? QString::number(r) : grid.cell(rowCol, r)});
        if (between)
            between();
    }
    return out;
}

EditorFillResult RunFillTagEditor(JobRunner &runner, EditorFillTarget &target, const QList<EditorLoadEntry> &entries,
                                  const QStringList &listed)
{
    StringGrid &v1 = target.v1Grid();
    StringGrid &main = target.mainGrid();
    const QSet<QString> known(listed.cbegin(), listed.cend());
    EditorFillResult result;
    {
        GridUpdateBracket v1Update(v1), mainUpdate(main);
        // An empty editor still has two rows, the header and a blank one, and the first file takes
        // over that blank row.
        const bool empty = main.rowCount() == 2 && main.isCellEmpty(EditCol::FileName, 1);
        result.firstNewRow = empty ? 1 : main.rowCount();
        int next = result.firstNewRow;
        try {
            const int n = int(entries.size());
            // Room for every entry at once: with 5 rows held and 10 files, both grids grow to 15
            // and the new files take rows 5 to 14.
            v1.setRowCount(result.firstNewRow + n);
            main.setRowCount(result.firstNewRow + n);
            int percent = 0, lastPercent = 0;
            for (int i = 0; i < n; ++i) {
                runner.UpdateProgress(percent, lastPercent, i, n);
                const QString &path = entries.at(i).path;
                if (known.contains(path)) {
                    // A listed file gives back one reserved row. next stays where it is, so the
                    // following file leaves no gap.
                    v1.setRowCount(v1.rowCount() - 1);
                    main.setRowCount(main.rowCount() - 1);
                    result.skipped = true;
                    continue;
                }
                const int row = next;
                v1.clearRow(row);
                main.clearRow(row);
                v1.setCell(V1Col::CatalogRow, row, entries.at(i).catalogRow);
                // The folder keeps its closing slash, because EditorListedPaths joins folder and
                // name without adding one. A path without a slash gives -1, hence an empty folder
                // and the whole text as name.
                const int slash = int(path.lastIndexOf(QLatin1Char('/')));
                const QString name = path.mid(slash + 1);
                const QString folder = path.left(slash + 1);
                v1.setCell(V1Col::FileName, row, name);
                v1.setCell(V1Col::FilePath, row, folder);
                main.setCell(EditCol::FileName, row, name);
                main.setCell(EditCol::FilePath, row, folder);
                const QString kind = LoadEditorFile(v1, main, path, row);
                main.setCell(EditCol::TagsVersion, row, kind);
                v1.setCell(V1Col::TagsVersion, row, kind);
                // Advanced only once the row is complete: if reading throws, the half-filled row
                // still lies at next and is cut off below.
                ++next;
                ++result.loaded;
                // Tested after the load, so the file just read keeps its row.
                if (runner.cancelled()) {
                    result.cancelled = true;
                    break;
                }
            }
            if (!result.skipped && result.loaded > 0) {
                target.selectLoadedRow(result.firstNewRow);
            } else if (result.skipped && n == 1) {
                Dialogs::messageBox(Lang(QStringLiteral("Strings"), 29, QStringLiteral("File Already Exist in List")),
                                    Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::NoButton,
                                    runner.ui() ? runner.ui()->messageParent() : nullptr);
            }
        } catch (...) {
            // The files after the failing one are not loaded; the closing steps still run. A want of
            // memory stops the job too, which tells it.
            runner.stopsForMemory();
        }
        // Loading never counts as an edit; the rows held before keep theirs.
        target.clearRowsModified(result.firstNewRow, next - 1);
        // Rows reserved for files that were not reached (Cancel or a failure) go again.
        if (main.rowCount() > next) {
            // With 5 rows held, 10 files and a Cancel after the third, next is 8 and both grids
            // shrink from 15 to 8 rows.
            v1.setRowCount(next);
            main.setRowCount(next);
        }
        // Brings back the header and blank row when nothing was loaded into an empty editor.
        if (main.rowCount() < 3) {
            v1.setRowCount(2);
            main.setRowCount(2);
        }
        mainUpdate.end();
        v1Update.end();
    }
    // Called after both update brackets have ended, and also when no file was loaded.
    target.fillEnded();
    return result;
}

EditorFillSources &editorFillSources()
{
    static EditorFillSources sources;
    return sources;
}

// Sources 0 and 1 lose their listed files here. Sources 2 and 3 keep them, so RunFillTagEditor
// meets them, sets skipped and can tell the user. An unset source function or an unknown number
// gives an empty list.
QList<EditorLoadEntry> CollectEditorEntries(int source, const StringGrid &main, const std::function<void()> &between)
{
    const EditorFillSources &s = editorFillSources();
    const bool record = s.refreshInCatalog && s.refreshInCatalog();
    const auto filtered = [&](const std::function<QList<EditorLoadEntry>()> &candidates) {
        if (!candidates)
            return QList<EditorLoadEntry>();
        const FreedAsideAtEnd<QList<EditorLoadEntry>> all(candidates());
        return FilterCatalogEntries(*all, EditorListedPaths(main), record, between);
    };
    switch (source) {
    case 0:
        return filtered(s.catalogSelection);
    case 1:
        return filtered(s.findSelection);
    case 2:
    case 3:
        return PlainEntries(ProcessParam.FileList);
    default:
        return {};
    }
}

void SetEditorFillTarget(EditorFillTarget *target)
{
    fillTarget() = target;
}

void SetEditorSaveRunner(std::function<void(JobRunner &)> run)
{
    saveRunner() = std::move(run);
}

void RegisterTagEditorJobs(JobRunner &runner)
{
    RegisterPictureJobs(runner);
    runner.registerJob(ProgressJobCode::SaveEditorTags, [](JobRunner &r) {
        if (saveRunner())
            saveRunner()(r);
    });
    runner.registerJob(ProgressJobCode::LoadTagEditor, [](JobRunner &r) {
        EditorFillTarget *target = fillTarget();
        if (!target)
            return;
        const StringGrid &main = target->mainGrid();
        QList<EditorLoadEntry> entries = CollectEditorEntries(ProcessParam.ProgressJobSource, main,
                                                              [&r] { r.pumpWhenDue(); });
        // A Cancel while the files were gathered loads none of them.
        if (r.cancelled())
            entries.clear();
        // Runs even with no entries, so the closing steps and fillEnded still happen. The listed
        // paths are taken afresh, after the events let through while collecting.
        RunFillTagEditor(r, *target, entries, EditorListedPaths(main));
    });
}
