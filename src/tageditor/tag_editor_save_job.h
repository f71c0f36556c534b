#pragma once

// Job 5: the tag editor's rows written into their files by their tag kinds, and the values copied
// back into the catalog rows the files came from.

#include "tags/mp3_tag_writer.h"
#include "tags/tag_records.h"
#include "tags/tag_write_result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class JobRunner;
class StringGrid;

// The seven ID3v1 values of an editor row (ID3v1 grid columns 0 to 6), and the field set that
// writes exactly them.
StructTags EditorV1Values(const StringGrid &v1, int row);
Mp3Fields EditorV1Fields();
// An ID3v1 tag stores its genre by its number in the genre list and its track as a number up to
// 255: values holding another genre or track (put there by a way no check saw) are refused,
// naming the field, before anything is written, as the writer would keep the file's genre or
// drop the track. Success otherwise.
TagWriteResult Id3v1ValuesNotStored(const StructTags &values);

// A file as the editor shows it when it loads it now: its kind and the tag cells of its row.
struct LoadedEditorRow {
    QString kind;
    QStringList v1;   // ID3v1 grid columns 0 to 6
    QStringList main; // main grid columns 0 to 14
};

// The tag writers the job calls; tests record the calls instead.
class EditorTagWriters {
public:
    virtual ~EditorTagWriters() = default;
    // The ID3 writer with the fields it is to write (the others keep the file's values).
    virtual TagWriteResult writeMp3(const QString &path, int mode, int exclusive, const StructTags &values,
                                    Mp3Fields fields);
    // Both ID3 tags in one replacement of the file: the ID3v2 tag from v2Values, the ID3v1 tag from
    // v1Values, neither removing the other.
    virtual TagWriteResult writeMp3Both(const QString &path, const StructTags &v2Values, Mp3Fields v2Fields,
                                        const StructTags &v1Values, Mp3Fields v1Fields);
    // The writer by extension, with the values in CurrentTags.
    virtual TagWriteResult writeByExtension(const QString &path, int tagMode, int flag);
    // The lyrics of the file's tag of that kind exactly as the file holds them (line breaks as
    // stored); nothing when the tag cannot be read.
    virtual std::optional<QString> storedLyrics(const QString &path, const QString &kind);
    // The lyrics the editor shows for the file when it loads it now (its second tag, read as the
    // editor's fill job reads it); nothing when the file cannot be read.
    virtual std::optional<QString> loadedLyrics(const QString &path);
    // The row the editor shows for the file when it loads it now; nothing when the file cannot
    // be read.
    virtual std::optional<LoadedEditorRow> loadedRow(const QString &path);
};
// The writers of the tag layer.
EditorTagWriters &TagLayerWriters();

struct EditorSaveOptions {
    bool saveV1 = true;
    bool saveV2 = true;
    bool refreshInCatalog = true;
};

// One row written by its kind. unknownKind is set for a kind outside the list (nothing written).
// Returns the first failure, or success (also when nothing was to be written). A row whose kind
// stores no lyrics ("ID3v1", "No Tags") while its Lyrics cell holds other lyrics than its file
// shows is refused with the reason before anything is written; so is a row holding, in a cell its
// save does not write, another value than its file shows there, unless the save removes the tag
// that value belongs to (the ID3v1 grid of an "APE" row, the main grid of an "ID3v1" row), and a
// row whose ID3v1 tag is to be written with a genre that is not in the ID3v1 list or a track it
// cannot hold.
TagWriteResult SaveEditorRow(EditorTagWriters &writers, StringGrid &v1, StringGrid &main, int row,
                             const EditorSaveOptions &options, bool *unknownKind = nullptr);

// The catalog's side of a saved row: its values go into the catalog row of its file (found by
// path), the full copy follows, and the row's edited mark says whether a tag was saved. Returns
// false when the catalog holds no row of the file.
bool WriteBackToCatalog(const StringGrid &v1, const StringGrid &main, int row, const EditorSaveOptions &options,
                        StringGrid &sg, StringGrid &sgtmp, bool filterActive);

struct EditorSaveResult {
    int total = 0;          // rows the job was to work on
    int rows = 0;           // rows worked on
    QList<int> savedRows;   // rows saved by their kind (also those with nothing to write)
    QList<int> failedRows;  // rows whose file was not written
    QStringList failures;   // "file: reason", one per failed row
    bool cancelled = false; // Cancel stopped the job with rows left
    bool completed() const { return !cancelled && failedRows.isEmpty(); }
};

// What the job needs besides the grids; empty hooks do nothing.
struct EditorSaveHooks {
    std::function<void(const QString &file)> showFile; // the progress window's second line
    std::function<void()> unknownKind;                 // the "Unknown Tag Version" message
    std::function<bool(const StringGrid &v1, const StringGrid &main, int row)> writeBack;
};

// Rows top..bottom saved in order; Cancel stops after the row in hand.
EditorSaveResult RunSaveTagEditor(JobRunner &runner, EditorTagWriters &writers, StringGrid &v1, StringGrid &main,
                                  int top, int bottom, const EditorSaveOptions &options,
                                  const EditorSaveHooks &hooks = {});

// The message naming the files that were not written.
QString EditorSaveFailureText(const QStringList &failures);
