// libFuzzer target: the plain text of a rich-text document (rich-text catalog cells, RTF files loaded
// into the tag editor) on any bytes, read as the tag editor reads an RTF file.

#include "formats/rich_text_plain.h"
#include "platform/textcodec.h"

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString rtf = TextCodec::decodeWindows1252(QByteArrayView(data, qsizetype(size)));
    (void)RichTextToPlain(rtf, size % 2 == 0 ? u"\n" : u"\r\n");
    return 0;
}
