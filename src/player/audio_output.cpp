#include "player/audio_output.h"

namespace {
bool started = false;
}

bool StartAudioOutput(const AudioOutputSettings &)
{
    // The playback engine opens its device on first use; here the output is only marked as ready.
    started = true;
    return true;
}

bool AudioOutputStarted()
{
    return started;
}
