#include "tageditor/tag_editor_save_job.h"

#include "catalog/job_runner.h"
#include "platform/lang_format.h"
#include "platform/language_text.h"
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "document/cells_change_lock.h"
#include "tageditor/editor_catalog_ref.h"
#include "tageditor/editor_texts.h"
#include "tageditor/tag_editor_fill_job.h"
#include "tageditor/tag_editor_columns.h"
#include "tageditor/tag_kinds.h"
#include "tags/id3v1_codec.h"
#include "tags/lyrics_frame.h"
#include "tags/tag_io.h"
#include "tags/tag_library.h"
#include "tags/tag_readers.h"

#include <QFileInfo>

namespace {

StructTags mainValues(const StringGrid &main, int row, int lastColumn)
{
    StructTags t;
    QString *fields[] = {&t.Artist, &t.Title,     &t.Album,    &t.Year,       &t.Track,
                         &t.Genre,  &t.Comment,   &t.Composer, &t.OrigArtist, &t.Copyright,
                         &t.URL,    &t.EncodedBy, &t.Lyrics,   &t.Pictures,   &t.PictureComments};
    for (int c = 0; c <= lastColumn; ++c)
        *fields[c] = main.cell(c, row);
    return t;
}

Mp3Fields v2Fields()
{
    // The editor holds every standard field, the picture list (an emptied Image cell removes the
    // pictures) and the pictures' comments; BPM and what the editor does not hold keep the file's
    // values.
    Mp3Fields f = Mp3Fields::Standard();
    f.add(Mp3Field::Pictures);
    f.add(Mp3Field::PictureComments);
    return f;
}

// Lyrics the user left as they were loaded stay in the file exactly as stored: the editor shows
// every line break as CR LF, so a file's LF lines would otherwise come back as CR LF. Returns
// the stored text when the cell holds the file's lyrics unchanged.
std::optional<QString> untouchedLyrics(EditorTagWriters &writers, const QString &file, const QString &kind,
                                       const QString &cell)
{
    if (cell.isEmpty())
        return std::nullopt;
    std::optional<QString> stored = writers.storedLyrics(file, kind);
    if (!stored || *stored == cell || JoinLinesCrLf(*stored) != cell)
        return std::nullopt;
    return stored;
}

// An ID3v1 save of these types leaves the file's ID3v2 tag: a wave file keeps its RIFF "id3 " chunk,
// and the ID3v2 tag in front of a raw AAC, Musepack or WavPack stream is not one the program reads
// or writes, so the row never shows it.
bool keepsId3v2BesideId3v1(const QString &ext)
{
    for (const char *e : {".wav", ".aac", ".mpc", ".wv"})
        if (ext == QLatin1String(e))
            return true;
    return false;
}

// Lyrics typed into a row whose kind stores none would be lost without a word: such a row is
// refused before anything is written. Lyrics the cell still shows from the file (a tag switched
// off with its box) go with that tag as asked.
TagWriteResult lyricsNotStored(EditorTagWriters &writers, const QString &file, const QString &ext, const QString &kind,
                               const QString &cell)
{
    if (cell.isEmpty() || LyricsTakenByKind(kind))
        return TagWriteResult::success();
    const std::optional<QString> loaded = writers.loadedLyrics(file);
    if (!loaded || *loaded == cell || JoinLinesCrLf(*loaded) == cell)
        return TagWriteResult::success();
    return TagWriteResult::failure(
        LangFormat(LanguageText("TagEditorSave", 1, "The lyrics cannot be saved: %s; nothing was written"),
                   {LyricsNotTakenReason(ext, kind)}));
}

bool apeCarrier(const QString &ext)
{
    return ext == QLatin1String(".tta") || ext == QLatin1String(".mpc") || ext == QLatin1String(".wv");
}

// The first of columns first..last of a grid row whose text differs from values (missing values
// count as empty); -1 when none does.
int firstDiffering(const StringGrid &grid, int row, int first, int last, const QStringList &values)
{
    for (int c = first; c <= last; ++c)
        if (grid.cell(c, row) != values.value(c))
            return c;
    return -1;
}

bool allEmpty(const QStringList &values)
{
    for (const QString &v : values)
        if (!v.isEmpty())
            return false;
    return true;
}

// Values in cells the row's save does not write would be lost without a word: the row is refused
// before anything is written when such a cell holds another value than the file shows there. Not
// when the save removes that tag from the file (a tag switched off), which is what was asked.
// Lyrics are checked on their own (lyricsNotStored).
TagWriteResult valuesNotStored(EditorTagWriters &writers, const StringGrid &v1, const StringGrid &main, int row,
                               const QString &file, const QString &ext, const QString &kind)
{
    const bool v1Unwritten = !EditorKinds::HasV1(kind), mainUnwritten = !EditorKinds::HasSecond(kind);
    const bool removesV1 = kind == TagKind::ID3v2 || kind == TagKind::NoTags;
    const bool removesMain = (kind == TagKind::ID3v1 && !keepsId3v2BesideId3v1(ext)) || kind == TagKind::NoTags;
    const auto emptyCells = [row](const StringGrid &g, int last) { return firstDiffering(g, row, 0, last, {}) < 0; };
    // Empty cells lose nothing where the save removes the tag; elsewhere the file may keep values
    // the cells no longer show.
    const bool checkV1 = v1Unwritten && (!emptyCells(v1, V1Col::Comment) || (!removesV1 && apeCarrier(ext)));
    const bool checkMain = mainUnwritten && (!emptyCells(main, EditCol::EncodedBy) || !removesMain);
    if (!checkV1 && !checkMain)
        return TagWriteResult::success();
    const std::optional<LoadedEditorRow> loaded = writers.loadedRow(file);
    if (!loaded)
        return TagWriteResult::success();
    const QString reason = kind == TagKind::NoTags
                               ? LanguageText("TagEditorSave", 4, "the row is set to carry no tag")
                               : LangFormat(LanguageText("TagEditorSave", 5, "a row of kind %s saves only its %s tag"),
                                            {kind, kind});
    if (checkV1 && !(removesV1 && (EditorKinds::HasV1(loaded->kind) || !allEmpty(loaded->v1))))
        if (const int c = firstDiffering(v1, row, 0, V1Col::Comment, loaded->v1); c >= 0)
            return TagWriteResult::failure(LangFormat(
                LanguageText("TagEditorSave", 2, "The ID3v1 field %s cannot be saved: %s; nothing was written"),
                {V1Col::Headers[c], reason}));
    if (checkMain && !(removesMain && EditorKinds::HasSecond(loaded->kind)))
        if (const int c = firstDiffering(main, row, 0, EditCol::EncodedBy, loaded->main); c >= 0)
            return TagWriteResult::failure(
                LangFormat(LanguageText("TagEditorSave", 3, "The field %s cannot be saved: %s; nothing was written"),
                           {EditCol::Headers[c], reason}));
    return TagWriteResult::success();
}

} // namespace

