#include "nametools/filename_to_tag_jobs.h"

#include "catalog/cancelled_files.h"
#include "catalog/job_runner.h"
#include "catalog/process_param.h"
#include "language/language_ini.h"
#include "nametools/filename_to_tag_window.h"
#include "nametools/trim_spaces_window.h"
#include "platform/dialogs.h"
#include "platform/freed_aside.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "formats/catalog_columns.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_hooks.h"
#include "document/catalog_state.h"
#include "document/cells_change_lock.h"
#include "tageditor/tag_editor_save_job.h"
#include "tags/audio_format.h"
#include "tags/tag_io.h"
#include "tags/tag_library.h"
#include "tags/tag_readers.h"
#include "tags/tag_records.h"
#include "views/catalog_ref.h"
#include "platform/file_extension.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <optional>

namespace {

bool in(const QString &ext, std::initializer_list<const char *> list)
{
    for (const char *e : list)
        if (ext == QLatin1String(e))
            return true;
    return false;
}

// The formats the ID3 writer handles: their two tags are written field by field.
bool id3Carrier(const QString &ext)
{
    return in(ext, {".mp3", ".wav", ".tta", ".mpc", ".wv"});
}

// Formats whose own tag is the only one: no ID3v1 write follows the ID3v2 write.
bool noId3v1Step(const QString &ext)
{
    return in(ext, {".wma", ".ogg", ".spx", ".ape", ".flac", ".fla", ".ac3"});
}

// The MP4 writer's formats: one write, so the ID3v1 values never replace the ID3v2 values.
bool mp4Family(const QString &ext)
{
    return in(ext, {".aac", ".m4a", ".m4b", ".m4p"});
}

void setProgressText(JobRunner &runner, const QString &text)
{
    if (ProgressUi *ui = runner.ui())
        ui->setProgressText(text);
}

void alreadyListed(JobRunner &runner, int key)
{
    Dialogs::messageBox(Lang(QStringLiteral("Strings"), key, QStringLiteral("File Already Exist in List")),
                        Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::NoButton,
                        runner.ui() ? runner.ui()->messageParent() : nullptr);
}

QSet<QString> listedPaths(const StringGrid &sg1)
{
    QSet<QString> known;
    const bool rowOne = FileNameRowOneFilled(sg1);
    for (int r = 1; r < sg1.rowCount(); ++r)
        if (r > 1 || rowOne)
            known.insert(FileNameRowPath(sg1, r));
    return known;
}

// The row the next file goes to: the blank row 1 of an empty window, else a new row at the end.
int firstFreeRow(const StringGrid &sg1)
{
    return FileNameRowOneFilled(sg1) ? sg1.rowCount() : 1;
}

// Makes row exist in both grids and empties it (the hidden catalog-row cell included).
void openRow(StringGrid &sg1, StringGrid &sg2, int row, const QString &path)
{
    for (StringGrid *g : {&sg1, &sg2}) {
        if (g->rowCount() <= row)
            g->setRowCount(row + 1);
        g->clearRow(row);
    }
    const qsizetype slash = path.lastIndexOf(u'/');
    sg1.setCell(FNameCol::Path, row, path.left(slash + 1));
    sg1.setCell(FNameCol::Name, row, path.mid(slash + 1));
    sg2.setCell(FNameCol::V2Name, row, path.mid(slash + 1));
}

// Both grids end one past the last row taken, with at least the blank row 1.
void finishRows(StringGrid &sg1, StringGrid &sg2, int next)
{
    sg1.setRowCount(std::max(2, next));
    sg2.setRowCount(std::max(2, next));
}

// The twelve text fields of a tag record in grid order: Artist, Title, Album, Year, Track, Genre,
// Comment (the ID3v1 seven), then Composer, OrigArtist, Copyright, URL, EncodedBy.
using TextField = QString StructTags::*;
const TextField textFields[] = {&StructTags::Artist,    &StructTags::Title,    &StructTags::Album,
                                &StructTags::Year,      &StructTags::Track,    &StructTags::Genre,
                                &StructTags::Comment,   &StructTags::Composer, &StructTags::OrigArtist,
                                &StructTags::Copyright, &StructTags::URL,      &StructTags::EncodedBy};
constexpr int V1FieldCount = 7;
constexpr int V2FieldCount = 12;

// count fields of a record from the cells of row, from column first on.
StructTags gridValues(const StringGrid &grid, int row, int first, int count)
{
    StructTags t;
    for (int i = 0; i < count; ++i)
        t.*textFields[i] = grid.cell(first + i, row);
    return t;
}

// count fields of a record into the cells of row, from column first on.
void putValues(const StructTags &t, StringGrid &grid, int row, int first, int count)
{
    for (int i = 0; i < count; ++i)
        grid.setCell(first + i, row, t.*textFields[i]);
}

Mp3Fields v2Fields()
{
    return {Mp3Field::Artist,     Mp3Field::Title,     Mp3Field::Album,   Mp3Field::Year,
            Mp3Field::Track,      Mp3Field::Genre,     Mp3Field::Comment, Mp3Field::Composer,
            Mp3Field::OrigArtist, Mp3Field::Copyright, Mp3Field::URL,     Mp3Field::EncodedBy};
}

// Whether a cell still holds the file's value: the value itself, or the value as the window shows
// it with its spaces trimmed (by the option to trim while reading, or by the automatic trimming
// before Apply). Such a cell writes nothing: a leading blank the file holds stays.
bool holdsStored(const QString &cell, const QString &stored)
{
    if (cell == stored)
        return true;
    if (stored.isEmpty())
        return false;
    const QString collapsed = CollapseSpaces(stored);
    return cell == collapsed || cell == TfrmDelSpaces::TrimText(stored) || cell == TfrmDelSpaces::TrimText(collapsed);
}

// The fields (of the first count, in the order of textFields, which is the order of Mp3Field)
// whose cells still hold the file's values leave fields.
void dropUnchanged(const StructTags &cells, const StructTags &stored, int count, Mp3Fields &fields)
{
    for (int i = 0; i < count; ++i)
        if (holdsStored(cells.*textFields[i], stored.*textFields[i]))
            fields.remove(Mp3Field(i));
}

// The file's own tag in CurrentTags, as the file holds it, with the cells that changed set over
// it: what the grids do not hold (lyrics, rating, ...) and what they hold unchanged is written back
// as it was.
void setChangedOverOwn(const QString &file, const QString &ext, const StructTags &cells, int count)
{
    ClearTagRecord();
    ReadTagsAsStored(file, ext, 0);
    CurrentTags.Rating = QStringLiteral("-1");
    for (int i = 0; i < count; ++i)
        if (!holdsStored(cells.*textFields[i], CurrentTags.*textFields[i]))
            CurrentTags.*textFields[i] = cells.*textFields[i];
}

// Writes the fields of the two ID3 tags that changed in one replacement of the file, so that a
// refused write leaves both tags as they were. A field whose cell still holds what the file's tag
// holds is not written; the ID3v1 fields of a file without ID3v1 tag all are (the tag is made).
TagWriteResult writeId3Row(EditorTagWriters &writers, const QString &file, const StructTags &v2, Mp3Fields v2Set,
                           const StructTags &v1, Mp3Fields v1Set)
{
    if (!v2Set.isEmpty()) {
        ClearTagRecord();
        ReadTagsMp3(file, 2);
        dropUnchanged(v2, CurrentTags, V2FieldCount, v2Set);
    }
    if (!v1Set.isEmpty()) {
        TAudioTagLibrary lib;
        lib.AUDIOAnalyzeFileW(file);
        if (!lib.ID3V1GetVersionW().isEmpty()) {
            StructTags stored;
            stored.Artist = lib.ID3V1GetArtistW();
            stored.Title = lib.ID3V1GetTitleW();
            stored.Album = lib.ID3V1GetAlbumW();
            stored.Year = lib.ID3V1GetYearW();
            stored.Track = lib.ID3V1GetTrackW();
            stored.Genre = lib.ID3V1GetGenreW();
            stored.Comment = lib.ID3V1GetCommentW();
            dropUnchanged(v1, stored, V1FieldCount, v1Set);
        }
    }
    if (!v2Set.isEmpty() && !v1Set.isEmpty())
        return writers.writeMp3Both(file, v2, v2Set, v1, v1Set);
    if (!v2Set.isEmpty())
        return writers.writeMp3(file, 2, 0, v2, v2Set);
    if (!v1Set.isEmpty())
        return writers.writeMp3(file, 1, 0, v1, v1Set);
    return TagWriteResult::success();
}

// Writes one row's file; returns the first failure, or success.
TagWriteResult applyRow(EditorTagWriters &writers, const StringGrid &sg1, const StringGrid &sg2, int row,
                        const QString &file, const FileNameApplyOptions &o)
{
    const QString ext = LowerExtension(sg1.cell(FNameCol::Name, row));
    // A True Audio, Musepack or WavPack file read by its APE tag had that tag in its ID3v2 row and
    // nothing in its ID3v1 row: its APE tag is written, as the tag of an APE file is, and its ID3
    // tags stay as they are.
    const bool apeRead = id3Carrier(ext) && ReadsApeTag(file);
    const bool v1Step = o.saveV1 && !noId3v1Step(ext) && !apeRead && !(o.saveV2 && mp4Family(ext));
    const StructTags v2 = gridValues(sg2, row, FNameCol::V2First, V2FieldCount);
    const StructTags v1 = gridValues(sg1, row, FNameCol::V1First, V1FieldCount);
    if (id3Carrier(ext) && !apeRead) {
        // A genre outside the ID3v1 list or a track over 255 would leave the file's old value in
        // its ID3v1 tag: the file is refused, naming the field, and nothing is written to it.
        if (v1Step)
            if (TagWriteResult refused = Id3v1ValuesNotStored(v1); !refused.ok)
                return refused;
        return writeId3Row(writers, file, v2, o.saveV2 ? v2Fields() : Mp3Fields(), v1,
                           v1Step ? EditorV1Fields() : Mp3Fields());
    }
    TagWriteResult result;
    if (o.saveV2) {
        setChangedOverOwn(file, ext, v2, V2FieldCount);
        result = writers.writeByExtension(file, apeRead ? 4 : 2, 0);
    }
    if (v1Step && result.ok) {
        setChangedOverOwn(file, ext, v1, V1FieldCount);
        result = writers.writeByExtension(file, 1, 0);
    }
    return result;
}

} // namespace

