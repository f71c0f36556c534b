#pragma once

#include "views/tool_result_grid.h"

#include <QDialog>
#include <QList>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class StringGridView;

// The Find window: searches the ticked catalog columns for a text and lists
// each matching catalog row once; from the list the user goes to the row,
// explores, tag-edits or plays the found files. Modeless and on top; closing
// only hides it, the results stay until the next search.
class TfrmFind : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFind(QWidget *parent = nullptr);

    QFrame *Panel = nullptr;
    QGroupBox *AdvGroupBoxFind = nullptr;
    QComboBox *ComboBox = nullptr;
    QCheckBox *cbWholeWords = nullptr;
    QCheckBox *cbCaseSens = nullptr;
    QGroupBox *AdvGroupBoxFindIn = nullptr;
    QCheckBox *cbFileName = nullptr;
    QCheckBox *cbArtist = nullptr;
    QCheckBox *cbSongName = nullptr;
    QCheckBox *cbAlbum = nullptr;
    QCheckBox *cbComment = nullptr;
    QCheckBox *cbSongText = nullptr;
    QCheckBox *cbComposer = nullptr;
    QCheckBox *cbURL = nullptr;
    QCheckBox *cbOrigArtist = nullptr;
    QCheckBox *cbCopyright = nullptr;
    QCheckBox *cbCoded = nullptr;
    QCheckBox *cbPicComment = nullptr;
    QCheckBox *cbUserField = nullptr;
    QCheckBox *cbImage = nullptr;
    QPushButton *btnFind = nullptr;
    QPushButton *btnShow = nullptr;
    QPushButton *btnClose = nullptr;
    StringGridView *sg = nullptr;
    QStatusBar *AdvStatusBar = nullptr;
    QLabel *StatusPanels[2] = {nullptr, nullptr};
    QMenu *AdvPopupMenuSg = nullptr;
    QAction *pShowinCatalog = nullptr, *pExplore = nullptr, *pTagEdit = nullptr;
    PlayerSubmenus players;

    // The column boxes in search order.
    QList<QCheckBox *> columnBoxes() const;

    // Handlers.
    void btnFindClick();
    void btnShowClick();
    void pExploreClick();
    void pTagEditClick();
    void playerCommand(PlayerCommand command);
    void sgSelectCell();
    void sgDblClickCell(int row);
    void AdvPopupMenuSgPopup();
    void ApplyLanguage();
    // The main window's Find command: shows the window and puts the focus into
    // the search box.
    static void OpenFind();

    bool searching() const { return m_searching; }
    // The selected result rows (top to bottom) and the current (top selected)
    // row.
    QList<int> selectedRows() const;
    int currentRow() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setStatus(int panel, const QString &text);
    void setControlsEnabled(bool on);

    bool m_searching = false;
    int m_sortSection = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

extern TfrmFind *frmFind;
