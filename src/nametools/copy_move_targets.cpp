#include "nametools/copy_move_targets.h"

#include <QDir>

#include <algorithm>

namespace {

bool isDrivePath(const QString &path)
{
    return path.size() >= 3 && path.at(0).isLetter() && path.at(1) == u':' && path.at(2) == u'/';
}

// The characters of the root ("/" or "X:/") that the kept paths leave out.
qsizetype rootLength(const QString &path)
{
    if (isDrivePath(path))
        return 3;
    return path.startsWith(u'/') ? 1 : 0;
}

} // namespace

QString WithClosingSlash(const QString &folder)
{
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

QStringList KeptFolderPaths(const QStringList &sources)
{
    QStringList result;
    if (sources.isEmpty())
        return result;
    const QString &first = sources.first();
    const bool oneRoot = std::all_of(sources.cbegin(), sources.cend(), [&first](const QString &s) {
        return !s.isEmpty() && !first.isEmpty() && s.at(0) == first.at(0);
    });
    if (!oneRoot) {
        for (const QString &s : sources)
            result << (isDrivePath(s) ? u'[' + s.at(0) + u']' + s.mid(3) : s.mid(rootLength(s)));
        return result;
    }
    // The deepest shared folder: walk the characters while every path agrees and every path still
    // has a folder at that place; the last "/" passed ends the shared part.
    qsizetype cut = rootLength(first);
    if (sources.size() > 1) {
        QVector<qsizetype> folderEnds;
        folderEnds.reserve(sources.size());
        for (const QString &s : sources)
            folderEnds << s.lastIndexOf(u'/') + 1;
        for (qsizetype pos = cut;; ++pos) {
            bool same = true;
            for (qsizetype i = 0; i < sources.size() && same; ++i)
                same = pos < folderEnds.at(i) && sources.at(i).at(pos) == first.at(pos);
            if (!same)
                break;
            if (first.at(pos) == u'/')
                cut = pos + 1;
        }
    }
    for (const QString &s : sources)
        result << s.mid(std::min(cut, s.size()));
    return result;
}

QStringList FlatPaths(const QStringList &sources)
{
    QStringList result;
    result.reserve(sources.size());
    for (const QString &s : sources)
        result << s.mid(s.lastIndexOf(u'/') + 1);
    return result;
}

QString TargetBelow(const QString &destFolder, const QString &relative)
{
    if (relative.isEmpty() || relative.startsWith(u'/') || destFolder.isEmpty())
        return {};
    const QString dest = WithClosingSlash(QDir::cleanPath(destFolder));
    const QString target = QDir::cleanPath(dest + relative);
    if (!target.startsWith(dest) || target.size() <= dest.size())
        return {};
    return target;
}
