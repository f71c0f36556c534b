#pragma once

#include <QString>

class PlayerTransport;
class TfrmMain;

// Ties the playlist editor of the main window to its commands: the toolbar, the playlist popup
// menu, the status bar, File > Open of a .qvp, and drops on the player bar and the editor.
void WirePlaylistEditor(TfrmMain *window, PlayerTransport *transport);

// Other windows hand files to the built-in player as text, one full path a line: play them now
// (the playlist replaced, its first row played) or append them.
void PlayInBuiltInPlayer(const QString &filesText);
void EnqueueInBuiltInPlayer(const QString &filesText);
