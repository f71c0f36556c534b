// libFuzzer target: the update check's answer (the version file from the web site), decoded as the
// checker decodes it, then split into lines and decided on for an automatic and a manual check.
// The version shown must be one line of the answer.

#include "platform/textcodec.h"
#include "shell/update_check.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QString> answer = TextCodec::decode8Bit(
        QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (const bool manual : {false, true}) {
        const UpdateDecision d = DecideUpdate(answer, QStringLiteral("1.4.2"), manual);
        if (d.newVersion.contains(u'\r') || d.newVersion.contains(u'\n') || d.newVersion.contains(QChar(u'\0')))
            std::abort();
    }
    return 0;
}
