#pragma once

// The string grid: a table of texts addressed (column, row), both from 0, row 0 being the header.
// This is the data class only; StringGridView shows one on screen.
//
// Columns have their own index whatever their visibility. ColCount counts the shown columns only;
// hidden columns are kept apart (their sum is totalColCount()). The shown columns are, in display
// order, the first colCount() column indexes that are not hidden. A grid can also hold cells at column
// indexes at or beyond totalColCount() (the catalog keeps a row map there); they move with their rows
// but are never shown nor written to the grid text file.
//
// Storage is compact: per row one packed text buffer holding the non-empty cells one after the other,
// plus a small sorted table of (column, end offset); no object per cell. A row's colour is kept in the
// row and its cell images in an optional per-row block, so they move with their rows as well.

#include "platform/memory_reserve.h"

#include <QColor>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

// What becomes of the memory of a long list of rows freed aside: given back to the system as it is
// freed, or kept by the process for rows of the same kind that soon take their place (a view's, a
// playlist's, a tool's list), since giving memory back holds the allocator for every thread
// meanwhile.
enum class FreedRowsMemory { GivenBack, KeptForReuse };

class StringGrid : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultColWidth = 64;

    explicit StringGrid(QObject *parent = nullptr);
    ~StringGrid() override;

    // Dimensions. Both counts are at least 1; a smaller value gives 1.
    // Shrinking the column count drops the cells of the columns that no longer exist (the extra cells
    // beyond the old total are kept); shrinking the row count drops the rows beyond it.
    int rowCount() const;
    void setRowCount(int rows);
    // Room for rows rows, so that growing to them moves none of the rows held (a long list is grown
    // a piece at a time, SetRowCountInPieces).
    void reserveRows(int rows);
    // The rows the grid has room for without moving the rows it holds.
    int rowCapacity() const
    {
        return int(std::min<size_t>(m_rows.capacity(), size_t(std::numeric_limits<int>::max())));
    }
    // The rows a long piece of work on rows does between two looks at the clock (a few milliseconds).
    static constexpr int RowsPerPiece = 1 << 16;
    // The characters of a long text a loader copies between two looks at the clock
    // (LoadRowCellsInPieces): a few milliseconds of fresh memory.
    static constexpr qsizetype CharsPerPiece = qsizetype(1) << 20;
    // The most rows made or moved in one step by setRowCountInSteps (their memory may be fresh,
    // which a busy machine gives slowly).
    static constexpr int RowsPerStep = 1 << 14;
    // Gives the grid rows rows (at least one) without making or moving many rows in one step: when
    // more than step rows would be (rows made, or the rows kept moved into a list of their length),
    // a list of the new length is made on a thread of its own while between() is called, the rows
    // kept move into it a part at a time on a few threads with between() called while none moves
    // (RunParts), and it takes the rows' place; the old list is freed aside (FreeRowsAside, its
    // memory as memory says). Between two steps the rows not moved yet show empty. One layout notice.
    void setRowCountInSteps(int rows, const std::function<void()> &between,
                            FreedRowsMemory memory = FreedRowsMemory::GivenBack, int step = RowsPerStep);
    int colCount() const; // shown columns
    void setColCount(int shownColumns);
    int hiddenColCount() const;
    int totalColCount() const; // shown + hidden

    // Inserts empty shown columns before column index atCol (cells, hidden columns and widths of the
    // columns from atCol on move right by count); removes columns likewise (their cells are dropped).
    void insertColumns(int atCol, int count);
    void removeColumns(int atCol, int count);

    // Hidden columns, by the column's own index. Hiding the last shown column is ignored.
    void hideColumn(int col);
    void unhideColumn(int col);
    void unhideAllColumns();
    bool isHiddenColumn(int col) const;
    QVector<int> hiddenColumns() const; // ascending
    // Display position <-> column index (shown columns only; -1 when none).
    int columnAtPosition(int position) const;
    int positionOfColumn(int col) const;

    // Cells. Reading outside the stored area gives an empty text; writing beyond totalColCount()
    // keeps the text in the row's extra cells; writing to a row >= rowCount() or a negative column is
    // ignored. cellView() is valid until the row is next changed.
    QString cell(int col, int row) const;
    QStringView cellView(int col, int row) const;
    // cellView of each of columns in row, into views (room for columns.size()): one walk over the row
    // when the columns ascend.
    void rowViews(int row, const QVector<int> &columns, QStringView *views) const;
    bool isCellEmpty(int col, int row) const { return cellView(col, row).isEmpty(); }
    // The characters of the row's cells in all.
    qsizetype rowChars(int row) const;
    void setCell(int col, int row, const QString &text);
    void setCell(int col, int row, QStringView text);
    // For loaders that report the whole grid when they are done: sets a cell like setCell but sends
    // no change notice; a cell right of the row's last one is appended without any search.
    void loadCell(int col, int row, QStringView text);
    // The same for count cells of a row: texts[i] into column columns[i], the columns ascending. An
    // empty row gets its text in one piece, or in two (its text and its tail) where one block would
    // be too long for the allocator to pack and a cell boundary parts it into two that it packs.
    void loadRowCells(int row, const int *columns, const QStringView *texts, qsizetype count);
    // True when loadCell(col, row, ...) appends the cell after the row's others (no cell of the row
    // lies at or right of col): appendToCell then grows it where it is.
    bool loadsAtRowEnd(int col, int row) const;
    // For loaders that copy a long text in pieces (LoadCellInPieces): appends text to the cell, with
    // no change notice; quickest when it is the row's last cell.
    void appendToCell(int col, int row, QStringView text);
    // Makes room for chars more characters of cells loaded at the row's end (loadCell right of its
    // last cell, appendToCell of its last cell), so that a long text loaded in pieces is written
    // into memory taken once: grown as it goes, each step would copy it, and the memory it left
    // would stay with the process.
    void reserveForCells(int row, qsizetype chars);
    // Reads one column over many rows: calls f(row, text) for the rows from .. to-1 in order, text
    // as cellView() gives it, while the rows a few steps ahead are already being loaded into the
    // cache (a pass over a column otherwise waits for memory twice a row).
    template<typename F>
    void forEachInColumn(int col, int from, int to, F &&f) const
    {
        constexpr int ahead = 8;
        from = std::max(from, 0);
        to = std::min(to, rowCount());
        for (int r = from; r < to; ++r) {
            if (r + 2 * ahead < to)
                prefetchSpans(r + 2 * ahead);
            if (r + ahead < to)
                prefetchCell(col, r + ahead);
            f(r, cellView(col, r));
        }
    }
    QStringList rowCells(int row, int columns) const;    // columns 0 .. columns-1
    void setRowCells(int row, const QStringList &cells); // from column 0
    void clearRow(int row);
    // Gives this grid from's row count and the texts of from's columns 0 .. columns-1 in every row;
    // cells of other columns, colours and images stay as they are. Rows whose cells all lie in those
    // columns are copied whole (their text is shared until either grid changes it).
    void copyCellsFrom(const StringGrid &from, int columns);
    // copyCellsFrom for the rows firstRow .. endRow-1, which both grids hold (long ranges in short
    // parts on a few threads at once), with no change notice; true when a cell changed. between(),
    // when given, is called on this thread every PumpGapMs while no part runs (RunParts): it may let
    // the events through.
    bool copyCellsOfRows(const StringGrid &from, int columns, int firstRow, int endRow,
                         const std::function<void()> &between = {});
    // Makes room in the rows firstRow .. endRow-1, which both grids hold, for copyCellsOfRows(from,
    // columns, ...) to copy them without asking memory, their cells untouched (long ranges in short
    // parts on a few threads at once, between() as copyCellsOfRows calls it). False when a row's copy
    // would ask memory all the same: a row of from holds cells right of columns, or a row of this
    // grid holds such cells other than as a view's row map (setRowsFrom). A failure to get the
    // memory is thrown, every row's cells as they were.
    bool reserveForCopyOfRows(const StringGrid &from, int columns, int firstRow, int endRow,
                              const std::function<void()> &between = {});
    // Drops the cells and images of columns at or right of columns in rows firstRow .. endRow-1, with
    // no change notice.
    void dropCellsRightOf(int columns, int firstRow, int endRow);
    // Exchanges the rows of this grid and other (cells, colours and images; nothing is copied). One
    // layout notice for each grid.
    void exchangeRowsWith(StringGrid &other);
    // Rows given up by a grid, freed when this object goes (a long list takes a while to free, so
    // that may be done aside: FreeRowsAside).
    class Rows;
    // Gives this grid's rows away, leaving it one empty row (one layout notice). Where there is no
    // memory for that row, the failure is thrown and the grid keeps its rows.
    Rows releaseRows();
    // Gives rows firstRow .. rowCount()-1 away (at least row 0 stays), the rows before keeping their
    // places; one layout notice when a row went. A failure to get memory leaves every row in place.
    Rows releaseRowsFrom(int firstRow);
    // The same for one row: row toRow of this grid gets the texts of from's row fromRow in columns
    // 0 .. columns-1 (shared as above when the rows' cells all lie in those columns).
    void copyRowFrom(const StringGrid &from, int fromRow, int toRow, int columns);
    // Makes row toRow hold the texts of from's row fromRow in columns 0 .. columns-1 and nothing
    // else (no colour, no images either), sharing the text as above (also when the cells right of
    // the columns lie in from's row's tail alone, as a view's row map does) and reusing the row's
    // storage.
    void setRowFrom(const StringGrid &from, int fromRow, int toRow, int columns);
    // Makes rows firstRow .. firstRow + count - 1 a view of from's rows fromRows[0 .. count - 1]:
    // each as setRowFrom makes it and, with a rowMapCol >= columns, holding its source row's index
    // as a decimal number in cell rowMapCol (kept apart from the shared text). Long lists are filled
    // in short parts on a few threads at once, between() (when given) called while no part runs as
    // copyCellsOfRows calls it; one change notice. Rows out of either grid are skipped.
    void setRowsFrom(const StringGrid &from, const int *fromRows, int count, int firstRow, int columns,
                     int rowMapCol = -1, const std::function<void()> &between = {});
    void clear();                           // all cells empty, dimensions, colours and images kept
    void clearRows(int fromRow, int toRow); // inclusive
    // Rows firstRow .. endRow-1 emptied whole: no cell, colour or image left; the rows stay, for a
    // reading into them (their memory is not touched again). One layout notice.
    void resetRows(int firstRow, int endRow);
    // Frees spare capacity left by cell edits (the grid text reader calls it after loading a row).
    void squeezeRow(int row);
    void squeeze();

    // Rows: every cell moves with its row, hidden and extra cells, colour and images included.
    void insertRows(int atRow, int count); // empty rows before atRow (atRow == rowCount() appends)
    void removeRows(int atRow, int count);
    void moveRow(int fromRow, int toRow); // the row ends up at index toRow, the rows between shift
    void swapRows(int a, int b);
    // Reorders the rows [firstRow, firstRow + order.size()) so that row firstRow + i receives the old
    // row order[i]. order holds absolute row indexes (a permutation of that range); a permutation of
    // 0 .. order.size()-1 is taken as relative to firstRow. Anything else is ignored.
    void permuteRows(int firstRow, const QVector<int> &order);
    // permuteRows of one order (absolute row indexes only) over each of grids, which hold the same
    // rows in the same order (a grid and its full copy), a piece of at most piece rows moved at a
    // time, calling between() after each piece: a long list is reordered in many short steps, in
    // place, and at every call of between() all grids hold their rows in one order. False once
    // between() gave false (the rows then stand in an order part of the way). One layout notice for
    // each grid at the end. An order that is no permutation of the range is ignored.
    static bool permuteRowsInPieces(const QVector<StringGrid *> &grids, int firstRow, const QVector<int> &order,
                                    const std::function<bool()> &between, int piece = RowsPerPiece);

    // Column widths by display position; positions beyond colCount() give defaultColWidth().
    // A width stays with its column when columns are hidden or shown.
    int colWidth(int position) const;
    void setColWidth(int position, int width);
    int defaultColWidth() const;
    void setDefaultColWidth(int width);

    // Switches used by the grid text file.
    bool saveHiddenCells() const { return m_saveHiddenCells; }
    void setSaveHiddenCells(bool on) { m_saveHiddenCells = on; }
    bool multilineCells() const { return m_multilineCells; }
    void setMultilineCells(bool on) { m_multilineCells = on; }

    // Presentation data kept per row / per cell (they move with their rows).
    QColor rowColor(int row) const; // invalid QColor: none
    void setRowColor(int row, const QColor &color);
    void clearRowColors();
    int cellImage(int col, int row) const; // -1: none
    void setCellImage(int col, int row, int imageIndex);
    // Gives cell col of the rows firstRow .. endRow-1 the image image(text of the cell) (-1: none; a
    // value below -1 leaves the cell's image as it is), in short parts on a few threads at once for a
    // long range, between() (when given) called while no part runs as copyCellsOfRows calls it; one
    // change notice when an image changed. image is called on those threads.
    void setCellImagesOfRows(int col, int firstRow, int endRow, const std::function<int(QStringView)> &image,
                             const std::function<void()> &between = {});
    void clearCellImages();

    // Batched change notification: between beginUpdate() and endUpdate() no cellsChanged,
    // layoutChanged or columnWidthsChanged is sent; endUpdate() sends one layoutChanged when anything
    // changed (and columnWidthsChanged when a width changed).
    void beginUpdate();
    void endUpdate();
    bool isUpdating() const { return m_updateDepth > 0; }

    // Sends cellsChanged(area) now (the grid text reader reports the whole grid after a load).
    void reportCellsChanged(const QRect &area);

