#pragma once

// Stdio streams onto files without a name in one folder (platform/scratch_file.h), for a library
// that keeps its temporary files behind FILE pointers and neither checks its writes nor closes every
// file on its ways out: every write through them is checked and the first failure kept, each file's
// size is known after the library closed it, and the streams the library left open are closed with
// the set.

#include "platform/fileops.h"

#include <QString>

#include <cstdio>
#include <memory>

class ScratchStreams {
public:
    explicit ScratchStreams(const QString &folder);
    // Closes every stream still open.
    ~ScratchStreams();
    ScratchStreams(const ScratchStreams &) = delete;
    ScratchStreams &operator=(const ScratchStreams &) = delete;

    const QString &folder() const { return m_folder; }

    // A stream onto a new file, for reading and writing from its start ("w+"); closing it closes
    // the file and frees its room. nullptr, errno set, when the file cannot be made (failure() tells).
    FILE *open();
    // The same outside any set: it lives until it is closed.
    static FILE *openAlone(const QString &folder);

    // The number of the stream open() gave as stream (numbered from 0 in the order they were made),
    // -1 for another stream; valid while that stream is open.
    int indexOf(FILE *stream) const;
    // How many streams were made, and the size of the file of stream number index (its furthest
    // byte written), also after it was closed.
    int count() const;
    qint64 size(int index) const;

    // Closes every stream still open (each as fclose does: what is buffered is written first).
    void closeAll();

    // The first failure of any stream, to make its file or to write it, naming the folder
    // (TempFolderFailure); failed() is the same as a flag any thread may read at any time.
    FileResult failure() const;
    bool failed() const;

    // For tests: every scratch stream's writes fail with "No space left on device" once this many
    // bytes were written through them since the call (-1: never), as in a folder that runs out of
    // room.
    static void setWriteFailAfter(qint64 bytes);

    struct State;

private:
    QString m_folder;
    std::shared_ptr<State> m_state;
};
