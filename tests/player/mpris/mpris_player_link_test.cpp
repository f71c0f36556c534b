// The MPRIS link against fake players on the private session bus of dbus-run-session.
#include "player/mpris_player_link.h"

#include "fake_mpris_player.h"
#include "player/external_handover.h"
#include "support/gtest_dialogs.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A fake player registered under a service name on a connection of its own.
class FakeService {
public:
    // The connection name identifies the connection within the process, so each fake needs one of
    // its own; it also keeps the fake apart from the session connection of the test. The checks
    // below are EXPECT because an ASSERT returns from the function, which a constructor does not
    // allow.
    FakeService(const QString &service, const QString &connectionName)
        : bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName))
    {
        // An object can be pushed to another thread only from the thread it lives in, so this
        // comes before anything can call the player. From then on its slots run in the event loop
        // of that thread.
        player.moveToThread(&thread);
        thread.start();
        EXPECT_TRUE(bus.isConnected());
        EXPECT_TRUE(bus.registerService(service));
        EXPECT_TRUE(bus.registerObject(QStringLiteral("/org/mpris/MediaPlayer2"), &player,
                                       QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
    }
    // The object leaves the bus first, so that no new call arrives while the thread ends. The wait
    // is needed because the members are destroyed after this body, and a QThread must not be
    // destroyed while it still runs.
    ~FakeService()
    {
        bus.unregisterObject(QStringLiteral("/org/mpris/MediaPlayer2"));
        thread.quit();
        thread.wait();
        const QString name = bus.name();
        // Disconnecting drops the name; the connection itself closes when the last QDBusConnection
        // referring to it, here the bus member, is gone.
        QDBusConnection::disconnectFromBus(name);
    }
    QDBusConnection bus;
    QThread thread;
    FakeMprisPlayer player;
};

TEST(MprisLink, ServiceNameAndFileRules)
{
    // The name searched for on the bus is the last part of the program's path; an unset program
    // gives an empty name.
    EXPECT_EQ(MprisPlayerLink::ServiceNameFor(QStringLiteral("/usr/bin/vlc")), QStringLiteral("vlc"));
    EXPECT_EQ(MprisPlayerLink::ServiceNameFor(QString()), QString());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a b.mp3"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString fifo = dir.filePath(QStringLiteral("pipe.mp3"));
    // A pipe exists and has a path like a song, but opening one to read can block until somebody
    // writes to it, so existence alone must not be enough.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(MprisPlayerLink::FileOfUrl(QUrl::fromLocalFile(file).toString()), file);
    // Each entry breaks a different rule. The plain path is refused although its file exists,
    // since a file: URL is expected; the directory and the pipe exist too, but are no regular
    // files.
    const QString refused[] = {QStringLiteral("https://example.com/a.mp3"),
                               QUrl::fromLocalFile(dir.filePath("gone.mp3")).toString(),
                               QUrl::fromLocalFile(dir.path()).toString(),
                               QUrl::fromLocalFile(fifo).toString(),
                               QStringLiteral("file://") + QString(5000, u'a'),
                               file,
                               QString()};
    for (const QString &url : refused)
        EXPECT_EQ(MprisPlayerLink::FileOfUrl(url), QString()) << url.left(80).toStdString();
    QVariantMap meta {{QStringLiteral("xesam:artist"), QStringList {QStringLiteral("A\nB")}},
                      {QStringLiteral("xesam:title"), QString(300, u't')}};
    const QString title = MprisPlayerLink::TitleOf(meta);
    // The line break in the artist becomes a blank, so "A B - " takes 6 characters and 248 of the
    // 300 letters fit; uncut the title would have 306.
    EXPECT_EQ(title.size(), 254);
    EXPECT_TRUE(title.startsWith(QStringLiteral("A B - ttt")));
}

TEST(MprisLink, CommandsAndPropertiesOfARunningPlayer)
{
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
    // A player may add a suffix for each running instance to its bus name. The link below is given
    // just the program and must still find this one.
    FakeService fake(QStringLiteral("org.mpris.MediaPlayer2.fakeplayer.instance42"), QStringLiteral("fake1"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("song.mp3"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The fields are written straight from the test's thread, which works because no link exists
    // yet and so nothing asks the player's thread for them.
    fake.player.status = QStringLiteral("Paused");
    fake.player.positionUs = 65'400'000;
    fake.player.shuffled = true;
    fake.player.loop = QStringLiteral("Track");
    fake.player.meta = {{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath("/track/7"))},
                        {QStringLiteral("mpris:length"), qlonglong(200'000'000)},
                        {QStringLiteral("xesam:url"), QUrl::fromLocalFile(file).toString()},
                        {QStringLiteral("xesam:artist"), QStringList {QStringLiteral("Artist")}},
                        {QStringLiteral("xesam:title"), QStringLiteral("Title <b>")}};

    MprisPlayerLink link(QStringLiteral("/opt/players/fakeplayer"), MprisPlayerLink::VolumeScale::Winamp);
    ASSERT_TRUE(link.isRunning());
    EXPECT_EQ(link.service(), QStringLiteral("org.mpris.MediaPlayer2.fakeplayer.instance42"));
    EXPECT_EQ(link.state(), ExternalPlayerLink::State::Paused);
    // The bus counts in microseconds: 65,400,000 become 65,400 ms here, and the length of
    // 200,000,000 becomes 200 s below.
    EXPECT_EQ(link.positionMs(), 65'400);
    EXPECT_EQ(link.lengthSec(), 200);
    EXPECT_TRUE(link.shuffle());
    // Repeating a single track counts as repeat too, although setRepeat(true) further down writes
    // "Playlist".
    EXPECT_TRUE(link.repeat());
    EXPECT_EQ(link.currentFile(), file);
    EXPECT_EQ(link.title(), QStringLiteral("Artist - Title <b>"));

    using C = ExternalPlayerLink::Command;
    // Ten commands are sent but nine calls arrive: FadeOutAndStop and StopAfterCurrent together
    // leave a single Stop between the second Seek and PlayPause. The steps are relative jumps of
    // five seconds.
    for (C c : {C::Play, C::Pause, C::Stop, C::NextTrack, C::PreviousTrack, C::StepBack, C::StepForward,
                C::FadeOutAndStop, C::StopAfterCurrent, C::PlayPause})
        link.send(c);
    link.seekMs(30'000);
    // SetPosition has to name the track it is meant for, so the link passes on the mpris:trackid
    // of the metadata, with 30,000 ms turned into 30,000,000 microseconds.
    EXPECT_EQ(fake.player.calls, (QStringList {"Play", "Pause", "Stop", "Next", "Previous", "Seek -5000000",
                                               "Seek 5000000", "Stop", "PlayPause", "SetPosition /track/7 30000000"}));
    EXPECT_FALSE(link.offersStopAfterCurrent());
    link.setVolumePercent(20);
    // On the Winamp scale the volume moves in steps of 1/255: 20 percent of 255 is 51 steps.
    EXPECT_DOUBLE_EQ(fake.player.vol, 51 / 255.0);
    link.setShuffle(false);
    link.setRepeat(true);
    EXPECT_FALSE(fake.player.shuffled);
    EXPECT_EQ(fake.player.loop, QStringLiteral("Playlist"));
    link.setRepeat(false);
    EXPECT_EQ(fake.player.loop, QStringLiteral("None"));

    // A bare program name without a directory finds the same player. This scale divides the
    // percentage by 100.
    MprisPlayerLink aimp(QStringLiteral("fakeplayer"), MprisPlayerLink::VolumeScale::Percent);
    aimp.setVolumePercent(20);
    EXPECT_DOUBLE_EQ(fake.player.vol, 0.2);
    // Another name finds nothing; "fakeplay" is no prefix match of "fakeplayer".
    EXPECT_FALSE(MprisPlayerLink(QStringLiteral("fakeplay"), MprisPlayerLink::VolumeScale::Percent).isRunning());
    // With no program configured, the running fake must not be taken for a match.
    EXPECT_FALSE(MprisPlayerLink(QString(), MprisPlayerLink::VolumeScale::Percent).isRunning());
}

TEST(MprisLink, APlayerThatNeverAnswersIsNotRunningWithinTheTimeOut)
{
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
    FakeService fake(QStringLiteral("org.mpris.MediaPlayer2.stuck"), QStringLiteral("fake2"));
    // The player's thread is kept busy: no call is answered.
    QSemaphore release;
    // Queued before the link is made, the lambda reaches the player's thread ahead of any bus call
    // and blocks its event loop there. The service name stays registered, so the player looks
    // present but silent.
    QMetaObject::invokeMethod(
        &fake.player, [&release] { release.acquire(); }, Qt::QueuedConnection);
    MprisPlayerLink link(QStringLiteral("stuck"), MprisPlayerLink::VolumeScale::Percent);
    QElapsedTimer clock;
    clock.start();
    // Each query falls back to its own empty value instead of failing: false, NotRunning, 0 and an
    // empty string. The clock covers these four together.
    EXPECT_FALSE(link.isRunning());
    EXPECT_EQ(link.state(), ExternalPlayerLink::State::NotRunning);
    EXPECT_EQ(link.positionMs(), 0);
    EXPECT_EQ(link.currentFile(), QString());
    // Below the bus library's own 25 s, which one call alone would have waited: the link gave up
    // after its short time-out.
    EXPECT_LT(clock.elapsed(), 25'000);
    // Without this the player's thread would stay in acquire, and the wait in the destructor of
    // FakeService would not return.
    release.release();
}

// The Media Player's transport items reach the player named by its configured program: Play and
// Pause both toggle; without such a player a message says so and nothing is sent.
TEST(MprisLink, MediaPlayerTransportItems)
{
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
    testsupport::GtestDialogs dialogs;
    FakeService fake(QStringLiteral("org.mpris.MediaPlayer2.fakewmp"), QStringLiteral("fake3"));
    const QString program = QStringLiteral("/usr/local/bin/fakewmp");
    using C = ExternalPlayerLink::Command;
    for (C c : {C::Play, C::Pause, C::Stop, C::NextTrack, C::PreviousTrack})
        EXPECT_TRUE(MediaPlayerCommand(program, c, nullptr));
    EXPECT_EQ(fake.player.calls, (QStringList {"PlayPause", "PlayPause", "Stop", "Next", "Previous"}));
    // One program that has no service on the bus and one that is not configured at all end in the
    // same message. It is announced before the command because the message appears while the
    // command runs.
    for (const QString &absent : {QStringLiteral("/usr/bin/otherplayer"), QString()}) {
        dialogs.expectMessage(QStringLiteral("Windows Media Player is not active now"), Dialogs::Ok);
        EXPECT_FALSE(MediaPlayerCommand(absent, C::Stop, nullptr));
    }
    // The fake is still registered here; its count staying at five shows that the two failed
    // commands did not reach it in place of the absent player.
    EXPECT_EQ(fake.player.calls.size(), 5);
}

} // namespace
