/*
 * Adds a picture to the files of a row range, or deletes their pictures, one file at a time under
 * a JobRunner. For each row the file is written first through PictureFileWriter; only after
 * success do the Image and Image Comment cells change, and then a hook can pass the row on to the
 * catalog. A write tries the tag library and, where that refuses, may go to the own ID3v2 writer.
 * Failures are collected with their reasons in PictureJobResult, which PictureJobMessage turns
 * into text.
 */
#include "tageditor/picture_jobs.h"

#include "catalog/job_runner.h"
#include "catalog/process_param.h"
#include "platform/fileops.h"
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "document/cells_change_lock.h"
#include "tageditor/editor_catalog_ref.h"
#include "tageditor/tag_editor_columns.h"
#include "tageditor/tag_editor_save_job.h"
#include "tageditor/tag_kinds.h"
#include "tags/id3v2_field_writer.h"
#include "tags/mp3_tag_writer.h"
#include "tags/tag_library.h"

#include <algorithm>

namespace {

constexpr int kMaxListed = 15;

QString fileOf(const StringGrid &main, int row)
{
    return main.cell(EditCol::FilePath, row) + main.cell(EditCol::FileName, row);
}

bool takesPictureByExtension(const QString &ext)
{
    static const char *const kExts[] = {".mp3", ".tta", ".aac", ".mpc", ".wv"};
    for (const char *e : kExts)
        if (ext == QLatin1String(e))
            return true;
    return false;
}

// A wave file takes pictures into the ID3v2 tag of its RIFF chunk when it has one.
bool takesPicture(const QString &ext, const QString &kind)
{
    return takesPictureByExtension(ext) || (ext == QLatin1String(".wav") && EditorKinds::HasV2(kind));
}

// A wave file row without the ID3v2 tag of a RIFF chunk: the picture cannot go anywhere, and the
// row is named with the reason instead of being passed over.
bool waveWithoutId3Chunk(const QString &ext, const QString &kind)
{
    return ext == QLatin1String(".wav") && (kind == TagKind::ID3v1 || kind == TagKind::NoTags);
}

// The second gate, after the extension: an .mpc row of kind APE passes takesPicture but fails here
// and is listed under unknownKinds. An empty kind counts as taking a picture.
bool takesPictureByKind(const QString &kind)
{
    return kind == TagKind::ID3v1 || kind == TagKind::ID3v2 || kind == TagKind::ID3v1v2 || kind == TagKind::NoTags
           || kind == TagKind::NotFound || kind.isEmpty();
}

// Caps the list: of 20 files the first 15 are named and a single "..." stands for the rest, since
// the last entry is checked before another is added.
void listSkipped(QStringList &list, const QString &file)
{
    if (list.size() < kMaxListed)
        list << file;
    else if (list.last() != QLatin1String("..."))
        list << QStringLiteral("...");
}

// The kind is kept in both grids, so both must change together; the row check covers a v1 grid
// with fewer rows.
void setKind(StringGrid &v1, StringGrid &main, int row, const QString &kind)
{
    main.setCell(EditCol::TagsVersion, row, kind);
    if (row < v1.rowCount())
        v1.setCell(V1Col::TagsVersion, row, kind);
}

std::function<void(JobRunner &)> &addBody()
{
    static std::function<void(JobRunner &)> body;
    return body;
}

std::function<void(JobRunner &)> &deleteBody()
{
    static std::function<void(JobRunner &)> body;
    return body;
}

// A picture write of an MP3, True Audio or wave file that the tag library refused (it would not
// carry the tag over whole: frames of the other version, frames it cannot parse) goes through our
// own ID3v2 writer, which keeps every other frame as it is and passes the same check; when that
// refuses too, the library's reason is given with its own. A file refused as such (damaged, its tag
// not at its start, a tag the write check cannot read completely) is refused by our writer for the
// same reason: the write ends there and the reason is given once; so is a reason both writers give.
TagWriteResult orOwnWriter(const QString &file, const TagWriteResult &library, const Id3v2PictureChange &change)
{
    if (library.ok || library.fileRefused || !OwnId3v2WriterTakes(file))
        return library;
    const TagWriteResult own = WriteId3v2PicturesOwn(file, change);
    if (own.ok || own.error == library.error)
        return own;
    return TagWriteResult::failure(library.error + QStringLiteral("; ") + own.error);
}

} // namespace

