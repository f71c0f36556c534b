#pragma once

// The state of the files of catalog rows, found on worker threads ahead of the refresh, which walks
// the rows in order: whether each file exists (anything but a folder counts), its last-write time,
// and its exact time text when the text its row holds no longer describes that time (compared at the
// precision the stored text has: exact, or floored to even seconds as a scan stores it). Nothing here touches a
// grid: the rows' paths and time texts are copied in when it is made.
//
// Results are taken by index; one that is not ready yet is worked out on the calling thread when no
// worker has started on it, else waited for. Workers only look at the files (stat), so a run cut
// short may have looked at more files than it used. Destroying it lets the workers finish the few
// files they are at and waits for them. Workers that cannot be started (no memory for their stacks)
// leave their files to the others and the calling thread; what working out a file's state threw on
// any thread (no memory for it) is thrown by take() of that file, on the calling thread.

#include "formats/exact_file_date.h"

#include <QString>

#include <memory>
#include <vector>

struct CatalogFileState {
    bool exists = false;
    qint64 mtime = 0;    // last write, seconds since the epoch (when it exists)
    QString changedText; // the exact time text when it could be made and differs from the row's
};

class FileStatesAhead {
public:
    struct File {
        QString path;
        QString stored; // the row's time text (column 23)
    };

    // threads < 1 takes TagReadThreadCount(); short lists run on the calling thread alone.
    explicit FileStatesAhead(std::vector<File> files, int threads = 0);
    ~FileStatesAhead();
    FileStatesAhead(const FileStatesAhead &) = delete;
    FileStatesAhead &operator=(const FileStatesAhead &) = delete;

    int count() const;
    // The worker threads started beside the calling thread.
    int workerCount() const;
    const File &file(int i) const;
    // The state of file i (0 <= i < count()); stays valid as long as this object. Throws what working
    // it out threw.
    const CatalogFileState &take(int i);

private:
    struct Shared;
    std::unique_ptr<Shared> d;
};
