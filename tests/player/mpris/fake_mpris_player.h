#pragma once

#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// A player on the session bus with the MPRIS2 player interface, living in a thread of its own so
// that the link's blocking calls from the test's thread are answered.
class FakeMprisPlayer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(bool Shuffle READ shuffle WRITE setShuffle)
    Q_PROPERTY(QString LoopStatus READ loopStatus WRITE setLoopStatus)
public:
    QString playbackStatus() const { return status; }
    qlonglong position() const { return positionUs; }
    QVariantMap metadata() const { return meta; }
    double volume() const { return vol; }
    void setVolume(double v) { vol = v; }
    bool shuffle() const { return shuffled; }
    void setShuffle(bool on) { shuffled = on; }
    QString loopStatus() const { return loop; }
    void setLoopStatus(const QString &l) { loop = l; }

    QString status = QStringLiteral("Stopped");
    qlonglong positionUs = 0;
    QVariantMap meta;
    double vol = 1.0;
    bool shuffled = false;
    QString loop = QStringLiteral("None");
    QStringList calls;
    // While set, every call waits this long before it is handled.
    int stallMs = 0;

public slots:
    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    void Next();
    void Previous();
    void Seek(qlonglong offsetUs);
    void SetPosition(const QDBusObjectPath &track, qlonglong positionUs);
};