bool FileNameRowOneFilled(const StringGrid &sg1)
{
    if (sg1.rowCount() < 2)
        return false;
    for (int c = 0; c < FNameCol::V1Shown; ++c)
        if (!sg1.isCellEmpty(c, 1))
            return true;
    return false;
}

QString FileNameRowPath(const StringGrid &sg1, int row)
{
    return sg1.cell(FNameCol::Path, row) + sg1.cell(FNameCol::Name, row);
}

void ReadFileNameToTagRow(const QString &path, RenameReadOptions read, StringGrid &sg1, StringGrid &sg2, int row)
{
    const QString ext = LowerExtension(path);
    if (read.id3v2) {
        ClearTagRecord();
        ReadTagsForEditor(path, ext, 2);
        if (CurrentTags.HasTag)
            putValues(CurrentTags, sg2, row, FNameCol::V2First, V2FieldCount);
    }
    if (read.id3v1
        && (!read.id3v2 || CurrentTags.TagType == TagKind::ID3v2 || CurrentTags.TagType == TagKind::NoTags)) {
        ClearTagRecord();
        ReadTagsForEditor(path, ext, 1);
        if (CurrentTags.HasTag)
            putValues(CurrentTags, sg1, row, FNameCol::V1First, V1FieldCount);
    }
}

