#include "nametools/copy_move_run.h"

#include "platform/fileops.h"
#include "platform/shared_routines.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// Any entry at the path, a dangling link too.
bool entryExists(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Makes the missing levels of a folder; true when it is there afterwards.
bool makeFolder(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        ForceFolders(folder);
    return QFileInfo(folder).isDir();
}

} // namespace

QString CopyMoveRun::handle(const CopyMoveItem &item, bool replace)
{
    if (replace) {
        // Copy over the old target (renamed over it once complete), then let go of the source.
        const FileResult copied = fileops::copyFile(item.source, item.target, true);
        if (!copied)
            return copied.error;
        if (!m_copy && !QFile::remove(item.source))
            return QStringLiteral("copied to %1, but the original could not be removed").arg(item.target);
        return {};
    }
    const FileResult result = m_copy ? fileops::copyFile(item.source, item.target, false)
                                     : fileops::moveFile(item.source, item.target);
    return result ? QString() : result.error;
}

CopyMoveReport CopyMoveRun::run(const QVector<CopyMoveItem> &items)
{
    CopyMoveReport report;
    bool replaceAll = false;
    const int total = int(items.size());
    for (int i = 0; i < total; ++i) {
        const CopyMoveItem &item = items.at(i);
        const auto problem = [&](const QString &reason) {
            report.problems << item.source + QStringLiteral(": ") + reason;
        };
        const QString folder = QFileInfo(item.target).path();
        if (item.target.isEmpty()) {
            problem(QStringLiteral("its place would lie outside the destination folder"));
        } else if (!QFileInfo(item.source).isFile()) {
            problem(QStringLiteral("the file does not exist"));
        } else if (fileops::isSameFile(item.source, item.target)) {
            problem(QStringLiteral("the file is its own target"));
        } else if (!makeFolder(folder)) {
            problem(QStringLiteral("the folder %1 could not be created").arg(folder));
        } else {
            bool go = true;
            bool replace = false;
            if (entryExists(item.target)) {
                if (QFileInfo(item.target).isDir()) {
                    problem(QStringLiteral("a folder has the target's name"));
                    go = false;
                } else {
                    OverwriteAnswer answer = replaceAll ? OverwriteAnswer::YesToAll : OverwriteAnswer::No;
                    if (!replaceAll && askOverwrite)
                        answer = askOverwrite(item.target);
                    replaceAll = replaceAll || answer == OverwriteAnswer::YesToAll;
                    replace = answer == OverwriteAnswer::Yes || answer == OverwriteAnswer::YesToAll;
                    if (!replace) {
                        go = false;
                        if (answer == OverwriteAnswer::Cancel) {
                            report.cancelled = true;
                            ++report.left; // this file is left too
                        } else {
                            report.skipped << item.source;
                        }
                    }
                }
            }
            if (go) {
                const QString error = handle(item, replace);
                if (error.isEmpty())
                    report.done << item.source;
                else
                    problem(error);
            }
        }
        const bool goOn = afterFile ? afterFile(i, total, item.source) : true;
        if (report.cancelled || !goOn) {
            report.cancelled = true;
            report.left += total - i - 1;
            break;
        }
    }
    return report;
}

QString CopyMoveProblemsText(const CopyMoveReport &report, bool copy)
{
    if (report.problems.isEmpty())
        return {};
    QStringList lines = report.problems.mid(0, 15);
    if (report.problems.size() > 15)
        lines << QStringLiteral("... and %1 more").arg(report.problems.size() - 15);
    return QStringLiteral("These files could not be %1:\n\n%2")
        .arg(copy ? QStringLiteral("copied") : QStringLiteral("moved"), lines.join(u'\n'));
}
