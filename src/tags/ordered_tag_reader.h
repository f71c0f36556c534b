#pragma once

// Reads the tags of a list of files on a few worker threads, ahead of one
// consumer that takes the results strictly in list order. Catalog building (the
// New Catalog scan, the add and drop jobs) writes its rows on the
// user-interface thread while the next files are being read.
//
// Every worker fills its own thread's current-file records (tags/tag_records.h)
// and hands over a copy; nothing the workers change is shared. The options and
// texts the readers need are looked up once, when the reader is made
// (TagOptions::ReadSettings). With one thread nothing runs ahead: a file is
// read inside take(), on the caller's thread, exactly as a plain loop would
// read it.

#include "tags/tag_options.h"
#include "tags/tag_records.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>

// What one file gave its reader.
struct FileTagRead {
    StructTags tags;
    StructHeaderInfo header;
    std::exception_ptr error; // what the reader threw, rethrown by take()
};

class OrderedTagReader {
public:
    // Fills CurrentTags and CurrentHeaderInfo of the calling thread for one file.
    using Reader = std::function<void(const QString &path)>;

    // threads < 1 takes TagReadThreadCount(). An empty reader is
    // ReadTagsByExtension. Threads that cannot be started (no memory for
    // their stacks) leave the files to those that could; without any, the
    // files are read inside take(), as with one thread.
    explicit OrderedTagReader(QStringList paths, int threads = 0, Reader reader = {});
    // Stops the workers and waits for them; reads still in flight are dropped.
    ~OrderedTagReader();
    OrderedTagReader(const OrderedTagReader &) = delete;
    OrderedTagReader &operator=(const OrderedTagReader &) = delete;

    int count() const;
    // The threads that read the files (those started, or the caller's).
    int threadCount() const;
    // The result of file i, for i = 0, 1, 2 ... in turn, waiting for it when it
    // is still being read. Rethrows what the reader threw for that file.
    FileTagRead take(int i);

private:
    struct Shared;
    std::unique_ptr<Shared> d;
};

// The number of reading threads catalog building uses: the set count when one
// was set (tests), else as many as the process may run on at once (CPU affinity
// counts), at least one.
int TagReadThreadCount();
// 0 puts the automatic count back.
void SetTagReadThreadCount(int threads);
