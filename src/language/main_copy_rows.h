#pragma once

#include "language/language_table.h"

#include <QStringList>

#include <span>

class QObject;

// Copy rows whose sources are items of the main window (frmMain): a tool window's player
// submenus and command items carry the captions the main menu has at that moment. The main
// window's blocks run first, so the copies follow the language applied.
QStringList ApplyMainWindowCopies(QObject *window, std::span<const LangRow> rows);

// The player submenus of a tool window's grid popup: each takes the main window's player menu
// caption, its two items the main window's Winamp "Play File" and "Add to Playlist" captions.
// suffix names the set ("" for pWinamp, "2" for pWinamp2, "Sg1" for pWinampSg1).
QStringList ApplyPlayerSubmenuCopies(QObject *window, const char *suffix);
