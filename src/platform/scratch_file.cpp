#include "platform/scratch_file.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ScratchFile::ScratchFile()
{
    const QByteArray where = QFile::encodeName(QDir::tempPath());
    m_fd = ::open(where.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (m_fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without unnamed files: a named one, its name removed at once.
        QByteArray pattern = where + "/.quavrel-scratch-XXXXXX";
        m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (m_fd >= 0)
            ::unlink(pattern.constData());
    }
    if (m_fd < 0) {
        m_result = FileResult::fromErrno(errno);
        return;
    }
    m_name = "/proc/self/fd/" + QByteArray::number(m_fd);
}

ScratchFile::~ScratchFile()
{
    if (m_fd >= 0)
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
