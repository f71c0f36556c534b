// libFuzzer target: a drop's list of names (text/uri-list as other programs send it) read into local
// file names, and each name's extension, which decides what the drop does. Every name must be an
// absolute path of this machine that can name a file.

#include "shell/drop_names.h"
#include "platform/file_extension.h"

#include <QByteArray>
#include <QMimeData>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QMimeData mime;
    mime.setData(QStringLiteral("text/uri-list"), QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (const QString &name : DroppedFileNames(&mime)) {
        if (!name.startsWith(QLatin1Char('/')) || name.contains(QChar(u'\0'))
            || (name.size() > 1 && name.endsWith(QLatin1Char('/'))))
            std::abort();
        const QString ext = LowerExtension(name);
        if (!ext.isEmpty() && (!ext.startsWith(QLatin1Char('.')) || ext.contains(QLatin1Char('/'))))
            std::abort();
    }
    return 0;
}
