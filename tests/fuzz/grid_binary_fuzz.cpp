// libFuzzer target: the binary grid file reader on any bytes.

#include "formats/grid_binary_file.h"
#include "platform/string_grid.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    StringGrid grid;
    (void)BinaryGridFile::LoadFromBytes(grid, QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
