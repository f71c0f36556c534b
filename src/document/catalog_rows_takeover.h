#pragma once

// The rows of an import, read apart from the catalog, put in the place of the catalog's rows
// without a pause however many they are. What takes long with many rows is done first, a piece at
// a time, while the catalog is as it was: the cells right of the catalog's columns are dropped, the
// rating stars become cell images (when the catalog view shows the rating column) and the full
// copy is made. Then, at once, the catalog view and its full copy take the rows and their copy (no
// text is copied, nothing is freed on the way) and the rows they held are freed aside
// (FreeRowsAside).

#include <functional>
#include <memory>

class CatalogDocument;
class StringGrid;

class CatalogRowsTakeover {
public:
    // rows: the header row and the items, in the catalog's columns.
    CatalogRowsTakeover(CatalogDocument &doc, StringGrid &rows);
    // A takeover prepared and not taken gives its copy up aside.
    ~CatalogRowsTakeover();
    CatalogRowsTakeover(const CatalogRowsTakeover &) = delete;
    CatalogRowsTakeover &operator=(const CatalogRowsTakeover &) = delete;

    // The long part, with step(done) asked between its pieces (done from 0 to 1): false once step
    // gave false (the user's Cancel): the catalog is untouched and rows holds what it held, but for
    // cells right of the catalog's columns and the images of the rating column.
    bool prepare(const std::function<bool(double done)> &step);
    // The catalog's view and full copy take the rows prepared; rows is left with one empty row. The
    // document's flags, counts and status are the caller's; a group shown must have been left
    // first (its view is dropped, not put back).
    void take();

private:
    CatalogDocument &m_doc;
    StringGrid &m_rows;
    std::unique_ptr<StringGrid> m_copy;
};
