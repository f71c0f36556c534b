// libFuzzer target: CSV decoding and reading into a grid, with the delimiter detected or given.

#include "formats/csv_file.h"
#include "platform/string_grid.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = CsvFile::DecodeCsvBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    CsvFile::Options options;
    if (size % 3 == 1)
        options.delimiter = u';';
    options.javaCsv = size % 5 == 0;
    StringGrid grid;
    (void)CsvFile::ReadCsvText(grid, text, size % 7 == 0 ? 3 : -1, options);
    return 0;
}
