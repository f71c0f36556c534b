#pragma once

// The commands of the catalog grid: selection statistics, Select All, Remove Items, Delete File
// (to the trash), Copy, Explore, File Properties and Repaint. They act on the catalog view sg and
// the program's catalog document (TheCatalog()); the main window wires its menu items, popup items
// and toolbar buttons to them (catalog_grid_wiring.h).

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVector>

class StringGrid;
class StringGridView;

class CatalogGridCommands : public QObject {
    Q_OBJECT
public:
    explicit CatalogGridCommands(StringGridView *sg, QObject *parent = nullptr);

    StringGridView *view() const;

    // Status panel 1 from the current selection of sg.
    void selectionChanged();
    // Every cell of sg over all data rows; then the statistics.
    void selectAll();
    // Removes the selected rows from the catalog (never touches files).
    void removeItems();
    // Moves the files of the selected rows to the trash after asking, and removes the rows of the
    // files that are gone afterwards.
    void deleteFiles();
    // The selected cells as tab-separated text on the clipboard.
    void copy();
    // Shows the current row's file in the file manager.
    void explore();
    // The properties of the current row's file: the file manager's, else the program's own window.
    void fileProperties();
    // Repaints the grid.
    void repaintGrid();

    // Tab-separated text of the shown cells of area (grid coordinates), rows separated by line
    // breaks. A cell holding a line break, a tab or a double quote is put in double quotes with its
    // quotes doubled.
    static QString ClipboardText(const StringGrid &grid, const QRect &area);
    // Removes a set of data rows of sg (ascending or not, duplicates allowed) from the catalog:
    // from sg and, without a group shown, from sgtmp at the same rows; with a group shown, the rows
    // of sgtmp that the view rows map to, renumbering the row map of the rows that stay.
    // A long set is removed a piece at a time, the events let through between the pieces (user
    // input waits), the catalog busy meanwhile.
    static void RemoveCatalogRowSet(StringGrid &sg, StringGrid &sgtmp, QVector<int> viewRows);
    // The longest time a long removal keeps the events waiting, in milliseconds (PumpGapMs; tests
    // lower it).
    static void setRemovalEventInterval(int milliseconds);

Q_SIGNALS:
    // Status panel 1 got a new text.
    void statisticsShown(const QString &text);

public:
    // Keeps statistics from being renewed by every selection change inside a command.
    bool statisticsSuspended() const { return m_suspend > 0; }

private:
    QString filePathOfRow(int row) const;

    QPointer<StringGridView> m_sg;
    int m_suspend = 0;
};
