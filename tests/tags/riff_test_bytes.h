#pragma once

// RIFF WAVE files built byte by byte for the tests of damaged and unusual wave files.

#include "support/test_support.h"

#include <QByteArray>
#include <QList>
#include <QtEndian>

#include <utility>

namespace rifft {

// A chunk: its name, its size (little-endian), its body and the pad byte of an odd size.
inline QByteArray chunk(const QByteArray &name, const QByteArray &body)
{
    QByteArray b = name;
    testsupport::appendLe32(b, quint32(body.size()));
    b += body;
    if (body.size() % 2)
        b += '\0';
    return b;
}

// The file with its RIFF size field set to what follows it.
inline QByteArray withRiffSize(QByteArray wave)
{
    qToLittleEndian<quint32>(quint32(wave.size() - 8), wave.data() + 4);
    return wave;
}

// A RIFF WAVE file of these chunks (name, body) and nothing else.
inline QByteArray wave(const QList<std::pair<QByteArray, QByteArray>> &chunks)
{
    QByteArray b = QByteArray("RIFF") + QByteArray(4, '\0') + "WAVE";
    for (const auto &[name, body] : chunks)
        b += chunk(name, body);
    return withRiffSize(b);
}

} // namespace rifft
