#pragma once

// The folder the program's temporary files go to, or why it cannot be used: one rule for every
// writer and reader that needs room of its own outside the user's folders.

#include "platform/fileops.h"

#include <QString>

struct TempFolder {
    QString path;      // absolute; named in the reason when it cannot be used
    FileResult result; // its failure: why the folder cannot be used
};

// The folder TMPDIR names (taken from the working folder when relative), else /tmp, and whether it
// can be used: a folder that does not exist, is no folder or cannot be written to is refused with a
// reason naming it.
TempFolder UsableTempFolder();

// A failed use of the temporary folder folder as the user is told it: the folder's name and what went
// wrong with it ("The temporary folder "/tmp" is full (No space left on device)", "... does not
// exist"), never the file the work was for.
FileResult TempFolderFailure(const QString &folder, int errorCode);
