#include "platform/fileops.h"
#include "platform/language_text.h"
#include "platform/writable_target.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <map>
#include <memory>
#include <tuple>
#include <vector>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

FileResult FileResult::fromErrno(int errorCode)
{
    FileResult result = failure(qt_error_string(errorCode));
    result.code = errorCode;
    return result;
}

namespace fileops {

namespace {

// Faults that tests ask for (see fileops::faults).
int s_renameError = 0;
qint64 s_copyFailAfter = -1;
qint64 s_writeFailAfter = -1;
qint64 s_freeBytes = -1;
int s_linkError = 0;

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// A hard link to from named to (or the fault a test asked for): 0, or the errno code.
int linkErrno(const QByteArray &from, const QByteArray &to)
{
    if (s_linkError != 0)
        return s_linkError;
    return ::link(from.constData(), to.constData()) == 0 ? 0 : errno;
}

// Closes a descriptor on every way out.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    // Closes now and reports the error of close.
    int close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd >= 0 ? ::close(fd) : 0;
    }

private:
    int m_fd;
};

const QString kSameFile = QStringLiteral("Source and target are the same file");
const QString kNotRegular = QStringLiteral("Not a regular file");

// 0 or an errno code.
int copyContents(int from, int to)
{
    static constexpr size_t kChunk = 1 << 20;
    std::unique_ptr<char[]> buffer(new char[kChunk]);
    qint64 copied = 0;
    for (;;) {
        const ssize_t n = ::read(from, buffer.get(), kChunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return 0;
        for (ssize_t done = 0; done < n;) {
            if (s_copyFailAfter >= 0 && copied >= s_copyFailAfter)
                return ENOSPC;
            const ssize_t limit = s_copyFailAfter >= 0 ? std::min<ssize_t>(n - done, s_copyFailAfter - copied)
                                                       : n - done;
            const ssize_t w = ::write(to, buffer.get() + done, size_t(limit));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += w;
            copied += w;
        }
    }
}

// Temporary files of writes in progress: hidden, named after the file they replace and ending in
// kTempSuffix, so that no scan, drop or Add Files takes them for audio. The writer holds an
// exclusive lock on the file for its whole life; a file whose lock can be taken is the leftover of
// a write that was interrupted.
const QString kTempSuffix = QStringLiteral(".quavrel-tmp");

bool isTempName(const QString &name)
{
    return name.startsWith(u'.') && name.endsWith(kTempSuffix);
}

// A new, empty, locked file beside target. Returns the descriptor, or -1 with errno set.
int makeTempBeside(const QString &target, QString *tempPath)
{
    const QFileInfo info(target);
    // Long names are shortened so that the temporary name stays within the file system's limit.
    QString name = info.fileName();
    while (native(name).size() > 200)
        name.chop(1);
    QByteArray pattern = native(info.absolutePath() + QStringLiteral("/.") + name + QStringLiteral(".XXXXXX")
                                + kTempSuffix);
    const int fd = ::mkostemps(pattern.data(), int(kTempSuffix.size()), O_CLOEXEC);
    if (fd < 0)
        return fd;
    // Nobody else holds it yet: the name is new. The lock goes with the process, even on SIGKILL.
    ::flock(fd, LOCK_EX | LOCK_NB);
    *tempPath = QFile::decodeName(pattern);
    return fd;
}

void syncFolderOf(const QString &path)
{
    const int fd = ::open(native(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Whether from -> to only changes the letter case of the name on a file system that ignores case:
// both paths reach the same file and the folder does not list the target's exact name.
bool isCaseOnlyRename(const QString &from, const QString &to)
{
    if (from == to || !isSameFile(from, to))
        return false;
    const QFileInfo target(to);
    if (QFileInfo(from).absolutePath() != target.absolutePath())
        return false;
    const QStringList names =
        QDir(target.absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return !names.contains(target.fileName());
}

// 0 or an errno code.
int renameNoReplaceErrno(const QString &from, const QString &to)
{
    const QByteArray f = native(from), t = native(to);
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    int e = errno;
    if (e == EINVAL || e == ENOSYS || e == ENOTSUP) {
        // No RENAME_NOREPLACE on this file system: a hard link cannot replace anything either.
        struct stat st;
        if (::lstat(f.constData(), &st) == 0 && !S_ISDIR(st.st_mode) && ::link(f.constData(), t.constData()) == 0) {
            if (::unlink(f.constData()) == 0)
                return 0;
            e = errno;
            ::unlink(t.constData());
            return e;
        }
        e = errno;
        if (e != EEXIST) {
            // No hard links either (FAT and the like) or a folder: check, then rename.
            if (::lstat(t.constData(), &st) == 0)
                e = EEXIST;
            else
                return ::rename(f.constData(), t.constData()) == 0 ? 0 : errno;
        }
    }
    if (e == EEXIST && isCaseOnlyRename(from, to))
        return ::rename(f.constData(), t.constData()) == 0 ? 0 : errno;
    return e;
}

} // namespace

FileResult readWholeFile(const QString &path, qint64 maxBytes, QByteArray *bytes,
                         const std::function<bool(qint64 done, qint64 total)> &between, qint64 pieceBytes)
{
    const QFileInfo info(path);
    if (!info.exists())
        return FileResult::failure(QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(path));
    if (!info.isFile())
        return FileResult::failure(QStringLiteral("Cannot open file \"%1\". It is no regular file").arg(path));
    if (info.size() > maxBytes)
        return FileResult::failure(QStringLiteral("Cannot open file \"%1\". The file is too large").arg(path));
    QFile file(path);
    // A piece at a time: each read goes to the file itself, not through a read-ahead buffer.
    const QIODevice::OpenMode mode = between ? QIODevice::ReadOnly | QIODevice::Unbuffered : QIODevice::ReadOnly;
    if (!file.open(mode))
        return FileResult::failure(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    const auto readError = [&] {
        return FileResult::failure(QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString()));
    };
    if (!between) {
        *bytes = file.readAll();
        return file.error() != QFileDevice::NoError ? readError() : FileResult::success();
    }
    // A piece at a time into memory touched as it is filled, between() after each.
    const qint64 piece = std::max<qint64>(pieceBytes, 1);
    QByteArray read(qsizetype(info.size()), Qt::Uninitialized);
    qint64 done = 0;
    for (qint64 got = 0; done < read.size(); done += got) {
        if (done > 0 && !between(done, read.size()))
            return FileResult::failure(QString());
        got = file.read(read.data() + done, std::min(piece, read.size() - done));
        if (got < 0)
            return readError();
        if (got == 0)
            break; // the file got shorter meanwhile
    }
    read.truncate(qsizetype(done));
    *bytes = std::move(read);
    return FileResult::success();
}

FileResult writeAll(QFileDevice &file, QByteArrayView bytes)
{
    if (!file.flush())
        return FileResult::failure(file.errorString());
    const int fd = file.handle();
    if (fd < 0)
        return FileResult::fromErrno(EBADF);
    for (qsizetype done = 0; done < bytes.size();) {
        qsizetype chunk = std::min<qsizetype>(bytes.size() - done, qsizetype(1) << 30);
        if (s_writeFailAfter >= 0) {
            if (s_writeFailAfter == 0)
                return FileResult::fromErrno(ENOSPC);
            chunk = std::min<qsizetype>(chunk, s_writeFailAfter);
        }
        const ssize_t w = ::write(fd, bytes.data() + done, size_t(chunk));
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0)
            return FileResult::fromErrno(errno);
        if (w == 0)
            return FileResult::fromErrno(EIO);
        if (s_writeFailAfter > 0)
            s_writeFailAfter -= w;
        done += w;
    }
    return FileResult::success();
}

FileResult targetWritable(const QString &path)
{
    const QByteArray name = native(path);
    struct stat st;
    if (::stat(name.constData(), &st) != 0)
        return FileResult::success(); // made new (or refused by the write for its own reason)
    // The owner's write bit is the file's read-only mark; access() alone lets the superuser through.
    if (S_ISREG(st.st_mode) && ((st.st_mode & S_IWUSR) == 0 || ::access(name.constData(), W_OK) != 0))
        return FileResult::failure(LanguageText("FileWrite", 1, "The existing file is not writable"));
    return FileResult::success();
}

FileResult saveWholeFile(const QString &path, const QByteArray &bytes)
{
    return saveWholeFile(path, bytes, -1);
}

FileResult saveWholeFile(const QString &path, const QByteArray &bytes, int mode)
{
    struct stat st;
    if (::stat(native(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return FileResult::failure(kNotRegular);
    if (const FileResult writable = targetWritable(path); !writable)
        return writable;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FileResult::failure(file.errorString());
    // The new file has these bits from its first byte on.
    if (mode >= 0 && ::fchmod(file.handle(), mode_t(mode)) != 0) {
        const int e = errno;
        file.cancelWriting();
        return FileResult::fromErrno(e);
    }
    if (const FileResult written = writeAll(file, bytes); !written) {
        file.cancelWriting();
        return written;
    }
    if (!file.commit())
        return FileResult::failure(file.errorString());
    return FileResult::success();
}

// A stream sends what it wrote on its way to the disk a window of this many bytes at a time.
constexpr qint64 SyncWindowBytes = qint64(8) << 20;

struct SaveStream::Impl {
    explicit Impl(const QString &path) : file(path) {}

    // The file written so far goes to the disk as it is written, a window at a time, without
    // waiting for it there: the commit's sync then waits for what the disk has not taken yet only,
    // not for every byte written (seconds for a file of gigabytes, which the system would otherwise
    // hold in memory until then).
    void sendToDisk()
    {
        while (written - sent >= SyncWindowBytes) {
            ::sync_file_range(file.handle(), sent, SyncWindowBytes, SYNC_FILE_RANGE_WRITE);
            sent += SyncWindowBytes;
        }
    }

    QSaveFile file;
    FileResult result;
    qint64 written = 0; // bytes written to the file
    qint64 sent = 0;    // bytes sent on their way to the disk
};

SaveStream::SaveStream(const QString &path) : d(std::make_unique<Impl>(path))
{
    struct stat st;
    if (::stat(native(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        d->result = FileResult::failure(kNotRegular);
    else
        d->result = targetWritable(path);
    if (d->result && !d->file.open(QIODevice::WriteOnly))
        d->result = FileResult::failure(d->file.errorString());
    m_buffer.reserve(FlushAt + FlushAt / 4);
}

SaveStream::~SaveStream()
{
    if (d->file.isOpen())
        d->file.cancelWriting();
}

void SaveStream::flush()
{
    if (d->result && !m_buffer.isEmpty()) {
        d->result = writeAll(d->file, m_buffer);
        if (!d->result) {
            d->file.cancelWriting();
        } else {
            d->written += m_buffer.size();
            d->sendToDisk();
        }
    }
    m_buffer.resize(0);
}

const FileResult &SaveStream::result() const
{
    return d->result;
}

qint64 SaveStream::sentToDisk() const
{
    return d->sent;
}

FileResult SaveStream::commit()
{
    flush();
    if (d->result && !d->file.commit())
        d->result = FileResult::failure(d->file.errorString());
    return d->result;
}

FileResult renameNoReplace(const QString &from, const QString &to)
{
    const int e = renameNoReplaceErrno(from, to);
    return e == 0 ? FileResult::success() : FileResult::fromErrno(e);
}

void faults::setRenameError(int errorCode)
{
    s_renameError = errorCode;
}

void faults::setCopyFailAfter(qint64 bytes)
{
    s_copyFailAfter = bytes;
}

void faults::setWriteFailAfter(qint64 bytes)
{
    s_writeFailAfter = bytes;
}

void faults::setFreeBytes(qint64 bytes)
{
    s_freeBytes = bytes;
}

void faults::setLinkError(int errorCode)
{
    s_linkError = errorCode;
}

qint64 freeBytes(const QString &path)
{
    if (s_freeBytes >= 0)
        return s_freeBytes;
    struct statvfs fs;
    if (::statvfs(native(path).constData(), &fs) != 0)
        return -1;
    return qint64(fs.f_bavail) * qint64(fs.f_frsize);
}

QString fullDiskReason(const QString &path)
{
    const qint64 free = freeBytes(path);
    return free >= 0 && free < 256 * 1024 ? FileResult::fromErrno(ENOSPC).error : QString();
}

bool tooLongForAFile(QStringView path)
{
    return path.size() >= PATH_MAX;
}

bool isSameFile(const QString &a, const QString &b)
{
    struct stat sa, sb;
    if (::stat(native(a).constData(), &sa) != 0 || ::stat(native(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool isTemporaryWriteName(const QString &fileName)
{
    return isTempName(fileName);
}

int removeInterruptedWrites(const QString &folder)
{
    const QByteArray dirName = native(folder.isEmpty() ? QStringLiteral(".") : folder);
    DIR *dir = ::opendir(dirName.constData());
    if (!dir)
        return 0;
    const int dirFd = ::dirfd(dir);
    const time_t now = ::time(nullptr);
    int removed = 0;
    while (const struct dirent *e = ::readdir(dir)) {
        const QString name = QFile::decodeName(e->d_name);
        if (!isTempName(name))
            continue;
        Fd fd(::openat(dirFd, e->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        struct stat st;
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        // A running writer holds the lock. A file made a moment ago may not be locked yet.
        if (now - st.st_mtime < 2 || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        struct stat now_st;
        // Still the same file under that name (not replaced while we looked).
        if (::fstatat(dirFd, e->d_name, &now_st, AT_SYMLINK_NOFOLLOW) == 0 && now_st.st_ino == st.st_ino
            && now_st.st_dev == st.st_dev && ::unlinkat(dirFd, e->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

namespace {

// Leftovers are looked for at the first write into a folder and again after a minute, not at
// every write of a batch.
void removeInterruptedWritesBeside(const QString &target)
{
    static QMutex mutex;
    static QHash<QString, qint64> lastLook;
    const QString folder = QFileInfo(target).absolutePath();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    {
        QMutexLocker lock(&mutex);
        auto it = lastLook.find(folder);
        if (it != lastLook.end() && now - it.value() < 60)
            return;
        lastLook.insert(folder, now);
    }
    removeInterruptedWrites(folder);
}

// The old files a batch replaces, each moved aside under a temporary name of its own until the
// batch is over, so that every name can be put back.
class KeptFiles {
public:
    // Moves the file at target aside: 0, or an errno code (the file then stays where it was).
    int keep(const QString &target)
    {
        QString keep;
        Fd kept(makeTempBeside(target, &keep));
        if (kept.get() < 0)
            return errno;
        const QByteArray keptName = native(keep);
        const QByteArray name = native(target);
        if (::rename(name.constData(), keptName.constData()) != 0) {
            const int e = errno;
            ::unlink(keptName.constData());
            return e;
        }
        m_kept.emplace_back(keptName, name);
        return 0;
    }
    // Every old file back under its name, over what the batch put there.
    void putBack()
    {
        for (const auto &[kept, name] : m_kept)
            ::rename(kept.constData(), name.constData());
        m_kept.clear();
    }
    // The batch stands: the old files go, each told to putting with its share of the positions
    // from..from + span of total.
    void drop(const BatchProgress &progress = {}, qint64 from = 0, qint64 span = 0, qint64 total = 0)
    {
        for (size_t k = 0; k < m_kept.size(); ++k) {
            if (progress.putting)
                progress.putting(from + qint64(k) * span / qint64(m_kept.size()), total);
            ::unlink(m_kept[k].first.constData());
        }
        m_kept.clear();
    }

private:
    std::vector<std::pair<QByteArray, QByteArray>> m_kept; // (temporary name, name)
};

} // namespace

FileResult saveWholeFiles(const QVector<QPair<QString, QByteArray>> &files, const BatchProgress &progress)
{
    // Temporary files stay open (and locked) until their group is renamed; groups keep the number of
    // open descriptors small.
    static constexpr qsizetype kGroup = 256;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct Pending {
        QString target;
        QByteArray tempName;
        std::unique_ptr<Fd> fd;
        bool existed = false;
    };
    std::vector<Pending> group;
    // When the batch can be undone, what it has changed so far, to be put back: the names it made,
    // and the old files it replaced under their temporary names.
    const bool undoable = progress.undoable();
    std::vector<QByteArray> made;
    KeptFiles replaced;
    auto discardGroup = [&group] {
        for (Pending &p : group) {
            p.fd.reset();
            ::unlink(p.tempName.constData());
        }
        group.clear();
    };
    auto putBack = [&] {
        discardGroup();
        for (const QByteArray &name : made)
            ::unlink(name.constData());
        replaced.putBack();
        made.clear();
    };
    auto failed = [&](const QString &path, const QString &why) {
        putBack();
        return FileResult::failure(QStringLiteral("Cannot write file \"%1\". %2").arg(path, why));
    };
    // A read-only target refuses the whole batch before anything is written.
    const qint64 steps = 3 * qint64(files.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (progress && !progress.step(i, steps))
            return FileResult::failure(QString());
        if (const FileResult writable = targetWritable(files.at(i).first); !writable)
            return writable;
    }
    QStringList cleaned; // the folders whose interrupted writes were removed
    for (qsizetype start = 0; start < files.size(); start += kGroup) {
        const qsizetype end = std::min(files.size(), start + kGroup);
        for (qsizetype i = start; i < end; ++i) {
            const QString &path = files.at(i).first;
            const QByteArray &bytes = files.at(i).second;
            if (progress && !progress.step(files.size() + i, steps)) {
                putBack();
                return FileResult::failure(QString());
            }
            struct stat st;
            const bool exists = ::stat(native(path).constData(), &st) == 0;
            if (exists && !S_ISREG(st.st_mode))
                return failed(path, kNotRegular);
            // Once per folder: the old files this batch keeps are temporary files too.
            if (const QString folder = QFileInfo(path).absolutePath(); !cleaned.contains(folder)) {
                cleaned << folder;
                removeInterruptedWritesBeside(path);
            }
            QString temp;
            auto fd = std::make_unique<Fd>(makeTempBeside(path, &temp));
            if (fd->get() < 0)
                return failed(path, qt_error_string(errno));
            group.push_back({path, native(temp), std::move(fd), exists});
            const int out = group.back().fd->get();
            for (qsizetype done = 0; done < bytes.size();) {
                const ssize_t w = ::write(out, bytes.constData() + done, size_t(bytes.size() - done));
                if (w < 0 && errno == EINTR)
                    continue;
                if (w < 0)
                    return failed(path, qt_error_string(errno));
                done += w;
            }
            if (::fchmod(out, exists ? (st.st_mode & 07777) : (0666 & ~mask)) != 0)
                return failed(path, qt_error_string(errno));
        }
        // One flush per file system for the whole group, before any target is replaced.
        QVector<dev_t> flushed;
        for (const Pending &p : group) {
            struct stat st;
            if (::fstat(p.fd->get(), &st) != 0)
                return failed(p.target, qt_error_string(errno));
            if (flushed.contains(st.st_dev))
                continue;
            if (::syncfs(p.fd->get()) != 0)
                return failed(p.target, qt_error_string(errno));
            flushed << st.st_dev;
        }
        for (qsizetype i = 0; i < qsizetype(group.size()); ++i) {
            Pending &p = group[size_t(i)];
            const QByteArray target = native(p.target);
            if (undoable && p.existed) {
                // The old file under a temporary name of its own until the batch is over.
                if (const int e = replaced.keep(p.target)) {
                    const QString name = p.target;
                    group.erase(group.begin(), group.begin() + i);
                    return failed(name, qt_error_string(e));
                }
            }
            if (::rename(p.tempName.constData(), target.constData()) != 0) {
                const int e = errno;
                const QString name = p.target;
                group.erase(group.begin(), group.begin() + i);
                return failed(name, qt_error_string(e));
            }
            if (undoable && !p.existed)
                made.push_back(target);
            p.fd.reset();
        }
        QStringList folders;
        for (const Pending &p : group) {
            const QString folder = QFileInfo(p.target).absolutePath();
            if (!folders.contains(folder)) {
                folders << folder;
                syncFolderOf(p.target);
            }
        }
        group.clear();
    }
    if (progress.finish) {
        if (const FileResult finished = progress.finish(); !finished) {
            putBack();
            return finished;
        }
    }
    replaced.drop(progress, 2 * files.size(), files.size(), steps);
    return FileResult::success();
}

namespace {

// Whether the regular file at target, whose lstat gave st, already is what saveWholeFilesSharing
// would make of it: its owner, the mode new files get, and bytes. Each inode is read once per content
// (known holds its answers): the files of an earlier export share a few inodes.
bool alreadyHolds(const QByteArray &target, const struct stat &st, const QByteArray &bytes, int content, mode_t newMode,
                  std::map<std::tuple<dev_t, ino_t, int>, bool> &known)
{
    if (st.st_size != bytes.size() || (st.st_mode & 07777) != newMode || st.st_uid != ::geteuid())
        return false;
    const auto key = std::make_tuple(st.st_dev, st.st_ino, content);
    if (const auto it = known.find(key); it != known.end())
        return it->second;
    Fd fd(::open(target.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat now;
    if (fd.get() < 0 || ::fstat(fd.get(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino)
        return false; // changed meanwhile: replaced as any other file
    // One byte more than expected, so that a file that grew meanwhile differs.
    QByteArray read(bytes.size() + 1, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < read.size()) {
        const ssize_t n = ::read(fd.get(), read.data() + got, size_t(read.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    const bool same = got == bytes.size() && std::memcmp(read.constData(), bytes.constData(), size_t(got)) == 0;
    known[key] = same;
    return same;
}

} // namespace

FileResult saveWholeFilesSharing(const QVector<QByteArray> &contents, const QVector<QPair<QString, int>> &files,
                                 const BatchProgress &progress)
{
    const qint64 steps = 3 * qint64(files.size()); // the positions told to progress
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t newMode = 0666 & ~mask;
    const pid_t pid = ::getpid();
    // The written contents, one per folder and content, held open (and so locked) until the end.
    // A content is written only when some name needs it.
    struct Source {
        QByteArray name;
        std::unique_ptr<Fd> fd;
    };
    std::map<std::pair<QString, int>, Source> sources;
    std::map<std::tuple<dev_t, ino_t, int>, bool> known;
    QStringList folders;
    // The names linked so far that were missing, and the links that replace existing names, renamed
    // over them once every name is ready; when the batch can be undone, the old files those replace.
    std::vector<QByteArray> made;
    std::vector<std::pair<QByteArray, QByteArray>> replacements; // (link, name)
    const bool undoable = progress.undoable();
    KeptFiles replaced;
    auto cleanUp = [&] {
        for (auto &[key, source] : sources) {
            ::unlink(source.name.constData());
            source.fd.reset();
        }
        for (const QString &folder : std::as_const(folders))
            syncFolderOf(folder + QStringLiteral("/."));
    };
    // Every name back as it was: before the renames, or after them when the batch can be undone.
    auto putBack = [&] {
        replaced.putBack();
        for (const QByteArray &name : made)
            ::unlink(name.constData());
        for (const auto &[link, name] : replacements)
            ::unlink(link.constData());
        made.clear();
        replacements.clear();
        cleanUp();
    };
    auto failed = [&](const QString &path, int e) {
        putBack();
        return FileResult::failure(QStringLiteral("Cannot write file \"%1\". %2").arg(path, qt_error_string(e)));
    };
    // The links take the places of the old files (kept aside when the batch can be undone); a failed
    // rename stops there, and puts every name back when the batch can be undone.
    auto renameReplacements = [&]() -> FileResult {
        for (size_t k = 0; k < replacements.size(); ++k) {
            if (progress.putting)
                progress.putting(2 * files.size() + qint64(k) * files.size() / qint64(replacements.size()), steps);
            const auto &[link, name] = replacements[k];
            int e = undoable ? replaced.keep(QFile::decodeName(name)) : 0;
            if (e == 0 && ::rename(link.constData(), name.constData()) != 0)
                e = errno;
            if (e != 0) {
                const QString path = QFile::decodeName(name);
                replacements.erase(replacements.begin(), replacements.begin() + qsizetype(k));
                if (undoable) {
                    putBack();
                } else {
                    for (const auto &rest : replacements)
                        ::unlink(rest.first.constData());
                    replacements.clear();
                    cleanUp();
                }
                return FileResult::failure(
                    QStringLiteral("Cannot write file \"%1\". %2").arg(path, qt_error_string(e)));
            }
        }
        replacements.clear();
        return FileResult::success();
    };
    // A new source for a content beside path, written and flushed; errno code or 0.
    auto writeSource = [&](const QString &path, int content, Source *source) -> int {
        QString temp;
        auto fd = std::make_unique<Fd>(makeTempBeside(path, &temp));
        if (fd->get() < 0)
            return errno;
        const QByteArray &bytes = contents.at(content);
        source->name = native(temp);
        source->fd = std::move(fd);
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t w = ::write(source->fd->get(), bytes.constData() + done, size_t(bytes.size() - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0)
                return errno;
            done += w;
        }
        if (::fchmod(source->fd->get(), newMode) != 0 || ::fsync(source->fd->get()) != 0)
            return errno;
        return 0;
    };

    // A read-only name refuses the whole batch before anything is written.
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (progress && !progress.step(i, steps))
            return FileResult::failure(QString());
        if (const FileResult writable = targetWritable(files.at(i).first); !writable)
            return writable;
    }

    quint64 serial = 0;
    QString lastFolderOf; // the path text before the last "/" of the previous name, and its folder
    QString folder;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString &path = files.at(i).first;
        const int content = files.at(i).second;
        if (progress && !progress.step(files.size() + i, steps)) {
            putBack();
            return FileResult::failure(QString());
        }
        if (content < 0 || content >= contents.size())
            return failed(path, EINVAL);
        const QByteArray target = native(path);
        // A name that is no regular file (or link to one) is refused; a regular file that already is
        // the new file is left as it is; a missing one is made by one link to the source.
        bool missing = false, regular = false;
        struct stat st;
        if (::lstat(target.constData(), &st) == 0) {
            regular = S_ISREG(st.st_mode);
            bool refused = !regular;
            if (S_ISLNK(st.st_mode)) { // replaced unless it leads to something other than a file
                struct stat to;
                refused = ::stat(target.constData(), &to) == 0 && !S_ISREG(to.st_mode);
            }
            if (refused) {
                putBack();
                return FileResult::failure(QStringLiteral("Cannot write file \"%1\". %2").arg(path, kNotRegular));
            }
        } else {
            missing = errno == ENOENT;
        }
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        if (slash < 0 || i == 0 || QStringView(path).first(slash) != lastFolderOf) {
            lastFolderOf = slash < 0 ? QString() : path.first(slash);
            folder = QFileInfo(path).absolutePath();
        }
        if (!folders.contains(folder)) {
            removeInterruptedWritesBeside(path);
            folders << folder;
        }
        if (regular && alreadyHolds(target, st, contents.at(content), content, newMode, known))
            continue;
        const std::pair<QString, int> key(folder, content);
        for (int attempt = 0;;) {
            Source &source = sources[key];
            if (!source.fd) {
                Source fresh;
                if (const int e = writeSource(path, content, &fresh)) {
                    if (!fresh.name.isEmpty())
                        ::unlink(fresh.name.constData());
                    sources.erase(key);
                    return failed(path, e);
                }
                source = std::move(fresh);
            }
            int e = 0;
            if (missing) {
                // The whole file appears at once under its name.
                e = linkErrno(source.name, target);
                if (e == 0) {
                    made.push_back(target);
                    break;
                }
                if (e == EEXIST) { // made meanwhile: replaced like any other file
                    missing = false;
                    continue;
                }
            } else {
                // A hidden, unique name beside the target for the new link, renamed over the target
                // once every name is ready.
                QByteArray link;
                do {
                    link = native(folder + QStringLiteral("/.") + QFileInfo(path).fileName()
                                  + QStringLiteral(".%1-%2").arg(pid).arg(++serial) + kTempSuffix);
                    e = linkErrno(source.name, link);
                } while (e == EEXIST);
                if (e == 0) {
                    replacements.emplace_back(link, target);
                    break;
                }
            }
            if (e == EMLINK && attempt == 0) {
                // This content has as many names as the file system allows: start a new copy of it.
                ::unlink(source.name.constData());
                sources.erase(key);
                ++attempt;
                continue;
            }
            if (e == EPERM || e == EOPNOTSUPP || e == ENOSYS || e == EMLINK) {
                // No hard links here (or no more for this content): what was linked goes again, and
                // every name gets a copy, in one batch that can be undone as a whole.
                putBack();
                QVector<QPair<QString, QByteArray>> copies;
                copies.reserve(files.size());
                for (const auto &[name, index] : files)
                    copies.append({name, contents.value(index)});
                // Its positions are the rest of this batch's.
                const qint64 from = files.size() + i;
                auto position = [&](qint64 done, qint64 total) { return from + done * (steps - from) / total; };
                BatchProgress rest;
                if (progress.step)
                    rest.step = [&](qint64 done, qint64 total) { return progress.step(position(done, total), steps); };
                if (progress.putting)
                    rest.putting = [&](qint64 done, qint64 total) { progress.putting(position(done, total), steps); };
                rest.finish = progress.finish;
                return saveWholeFiles(copies, rest);
            }
            return failed(path, e);
        }
    }
    // Every name is ready.
    if (const FileResult renamed = renameReplacements(); !renamed)
        return renamed;
    if (progress.finish) {
        if (const FileResult finished = progress.finish(); !finished) {
            putBack();
            return finished;
        }
    }
    replaced.drop();
    cleanUp();
    return FileResult::success();
}

FileResult copyFile(const QString &from, const QString &to, bool replaceExisting)
{
    // Non-blocking, so that a FIFO given as the source is refused below instead of waited on.
    Fd source(::open(native(from).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (source.get() < 0)
        return FileResult::fromErrno(errno);
    struct stat st;
    if (::fstat(source.get(), &st) != 0)
        return FileResult::fromErrno(errno);
    if (!S_ISREG(st.st_mode))
        return FileResult::failure(kNotRegular);
    if (isSameFile(from, to))
        return FileResult::failure(kSameFile);
    struct stat existing;
    if (::lstat(native(to).constData(), &existing) == 0) {
        if (!replaceExisting)
            return FileResult::fromErrno(EEXIST);
        if (S_ISDIR(existing.st_mode))
            return FileResult::fromErrno(EISDIR);
    }

    removeInterruptedWritesBeside(to);
    QString temp;
    Fd target(makeTempBeside(to, &temp));
    if (target.get() < 0)
        return FileResult::fromErrno(errno);
    const QByteArray tempName = native(temp);
    auto fail = [&](int e) {
        target.reset();
        ::unlink(tempName.constData());
        return FileResult::fromErrno(e);
    };
    if (const int e = copyContents(source.get(), target.get()))
        return fail(e);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(target.get(), times);
    if (::fchmod(target.get(), st.st_mode & 07777) != 0 || ::fsync(target.get()) != 0)
        return fail(errno);
    if (target.close() != 0)
        return fail(errno);
    if (replaceExisting) {
        if (::rename(tempName.constData(), native(to).constData()) != 0)
            return fail(errno);
    } else if (const int e = renameNoReplaceErrno(temp, to)) {
        return fail(e);
    }
    syncFolderOf(to);
    return FileResult::success();
}

FileResult moveFile(const QString &from, const QString &to)
{
    const int e = s_renameError != 0 ? s_renameError : renameNoReplaceErrno(from, to);
    if (e == 0)
        return FileResult::success();
    if (e != EXDEV)
        return FileResult::fromErrno(e);

    // Another file system: copy, check, then remove the source.
    const FileResult copied = copyFile(from, to, false);
    if (!copied)
        return copied;
    struct stat a, b;
    if (::stat(native(from).constData(), &a) != 0 || ::stat(native(to).constData(), &b) != 0
        || a.st_size != b.st_size) {
        ::unlink(native(to).constData());
        return FileResult::failure(QStringLiteral("The copy on the target is incomplete"));
    }
    if (::unlink(native(from).constData()) != 0)
        return FileResult::fromErrno(errno);
    return FileResult::success();
}

FileResult replaceFileSafely(const QString &path, bool copyOriginal,
                             const std::function<FileResult(const QString &tempPath)> &edit, const ReplaceCheck &check)
{
    // Through a symbolic link, the file it points to is replaced and the link kept.
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.canonicalFilePath() : path;
    struct stat st;
    if (target.isEmpty() || ::stat(native(target).constData(), &st) != 0)
        return FileResult::fromErrno(target.isEmpty() ? ENOENT : errno);
    if (!S_ISREG(st.st_mode))
        return FileResult::failure(kNotRegular);

    removeInterruptedWritesBeside(target);
    QString temp;
    Fd out(makeTempBeside(target, &temp));
    if (out.get() < 0)
        return FileResult::fromErrno(errno);
    // Holds the lock until the temporary file is renamed or removed.
    Fd lock(::fcntl(out.get(), F_DUPFD_CLOEXEC, 0));
    const QByteArray tempName = native(temp);
    auto discard = [&](const FileResult &r) {
        out.reset();
        ::unlink(tempName.constData());
        return r;
    };
    if (copyOriginal) {
        Fd in(::open(native(target).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        if (in.get() < 0)
            return discard(FileResult::fromErrno(errno));
        if (const int e = copyContents(in.get(), out.get()))
            return discard(FileResult::fromErrno(e));
    }
    if (out.close() != 0)
        return discard(FileResult::fromErrno(errno));

    const FileResult edited = edit(temp);
    if (!edited)
        return discard(edited);
    out.reset(::open(tempName.constData(), O_RDONLY | O_CLOEXEC));
    if (out.get() < 0)
        return discard(FileResult::fromErrno(errno));
    if (check) {
        // The new file starts on its way to the disk while the check reads it back: the sync below
        // then waits only for what is left.
        ::sync_file_range(out.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
        const FileResult checked = check(target, temp);
        if (!checked)
            return discard(checked);
    }
    if (::fsync(out.get()) != 0)
        return discard(FileResult::fromErrno(errno));
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
        // Only possible with the rights for it; failing is no error, the mode bits matter more.
        [[maybe_unused]] const int ignored = ::fchown(out.get(), st.st_uid, st.st_gid);
    }
    if (::fchmod(out.get(), st.st_mode & 07777) != 0)
        return discard(FileResult::fromErrno(errno));
    out.reset();
    if (::rename(tempName.constData(), native(target).constData()) != 0)
        return discard(FileResult::fromErrno(errno));
    syncFolderOf(target);
    return FileResult::success();
}

FileResult replaceFileContents(const QString &path, const QByteArray &bytes)
{
    if (!QFileInfo::exists(path))
        return saveWholeFile(path, bytes);
    return replaceFileSafely(path, false, [&bytes](const QString &temp) {
        QFile file(temp);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return FileResult::failure(file.errorString());
        return writeAll(file, bytes);
    });
}

WriteProtectionLift::WriteProtectionLift(const QString &path) : m_path(path)
{
    const QByteArray name = native(path);
    struct stat st;
    if (::stat(name.constData(), &st) != 0) {
        m_result = FileResult::fromErrno(errno);
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        m_result = FileResult::failure(kNotRegular);
        return;
    }
    m_mode = st.st_mode & 07777;
    if (st.st_uid == ::geteuid()) {
        if (m_mode & S_IWUSR)
            return;
        if (::chmod(name.constData(), m_mode | S_IWUSR) != 0) {
            m_result = FileResult::fromErrno(errno);
            return;
        }
        m_lifted = true;
        return;
    }
    // Someone else's file: used as it is, never changed.
    if (::access(name.constData(), W_OK) != 0)
        m_result = FileResult::fromErrno(errno);
}

WriteProtectionLift::~WriteProtectionLift()
{
    if (m_lifted)
        ::chmod(native(m_path).constData(), m_mode);
}

} // namespace fileops
