#pragma once

#include <QString>

// What the now-playing notice shows for a file.
struct TrackNotificationFields {
    QString title; // "Artist - Title", or the file name without its extension
    QString album;
    QString year;
    QString duration;
};

// Reads the file's tags (ID3 first, whatever its type) and fills the fields; an empty field, and
// a title of only " - ", reads "N/A".
TrackNotificationFields ReadTrackNotificationFields(const QString &path);

// Whether the notice is due: the option is on and, unless forced, the main window is not in front.
bool TrackNotificationDue(bool optionOn, bool mainWindowInFront, bool force);

class AlertWindow;
// Shows the fields in the program's notification window: the title in large type, then album,
// year and duration, all as plain text.
void ShowTrackNotification(AlertWindow &window, const TrackNotificationFields &fields);
