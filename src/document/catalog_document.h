#pragma once

// The catalog document: the catalog grid the user sees (sg), its hidden full copy (sgtmp), the
// document flags of catalog_state.h, and the catalog file. A plain object over two grids, so
// the whole document works without a window; the main window's commands are thin wrappers
// (catalog_commands.h) and the window itself answers through catalogHooks().

#include <QObject>
#include <QRect>
#include <QString>

#include <functional>

class StringGrid;

class CatalogDocument : public QObject {
    Q_OBJECT
public:
    // Binds the document to the grids; sg's cell changes are followed from now on. The first
    // document made becomes the program's catalog (TheCatalog()) until it is destroyed.
    CatalogDocument(StringGrid &sg, StringGrid &sgtmp, QObject *parent = nullptr);
    ~CatalogDocument() override;

    static CatalogDocument *current();
    static void setCurrent(CatalogDocument *doc);

    StringGrid &sg() { return m_sg; }
    StringGrid &sgtmp() { return m_sgtmp; }

    // --- The grid model -------------------------------------------------------------------

    // A grid with only its header row, or with two rows of which row 1 holds no text in any
    // catalog column (the blank row). A row with texts but no File Path (imported data) is a file.
    static bool IsEmptyCatalog(const StringGrid &grid);
    // Row holds no text in any of the catalog's 25 columns.
    static bool IsBlankRow(const StringGrid &grid, int row);
    // Catalog rows of a grid (0 for an empty catalog).
    static int ItemCount(const StringGrid &grid);
    // Makes a grid an empty catalog: 25 columns with their captions, header and one blank row,
    // columns 23 and 24 hidden.
    static void InitCatalogGrid(StringGrid &grid);

    // The row of the full copy that a row of sg shows: the row itself without a group, else the
    // index kept in the row-map column 25; -1 when that is no number.
    static int FullCopyRow(const StringGrid &sg, int viewRow);

    // A header-only sg gets one blank data row.
    void ensureDataRow();
    // Removes rows of sg without marking anything as edited.
    void removeRowsQuiet(int firstRow, int count);
    // Renews sgtmp from sg (columns 0 to 24, the rating column as text only). The full copy is
    // renewed whole or not at all: where there is not memory enough for it, it stays as it was, the
    // catalog is put back as the copy holds it (the change of its rows undone: putBackFromFullCopy)
    // and the user is told; false then.
    bool backupGrid();
    // The same after a catalog file was read into sg: a piece at a time, letting the events through
    // as the reading does (a catalog may hold millions of rows). False, with the full copy as it was
    // and nothing told, where there is not memory enough: the caller puts the catalog back.
    bool backupGridAfterReading();
    // backupGrid a piece of pieceRows rows at a time, letting the events through (but no input) when
    // they are due, the catalog busy meanwhile; the rows of a longer full copy are freed aside.
    bool backupGridInPieces();
    // Renews sg from sgtmp (the full view); column count, FilterActive and rating images are the
    // caller's. A piece of pieceRows rows at a time, letting the events through (but no input) when
    // they are due, the catalog busy meanwhile. Whole or not at all: false, with the rows shown as
    // they were and nothing told, where there is not memory enough.
    bool restoreFullGrid();
    // Where there was not memory enough to renew the full copy after a change of sg's rows: sg is
    // put back as the full copy holds it (the change undone, the whole catalog shown), its rows
    // freed first. False when even that failed: the catalog is then the empty one
    // (emptyForWantOfMemory).
    bool putBackFromFullCopy();
    // Where memory has run out even for the catalog's rows: both grids' rows are freed at once and
    // the designed empty catalog takes their place with its full copy, unnamed and saved.
    void emptyForWantOfMemory();
    // The rows of a piece of restoreFullGrid, backupGridInPieces and showRatingImages (lowered by
    // tests).
    static int pieceRows;
    // The column state around saving and bulk changes: all columns shown but 23 and 24, 25
    // columns, the selection kept; and back: the columns unticked in the column chooser hidden,
    // the selection restored.
    void beginCatalogSave();
    void endCatalogSave();
    // The rating stars of column 16 as cell images 0 to 4; a piece of pieceRows rows at a time as
    // restoreFullGrid.
    void showRatingImages();
    // The same for the rows firstRow .. endRow-1 of a grid (no change notice); between(), when given,
    // is called while no part of the rows is being looked at (StringGrid::setCellImagesOfRows).
    static void SetRatingImages(StringGrid &grid, int firstRow, int endRow, const std::function<void()> &between = {});
    // Status panel 0 and the commands that depend on the count.
    void updateItemCount();
    // sg reported changed cells: mark the rows as edited and copy them into sgtmp.
    void cellsChanged(const QRect &area);

    // --- The catalog file -----------------------------------------------------------------

    // Opens a catalog file. False when it could not be opened, or there was not memory enough for
    // it: the message was shown and the previous catalog, its name and its saved state are kept.
    bool load(const QString &path);
    // The version test and upgrade for a catalog the start-up has read into sg already.
    void checkVersion(const QString &path);
    // Writes the whole catalog to path (the full copy while a group is shown). False, after an
    // error message, when the file could not be written (or there was not memory enough for it):
    // the file is as it was, and nothing else changes.
    bool writeTo(const QString &path);
    // Saves under a name: written, put at the front of the recent list, shown, saved state set.
    bool saveUnder(const QString &path);
    // Save: under the catalog's name, or Save As when unnamed. False when not saved.
    bool save();
    // Save As: asks for a name. False when cancelled or not saved.
    bool saveAs();
    // Settles a modified catalog before it is replaced or the program closes; false: cancelled.
    bool querySave();
    // The Open command: settles the catalog, asks for a file and opens it by its extension.
    void open();
    // A recent-list item was chosen.
    void openRecent(const QString &path);
    // Replaces the catalog by an empty, unnamed one (after settling the modified one).
    bool newEmpty();

    // True while a load or save runs (the grid reader lets events through meanwhile).
    static bool busy();

private:
    // Opens a catalog file and shows it (Open, the recent list).
    void openCatalog(const QString &path);
    void hideUntickedColumns();
    void showName();
    // Renews the full copy from sg whole or not at all (false: not memory enough, the copy as it
    // was), a piece of piece rows at a time with between() after each and within() within one.
    bool renewFullCopy(const std::function<void()> &between, int piece, const std::function<void()> &within);
    // putBackFromFullCopy, told; false.
    bool keepChangesOrPutBack();

    StringGrid &m_sg;
    StringGrid &m_sgtmp;
    QRect m_savedSelection;
    int m_saveDepth = 0;
};

// Status panel that shows the catalog name, and the one that shows the item count.
inline constexpr int StatusPanelItems = 0;
inline constexpr int StatusPanelName = 2;
