#pragma once

// What the result grids of Find and the duplicate finder share: the right-click
// rule, the player submenus and their hand-over, Explore, and going to a
// catalog row.

#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QObject;
class QWidget;
class StringGridView;

// A right click outside the selected cells first selects the clicked cell;
// inside, the selection stays, so the context menu acts on all of it.
void InstallRightClickSelect(StringGridView *view);

enum class PlayerCommand { WinampPlay, WinampAdd, WmpPlay, WmpAdd, InternalPlay, InternalAdd };

// The three player submenus of a result grid's context menu.
struct PlayerSubmenus {
    QMenu *pWinamp = nullptr;
    QAction *pPlayWinamp = nullptr, *pAddWinamp = nullptr;
    QMenu *pWMP = nullptr;
    QAction *pPlayWMP = nullptr, *pAddWMP = nullptr;
    QMenu *pIntPlayer = nullptr;
    QAction *pPlayInt = nullptr, *pAddInt = nullptr;

    // Captions from the main window's player menus (when it exists).
    void applyLanguage();
    // Runs run(command) when one of the six items is chosen.
    void connectTo(QObject *context, const std::function<void(PlayerCommand)> &run);
    // Each command is enabled when files can be sent and its player takes files
    // (its hand-over entry point exists).
    void enable(bool haveFiles);
};
PlayerSubmenus AddPlayerSubmenus(QMenu *popup);

// The player commands: "play" commands of Media Player and the built-in player
// take the current file, all others the list of files (one per line).
void SendToPlayer(PlayerCommand command, const QStringList &files, const QString &currentFile, QWidget *owner);

// The grid's context menu: prepare() runs before menu opens at the clicked point.
void InstallGridPopup(StringGridView *view, QMenu *menu, const std::function<void()> &prepare);

// Shows a file in the file manager; a missing file is reported ("File '%s' Not
// Found") in a message box with caption (empty: the program's name).
void ExploreFile(const QString &path, QWidget *owner, const QString &caption = QString());

// The row of the catalog grid that holds a found file now: the remembered row
// when it still holds that path, else the row found by path; -1 when the
// catalog view no longer shows the file.
int CatalogRowNow(int rememberedRow, const QString &path);
