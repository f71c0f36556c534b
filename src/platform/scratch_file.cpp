#include "platform/scratch_file.h"

#include "platform/temp_folder.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Points every descriptor of the process but fd that reaches fd's file at /dev/null: the file goes
// with fd, and those numbers stay taken, so that whatever their owner may still write goes nowhere
// (never into a file that took the number over).
void letOtherHoldersGo(int fd)
{
    struct stat own;
    if (::fstat(fd, &own) != 0)
        return;
    DIR *dir = ::opendir("/proc/self/fd");
    if (!dir)
        return;
    int devNull = -1;
    while (const dirent *entry = ::readdir(dir)) {
        char *end = nullptr;
        const long n = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || n == fd || n == ::dirfd(dir))
            continue;
        struct stat st;
        if (::fstat(int(n), &st) != 0 || st.st_dev != own.st_dev || st.st_ino != own.st_ino)
            continue;
        if (devNull < 0)
            devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        if (devNull >= 0)
            ::dup3(devNull, int(n), O_CLOEXEC);
    }
    ::closedir(dir);
    if (devNull >= 0)
        ::close(devNull);
}

} // namespace

int OpenScratchDescriptor(const QString &folder)
{
    const QByteArray where = QFile::encodeName(folder);
    int fd = ::open(where.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without unnamed files: a named one, its name removed at once.
        QByteArray pattern = where + "/.quavrel-scratch-XXXXXX";
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd >= 0)
            ::unlink(pattern.constData());
    }
    return fd;
}

ScratchFile::ScratchFile(const QString &folder)
{
    m_fd = OpenScratchDescriptor(folder);
    if (m_fd < 0) {
        m_result = TempFolderFailure(folder, errno);
        return;
    }
    m_name = "/proc/self/fd/" + QByteArray::number(m_fd);
}

ScratchFile::~ScratchFile()
{
    if (m_fd < 0)
        return;
    letOtherHoldersGo(m_fd);
    ::close(m_fd);
}

qint64 ScratchFile::size() const
{
    struct stat st;
    return m_fd >= 0 && ::fstat(m_fd, &st) == 0 ? qint64(st.st_size) : -1;
}

FileResult ScratchFile::readAt(qint64 offset, qint64 maxBytes, QByteArray *bytes) const
{
    if (m_fd < 0)
        return m_result;
    const qsizetype at = bytes->size();
    bytes->resize(at + qsizetype(maxBytes));
    ssize_t n;
    do
        n = ::pread(m_fd, bytes->data() + at, size_t(maxBytes), off_t(offset));
    while (n < 0 && errno == EINTR);
    const int error = errno;
    bytes->resize(at + std::max<qsizetype>(n, 0));
    return n < 0 ? FileResult::fromErrno(error) : FileResult::success();
}
