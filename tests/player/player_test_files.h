#pragma once

#include <QString>

// Small files made by the player tests.
namespace playertest {
// A mono 16-bit PCM WAV file of silence.
bool writeSilentWav(const QString &path, double seconds, int sampleRate = 8000);
// Bytes that no decoder takes.
bool writeGarbage(const QString &path);
} // namespace playertest
