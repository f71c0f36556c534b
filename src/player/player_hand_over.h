#pragma once

// Handing audio files to a player: the built-in player and the external players
// each fill in their entry points here, and the windows that send files (Find,
// the duplicate finder, the tag editor, the file-name tools) call them. An
// entry point left empty means that player cannot take files yet; the windows
// disable their commands for it.
//
// A file list text holds one full path per line, each line ended by CR LF, in
// row order.

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

struct PlayerHandOver {
    // Built-in player: empty the playlist, add the files and play; add the files
    // without playing.
    std::function<void(const QString &files)> playInBuiltInPlayer;
    std::function<void(const QString &files)> enqueueInBuiltInPlayer;
    // Winamp's place: play the files (play true) or add them to its playlist
    // (play false).
    std::function<void(const QString &files, QWidget *owner, bool play)> winampPlayFiles;
    // Media Player's place: play one file; add files to its playlist.
    std::function<void(const QString &file, QWidget *owner)> wmpPlayFile;
    std::function<void(const QString &files, QWidget *owner)> wmpEnqueueFiles;
    // AIMP's place: play the files (play true) or add them (play false).
    std::function<void(const QString &files, QWidget *owner, bool play)> aimpPlayFiles;
};

// The entry points in force (one set for the program); they start as the defaults.
PlayerHandOver &playerHandOver();
// The entry points of the players built so far.
PlayerHandOver DefaultPlayerHandOver();

// The file list text of paths: each path followed by CR LF.
QString FileListText(const QStringList &paths);
// The paths of a file list text (lines ended by CR LF or LF; empty lines passed over).
QStringList FileListPaths(const QString &text);
// FileListPaths of the paths' file list text, without that text: between, when given, is called
// after each path.
QStringList FileListPaths(const QStringList &paths, const std::function<void()> &between = {});
