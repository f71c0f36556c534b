#pragma once

// The catalog explorer page of the main window: the list of folders and files made from the
// catalog, the address box, the toolbar and the popup. The logic is ExplorerModel's; this object
// shows it in the main window's widgets and answers their events.

#include "views/explorer_list.h"
#include "views/explorer_model.h"

#include <QObject>

class QAction;
class QListWidget;
class QMenu;
class TfrmMain;

class ExplorerPage : public QObject {
    Q_OBJECT
public:
    explicit ExplorerPage(TfrmMain *window);

    ExplorerModel &model() { return m_model; }

    // Shows a folder with an item selected (an empty path: the root).
    void ExplorerShowFolder(const QString &path, const QString &selectName = {});
    // The page was shown: the root is built when the address box is empty.
    void aopExplorerShow();
    // Rebuilds the current address after the catalog changed.
    void ExplorerRefresh();
    // A catalog was opened: the address, the history and the navigation buttons start over.
    void resetForNewCatalog();

    void open(); // double click, Enter, Open
    void back();
    void forward();
    void up();
    void addressEntered();    // Enter in the address box
    void deleteFromCatalog(); // Delete: the rows of the selected items leave the catalog
    void showInCatalog();     // the selected item's row on the grid page
    void setIconStyle(bool icons);
    void reapplyViewStyle(); // Refresh
    void updateCommands();   // the popup's items by the selection
    void selectionStatus();  // status panel 1 (after the selection timer)
    void pageChanged(int page);

    // The list's selected item indexes in list order.
    QVector<int> selectedItems() const;

    // The main window's explorer page (null before it is wired).
    static ExplorerPage *of(const TfrmMain *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void populate();
    QAction *action(const char *name) const;
    bool iconStyleChosen() const; // the check mark is on Marks

    TfrmMain *m_w;
    ExplorerModel m_model;
    QMenu *m_viewMenu = nullptr; // AdvPopupExpView
    QString m_addressBeforeEdit; // the hint of the address box
    ExplorerIcons m_icons;
};

// The selection collector: every audio file under the selected explorer items, as full paths or
// (withRow) as path "|" row of the full catalog. Returns the number of files; countOnly appends
// nothing. Without the explorer page nothing is collected.
int ExplorerCollectSelection(QStringList &list, bool withRow, bool countOnly);

// Scrolls the catalog grid to a row and makes it current; with showInExplorer and the explorer page
// active, its folder is shown there with the file selected; with takeFindColumn the Find window's
// current column becomes the grid's. A row outside the grid does nothing.
void GotoCatalogRow(int row, bool showInExplorer, bool takeFindColumn);

// Enables the explorer's Up button when the catalog lies on several drives.
void UpdateDriveCommands();
