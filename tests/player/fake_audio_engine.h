#pragma once

#include "player/audio_engine.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>

// An audio engine for the tests above the engine: streams of regular files, a clock moved by hand.
// A stream's length is 180 s unless setLength() says otherwise (AudioLengthUnknown too); files
// named by setUndecodable() give no stream.
class FakeAudioEngine : public AudioEngine {
public:
    struct Stream {
        QString path;
        int state = AudioState::Stopped;
        double length = 180;
        double position = 0;
        double volume = 1.0;
    };

    void setLength(const QString &path, double seconds) { m_lengths.insert(path, seconds); }
    void setUndecodable(const QString &path) { m_undecodable.insert(path); }
    // Moves the clock: playing streams advance and stop at their end (when their length is known).
    void advance(double seconds);

    const Stream *stream(AudioHandle handle) const;
    int liveStreams() const { return int(m_streams.size()); }
    QStringList created; // paths, in order of creation
    int freed = 0;
    int stops = 0;

    AudioHandle createFileStream(const QString &path) override;
    void freeStream(AudioHandle handle) override;
    void play(AudioHandle handle) override;
    void pause(AudioHandle handle) override;
    void stop(AudioHandle handle) override;
    int state(AudioHandle handle) override;
    void setVolume(AudioHandle handle, double volume) override;
    double volume(AudioHandle handle) const override;
    double length(AudioHandle handle) override;
    double position(AudioHandle handle) override;
    void seek(AudioHandle handle, double seconds) override;

private:
    Stream *find(AudioHandle handle);
    std::map<AudioHandle, Stream> m_streams;
    QHash<QString, double> m_lengths;
    QSet<QString> m_undecodable;
    AudioHandle m_next = 1;
};
