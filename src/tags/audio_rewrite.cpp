#include "tags/audio_rewrite.h"

#include "platform/fileops.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

TagWriteResult RewriteAudioFile(const QString &path, const std::function<TagWriteResult(const QString &copyPath)> &edit,
                                const TagWriteExpectation &expectation)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return TagWriteResult::failure(QStringLiteral("File not found"));
    const QByteArray target = QFile::encodeName(info.canonicalFilePath());
    struct stat st {};
    if (::stat(target.constData(), &st) != 0)
        return TagWriteResult::failure(FileResult::fromErrno(errno).error);
    // A write-protected file is written only when it is the user's own.
    if (::access(target.constData(), W_OK) != 0 && st.st_uid != ::geteuid())
        return TagWriteResult::failure(QStringLiteral("The file is write-protected and belongs to another user"));

    QString editError;
    bool fileRefused = false;
    const FileResult r = fileops::replaceFileSafely(
        path, true,
        [&](const QString &copy) {
            ::chmod(QFile::encodeName(copy).constData(), S_IRUSR | S_IWUSR);
            TagWriteResult e;
            try {
                e = edit(copy);
            } catch (...) {
                e = TagWriteResult::failure(QStringLiteral("Unexpected error while writing the tag"));
            }
            if (e.ok)
                return FileResult::success();
            editError = e.error;
            fileRefused = e.fileRefused;
            // The tag library does not report failed writes: a full disk is told by the room left.
            if (const QString full = fileops::fullDiskReason(copy); !full.isEmpty())
                editError = full;
            return FileResult::failure(editError);
        },
        [&](const QString &original, const QString &copy) {
            bool originalRefused = false;
            const QString refused = CheckTagWrite(original, copy, expectation, &originalRefused);
            if (refused.isEmpty())
                return FileResult::success();
            // A copy cut short by a full disk reads as a damaged tag; the room left tells the cause.
            const QString full = fileops::fullDiskReason(copy);
            // A tag of the original that cannot be read completely refuses every writer alike.
            fileRefused = originalRefused && full.isEmpty();
            editError = full.isEmpty() ? refused : full;
            return FileResult::failure(editError);
        });
    if (r.ok)
        return TagWriteResult::success();
    if (fileRefused)
        return TagWriteResult::fileRefusal(editError);
    return TagWriteResult::failure(editError.isEmpty() ? r.error : editError);
}