TagWriteResult PictureFileWriter::addPicture(const QString &file, const QByteArray &data, const QString &mime,
                                             const QString &description)
{
    // Must stay alive until the write has ended, so it is a local of the whole method: both
    // writers run inside its scope.
    fileops::WriteProtectionLift lift(file);
    if (!lift.ok())
        return TagWriteResult::failure(lift.result().error);
    TAudioTagLibrary lib;
    lib.AUDIOAnalyzeFileW(file);
    lib.ID3V2AddPictureW(data, mime, description, 0);
    // States the same edit again for the own writer, which is given the file and this change but
    // not the library's modified state.
    Id3v2PictureChange change;
    change.addData = data;
    change.addMime = mime;
    change.addDescription = description;
    return orOwnWriter(file, lib.ID3V2SaveChangesToFileW(file), change);
}

TagWriteResult PictureFileWriter::deletePictures(const QString &file, const QList<int> &places)
{
    fileops::WriteProtectionLift lift(file);
    if (!lift.ok())
        return TagWriteResult::failure(lift.result().error);
    TAudioTagLibrary lib;
    lib.AUDIOAnalyzeFileW(file);
    Id3v2PictureChange change;
    change.removeAll = places.isEmpty();
    change.removePlaces = places;
    // An empty list means all pictures; a caller acting on a selection must rule that out first.
    if (places.isEmpty()) {
        lib.ID3V2DeleteAllFramesW(FourCC("APIC"));
    } else {
        // Places are taken in the order given and count from 1. One that is missing ends the
        // method before the save call, so the deletions made before it are not saved either.
        for (int place : places)
            if (!lib.ID3V2DeleteSelectedFrameW(FourCC("APIC"), place))
                return TagWriteResult::failure(QStringLiteral("The file holds no picture %1 any more; it was "
                                                              "changed since it was read")
                                                   .arg(place));
    }
    return orOwnWriter(file, lib.ID3V2SaveChangesToFileW(file), change);
}

TagWriteResult PictureFileWriter::writeId3v1(const QString &file, const StructTags &values)
{
    return WriteTagsMp3(file, 1, 0, values, EditorV1Fields());
}

PictureFileWriter &TagLayerPictureWriter()
{
    static PictureFileWriter writer;
    return writer;
}

