/*
 * Drives and observes another player through blocking D-Bus calls. Readers first call refresh(),
 * which either keeps the last answer or finds the service and fetches its properties anew, and
 * then pick their value out of m_properties. Commands go through call() or setProperty(), which
 * need refresh() for the service name and drop the cached answer afterwards, so the next reader
 * sees the change. Values come off the bus wrapped or still marshalled, so plain() and mapOf()
 * open them before any conversion.
 */
#include "player/mpris_player_link.h"

#include "player/player_display.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <limits>

namespace {

const QString MprisPrefix = QStringLiteral("org.mpris.MediaPlayer2.");
const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString ObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// A value as Qt types: variants unwrapped, arrays of strings as string lists.
QVariant plain(const QVariant &v)
{
    if (v.userType() == qMetaTypeId<QDBusVariant>())
        return plain(v.value<QDBusVariant>().variant());
    if (v.userType() == qMetaTypeId<QDBusArgument>()) {
        const QDBusArgument arg = v.value<QDBusArgument>();
        if (arg.currentSignature() == QLatin1String("as")) {
            QStringList list;
            arg >> list;
            return list;
        }
    }
    return v;
}

// A map nested in a variant, such as Metadata, arrives still marshalled and is read out here; one
// already converted passes through toMap(). A missing value gives an empty map, so later lookups
// simply find nothing.
QVariantMap mapOf(const QVariant &v)
{
    const QVariant p = plain(v);
    if (p.userType() == qMetaTypeId<QDBusArgument>()) {
        QVariantMap map;
        p.value<QDBusArgument>() >> map;
        return map;
    }
    return p.toMap();
}

} // namespace

MprisPlayerLink::MprisPlayerLink(const QString &executable, VolumeScale scale, const QDBusConnection &bus)
    : m_name(ServiceNameFor(executable))
    , m_scale(scale)
    , m_bus(bus)
{
}

// "/usr/bin/player" gives "player". Without a slash lastIndexOf is -1, so mid(0) keeps the whole
// text.
QString MprisPlayerLink::ServiceNameFor(const QString &executable)
{
    return executable.mid(executable.lastIndexOf(u'/') + 1);
}

QString MprisPlayerLink::FileOfUrl(const QString &url)
{
    // Percent-encoding can spend three characters on one byte, hence 3 * 4096 = 12288 characters
    // for a path of at most 4096. The check comes before parsing, so an oversized text is not
    // decoded.
    if (url.size() > MaxPathLength * 3 || !url.startsWith(QLatin1String("file://")))
        return {};
    const QUrl u(url, QUrl::TolerantMode);
    if (!u.isValid() || !u.isLocalFile())
        return {};
    const QString path = u.toLocalFile();
    if (path.isEmpty() || path.size() > MaxPathLength || !QFileInfo(path).isFile())
        return {};
    return path;
}

QString MprisPlayerLink::TitleOf(const QVariantMap &metadata)
{
    QStringList artists = plain(metadata.value(QStringLiteral("xesam:artist"))).toStringList();
    const QString artist = artists.join(QStringLiteral(", "));
    const QString title = plain(metadata.value(QStringLiteral("xesam:title"))).toString();
    QString text = artist.isEmpty() ? title : artist + QStringLiteral(" - ") + title;
    for (QChar &c : text)
        if (c.category() == QChar::Other_Control)
            c = u' ';
    return text.left(MaxTitleLength);
}

QString MprisPlayerLink::findService()
{
    if (m_name.isEmpty() || !m_bus.isConnected())
        return {};
    const QString exact = MprisPrefix + m_name;
    QDBusMessage list = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
    const QDBusMessage reply = m_bus.call(list, QDBus::Block, CallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    const QStringList names = reply.arguments().first().toStringList();
    if (names.contains(exact))
        return exact;
    // The added dot keeps "play" from matching a service of "player" while accepting
    // "play.instance2". With several instances the first one listed wins.
    for (const QString &name : names)
        if (name.startsWith(exact + u'.'))
            return name;
    return {};
}

// A poll may take two blocking calls, the name list and GetAll, so up to 2 * 300 = 600 ms. A
// failed poll is cached like a good one, so the other queries of the same tick do not wait again.
bool MprisPlayerLink::refresh()
{
    if (m_age.isValid() && m_age.elapsed() < PollCacheMs)
        return m_running;
    // Cleared before the lookup, so a failure at either step leaves nothing of the previous poll
    // behind.
    m_running = false;
    m_properties.clear();
    m_service = findService();
    if (!m_service.isEmpty()) {
        QDBusMessage get = QDBusMessage::createMethodCall(m_service, ObjectPath, PropertiesInterface,
                                                          QStringLiteral("GetAll"));
        get << PlayerInterface;
        const QDBusMessage reply = m_bus.call(get, QDBus::Block, CallTimeoutMs);
        // A service that is listed but gives no answer stays in m_service while the player counts
        // as not running.
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            m_properties = mapOf(reply.arguments().first());
            m_running = true;
        }
    }
    // What was read (or that nothing answered) holds for the rest of the tick.
    m_age.start();
    return m_running;
}