void RunLoadFileNameToTag(JobRunner &runner, StringGrid &sg1, StringGrid &sg2, const StringGrid &sg,
                          const StringGrid &sgtmp, bool filterActive, const QVector<CatalogFileEntry> &entries,
                          RenameReadOptions read)
{
    const QSet<QString> known = listedPaths(sg1);
    const bool reading = read.id3v1 || read.id3v2;
    CatalogRef ref(sg, sgtmp, filterActive);
    int next = firstFreeRow(sg1) + 1; // one past the row the next file goes to
    const bool wasEmpty = next == 2;
    int percent = 0, lastPercent = 0;
    const int total = entries.size();
    // (Ended however the job ends: a failure stops it with the rows added so far.)
    GridUpdateBracket update1(sg1), update2(sg2);
    for (int i = 0; i < total; ++i) {
        const CatalogFileEntry &e = entries.at(i);
        const CatalogRows rows = ref.resolve(e.row, e.path);
        if (rows.found() && IsTaggableFile(e.path)) {
            if (known.contains(e.path)) {
                if (total == 1)
                    alreadyListed(runner, 51);
            } else {
                runner.UpdateProgress(percent, lastPercent, i, total);
                const int r = next - 1;
                openRow(sg1, sg2, r, e.path);
                bool taken = true;
                if (!reading) {
                    const StringGrid &cat = rows.sgRow >= 0 ? sg : sgtmp;
                    const int k = rows.sgRow >= 0 ? rows.sgRow : rows.sgtmpRow;
                    for (int c = ColArtist; c <= ColEncodedBy; ++c)
                        sg2.setCell(FNameCol::V2First + c, r, cat.cell(c, k));
                    for (int c = ColArtist; c <= ColComment; ++c)
                        sg1.setCell(FNameCol::V1First + c, r, cat.cell(c, k));
                } else if (QFileInfo(e.path).isFile()) {
                    setProgressText(runner, e.path);
                    ReadFileNameToTagRow(e.path, read, sg1, sg2, r);
                } else {
                    taken = false; // the next file takes this row
                }
                if (taken) {
                    sg1.setCell(FNameCol::CatalogRow, r, QString::number(e.row));
                    ++next;
                }
            }
        }
        if (runner.cancelled())
            break;
    }
    // A row opened for a missing file last is dropped again; an empty window keeps its blank row.
    if (wasEmpty && next == 2)
        for (StringGrid *g : {&sg1, &sg2})
            g->clearRow(1);
    finishRows(sg1, sg2, next - 1);
    update2.end();
    update1.end();
}

