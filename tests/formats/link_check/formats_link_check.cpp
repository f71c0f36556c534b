// A program over the formats library alone, every object of it linked in: it links only if no
// reader or writer needs widgets or an upper layer, and its test checks that QtWidgets is not
// among its libraries.

#include "formats/catalog_columns.h"
#include "formats/csv_file.h"
#include "formats/grid_text_file.h"
#include "platform/string_grid.h"

#include <QTemporaryDir>

int main()
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    StringGrid grid;
    grid.setColCount(CatalogColumnCount);
    grid.setRowCount(2);
    grid.setCell(ColArtist, 1, QStringLiteral("Кино"));
    const QString path = dir.filePath(QStringLiteral("catalog.txt"));
    StringGrid back;
    if (!GridTextFile::SaveToFile(grid, path, true) || !GridTextFile::LoadFromFile(back, path))
        return 2;
    return back.cell(ColArtist, 1) == grid.cell(ColArtist, 1) && !CsvFile::GridToCsv(back).isEmpty() ? 0 : 3;
}
