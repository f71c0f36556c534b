// GStreamer first: its headers use names that Qt's keyword macros would change.
#include <gst/gst.h>

#include "player/gst_audio_engine.h"

#include <QFileInfo>
#include <QUrl>
#include <QtDebug>

#include <algorithm>

namespace {

// playbin's "flags": audio only, with its own volume element.
constexpr guint PlayFlagAudio = 0x2;
constexpr guint PlayFlagSoftVolume = 0x10;

double nsToSeconds(gint64 ns)
{
    return double(ns) / double(GST_SECOND);
}

} // namespace

GstAudioEngine::GstAudioEngine(Sink sink, int prerollTimeoutMs) : m_sink(sink), m_prerollTimeoutMs(prerollTimeoutMs)
{
    GError *error = nullptr;
    if (!gst_is_initialized() && !gst_init_check(nullptr, nullptr, &error)) {
        qWarning("Audio: GStreamer could not be initialised: %s", error ? error->message : "unknown error");
        g_clear_error(&error);
        return;
    }
    GstElementFactory *factory = gst_element_factory_find("playbin");
    m_available = factory != nullptr;
    if (factory)
        gst_object_unref(factory);
    else
        qWarning("Audio: the GStreamer element playbin is missing; nothing can be played");
}

GstAudioEngine::~GstAudioEngine()
{
    while (!m_streams.empty())
        freeStream(m_streams.begin()->first);
}

GstAudioEngine::Stream *GstAudioEngine::find(AudioHandle handle)
{
    auto it = m_streams.find(handle);
    return it == m_streams.end() ? nullptr : &it->second;
}

const GstAudioEngine::Stream *GstAudioEngine::find(AudioHandle handle) const
{
    auto it = m_streams.find(handle);
    return it == m_streams.end() ? nullptr : &it->second;
}

GstElement *GstAudioEngine::makeSink()
{
    if (m_sink == Sink::Desktop) {
        if (GstElement *sink = gst_element_factory_make("autoaudiosink", nullptr))
            return sink;
        qWarning("Audio: no desktop audio output; playing to the null output");
        m_sink = Sink::Null;
    }
    GstElement *sink = gst_element_factory_make("fakesink", nullptr);
    if (sink)
        g_object_set(sink, "sync", TRUE, nullptr);
    return sink;
}

AudioHandle GstAudioEngine::createFileStream(const QString &path)
{
    if (!m_available)
        return 0;
    // Only an existing regular file becomes a URI; nothing else is ever opened.
    const QFileInfo info(path);
    if (!info.isFile())
        return 0;
    const QByteArray uri = QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded();

    Stream s;
    s.pipeline = gst_element_factory_make("playbin", nullptr);
    if (!s.pipeline)
        return 0;
    gst_object_ref_sink(s.pipeline);
    g_object_set(s.pipeline, "uri", uri.constData(), "flags", PlayFlagAudio | PlayFlagSoftVolume, nullptr);
    if (GstElement *sink = makeSink())
        g_object_set(s.pipeline, "audio-sink", sink, nullptr);
    const Sink used = m_sink;

    bool ok = preroll(s);
    if (ok) {
        gint audioStreams = 0;
        g_object_get(s.pipeline, "n-audio", &audioStreams, nullptr);
        ok = audioStreams > 0 && !s.ended;
    }
    if (ok) {
        if (used == Sink::Desktop)
            m_desktopChecked = true;
        queryLength(s);
        const AudioHandle handle = m_nextHandle++;
        if (m_nextHandle == 0)
            m_nextHandle = 1;
        m_streams.emplace(handle, s);
        return handle;
    }
    gst_element_set_state(s.pipeline, GST_STATE_NULL);
    gst_object_unref(s.pipeline);
    if (used != Sink::Desktop || m_desktopChecked)
        return 0;
    // The first failure with the desktop output: when the same file opens with the null output,
    // the desktop output is what failed, and the null output is used from now on.
    m_desktopChecked = true;
    m_sink = Sink::Null;
    const AudioHandle retry = createFileStream(path);
    if (retry) {
        qWarning("Audio: the desktop audio output cannot be opened; playing to the null output");
        return retry;
    }
    m_sink = Sink::Desktop;
    return 0;
}

