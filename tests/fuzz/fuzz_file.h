#pragma once

// For fuzz targets whose reader takes a file name: the input written to one temporary file of the
// process, rewritten for every input.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

inline QString FuzzInputFile(const uint8_t *data, size_t size, const char *suffix)
{
    static const QString path = QDir::tempPath()
                                + QStringLiteral("/quavrel-fuzz-%1%2").arg(::getpid()).arg(QString::fromLatin1(suffix));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    return path;
}
