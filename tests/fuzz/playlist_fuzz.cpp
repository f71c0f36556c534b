// libFuzzer target: the M3U and PLS readers, strict and lenient, and the WPL reader.

#include "formats/m3u_playlist.h"
#include "formats/pls_playlist.h"
#include "formats/wpl_playlist.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const PlaylistReading reading : {PlaylistReading::Strict, PlaylistReading::Lenient}) {
        (void)ReadM3u(bytes, QStringLiteral("/music"), reading);
        (void)ReadPls(bytes, QStringLiteral("/music"), reading);
    }
    (void)ReadWpl(bytes, QStringLiteral("/music"));
    return 0;
}
