#pragma once

// The names a drop carries, read from its data alone (no window, no catalog): what the main window,
// the explorer and the playlist editor accept.

#include <QString>
#include <QStringList>

class QMimeData;

// The local file names of a drop, in order, without a trailing "/"; empty when it holds none. Only
// absolute paths of file URLs of this machine (no host, "localhost" or this machine's name) count.
// A name whose bytes are not valid UTF-8 cannot be kept (the text it decodes to names no file): it
// goes to leftOut instead, as shown (the invalid bytes as U+FFFD).
QStringList DroppedFileNames(const QMimeData *data, QStringList *leftOut = nullptr);