// Runs in two passes: the first picks the rows whose file can take a picture or needs a reason for
// not taking it, the second writes them. A failed file does not stop the others. The picture is
// expected to be checked already; picture.ok is not looked at here.
PictureJobResult RunAddPicture(JobRunner &runner, PictureFileWriter &writer, StringGrid &v1, StringGrid &main, int top,
                               int bottom, const PictureFile &picture, const QString &bytesWord,
                               const PictureJobHooks &hooks)
{
    PictureJobResult result;
    top = qMax(top, 1);
    bottom = qMin(bottom, main.rowCount() - 1);
    const int n = bottom - top + 1;
    // The rows whose file may take the picture; the others are passed over.
    QList<int> rows;
    for (int row = top; row <= bottom; ++row) {
        const QString ext = EditorKinds::ExtensionOf(main.cell(EditCol::FileName, row));
        const QString kind = main.cell(EditCol::TagsVersion, row);
        if (takesPicture(ext, kind) || waveWithoutId3Chunk(ext, kind))
            rows << row;
    }
    result.total = int(rows.size());
    int percent = 0, lastPercent = 0;
    for (qsizetype k = 0; k < rows.size(); ++k) {
        const int row = rows.at(k);
        const QString ext = EditorKinds::ExtensionOf(main.cell(EditCol::FileName, row));
        const QString kind = main.cell(EditCol::TagsVersion, row);
        const bool noChunk = waveWithoutId3Chunk(ext, kind);
        const QString file = fileOf(main, row);
        if (hooks.showFile)
            hooks.showFile(file);
        // Progress is measured over the whole range, not over the picked rows: for rows 5 to 14,
        // row 8 reports 3 of 10.
        runner.UpdateProgress(percent, lastPercent, row - top, n);
        // Asked before the write, so a cancel seen here leaves this row's file untouched.
        if (runner.cancelled()) {
            result.cancelled = true;
            break;
        }
        if (noChunk) {
            result.failures << file
                                   + QStringLiteral(": WAV files take pictures only into an ID3 chunk, and this "
                                                    "row has none");
            continue;
        }
        if (!takesPictureByKind(kind)) {
            listSkipped(result.unknownKinds, file);
            continue;
        }
        // The picture's description in the file is the audio file's name; its
        // comment line says so.
        const QString description = main.cell(EditCol::FileName, row);
        const TagWriteResult added = writer.addPicture(file, picture.data, picture.mime, description);
        if (!added.ok) {
            result.failures << file + QStringLiteral(": ") + added.error;
            continue;
        }
        QStringList lines = PictureCellLines(main.cell(EditCol::Image, row));
        QStringList comments = PictureCommentLines(main.cell(EditCol::ImageComment, row), int(lines.size()));
        lines << PictureImageLine(picture.mime, picture.data.size(), bytesWord);
        comments << description;
        main.setCell(EditCol::Image, row, JoinPictureCellLines(lines));
        main.setCell(EditCol::ImageComment, row, JoinPictureCellLines(comments));
        // Thumbnails belong to a single row, so a range of several rows adds none; the test uses
        // the clamped range.
        if (top == bottom && hooks.addThumbnail)
            hooks.addThumbnail(DescribePicture(picture.data, picture.mime, description));
        // The ID3v1 tag is written again from the editor's ID3v1 values.
        if (kind == TagKind::ID3v1 || kind == TagKind::ID3v1v2) {
            const TagWriteResult again = writer.writeId3v1(file, EditorV1Values(v1, row));
            if (!again.ok)
                result.failures << file + QStringLiteral(": ") + again.error;
        }
        // The picture now sits in an ID3v2 tag, so an ID3v1 or untagged row takes the kind that
        // includes one; ID3v2 and ID3v1v2 rows stay as they are.
        if (kind == TagKind::ID3v1)
            setKind(v1, main, row, TagKind::ID3v1v2);
        else if (kind == TagKind::NoTags)
            setKind(v1, main, row, TagKind::ID3v2);
        // Called once cells and kind are final, because the hook is handed the grids and the row,
        // not the new values.
        if (hooks.catalogUpdate)
            hooks.catalogUpdate(v1, main, row);
        ++result.rowsChanged;
        if (runner.cancelled()) {
            // A cancel that arrives during the last picked row has nothing left to stop: with 3
            // rows and k at 2 the job counts as complete.
            result.cancelled = k + 1 < rows.size();
            break;
        }
    }
    return result;
}

// Walks every row of the range, showing each file if asked, but writes only those for which
// picturesOf gives more than 0. Cells are cleared only after the file was written, so a failed row
// keeps its lines.
PictureJobResult RunDeletePictures(JobRunner &runner, PictureFileWriter &writer, const StringGrid &v1, StringGrid &main,
                                   int top, int bottom, const PictureJobHooks &hooks)
{
    PictureJobResult result;
    top = qMax(top, 1);
    bottom = qMin(bottom, main.rowCount() - 1);
    const int n = bottom - top + 1;
    // The rows whose file holds pictures to delete; the others are passed over.
    const auto picturesOf = [&main](int row) {
        const QString kind = main.cell(EditCol::TagsVersion, row);
        const bool tagged = kind == TagKind::ID3v2 || kind == TagKind::ID3v1v2;
        return tagged ? int(PictureCellLines(main.cell(EditCol::Image, row)).size()) : 0;
    };
    for (int row = top; row <= bottom; ++row)
        result.total += picturesOf(row) > 0 ? 1 : 0;
    int reached = 0;
    int percent = 0, lastPercent = 0;
    for (int row = top; row <= bottom; ++row) {
        const QString file = fileOf(main, row);
        if (hooks.showFile)
            hooks.showFile(file);
        runner.UpdateProgress(percent, lastPercent, row - top, n);
        const int count = picturesOf(row);
        if (count > 0) {
            ++reached;
            const TagWriteResult r = writer.deletePictures(file, {});
            if (!r.ok) {
                result.failures << file + QStringLiteral(": ") + r.error;
            } else {
                // One call per picture, each taking the thumbnail then in front, so no indexes are
                // needed that would shift between calls.
                if (hooks.removeFirstThumbnail)
                    for (int i = 0; i < count; ++i)
                        hooks.removeFirstThumbnail();
                main.setCell(EditCol::Image, row, QString());
                main.setCell(EditCol::ImageComment, row, QString());
                if (hooks.catalogUpdate)
                    hooks.catalogUpdate(v1, main, row);
                ++result.rowsChanged;
            }
        }
        if (runner.cancelled()) {
            // Reached counts attempts, failures included: with 3 rows to delete and the cancel
            // seen after the third, 3 < 3 is false and the job counts as complete.
            result.cancelled = reached < result.total;
            break;
        }
    }
    return result;
}

