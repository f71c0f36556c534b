#pragma once

// The built-in player's audio output, opened once while the main window is created, before any
// playback: the default output device at 44100 Hz.
struct AudioOutputSettings {
    int device = -1;        // -1: the default device
    int frequency = 44100;
};

// Opens the output; false when no output could be opened (the player then stays silent).
bool StartAudioOutput(const AudioOutputSettings &settings = {});
bool AudioOutputStarted();
