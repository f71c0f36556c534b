#include "fake_audio_engine.h"

#include <QFileInfo>

#include <algorithm>

FakeAudioEngine::Stream *FakeAudioEngine::find(AudioHandle handle)
{
    auto it = m_streams.find(handle);
    return it == m_streams.end() ? nullptr : &it->second;
}

const FakeAudioEngine::Stream *FakeAudioEngine::stream(AudioHandle handle) const
{
    auto it = m_streams.find(handle);
    return it == m_streams.end() ? nullptr : &it->second;
}

void FakeAudioEngine::advance(double seconds)
{
    for (auto &[handle, s] : m_streams) {
        if (s.state != AudioState::Playing)
            continue;
        s.position += seconds;
        if (s.length >= 0 && s.position >= s.length) {
            s.position = s.length;
            s.state = AudioState::Stopped;
        }
    }
}

AudioHandle FakeAudioEngine::createFileStream(const QString &path)
{
    if (!QFileInfo(path).isFile() || m_undecodable.contains(path))
        return 0;
    Stream s;
    s.path = path;
    s.length = m_lengths.value(path, 180);
    created << path;
    const AudioHandle h = m_next++;
    m_streams.emplace(h, s);
    return h;
}

void FakeAudioEngine::freeStream(AudioHandle handle)
{
    if (m_streams.erase(handle))
        ++freed;
}

void FakeAudioEngine::play(AudioHandle handle)
{
    if (Stream *s = find(handle)) {
        if (s->length >= 0 && s->position >= s->length)
            s->position = 0;
        s->state = AudioState::Playing;
    }
}

void FakeAudioEngine::pause(AudioHandle handle)
{
    if (Stream *s = find(handle); s && s->state == AudioState::Playing)
        s->state = AudioState::Paused;
}

void FakeAudioEngine::stop(AudioHandle handle)
{
    ++stops;
    if (Stream *s = find(handle)) {
        s->state = AudioState::Stopped;
        s->position = 0;
    }
}

int FakeAudioEngine::state(AudioHandle handle)
{
    const Stream *s = find(handle);
    return s ? s->state : AudioState::Stopped;
}

void FakeAudioEngine::setVolume(AudioHandle handle, double volume)
{
    if (Stream *s = find(handle))
        s->volume = std::clamp(volume, 0.0, 1.0);
}

double FakeAudioEngine::volume(AudioHandle handle) const
{
    const Stream *s = stream(handle);
    return s ? s->volume : 0.0;
}

double FakeAudioEngine::length(AudioHandle handle)
{
    const Stream *s = find(handle);
    return s ? s->length : AudioLengthUnknown;
}

double FakeAudioEngine::position(AudioHandle handle)
{
    const Stream *s = find(handle);
    return s ? s->position : 0;
}

void FakeAudioEngine::seek(AudioHandle handle, double seconds)
{
    if (Stream *s = find(handle))
        s->position = std::max(0.0, s->length >= 0 ? std::min(seconds, s->length) : seconds);
}