Q_SIGNALS:
    // Cells in the rectangle (left = first column, top = first row, right/bottom inclusive) changed.
    void cellsChanged(const QRect &area);
    // Rows or columns were inserted, removed, moved, hidden or shown, or many cells changed at once.
    void layoutChanged();
    void columnWidthsChanged();

private:
    struct Span {
        qint32 col;  // column index
        quint32 end; // end offset of the cell's text in Row::text (start = previous span's end)
    };
    struct RowExtras {
        std::vector<std::pair<int, int>> images; // (column, image index), sorted by column
    };
    struct Row {
        QString text;
        std::vector<Span> spans; // non-empty cells, ascending column
        std::unique_ptr<RowExtras> extras;
        QColor color; // invalid: none (kept here, as colouring every row must not allocate per row)
        // Cells loaded after those of a text shared with another row (a view's row map), kept apart
        // so that the shared text is not copied, or after a long text (appendTarget), or the second
        // part of a row loaded whole in two blocks (loadRowCells): the spans count on from the end
        // of text. A cell lies wholly in text or wholly in tail.
        QString tail;

        // Joins the tail onto text, before a cell of text is edited.
        void joinTail()
        {
            if (!tail.isEmpty())
                text.append(tail);
            tail.resize(0);
        }
    };

    bool validRow(int row) const { return row >= 0 && row < static_cast<int>(m_rows.size()); }
    void prefetchSpans(int row) const;
    void prefetchCell(int col, int row) const;
    static void prefetchForFree(const Row &row);
    void setCellImpl(int col, int row, QStringView text);
    bool copyRowCells(const StringGrid &from, int fromRow, int toRow, int columns); // true: changed
    static bool cellsWithin(const Row &row, int columns);                           // no cell at or right of columns
    // The index of row's first cell at or right of columns when those cells are the cells of its
    // tail (copyRowCells keeps them there), else NoTailCells.
    static constexpr size_t NoTailCells = size_t(-1);
    static size_t cellsInTailFrom(const Row &row, int columns);
    void assignRowFrom(const StringGrid &from, int fromRow, int toRow, int columns); // setRowFrom, no notice
    static void appendCell(Row &row, int col, QStringView text);                     // right of the row's last cell
    void dropColumnRange(int fromCol, int toCol); // cells of columns [fromCol, toCol)
    void rebuildPositions();
    void notifyCells(const QRect &area);
    // setCellImage without the change notice; true when the image changed.
    bool storeCellImage(int col, int row, int imageIndex);
    void notifyLayout();
    void notifyWidths();

    std::vector<Row> m_rows;
    int m_colCount = 1;
    QVector<int> m_hidden;   // ascending column indexes
    QVector<int> m_posToCol; // shown column index by display position
    QVector<int> m_widths;   // by column index; < 0 = default
    int m_defaultWidth = DefaultColWidth;
    bool m_saveHiddenCells = false;
    bool m_multilineCells = false;
    int m_updateDepth = 0;
    bool m_pendingLayout = false;
    bool m_pendingWidths = false;
};

