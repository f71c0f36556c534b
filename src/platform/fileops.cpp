#include "platform/fileops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileResult FileResult::fromErrno(int errorCode)
{
    return failure(qt_error_string(errorCode));
}

namespace fileops {

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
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
            const ssize_t w = ::write(to, buffer.get() + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += w;
        }
    }
}

// A new, empty file beside target, named after it (same suffix, so that readers choosing by the
// extension still recognise it). Returns the descriptor, or -1 with errno set.
int makeTempBeside(const QString &target, QString *tempPath)
{
    const QFileInfo info(target);
    const QString suffix = info.suffix();
    QString name = QStringLiteral("/.") + info.completeBaseName() + QStringLiteral(".~XXXXXX");
    if (!suffix.isEmpty())
        name += u'.' + suffix;
    QByteArray pattern = native(info.absolutePath() + name);
    const int fd = ::mkostemps(pattern.data(), suffix.isEmpty() ? 0 : int(suffix.size() + 1), O_CLOEXEC);
    if (fd >= 0)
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
    const QStringList names = QDir(target.absolutePath())
                                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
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

FileResult readWholeFile(const QString &path, qint64 maxBytes, QByteArray *bytes)
{
    const QFileInfo info(path);
    if (!info.exists())
        return FileResult::failure(QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(path));
    if (!info.isFile())
        return FileResult::failure(QStringLiteral("Cannot open file \"%1\". It is no regular file").arg(path));
    if (info.size() > maxBytes)
        return FileResult::failure(QStringLiteral("Cannot open file \"%1\". The file is too large").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileResult::failure(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    *bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return FileResult::failure(QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString()));
    return FileResult::success();
}

FileResult saveWholeFile(const QString &path, const QByteArray &bytes)
{
    struct stat st;
    if (::stat(native(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return FileResult::failure(kNotRegular);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FileResult::failure(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return FileResult::failure(error);
    }
    if (!file.commit())
        return FileResult::failure(file.errorString());
    return FileResult::success();
}

FileResult renameNoReplace(const QString &from, const QString &to)
{
    const int e = renameNoReplaceErrno(from, to);
    return e == 0 ? FileResult::success() : FileResult::fromErrno(e);
}

bool isSameFile(const QString &a, const QString &b)
{
    struct stat sa, sb;
    if (::stat(native(a).constData(), &sa) != 0 || ::stat(native(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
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
    const int e = renameNoReplaceErrno(from, to);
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
                             const std::function<FileResult(const QString &tempPath)> &edit)
{
    // Through a symbolic link, the file it points to is replaced and the link kept.
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.canonicalFilePath() : path;
    struct stat st;
    if (target.isEmpty() || ::stat(native(target).constData(), &st) != 0)
        return FileResult::fromErrno(target.isEmpty() ? ENOENT : errno);
    if (!S_ISREG(st.st_mode))
        return FileResult::failure(kNotRegular);

    QString temp;
    Fd out(makeTempBeside(target, &temp));
    if (out.get() < 0)
        return FileResult::fromErrno(errno);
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
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
            || !file.flush())
            return FileResult::failure(file.errorString());
        return FileResult::success();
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