StructTags EditorV1Values(const StringGrid &v1, int row)
{
    StructTags t;
    t.Artist = v1.cell(V1Col::Artist, row);
    t.Title = v1.cell(V1Col::Title, row);
    t.Album = v1.cell(V1Col::Album, row);
    t.Year = v1.cell(V1Col::Year, row);
    t.Track = v1.cell(V1Col::Track, row);
    t.Genre = v1.cell(V1Col::Genre, row);
    t.Comment = v1.cell(V1Col::Comment, row);
    return t;
}

Mp3Fields EditorV1Fields()
{
    return {Mp3Field::Artist, Mp3Field::Title, Mp3Field::Album,  Mp3Field::Year,
            Mp3Field::Track,  Mp3Field::Genre, Mp3Field::Comment};
}

TagWriteResult Id3v1ValuesNotStored(const StructTags &values)
{
    const auto refused = [](int col, const QString &why) {
        return TagWriteResult::failure(
            LangFormat(LanguageText("TagEditorSave", 2, "The ID3v1 field %s cannot be saved: %s; nothing was written"),
                       {V1Col::Headers[col], why}));
    };
    if (!Id3v1StoresGenre(values.Genre))
        return refused(V1Col::Genre, LanguageText("TagEditorSave", 10, "it holds no genre of the ID3v1 list"));
    if (!Id3v1StoresTrack(values.Track))
        return refused(V1Col::Track,
                       LanguageText("TagEditorSave", 11, "an ID3v1 tag holds a track number from 1 to 255"));
    return TagWriteResult::success();
}