class StringGrid::Rows {
public:
    Rows();
    ~Rows();
    Rows(Rows &&other) noexcept;
    Rows &operator=(Rows &&other) noexcept;
    Rows(const Rows &) = delete;
    Rows &operator=(const Rows &) = delete;
    qsizetype size() const { return qsizetype(m_rows.size()); }

private:
    friend class StringGrid;
    friend void FreeRowsAside(StringGrid::Rows &&rows, FreedRowsMemory memory);
    friend void FreeRowsHere(StringGrid::Rows &&rows, FreedRowsMemory memory);
    std::vector<Row> m_rows;
    bool m_givesMemoryBack = true;
};

// Frees rows given up on a thread of its own when they are many (FreeAside: the user interface goes
// on meanwhile), else at once.
void FreeRowsAside(StringGrid::Rows &&rows, FreedRowsMemory memory = FreedRowsMemory::GivenBack);
// Frees rows given up on this thread, at once: their memory is back before this returns. Where memory
// has run out, it is kept for the process (KeptForReuse), which wants it again at once: a give-back
// then could find the allocator without the memory for its own work.
void FreeRowsHere(StringGrid::Rows &&rows, FreedRowsMemory memory = FreedRowsMemory::GivenBack);

// A bracket of changes to a grid (beginUpdate), ended by end() or when it goes out of scope, however
// the work ends: a failure unwinding through it ends the bracket without throwing
// (platform/memory_reserve.h), so that the grid's views hear of the change and the grid sends its
// notices again. end() passes on what the views' taking of the change throws.
class GridUpdateBracket {
public:
    explicit GridUpdateBracket(StringGrid &grid) : m_grid(grid) { m_grid.beginUpdate(); }
    ~GridUpdateBracket()
    {
        EndWithoutThrowing([this] { end(); });
    }
    GridUpdateBracket(const GridUpdateBracket &) = delete;
    GridUpdateBracket &operator=(const GridUpdateBracket &) = delete;

