#pragma once

// The text a grid's cells give the clipboard: the cells of a row separated by tabs, the rows by line
// breaks. A long selection's text is made in two passes a number of rows at a time, so that the
// caller can let events through between them: the first finds how long the text is, the second
// writes it into memory taken once at that length. Grown by appending instead, a text of hundreds
// of mebibytes would be copied whole at every growth, in one step.

#include <QString>
#include <QStringView>
#include <QVector>

#include <vector>

class StringGrid;

class GridClipboardText {
public:
    struct Style {
        // A cell holding a line break, a tab or a double quote is put in double quotes with its
        // quotes doubled (a spreadsheet's quoting); else every cell stands as it is.
        bool quoted = false;
        QStringView lineBreak = u"\n";
    };

    // The cells of columns (in the order given) of the rows top..bottom (clipped to the grid). Made
    // without memory in proportion to the rows: the passes take it, and throw when they cannot.
    GridClipboardText(const StringGrid &grid, QVector<int> columns, int top, int bottom, Style style);

    // The rows of the text.
    int rows() const { return m_bottom >= m_top ? m_bottom - m_top + 1 : 0; }
    // Measures the next count rows (the first pass); true once every row is measured.
    bool measure(int count);
    // Writes the next count rows (the second pass, after the first); true once every row is written.
    bool write(int count);
    // The characters the cells of the next count rows to write hold in all, in every column (a
    // bound of what they give the text).
    qsizetype cellChars(int count) const;
    // The length of the text of the rows measured so far.
    qsizetype length() const { return m_length; }
    // Both passes over every row at once.
    QString whole();
    // The text written; empty until every row is.
    QString take();

    // The grid columns of the shown cells of area in display order (a selection of a grid view).
    static QVector<int> ShownColumnsInDisplayOrder(const StringGrid &grid, int left, int right);
    // The grid columns left..right that are not hidden, in grid order.
    static QVector<int> ShownColumns(const StringGrid &grid, int left, int right);

private:
    static bool needsQuotes(QStringView cell);

    const StringGrid &m_grid;
    const QVector<int> m_columns;
    const int m_top;
    const int m_bottom;
    const Style m_style;
    int m_measuredTo;
    int m_writtenTo;
    qsizetype m_length = 0;
    // Which cells are quoted, by their place in the text (row by row, column by column): found by the
    // first pass, so that the second looks at no cell's characters but to copy them.
    std::vector<bool> m_quotedCells;
    QString m_text;
};
