#pragma once

// A file without a name in the process's temporary folder, for work that a library writes to a file
// name before its bytes go somewhere else: nothing of it is left once it is closed or the process
// ends, however it ends (a kill included). The library reaches it by name() ("/proc/self/fd/N"),
// valid while the object lives.

#include "platform/fileops.h"

#include <QByteArray>

class ScratchFile {
public:
    // result() tells whether it was made.
    ScratchFile();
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
