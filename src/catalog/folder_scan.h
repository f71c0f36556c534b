#pragma once

// Turning folders into lists of audio files: a walk that lists every folder below a folder, and
// the collectors that list, folder by folder, the audio files of the types chosen in FormatFlags.
// They read the disk only; they show nothing, pump no messages themselves (a FolderScanStep in
// force is called after each folder they read) and report no errors (a folder that cannot be read
// simply yields nothing).
//
// Folder paths in the lists end in "/"; a file path is its folder text exactly as it stood in the
// folder list followed by the name as the file system reports it. Symbolic links to folders are
// never followed, and /proc, /sys and /dev are never entered. Lists are sorted case-insensitively
// with the locale's collation; names that differ only in letter case stay two entries.

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// The twelve audio types, in the fixed order of FormatFlags.
enum FormatIndex : int {
    FormatMp3 = 0,
    FormatOgg,
    FormatWma,
    FormatApe,
    FormatFla,
    FormatWav,
    FormatSpx,
    FormatTta,
    FormatAac,
    FormatMpc,
    FormatAc3,
    FormatWv,
};
inline constexpr int FormatCount = 12;

using FormatFlagArray = std::array<bool, FormatCount>;

// The audio types chosen by the window that starts a collection (written in full before it
// collects); read only by the collectors.
extern FormatFlagArray FormatFlags;

// Sets all twelve flags (the drop job collects every type).
void EnableAllFormats();

// The extensions (lower case, with the dot) that a flag stands for. The variant without WAV and
// MP4 gives nothing for the wav flag and only ".aac" for the aac flag.
QStringList FormatExtensions(int index, bool noWavMp4 = false);

// Names that cannot be kept: a name the file system gives as bytes that are not valid UTF-8
// decodes to a text (the invalid bytes as U+FFFD) that names another file, or none, so such a file
// or folder could never be read or written again by the path the program keeps. The walks and the
// collectors leave such entries out; a caller that passes leftOut gets each of them as its folder
// followed by the name as shown (a folder ending in "/") and tells the user.
//
// True when raw, a name as the file system reports it, comes back byte for byte from decoded.
bool NameKeptExactly(const char *raw, const QString &decoded);
// The message naming the entries left out (at most 15, then "...").
QString LeftOutNamesText(const QStringList &leftOut);

// While one lives, the walk and the collectors call step after each folder they have read, so that
// a long listing can let the program's messages through (the drop job's progress window). Steps
// nest: the innermost is called. A step holds for the walks of the thread that made it.
class FolderScanStep {
public:
    explicit FolderScanStep(std::function<void()> step);
    ~FolderScanStep();
    FolderScanStep(const FolderScanStep &) = delete;
    FolderScanStep &operator=(const FolderScanStep &) = delete;

private:
    std::function<void()> m_outer;
};

// Appends every folder below folder, at any depth, and leaves the whole list sorted (entries it
// held before included). folder may end in "/" or not; it is not added itself. The third
// argument is not read. A folder whose name cannot be kept is not walked (see above).
void ListSubFolders(const QString &folder, QStringList &list, int flag = 0, QStringList *leftOut = nullptr);

// For each folder of folders in order, appends the audio files of that folder (not of its
// sub-folders) whose extension belongs to a set flag of FormatFlags, as one sorted, duplicate-free
// group per folder. Only regular files are listed (a symbolic link to one counts). Folders must
// end in "/". Files whose names cannot be kept go to leftOut instead.
void CollectAudioFiles(const QStringList &folders, QStringList &files, QStringList *leftOut = nullptr);
// The same without WAV files and, for the aac flag, with ".aac" files only (the tag editor and the
// file-name-to-tag tool).
void CollectAudioFilesNoWavMp4(const QStringList &folders, QStringList &files, QStringList *leftOut = nullptr);

// Sorts a list the way folder and file lists are shown: case-insensitive locale collation, names
// that compare equal kept in exact (code point) order.
void SortFolderList(QStringList &list);

// True for /proc, /sys, /dev and everything below them.
bool IsSystemTree(const QString &path);

// The folder with "/" appended unless it ends in one.
QString WithTrailingSlash(const QString &folder);

// The root folders of the mounted local disk volumes, each ending in "/" ("All hard drives").
// Tests replace the source; a null function puts the system's list back.
using VolumeRootsSource = std::function<QStringList()>;
QStringList MountedVolumeRoots();
void SetVolumeRootsSource(VolumeRootsSource source);
// The system's list: mounted volumes that are valid and ready, not pseudo, memory or network file
// systems.
QStringList SystemVolumeRoots();
