#include "player/audio_engine.h"

namespace {
AudioEngine *current = nullptr;
}

AudioEngine *audioEngine()
{
    return current;
}

void setAudioEngine(AudioEngine *engine)
{
    current = engine;
}
