#pragma once

// The jobs of the file name to tag window: job 11 fills it from the catalog selection, job 14 adds
// files from its own Add Files or the Add Items window, job 4 writes its two grids into the files
// (and back into the catalog rows they came from).

#include "nametools/tag_to_filename_jobs.h"
#include "tags/tag_write_result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class CatalogRef;
class EditorTagWriters;
class JobRunner;
class StringGrid;

// The columns of the window's two grids. Row r of both grids is the same file.
namespace FNameCol {
// sg1, the ID3v1 grid: the file, Artist to Comment and (hidden) the catalog row it came from.
inline constexpr int Path = 0;
inline constexpr int Name = 1;
inline constexpr int V1First = 2; // Artist
inline constexpr int V1Last = 8;  // Comment
inline constexpr int CatalogRow = 9;
inline constexpr int V1Shown = 9;
// sg2, the ID3v2 grid: File Name, then Artist to Encoded by.
inline constexpr int V2Name = 0;
inline constexpr int V2First = 1; // Artist
inline constexpr int V2Last = 12; // Encoded by
inline constexpr int V2Count = 13;
} // namespace FNameCol

// Whether row 1 of sg1 holds anything (an empty window keeps one blank row).
bool FileNameRowOneFilled(const StringGrid &sg1);
// The file of a row: File Path + File Name of sg1.
QString FileNameRowPath(const StringGrid &sg1, int row);

// Reads a file's tags into row of both grids by the reading options: the ID3v2 read fills sg2,
// then, when only ID3v1 is asked for or the ID3v2 read found an ID3v2 tag or none, the ID3v1 read
// fills sg1 (other formats give their own tag to either read).
void ReadFileNameToTagRow(const QString &path, RenameReadOptions read, StringGrid &sg1, StringGrid &sg2, int row);

// Job 11 on grids: appends the catalog entries the window does not list yet (paths compare
// exactly). Each file is listed by its own path; the catalog values come from the row the catalog
// now holds for it, and an entry the catalog does not hold is skipped, as are files that cannot
// carry tags. With both reading options off the catalog's values are copied; otherwise the file's
// tags are read and a missing file is skipped. A single entry already listed gives the message
// "File Already Exist in List".
void RunLoadFileNameToTag(JobRunner &runner, StringGrid &sg1, StringGrid &sg2, const StringGrid &sg,
                          const StringGrid &sgtmp, bool filterActive, const QVector<CatalogFileEntry> &entries,
                          RenameReadOptions read);

// Job 14 on grids: appends the files the window does not list yet (paths compare exactly), with
// their tags read by the reading options. A single file already listed gives the message.
void RunAddToFileNameToTag(JobRunner &runner, StringGrid &sg1, StringGrid &sg2, const QStringList &files,
                           RenameReadOptions read);

struct FileNameApplyOptions {
    bool saveV1 = true;
    bool saveV2 = true;
    bool refreshInCatalog = true;
};

struct FileNameApplyResult {
    int total = 0;          // the rows of the window, each a file the job was to write
    int written = 0;        // rows whose writes all succeeded (or that had nothing to write)
    int skipped = 0;        // rows whose file is gone
    QStringList failures;   // "file: reason", one per row a writer refused
    bool cancelled = false; // Cancel stopped the job with rows left
};

// What job 4 needs besides the grids; empty hooks do nothing.
struct FileNameApplyHooks {
    std::function<bool(const QString &path)> exists;   // the file is there (default: on disk)
    std::function<void(const QString &file)> showFile; // the progress window's second line
    // The catalog's side of a row: called for a row whose writes succeeded, when the refresh
    // option is on and the row remembers a catalog row.
    std::function<void(const StringGrid &sg1, const StringGrid &sg2, int row, bool saved)> writeBack;
};

// Job 4 on grids: every data row written into its file, the ID3v2 grid first, then the ID3v1
// grid. ID3 files (.mp3 .wav .tta .mpc .wv) get the twelve ID3v2 fields and the seven ID3v1 fields
// exactly, both tags in one replacement of the file (a refused write leaves both as they were), so
// lyrics, pictures, BPM and rating stay; other formats get their own tag as the file holds it with
// the grid's fields set over it. A cell that still holds the file's value, also with its spaces
// trimmed, writes nothing (no frame is made for it, a leading blank stays); an ID3v1 tag the file
// lacks is made whole. A file whose ID3v1 row is to be written with a genre outside the ID3v1 list
// or a track the tag cannot hold is refused naming that field, with nothing written to it (its
// ID3v2 tag included). Cancel stops after the row in hand.
FileNameApplyResult RunApplyFileNameTags(JobRunner &runner, EditorTagWriters &writers, const StringGrid &sg1,
                                         const StringGrid &sg2, const FileNameApplyOptions &options,
                                         const FileNameApplyHooks &hooks = {});

// The catalog rows of a written file take its values: Artist to Comment the longer of the two
// grids' cells (the ID3v2 cell on a tie), Composer to Encoded by the ID3v2 cells; the edited mark
// is "+" when nothing was saved to the file. The rows are found by the file's path (the remembered
// row is a hint only); returns false when the catalog holds no row of the file.
bool WriteFileNameTagsToCatalog(CatalogRef &ref, const StringGrid &sg1, const StringGrid &sg2, int row, bool saved,
                                StringGrid &sg, StringGrid &sgtmp);

// The message naming the files whose tags were not written.
QString FileNameApplyFailureText(const QStringList &failures);

// Registers jobs 4, 11 and 14 (on the program's file name to tag window and catalog).
void RegisterFileNameToTagJobs(JobRunner &runner);