bool GstAudioEngine::preroll(Stream &s)
{
    if (gst_element_set_state(s.pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) {
        readBus(s);
        return false;
    }
    const GstStateChangeReturn r = gst_element_get_state(s.pipeline, nullptr, nullptr,
                                                         GstClockTime(m_prerollTimeoutMs) * GST_MSECOND);
    readBus(s);
    s.opened = r == GST_STATE_CHANGE_SUCCESS || r == GST_STATE_CHANGE_NO_PREROLL;
    return s.opened;
}

void GstAudioEngine::freeStream(AudioHandle handle)
{
    auto it = m_streams.find(handle);
    if (it == m_streams.end())
        return;
    gst_element_set_state(it->second.pipeline, GST_STATE_NULL);
    gst_object_unref(it->second.pipeline);
    m_streams.erase(it);
}

void GstAudioEngine::readBus(Stream &s)
{
    GstBus *bus = gst_element_get_bus(s.pipeline);
    if (!bus)
        return;
    const auto types = GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR | GST_MESSAGE_ASYNC_DONE
                                      | GST_MESSAGE_DURATION_CHANGED);
    // Messages of other types are dropped on the way.
    while (GstMessage *msg = gst_bus_pop_filtered(bus, types)) {
        switch (GST_MESSAGE_TYPE(msg)) {
        case GST_MESSAGE_EOS:
        case GST_MESSAGE_ERROR:
            s.ended = true;
            s.state = AudioState::Stopped;
            break;
        case GST_MESSAGE_DURATION_CHANGED:
            s.length = AudioLengthUnknown;
            break;
        case GST_MESSAGE_ASYNC_DONE:
            if (s.pendingSeek >= 0 && GST_MESSAGE_SRC(msg) == GST_OBJECT(s.pipeline))
                applySeek(s, s.pendingSeek);
            break;
        default:
            break;
        }
        gst_message_unref(msg);
    }
    gst_object_unref(bus);
}

void GstAudioEngine::queryLength(Stream &s)
{
    gint64 ns = 0;
    if (s.length < 0 && gst_element_query_duration(s.pipeline, GST_FORMAT_TIME, &ns) && ns >= 0)
        s.length = nsToSeconds(ns);
}

void GstAudioEngine::applySeek(Stream &s, double seconds)
{
    queryLength(s);
    seconds = std::max(0.0, seconds);
    if (s.length >= 0)
        seconds = std::min(seconds, s.length);
    s.lastPosition = seconds;
    if (s.opened
        && gst_element_seek_simple(s.pipeline, GST_FORMAT_TIME,
                                   GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                   gint64(seconds * double(GST_SECOND)))) {
        s.pendingSeek = -1;
        s.ended = false;
    } else {
        s.pendingSeek = seconds;
    }
}

void GstAudioEngine::play(AudioHandle handle)
{
    Stream *s = find(handle);
    if (!s)
        return;
    readBus(*s);
    if (s->ended) {
        // At the end: play again from the start.
        s->ended = false;
        if (s->pendingSeek < 0)
            s->pendingSeek = 0;
    }
    if (!s->opened && !preroll(*s))
        return;
    if (s->pendingSeek >= 0) {
        applySeek(*s, s->pendingSeek);
        // Let a flushing seek settle before playing, so the position reads right away.
        gst_element_get_state(s->pipeline, nullptr, nullptr, GstClockTime(m_prerollTimeoutMs) * GST_MSECOND);
    }
    gst_element_set_state(s->pipeline, GST_STATE_PLAYING);
    s->state = AudioState::Playing;
}