bool MprisPlayerLink::call(const QString &method, const QVariantList &args)
{
    if (!refresh())
        return false;
    QDBusMessage msg = QDBusMessage::createMethodCall(m_service, ObjectPath, PlayerInterface, method);
    msg.setArguments(args);
    const QDBusMessage reply = m_bus.call(msg, QDBus::Block, CallTimeoutMs);
    invalidate(); // the player's state may have changed
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool MprisPlayerLink::setProperty(const QString &name, const QVariant &value)
{
    if (!refresh())
        return false;
    QDBusMessage msg = QDBusMessage::createMethodCall(m_service, ObjectPath, PropertiesInterface,
                                                      QStringLiteral("Set"));
    // Set expects a variant as its third argument; the QDBusVariant wrapper sends one instead of
    // the bare type.
    msg << PlayerInterface << name << QVariant::fromValue(QDBusVariant(value));
    const QDBusMessage reply = m_bus.call(msg, QDBus::Block, CallTimeoutMs);
    invalidate();
    return reply.type() == QDBusMessage::ReplyMessage;
}

// Reads the cached properties and does not poll, so callers run refresh() first.
QVariantMap MprisPlayerLink::metadata() const
{
    return mapOf(m_properties.value(QStringLiteral("Metadata")));
}

bool MprisPlayerLink::isRunning()
{
    return refresh();
}

void MprisPlayerLink::send(Command command)
{
    switch (command) {
    case Command::Play:
        call(QStringLiteral("Play"));
        break;
    case Command::Pause:
        call(QStringLiteral("Pause"));
        break;
    case Command::PlayPause:
        call(QStringLiteral("PlayPause"));
        break;
    // MPRIS knows no fade-out, so both stop at once.
    case Command::Stop:
    case Command::FadeOutAndStop:
        call(QStringLiteral("Stop"));
        break;
    case Command::NextTrack:
        call(QStringLiteral("Next"));
        break;
    case Command::PreviousTrack:
        call(QStringLiteral("Previous"));
        break;
    case Command::StepBack:
        // Seek takes a signed offset in microseconds, here 5 seconds back. The 64-bit type is part
        // of the method's signature; a plain int would be sent as another type.
        call(QStringLiteral("Seek"), {QVariant::fromValue(qlonglong(-5'000'000))});
        break;
    case Command::StepForward:
        call(QStringLiteral("Seek"), {QVariant::fromValue(qlonglong(5'000'000))});
        break;
    case Command::StopAfterCurrent:
        break; // MPRIS has no such command
    }
}

ExternalPlayerLink::State MprisPlayerLink::state()
{
    if (!refresh())
        return State::NotRunning;
    const QString status = plain(m_properties.value(QStringLiteral("PlaybackStatus"))).toString();
    if (status == QLatin1String("Playing"))
        return State::Playing;
    if (status == QLatin1String("Paused"))
        return State::Paused;
    // Also the answer for a missing or unknown status.
    return State::Stopped;
}

int MprisPlayerLink::positionMs()
{
    if (!refresh() || !m_properties.contains(QStringLiteral("Position")))
        return 0;
    const qlonglong us = plain(m_properties.value(QStringLiteral("Position"))).toLongLong();
    // 83,456,789 microseconds become 83456 ms. Negative values end at 0 and values beyond int at
    // its maximum, not wrapped.
    return int(std::clamp<qlonglong>(us / 1000, 0, std::numeric_limits<int>::max()));
}

int MprisPlayerLink::lengthSec()
{
    if (!refresh())
        return 0;
    const qlonglong us = plain(metadata().value(QStringLiteral("mpris:length"))).toLongLong();
    return int(std::clamp<qlonglong>(us / 1'000'000, 0, std::numeric_limits<int>::max()));
}

void MprisPlayerLink::seekMs(int ms)
{
    if (!refresh())
        return;
    // SetPosition names the track it means, so without an id there is no seek.
    const QVariant id = plain(metadata().value(QStringLiteral("mpris:trackid")));
    QDBusObjectPath track = id.value<QDBusObjectPath>();
    // An id sent as a plain string converts to an empty path at first and is wrapped here.
    if (track.path().isEmpty())
        track = QDBusObjectPath(id.toString());
    if (track.path().isEmpty())
        return;
    // The widening comes before the multiplication: one hour is 3,600,000 ms, and times 1000 it
    // exceeds a 32-bit int.
    call(QStringLiteral("SetPosition"), {QVariant::fromValue(track), QVariant::fromValue(qlonglong(ms) * 1000)});
}

void MprisPlayerLink::setVolumePercent(int percent)
{
    percent = std::clamp(percent, 0, 100);
    // Volume is a fraction where 1.0 is full. Percent 40 gives 0.4 directly, while Winamp's scale
    // picks a step of 0 to 255 first and divides it back.
    const double volume = m_scale == VolumeScale::Winamp ? WinampVolumeForPercent(percent) / 255.0 : percent / 100.0;
    setProperty(QStringLiteral("Volume"), volume);
}

bool MprisPlayerLink::shuffle()
{
    return refresh() && plain(m_properties.value(QStringLiteral("Shuffle"))).toBool();
}

bool MprisPlayerLink::repeat()
{
    if (!refresh())
        return false;
    const QString loop = plain(m_properties.value(QStringLiteral("LoopStatus"))).toString();
    return loop == QLatin1String("Playlist") || loop == QLatin1String("Track");
}

void MprisPlayerLink::setShuffle(bool on)
{
    setProperty(QStringLiteral("Shuffle"), on);
}

void MprisPlayerLink::setRepeat(bool on)
{
    // repeat() knows two forms of "on" but one is written here: switching on turns "Track" into
    // "Playlist".
    setProperty(QStringLiteral("LoopStatus"), on ? QStringLiteral("Playlist") : QStringLiteral("None"));
}

QString MprisPlayerLink::currentFile()
{
    if (!refresh())
        return {};
    return FileOfUrl(plain(metadata().value(QStringLiteral("xesam:url"))).toString());
}

QString MprisPlayerLink::title()
{
    if (!refresh())
        return {};
    return TitleOf(metadata());
}
