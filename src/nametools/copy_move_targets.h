#pragma once

// Where copied or moved files land below a destination folder: straight in it, or at the place
// below it that each file has below the deepest folder all the files share. Pure text work; nothing
// here touches the disk.

#include <QString>
#include <QStringList>

// The folder text with a closing "/" (unchanged when it has one; an empty text stays empty).
QString WithClosingSlash(const QString &folder);

// The paths of the sources below the destination when their folders are kept, in source order:
// - paths rooted at "/": below the deepest folder every source shares, found from the second
//   character on at "/" boundaries (names compared exactly, case included); a single file keeps its
//   whole path below the root;
// - Windows-style paths ("X:/..."): the same below "X:/" when every path starts with the same
//   character; when they do not, each drive path becomes "[X]" followed by its path below "X:/".
QStringList KeptFolderPaths(const QStringList &sources);

// The file name of each source (the flat way: everything straight into the destination).
QStringList FlatPaths(const QStringList &sources);

// The normalised target for a path below destFolder, or an empty text when it would not lie inside
// destFolder (a ".." that climbs out of it, an empty or absolute relative path).
QString TargetBelow(const QString &destFolder, const QString &relative);
