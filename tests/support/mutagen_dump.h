#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace testsupport {

// Every tag field python3-mutagen finds in each file, by path, then by key ("v2:TIT2", "v1:year",
// "ape:TITLE", "TITLE" ...), with the values as mutagen prints them: ID3v2 frames as stored (no
// conversion between versions), the ID3v1 fields, APE items, and the tags of the other formats.
// All files are read in one run of the interpreter. Callers skip when mutagenAvailable() is false.
QMap<QString, QMap<QString, QStringList>> mutagenTagDump(const QStringList &paths);

} // namespace testsupport
