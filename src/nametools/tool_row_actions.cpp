#include "nametools/tool_row_actions.h"

#include "player/player_hand_over.h"
#include "shell/catalog_grid_interaction.h"

bool RunToolRowAction(int action, bool enter, const QStringList &files, const PlayerHandOver &players, QWidget *owner)
{
    if (action == GridActionEditCell)
        return enter;
    if (files.isEmpty())
        return false;
    const QString list = FileListText(files);
    const QString first = FileListText({files.first()});
    switch (action) {
    case GridActionWinampPlay:
    case GridActionWinampQueue:
        if (players.winampPlayFiles)
            players.winampPlayFiles(list, owner, action == GridActionWinampPlay);
        break;
    case GridActionMediaPlayerPlay:
        if (players.wmpPlayFile)
            players.wmpPlayFile(files.first(), owner);
        break;
    case GridActionMediaPlayerQueue:
        if (players.wmpEnqueueFiles)
            players.wmpEnqueueFiles(list, owner);
        break;
    case GridActionInternalPlay:
        if (players.playInBuiltInPlayer)
            players.playInBuiltInPlayer(first);
        break;
    case GridActionInternalQueue:
        if (players.enqueueInBuiltInPlayer)
            players.enqueueInBuiltInPlayer(list);
        break;
    default:
        break; // 7 (AIMP) and 8 (nothing)
    }
    return false;
}
