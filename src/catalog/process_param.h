#pragma once

// The shared job record of the progress window: a window that wants work done on a list of files
// stores the job's code and inputs here, then shows frmProgress modally; the job runner reads them.

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Job codes of the progress window.
namespace ProgressJobCode {
inline constexpr qint16 Find = -1; // Find's own loop, no job
inline constexpr qint16 DropFiles = 1;
inline constexpr qint16 ImportPlaylistFiles = 3;
inline constexpr qint16 ApplyFileNameTags = 4;
inline constexpr qint16 SaveEditorTags = 5;
inline constexpr qint16 AddToCatalog = 6;
inline constexpr qint16 SetRating = 8;
inline constexpr qint16 CopyMoveKeepFolders = 9;
inline constexpr qint16 LoadTagEditor = 10;
inline constexpr qint16 LoadFileNameToTag = 11;
inline constexpr qint16 LoadTagToFileName = 12;
inline constexpr qint16 AddToTagToFileName = 13;
inline constexpr qint16 AddToFileNameToTag = 14;
inline constexpr qint16 AddPicture = 15;
inline constexpr qint16 DeletePictures = 16;
inline constexpr qint16 RemoveCatalogRows = 17;
inline constexpr qint16 RemoveTagToFileNameRows = 18;
inline constexpr qint16 RemoveFileNameToTagRows = 19;
} // namespace ProgressJobCode

struct StructProcessParam {
    bool JobFlag = false;         // last argument of StartProgressJob; no job reads it
    qint16 ProgressJob = 0;       // the job code (ProgressJobCode)
    qint16 ProgressJobSource = 0; // where the job takes its files from
    qint32 StartRow = 0;          // a row or a count handed to the job
    QStringList DropHandle;       // job 1: the dropped names, whole paths in drop order
    QStringList DropLeftOut;      // job 1: dropped names that cannot be kept, told at its end
    bool CopyMode = false;        // job 9: true copy, false move
    QString DestFolder;           // job 9: the destination folder
    QStringList FileList;         // the files (or playlist lines) the job works through
    QStringList FileList2;        // a second list; no started job reads it
};

extern StructProcessParam ProcessParam;

// Set by the progress window's Cancel, cleared when a job starts, tested by the jobs once per item.
extern bool ProgressCancelled;

// Stores job, source and flag in ProcessParam and sets the progress window's bar to 0, its title to
// caption and its second line to text. Neither shows the window nor touches the job's inputs.
void StartProgressJob(const QString &caption, const QString &text, qint16 job, qint16 source = 0, bool flag = false);
