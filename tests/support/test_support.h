#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <string>

namespace testsupport {

// Absolute path of a file in the source tree, e.g. sourcePath("tests/fixtures/audio/a.mp3").
QString sourcePath(const QString &relative);

// Copies a file into dir and returns the copy's path (tests never write to committed fixtures).
QString copyInto(const QString &source, const QTemporaryDir &dir, const QString &newName = QString());

// Reads or writes a whole file's bytes.
QByteArray readAll(const QString &path);
bool writeAll(const QString &path, const QByteArray &bytes);
// Everything under a folder, hidden files included: each path (after the folder's, as UTF-8) with
// what it holds: "/" for a folder, a file's bytes, or for a file of more than 64 bytes its size and
// SHA-256. Two listings compare a tree before and after a write, and a failed comparison stays
// readable.
std::map<std::string, std::string> folderContents(const QString &folder);
// How many descriptors of this process reach a file in folder, one without a name or removed
// included: what a write holds there.
int descriptorsInto(const QString &folder);

// Appends a 16- or 32-bit number, least significant byte first (fixtures built byte by byte).
void appendLe16(QByteArray &bytes, quint16 value);
void appendLe32(QByteArray &bytes, quint32 value);

// An Ogg page (header, segment table, body) with its checksum computed; the checksum of a page
// whose bytes were patched, over the page with its checksum field zeroed, and the page mended.
QByteArray oggPage(quint8 flags, qint64 granule, quint32 serial, quint32 sequence, const QByteArray &laces,
                   const QByteArray &body);
quint32 oggPageCrc(const QByteArray &page);
void mendOggPageCrc(QByteArray &bytes, qint64 pageStart);

// The picture bytes the tag tests store: the start of a one-pixel PNG (signature and header chunk),
// which the writers take as a PNG picture.
QByteArray pngPictureBytes();

// How long a test waits for something it expects before it takes it for never happening: far
// beyond what anything it waits for takes on a busy machine, so that only a fault runs into it (every
// such wait ends as soon as the thing has happened).
constexpr int WaitLimitMilliseconds = 60'000;

// Lets events through until done() holds, for at most WaitLimitMilliseconds; false when it never did.
bool waitFor(const std::function<bool()> &done);
// Lets events through until done() holds, however long that takes: a wait on the thing itself,
// whatever the machine's load (the test program's time-out is the only bound).
void waitUntil(const std::function<bool()> &done);
// Lets through the work posted to the event loop so far (queued calls, zero-time single shots), in
// the order it was posted: once it returns (true), what a step left for later has run, however
// long that took.
bool waitForPostedWork();
// Debian's python3 (where python3-mutagen installs) before any other on the path; empty when none.
QString python3();
// python3 can import mutagen, the independent tag reader the tests check written files with.
bool mutagenAvailable();
// Runs a python3 script with arguments; its standard output (a failed run fails the test).
QByteArray runPython(const QString &script, const QStringList &args);
// Every tag field mutagen reads in the file, by key ("TIT2", "USLT::eng", "LYRICS", "id3v1", and
// "APE:Title" for an APE tag beside the file's own tags ...),
// each value as Python shows it (line breaks and bytes visible; an ID3v2 frame's text encoding left
// out): compare a file before and after a write field by field.
QMap<QString, QString> mutagenFields(const QString &path);
// The keys whose values differ between two such readings (present in only one counts).
QStringList changedFields(const QMap<QString, QString> &before, const QMap<QString, QString> &after);

// Points XDG_CONFIG_HOME and XDG_DATA_HOME at a fresh temporary folder for the lifetime of the object.
class ScopedXdgHome {
public:
    ScopedXdgHome();
    ~ScopedXdgHome();
    QString configHome() const;
    QString dataHome() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldConfig, m_oldData;
    bool m_hadConfig = false, m_hadData = false;
};

} // namespace testsupport
