#include "platform/file_extension.h"

#include <cstring>

QString LowerExtension(QStringView path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < LastSlash(path))
        return QString();
    return path.sliced(dot).toString().toLower();
}

qsizetype LastSlash(QStringView path)
{
    // A byte of the value of "/" is either that character's own (the low byte, whatever the byte
    // order) or a byte of another character, which is passed over.
    const auto *bytes = reinterpret_cast<const unsigned char *>(path.data());
    size_t size = size_t(path.size()) * sizeof(QChar);
    while (size > 0) {
        const void *hit = memrchr(bytes, '/', size);
        if (!hit)
            return -1;
        size = size_t(static_cast<const unsigned char *>(hit) - bytes);
        const qsizetype at = qsizetype(size / sizeof(QChar));
        if (path[at] == u'/')
            return at;
    }
    return -1;
}