void RunAddToFileNameToTag(JobRunner &runner, StringGrid &sg1, StringGrid &sg2, const QStringList &files,
                           RenameReadOptions read)
{
    const QSet<QString> known = listedPaths(sg1);
    int row = firstFreeRow(sg1);
    int percent = 0, lastPercent = 0;
    GridUpdateBracket update1(sg1), update2(sg2);
    for (int i = 0; i < files.size(); ++i) {
        const QString &f = files.at(i);
        if (known.contains(f)) {
            if (files.size() == 1)
                alreadyListed(runner, 29);
            continue;
        }
        runner.UpdateProgress(percent, lastPercent, i, files.size());
        openRow(sg1, sg2, row, f);
        setProgressText(runner, f);
        ReadFileNameToTagRow(f, read, sg1, sg2, row);
        ++row;
        if (runner.cancelled())
            break;
    }
    finishRows(sg1, sg2, row);
    update2.end();
    update1.end();
}

FileNameApplyResult RunApplyFileNameTags(JobRunner &runner, EditorTagWriters &writers, const StringGrid &sg1,
                                         const StringGrid &sg2, const FileNameApplyOptions &options,
                                         const FileNameApplyHooks &hooks)
{
    FileNameApplyResult result;
    const int rows = sg1.rowCount();
    result.total = qMax(qMin(rows, sg2.rowCount()) - 1, 0);
    const bool saving = options.saveV1 || options.saveV2;
    int percent = 0, lastPercent = 0;
    for (int row = 1; row < sg1.rowCount() && row < sg2.rowCount(); ++row) {
        const QString file = FileNameRowPath(sg1, row);
        runner.UpdateProgress(percent, lastPercent, row, rows);
        const bool there = hooks.exists ? hooks.exists(file) : QFileInfo(file).isFile();
        // A row without its folder never reaches a file named relative to the working folder.
        if (!QDir::isAbsolutePath(file) || (!there && saving)) {
            ++result.skipped;
        } else {
            if (hooks.showFile)
                hooks.showFile(file);
            const TagWriteResult r = saving ? applyRow(writers, sg1, sg2, row, file, options) : TagWriteResult();
            if (!r.ok) {
                result.failures << file + QStringLiteral(": ") + r.error;
            } else {
                ++result.written;
                if (options.refreshInCatalog && hooks.writeBack && !sg1.isCellEmpty(FNameCol::CatalogRow, row))
                    hooks.writeBack(sg1, sg2, row, saving);
            }
        }
        if (runner.cancelled()) {
            result.cancelled = row + 1 < sg1.rowCount();
            break;
        }
    }
    return result;
}

