#pragma once

// The import of an Access database: the user picks one of its tables (Cancel imports nothing: a
// failure without a message), which is read into the grid. Not an Access file: "Unsupported file
// format". The database is read in a child process (access_reader_process.h); while the program
// waits for it, the progress window shows with Cancel, which ends the child and imports nothing
// (the user is told), and the two-minute limit still holds. A reading ended by its time or memory
// limit is told as such. The texts shown come from the language file (section AccessImport).

#include "platform/fileops.h"

#include <QString>

class StringGrid;

FileResult LoadFromMDBSQL(StringGrid &grid, const QString &path);

// The failure text of a reading that the user's Cancel ended.
QString AccessReadingCancelledText();
