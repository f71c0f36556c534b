#pragma once

#include "player/external_player_link.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QVariantMap>

// An external player driven over MPRIS2 on the D-Bus session bus. The service is
// "org.mpris.MediaPlayer2.<name>" or "org.mpris.MediaPlayer2.<name>.<anything>", <name> being the
// file name of the player's configured executable. Every call waits at most CallTimeoutMs; a call
// that fails or times out counts as "not running" until the next poll. The player's properties are
// read in one call per poll and kept for PollCacheMs, so one tick asks once.
class MprisPlayerLink : public ExternalPlayerLink {
public:
    static constexpr int CallTimeoutMs = 300;
    static constexpr int PollCacheMs = 200;
    static constexpr int MaxTitleLength = 254;
    static constexpr int MaxPathLength = 4096;
    // How the link's volume percent reaches the player: Winamp's scale goes through 0 to 255.
    enum class VolumeScale { Percent, Winamp };

    MprisPlayerLink(const QString &executable, VolumeScale scale,
                    const QDBusConnection &bus = QDBusConnection::sessionBus());

    // The name part of the service: the executable's file name (empty for an empty path).
    static QString ServiceNameFor(const QString &executable);
    // The file of an xesam:url: a file:// URL of an existing regular file, at most MaxPathLength
    // characters; anything else gives an empty path.
    static QString FileOfUrl(const QString &url);
    // "artist - title" of the metadata (only the title when there is no artist), cut to
    // MaxTitleLength characters; control characters become blanks.
    static QString TitleOf(const QVariantMap &metadata);

    bool isRunning() override;
    void send(Command command) override;
    State state() override;
    int positionMs() override;
    int lengthSec() override;
    void seekMs(int ms) override;
    void setVolumePercent(int percent) override;
    bool shuffle() override;
    bool repeat() override;
    void setShuffle(bool on) override;
    void setRepeat(bool on) override;
    QString currentFile() override;
    QString title() override;

    // The service in use (empty when none was found).
    QString service() const { return m_service; }
    // Forgets what the last poll read.
    void invalidate() { m_age.invalidate(); }

private:
    bool refresh();
    QString findService();
    bool call(const QString &method, const QVariantList &args = {});
    bool setProperty(const QString &name, const QVariant &value);
    QVariantMap metadata() const;

    QString m_name;
    VolumeScale m_scale;
    QDBusConnection m_bus;
    QString m_service;
    QVariantMap m_properties; // org.mpris.MediaPlayer2.Player, as read by the last poll
    bool m_running = false;
    QElapsedTimer m_age;
};