bool WriteFileNameTagsToCatalog(CatalogRef &ref, const StringGrid &sg1, const StringGrid &sg2, int row, bool saved,
                                StringGrid &sg, StringGrid &sgtmp)
{
    bool ok = false;
    const int hint = sg1.cell(FNameCol::CatalogRow, row).toInt(&ok);
    if (!ok)
        return false;
    const CatalogRows rows = ref.resolve(hint, FileNameRowPath(sg1, row));
    if (!rows.found())
        return false;
    QString values[ColEncodedBy + 1];
    for (int c = ColArtist; c <= ColComment; ++c) {
        const QString a = sg1.cell(FNameCol::V1First + c, row);
        const QString b = sg2.cell(FNameCol::V2First + c, row);
        values[c] = a.size() > b.size() ? a : b;
    }
    for (int c = ColComment + 1; c <= ColEncodedBy; ++c)
        values[c] = sg2.cell(FNameCol::V2First + c, row);
    const QString mark = saved ? QString() : QStringLiteral("+");
    // The edited mark is set here, from what was saved; the catalog's own marking stays out.
    const CellsChangeLock lock;
    for (StringGrid *g : {&sg, &sgtmp}) {
        const int r = g == &sg ? rows.sgRow : rows.sgtmpRow;
        if (r < 1 || r >= g->rowCount())
            continue;
        for (int c = ColArtist; c <= ColEncodedBy; ++c)
            g->setCell(c, r, values[c]);
        g->setCell(ColEditedMark, r, mark);
    }
    CatalogSaved = false;
    return true;
}

QString FileNameApplyFailureText(const QStringList &failures)
{
    return EditorSaveFailureText(failures);
}

namespace {

RenameReadOptions windowReadOptions()
{
    RenameReadOptions read;
    if (frmFNameTag) {
        read.id3v1 = frmFNameTag->mReadID3v1->isChecked();
        read.id3v2 = frmFNameTag->mReadID3v2->isChecked();
    }
    return read;
}

} // namespace

void RegisterFileNameToTagJobs(JobRunner &runner)
{
    runner.registerJob(ProgressJobCode::LoadFileNameToTag, [](JobRunner &r) {
        CatalogDocument *doc = TheCatalog();
        if (!frmFNameTag || !doc)
            return;
        // A long selection is gathered letting the events through; its entries are freed aside.
        const FreedAsideAtEnd<QVector<CatalogFileEntry>> entries(
            SelectedCatalogEntries(doc->sg(), [&r] { r.pumpWhenDue(); }));
        RunLoadFileNameToTag(r, *frmFNameTag->sg1->grid(), *frmFNameTag->sg2->grid(), doc->sg(), doc->sgtmp(),
                             FilterActive, *entries, windowReadOptions());
    });
    runner.registerJob(ProgressJobCode::AddToFileNameToTag, [](JobRunner &r) {
        if (!frmFNameTag)
            return;
        const QStringList files = ProcessParam.ProgressJobSource == 0 || ProcessParam.ProgressJobSource == 1
                                      ? ProcessParam.FileList
                                      : QStringList();
        RunAddToFileNameToTag(r, *frmFNameTag->sg1->grid(), *frmFNameTag->sg2->grid(), files, windowReadOptions());
    });
    runner.registerJob(ProgressJobCode::ApplyFileNameTags, [](JobRunner &r) {
        if (!frmFNameTag)
            return;
        FileNameApplyOptions o;
        o.saveV1 = frmFNameTag->mSaveID3v1->isChecked();
        o.saveV2 = frmFNameTag->mSaveID3v2->isChecked();
        o.refreshInCatalog = frmFNameTag->mRefreshInCatalog->isChecked();
        CatalogDocument *doc = TheCatalog();
        std::optional<CatalogRef> ref;
        if (doc)
            ref.emplace(doc->sg(), doc->sgtmp(), FilterActive);
        FileNameApplyHooks hooks;
        hooks.showFile = [&r](const QString &file) { setProgressText(r, file); };
        hooks.writeBack = [&](const StringGrid &sg1, const StringGrid &sg2, int row, bool saved) {
            if (doc)
                WriteFileNameTagsToCatalog(*ref, sg1, sg2, row, saved, doc->sg(), doc->sgtmp());
        };
        const FileNameApplyResult result = RunApplyFileNameTags(r, TagLayerWriters(), *frmFNameTag->sg1->grid(),
                                                                *frmFNameTag->sg2->grid(), o, hooks);
        QWidget *parent = r.ui() ? r.ui()->messageParent() : nullptr;
        if (result.cancelled)
            TellCancelledFiles(parent, FilesWork::Written, result.written, result.total);
        if (!result.failures.isEmpty())
            Dialogs::messageBox(FileNameApplyFailureText(result.failures), Dialogs::Icon::Warning, Dialogs::Ok,
                                Dialogs::NoButton, parent);
    });
}
