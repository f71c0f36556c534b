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

QString FileListText(const QStringList &paths)
{
    QString text;
    for (const QString &path : paths) {
        text += path;
        text += QLatin1String("\r\n");
    }
    return text;
}