    void end()
    {
        if (std::exchange(m_ended, true))
            return;
        m_grid.endUpdate();
    }

private:
    StringGrid &m_grid;
    bool m_ended = false;
};

// Gives a grid's rows up aside when it goes out of scope (a long list read apart and not taken).
class RowsFreedAsideAtEnd {
public:
    explicit RowsFreedAsideAtEnd(StringGrid &grid) : m_grid(grid) {}
    // Where no memory is left even for the grid's one empty row, the rows are freed at once.
    ~RowsFreedAsideAtEnd()
    {
        try {
            FreeRowsAside(m_grid.releaseRows());
        } catch (...) {
        }
    }
    RowsFreedAsideAtEnd(const RowsFreedAsideAtEnd &) = delete;
    RowsFreedAsideAtEnd &operator=(const RowsFreedAsideAtEnd &) = delete;

private:
    StringGrid &m_grid;
};

// Grows or shrinks grid to rows rows a piece of at most piece rows at a time, calling between()
// after each piece but the last; false once between() gave false (the grid then holds the rows of
// the pieces made). A long list's rows are made (or freed) in many short steps. A grid holding many
// rows grown past the room it has (which would move them all in one step) is grown by
// setRowCountInSteps, whole, and then asks between() once.
template<typename Between>
bool SetRowCountInPieces(StringGrid &grid, int rows, Between &&between, int piece = StringGrid::RowsPerPiece)
{
    rows = std::max(rows, 1);
    piece = std::max(piece, 1);
    if (rows > grid.rowCount() && grid.rowCount() > StringGrid::RowsPerStep && rows > grid.rowCapacity()) {
        grid.setRowCountInSteps(rows, [&between] { between(); });
        return bool(between());
    }
    if (rows > grid.rowCount())
        grid.reserveRows(rows);
    while (grid.rowCount() != rows) {
        const int now = grid.rowCount();
        grid.setRowCount(now < rows ? std::min(rows, now + piece) : std::max(rows, now - piece));
        if (grid.rowCount() != rows && !between())
            return false;
    }
    return true;
}

