#pragma once

#include "support/test_support.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace tagtest {

// Path of a committed audio fixture.
inline QString fixture(const QString &name)
{
    return testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/") + name);
}

// A writable copy of a fixture in dir, under newName when given.
inline QString copyFixture(const QString &name, const QTemporaryDir &dir, const QString &newName = QString())
{
    return testsupport::copyInto(fixture(name), dir, newName);
}

// A Monkey's Audio file built byte by byte: a version 3.99 descriptor and header for a short mono
// 16-bit 44.1 kHz stream, dummy frame data, and, when items are given, an APEv2 tag.
QByteArray makeApeFile(const QList<std::pair<QString, QString>> &items);

// An APEv2 tag (header, items, footer) with text items.
QByteArray makeApeTag(const QList<std::pair<QString, QString>> &items);

} // namespace tagtest

#include "tags/audio_format.h"

namespace tagtest {
// The audio bytes of a file without its tags: the part a tag write must leave byte-identical.
QByteArray audioPayload(const QByteArray &file, AudioContent content);
} // namespace tagtest
