#pragma once

// The names a drop carries, read from its data alone (no window, no catalog): what the main window,
// the explorer and the playlist editor accept; and how every window that takes dropped files answers
// the drag's source.

#include <QString>
#include <QStringList>

class QDropEvent;
class QMimeData;

// The local file names of a drop, in order, without a trailing "/"; empty when it holds none. Only
// absolute paths of file URLs of this machine (no host, "localhost" or this machine's name) count.
// A name whose bytes are not valid UTF-8 cannot be kept (the text it decodes to names no file): it
// goes to leftOut instead, as shown (the invalid bytes as U+FFFD).
QStringList DroppedFileNames(const QMimeData *data, QStringList *leftOut = nullptr);

// Takes a drag or a drop of files (a QDragEnterEvent or QDragMoveEvent as well) as a copy, whatever
// its source proposes: the program only records the names, and a source told that its files were
// moved would delete them. A source that offers no copy (only a move or a link) is refused, as by a
// window that takes no drops. True when taken.
bool AcceptDropAsCopy(QDropEvent *event);
