// libFuzzer target: language files parsed and looked up.

#include "language/language_ini.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto ini = TLanguageIni::fromBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    (void)ini->ReadString(QStringLiteral("Strings"), QStringLiteral("55"), QStringLiteral("default"));
    (void)ini->SectionExists(QStringLiteral("ColumnsHeaders"));
    return 0;
}
