// libFuzzer target: the update check's answer (the version file from the web site), decoded as the
// checker decodes it, then split into lines and decided on for an automatic and a manual check.

#include "platform/textcodec.h"
#include "shell/update_check.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QString> answer = TextCodec::decode8Bit(
        QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (const bool manual : {false, true})
        (void)DecideUpdate(answer, QStringLiteral("1.4.2"), manual);
    return 0;
}
