#include "nametools/tool_row_actions.h"

#include "player/player_hand_over.h"
#include "shell/catalog_grid_interaction.h"
#include "platform/menu_builder.h"

#include <QAction>
#include <QMenu>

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

void AddToolPlayerSubmenus(QMenu *popup, const char *suffix, QWidget *owner, std::function<QStringList()> files)
{
    const QByteArray s(suffix);
    struct Item {
        const char *name;
        const char *text;
        int action;
    };
    struct Submenu {
        const char *name;
        const char *text;
        Item play, add;
    };
    static const Submenu submenus[] = {
        {"pWinamp",
         "Winamp Controls",
         {"pPlayWinamp", "Play File", GridActionWinampPlay},
         {"pAddWinamp", "Add to Playlist", GridActionWinampQueue}},
        {"pWMP",
         "Media Player Controls",
         {"pPlayWMP", "Play File", GridActionMediaPlayerPlay},
         {"pAddWMP", "Add to Playlist", GridActionMediaPlayerQueue}},
        {"pIntPlayer",
         "Built-in Player Controls",
         {"pPlayInt", "Play File", GridActionInternalPlay},
         {"pAddInt", "Add to Playlist", GridActionInternalQueue}},
    };
    for (const Submenu &m : submenus) {
        QMenu *menu = AddSubMenu(popup, (m.name + s).constData(), QString::fromLatin1(m.text));
        for (const Item &i : {m.play, m.add}) {
            QAction *a = AddMenuItem(menu, (i.name + s).constData(), QString::fromLatin1(i.text));
            QObject::connect(a, &QAction::triggered, owner, [owner, files, action = i.action] {
                RunToolRowAction(action, false, files(), playerHandOver(), owner);
            });
        }
    }
}
