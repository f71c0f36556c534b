#include "player/player_hand_over.h"

#include "player/playlist_editor_wiring.h"

PlayerHandOver DefaultPlayerHandOver()
{
    PlayerHandOver h;
    h.playInBuiltInPlayer = PlayInBuiltInPlayer;
    h.enqueueInBuiltInPlayer = EnqueueInBuiltInPlayer;
    return h;
}

PlayerHandOver &playerHandOver()
{
    static PlayerHandOver handOver = DefaultPlayerHandOver();
    return handOver;
}

QStringList FileListPaths(const QString &text)
{
    QStringList paths;
    for (QString line : text.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!line.isEmpty())
            paths << line;
    }
    return paths;
}

QStringList FileListPaths(const QStringList &paths, const std::function<void()> &between)
{
    QStringList out;
    out.reserve(paths.size());
    for (const QString &path : paths) {
        if (!path.isEmpty() && !path.contains(u'\n') && !path.endsWith(u'\r'))
            out << path;
        else
            out << FileListPaths(path);
        if (between)
            between();
    }
    return out;
}

QString FileListText(const QStringList &paths)
{
    QString text;
    for (const QString &path : paths) {
        text += path;
        text += QLatin1String("\r\n");
    }
    return text;
}
