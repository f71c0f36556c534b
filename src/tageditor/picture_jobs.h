#pragma once

// Jobs 15 and 16 and the deletion of selected pictures: pictures added to and
// deleted from the ID3v2 tags of the files of the tag editor's rows. Every
// change goes through the tag layer's safe save; the editor's cells, its
// thumbnails and the catalog change only after a file was saved, and the files
// that were not are named in one message at the end.

#include "tageditor/editor_pictures.h"
#include "tags/tag_records.h"
#include "tags/tag_write_result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class JobRunner;
class StringGrid;

// The writes of the picture commands; tests put failing or recording ones in
// place.
class PictureFileWriter {
public:
    virtual ~PictureFileWriter() = default;
    // Adds one picture (type "other") to the file's ID3v2 tag.
    virtual TagWriteResult addPicture(const QString &file, const QByteArray &data, const QString &mime,
                                      const QString &description);
    // Deletes the pictures of those places (from 1, as the file holds them) in
    // one save; an empty list deletes every picture.
    virtual TagWriteResult deletePictures(const QString &file, const QList<int> &places);
    // The file's ID3v1 tag written again with the seven values (nothing else of
    // the file changes).
    virtual TagWriteResult writeId3v1(const QString &file, const StructTags &values);
};
PictureFileWriter &TagLayerPictureWriter();

// What the jobs need of the editor besides its grids; empty hooks do nothing.
struct PictureJobHooks {
    std::function<void(const QString &file)> showFile;
    // A thumbnail for the one selected row (job 15).
    std::function<void(const EditorPicture &picture)> addThumbnail;
    // The first thumbnail goes (job 16, one per deleted picture).
    std::function<void()> removeFirstThumbnail;
    // The editor row's picture cells copied to the catalog row of its file (the
    // caller decides whether the catalog is to be refreshed and finds the row by
    // the file's path).
    std::function<void(const StringGrid &v1, const StringGrid &main, int row)> catalogUpdate;
};

struct PictureJobResult {
    int total = 0; // rows whose file the job was to change
    int rowsChanged = 0;
    QStringList unknownKinds; // files skipped for their tag kind: at most 15, then "..."
    QStringList failures;     // "file: reason"
    bool cancelled = false;   // Cancel stopped the job with such rows left
    bool clean() const { return unknownKinds.isEmpty() && failures.isEmpty(); }
};

// Job 15: the picture added to every row from top to bottom whose file may
// carry it.
PictureJobResult RunAddPicture(JobRunner &runner, PictureFileWriter &writer, StringGrid &v1, StringGrid &main, int top,
                               int bottom, const PictureFile &picture, const QString &bytesWord,
                               const PictureJobHooks &hooks = {});
// Job 16: every picture deleted from the rows of kind "ID3v2" or "ID3v1, ID3v2"
// that list any.
PictureJobResult RunDeletePictures(JobRunner &runner, PictureFileWriter &writer, const StringGrid &v1, StringGrid &main,
                                   int top, int bottom, const PictureJobHooks &hooks = {});
// The selected pictures (places from 0 in tag order) deleted from the file of
// one row; its cells keep the other pictures' lines. False with the reason when
// the file was not written.
bool DeleteSelectedPictures(PictureFileWriter &writer, StringGrid &main, int row, const QList<int> &selected,
                            QString *error);

// The editor row's Image and Image Comment cells copied into the catalog row of
// its file (found by path through the row hint; with a group shown, the full
// copy's row through the row map). False when the catalog holds no row of the
// file.
bool CopyPictureCellsToCatalog(const StringGrid &v1, const StringGrid &main, int row, StringGrid &sg, StringGrid &sgtmp,
                               bool filterActive);

// The job's end message; empty when there is nothing to say.
QString PictureJobMessage(const PictureJobResult &result, const QString &unknownKindText);

// The bodies of jobs 15 and 16, set by the tag editor (the runner calls them).
void SetPictureJobBodies(std::function<void(JobRunner &)> add, std::function<void(JobRunner &)> remove);
void RegisterPictureJobs(JobRunner &runner);
