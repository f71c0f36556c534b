#pragma once

// A file without a name in a folder (the temporary folder, platform/temp_folder.h), for work that a
// library writes to a file name before its bytes go somewhere else: nothing of it is left once it
// is closed or the process ends, however it ends (a kill included). The library reaches it by name()
// ("/proc/self/fd/N"), valid while the object lives.

#include "platform/fileops.h"

#include <QByteArray>
#include <QString>

class ScratchFile {
public:
    // result() tells whether it was made; its failure names the folder (TempFolderFailure).
    explicit ScratchFile(const QString &folder);
    // Closes the file. A descriptor the library opened by name() and left open (as one does when
    // it fails) is pointed at /dev/null first, so that the file's room is freed with it.
    ~ScratchFile();
    ScratchFile(const ScratchFile &) = delete;
    ScratchFile &operator=(const ScratchFile &) = delete;

    const FileResult &result() const { return m_result; }
    const QByteArray &name() const { return m_name; }
    // The bytes written to it so far; -1 when unknown.
    qint64 size() const;

    // Reads the bytes from offset on into *bytes (appended), at most maxBytes; 0 bytes appended is
    // the end of the file.
    FileResult readAt(qint64 offset, qint64 maxBytes, QByteArray *bytes) const;

private:
    int m_fd = -1;
    QByteArray m_name;
    FileResult m_result;
};

// A new file without a name in folder, open for reading and writing: its descriptor, or -1 with
// errno set.
int OpenScratchDescriptor(const QString &folder);
