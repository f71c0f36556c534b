#pragma once

// What a job that works through files says when Cancel stopped it with files left: how many of
// how many files it added, wrote, renamed, copied, moved or moved to the trash, the others left as they were. The
// counts carry the locale's digit grouping (platform/message_parts.h: LangCount). Each job decides
// whether files were left: a Cancel that came with the last file says nothing.

#include <QString>
#include <QtGlobal>

class QWidget;

enum class FilesWork {
    Added,   // to the catalog
    Written, // tags or pictures saved into the files
    Renamed,
    Copied,
    Moved,
    Trashed, // moved to the trash, their rows removed from the catalog
};

QString CancelledFilesText(FilesWork work, qint64 done, qint64 total);

// The text in an information box over parent (the progress window while a job runs).
void TellCancelledFiles(QWidget *parent, FilesWork work, qint64 done, qint64 total);
