#include "player/track_notification_text.h"

#include "tags/tag_readers.h"
#include "tags/tag_records.h"

TrackNotificationFields ReadTrackNotificationFields(const QString &path)
{
    TrackNotificationFields f;
    ClearTagRecord();
    CurrentHeaderInfo = StructHeaderInfo();
    ReadTagsMp3(path, 0);
    if (CurrentTags.HasTag) {
        f.title = CurrentTags.Artist + QStringLiteral(" - ") + CurrentTags.Title;
        f.album = CurrentTags.Album;
        f.year = CurrentTags.Year;
        f.duration = CurrentHeaderInfo.Duration;
    } else {
        const QString name = path.mid(path.lastIndexOf(u'/') + 1);
        const qsizetype dot = name.lastIndexOf(u'.');
        f.title = dot > 0 ? name.left(dot) : name;
    }
    const QString na = QStringLiteral("N/A");
    for (QString *s : {&f.album, &f.year, &f.duration})
        if (s->isEmpty())
            *s = na;
    if (f.title == QLatin1String(" - ") || f.title.isEmpty())
        f.title = na;
    return f;
}
