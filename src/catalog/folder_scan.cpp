/*
 * Lists the folders below a folder, and the audio files directly inside given folders, by reading
 * directories with opendir and readdir. ListSubFolders walks the tree; the two public collectors
 * share collect, which picks names by the extensions of the flags set in FormatFlags. Walk and
 * collectors alike skip system trees, leave out names that do not survive decoding and encoding,
 * run the calling thread's step after each folder read, and order results with SortFolderList. The
 * step is kept per thread, while the source of volume roots is one slot for the whole process.
 */
#include "catalog/folder_scan.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>
#include <utility>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

FormatFlagArray FormatFlags = {};

namespace {

// Hands out the slot itself, so that FolderScanStep can swap its content and afterFolder can call
// it.
std::function<void()> &folderStep()
{
    // Per thread: a walk on a worker thread never calls the step of the user-interface thread.
    static thread_local std::function<void()> step;
    return step;
}

void afterFolder()
{
    if (const auto &step = folderStep())
        step();
}

VolumeRootsSource &volumeRootsSource()
{
    // Empty until SetVolumeRootsSource fills it; MountedVolumeRoots takes empty to mean the
    // system's list.
    static VolumeRootsSource source;
    return source;
}

// The extensions of each flag, in the order of the masks.
const QStringList &extensionsOf(int index)
{
    // Looked up by FormatIndex value, so a row moved here without the enum would give a flag
    // another type's extensions.
    static const QStringList table[FormatCount] = {
        {QStringLiteral(".mp3")},
        {QStringLiteral(".ogg")},
        {QStringLiteral(".wma")},
        {QStringLiteral(".ape")},
        {QStringLiteral(".fla"), QStringLiteral(".flac")},
        {QStringLiteral(".wav")},
        {QStringLiteral(".spx")},
        {QStringLiteral(".tta")},
        {QStringLiteral(".aac"), QStringLiteral(".m4a"), QStringLiteral(".m4b"), QStringLiteral(".m4p")},
        {QStringLiteral(".mpc")},
        {QStringLiteral(".ac3")},
        {QStringLiteral(".wv")},
    };
    // Static because the function returns a reference, which must outlive the call for an index
    // out of range too.
    static const QStringList none;
    return index >= 0 && index < FormatCount ? table[index] : none;
}

// The extensions of the set flags.
QStringList chosenExtensions(bool noWavMp4)
{
    QStringList exts;
    for (int i = 0; i < FormatCount; ++i) {
        if (FormatFlags[static_cast<size_t>(i)])
            exts << FormatExtensions(i, noWavMp4);
    }
    return exts;
}

// Compares the end of the name without regard to case: "Song.MP3" matches ".mp3", and so does a
// file named just ".mp3".
bool hasExtension(const QString &name, const QStringList &exts)
{
    for (const QString &e : exts) {
        if (name.size() >= e.size() && name.endsWith(e, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Whether an entry of folder is a regular file, or a link to one. The listing gives the type; only
// a link, or a file system that does not give types, costs a stat.
bool isRegularEntry(const dirent &entry, const QByteArray &folder)
{
    if (entry.d_type == DT_REG)
        return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    // stat follows links, so a link to a folder or a dangling link is refused. The name is joined
    // on directly, which is why folder must end in "/".
    struct stat st;
    return ::stat((folder + entry.d_name).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

void collect(const QStringList &folders, QStringList &files, bool noWavMp4, QStringList *leftOut)
{
    // Taken once before the first folder: a step that changes FormatFlags does not alter a
    // collection already going on. With no flag set, no folder is opened and no step is called.
    const QStringList exts = chosenExtensions(noWavMp4);
    if (exts.isEmpty())
        return;
    QStringList group;
    for (const QString &folder : folders) {
        group.clear();
        if (IsSystemTree(folder))
            continue;
        // Files (and links to files) only, hidden ones included: folders, FIFOs, sockets and
        // devices are left out.
        const QByteArray encoded = QFile::encodeName(folder);
        DIR *dir = ::opendir(encoded.constData());
        if (!dir)
            continue;
        while (const dirent *entry = ::readdir(dir)) {
            const char *raw = entry->d_name;
            const QString name = QFile::decodeName(raw);
            // The extension is tested first, so that a stat is spent only on names that could be
            // listed.
            if (!hasExtension(name, exts) || !isRegularEntry(*entry, encoded))
                continue;
            if (NameKeptExactly(raw, name))
                group << folder + name;
            else if (leftOut)
                *leftOut << folder + name;
        }
        ::closedir(dir);
        // Called with the directory already closed, as the step may run code of the caller.
        // Folders that could not be opened do not get here.
        afterFolder();
        // Sorting and removing duplicates work on this folder's group alone, so the groups keep
        // the order of folders; a folder given twice gives its files twice.
        SortFolderList(group);
        group.removeDuplicates();
        files << group;
    }
}

} // namespace

bool NameKeptExactly(const char *raw, const QString &decoded)
{
    const char *p = raw;
    while (*p && static_cast<unsigned char>(*p) < 0x80)
        ++p;
    if (!*p)
        return true; // plain ASCII
    // The byte 0xFF, for example, decodes to U+FFFD, which encodes as the three bytes EF BF BD:
    // not equal, so the name is not kept.
    return QFile::encodeName(decoded) == raw;
}

QString LeftOutNamesText(const QStringList &leftOut)
{
    QString text = QStringLiteral("Files and folders left out: %1. Their names are not valid UTF-8 text, so the "
                                  "program could not open them again by name; rename them to add them.\n\n")
                       .arg(leftOut.size());
    // With 15 names all are shown and no dots follow; with 16, the first 15 and then "...".
    for (qsizetype i = 0; i < leftOut.size() && i < 15; ++i)
        text += leftOut.at(i) + QLatin1Char('\n');
    if (leftOut.size() > 15)
        text += QStringLiteral("...");
    return text;
}

void EnableAllFormats()
{
    FormatFlags.fill(true);
}

QStringList FormatExtensions(int index, bool noWavMp4)
{
    if (noWavMp4 && index == FormatWav)
        return {};
    if (noWavMp4 && index == FormatAac)
        return {QStringLiteral(".aac")};
    return extensionsOf(index);
}

bool IsSystemTree(const QString &path)
{
    for (const char *root : {"/proc", "/sys", "/dev"}) {
        const QLatin1String r(root);
        // The character after the root must be "/" or the end of the path: "/proc" and "/proc/1/"
        // match, "/process/" does not.
        if (path.startsWith(r) && (path.size() == r.size() || path.at(r.size()) == QLatin1Char('/')))
            return true;
    }
    return false;
}

QString WithTrailingSlash(const QString &folder)
{
    // An empty folder becomes "/", the root.
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

void SortFolderList(QStringList &list)
{
    if (list.size() < 2)
        return;
    // A sort key is made once per text, so the comparisons of the sort do not run the collation
    // rules anew each time.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    struct Entry {
        QCollatorSortKey key;
        QString text;
    };
    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(list.size()));
    // Braced initialisers are evaluated left to right, so the key is made before the text is moved
    // out of s. Swapping the members would make keys of emptied strings.
    for (QString &s : list)
        entries.push_back({collator.sortKey(s), std::move(s)});
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        const int c = a.key.compare(b.key);
        if (c != 0)
            return c < 0;
        // Texts the collator holds equal, such as "a.mp3" and "A.mp3", get a fixed order here, so
        // the result does not depend on the order of input.
        return a.text < b.text;
    });
    for (qsizetype i = 0; i < list.size(); ++i)
        list[i] = std::move(entries[static_cast<size_t>(i)].text);
}

// Puts the new step in the slot and keeps the one it displaced, which the destructor puts back.
// Nested objects must therefore end in reverse order, and on the thread that made them, since the
// slot belongs to the thread.
FolderScanStep::FolderScanStep(std::function<void()> step) : m_outer(std::exchange(folderStep(), std::move(step))) {}

FolderScanStep::~FolderScanStep()
{
    folderStep() = std::move(m_outer);
}

void ListSubFolders(const QString &folder, QStringList &list, int /*flag*/, QStringList *leftOut)
{
    // Depth first, each folder followed at once by the folders below it.
    std::vector<QString> pending;
    pending.push_back(WithTrailingSlash(folder));
    while (!pending.empty()) {
        // Copied, because pop_back destroys the element on the stack.
        const QString current = pending.back();
        pending.pop_back();
        if (IsSystemTree(current))
            continue;
        QStringList children;
        // The entry types come with the listing; only a file system that does not give them costs
        // an lstat per entry. Symbolic links are never taken, hidden folders are.
        const QByteArray encoded = QFile::encodeName(current);
        DIR *dir = ::opendir(encoded.constData());
        if (!dir)
            continue;
        while (const dirent *entry = ::readdir(dir)) {
            const char *name = entry->d_name;
            // Following "." would walk the same folder without end, and ".." would climb out of
            // it. Names like ".config" or "..x" pass.
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            if (entry->d_type != DT_DIR) {
                struct stat st;
                // The order matters: lstat runs only when the type is unknown, and st is read only
                // after lstat has filled it.
                if (entry->d_type != DT_UNKNOWN || ::lstat((encoded + name).constData(), &st) != 0
                    || !S_ISDIR(st.st_mode))
                    continue;
            }
            const QString decoded = QFile::decodeName(name);
            const QString sub = current + decoded + QLatin1Char('/');
            // Keeps "/proc/", "/sys/" and "/dev/" out of the list itself when the walk starts at
            // "/"; the test at the top of the loop would only keep them from being read.
            if (IsSystemTree(sub))
                continue;
            if (!NameKeptExactly(name, decoded)) {
                if (leftOut)
                    *leftOut << sub;
                continue;
            }
            children << sub;
        }
        ::closedir(dir);
        afterFolder();
        // Kept in the order found; the stack takes them back to front.
        for (qsizetype i = children.size() - 1; i >= 0; --i)
            pending.push_back(children.at(i));
        list << children;
    }
    SortFolderList(list);
}

void CollectAudioFiles(const QStringList &folders, QStringList &files, QStringList *leftOut)
{
    collect(folders, files, false, leftOut);
}

void CollectAudioFilesNoWavMp4(const QStringList &folders, QStringList &files, QStringList *leftOut)
{
    collect(folders, files, true, leftOut);
}

QStringList SystemVolumeRoots()
{
    // Matched exactly against the type name the system reports. Besides pseudo, memory and network
    // file systems it holds squashfs, iso9660 and udf, so mounted images and discs in these
    // formats do not count as volumes.
    static const QSet<QByteArray> skipped = {
        "proc",        "sysfs",       "devtmpfs",   "devpts",    "tmpfs",      "ramfs",
        "cgroup",      "cgroup2",     "securityfs", "pstore",    "debugfs",    "tracefs",
        "configfs",    "fusectl",     "mqueue",     "hugetlbfs", "bpf",        "autofs",
        "binfmt_misc", "efivarfs",    "nsfs",       "squashfs",  "iso9660",    "udf",
        "rpc_pipefs",  "nfsd",        "nfs",        "nfs4",      "cifs",       "smb3",
        "smbfs",       "ncpfs",       "afs",        "9p",        "fuse.sshfs", "fuse.gvfsd-fuse",
        "fuse.portal", "fuse.rclone",
    };
    QStringList roots;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        if (skipped.contains(volume.fileSystemType()))
            continue;
        // The slash is added before the comparison, so that equal roots have equal text and a
        // mount point reported twice is kept once.
        const QString root = WithTrailingSlash(volume.rootPath());
        if (IsSystemTree(root) || roots.contains(root))
            continue;
        roots << root;
    }
    SortFolderList(roots);
    return roots;
}

QStringList MountedVolumeRoots()
{
    // A replaced source is passed on as it is: its roots are not filtered, sorted or given a slash
    // here.
    if (volumeRootsSource())
        return volumeRootsSource()();
    return SystemVolumeRoots();
}

void SetVolumeRootsSource(VolumeRootsSource source)
{
    volumeRootsSource() = std::move(source);
}
