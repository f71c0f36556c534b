#pragma once

// Files handed to the external players: a temporary extended M3U list for Winamp's and AIMP's
// places (their programs started with it), and the paths themselves for the Media Player's place.

#include <QString>
#include <QStringList>

#include <functional>

class StringGrid;
class QWidget;

// Appends, for each file, its "#EXTINF:seconds,artist - title" line and its path line. The
// information comes from the catalog row of the file in sgtmp (folder and name compared in lower
// case, one lookup built per call), else from the file's own tags; a missing file gets its path
// line only, and when it is the only file a message says it is missing. Titles have control
// characters made blanks; a path holding a line break is left out and reported.
void BuildExtM3U(const QStringList &files, QStringList &lines, const StringGrid *sgtmp, QWidget *owner);

// The argument lists the players are started with.
QStringList PlayListArguments(const QString &listPath, bool play);       // Winamp, AIMP
QStringList MediaPlayerArguments(const QStringList &files, bool enqueue); // Media Player

// Hands files (full paths, one a line) to Winamp's (target 1) or AIMP's (target 2) place: when the
// configured program is no executable file, asks whether to choose it (browse returns the new
// path); then writes the list DataFolder() + "winamppls.m3u" / "aimppls.m3u" (UTF-8, CR LF) and
// starts the program with it, to play it or to add it. False when nothing was started.
bool ExternalPlayFiles(int target, const QString &filesText, const QString &program,
                       const std::function<QString()> &browse, QWidget *owner, bool play, const StringGrid *sgtmp);

// The Media Player's place: one file to play, or files to add (asked about at most once a call).
bool MediaPlayerFiles(const QStringList &files, bool enqueue, const QString &program,
                      const std::function<QString()> &browse, QWidget *owner);
