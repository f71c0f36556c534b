#pragma once

// The Enter and double-click actions of the tool windows' grids (the tag editor and the two
// file-name windows): the index chosen in the Options window says whether the cell is edited or
// the rows' files go to a player, through the players' hand-over entry points (an entry point
// left empty does nothing).

#include <QString>
#include <QStringList>

#include <functional>

class QMenu;
class QWidget;
struct PlayerHandOver;

// Runs action (the index of the Options window's lists, 0 to 8) for the files of the selected
// rows, first row first. Returns true when the caller is to open the cell's editor (Enter with
// action 0); a double-click with 0, and the actions 7 and 8, do nothing.
bool RunToolRowAction(int action, bool enter, const QStringList &files, const PlayerHandOver &players, QWidget *owner);

// The three player submenus of a tool window's grid popup, named pWinamp, pWMP and pIntPlayer
// followed by suffix, each with its "Play File" and "Add to Playlist" items (pPlayWinamp, pAddWinamp
// ... followed by suffix); an item runs its player action for files().
void AddToolPlayerSubmenus(QMenu *popup, const char *suffix, QWidget *owner, std::function<QStringList()> files);
