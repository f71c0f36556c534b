#pragma once

#include <QString>

// The built-in player's audio output, opened once while the main window is created, before any
// playback.
//
// The output is the desktop's audio output, or the null output that plays nothing in real time
// (tracks still take their length to end). The null output is chosen by the environment variable
// QUAVREL_AUDIO_SINK=null or by the setting Player/AudioSink = "null"; a desktop output that cannot
// be opened falls back to it.
struct AudioOutputSettings {
    bool nullOutput = false;
};

// The output chosen by the environment and the settings store.
AudioOutputSettings AudioOutputFromEnvironment();

// Starts the audio engine (GStreamer) and installs it as audioEngine(); false when GStreamer is
// not usable (the player then plays nothing). A second call changes nothing.
bool StartAudioOutput(const AudioOutputSettings &settings = AudioOutputFromEnvironment());
