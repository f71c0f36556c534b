#include "platform/made_folders.h"
#include "platform/memory_reserve.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace fileops {

MadeFolders::~MadeFolders()
{
    // rmdir takes empty folders only: whatever is in one now that this write did not put there stays.
    for (qsizetype i = m_made.size() - 1; i >= 0; --i)
        EndWithoutThrowing([&] { ::rmdir(QFile::encodeName(m_made.at(i)).constData()); });
}

FileResult MadeFolders::make(const QString &folder)
{
    // The missing levels, from the first that exists down to folder.
    QStringList missing;
    QString level = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    struct stat st;
    while (::lstat(QFile::encodeName(level).constData(), &st) != 0 && errno == ENOENT) {
        missing.prepend(level);
        const QString parent = QFileInfo(level).path();
        if (parent == level)
            break;
        level = parent;
    }
    for (const QString &path : std::as_const(missing)) {
        if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0) {
            const int e = errno;
            if (e == EEXIST && QFileInfo(path).isDir())
                continue; // made meanwhile by another: not this write's to remove
            return FileResult::fromErrno(e);
        }
        m_made << path;
    }
    if (!QFileInfo(folder).isDir())
        return FileResult::fromErrno(ENOTDIR);
    return FileResult::success();
}

} // namespace fileops
