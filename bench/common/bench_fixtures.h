#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <utility>
#include <vector>

namespace TagLib {
class FileRef;
}

// Shared by the bench programs that time tag reading over a flat folder of generated audio files.

// The middle value of a set of timings.
double Median(std::vector<double> v);
// Runs work the given number of times and returns the median time in milliseconds; ends the
// program with a message when a run reports failure.
double MedianMsOfRuns(int runs, const std::function<bool()> &work);

// A piece of work for InterleavedMediansMs that ends the program with a message naming what
// failed when run reports failure.
std::function<void()> CheckedRun(const char *what, const std::function<bool()> &run);

// Runs each piece of work once per round, in turn (so that a baseline and what is compared with it
// see the same machine state), and returns the median time of each in milliseconds.
std::vector<double> InterleavedMediansMs(int rounds, const std::vector<std::function<void()>> &work);

// The pattern of a temporary work folder named for the bench: under the folder given as the
// program's first argument, else under the system's temporary folder.
QString WorkFolderPattern(int argc, char **argv, const char *bench);

// Copies the committed audio fixtures (MP3, FLAC, Ogg Vorbis, MP4 in turn) into the work folder as
// count files f00000.mp3, f00001.flac... and returns their paths; says so on stderr and returns an
// empty list when the folder could not be made or a copy fails.
QStringList CopyFixtureFiles(const QTemporaryDir &folder, int count);

// Second copies of files (under their own names) in the subfolder name of the work folder, for a
// bare loop that must not share files with the work it is compared with; an empty list when a copy
// fails.
QStringList CopyFilesToSubfolder(const QTemporaryDir &folder, const QString &name, const QStringList &files);

// Reads one file the plain TagLib way (FileRef: the generic fields and the stream values) and
// returns a checksum of what it read, so that the work cannot be left out.
qint64 PlainTagLibRead(const QString &path);
// The same over a file the caller has opened (through a stream of its own).
qint64 PlainTagLibSum(const TagLib::FileRef &ref);

// Memory of this process from /proc/self/status (key such as "VmRSS:" or "VmHWM:"), in KiB.
long ProcStatusKb(const char *key);
// Resets the peak resident size (VmHWM) to the current one.
void ResetPeakMemory();
// Runs this program again as `program mode path` and reads the two numbers its child mode prints
// (peak growth and growth kept afterwards, in KiB).
std::pair<long, long> MemoryOfChild(const char *mode, const QString &path);
// Reads a whole UTF-16LE file and decodes it into one QString: the floor for loading a catalog file.
QString ReadAndDecodeUtf16(const QString &path);
