/*
 * Picks the folder for temporary files from the environment and probes it with stat and access,
 * which create nothing. The probe and a write that failed later share one function that turns an
 * errno into a message naming the folder; a full disk can only show in such a write.
 */
#include "platform/temp_folder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

TempFolder UsableTempFolder()
{
    QString path = qEnvironmentVariable("TMPDIR");
    if (path.isEmpty())
        path = QStringLiteral("/tmp");
    TempFolder folder {QDir::cleanPath(QDir::current().absoluteFilePath(path)), FileResult::success()};
    const QByteArray native = QFile::encodeName(folder.path);
    struct stat st;
    // stat comes first, so a missing path and a plain file each get their own reason before the
    // permissions are asked. Creating a file in a folder takes both write and search permission.
    if (::stat(native.constData(), &st) != 0)
        folder.result = TempFolderFailure(folder.path, errno);
    else if (!S_ISDIR(st.st_mode))
        folder.result = TempFolderFailure(folder.path, ENOTDIR);
    else if (::access(native.constData(), W_OK | X_OK) != 0)
        folder.result = TempFolderFailure(folder.path, errno);
    return folder;
}

FileResult TempFolderFailure(const QString &folder, int errorCode)
{
    const QString named = QStringLiteral("The temporary folder \"%1\"").arg(folder);
    const QString reason = FileResult::fromErrno(errorCode).error;
    switch (errorCode) {
    case ENOENT:
        return FileResult::failure(named + QStringLiteral(" does not exist"));
    case ENOTDIR:
        return FileResult::failure(named + QStringLiteral(" is not a folder"));
    case ENOSPC:
    case EDQUOT:
        // arg() fills the literal before the join, so a "%1" in the folder's name stays as it is.
        return FileResult::failure(named + QStringLiteral(" is full (%1)").arg(reason));
    case EACCES:
    case EPERM:
    case EROFS:
        return FileResult::failure(named + QStringLiteral(" cannot be written to (%1)").arg(reason));
    default:
        return FileResult::failure(named + QStringLiteral(" failed: %1").arg(reason));
    }
}
