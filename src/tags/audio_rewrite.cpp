#include "tags/audio_rewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString sysError(const QString &what)
{
    return what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

bool copyAll(int from, int to)
{
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(from, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        ssize_t done = 0;
        while (done < n) {
            const ssize_t w = ::write(to, buf + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            done += w;
        }
    }
}

} // namespace

TagWriteResult RewriteAudioFile(const QString &path,
                                const std::function<TagWriteResult(const QString &copyPath)> &edit)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return TagWriteResult::failure(QStringLiteral("File not found"));
    const QString target = info.canonicalFilePath();
    const QByteArray targetName = QFile::encodeName(target);
    struct stat st {};
    if (::stat(targetName.constData(), &st) != 0)
        return TagWriteResult::failure(sysError(QStringLiteral("Cannot read the file's attributes")));
    if (::access(targetName.constData(), W_OK) != 0 && st.st_uid != ::geteuid())
        return TagWriteResult::failure(QStringLiteral("The file is write-protected and belongs to another user"));

    const int src = ::open(targetName.constData(), O_RDONLY | O_CLOEXEC);
    if (src < 0)
        return TagWriteResult::failure(sysError(QStringLiteral("Cannot open the file")));

    const QString dir = QFileInfo(target).absolutePath();
    QByteArray tmpl = QFile::encodeName(dir + QStringLiteral("/.") + QFileInfo(target).fileName()
                                        + QStringLiteral(".qvtag-XXXXXX"));
    const int dst = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (dst < 0) {
        const TagWriteResult r = TagWriteResult::failure(sysError(QStringLiteral("Cannot create a temporary file")));
        ::close(src);
        return r;
    }
    const QString tmpPath = QFile::decodeName(tmpl);
    auto fail = [&](const QString &why) {
        ::unlink(tmpl.constData());
        return TagWriteResult::failure(why);
    };

    const bool copied = copyAll(src, dst);
    ::close(src);
    if (!copied) {
        const QString why = sysError(QStringLiteral("Cannot copy the file"));
        ::close(dst);
        return fail(why);
    }
    ::fchmod(dst, S_IRUSR | S_IWUSR);
    ::close(dst);

    TagWriteResult r;
    try {
        r = edit(tmpPath);
    } catch (...) {
        r = TagWriteResult::failure(QStringLiteral("Unexpected error while writing the tag"));
    }
    if (!r.ok)
        return fail(r.error);

    const int fd = ::open(tmpl.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return fail(sysError(QStringLiteral("Cannot reopen the temporary file")));
    if (::fsync(fd) != 0) {
        const QString why = sysError(QStringLiteral("Cannot flush the file"));
        ::close(fd);
        return fail(why);
    }
    // Owner and group where the system lets us, then the exact mode bits (chown may clear setgid).
    if (::fchown(fd, st.st_uid, st.st_gid) != 0)
        (void)::fchown(fd, uid_t(-1), st.st_gid);
    ::fchmod(fd, st.st_mode & 07777);
    ::close(fd);

    if (::rename(tmpl.constData(), targetName.constData()) != 0)
        return fail(sysError(QStringLiteral("Cannot replace the file")));
    const int dirFd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return TagWriteResult::success();
}
