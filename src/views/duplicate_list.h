#pragma once

// The list of the duplicate finder, without the window: the result grid's
// columns, the search that fills it from the grouping, the ticks and row
// colours, the ticked files and catalog rows, and removing the ticked files'
// rows from the catalog or their files to the trash.
//
// Result grid: 12 shown columns (0 File Path, 1 File Name, 2-7 Artist to Genre,
// 8 Bitrate, 9 Frequency, 10 Duration, 11 File Size) and hidden working cells:
// 12 the catalog row, 13 the group marker ("+" or empty), 14 the tick ("1"
// ticked, "0" not, empty for the blank row). Every value is the catalog's own
// text; nothing else is ever stored in a cell.

#include "platform/string_grid.h"
#include "views/duplicate_grouping.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class PlatformShell;
class StringGrid;

namespace DupCol {
inline constexpr int Path = 0;
inline constexpr int Name = 1;
inline constexpr int Shown = 12;
inline constexpr int CatalogRow = 12;
inline constexpr int Marker = 13;
inline constexpr int Tick = 14;
} // namespace DupCol

// The catalog column each shown result column takes, and its ColumnsHeaders key
// and English text.
struct DupResultColumn {
    int catalogColumn;
    int captionKey;
    const char *caption;
};
const std::vector<DupResultColumn> &DupResultColumns();

// The colour of an unticked row of a marked group: the first band colour, or
// the second when the first equals the grid background.
QColor DupBandColor(const QColor &primary, const QColor &secondary, const QColor &background);
// A ticked row.
QColor DupTickedColor();

// The catalog the list acts on, and the catalog's own removal of a set of rows of sg (ascending,
// all at once, as Remove Items removes its selection), after which its selection takes selectRow
// (the last data row when fewer are left).
struct DupCatalog {
    StringGrid *sg = nullptr;
    StringGrid *sgtmp = nullptr;
    bool filterActive = false;
    std::function<void(QVector<int> sgRows, int selectRow)> removeRows;
};

// How a long removal or delete lets its caller in: between(done) after each piece of the work, with
// the share done (0 to 1); its false stops the work while it has changed nothing yet (later it is
// not heeded). committing() is called once, just before the catalog changes: the work cannot be
// stopped from there on.
struct DupSteps {
    std::function<bool(double done)> between;
    std::function<void()> committing;
};

// What a delete of the ticked files did.
struct DupTrashResult {
    QStringList failures; // one line per file whose move failed ("path: reason")
    int trashed = 0;      // files moved to the trash or missing already: their rows went
    int handled = 0;      // ticked files handled: trashed or failed
    int total = 0;        // ticked files
    bool cancelled() const { return handled < total; }
};

class DuplicateList {
public:
    explicit DuplicateList(StringGrid &grid);

    StringGrid &grid() { return m_grid; }

    // Column count and header texts.
    void setupColumns();
    // The band colour used for marked groups from now on (read from the options
    // before colouring).
    void setBandColor(const QColor &color) { m_band = color; }
    QColor bandColor() const { return m_band; }
    // The icon of a file name (an image index of the view, -1 none).
    void setIconIndex(std::function<int(const QString &fileName)> iconIndex) { m_iconIndex = std::move(iconIndex); }

    // A search: the grouping over the criteria (catalog columns in pass order),
    // the rows filled, coloured and unticked, and the icons. Returns the number
    // of surplus copies (rows beyond the first of each group). The work goes a
    // piece of about pieceItems rows at a time: between(done) is called after
    // each with the share done (0 to 1); when it answers false the search stops,
    // leaves the list as it was and returns -1. The catalog must not change
    // meanwhile.
    int search(const StringGrid &catalog, const QVector<int> &criteria, bool caseSensitive,
               const DuplicateGrouping::Between &between = {}, int pieceItems = StringGrid::RowsPerPiece);
    // The surplus count of the list as it stands.
    int surplusCount() const;

    bool hasResults() const;
    int dataRowCount() const;
    bool isTicked(int row) const;
    // Ticks or unticks a result row and gives it its colour.
    void setTicked(int row, bool ticked);
    enum class TickAction { All, None, Invert };
    void tickAll(TickAction action);
    int countChecked() const;
    // Whether any row is ticked (looks no further than the first).
    bool hasTicked() const;
    // The file of a row (File Path + File Name); empty for the blank row.
    QString fileOfRow(int row) const;
    // The files of the ticked rows, in list order.
    QStringList checkedFiles() const;
    // The ticked rows: their catalog rows (-2 when no number) and result rows, in
    // list order.
    void checkedCatalogRows(QVector<int> &catalogRows, QVector<int> &resultRows) const;

    // Removes from the catalog the rows that hold the files of the given result rows now, as one
    // set, and their rows from the list; the catalog rows the list names are renumbered once. Each
    // file is found as a removal of one row after another, bottom up, would find it: by its
    // remembered row when that still holds it, else the first row not removed that holds it (with
    // a group shown: the first row of the full copy, when the view shows it); a file not found
    // keeps its list row. The work goes a piece of about pieceItems rows at a time (steps); stopped
    // before the catalog changes, it changes nothing and returns -1. Returns the number of catalog
    // rows removed.
    int removeFromCatalog(const QVector<int> &resultRows, const DupCatalog &catalog, const DupSteps &steps = {},
                          int pieceItems = StringGrid::RowsPerPiece);
    int removeCheckedFromCatalog(const DupCatalog &catalog, const DupSteps &steps = {},
                                 int pieceItems = StringGrid::RowsPerPiece);

    // Moves the ticked files to the trash, one after another with steps.between after each; then
    // the rows of the files moved and of those missing already leave the catalog and the list
    // (removeFromCatalog). A stop ends the moves: the files handled so far have their rows removed,
    // the others stay ticked.
    DupTrashResult trashChecked(PlatformShell &shell, const DupCatalog &catalog, const DupSteps &steps = {},
                                int pieceItems = StringGrid::RowsPerPiece);

    // Colour of a row by its tick and marker.
    QColor rowColor(int row) const;

private:
    // removeFromCatalog of the list rows for which named(row) is true.
    int removeNamedFromCatalog(const std::function<bool(int row)> &named, const DupCatalog &catalog,
                               const DupSteps &steps, int pieceItems);
    void paintRow(int row);
    void emptyList();

    StringGrid &m_grid;
    QColor m_band;
    std::function<int(const QString &)> m_iconIndex;
};