void GstAudioEngine::pause(AudioHandle handle)
{
    Stream *s = find(handle);
    if (!s)
        return;
    readBus(*s);
    if (s->state != AudioState::Playing)
        return;
    gst_element_set_state(s->pipeline, GST_STATE_PAUSED);
    s->state = AudioState::Paused;
}

void GstAudioEngine::stop(AudioHandle handle)
{
    Stream *s = find(handle);
    if (!s)
        return;
    gst_element_set_state(s->pipeline, GST_STATE_READY);
    readBus(*s);
    s->state = AudioState::Stopped;
    s->ended = false;
    s->opened = false;
    s->pendingSeek = -1;
    s->lastPosition = 0;
}

int GstAudioEngine::state(AudioHandle handle)
{
    Stream *s = find(handle);
    if (!s)
        return AudioState::Stopped;
    readBus(*s);
    return s->state;
}

void GstAudioEngine::setVolume(AudioHandle handle, double volume)
{
    Stream *s = find(handle);
    if (!s)
        return;
    s->volume = std::clamp(volume, 0.0, 1.0);
    g_object_set(s->pipeline, "volume", s->volume, nullptr);
}

double GstAudioEngine::volume(AudioHandle handle) const
{
    const Stream *s = find(handle);
    return s ? s->volume : 0.0;
}

double GstAudioEngine::length(AudioHandle handle)
{
    Stream *s = find(handle);
    if (!s)
        return AudioLengthUnknown;
    readBus(*s);
    if (s->opened)
        queryLength(*s);
    return s->length;
}

double GstAudioEngine::position(AudioHandle handle)
{
    Stream *s = find(handle);
    if (!s)
        return 0;
    readBus(*s);
    if (s->ended)
        return s->length >= 0 ? s->length : s->lastPosition;
    if (s->pendingSeek >= 0)
        return s->pendingSeek;
    if (!s->opened)
        return 0;
    gint64 ns = 0;
    if (gst_element_query_position(s->pipeline, GST_FORMAT_TIME, &ns) && ns >= 0)
        s->lastPosition = nsToSeconds(ns);
    return s->lastPosition;
}

void GstAudioEngine::seek(AudioHandle handle, double seconds)
{
    Stream *s = find(handle);
    if (!s)
        return;
    readBus(*s);
    if (s->ended)
        s->ended = false;
    if (!s->opened) {
        // Not ready: the position is kept and taken when the stream next plays.
        queryLength(*s);
        s->pendingSeek = std::max(0.0, s->length >= 0 ? std::min(seconds, s->length) : seconds);
        return;
    }
    applySeek(*s, seconds);
}

bool GstAudioEngine::canDecodeExtension(const QString &extension)
{
    if (!gst_is_initialized() && !gst_init_check(nullptr, nullptr, nullptr))
        return false;
    auto has = [](const char *name) {
        GstElementFactory *f = gst_element_factory_find(name);
        if (f)
            gst_object_unref(f);
        return f != nullptr;
    };
    const QString ext = extension.toLower();
    if (ext == QLatin1String("wav"))
        return has("wavparse");
    if (ext == QLatin1String("mp3"))
        return has("mpegaudioparse") && (has("mpg123audiodec") || has("avdec_mp3"));
    if (ext == QLatin1String("flac") || ext == QLatin1String("fla"))
        return has("flacparse") && (has("flacdec") || has("avdec_flac"));
    if (ext == QLatin1String("ogg"))
        return has("oggdemux") && (has("vorbisdec") || has("avdec_vorbis"));
    if (ext == QLatin1String("m4a") || ext == QLatin1String("aac"))
        return has("qtdemux") && (has("avdec_aac") || has("faad") || has("fdkaacdec"));
    if (ext == QLatin1String("wma"))
        return has("asfdemux") && (has("avdec_wmav2") || has("avdec_wmav1"));
    return has("decodebin");
}
