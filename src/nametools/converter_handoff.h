#pragma once

// Hands audio files to the separate converter program: checks that it is installed (else offers its
// download page), writes the list of files into a list file in the data folder, leaves the options,
// the output format and the list file's name under the converter's registry key, and starts the
// converter's executable. Nothing comes back from it.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The converter's options, read from the Options window's converter page at the moment of the
// hand-off (never stored).
struct ConverterOptions {
    bool hidden = true;             // "Convert in hidden mode"
    bool outputSameAsSource = true; // converted files beside their sources
    QString outputFolder;           // otherwise: this folder, as typed
};
ConverterOptions CurrentConverterOptions();

// "MP3", "WAV", "WMA", "OGG", "FLAC", "APE", "MPC", "SPX", "TTA", "WV", "AAC" by index 0-10; empty
// for any other index.
QString ConverterFormatName(int formatIndex);

// The list file for paths (UTF-8, CR LF, the grid text file's line layout): the size line, the
// column widths, the titles, then eight cell lines for every path whose file exists, at the row of
// its place among paths. The paths of missing files go into *missing. between, when given, is called
// after each path (a caller on the user interface's thread lets the events through there).
QByteArray ConverterListFile(const QStringList &paths, QStringList *missing, const std::function<void()> &between = {});

// The folder where programs are installed (setting General/ProgramFilesFolder, default "/opt"),
// ending in "/".
QString ProgramFilesFolder();

// The converter's download page on the program's web site, with this program's version.
QString ConverterDownloadAddress();

// The hand-off (formatIndex 0-10).
void SendToConverter(const QStringList &paths, int formatIndex);
