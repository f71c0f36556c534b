#include "player/track_notification_text.h"

#include "player/playlist_model.h"
#include "shell/alert_window.h"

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
        f.title = TitleFromFileName(path);
    }
    const QString na = QStringLiteral("N/A");
    for (QString *s : {&f.album, &f.year, &f.duration})
        if (s->isEmpty())
            *s = na;
    if (f.title == QLatin1String(" - ") || f.title.isEmpty())
        f.title = na;
    return f;
}

bool TrackNotificationDue(bool optionOn, bool mainWindowInFront, bool force)
{
    return optionOn && (force || !mainWindowInFront);
}

void ShowTrackNotification(AlertWindow &window, const TrackNotificationFields &fields)
{
    window.showNotice(fields.title, {{QStringLiteral("Album:"), fields.album},
                                     {QStringLiteral("Year:"), fields.year},
                                     {QStringLiteral("Duration:"), fields.duration}});
}
