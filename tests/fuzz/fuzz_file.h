#pragma once

// For fuzz targets whose reader takes a file name: the input written to one temporary file of the
// process, rewritten for every input and removed when the process ends.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

inline QString FuzzInputFile(const uint8_t *data, size_t size, const char *suffix)
{
    // libFuzzer ends a run with exit(), which runs this destructor; a crash leaves the file, beside
    // the crash's own artifact.
    static const struct InputFile {
        QString path;
        ~InputFile() { QFile::remove(path); }
    } input {QDir::tempPath() + QStringLiteral("/quavrel-fuzz-%1%2").arg(::getpid()).arg(QString::fromLatin1(suffix))};
    QFile file(input.path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char *>(data), qsizetype(size));
    return input.path;
}
