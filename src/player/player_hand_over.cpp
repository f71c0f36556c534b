#include "player/player_hand_over.h"

PlayerHandOver &playerHandOver()
{
    static PlayerHandOver handOver;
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
