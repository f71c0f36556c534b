#pragma once

#include <QString>
#include <QtGlobal>

// The built-in player's audio engine: streams from local files, played one at a time.
//
// A stream is named by a handle; 0 is no stream (every call accepts it and does nothing, or
// answers "stopped", "unknown" or 0). Times are seconds. The engine is used from the
// user-interface thread only; it plays on threads of its own that the caller never sees.
using AudioHandle = quint32;

namespace AudioState {
inline constexpr int Stopped = 0; // never played, stopped, or at the end of the stream
inline constexpr int Playing = 1;
inline constexpr int Paused = 3;
} // namespace AudioState

// A length that is not known yet.
inline constexpr double AudioLengthUnknown = -1.0;

class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    // A stream from an existing regular file, ready to play at its start; 0 when the file cannot
    // be opened or decoded. The stream does not play until play().
    virtual AudioHandle createFileStream(const QString &path) = 0;
    // Releases the stream and closes its file; the handle is never valid again.
    virtual void freeStream(AudioHandle handle) = 0;

    // Plays without restarting: resumes a paused stream where it was; a stopped stream starts from
    // its beginning (or from a seek made while it was stopped); a stream at its end plays again
    // from the start.
    virtual void play(AudioHandle handle) = 0;
    virtual void pause(AudioHandle handle) = 0;
    // Stops and closes the file (so it can be rewritten); the stream can be played again.
    virtual void stop(AudioHandle handle) = 0;
    // AudioState::Stopped, Playing or Paused. The end of the stream gives Stopped.
    virtual int state(AudioHandle handle) = 0;

    // 0.0 (silent) to 1.0 (full); other values are clamped.
    virtual void setVolume(AudioHandle handle, double volume) = 0;
    virtual double volume(AudioHandle handle) const = 0;
    // Length of the stream, or AudioLengthUnknown while it is not known.
    virtual double length(AudioHandle handle) = 0;
    virtual double position(AudioHandle handle) = 0;
    // Moves to the position, clamped to [0, length]; a stream that is not ready yet (stopped, or
    // still opening) keeps the position and starts there.
    virtual void seek(AudioHandle handle, double seconds) = 0;
};

// The engine the program uses; null until StartAudioOutput() ran or a test set its own.
AudioEngine *audioEngine();
// Installs an engine (not owned; nullptr removes it).
void setAudioEngine(AudioEngine *engine);
