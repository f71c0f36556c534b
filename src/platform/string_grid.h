#pragma once

// The string grid: a table of texts addressed (column, row), both from 0, row 0 being the header.
// This is the data class only; StringGridView shows one on screen.
//
// Columns have their own index whatever their visibility. ColCount counts the shown columns only;
// hidden columns are kept apart (their sum is totalColCount()). A grid can also hold cells at column
// indexes at or beyond totalColCount() (the catalog keeps a row map there); they move with their rows
// but are never shown nor written to the grid text file.
//
// Storage is compact: one packed text buffer per row, no object per cell.

#include <QColor>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

class StringGrid : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultColWidth = 64;

    explicit StringGrid(QObject *parent = nullptr);
    ~StringGrid() override;

    // Dimensions. Both counts are at least 1; a smaller value gives 1.
    int rowCount() const;
    void setRowCount(int rows);
    int colCount() const;              // shown columns
    void setColCount(int shownColumns);
    int hiddenColCount() const;
    int totalColCount() const;         // shown + hidden

    // Hidden columns, by the column's own index.
    void hideColumn(int col);
    void unhideColumn(int col);
    void unhideAllColumns();
    bool isHiddenColumn(int col) const;
    QVector<int> hiddenColumns() const; // ascending
    // Display position <-> column index (shown columns only; -1 when none).
    int columnAtPosition(int position) const;
    int positionOfColumn(int col) const;

    // Cells. Reading outside the stored area gives an empty text; writing beyond totalColCount()
    // keeps the text in the row's extra cells; writing to a row >= rowCount() is ignored.
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString &text);
    QStringList rowCells(int row, int columns) const;          // columns 0 .. columns-1
    void setRowCells(int row, const QStringList &cells);        // from column 0
    void clearRow(int row);
    void clear();          // all cells empty, dimensions kept
    void clearRows(int fromRow, int toRow); // inclusive

    // Rows: every cell moves with its row, hidden and extra cells included.
    void insertRows(int atRow, int count);   // empty rows before atRow (atRow == rowCount() appends)
    void removeRows(int atRow, int count);
    void moveRow(int fromRow, int toRow);
    void swapRows(int a, int b);
    // Reorders the data rows [firstRow, firstRow + order.size()) so that new row i holds old row order[i].
    void permuteRows(int firstRow, const QVector<int> &order);

    // Column widths by display position; positions beyond colCount() give defaultColWidth().
    int colWidth(int position) const;
    void setColWidth(int position, int width);
    int defaultColWidth() const;
    void setDefaultColWidth(int width);

    // Switches used by the grid text file.
    bool saveHiddenCells() const { return m_saveHiddenCells; }
    void setSaveHiddenCells(bool on) { m_saveHiddenCells = on; }
    bool multilineCells() const { return m_multilineCells; }
    void setMultilineCells(bool on) { m_multilineCells = on; }

    // Presentation data kept per row / per cell.
    QColor rowColor(int row) const;                 // invalid QColor: none
    void setRowColor(int row, const QColor &color);
    void clearRowColors();
    int cellImage(int col, int row) const;          // -1: none
    void setCellImage(int col, int row, int imageIndex);
    void clearCellImages();

    // Batched change notification: between beginUpdate() and endUpdate() no cellsChanged or
    // layoutChanged is sent; endUpdate() sends one layoutChanged when anything changed.
    void beginUpdate();
    void endUpdate();
    bool isUpdating() const { return m_updateDepth > 0; }

Q_SIGNALS:
    // Cells in the rectangle (left = first column, top = first row, right/bottom inclusive) changed.
    void cellsChanged(const QRect &area);
    // Rows or columns were inserted, removed, moved, hidden or shown, or many cells changed at once.
    void layoutChanged();
    void columnWidthsChanged();

private:
    struct Row;
    void notifyCells(const QRect &area);
    void notifyLayout();

    std::vector<Row> m_rows;
    int m_colCount = 1;
    QVector<int> m_hidden;
    QVector<int> m_widths;
    int m_defaultWidth = DefaultColWidth;
    bool m_saveHiddenCells = false;
    bool m_multilineCells = false;
    int m_updateDepth = 0;
    bool m_pendingLayout = false;
    QVector<QColor> m_rowColors;
    struct CellImage { int col; int row; int image; };
    std::vector<CellImage> m_images;
};