// to.copyCellsFrom(from, columns), a piece of at most piece rows at a time, calling between() after
// each piece but the last; false once between() gave false (to then holds the rows copied so far,
// and its other rows may be empty). One change notice at the end, when a cell changed. within(),
// when given, is called within a piece as copyCellsOfRows calls its between().
template<typename Between>
bool CopyCellsInPieces(StringGrid &to, const StringGrid &from, int columns, Between &&between,
                       int piece = StringGrid::RowsPerPiece, const std::function<void()> &within = {})
{
    if (&to == &from)
        return true;
    piece = std::max(piece, 1);
    if (!SetRowCountInPieces(to, from.rowCount(), between, piece))
        return false;
    bool changed = false;
    for (int r = 0; r < from.rowCount(); r += piece) {
        if (r > 0 && !between())
            return false;
        changed |= to.copyCellsOfRows(from, columns, r, std::min(from.rowCount(), r + piece), within);
    }
    if (changed && columns > 0)
        to.reportCellsChanged(QRect(0, 0, columns, to.rowCount()));
    return true;
}

// For loaders that let events through while they copy a long text: loadCell of text a piece of at
// most piece characters at a time (so that no one step writes much fresh memory), calling
// between() before each further piece; form(piece) gives the text a piece is loaded as (a decoding
// that goes character by character). False once between() gave false: the cell then holds the
// pieces loaded, and the grid is not touched after that call (it may be gone).
template<typename Between, typename Form>
bool LoadCellInPieces(StringGrid &grid, int col, int row, QStringView text, qsizetype piece, Between &&between,
                      Form &&form)
{
    if (text.size() > piece)
        grid.reserveForCells(row, text.size());
    for (qsizetype at = 0; at < text.size(); at += piece) {
        if (at > 0 && !between())
            return false;
        const auto part = form(text.sliced(at, std::min(piece, text.size() - at)));
        if (at == 0)
            grid.loadCell(col, row, part);
        else
            grid.appendToCell(col, row, part);
    }
    return true;
}

template<typename Between>
bool LoadCellInPieces(StringGrid &grid, int col, int row, QStringView text, qsizetype piece, Between &&between)
{
    return LoadCellInPieces(grid, col, row, text, piece, between, [](QStringView part) { return part; });
}

// loadRowCells for loaders that let events through: a row whose texts come to piece characters or
// more is written into memory taken once for them, each text a piece at a time (LoadCellInPieces,
// between() called before each further piece of a text), so that no one step writes much fresh
// memory; a shorter row in one piece. False once between() gave false: the row then holds the
// pieces loaded, and the grid is not touched after that call.
template<typename Between>
bool LoadRowCellsInPieces(StringGrid &grid, int row, const int *columns, const QStringView *texts, qsizetype count,
                          qsizetype piece, Between &&between)
{
    qsizetype size = 0;
    for (qsizetype i = 0; i < count; ++i)
        size += texts[i].size();
    if (size < piece) {
        grid.loadRowCells(row, columns, texts, count);
        return true;
    }
    grid.reserveForCells(row, size);
    for (qsizetype i = 0; i < count; ++i)
        if (!LoadCellInPieces(grid, columns[i], row, texts[i], piece, between))
            return false;
    return true;
}
