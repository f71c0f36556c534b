#pragma once

// The folders one write makes for its files: a missing folder and its missing parents, each made
// and listed, then removed again, deepest first, unless the write kept them. So a write that fails
// or is cancelled leaves no folder of its own; a folder that was there already is never removed,
// and one that no longer is empty (something else put a file there meanwhile) stays too.

#include "platform/fileops.h"

#include <QString>
#include <QStringList>

namespace fileops {

class MadeFolders {
public:
    MadeFolders() = default;
    ~MadeFolders();
    MadeFolders(const MadeFolders &) = delete;
    MadeFolders &operator=(const MadeFolders &) = delete;

    // Makes folder and each missing folder above it. A failure carries the system's reason (the
    // folders made before it stay listed, to be removed with the others).
    FileResult make(const QString &folder);
    // The write is complete: the folders made stay.
    void keep() { m_made.clear(); }

private:
    QStringList m_made; // in the order they were made, parents first
};

} // namespace fileops
