#pragma once

// How the catalog grid reacts to the user: sorting by a click on a column header, the Enter and
// Delete keys, Ctrl's drag mark, the right-click hit test, double-clicks and cell hints. The rules
// are plain functions; CatalogGridInteraction applies them to the catalog view by filtering its
// events.

#include "platform/pump_clock.h"
#include "platform/string_grid.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVector>

#include <functional>

class CatalogGridCommands;
class QTableView;
class StringGrid;
class StringGridView;

// The catalog columns that the Delete key clears, for the selected catalog columns in display order
// (first = the selection's first column): the tag texts 0 to 12 and the User Field 15; the Image
// Comment 14 only when it is the only selected column. Image, Rating, stream values, names, paths
// and hidden columns keep their text.
QVector<int> DeleteKeyColumns(const QVector<int> &selectedColumns);

// Whether a key press marks the catalog selection for a drop on the player: Ctrl alone, no mouse
// button held.
bool SetsDragFromCatalog(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

// The right-click hit test: whether a point of the view's viewport lies on the selected rectangle
// of cells (selection in model coordinates), so that the popup acts on the whole selection instead
// of first selecting the clicked cell.
struct SelectionSpan {
    int left = 0, right = -1, top = 0, bottom = -1; // viewport pixels, inclusive
};
bool PointInSelectionSpan(const SelectionSpan &span, int x, int y);
SelectionSpan SelectionSpanOf(const QTableView &view, const QRect &modelSelection);
bool RightClickInsideSelection(const QTableView &view, const QPoint &viewportPos);

// The hint of a cell: its text, plain; over the Rating column the column name, ": " and the
// rating's stars and name ("Rating: [4] Very Good"). Empty: no hint.
QString CatalogCellHint(int catalogColumn, const QString &cellText);

// The actions of the Enter key and of a double-click (the index of the Options window's lists).
enum GridAction : int {
    GridActionEditCell = 0,
    GridActionWinampPlay = 1,
    GridActionWinampQueue = 2,
    GridActionMediaPlayerPlay = 3,
    GridActionMediaPlayerQueue = 4,
    GridActionInternalPlay = 5,
    GridActionInternalQueue = 6,
    GridActionAimpPlay = 7,
    GridActionNothing = 8,
};

class CatalogGridInteraction : public QObject {
    Q_OBJECT
public:
    CatalogGridInteraction(StringGridView *sg, CatalogGridCommands *commands, QObject *parent = nullptr);

    // What the main window supplies: the chosen actions of Enter and double-click (-1: none), how
    // to run one, and the lyrics window.
    std::function<int()> enterAction;
    std::function<int()> doubleClickAction;
    std::function<void(int action)> runAction;
    std::function<void(const QString &lyrics)> showLyrics;

    // A header click on a catalog column: the same column again turns the order round, another
    // column sorts ascending.
    void headerClicked(int catalogColumn);
    // Sorts the catalog by a column: sg's rows (the row map travels with them), and without a
    // group shown the full copy in the same order. Selection and scroll position stay; the
    // statistics are renewed; the saved state is left as it is.
    void sortBy(int catalogColumn, Qt::SortOrder order);
    // How many rows a piece of the sort holds and how often it lets the events through (tests
    // lower both).
    void setSortPieces(int rows, int gapMs);
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // The key handlers (also reached by the event filter).
    void deleteKey();
    void enterKey();
    void doubleClickCell(int catalogColumn, int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showSortIndicator();

    QPointer<StringGridView> m_sg;
    CatalogGridCommands *m_commands = nullptr;
    int m_sortColumn = 20; // File Name, descending, as the grid starts
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
    int m_sortPiece = StringGrid::RowsPerPiece;
    int m_sortGapMs = PumpGapMs;
};
