#pragma once

#include <QStringList>

class StringGrid;

// The columns of a generated catalog (the 25 catalog columns).
inline constexpr int BenchCatalogColumns = 25;

// Fills g with a generated catalog of rows rows plus the header row: artist/title/album texts,
// paths, 5% multi-line lyrics, 60% rating cells CR LF + digit, file dates in the hidden column 23.
// Columns 23 and 24 end up hidden with the hidden-cells switch on, as the catalog save has them.
void BuildBenchCatalog(StringGrid &g, int rows);

// The header row of a generated catalog (the scan root "/home/user/Music/" in column 23's cell).
QStringList BenchCatalogHeader();
// Ends the filling of a generated catalog that began with beginUpdate: columns 23 and 24 hidden with
// the hidden-cells switch on, multi-line cells on, as the catalog save has them.
void FinishBenchCatalog(StringGrid &g);
