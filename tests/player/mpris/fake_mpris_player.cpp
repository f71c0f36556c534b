/*
 * Each slot appends its name, with its arguments if it takes them, to calls, so a test can compare
 * the whole sequence in order. Play, Pause and Stop also change the reported status and
 * SetPosition the position; Seek leaves the position alone.
 */
#include "fake_mpris_player.h"

#include <QThread>

void FakeMprisPlayer::Play()
{
    calls << QStringLiteral("Play");
    status = QStringLiteral("Playing");
}
void FakeMprisPlayer::Pause()
{
    calls << QStringLiteral("Pause");
    status = QStringLiteral("Paused");
}
void FakeMprisPlayer::PlayPause()
{
    calls << QStringLiteral("PlayPause");
}
void FakeMprisPlayer::Stop()
{
    calls << QStringLiteral("Stop");
    status = QStringLiteral("Stopped");
}
void FakeMprisPlayer::Next()
{
    calls << QStringLiteral("Next");
}
void FakeMprisPlayer::Previous()
{
    calls << QStringLiteral("Previous");
}
void FakeMprisPlayer::Seek(qlonglong offsetUs)
{
    calls << QStringLiteral("Seek %1").arg(offsetUs);
}
void FakeMprisPlayer::SetPosition(const QDBusObjectPath &track, qlonglong us)
{
    calls << QStringLiteral("SetPosition %1 %2").arg(track.path()).arg(us);
    positionUs = us;
}
