#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// A music library shaped like a real one, for the benches that time tag reading
// and catalog building: 10,000 files in 200 album folders (Artist/Album/NN
// Title.ext). Albums are MP3 (ID3v2.3 or 2.4, some with an ID3v1 tag too),
// FLAC, Ogg Vorbis or M4A; a third of the MP3 files carry one or two 30-200 KB
// pictures, a tenth carry lyrics; one album in five has Cyrillic, Greek or
// Japanese names. The audio is copied from the committed fixtures and the tags
// are written with TagLib, so no encoder is needed.

enum class LibraryKind { PlainMp3, Mp3Pictures, Mp3Lyrics, Mp3Both, Flac, Ogg, M4a, Count };

struct LibraryFile {
    QString path;
    LibraryKind kind;
};

const char *LibraryKindName(LibraryKind kind);

// Makes the library under folder (created when missing), or reuses the one a
// previous run made there. The files come back sorted by path. Empty, with a
// message on stderr, when the library cannot be made.
std::vector<LibraryFile> MakeRealisticLibrary(const QString &folder);

// The album folders of the library under folder, each ending in "/".
QStringList RealisticLibraryAlbums(const std::vector<LibraryFile> &files);

// The library's folder under the bench's first argument (kept between runs),
// else under the system's temporary folder.
QString RealisticLibraryFolder(int argc, char **argv);
