// libFuzzer target: the grid text file reader (catalogs, the player's playlists) on any bytes.

#include "fuzz_file.h"

#include "formats/grid_text_file.h"
#include "platform/string_grid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    GridTextFile::setEventInterval(1 << 30);
    StringGrid grid;
    grid.setMultilineCells(size % 2 == 0);
    (void)GridTextFile::LoadFromFile(grid, FuzzInputFile(data, size, ".qv"));
    return 0;
}
