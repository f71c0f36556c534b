#include "player/audio_output.h"

#include "player/audio_engine.h"
#include "player/gst_audio_engine.h"
#include "shell/startup_settings.h"

#include <memory>

namespace {
std::unique_ptr<GstAudioEngine> engine;
}

AudioOutputSettings AudioOutputFromEnvironment()
{
    AudioOutputSettings s;
    const QString env = qEnvironmentVariable("QUAVREL_AUDIO_SINK").trimmed();
    const QString stored = StartupSettingString(QStringLiteral("Player"), QStringLiteral("AudioSink"), QString());
    s.nullOutput = env.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0
                   || stored.trimmed().compare(QLatin1String("null"), Qt::CaseInsensitive) == 0;
    return s;
}

bool StartAudioOutput(const AudioOutputSettings &settings)
{
    if (!engine) {
        engine = std::make_unique<GstAudioEngine>(settings.nullOutput ? GstAudioEngine::Sink::Null
                                                                      : GstAudioEngine::Sink::Desktop);
        // A test may have put its own engine in place already.
        if (!audioEngine())
            setAudioEngine(engine.get());
    }
    return engine->isAvailable();
}
