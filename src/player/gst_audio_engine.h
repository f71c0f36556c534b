#pragma once

#include "player/audio_engine.h"

#include <map>

typedef struct _GstElement GstElement;

// The audio engine over GStreamer: one playbin pipeline per stream.
//
// Creation prerolls the pipeline (paused at the start, the file opened and its decoder found)
// within a bounded wait; a file that does not preroll gives no stream. Bus messages are read on the
// caller's thread whenever the stream is asked about: the end of the stream makes it stopped, an
// error stops it. Stopping sets the pipeline to READY, which closes the file.
class GstAudioEngine : public AudioEngine {
public:
    enum class Sink {
        Desktop, // the desktop's audio output (falls back to Null when it cannot be opened)
        Null,    // plays nothing, in real time (clock-synced fakesink)
    };

    // Initialises GStreamer when needed. prerollTimeoutMs bounds the wait of createFileStream().
    explicit GstAudioEngine(Sink sink = Sink::Desktop, int prerollTimeoutMs = 5000);
    ~GstAudioEngine() override;
    GstAudioEngine(const GstAudioEngine &) = delete;
    GstAudioEngine &operator=(const GstAudioEngine &) = delete;

    // False when GStreamer or its playbin element is missing: every stream then gives 0.
    bool isAvailable() const { return m_available; }
    Sink sink() const { return m_sink; }
    // Streams alive (created and not freed).
    int streamCount() const { return int(m_streams.size()); }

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

    // True when the GStreamer elements that decode this file's type are installed (by extension:
    // mp3, flac, ogg, m4a, ...). Lets tests skip types whose plugins are missing.
    static bool canDecodeExtension(const QString &extension);

private:
    struct Stream {
        GstElement *pipeline = nullptr;
        int state = AudioState::Stopped; // what the caller asked for
        bool ended = false;              // end of stream or error reached
        bool opened = true;              // prerolled (false after stop)
        double pendingSeek = -1;         // applied once the pipeline is ready
        double length = AudioLengthUnknown;
        double lastPosition = 0;
        double volume = 1.0;
    };

    Stream *find(AudioHandle handle);
    const Stream *find(AudioHandle handle) const;
    GstElement *makeSink();
    void readBus(Stream &s);
    bool preroll(Stream &s);
    void applySeek(Stream &s, double seconds);
    void queryLength(Stream &s);

    Sink m_sink;
    int m_prerollTimeoutMs;
    bool m_available = false;
    bool m_desktopChecked = false;
    std::map<AudioHandle, Stream> m_streams;
    AudioHandle m_nextHandle = 1;
};