bool DeleteSelectedPictures(PictureFileWriter &writer, StringGrid &main, int row, const QList<int> &selected,
                            QString *error)
{
    // Nothing to do counts as success. The empty selection must stop here, since deletePictures
    // would take it as all pictures.
    if (selected.isEmpty() || row < 1 || row >= main.rowCount())
        return true;
    QList<int> order = selected;
    // Highest first, so removing one leaves the places still to come where they are; unique needs
    // equal values side by side, which the sort gives. Selection {0, 2, 2} becomes {2, 0} and then
    // places {3, 1}.
    std::sort(order.begin(), order.end(), std::greater<int>());
    order.erase(std::unique(order.begin(), order.end()), order.end());
    QList<int> places;
    for (int k : order)
        places << k + 1;
    const TagWriteResult r = writer.deletePictures(fileOf(main, row), places);
    if (!r.ok) {
        if (error)
            *error = fileOf(main, row) + QStringLiteral(": ") + r.error;
        return false;
    }
    QStringList lines = PictureCellLines(main.cell(EditCol::Image, row));
    QStringList comments = PictureCommentLines(main.cell(EditCol::ImageComment, row), int(lines.size()));
    // Same descending order as for the file, so the remaining line indexes stay valid; an index
    // past the cell's lines is passed over.
    for (int k : order)
        if (k < lines.size()) {
            lines.removeAt(k);
            comments.removeAt(k);
        }
    main.setCell(EditCol::Image, row, JoinPictureCellLines(lines));
    main.setCell(EditCol::ImageComment, row, JoinPictureCellLines(comments));
    return true;
}

bool CopyPictureCellsToCatalog(const StringGrid &v1, const StringGrid &main, int row, StringGrid &sg, StringGrid &sgtmp,
                               bool filterActive)
{
    const CatalogRowRef ref = ResolveCatalogRow(sg, sgtmp, filterActive, fileOf(main, row),
                                                v1.cell(V1Col::CatalogRow, row));
    if (!ref.found())
        return false;
    // The file holds these pictures already: no row becomes "edited".
    const CellsChangeLock lock;
    // Each grid has its own row number for the same file; a grid whose number is below 1 is left
    // alone.
    for (StringGrid *g : {&sg, &sgtmp}) {
        const int r = g == &sg ? ref.viewRow : ref.fullRow;
        if (r < 1)
            continue;
        g->setCell(ColImage, r, main.cell(EditCol::Image, row));
        g->setCell(ColImageComment, r, main.cell(EditCol::ImageComment, row));
    }
    return true;
}

// Empty when nothing was skipped or failed. The skipped files come first, and a blank line parts
// them from the failures.
QString PictureJobMessage(const PictureJobResult &result, const QString &unknownKindText)
{
    QString text;
    if (!result.unknownKinds.isEmpty())
        text += unknownKindText + QStringLiteral(":\r\n\r\n") + result.unknownKinds.join(QStringLiteral("\r\n"))
                + QStringLiteral("\r\n");
    if (!result.failures.isEmpty()) {
        if (!text.isEmpty())
            text += QStringLiteral("\r\n");
        text += QStringLiteral("The pictures of these files were not changed:\r\n\r\n")
                + result.failures.join(QStringLiteral("\r\n"));
    }
    return text;
}

// May be called before or after RegisterPictureJobs; a later call replaces both bodies.
void SetPictureJobBodies(std::function<void(JobRunner &)> add, std::function<void(JobRunner &)> remove)
{
    addBody() = std::move(add);
    deleteBody() = std::move(remove);
}

void RegisterPictureJobs(JobRunner &runner)
{
    // Looks the body up when the job runs, not at registration; with none set the job does
    // nothing.
    runner.registerJob(ProgressJobCode::AddPicture, [](JobRunner &r) {
        if (addBody())
            addBody()(r);
    });
    runner.registerJob(ProgressJobCode::DeletePictures, [](JobRunner &r) {
        if (deleteBody())
            deleteBody()(r);
    });
}
