#pragma once

// The groups panel of the main window: the group-by list, the value list with its search box, and
// the filtered view of the catalog grid that a click on values makes. The widgets are the main
// window's; this object holds the panel's state and answers their events.

#include <QObject>
#include <QStringList>

#include <functional>

class QAbstractItemView;
class QKeyEvent;
class QLineEdit;
class QListWidget;
class QToolButton;
class StringGrid;
class TextListBox;

class GroupsPanel : public QObject {
    Q_OBJECT
public:
    struct Widgets {
        QListWidget *groups = nullptr; // ListBoxGr
        TextListBox *values = nullptr; // ListBox
        QLineEdit *search = nullptr;   // Edit
        QToolButton *next = nullptr;   // btnNext
        QWidget *panel = nullptr;      // Panel (its visibility decides who gets the focus)
    };
    // What the panel asks of the rest of the program (each may be left empty).
    struct Services {
        std::function<StringGrid *()> sg;   // the catalog grid
        std::function<StringGrid *()> full; // the full copy
        // The whole catalog shown again from its full copy; false where there is not memory enough
        // for it (the rows shown as they were).
        std::function<bool()> restoreFullGrid;
        std::function<void()> ensureDataRow, updateItemCount, showRatingImages;
        std::function<void()> applyColorHighlighting; // from the switch of the highlighting window
        std::function<void()> focusGrid;              // when the grid page is shown
    };

    GroupsPanel(const Widgets &widgets, Services services, QObject *parent = nullptr);

    // Fills the group-by list with its ten items in the current language and selects again the item
    // chosen before (item 0 when none was), without running the group choice.
    void fillGroupList();

    // The group choice (a click on the group-by list, or a call after catalog changes). A key that
    // moves the current item of the group-by list chooses that group; Enter chooses it as a click.
    // Without memory enough for its values, the group chosen before stays, which the user is told.
    void groupClick();
    // A click on the value list: the view of the selected values. A key that changes the value
    // list's selection shows the view of the new selection; Enter shows the view as a click.
    void valueClick();
    // Returns to "All Files" when another group is chosen (before rows are added).
    void showAllFiles();
    // "All files" selected without putting the full copy back: the catalog's rows are about to be
    // replaced whole.
    void leaveGroup();
    // Gathers the chosen group's values again from the new catalog (after a catalog was opened or
    // scanned); the view in the grid stays. Without memory enough for them, All Files is chosen,
    // which the user is told.
    void rebuildGroup();

    // The value search.
    void searchChanged();
    void nextClick();
    // Enter adds the hit to the selection and builds the view; Escape searches on.
    void searchKey(int key);

    // The value list's tooltip: "Items in list: %d".
    static QString LangFormatCount(int count);

    // The rows a long view is made in at a time, between which the events go through (but no
    // input) when they are due.
    static int pieceRows;

    int groupIndex() const { return m_groupIndex; }
    int searchIndex() const { return m_searchIndex; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The group choice; moveFocus: to the search box (the grid for All Files), as a click does.
    void chooseGroup(bool moveFocus);
    // Lists the values of the chosen group; false, the list as it was, when memory ran out.
    bool gatherValues();
    // A key pressed in the group-by list or the value list; true when the panel handled it.
    bool listKey(QAbstractItemView *list, QKeyEvent *key);
    void showHit(int from);
    void paintSearchBox(bool hit);
    QString scanRoot() const;

    Widgets m_w;
    Services m_s;
    int m_groupIndex = 0;
    int m_searchIndex = -1;
};
