#pragma once

// A table view over a StringGrid.
//
// The grid's row 0 is the header row: its texts are the horizontal header, and model row r shows grid
// row r + 1 (setHeaderRow(false) shows every grid row as a data row and numbers the header instead).
// Only the shown columns appear, in display order. Column widths follow the grid's widths and a
// column resized by the user writes its width back. Row colours are the rows' background, cell images
// the cells' decoration (from the image list given to the view).
//
// The model mirrors the grid's signals: a cellsChanged becomes one dataChanged (or headerDataChanged),
// a layoutChanged one model reset. While the grid is inside beginUpdate() the model keeps the counts it
// last announced, so views stay consistent while a batch runs.

#include "platform/grid_cell_look.h"
#include "platform/string_grid.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QTableView>
#include <QVector>

class GridAppearance;
class GridSearchFooter;
class StringGrid;

class StringGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit StringGridModel(StringGrid *grid, QObject *parent = nullptr);

    StringGrid *grid() const { return m_grid; }
    void setGrid(StringGrid *grid);

    bool headerRow() const { return m_headerRow; }
    void setHeaderRow(bool on);
    bool isEditable() const { return m_editable; }
    void setEditable(bool on) { m_editable = on; }
    void setImageList(const QVector<QPixmap> &images);
    // Alignment of the texts of one column (by the grid's column index), header row excepted.
    void setColumnAlignment(int gridColumn, Qt::Alignment alignment);
    Qt::Alignment columnAlignment(int gridColumn) const;
    // A column whose cells carry a check box the user can click. The box's state is the text of
    // the same row's cell in stateColumn: "1" ticked, "0" not ticked, empty: no box. -1: none.
    void setCheckColumn(int gridColumn, int stateColumn);
    int checkColumn() const { return m_checkColumn; }
    // The appearance the cells' own colours come from (bands, active row, row colours), and the
    // grid row of the view's current cell (the active row).
    void setAppearance(GridAppearance *appearance);
    void setActiveRow(int gridRow);
    int activeRow() const { return m_activeRow; }
    // Cells whose text holds this text are painted in the highlight colours (empty: none). Painting
    // only: the texts stay as they are.
    void setHighlight(const QString &text, Qt::CaseSensitivity cs);
    QString highlightText() const { return m_highlight; }
    static QColor highlightColor();
    // With gapMs >= 0, a reset of the grid that adds more than StringGrid::RowsPerPiece rows adds
    // them a piece at a time after a reset at the rows shown before, letting the events but user
    // input through every gapMs milliseconds in between (a view's header makes a section for each
    // row a reset adds, millions in one step otherwise). Off (-1) by default.
    void setRowsAddedInPieces(int gapMs) { m_piecesGap = gapMs; }

    // Model <-> grid coordinates (-1 when outside).
    int gridRow(int modelRow) const { return modelRow < 0 ? -1 : modelRow + (m_headerRow ? 1 : 0); }
    int modelRow(int gridRow) const;
    int gridColumn(int modelColumn) const;
    int modelColumn(int gridColumn) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // The display text is the cell's first line, of a long line no more than a cell shows
    // (ShownFirstLine); the edit text is the whole cell.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    void multiData(const QModelIndex &index, QModelRoleDataSpan roleDataSpan) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
    // The user ticked or unticked the box of a row (the state cell is written already).
    void checkBoxToggled(int gridRow, bool checked);

private:
    bool isHighlighted(int col, int row) const;
    QVariant colourData(int row, int role, bool highlighted) const;
    void onCellsChanged(const QRect &area);
    void onLayoutChanged();
    void resetNow();

    QPointer<StringGrid> m_grid;
    int m_rows = 0;
    int m_cols = 0;
    bool m_headerRow = true;
    bool m_editable = false;
    QVector<QPixmap> m_images;
    QHash<int, int> m_alignments; // grid column -> Qt::Alignment
    int m_checkColumn = -1;
    int m_checkStateColumn = -1;
    QPointer<GridAppearance> m_appearance;
    int m_activeRow = -1;
    QString m_highlight;
    Qt::CaseSensitivity m_highlightCase = Qt::CaseInsensitive;
    QMetaObject::Connection m_c1, m_c2, m_c3;
    int m_piecesGap = -1;
};

class StringGridView : public QTableView {
    Q_OBJECT
public:
    // A view owning a new, empty grid.
    explicit StringGridView(QWidget *parent = nullptr);
    // A view over an existing grid (not owned).
    explicit StringGridView(StringGrid *grid, QWidget *parent = nullptr);
    ~StringGridView() override;

    StringGrid *grid() const;
    void setGrid(StringGrid *grid);
    StringGridModel *gridModel() const { return m_model; }

    // Grid row of the current cell, and the grid rows of the selection, ascending (-1 / empty: none).
    int currentGridRow() const;
    QVector<int> selectedGridRows() const;
    // Makes the cell current and scrolls to it.
    void setCurrentGridCell(int col, int row);
    // True while a cell editor is open.
    bool isEditing() const { return state() == EditingState; }
    // The bounding rectangle of the selection in grid coordinates (left, top, right, bottom as
    // corner points; a null rectangle without selection), and selecting such a rectangle (a right
    // column before the left one selects to the last column).
    QRect selectionRect() const;
    void selectRect(const QRect &area);

    // The appearance the view paints by: its grid's, once the grid has one (null before).
    const GridAppearance *appearance() const;

    // The search footer under the cells: made (hidden) on first use, kept for the view's life.
    GridSearchFooter *searchFooter();
    GridSearchFooter *existingSearchFooter() const;

protected:
    void updateGeometries() override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void init(StringGrid *grid);
    void watchGrid(StringGrid *grid);
    void attachAppearance(GridAppearance *appearance);
    void applyAppearance();
    void paintBackgroundPicture(const QRect &area);
    void paintGridLines();
    void applyWidths();
    void onSectionResized(int logicalIndex, int oldSize, int newSize);
    void placeFooter();

    StringGridModel *m_model = nullptr;
    bool m_applyingWidths = false;
    QPointer<GridAppearance> m_appearance;
    QMetaObject::Connection m_appearanceLink;
    QPixmap m_picture;
    QPointer<GridSearchFooter> m_footer;
};

// The look of the cells of a grid view: its grid's appearance, the view's header row and column
// alignments (the header centred), and its active row.
GridCellLookFn ViewCellLook(const StringGridView &view);