TagWriteResult EditorTagWriters::writeMp3(const QString &path, int mode, int exclusive, const StructTags &values,
                                          Mp3Fields fields)
{
    return WriteTagsMp3(path, mode, exclusive, values, fields);
}

TagWriteResult EditorTagWriters::writeMp3Both(const QString &path, const StructTags &v2Values, Mp3Fields v2Fields,
                                              const StructTags &v1Values, Mp3Fields v1Fields)
{
    return WriteTagsMp3Both(path, v2Values, v2Fields, v1Values, v1Fields);
}

TagWriteResult EditorTagWriters::writeByExtension(const QString &path, int tagMode, int flag)
{
    return WriteTagsByExtension(path, tagMode, flag);
}

std::optional<QString> EditorTagWriters::storedLyrics(const QString &path, const QString &kind)
{
    try {
        TAudioTagLibrary lib;
        lib.AUDIOAnalyzeFileW(path);
        QString text;
        if (EditorKinds::HasV2(kind)) {
            if (!ReadId3v2Lyrics(lib, text))
                text = lib.ID3V2GetTextFrameW(FourCC("USLT"));
        } else if (kind == TagKind::OGG) {
            text = lib.OGGGetUserItemW(QStringLiteral("LYRICS"));
        } else if (kind == TagKind::WMA) {
            text = lib.WMAGetW(TagField::Lyrics);
        } else if (kind == TagKind::APE) {
            text = lib.APEGetUserItemW(QStringLiteral("LYRICS"));
        } else if (kind == TagKind::FLAC) {
            text = lib.FLACGetW(TagField::Lyrics);
        } else if (kind == TagKind::MP4) {
            text = lib.MP4GetTextFrameW(FourCC("\xA9lyr"));
        } else {
            return std::nullopt;
        }
        return text;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<QString> EditorTagWriters::loadedLyrics(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    try {
        ClearTagRecord();
        ReadTagsForEditor(path, EditorKinds::ExtensionOf(path), 2);
        return CurrentTags.Lyrics;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<LoadedEditorRow> EditorTagWriters::loadedRow(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    try {
        StringGrid v1, main;
        v1.setColCount(V1Col::Count);
        main.setColCount(EditCol::Count);
        v1.setRowCount(2);
        main.setRowCount(2);
        LoadedEditorRow row;
        row.kind = LoadEditorFile(v1, main, path, 1);
        row.v1 = v1.rowCells(1, V1Col::Comment + 1);
        row.main = main.rowCells(1, EditCol::ImageComment + 1);
        return row;
    } catch (...) {
        return std::nullopt;
    }
}

EditorTagWriters &TagLayerWriters()
{
    static EditorTagWriters writers;
    return writers;
}

TagWriteResult SaveEditorRow(EditorTagWriters &writers, StringGrid &v1, StringGrid &main, int row,
                             const EditorSaveOptions &options, bool *unknownKind)
{
    if (unknownKind)
        *unknownKind = false;
    const QString file = main.cell(EditCol::FilePath, row) + main.cell(EditCol::FileName, row);
    const QString kind = main.cell(EditCol::TagsVersion, row);
    const QString ext = EditorKinds::ExtensionOf(main.cell(EditCol::FileName, row));
    const bool any = options.saveV1 || options.saveV2;
    TagWriteResult result;
    if ((kind == TagKind::ID3v1 && options.saveV1) || (kind == TagKind::NoTags && any))
        if (TagWriteResult refused = lyricsNotStored(writers, file, ext, kind, main.cell(EditCol::Lyrics, row));
            !refused.ok)
            return refused;
    // Only a row that is written: the save options leave the others alone as they are.
    if ((kind == TagKind::ID3v1 && options.saveV1) || (kind == TagKind::ID3v2 && options.saveV2)
        || ((EditorKinds::IsOtherSecond(kind) || kind == TagKind::NoTags) && any))
        if (TagWriteResult refused = valuesNotStored(writers, v1, main, row, file, ext, kind); !refused.ok)
            return refused;
    if (EditorKinds::HasV1(kind) && options.saveV1)
        if (TagWriteResult refused = Id3v1ValuesNotStored(EditorV1Values(v1, row)); !refused.ok)
            return refused;
    if (kind == TagKind::ID3v1) {
        if (!options.saveV1)
            return result;
        result = writers.writeMp3(file, 1, keepsId3v2BesideId3v1(ext) ? 0 : 1, EditorV1Values(v1, row),
                                  EditorV1Fields());
        if (result.ok)
            for (int c : {EditCol::Lyrics, EditCol::Image, EditCol::ImageComment})
                main.setCell(c, row, QString());
    } else if (kind == TagKind::ID3v2 || kind == TagKind::ID3v1v2) {
        Mp3Fields fields = v2Fields();
        if (options.saveV2 && untouchedLyrics(writers, file, kind, main.cell(EditCol::Lyrics, row)))
            fields.remove(Mp3Field::Lyrics);
        const StructTags values = mainValues(main, row, EditCol::ImageComment);
        if (kind == TagKind::ID3v2) {
            if (options.saveV2)
                result = writers.writeMp3(file, 2, 1, values, fields);
        } else if (options.saveV2 && options.saveV1) {
            // Both tags in one replacement of the file: an interruption leaves both as they were.
            result = writers.writeMp3Both(file, values, fields, EditorV1Values(v1, row), EditorV1Fields());
        } else if (options.saveV2) {
            result = writers.writeMp3(file, 2, 0, values, fields);
        } else if (options.saveV1) {
            result = writers.writeMp3(file, 1, 0, EditorV1Values(v1, row), EditorV1Fields());
        }
    } else if (EditorKinds::IsOtherSecond(kind)) {
        if (!any)
            return result;
        ClearTagRecord();
        const StructTags values = mainValues(main, row, EditCol::Lyrics);
        CurrentTags.Artist = values.Artist;
        CurrentTags.Title = values.Title;
        CurrentTags.Album = values.Album;
        CurrentTags.Year = values.Year;
        CurrentTags.Track = values.Track;
        CurrentTags.Genre = values.Genre;
        CurrentTags.Comment = values.Comment;
        CurrentTags.Composer = values.Composer;
        CurrentTags.OrigArtist = values.OrigArtist;
        CurrentTags.Copyright = values.Copyright;
        CurrentTags.URL = values.URL;
        CurrentTags.EncodedBy = values.EncodedBy;
        CurrentTags.Lyrics = untouchedLyrics(writers, file, kind, values.Lyrics).value_or(values.Lyrics);
        CurrentTags.Rating = QStringLiteral("-1");
        // The APE tag of a True Audio, Musepack or WavPack file is written as such.
        result = writers.writeByExtension(file, kind == TagKind::APE && apeCarrier(ext) ? 4 : 0, 0);
    } else if (kind == TagKind::NoTags) {
        if (!any)
            return result;
        result = writers.writeByExtension(file, -1, 1);
        if (result.ok)
            for (int c : {EditCol::Image, EditCol::ImageComment})
                main.setCell(c, row, QString());
    } else if (kind == TagKind::NotFound || kind.isEmpty()) {
        return result;
    } else if (any && unknownKind) {
        *unknownKind = true;
    }
    return result;
}

bool WriteBackToCatalog(const StringGrid &v1, const StringGrid &main, int row, const EditorSaveOptions &options,
                        StringGrid &sg, StringGrid &sgtmp, bool filterActive)
{
    const QString file = main.cell(EditCol::FilePath, row) + main.cell(EditCol::FileName, row);
    const CatalogRowRef ref = ResolveCatalogRow(sg, sgtmp, filterActive, file, v1.cell(V1Col::CatalogRow, row));
    if (!ref.found())
        return false;
    const QString kind = main.cell(EditCol::TagsVersion, row);
    const QString mark = options.saveV1 || options.saveV2 ? QString() : QStringLiteral("+");
    // The edited mark is set here, from what was saved; the catalog's own marking stays out.
    const CellsChangeLock lock;
    for (StringGrid *g : {&sg, &sgtmp}) {
        const int r = g == &sg ? ref.viewRow : ref.fullRow;
        if (r < 1)
            continue;
        if (kind == TagKind::NoTags) {
            for (int c = 0; c <= ColImageComment; ++c)
                g->setCell(c, r, QString());
            g->setCell(ColRating, r, QString());
        } else {
            // The ID3v1 tag beside the APE tag of a Musepack or WavPack file is not the one the
            // catalog reads: the values of the other kinds' rows come from the main grid alone.
            const bool withV1 = !EditorKinds::IsOtherSecond(kind);
            for (int c = 0; c <= V1Col::Comment; ++c) {
                const QString a = withV1 ? v1.cell(c, row) : QString();
                const QString b = main.cell(c, row);
                g->setCell(c, r, a.size() > b.size() ? a : b);
            }
            for (int c = EditCol::Composer; c <= EditCol::ImageComment; ++c)
                g->setCell(c, r, main.cell(c, row));
            if (!EditorKinds::HasV2(kind) && options.saveV2 && kind != TagKind::OGG)
                g->setCell(ColRating, r, QString());
        }
        g->setCell(ColEditedMark, r, mark);
    }
    return true;
}

EditorSaveResult RunSaveTagEditor(JobRunner &runner, EditorTagWriters &writers, StringGrid &v1, StringGrid &main,
                                  int top, int bottom, const EditorSaveOptions &options, const EditorSaveHooks &hooks)
{
    EditorSaveResult result;
    top = qMax(top, 1);
    bottom = qMin(bottom, main.rowCount() - 1);
    const int n = bottom - top + 1;
    result.total = qMax(n, 0);
    int percent = 0, lastPercent = 0;
    for (int row = top; row <= bottom; ++row) {
        const QString file = main.cell(EditCol::FilePath, row) + main.cell(EditCol::FileName, row);
        if (hooks.showFile)
            hooks.showFile(file);
        runner.UpdateProgress(percent, lastPercent, row - top, n);
        bool unknown = false;
        const TagWriteResult r = SaveEditorRow(writers, v1, main, row, options, &unknown);
        ++result.rows;
        if (unknown && hooks.unknownKind)
            hooks.unknownKind();
        if (!r.ok) {
            result.failedRows << row;
            result.failures << file + QStringLiteral(": ") + r.error;
        } else {
            if (!unknown)
                result.savedRows << row;
            if (options.refreshInCatalog && hooks.writeBack)
                hooks.writeBack(v1, main, row);
        }
        if (runner.cancelled()) {
            result.cancelled = row < bottom;
            break;
        }
    }
    return result;
}

QString EditorSaveFailureText(const QStringList &failures)
{
    return QStringLiteral("The tags of these files were not saved:\n\n") + failures.join(QLatin1Char('\n'));
}
